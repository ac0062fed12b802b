// What refills the app panes: message 1025 on the page window and the change timer; and what pane 0
// shows for each edition's tabs, through the real tab clicks and the real pane filling.
#include "DesktopEnv.h"
#include "MyAppProbe.h"
#include "desktop/clsMyApp.h"
#include "desktop/frmMyApp.h"
#include "platform/funcview/FuncView.h"
#include "platform/subclass/AppIdMessage.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList KeysOf(const FuncView *pane, bool sorted = false)
{
    QStringList keys;
    FuncViewItems &items = const_cast<FuncView *>(pane)->Items();
    for (int i = 0; i < items.Count(); ++i)
        keys << items.ItemAt(i)->Key();
    if (sorted)
        keys.sort();
    return keys;
}

int ReportsFrom(const DesktopEnv &env, const QString &source)
{
    int n = 0;
    for (const FakeCall &c : env.host.callsOf(QStringLiteral("FireRaiseError")))
        n += c.args.value(1).toString() == source;
    return n;
}

} // namespace

TEST(DesktopRefill, AppIdMessageRefillsTheAppPanes)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    frmMyApp *page = entry.Page();
    ASSERT_NE(page, nullptr);
    MyApp *desk = page->Desktop();
    EXPECT_EQ(KeysOf(desk->fv[2]), QStringList{QStringLiteral("HX_SmsNotice")});
    ASSERT_TRUE(env.db.exec(QStringLiteral("insert into t_AP_UserApp values (1, '1007', 3)")));
    ASSERT_TRUE(env.db.exec(QStringLiteral("delete from t_AP_UserApp where FAppID = '1004'")));

    SendAppIdMessage(page, QStringLiteral("1007"));
    EXPECT_EQ(KeysOf(desk->fv[2], true), (QStringList{QStringLiteral("HX_SmsNotice"), QStringLiteral("HX_TaxCal")}));
    EXPECT_TRUE(KeysOf(desk->fv[1]).isEmpty());
    // Any other message leaves the panes alone.
    ASSERT_TRUE(env.db.exec(QStringLiteral("delete from t_AP_UserApp")));
    QEvent other(QEvent::Type(1026));
    QCoreApplication::sendEvent(page, &other);
    EXPECT_EQ(KeysOf(desk->fv[2]).size(), 2);
    page->Unload();
}

TEST(DesktopRefill, AppIdMessageWithAFailingRefillEndsQuietly)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    frmMyApp *page = entry.Page();
    ASSERT_NE(page, nullptr);
    env.host.tab->hasFrame = false; // the refill finds no frame and does nothing
    PostAppIdMessage(page, QStringLiteral("1004"));
    QCoreApplication::sendPostedEvents(page);
    EXPECT_TRUE(env.errors().isEmpty());
    env.host.tab->hasFrame = true;
    page->Unload();
}

TEST(DesktopRefill, ChangeTimerRunsOneRefillPerPendingChange)
{
    DesktopEnv env(QStringLiteral("PXB-02"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    // Each refill now fails at its reconnect and says so once: the reports count the refills.
    App().oDB->OpenConn(QStringLiteral("Provider=SQLite;Data Source=") + env.root() + QStringLiteral("/none/x.db"));
    env.host.clearCalls();
    App().PendingAppChanges = 3;
    MyAppProbe::Tick(app);
    EXPECT_EQ(ReportsFrom(env, QStringLiteral("MyApp.FillHXApp")), 3);
    EXPECT_EQ(App().PendingAppChanges, 0);
    EXPECT_TRUE(app.tmrCheckChanged->isActive());
}

TEST(DesktopRefill, ChangeTimerShowsWhatTheCatalogueAdded)
{
    DesktopEnv env(QStringLiteral("PXA-03"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    ASSERT_TRUE(env.db.exec(QStringLiteral("insert into t_AP_UserApp values (1, '1002', 1)")));
    MyAppProbe::Tick(app); // nothing pending: the pane still shows the old list
    EXPECT_EQ(KeysOf(app.fv[1]), QStringList{QStringLiteral("HX_Contract")});
    App().PendingAppChanges = 1;
    MyAppProbe::Tick(app);
    EXPECT_EQ(KeysOf(app.fv[1], true), (QStringList{QStringLiteral("HX_Contract"), QStringLiteral("HX_Invoice")}));
    EXPECT_TRUE(env.errors().isEmpty()) << env.errors().join("\n").toStdString();
}

TEST(DesktopRefill, ChangeTimerFiresByItself)
{
    DesktopEnv env(QStringLiteral("PXA-03"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    ASSERT_TRUE(env.db.exec(QStringLiteral("insert into t_AP_UserApp values (1, '1002', 1)")));
    App().PendingAppChanges = 1;
    // Waits for the tick itself, however long the machine takes to get there.
    while (App().PendingAppChanges > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(KeysOf(app.fv[1]).size(), 2);
}

namespace {

struct PaneCase {
    const char *name;
    const char *product;
    const char *version;
    int tab; // 1-based
    QStringList keys;
    bool ordered;
};

class TabPaneZero : public ::testing::TestWithParam<PaneCase> {};

} // namespace

TEST_P(TabPaneZero, ShowsTheTabsFunctions)
{
    const PaneCase &c = GetParam();
    DesktopEnv env(QString::fromLatin1(c.product), QString::fromLatin1(c.version));
    MyApp &app = env.make();
    if (c.tab > 0)
        MyAppProbe::ItemClick(app, app.NaviBar1->AllData().Item(qint16(c.tab)).get());
    QStringList got = KeysOf(app.fv[0]);
    QStringList want = c.keys;
    if (!c.ordered) {
        got.sort();
        want.sort();
    }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(env.errors().isEmpty()) << env.errors().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Editions, TabPaneZero,
    ::testing::Values(
        // The "基础设置" tab of the sub-module edition: its elements, then all seven host pages.
        PaneCase{"SubModuleBasicTab", "PXD-01", "12.0", 1,
                 {"Account", "Currency", "Customer", "SeqBook", "BaseInfo", "Report", "PendingRemind", "Warning",
                  "Schedule", "OrbaBOSSRpt"}, false},
        // Two elements named Voucher: the first one stays.
        PaneCase{"SubModuleVoucherTab", "PXD-01", "12.0", 2, {"Voucher", "VoucherQuery"}, false},
        // An element without a name is keyed by its ID.
        PaneCase{"SubModuleCashTab", "PXD-01", "12.0", 4, {"CashJournal", "11"}, false},
        PaneCase{"TradeBasicSystemTab", "PXB-01", "8.0", 1, {"Account", "Currency", "Customer", "SeqBook", "BaseInfo", "Report"}, false},
        PaneCase{"TradeBasicAtThreeSpecialTab", "PXB-01", "3.0", 1,
                 {"Voucher", "VoucherQuery", "Account", "Currency", "Customer", "Ledger", "DetailLedger", "10",
                  "BalanceSheet", "IncomeStatement", "SeqBook", "BaseInfo", "Report"}, true},
        PaneCase{"TradeBasicAtThreeOtherTab", "PXB-01", "3.0", 2, {"Voucher", "VoucherQuery"}, false},
        // A version that only looks like 3.0 takes the ordinary form.
        PaneCase{"TradeBasicAtThreePointZeroZero", "PXB-01", "3.00", 1,
                 {"Account", "Currency", "Customer", "SeqBook", "BaseInfo", "Report"}, false},
        PaneCase{"TradeStandardBasicTab", "PXB-02", "8.0", 1, {"Account", "Currency", "Customer", "SeqBook", "BaseInfo", "Report"}, false},
        // Family 4 in the trade editions keeps what the retail form leaves out; "基础资料" adds no pages here.
        PaneCase{"TradeGroupBasicInfoTab", "PXB-05", "8.0", 1, {"Account", "Customer", "Empty", "Draft", "PriceList"}, false},
        PaneCase{"RetailBasicInfoTab", "PXC-01", "8.0", 1, {"Account", "Customer", "SeqBook", "BaseInfo", "Report"}, false},
        PaneCase{"RetailSalesTab", "PXC-01", "8.0", 3, {"SaleOrder"}, false},
        PaneCase{"OtherTabShowsTheProductApps", "PXB-02", "8.0", 4, {"HX_Stock"}, false},
        PaneCase{"AccountingItems", "PXA-03", "8.0", 0, {"EnterVoucher", "LookLdg", "EditAcct", "Balance"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TabPaneZeroEdges, FunctionInSeveralRowsShowsOnceWithItsFirstRow)
{
    DesktopEnv env(QStringLiteral("PXB-01"), QStringLiteral("8.0"));
    // A second row for module 0 of family 1: every function of the module comes in two rows.
    env.db.exec(QStringLiteral("insert into t_MF_SubModule values (130, 0, '系统设置', 1, 9, 'Second.chm')"));
    MyApp &app = env.make();
    MyAppProbe::ItemClick(app, app.NaviBar1->AllData().Item(1).get());
    QStringList keys = KeysOf(app.fv[0], true);
    EXPECT_EQ(keys, (QStringList{"Account", "BaseInfo", "Currency", "Customer", "Report", "SeqBook"}));
}

TEST(TabPaneZeroEdges, DesktopMarksComeFromTheUsersDeskItems)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    env.db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID, FName) values (1, 'Currency'), (2, 'Account')"));
    MyApp &app = env.make();
    FuncViewItems &items = app.fv[0]->Items();
    EXPECT_EQ(items.Item(QStringLiteral("Currency"))->Info(QStringLiteral("ExistsDesk")).toInt(), 1);
    EXPECT_EQ(items.Item(QStringLiteral("Account"))->Info(QStringLiteral("ExistsDesk")).toInt(), 0);
}
