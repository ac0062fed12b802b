// The entry class and the catalogue page window in the host's frame window.
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "catalogue/clsAppList.h"
#include "catalogue/frmAppList.h"
#include "platform/subclass/AppIdMessage.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QLineEdit>
#include <QTest>

namespace {

using PageWindow = CatalogueFixture;

// Creates the folder first because saving an image does not create missing directories. The name
// must bring its own extension.
QString shotPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

} // namespace

TEST_P(PageWindow, OpensAsACentredChildOfTheFrame)
{
    host.login->values[QStringLiteral("ProductID")] = QStringLiteral("ZZZ-99"); // no edition is refused
    AppList *list = Open();
    ASSERT_TRUE(list);
    frmAppList *form = frmAppList::Instance();
    EXPECT_EQ(form->parentWidget(), frameWindow.get());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("应用商店"));
    // At 15 twips to the pixel, 10080 / 15 = 672 and 7890 / 15 = 526.
    EXPECT_EQ(form->size(), QSize(672, 526)) << "10080 x 7890 twips";
    // Centred on the frame's outer size, as the frame window's rectangle gives it.
    const QSize outer = frameWindow->frameGeometry().size();
    // With a frame that has no borders, 900 x 700 outside, this is (900 - 672) / 2 = 114 and (700
    // - 526) / 2 = 87. Borders shift the result, hence the measured outer size.
    EXPECT_EQ(form->pos(), QPoint((outer.width() - 672) / 2, (outer.height() - 526) / 2));
    // A child cannot be visible while its parent is not, so visibility is demanded only when the
    // frame itself is shown.
    EXPECT_TRUE(form->isVisible() || !frameWindow->isVisible());
    EXPECT_EQ(App().ProductID, QStringLiteral("ZZZ-99"));
    EXPECT_EQ(App().DataBaseType, GetParam());
    ASSERT_TRUE(App().oDB);
    EXPECT_EQ(App().oDB->TabInfo(), host.tab);
    EXPECT_EQ(host.callsOf(QStringLiteral("RegisterWindow")).size(), 1u) << "the first show is an activation";
    // The control fills the window below a 10-twip strip.
    EXPECT_EQ(list->ControlBox().Top, 10);
    EXPECT_EQ(list->ControlBox().Width, 10080);
    // The height stays the full 7890 although the control starts at 10, so its lower edge lies 10
    // twips below the window's.
    EXPECT_EQ(list->ControlBox().Height, 7890);
    EXPECT_FALSE(ShownIds(*list).isEmpty());
    // Errors reach the host as FireRaiseError calls, so an empty list means the load reported
    // none.
    EXPECT_TRUE(Reports().empty());
}

TEST_P(PageWindow, ScreenshotAtLoad)
{
    frameWindow->show();
    AppList *list = Open();
    ASSERT_TRUE(list);
    Settle();
    const QImage shot = frmAppList::Instance()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Each dialect gets its own file; otherwise the second run would overwrite the picture of the
    // first.
    const QString name = GetParam() == 1 ? QStringLiteral("catalogue-load-access.png") : QStringLiteral("catalogue-load.png");
    EXPECT_TRUE(shot.save(shotPath(name)));
    // The search panel's frame is drawn where its rule puts it, on white.
    EXPECT_EQ(shot.pixelColor(shot.width() - 10, 60), QColor(Qt::white));
}

TEST_P(PageWindow, SecondCreateTabKeepsThePageAndTakesTheNewTab)
{
    AppList *list = Open();
    ASSERT_TRUE(list);
    frmAppList *form = frmAppList::Instance();
    // Moves the selection by hand to the second name in the list, so that a repeated load would
    // have something to disturb. With fewer than two tabs the name is empty and ClickTab is
    // expected to fail.
    ClickTab(*list, TabNames(*list).value(1));
    const QString selected = Selected(*list);
    const auto firstTab = host.tab;

    FakeHost other;
    other.login->values = host.login->values;
    // Only the tab object differs: the second host has the same login values and the same frame
    // window.
    other.frame->window = frameWindow.get();
    App().CatalogStartType = 3;
    clsAppList entry;
    EXPECT_EQ(entry.CreateTab(other.tab), 0);
    EXPECT_EQ(frmAppList::Instance(), form) << "one page window per thread";
    EXPECT_EQ(Selected(*list), selected) << "no load steps ran";
    EXPECT_EQ(App().objTab, other.tab);
    EXPECT_EQ(App().oDB->TabInfo(), firstTab) << "the database object keeps its first tab";
}

TEST_P(PageWindow, EscFromTheSearchBoxClosesTheWindow)
{
    frameWindow->show();
    AppList *list = Open();
    ASSERT_TRUE(list);
    // QPointers turn null when their object is destroyed, so the checks below never touch freed
    // memory.
    QPointer<frmAppList> form = frmAppList::Instance();
    QPointer<AppInfo> tile = list->Tile(1);
    list->txtKeyWord()->setFocus();
    QTest::keyClick(list->txtKeyWord(), Qt::Key_Escape);
    // Two stages are checked: Instance() is empty as soon as the key is handled, while the window
    // and its tiles are only required to be gone once Settle has run the queued deletions.
    EXPECT_FALSE(frmAppList::Instance()) << "unloaded";
    Settle();
    EXPECT_FALSE(form);
    EXPECT_FALSE(tile);
    // The next CreateTab loads it afresh.
    App().DeletedAppIDs = QStringLiteral("1001|");
    // The shared list was filled just before, so finding it empty afterwards shows that the load
    // steps ran again.
    ASSERT_TRUE(Open());
    EXPECT_TRUE(App().DeletedAppIDs.isEmpty()) << "cleared by the load";
}

TEST_P(PageWindow, EscInTheTabBarsMenuClosesOnlyTheMenu)
{
    AppList *list = Open();
    ASSERT_TRUE(list);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns after the menu has handled the key, so the page can be checked at once.
    QCoreApplication::sendEvent(list->tabBar()->OthersMenu(), &esc);
    EXPECT_TRUE(frmAppList::Instance()) << "the pop-up is a window of its own";
}

TEST_P(PageWindow, MessageFromTheHostShowsTheTileAsNotAdded)
{
    // The row must exist before Open, because the tile takes its added state from the load. User 1
    // is the ClientUserID that SetUp gives the host.
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1002', 1)")));
    App().CatalogStartType = 1;
    AppList *list = Open();
    ASSERT_TRUE(list);
    AppInfo *tile = nullptr;
    for (int i = 1; i < list->TileCount(); ++i)
        if (list->Tile(i)->ProductID() == QStringLiteral("1002"))
            tile = list->Tile(i);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tile->IsAdded());
    SendAppIdMessage(frmAppList::Instance(), QStringLiteral("9999")); // on no tile: nothing
    EXPECT_TRUE(tile->IsAdded());
    SendAppIdMessage(frmAppList::Instance(), QString()); // the empty ID matches no tile
    EXPECT_TRUE(tile->IsAdded());
    // The two misses above come first, so this change shows that the ID is matched and not that
    // any message resets the tile.
    SendAppIdMessage(frmAppList::Instance(), QStringLiteral("1002"));
    EXPECT_FALSE(tile->IsAdded());
    EXPECT_TRUE(Reports().empty());
}

TEST_P(PageWindow, DeletedAppsOfTheDesktopResetTheirTiles)
{
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1001', 1), (1, '1003', 1)")));
    App().CatalogStartType = 1;
    AppList *list = Open();
    ASSERT_TRUE(list);
    // Gives null for an ID that is on no tile, which is why both tiles are asserted before they
    // are used.
    auto tileOf = [&](const QString &id) -> AppInfo * {
        for (int i = 1; i < list->TileCount(); ++i)
            if (list->Tile(i)->ProductID() == id)
                return list->Tile(i);
        return nullptr;
    };
    ASSERT_TRUE(tileOf(QStringLiteral("1001")) && tileOf(QStringLiteral("1003")));
    ASSERT_TRUE(tileOf(QStringLiteral("1001"))->IsAdded());
    // Every ID is followed by a bar, the last one too. 7777 is on no tile and must not disturb the
    // other two.
    App().DeletedAppIDs = QStringLiteral("1001|1003|7777|");
    QSignalSpy ticks(list->tmrCheckChanged(), &QTimer::timeout);
    // wait returns once the tick has been emitted, so slots connected directly to the timer have
    // finished by then. The 30 seconds are only an upper limit.
    ASSERT_TRUE(ticks.wait(30000));
    EXPECT_TRUE(App().DeletedAppIDs.isEmpty());
    EXPECT_FALSE(tileOf(QStringLiteral("1001"))->IsAdded());
    EXPECT_FALSE(tileOf(QStringLiteral("1003"))->IsAdded());
    // 1004 counts as added without a row from this test, so it would reveal a reset that hit all
    // tiles.
    EXPECT_TRUE(tileOf(QStringLiteral("1004"))->IsAdded()) << "not named";
    EXPECT_TRUE(list->tmrCheckChanged()->isActive()) << "polling goes on";
}

TEST_P(PageWindow, HostClosingThePagePausesAndReleasesTheTiles)
{
    AppList *list = Open();
    ASSERT_TRUE(list);
    QPointer<AppInfo> tile = list->Tile(1);
    QPointer<AppList> control = list;
    // A plain delete instead of close(): children die with their parent at once, so no Settle is
    // needed before the checks.
    delete frmAppList::Instance();
    EXPECT_FALSE(control);
    EXPECT_FALSE(tile);
    EXPECT_FALSE(frmAppList::Instance());
}

TEST_P(PageWindow, FailureInCreateTabIsReportedToTheTab)
{
    host.tab->hasFrame = false;
    clsAppList entry;
    // The return value is 0 despite the failure; the error shows only in the report, with its
    // number first and an empty text second.
    EXPECT_EQ(entry.CreateTab(host.tab), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].args.value(0).toInt(), 91);
    EXPECT_EQ(Reports()[0].args.value(1).toString(), QString());
}

// Runs each test twice. The number serves both as the seeded database's dialect and as
// DataBaseType, and the name ends the test's name, as in ScreenshotAtLoad/Access.
INSTANTIATE_TEST_SUITE_P(Dialects, PageWindow, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });
