// The catalogue control's tabs, the updates tab and the loading of a tab's list.
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "shared/modFunction.h"
#include "shared/modGlobal.h"
#include "support/MsgBoxRecorder.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QLabel>

namespace {

using AppListTabs = CatalogueFixture;

// Checks which tabs the control builds, which one it selects, and which list each selection loads.
// Tabs come from the group query read here, in the order the database gives, with the updates tab
// after them. Selecting another tab or calling LoadAppList reads a list, counts the updates again
// and fills the page, while a click on the selected tab does not. Many tests change rows behind a
// living control and then reload, so an expected value belongs to the rows at that moment.
QStringList groupTabsInDbOrder()
{
    QStringList out;
    const auto rs = GetAppGroups();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out << QStringLiteral("key") + rs->Fields(QStringLiteral("FGroupID")).toString();
    return out;
}

} // namespace

TEST_P(AppListTabs, GroupTabsInDatabaseOrderThenTheUpdatesTab)
{
    auto list = NewControl();
    QStringList expected = groupTabsInDbOrder();
    ASSERT_EQ(expected.size(), 3) << "the group without apps gives no tab";
    expected << QStringLiteral("keyupdatelist");
    EXPECT_EQ(TabNames(*list), expected);
    EXPECT_EQ(TabCaptions(*list).last(), QStringLiteral("可更新应用(1)")) << "1004 is older at user 1";
    // A group tab's name is "key" and its tag, and the tag is the group id; the updates tab is
    // left out because its tag is a word.
    for (const auto &t : list->tabBar()->AllData())
        if (t->Name() != QStringLiteral("keyupdatelist"))
            EXPECT_EQ(QStringLiteral("key") + t->Tag(), t->Name());
    // Counted from 1: three group tabs, then the updates tab as the fourth.
    EXPECT_EQ(list->tabBar()->AllData().Item(4)->Tag(), QStringLiteral("updatelist"));
    EXPECT_EQ(Selected(*list), expected.first()) << "CatalogStartType 0 selects the first tab";
    EXPECT_EQ(list->ListState(), 1);
    EXPECT_TRUE(Reports().empty());
}

// The start type is a group id. When no tab belongs to it, as with 0 or 77, the first tab is
// selected instead.
TEST_P(AppListTabs, StartTabFollowsCatalogStartType)
{
    struct Case {
        const char *name;
        qint32 startType;
        QString selected; // empty: the first tab
    };
    const Case cases[] = {
        {"None", 0, QString()},
        {"Products", 2, QStringLiteral("key2")},
        {"Services", 3, QStringLiteral("key3")},
        {"NoSuchGroup", 77, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        App().CatalogStartType = c.startType;
        // A new control for each case, because the start type takes effect while the control is
        // set up.
        auto list = NewControl();
        const QString expected = c.selected.isEmpty() ? TabNames(*list).value(0) : c.selected;
        EXPECT_EQ(Selected(*list), expected);
        // The page shows that group's apps.
        const QString group = list->tabBar()->SelectItem()->Tag();
        for (const QString &id : ShownIds(*list))
            EXPECT_EQ(company->scalar(QStringLiteral("select FGroupID from t_AP_Application where FID=?"), {id}).toString(),
                      group);
        // Keeps the loop above from passing merely because no tile was shown.
        EXPECT_FALSE(ShownIds(*list).isEmpty());
    }
}

// Without groups there is no tab at all, not even the one for updates, so there is no selected
// item whose list could be loaded.
TEST_P(AppListTabs, NoGroupAtAllShowsNotFound)
{
    ASSERT_TRUE(company->exec(QStringLiteral("delete from t_AP_AppGroup")));
    auto list = NewControl();
    EXPECT_EQ(list->ListState(), 2);
    EXPECT_EQ(list->lblTips()->text(), QStringLiteral("未找到相关应用！"));
    EXPECT_FALSE(list->tabBar()->SelectItem());
    EXPECT_EQ(list->tabBar()->AllData().Count(), 0);
}

// An app counts as an update when the user has it, its FCurrentDate is older than its FUpdateDate
// and its group is not the product group. The caption carries the count, so both have to follow
// the rows at a reload.
TEST_P(AppListTabs, UpdatesTabAppearsCountsAndDisappears)
{
    auto list = NewControl();
    ASSERT_EQ(TabNames(*list).last(), QStringLiteral("keyupdatelist"));
    ClickTab(*list, QStringLiteral("keyupdatelist"));
    EXPECT_EQ(ShownIds(*list), QStringList{QStringLiteral("1004")});
    EXPECT_TRUE(list->Tile(1)->IsUpdateItem());

    // A second updatable app of a service group: the next load of the tab counts it.
    ASSERT_TRUE(company->exec(QStringLiteral("update t_AP_Application set FCurrentDate='2024-01-01 00:00:00' where FID='1007'")));
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1007', 3)")));
    // A product-group app is no update, however old.
    ASSERT_TRUE(company->exec(QStringLiteral("update t_AP_Application set FCurrentDate='2024-01-01 00:00:00' where FID='1012'")));
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1012', 2)")));
    list->LoadAppList(1);
    EXPECT_EQ(TabCaptions(*list).last(), QStringLiteral("可更新应用(2)"));
    EXPECT_EQ(ShownIds(*list), (QStringList{QStringLiteral("1004"), QStringLiteral("1007")}));

    // Both updated: the tab goes and the first tab is selected and loaded.
    ASSERT_TRUE(company->exec(QStringLiteral("update t_AP_Application set FCurrentDate=FUpdateDate")));
    // The tab to be removed is the selected one, so the control has to select another and load
    // that one's list instead.
    list->LoadAppList(1);
    EXPECT_FALSE(TabNames(*list).contains(QStringLiteral("keyupdatelist")));
    EXPECT_EQ(Selected(*list), TabNames(*list).value(0));
    EXPECT_FALSE(ShownIds(*list).isEmpty());
    // Tile 1 showed an update a moment ago and is reused, so its update mark has to be cleared by
    // the new fill.
    EXPECT_FALSE(list->Tile(1)->IsUpdateItem());
    EXPECT_TRUE(Reports().empty());
}

// Page 2 is opened first, because a reload would show itself as a jump back to page 1 and as
// another recordset.
TEST_P(AppListTabs, ClickOnTheSelectedTabReloadsNothing)
{
    auto list = NewControl();
    const QString first = TabNames(*list).value(0);
    list->Pagination()->RefreshUI(2);
    const auto before = list->rsApp();
    const QStringList page2 = ShownIds(*list);
    ClickTab(*list, first);
    EXPECT_EQ(list->rsApp(), before) << "no new list was read";
    EXPECT_EQ(list->Pagination()->SelPage(), 2);
    EXPECT_EQ(ShownIds(*list), page2);
}

// The index alone does not identify a tab: the selected index is 2 before and after, but another
// tab stands there. The control has to notice that and load the list of the new one.
TEST_P(AppListTabs, TabSwappedInAtTheSameIndexLoadsItsOwnList)
{
    auto list = NewControl();
    const QString second = TabNames(*list).value(1);
    const QString third = TabNames(*list).value(2);
    ClickTab(*list, second);
    const QString secondGroup = list->tabBar()->SelectItem()->Tag();
    // The Others menu swaps another tab into this place; its click carries the same index.
    NaviBar *bar = list->tabBar();
    const auto atTwo = bar->AllData().Item(2);
    const auto atThree = bar->AllData().Item(3);
    // Three copies exchange the two entries by way of the spare; the first argument is the one
    // written to.
    CNaviItem spare;
    CNaviItems::CopyItem(spare, *atThree);
    CNaviItems::CopyItem(*atThree, *atTwo);
    CNaviItems::CopyItem(*atTwo, spare);
    // The numbers belong to the places, not to the tabs, so they are set again after the exchange.
    atTwo->SetIndex(2);
    atThree->SetIndex(3);
    bar->RefreshUI(2);
    ASSERT_EQ(Selected(*list), third);
    const QString thirdGroup = list->tabBar()->SelectItem()->Tag();
    ASSERT_NE(thirdGroup, secondGroup);
    for (const QString &id : ShownIds(*list))
        EXPECT_EQ(company->scalar(QStringLiteral("select FGroupID from t_AP_Application where FID=?"), {id}).toString(),
                  thirdGroup);
}

// With four more apps group 1 has 10, which makes two full pages of five. A page past the end is
// lowered to the last one before the pager is told of it.
TEST_P(AppListTabs, PageFourOfTwoShowsPageTwo)
{
    for (int i = 0; i < 4; ++i)
        AddApp(QString::number(5001 + i), 1, QStringLiteral("补充%1").arg(i), 100 + i);
    App().CatalogStartType = 1;
    auto list = NewControl();
    ASSERT_EQ(Selected(*list), QStringLiteral("key1"));
    ASSERT_EQ(list->rsApp()->RecordCount(), 10);
    list->LoadAppList(4);
    EXPECT_EQ(list->Pagination()->PageCount(), 2);
    EXPECT_EQ(list->Pagination()->SelPage(), 2);
    EXPECT_EQ(ShownIds(*list).size(), 5);
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty()) << "no pager complaint about page 4";
}

// Seven apps leave two for page 2. The panel still keeps the height of five tiles, 5 x 1230 + 50 =
// 6200, where two would need 2510.
TEST_P(AppListTabs, LastPageOfTwoAppsKeepsThePanelHigh)
{
    AddApp(QStringLiteral("5001"), 1, QStringLiteral("补充"), 100);
    App().CatalogStartType = 1;
    auto list = NewControl();
    ASSERT_EQ(list->rsApp()->RecordCount(), 7);
    list->Pagination()->RefreshUI(2);
    EXPECT_EQ(ShownIds(*list).size(), 2);
    ASSERT_EQ(list->TileCount(), 6) << "the template and five tiles, made once";
    EXPECT_FALSE(list->Tile(1)->isHidden());
    EXPECT_FALSE(list->Tile(2)->isHidden());
    // Tiles left over from page 1 are hidden, not deleted, so they are there for the next full
    // page.
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(list->Tile(i)->isHidden()) << i;
    EXPECT_EQ(list->Box(list->picHXBack()).Height, 6200);
    // Tile i starts at 1230 x (i - 1) + 50.
    EXPECT_EQ(list->TileBox(2).Top, 1280);
    // 1280 twips are 85.33 pixels, placed at 85; the height of 1230 is exactly 82.
    EXPECT_EQ(list->Tile(2)->geometry().top(), 85);
    EXPECT_EQ(list->Tile(2)->height(), 82);
}

// State 0 is set before the query runs, and a failure goes no further. The text for no matches
// would be wrong here, since nothing is known about the matches.
TEST_P(AppListTabs, FailedListQueryLeavesTheLoadingText)
{
    auto list = NewControl();
    host.clearCalls();
    // Renaming the table makes the list query fail while the connection itself keeps working.
    ASSERT_TRUE(company->exec(QStringLiteral("alter table t_AP_Application rename to t_AP_Gone")));
    list->LoadAppList(1);
    EXPECT_EQ(list->ListState(), 0);
    EXPECT_EQ(list->lblTips()->text(), QStringLiteral("正在加载数据，请稍候 ..."));
    EXPECT_FALSE(list->lblTips()->isHidden());
    EXPECT_EQ(Reports().size(), 1u) << "reported once, by the database object";
}

INSTANTIATE_TEST_SUITE_P(Dialects, AppListTabs, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });
