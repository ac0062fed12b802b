// The host's entry to the desktop and the page window: accepted codes, icon folders, the refusal
// box, the window in the frame, message 1025 and the unload.
#include "DesktopEnv.h"
#include "desktop/MyApp.h"
#include "desktop/clsMyApp.h"
#include "desktop/frmMyApp.h"
#include "platform/funcview/FuncView.h"
#include "platform/subclass/AppIdMessage.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One row per product code. The code and version go into the host's login, and the other fields
// say what the entry must make of them.
struct EntryCase {
    const char *name;
    const char *product;
    const char *version;
    const char *iconRoot; // "install", "trade", "retail": which PATH the icon folder comes from
    // True when the navigation bar must be shown and filled, false when it must be hidden and hold
    // no data.
    bool tabs;
};

class DesktopEntry : public ::testing::TestWithParam<EntryCase> {};

// Builds the expected path independently of the code under test. The test stores the trade and
// retail paths without a closing separator, so the piece added to them starts with one. The
// install path already ends in "/", so its piece starts with "Graphics" and no separator is
// doubled.
QString IconFolderOf(const DesktopEnv &env, const QString &root)
{
    const QString main = QDir::toNativeSeparators(QStringLiteral("/Graphics/MainForm/"));
    if (root == QLatin1String("trade"))
        return env.root() + QStringLiteral("/trade") + main;
    if (root == QLatin1String("retail"))
        return env.root() + QStringLiteral("/retail") + main;
    // The product folder ends in a separator already.
    return env.installDir() + QLatin1Char('/') + QDir::toNativeSeparators(QStringLiteral("Graphics/MainForm/"));
}

} // namespace

TEST_P(DesktopEntry, OpensInTheFrameWithItsIconFolder)
{
    const EntryCase &c = GetParam();
    DesktopEnv env(QString::fromLatin1(c.product), QString::fromLatin1(c.version));
    // DesktopEnv has already filled the shared state. Emptying it here means the later checks on
    // ProductID and oDB can pass only if CreateTab filled them.
    ResetAppState(); // the entry sets the shared state itself
    // The key is empty for codes that belong to no trade edition, and then no trade path is
    // written.
    const QString edition = GetEditionRegKey(QString::fromLatin1(c.product));
    if (!edition.isEmpty())
        env.setRegistryValue(edition, Orba::RegValuePath, env.root() + QStringLiteral("/trade"));
    // Written for every case, not just the retail one, so that a code which wrongly picks the
    // retail root shows up as a wrong PicPath.
    env.setRegistryValue(Orba::RetailProductRegKey, Orba::RegValuePath, env.root() + QStringLiteral("/retail"));
    // Any non-zero start value will do: loading the page has to bring it back to 0.
    App().PendingAppChanges = 4;

    clsMyApp entry;
    EXPECT_EQ(entry.CreateTab(env.host.tab), 0);

    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty()) << MsgBoxRecorder::Global()->Texts().join("\n").toStdString();
    frmMyApp *page = entry.Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frmMyApp::Loaded(), page);
    EXPECT_EQ(page->parentWidget(), env.host.frameWidget());
    // The test does not show the frame itself, so the question is whether the page would be
    // visible once the frame is. isVisible() would depend on the frame as well.
    EXPECT_TRUE(page->isVisibleTo(env.host.frameWidget()));
    EXPECT_EQ(page->windowTitle(), QStringLiteral("我的应用"));
    // 10395 x 7860 twips, centred in the 1024 x 768 frame.
    EXPECT_EQ(page->size(), QSize(693, 524));
    // At 15 twips a pixel the window is 10395 / 15 = 693 by 7860 / 15 = 524. Centring gives (1024
    // - 693) / 2 = 165.5, rounded up to 166, and (768 - 524) / 2 = 122.
    EXPECT_EQ(page->pos(), QPoint(166, 122));
    EXPECT_EQ(App().PendingAppChanges, 0);
    EXPECT_EQ(App().ProductID, QString::fromLatin1(c.product));
    ASSERT_TRUE(App().oDB);

    // The control's offset of 100 twips is 6.67 pixels, rounded to 7, which leaves 524 - 7 = 517
    // pixels of height for it.
    MyApp *desk = page->Desktop();
    EXPECT_EQ(desk->PicPath(), IconFolderOf(env, QString::fromLatin1(c.iconRoot)));
    // The control sits 100 twips below the top, over the rest of the window.
    EXPECT_EQ(desk->geometry(), QRect(0, 7, 693, 517));
    EXPECT_EQ(desk->NaviBar1->isHidden(), !c.tabs);
    EXPECT_EQ(desk->NaviBar1->AllData().Count() > 0, c.tabs);
    EXPECT_TRUE(env.errors().isEmpty()) << env.errors().join("\n").toStdString();
    // Loaded() is shared by the whole process, and a page left loaded would be taken over by the
    // next CreateTab instead of a new one being made.
    page->Unload();
}

// The lower-case rows show that the choice of edition ignores case while App().ProductID keeps the
// spelling of the login: "pxb-02" still gets the trade folder and the tabs. The first field
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, DesktopEntry,
    ::testing::Values(EntryCase{"SubModuleEdition", "PXD-01", "12.0", "install", true},
                      EntryCase{"TradeBasic", "PXB-01", "8.0", "trade", true},
                      EntryCase{"TradeBasicAtThree", "PXB-01", "3.0", "trade", true},
                      EntryCase{"TradeStandard", "PXB-02", "8.0", "trade", true},
                      EntryCase{"TradeProfessional", "PXB-03", "8.0", "trade", true},
                      EntryCase{"TradeEnterprise", "PXB-04", "8.0", "trade", true},
                      EntryCase{"TradeGroup", "PXB-05", "8.0", "trade", true},
                      EntryCase{"Retail", "PXC-01", "8.0", "retail", true},
                      EntryCase{"AccountingSecond", "PXA-02", "8.0", "install", false},
                      EntryCase{"AccountingWithoutTabs", "PXA-03", "8.0", "install", false},
                      EntryCase{"AccountingFourth", "PXA-04", "8.0", "install", false},
                      EntryCase{"SmallBusinessSecond", "PXE-02", "8.0", "install", false},
                      EntryCase{"SmallBusinessThird", "PXE-03", "8.0", "install", false},
                      EntryCase{"LowerCaseCode", "pxb-02", "8.0", "trade", true},
                      EntryCase{"LowerCaseAccounting", "pxe-04", "8.0", "install", false}),
    [](const auto &info) { return std::string(info.param.name); });

// CreateTab answers 0 for a refusal just as for success, so a caller can tell them apart only by
// Page() being null and by the box.
TEST(DesktopEntryRefusal, FirstAccountingCodeIsRefusedAfterTheStateIsSet)
{
    DesktopEnv env(QStringLiteral("PXA-01"));
    ResetAppState();
    clsMyApp entry;
    EXPECT_EQ(entry.CreateTab(env.host.tab), 0);
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    const MsgBox::Request box = MsgBoxRecorder::Global()->Boxes().first();
    EXPECT_EQ(box.text, QStringLiteral("不支持ProductID=PXA-01的产品"));
    EXPECT_EQ(box.title, QStringLiteral("OrbaDeDizuv"));
    EXPECT_EQ(box.buttons(), MsgBox::OKOnly);
    EXPECT_EQ(box.icon(), 0);
    EXPECT_EQ(entry.Page(), nullptr);
    EXPECT_EQ(frmMyApp::Loaded(), nullptr);
    // Connection, tab and product are already in the shared state when the code is turned down, so
    // a refusal does not leave that state empty.
    EXPECT_TRUE(App().oDB);
    EXPECT_EQ(App().objTab, env.host.tab);
    EXPECT_EQ(App().ProductID, QStringLiteral("PXA-01"));
}

TEST(DesktopEntryRefusal, UnknownCodeKeepsItsSpellingInTheBox)
{
    DesktopEnv env(QStringLiteral("pxz-9"));
    ResetAppState();
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    EXPECT_EQ(MsgBoxRecorder::Global()->Texts(), QStringList{QStringLiteral("不支持ProductID=pxz-9的产品")});
    EXPECT_EQ(frmMyApp::Loaded(), nullptr);
}

TEST(DesktopEntryRefusal, TabWithoutFrameShowsTheErrorInABox)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    ResetAppState();
    // With a supported code the missing frame is the one thing that can fail, and the failure must
    // end in a box while CreateTab still returns 0.
    env.host.tab->hasFrame = false;
    clsMyApp entry;
    EXPECT_EQ(entry.CreateTab(env.host.tab), 0);
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes().first().title, QStringLiteral("OrbaDeDizuv"));
    EXPECT_EQ(frmMyApp::Loaded(), nullptr);
}

TEST(DesktopEntryWindow, SecondCreateTabKeepsThePageAndCentresItAgain)
{
    DesktopEnv env(QStringLiteral("PXB-02"), QStringLiteral("8.0"));
    clsMyApp first, second;
    first.CreateTab(env.host.tab);
    frmMyApp *page = first.Page();
    ASSERT_NE(page, nullptr);
    // Moves the page off centre so that the position checked below can only come from the second
    // CreateTab.
    page->move(3, 4);
    // Loading sets this counter to 0, as the parameterised test shows. A 2 that survives therefore
    // proves that the existing page was reused.
    App().PendingAppChanges = 2;
    second.CreateTab(env.host.tab);
    EXPECT_EQ(second.Page(), page);
    EXPECT_EQ(page->pos(), QPoint(166, 122));
    EXPECT_EQ(App().PendingAppChanges, 2); // no new load
    page->Unload();
}

TEST(DesktopEntryWindow, MissingPathValueGivesTheBareIconFolder)
{
    // No path is registered for the retail product here, so the root is empty and only the fixed
    // tail of the folder is left.
    DesktopEnv env(QStringLiteral("PXC-01"), QStringLiteral("8.0"));
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    ASSERT_NE(entry.Page(), nullptr);
    EXPECT_EQ(entry.Page()->Desktop()->PicPath(), QDir::toNativeSeparators(QStringLiteral("/Graphics/MainForm/")));
    entry.Page()->Unload();
}

TEST(DesktopEntryWindow, EscapeDoesNotClose)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    // A QPointer turns null if the page is deleted, so the checks after the key presses are valid
    // even if Escape were to close it.
    QPointer<frmMyApp> page = entry.Page();
    ASSERT_TRUE(page);
    // The frame has to be shown, otherwise isVisible() below would be false whatever Escape does.
    env.host.frameWidget()->show();
    QTest::keyClick(page->Desktop(), Qt::Key_Escape);
    QTest::keyClick(page, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->IsUnloaded());
    page->Unload();
}

TEST(DesktopEntryWindow, RegistersWithTheHostTabWhenShown)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    // Shown before CreateTab, so the page becomes visible during the call and its single
    // registration is already recorded when the call returns.
    env.host.frameWidget()->show();
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    ASSERT_NE(entry.Page(), nullptr);
    EXPECT_EQ(env.host.callsOf(QStringLiteral("RegisterWindow")).size(), 1u);
    entry.Page()->Unload();
}

TEST(DesktopEntryWindow, FocusComingInFromElsewhereInTheApplicationIsAnActivation)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    QWidget *frame = env.host.frameWidget();
    auto *elsewhere = new QLineEdit(frame);
    elsewhere->move(0, 0);
    frame->show();
    QApplication::setActiveWindow(frame);
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    frmMyApp *page = entry.Page();
    ASSERT_NE(page, nullptr);
    auto *inside = new QLineEdit(page);
    inside->show();
    // Puts the focus outside the page first. Clearing the calls afterwards drops the registration
    // made on showing, so that the count of 1 belongs to the focus coming in.
    elsewhere->setFocus();
    env.host.clearCalls();
    inside->setFocus();
    EXPECT_EQ(env.host.callsOf(QStringLiteral("RegisterWindow")).size(), 1u);
    // Moving within the page is no new activation.
    page->Desktop()->fv[1]->setFocus();
    EXPECT_EQ(env.host.callsOf(QStringLiteral("RegisterWindow")).size(), 1u);
    page->Unload();
}

TEST(DesktopEntryWindow, UnloadStopsWatchingAndTerminatesTheControl)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    QPointer<frmMyApp> page = entry.Page();
    ASSERT_TRUE(page);
    MyApp *desk = page->Desktop();
    // The path is copied before the unload because the file it names must be gone afterwards.
    const QString icon = desk->DefaultIconFile;
    ASSERT_TRUE(QFileInfo::exists(icon));
    page->Unload();
    // The page object still exists here: Unload leaves its deletion to a deferred event, so its
    // members can be read until that event is sent below.
    EXPECT_EQ(page->Subclass(), nullptr);
    EXPECT_FALSE(desk->tmrCheckChanged->isActive());
    EXPECT_FALSE(QFileInfo::exists(icon));
    EXPECT_EQ(frmMyApp::Loaded(), nullptr);
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand before
    // the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page);

    // The next CreateTab loads a new page.
    clsMyApp again;
    again.CreateTab(env.host.tab);
    ASSERT_NE(again.Page(), nullptr);
    EXPECT_NE(again.Page()->Subclass(), nullptr);
    again.Page()->Unload();
}

TEST(DesktopEntryWindow, AppIdMessageAfterUnloadDoesNothing)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    QPointer<frmMyApp> page = entry.Page();
    ASSERT_TRUE(page);
    // The deferred deletion is not delivered in this test, so the message reaches a page that is
    // unloaded but still a valid object.
    page->Unload();
    env.host.clearCalls();
    SendAppIdMessage(page, QStringLiteral("1004"));
    EXPECT_TRUE(env.host.calls().empty());
}
