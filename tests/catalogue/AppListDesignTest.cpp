// The catalogue control as it is made, before and after Initialize.
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "platform/db/DbTypes.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace {
using AppListDesign = CatalogueFixture;
}

// Pins down the state the catalogue control has before a list is read. Two tests build a bare
// AppList, and the one between them takes a control from the fixture's NewControl to see where the
// template tile and the keyword stand afterwards. Values are read straight from the child widgets,
// without showing the control. The last test drives ShowListState on one control, so a step starts
// from whatever the step before it left.
TEST_P(AppListDesign, ChildrenHaveTheirDesignValues)
{
    AppList list;
    EXPECT_EQ(list.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(list.font().pointSizeF(), 9.0);
    EXPECT_EQ(list.tabBar()->ShowStyle(), 1);
    EXPECT_EQ(list.tabBar()->MarginLeft(), 20);
    EXPECT_EQ(list.Pagination()->Alignment(), 1);
    EXPECT_TRUE(list.tmrCheckChanged()->isActive());
    EXPECT_EQ(list.tmrCheckChanged()->interval(), 500);
    EXPECT_FALSE(list.tmrAfterUpdate()->isActive());
    EXPECT_EQ(list.tmrAfterUpdate()->interval(), 50);
    EXPECT_TRUE(list.VScroll()->isHidden());
    EXPECT_EQ(list.VScroll()->maximum(), 100);
    EXPECT_TRUE(list.picHXBack()->isHidden());
    EXPECT_EQ(list.lblTips()->text(), QStringLiteral("正在加载应用，请稍候..."));
    EXPECT_TRUE(list.lblTips()->font().italic());
    EXPECT_EQ(list.lblTips()->font().pointSizeF(), 14.25);
    EXPECT_EQ(list.txtKeyWord()->text(), QStringLiteral("请输入搜索关键字"));
    EXPECT_EQ(list.txtKeyWord()->font().pointSizeF(), 9.75);
    EXPECT_EQ(list.txtKeyWord()->palette().color(QPalette::Base), QColor(248, 249, 250));
    EXPECT_FALSE(list.txtKeyWord()->hasFrame());
    EXPECT_EQ(list.PicPan()->BackColor(), QColor(Qt::white));
    // Stops the test on a null recordset, which the next line would dereference.
    ASSERT_TRUE(list.rsApp());
    EXPECT_EQ(list.rsApp()->State(), Db::adStateClosed);
    EXPECT_EQ(list.TileCount(), 1) << "the template only";
    EXPECT_TRUE(list.Tile(0)->isHidden());
    EXPECT_FALSE(list.SearchHover());
}

TEST_P(AppListDesign, InitializePlacesTheTemplate)
{
    auto list = NewControl(false);
    EXPECT_EQ(list->TileBox(0).Left, 0);
    EXPECT_EQ(list->TileBox(0).Top, 50);
    // In twips, 15 to the pixel, so 1230 is a tile 82 pixels high.
    EXPECT_EQ(list->TileBox(0).Height, 1230);
    EXPECT_TRUE(list->KeyWord().isEmpty());
}

TEST_P(AppListDesign, ListStatesAndTheirTexts)
{
    AppList list;
    struct Case {
        int state;
        QString text; // empty: hidden
        bool panel;
    };
    // State 2 comes last on purpose of the check below the loop: its text and its number are what
    // state 7 has to leave alone.
    const Case cases[] = {
        {0, QStringLiteral("正在加载数据，请稍候 ..."), false},
        {1, QString(), true},
        {2, QStringLiteral("未找到相关应用！"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        list.ShowListState(c.state);
        EXPECT_EQ(list.lblTips()->isHidden(), c.text.isEmpty());
        // State 1 hides the label, so whatever text it still holds is not compared.
        if (!c.text.isEmpty())
            EXPECT_EQ(list.lblTips()->text(), c.text);
        EXPECT_EQ(list.picHXBack()->isHidden(), !c.panel);
    }
    list.ShowListState(7);
    EXPECT_TRUE(list.picHXBack()->isHidden()) << "any other state changes nothing";
    EXPECT_EQ(list.lblTips()->text(), QStringLiteral("未找到相关应用！"));
    EXPECT_EQ(list.ListState(), 2);
}

// The constant name works for a single value; GoogleTest refuses two values with the same name.
INSTANTIATE_TEST_SUITE_P(Dialects, AppListDesign, ::testing::Values(0),
                         [](const auto &) { return "SqlServer"; });
