// The demo data serves every product family's desktop statements (written here in SQLite's own
// words; the library's statements run through its dialect adapter elsewhere).
#include "support/TempCompanyDb.h"

#include <gtest/gtest.h>

namespace {

struct StatementCase {
    const char *name;
    const char *sql;
    QVariantList params;
    QStringList expected; // column "k" of every row, in order when ordered
    bool ordered;
};

QStringList keyColumn(const QList<QVariantMap> &rows)
{
    QStringList values;
    for (const QVariantMap &row : rows)
        values.append(row.value("k").toString());
    return values;
}

class SeedStatements : public ::testing::TestWithParam<StatementCase> {
protected:
    static void SetUpTestSuite() { s_db = new TempCompanyDb(0, true); }
    static void TearDownTestSuite() { delete s_db; }
    static TempCompanyDb *s_db;
};
TempCompanyDb *SeedStatements::s_db = nullptr;

TEST_P(SeedStatements, GiveTheRowsTheDemoShows)
{
    const StatementCase &c = GetParam();
    const auto rows = s_db->rows(c.sql, c.params);
    ASSERT_FALSE(rows.isEmpty());
    QStringList got = keyColumn(rows);
    QStringList want = c.expected;
    if (!c.ordered) {
        got.sort();
        want.sort();
    }
    EXPECT_EQ(got.join(",").toStdString(), want.join(",").toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, SeedStatements,
    ::testing::Values(
        StatementCase{"ShownModulesOfUser1", "select FSubFNCString as k from t_UserMainIsShow where FUserID = ?", {1},
                      {"(0,1,2,3,4,5,6,7,11)"}, true},
        // Element form: sub-modules with elements, by position; 10 is not among the shown ones.
        StatementCase{"SubModuleTabs",
                      "select FCaption as k from t_MF_SubModule where FID in (select distinct FOrbaSubID from t_MF_FuncElement)"
                      " and FID in (0,1,2,3,4,5,11) order by FPositon",
                      {}, {"基础设置", "凭证管理", "账簿", "出纳管理", "报表管理"}, true},
        StatementCase{"ModuleTabsFamily1", "select FModuleID as k from t_MF_SubModule where FAppType = 1 and FModuleID <> 11"
                                           " and FModuleID in (0,1,2,3,4,5,11)", {}, {"0", "1", "2", "3"}, false},
        StatementCase{"ModuleTabsFamily2", "select FModuleID as k from t_MF_SubModule where FAppType = 2 and FModuleID <> 11",
                      {}, {"1", "2", "3"}, false},
        StatementCase{"ModuleTabsFamily4", "select FModuleID as k from t_MF_SubModule where FAppType = 4", {},
                      {"1", "2", "3", "11"}, false},
        // Element form functions of a tab, keyed by name or by FID when the name is null.
        StatementCase{"ElementFunctionsOfCashTab",
                      "select ifnull(b.FName, b.FID) as k from t_MF_SubModule a join t_MF_FuncElement b on a.FID = b.FOrbaSubID"
                      " where a.FID = ?", {5}, {"CashJournal", "11"}, false},
        // Module form, family 1, module 0: functions 11, 12 and 13 are left out.
        StatementCase{"ModuleFunctionsFamily1",
                      "select distinct d.FFuncID as k from t_MF_SubModule a join t_MF_ModuleFunc b on a.FModuleID = b.FModuleID"
                      " and a.FAppType = 1 and b.FAppType = 1 join t_MF_FuncInfo d on d.FFuncID = b.FFuncID"
                      " and d.FFuncID not in (11, 12, 13) where a.FModuleID = ?", {0}, {"1", "2", "3"}, false},
        // Retail form, family 4, module 1: 'Empty', function type 0 and 65 are left out.
        StatementCase{"RetailFunctionsFamily4",
                      "select distinct d.FFuncID as k from t_MF_SubModule a join t_MF_ModuleFunc b on a.FModuleID = b.FModuleID"
                      " and a.FAppType = 4 and b.FAppType = 4 join t_MF_FuncInfo d on d.FFuncID = b.FFuncID"
                      " and d.FFuncID not in (7, 149, 225, 65) where d.FName <> 'Empty' and d.FFuncType <> 0 and a.FModuleID = ?",
                      {1}, {"1", "3"}, false},
        // The special tab of PXB-01 at 3.0 reaches modules without a row of their own.
        StatementCase{"SpecialTabOfPxb01",
                      "select distinct d.FFuncID as k from t_MF_SubModule a right join t_MF_ModuleFunc b on a.FModuleID = b.FModuleID"
                      " and a.FAppType = 1 and b.FAppType = 1 join t_MF_FuncInfo d on d.FFuncID = b.FFuncID"
                      " and d.FFuncID not in (11, 12, 13) where b.FModuleID in (0,1,2,3,7,8,9) and b.FAppType = 1",
                      {}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, false},
        // Main-form import of user 1: the latest element of each name, detail type 0, not sub-module 10.
        StatementCase{"MainFormFunctionsOfUser1",
                      "select b.FID as k from t_MF_TableItem a join t_MF_FuncElement b on a.FID = b.FID"
                      " join t_MF_SubModule c on c.FID = b.FOrbaSubID"
                      " join (select FName, max(FID) as FID from t_MF_FuncElement group by FName) v"
                      " on b.FName = v.FName and b.FID = v.FID"
                      " where a.FUserID = ? and b.FDetailFuncType = 0 and b.FOrbaSubID <> 10 order by b.FName",
                      {1}, {"6", "13"}, true},
        // Desktop app pane of group type 1 for user 1.
        StatementCase{"UserAppsOfGroupType1",
                      "select c.FID as k from t_AP_UserApp a join t_AP_UserAppGroup b on a.FGroupID = b.FGroupID"
                      " join t_AP_Application c on a.FAppID = c.FID where b.FType = ? and a.FUserID = ?",
                      {1, 1}, {"1004"}, true},
        // Updatable apps of user 1 among the public and service apps.
        StatementCase{"UpdatableAppsOfUser1",
                      "select FID as k from t_AP_Application where FCurrentDate is not null and FCurrentDate < FUpdateDate"
                      " and FID in (select FAppID from t_AP_UserApp where FUserID = ?)"
                      " and FGroupID in (select FGroupID from t_AP_AppGroup where FGroupName in ('公共应用', '服务应用'))",
                      {1}, {"1004"}, true},
        // Local defaults of the template, which refreshes give to every user.
        StatementCase{"LocalDefaults", "select FName as k from t_AP_PreferApp where FUserID = 0 and FAppType = 0 and FIsLocal = 1",
                      {}, {"SeqBook", "BaseInfo", "Report", "Voucher", "Ledger"}, false},
        StatementCase{"HostIntegratedApps",
                      "select b.FID as k from t_AP_PreferApp a join t_AP_Application b on a.FName = b.FName where a.FAppType = 1",
                      {}, {"1012"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
