// The catalogue control's layout rules, its scroll bar and the mouse wheel over the viewport.
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "catalogue/OutlineShape.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

using AppListLayout = CatalogueFixture;

// The viewport's inner height is the control's height less the bar (470), the gap (150) and 60 pixels.
constexpr double ViewportChrome = 470 + 150 + 900;

// Checks where the control puts its parts for a given size in twips, how the scroll bar follows
// the viewport, and how the wheel drives the bar. A test sets the outer size, usually a wanted
// viewport height plus ViewportChrome, and compares the boxes that result. Bar units are 10 twips
// each, so the panel's top is the bar's value times -10. This helper sends the wheel event
// directly to the viewport, and sendEvent returns after it is handled, so the bar can be read at
// once.
void wheel(AppList &list, int angle)
{
    const QPointF at(20, 20);
    QWheelEvent event(at, list.picScroll()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list.picScroll(), &event);
}

} // namespace

// With a height of 7890 the viewport gets 7890 - 1520 = 6370 twips. It starts at 470 + 150 = 620,
// so it ends at 6990 and the pager stands at 7190.
TEST_P(AppListLayout, ControlResizePlacesItsParts)
{
    auto list = NewControl();
    list->SetTwipsGeometry(0, 10, 10080, 7890);
    const TwipsBox &bar = list->Box(list->tabBar());
    EXPECT_EQ(bar.Left, 0);
    EXPECT_EQ(bar.Top, 0);
    EXPECT_EQ(bar.Width, 10080);
    EXPECT_EQ(bar.Height, 470);
    const TwipsBox &viewport = list->Box(list->picScroll());
    EXPECT_EQ(viewport.Top, 620);
    EXPECT_EQ(viewport.Width, 10080);
    EXPECT_EQ(viewport.Height, 7890 - ViewportChrome);
    const TwipsBox &pager = list->Box(list->Pagination());
    EXPECT_EQ(pager.Left, (10080 - pager.Width) / 2);
    EXPECT_EQ(pager.Top, viewport.Bottom() + 200);
    // The search panel at the bar's right end.
    const TwipsBox &pan = list->Box(list->PicPan());
    // 10080 - 2985 - 50 = 7045: the panel keeps 50 twips free at the right edge.
    EXPECT_EQ(pan.Left, 10080 - 2985 - 50);
    EXPECT_EQ(pan.Top, 70);
    const TwipsBox &button = list->Box(list->picSearch());
    // The button takes the last 330 twips, 22 pixels, of the panel; the outline gets the 2655
    // before it, and the text box sits 100 inside the outline on both sides.
    EXPECT_EQ(button.Left, 2985 - 330);
    EXPECT_EQ(button.Top, 0);
    const TwipsBox &shape = list->Box(list->shpSearch());
    EXPECT_EQ(shape.Left, 0);
    EXPECT_EQ(shape.Width, 2655);
    EXPECT_EQ(shape.Height, 315);
    const TwipsBox &box = list->Box(list->txtKeyWord());
    EXPECT_EQ(box.Left, 100);
    EXPECT_EQ(box.Width, 2455);
    EXPECT_EQ(box.Top, (315 - box.Height) / 2);
    // The tiles' panel and the loading text in the viewport.
    const TwipsBox &panel = list->Box(list->picHXBack());
    EXPECT_EQ(panel.Left, 80);
    // 240 twips stay free for the scroll bar and 150 more as margin, whether the bar is shown or
    // not; 9690 remain, which is 646 pixels.
    EXPECT_EQ(panel.Width, 10080 - 240 - 150);
    const TwipsBox &tips = list->Box(list->lblTips());
    EXPECT_EQ(tips.Top, 1500);
    EXPECT_EQ(list->Tile(1)->width(), TwipsToPixel(panel.Width)) << "tiles as wide as the panel";
}

// Twelve more groups make the tab row longer than the bar. Each gets one app, because a group
// without apps gives no tab.
TEST_P(AppListLayout, TabsStopShortOfTheSearchPanel)
{
    for (int g = 10; g < 22; ++g) {
        ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_AppGroup (FGroupID, FGroupName) values (?, ?)"),
                                  {g, QStringLiteral("分组应用名称%1").arg(g)}));
        AddApp(QString::number(8000 + g), g, QStringLiteral("应用%1").arg(g), 400 + g);
    }
    auto list = NewControl();
    // The frame window becomes the parent while the local pointer still owns the control. The
    // pointer goes first, at the end of the test, and a QObject being destroyed leaves its parent,
    // so it is deleted once.
    list->setParent(frameWindow.get()); // shown, so the bar lays its tabs out at its new width
    list->show();
    list->SetTwipsGeometry(0, 10, 10080, 7890);
    NaviBar *bar = list->tabBar();
    ASSERT_GT(bar->FirstHiddenIndex(), 0) << "so many tabs that some go behind Others";
    const int panelLeft = list->PicPan()->geometry().left();
    for (qint16 i = 1; i <= bar->AllData().Count(); ++i) {
        const auto tab = bar->AllData().Item(i);
        // Tabs past this index are behind the Others menu and their positions do not count; the
        // tab at the index itself is still compared.
        if (bar->FirstHiddenIndex() != 0 && i > bar->FirstHiddenIndex())
            break;
        EXPECT_LE(tab->Left() + tab->Width(), panelLeft) << tab->Name().toStdString();
    }
}

// Five tiles of 1230 and the 50 above them make 6200. Less the viewport's 3000 that leaves 3200
// twips to scroll, or 320 bar units.
TEST_P(AppListLayout, ScrollArithmeticOfAFullPage)
{
    auto list = NewControl();
    // A viewport 3000 high under a page of five tiles (6200).
    list->SetTwipsGeometry(0, 10, 10080, 3000 + ViewportChrome);
    ASSERT_EQ(list->Box(list->picScroll()).Height, 3000);
    ASSERT_EQ(list->Box(list->picHXBack()).Height, 6200);
    ASSERT_EQ(list->Box(list->picHXBack()).Top, 0);
    QScrollBar *bar = list->VScroll();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), 320);
    EXPECT_EQ(bar->singleStep(), 10);
    EXPECT_EQ(bar->pageStep(), 20);
    const TwipsBox &barBox = list->Box(bar);
    EXPECT_EQ(barBox.Top, 0);
    EXPECT_EQ(barBox.Height, 3000);
    EXPECT_EQ(barBox.Left, 10080 - 240);
    bar->setValue(320);
    EXPECT_EQ(list->Box(list->picHXBack()).Top, -3200);
    bar->setValue(7);
    EXPECT_EQ(list->Box(list->picHXBack()).Top, -70);
    EXPECT_EQ(list->picHXBack()->y(), TwipsToPixel(-70));
}

// The value 100 is valid in both ranges, 320 before and (6200 - 2000) / 10 = 420 after, so the
// resize has to keep it and the panel's offset with it.
TEST_P(AppListLayout, ShrunkViewportKeepsThePanelAsTallAsItsTilesAndTheBarAtTheTop)
{
    auto list = NewControl();
    list->SetTwipsGeometry(0, 10, 10080, 3000 + ViewportChrome);
    list->VScroll()->setValue(100);
    list->SetTwipsGeometry(0, 10, 10080, 2000 + ViewportChrome);
    EXPECT_EQ(list->Box(list->picHXBack()).Height, 6200) << "never lower than its tiles";
    EXPECT_EQ(list->Box(list->VScroll()).Top, 0) << "the bar stands at the viewport's top";
    EXPECT_EQ(list->Box(list->VScroll()).Height, 2000);
    EXPECT_EQ(list->VScroll()->maximum(), 420);
    EXPECT_EQ(list->VScroll()->value(), 100);
    EXPECT_EQ(list->Box(list->picHXBack()).Top, -1000) << "the panel stays where the bar has it";
}

// Both the value and the panel have to return to 0 when the bar goes; otherwise the panel would
// stay at -500 with no bar left to bring it back.
TEST_P(AppListLayout, PanelThatFitsHidesTheBarAtZero)
{
    auto list = NewControl();
    list->SetTwipsGeometry(0, 10, 10080, 3000 + ViewportChrome);
    list->VScroll()->setValue(50);
    list->SetTwipsGeometry(0, 10, 10080, 7000 + ViewportChrome);
    EXPECT_TRUE(list->VScroll()->isHidden());
    EXPECT_EQ(list->VScroll()->value(), 0);
    EXPECT_EQ(list->Box(list->picHXBack()).Top, 0);
    // When there is room to spare the panel grows past its tiles to 200 less than the viewport:
    // 6800 here, against the 6200 the tiles need.
    EXPECT_EQ(list->Box(list->picHXBack()).Height, 7000 - 200);
}

TEST_P(AppListLayout, WheelMovesOneStepPerNotchWithinTheRange)
{
    auto list = NewControl();
    list->SetTwipsGeometry(0, 10, 10080, 3000 + ViewportChrome);
    QScrollBar *bar = list->VScroll();
    struct Step {
        const char *name;
        int angle;
        int expected;
    };
    // The steps build on each other: 0, then 20, then 40 more for a double notch to 60, then back
    // to 40. Reordering them changes the expected values.
    const Step steps[] = {
        {"AwayAtZeroStays", 120, 0},
        {"TowardsMovesTwenty", -120, 20},
        {"TwoNotchesAtOnce", -240, 60},
        {"AwayMovesBack", 120, 40},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        wheel(*list, s.angle);
        EXPECT_EQ(bar->value(), s.expected);
        EXPECT_EQ(list->Box(list->picHXBack()).Top, -10.0 * s.expected);
    }
    // 310 + 20 would be 330, past the maximum of 320, so the move is cut short rather than
    // dropped.
    bar->setValue(310);
    wheel(*list, -120);
    EXPECT_EQ(bar->value(), 320) << "above Max gives Max";
    wheel(*list, -120);
    EXPECT_EQ(bar->value(), 320);
}

// Wheels with fine steps send parts of a notch, which have to be summed: seven parts of 15 make
// 105 and move nothing, the eighth makes 120 and moves the bar by 20.
TEST_P(AppListLayout, FineWheelMovesOneStepPer120)
{
    auto list = NewControl();
    list->SetTwipsGeometry(0, 10, 10080, 3000 + ViewportChrome);
    QScrollBar *bar = list->VScroll();
    for (int i = 0; i < 7; ++i)
        wheel(*list, -15);
    EXPECT_EQ(bar->value(), 0) << "7 x 15 is less than a notch";
    wheel(*list, -15);
    EXPECT_EQ(bar->value(), 20);
}

TEST_P(AppListLayout, WheelDoesNothingWhileTheBarIsHidden)
{
    auto list = NewControl();
    // The viewport is 6370 high here and the tiles need 6200, so everything fits and the bar is
    // hidden.
    list->SetTwipsGeometry(0, 10, 10080, 7890);
    ASSERT_TRUE(list->VScroll()->isHidden());
    wheel(*list, -120);
    EXPECT_EQ(list->VScroll()->value(), 0);
    EXPECT_EQ(list->Box(list->picHXBack()).Top, 0);
}

TEST_P(AppListLayout, TerminateEndsTheWheelWatchAndTheTimers)
{
    auto list = NewControl();
    list->SetTwipsGeometry(0, 10, 10080, 3000 + ViewportChrome);
    // A QPointer turns null when its object is deleted, which lets the test ask about the tile
    // after it is gone. It is read after Settle, not right after Terminate.
    QPointer<AppInfo> tile = list->Tile(1);
    list->Terminate();
    EXPECT_FALSE(list->tmrCheckChanged()->isActive());
    EXPECT_FALSE(list->tmrAfterUpdate()->isActive());
    EXPECT_FALSE(list->rsApp());
    EXPECT_EQ(list->TileCount(), 1) << "the template stays";
    Settle();
    EXPECT_FALSE(tile);
    wheel(*list, -120);
    EXPECT_EQ(list->VScroll()->value(), 0) << "no watch any more";
    list->Terminate(); // twice is harmless
    list.reset();      // and once more on destruction
}

INSTANTIATE_TEST_SUITE_P(Dialects, AppListLayout, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });
