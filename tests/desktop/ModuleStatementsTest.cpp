// The statements of pane 0's tabs against the seeded main-form tables, in the SQL Server dialect.
#include "DesktopEnv.h"
#include "desktop/ModuleStatements.h"
#include "desktop/MyApp.h"
#include "platform/db/Recordset.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include <gtest/gtest.h>

namespace {

struct StatementCase {
    const char *name;
    // A function rather than a finished string, so the statement is built when the test runs and
    // not when the cases are registered.
    std::function<QString()> statement;
    // Bound in this order to the statement's parameters, so it has to match their order in the
    // text.
    QVariantList params;
    const char *keyColumn;
    QStringList keys; // in order
};

class TabStatements : public ::testing::TestWithParam<StatementCase> {};

// The rows' keys ("key" or "key:ShortcutName" when the function is on the desktop).
QStringList RunStatement(const QString &statement, const QVariantList &params, const QString &keyColumn)
{
    // Works on a copy, in which line breaks become spaces so that the statement runs as one line.
    QString text = statement;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    RecordsetPtr rs;
    // The check does not end the function. After a failed query without a recordset the loop is
    // skipped, and the empty list makes the comparison in the test fail too.
    EXPECT_TRUE(App().oDB->QueryForRead(text, rs, params)) << App().oDB->LastErrMsg().toStdString();
    QStringList keys;
    while (rs && !rs->Eof()) {
        QString key = rs->Fields(keyColumn).toString();
        // Not every statement returns this column, so its presence is tested before its value.
        // Null means that the function is not on the user's desktop.
        if (rs->HasField(QStringLiteral("ShortcutName")) && !rs->Fields(QStringLiteral("ShortcutName")).isNull())
            key += QLatin1Char(':') + rs->Fields(QStringLiteral("ShortcutName")).toString();
        keys << key;
        rs->MoveNext();
    }
    return keys;
}

} // namespace

TEST_P(TabStatements, GiveTheSeededFunctions)
{
    const StatementCase &c = GetParam();
    // Every case runs under this one product, since the statements take what differs as arguments.
    // The environment also opens the connection that RunStatement uses.
    DesktopEnv env(QStringLiteral("PXB-01"), QStringLiteral("8.0"));
    // User 1 has three functions on the desktop: one by name, one by the ID of a nameless element,
    // one of another user's.
    env.db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID, FName) values (1, 'CashJournal'), (1, '11'),"
                               " (1, 'Account'), (2, 'Currency')"));
    env.db.exec(QStringLiteral("insert into t_MF_ModuleFunc values (7, 1, 1, 9)")); // function 1 in two modules
    // Compares order and duplicates as well as content, so a lost sort or a function returned
    // twice fails here.
    EXPECT_EQ(RunStatement(c.statement(), c.params, QString::fromLatin1(c.keyColumn)), c.keys);
}

// With the rows inserted above, user 1 gets "10:CashJournal" by name and "11:11" because the desk
// row holds the ID as its name. User 2 gets "2:Currency" but a plain "1", since the 'Account' row
// is user 1's. For module 1 the retail statement gives 1 and 3, and trade family 4 also gives 14,
// 17 and 65. The number passed to SubModuleTabs, and the last one passed to ModuleTabs, equals the
// count of IDs bound.
INSTANTIATE_TEST_SUITE_P(
    Seed, TabStatements,
    ::testing::Values(
        StatementCase{"OtherAppsOfUser1", [] { return ModuleStatements::OtherApps(); }, {QStringLiteral("产品应用"), 1},
                      "FID", {"1013"}},
        StatementCase{"SubModuleMatchesDeskByNameOrId", [] { return ModuleStatements::SubModuleFunctions(); }, {1, 5},
                      "FID", {"10:CashJournal", "11:11"}},
        StatementCase{"SubModuleOfOtherUser", [] { return ModuleStatements::SubModuleFunctions(); }, {2, 1}, "FID",
                      {"1", "2:Currency", "3"}},
        StatementCase{"RetailLeavesOutEmptyTypeZeroAndFixedIds", [] { return ModuleStatements::RetailFunctions(); },
                      {1, 1}, "FFuncID", {"1:Account", "3"}},
        StatementCase{"RetailModuleThree", [] { return ModuleStatements::RetailFunctions(); }, {1, 3}, "FFuncID",
                      {"15"}},
        StatementCase{"TradeFamily1LeavesOut11To13", [] { return ModuleStatements::ModuleFunctions(1, false); },
                      {1, 0}, "FFuncID", {"1:Account", "2", "3"}},
        StatementCase{"TradeFamily1AtThree", [] { return ModuleStatements::ModuleFunctions(1, true); }, {1, 1},
                      "FFuncID", {"4", "5"}},
        StatementCase{"TradeFamily2", [] { return ModuleStatements::ModuleFunctions(2, false); }, {1, 2}, "FFuncID",
                      {"4", "5"}},
        StatementCase{"TradeFamily4KeepsWhatRetailLeavesOut", [] { return ModuleStatements::ModuleFunctions(4, false); },
                      {1, 1}, "FFuncID", {"1:Account", "3", "14", "17", "65"}},
        // Detail type 1 first; function 1 of two modules comes once.
        StatementCase{"SpecialTabOrderedByDetailType", [] { return ModuleStatements::SpecialTabFunctions(); }, {1},
                      "FFuncID", {"4", "5", "1:Account", "2", "3", "6", "7", "10", "8", "9"}},
        StatementCase{"SubModuleTabsByPosition", [] { return ModuleStatements::SubModuleTabs(3); }, {4, 5, 10},
                      "FID", {"5", "4", "10"}},
        StatementCase{"ModuleTabsWithoutModule11", [] { return ModuleStatements::ModuleTabs(4, true, 2); }, {11, 1},
                      "FModuleID", {"1"}}),
    [](const auto &info) { return std::string(info.param.name); });
