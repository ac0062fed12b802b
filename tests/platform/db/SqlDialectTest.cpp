/*
 * Checks the SQL rewriting in two ways: as plain text, and by running statements on a demo company
 * database. The first suite passes each input to SqlDialect::Adapt and compares the whole result,
 * so spacing and letter case count. The second opens a Connection for each case, executes the
 * statement with its bound values, and checks the recordset's state, row count and first value. A
 * rewrite's exact wording is pinned by the first table and its effect on data by the second. Each
 * statement case constructs its own TempCompanyDb, because the delete cases remove rows that other
 * cases count.
 */
#include "DbTestFile.h"
#include "platform/db/SqlDialect.h"
#include "support/TempCompanyDb.h"

namespace {

// One input and its expected rewriting. The table fills it by position, so the order of the data
// members matters.
struct RewriteCase {
    // Becomes the last part of the test's name, so within the table it must be unique and made of
    // letters, digits and underscores; GoogleTest rejects other names.
    const char *name;
    // GoogleTest finds this by argument lookup and uses it to show the parameter. Without it, a
    // failure would list the raw bytes of the struct.
    friend void PrintTo(const RewriteCase &c, std::ostream *os) { *os << c.name; }
    QString in;
    QString out;
};

class Rewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, ChangesOnlyWhatSQLiteLacks)
{
    // Both sides become std::string so that a mismatch is printed as readable text. The comparison
    // is exact: a doubled or lost space where "top 1" was cut out fails the case.
    EXPECT_EQ(SqlDialect::Adapt(GetParam().in).toStdString(), GetParam().out.toStdString());
}

// For text that Adapt must return unchanged, down to a trailing space. It is a macro because
// QStringLiteral accepts only a literal, which a function parameter would not be. Using the text
// once also keeps the two sides from drifting apart.
#define SAME(name, text) RewriteCase{name, QStringLiteral(text), QStringLiteral(text)}
// "top n" becomes a trailing "limit n", and the harder cases show where the end is. SQLite applies
// a limit after a union to the whole union, so a limited part is wrapped in its own "select * from
// (...)". A limit also goes inside a derived table's parenthesis and before a trailing comment,
// which would otherwise swallow it. With "top ? ... x=?" the first placeholder moves behind the
// second; numbering them ?1 and ?2 keeps the caller's order of values, so the first value is still
// the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rewrite,
    ::testing::Values(
        RewriteCase{"IsNullTwoArguments", QStringLiteral("select isnull(FIsTest,0) from t"),
                    QStringLiteral("select orba_isnull(FIsTest,0) from t")},
        RewriteCase{"IsNullOneArgumentAnyCase", QStringLiteral("select iif(ISNULL (x),0,x) from t"),
                    QStringLiteral("select iif(orba_isnull (x),0,x) from t")},
        SAME("IsNullInsideALiteral", "select 'isnull(x)' from t where a='it''s isnull(' "),
        SAME("IsNullAsAQuotedName", "select [isnull], \"isnull\" from t"),
        SAME("PostfixIsNullOfSQLite", "select a from t where a isnull"),
        RewriteCase{"TopOne", QStringLiteral("select top 1 a from t order by b desc"),
                    QStringLiteral("select a from t order by b desc limit 1")},
        RewriteCase{"DistinctTopInAnyCase", QStringLiteral("SELECT DISTINCT TOP 5 a FROM t"),
                    QStringLiteral("SELECT DISTINCT a FROM t limit 5")},
        RewriteCase{"TopInParentheses", QStringLiteral("select top (3) a from t"),
                    QStringLiteral("select a from t limit 3")},
        RewriteCase{"TopInADerivedTable",
                    QStringLiteral("select * from (select top 1 a from t order by a) v where v.a=?"),
                    QStringLiteral("select * from (select a from t order by a limit 1) v where v.a=?")},
        RewriteCase{"TopBeforeAUnion", QStringLiteral("select top 1 a from t union select b from u"),
                    QStringLiteral("select * from (select a from t limit 1) union select b from u")},
        RewriteCase{"TopInALaterPartOfAUnion",
                    QStringLiteral("select a from t union all select top 2 b from u order by 1"),
                    QStringLiteral("select a from t union all select * from (select b from u limit 2) order by 1")},
        RewriteCase{"TopInTheMiddleOfAUnion",
                    QStringLiteral("select a from t union select top 1 b from u union select c from v"),
                    QStringLiteral("select a from t union select * from (select b from u limit 1) union select c from v")},
        RewriteCase{"TopBeforeATrailingComment", QStringLiteral("select top 1 a from t -- first"),
                    QStringLiteral("select a from t limit 1 -- first")},
        RewriteCase{"TopWithBoundValues", QStringLiteral("select top 1 a from t where x=? and y=?"),
                    QStringLiteral("select a from t where x=? and y=? limit 1")},
        RewriteCase{"BoundTopKeepsItsPlace", QStringLiteral("select top ? a from t where x=?"),
                    QStringLiteral("select a from t where x=?2 limit ?1")},
        SAME("TopInsideALiteral", "select 'select top 1' from t"),
        SAME("TopAsAColumnName", "select [top] from t"),
        SAME("TopInAComment", "select a from t /* select top 1 */"),
        RewriteCase{"AccessDate", QStringLiteral("select a from t where d > #2024-01-31#"),
                    QStringLiteral("select a from t where d > '2024-01-31'")},
        RewriteCase{"AccessDateTimeUsOrder", QStringLiteral("select a from t where d < #1/31/2024 10:00:00#"),
                    QStringLiteral("select a from t where d < '2024-01-31 10:00:00'")},
        SAME("HashInsideALiteral", "select a from t where b = '#2024-01-31#'"),
        SAME("NothingToDo", "select * from t_ap_application Where 1=1 "),
        SAME("SchemaPrefixStays", "select * from dbo.t_UserMainIsShow")),
    [](const auto &info) { return std::string(info.param.name); });
#undef SAME

// Statements of both dialects, as the library's callers write them, on the demo company database.
struct StatementCase {
    const char *name;
    friend void PrintTo(const StatementCase &c, std::ostream *os) { *os << c.name; }
    // Written as a caller would write it, in either dialect; the test does not call Adapt itself
    // but hands the text to Connection::Execute.
    QString sql;
    // One value for each "?" in the order they stand in the text, including those inside an
    // embedded sub-select.
    QVariantList params;
    // A count of 0 or more is compared exactly. Use -2 where only the presence of rows matters, as
    // for the module form.
    int rows;      // expected row count; -1 = a command, -2 = some rows
    // Compared as text, so "98.00" also pins the two decimals of the price. An empty string
    // switches the check off, which means a case cannot use it to expect an empty value.
    QString first; // first column of the first row, when not empty
};

class Statement : public ::testing::TestWithParam<StatementCase> {};

// Fatal checks guard what later lines depend on: a valid database first, then a statement that
// raised nothing, since rs is read only after that.
TEST_P(Statement, RunsOnSQLite)
{
    TempCompanyDb db(0, true);
    ASSERT_TRUE(db.isValid());
    // Declared after db, so it is destroyed first and the connection is gone before the database
    // object is.
    Connection cn;
    cn.SetConnectionString(db.connectString());
    // Runs outside errorOf, so an error while opening surfaces as an exception of the test and is
    // not mistaken for a fault in the statement.
    cn.Open();
    const StatementCase &c = GetParam();
    // Lives outside the lambda, which assigns it by reference, so that the recordset is still
    // there once errorOf has returned.
    RecordsetPtr rs;
    // errorOf turns an OrbaError into its message and gives "<empty>" for one without a
    // description, so a raised error can't pass for success in the next check. Exceptions of other
    // types go through it.
    const QString err = errorOf([&] { rs = cn.Execute(c.sql, c.params); });
    ASSERT_EQ(err, QString()) << c.sql.toStdString();
    // Execute returns a recordset for a command too, but a closed one. Its state is all there is
    // to check, so the test ends here without asking for rows or fields.
    if (c.rows == -1) {
        EXPECT_EQ(rs->State(), Db::adStateClosed);
        return;
    }
    if (c.rows >= 0) {
        EXPECT_EQ(rs->RecordCount(), c.rows);
    } else {
        EXPECT_GT(rs->RecordCount(), 0);
    }
    // The count checks above don't stop the test when they fail, so this asks again for a row
    // before reading the first field.
    if (!c.first.isEmpty() && rs->RecordCount() > 0) {
        EXPECT_EQ(rs->Fields(0).toString(), c.first);
    }
}

// Carries a "?" of its own and the alias c, which the surrounding statement uses as c.FName. A
// statement that embeds it must supply the user's value at that position: SubModuleForm binds {1,
// 1}, the first for FUserID in here and the second for its own a.FID.
const QString kDeskNames = QStringLiteral("(select FName from t_AP_DeskItem where FUserID=?) c");

// Expected values belong to the demo data and change with it. Cases in pairs, such as the two
// catalogue queries with 15 rows each, show that both dialects give the same answer. In
// TopOfALaterUnionPart group 2 gives 4 rows (see GroupCondition) and "top 2" adds 2, hence 6; a
// limit on the whole union would leave 2. Len expects 2 for "ab" with two trailing spaces, as SQL
// Server does not count them, while SQLite's length would give 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Statement,
    ::testing::Values(
        // Catalogue (both dialects)
        StatementCase{"SqlServerCatalogue",
                      QStringLiteral("select * from t_ap_application Where 1=1  And isnull(FIsTest,0) = 0   order by FOrderIndex "),
                      {}, 15, QStringLiteral("1002")},
        StatementCase{"AccessCatalogue",
                      QStringLiteral("select * from t_ap_application Where 1=1  And iif(isnull(FIsTest),0,FIsTest) = 0"),
                      {}, 15, QString()},
        StatementCase{"GroupsWithApps",
                      QStringLiteral("select distinct b.FGroupID,b.FGroupName from t_ap_application a inner join "
                                     "t_AP_AppGroup b on a.FGroupID=b.FGroupID"),
                      {}, 3, QString()},
        StatementCase{"GroupCondition", QStringLiteral("select * from t_ap_application Where 1=1 and FGroupID=?"),
                      {2}, 4, QString()},
        StatementCase{"KeywordCondition",
                      QStringLiteral("select * from t_ap_application Where 1=1 and (FCaption like ? or FDescription like ?)"),
                      {QStringLiteral("%助手%"), QStringLiteral("%助手%")}, 3, QString()},
        StatementCase{"UpdatableApps",
                      QStringLiteral("select FID from t_ap_application Where 1=1 and FCurrentDate is not null and "
                                     "FCurrentDate < FUpdateDate and FID in (select FAppID from t_AP_UserApp where FUserID=?)"),
                      {1}, 1, QStringLiteral("1004")},
        StatementCase{"UserHasApp", QStringLiteral("select 1 from t_AP_UserApp where FUserID=? and FAppID=?"),
                      {1, QStringLiteral("1004")}, 1, QStringLiteral("1")},
        // Install road: first row by "Top 1", one text for both dialects
        StatementCase{"TopOneGroupOfAnApp",
                      QStringLiteral("select top 1 a.FGroupID,b.FName,b.FCaption from t_AP_UserAppGroup a inner join "
                                     "t_AP_Application b on a.FType=b.FGroupID where b.FID=? and (a.FUserID=0 or "
                                     "a.FUserID=?) order by a.FUserID desc"),
                      {QStringLiteral("1007"), 1}, 1, QStringLiteral("3")},
        StatementCase{"TopOfALaterUnionPart",
                      QStringLiteral("select FID from t_AP_Application where FGroupID=? union all select top 2 FID from "
                                     "t_AP_Application where FGroupID=? order by 1 desc"),
                      {2, 3}, 6, QStringLiteral("1015")},
        StatementCase{"MaxAsText", QStringLiteral("select max(FIndex) as m from t_AP_DeskItem where FUserID=?"), {1}, 1,
                      QString()},
        // Number to text in the SQL Server dialect
        StatementCase{"CastAsVarchar",
                      QStringLiteral("select isnull(FName, cast(FID as varchar(30))) as n from t_MF_FuncElement where FID=11"),
                      {}, 1, QStringLiteral("11")},
        StatementCase{"FunctionByName",
                      QStringLiteral("select * from (select b.*, c.FHelpFile from t_MF_FuncElement b, t_MF_SubModule c "
                                     "where c.FID = b.FOrbaSubID) V where isnull(FName, cast(FID as varchar(30))) = ?"),
                      {QStringLiteral("11")}, 1, QStringLiteral("11")},
        // Schema prefix
        StatementCase{"DboPrefix", QStringLiteral("select FSubFNCString from dbo.t_UserMainIsShow where FUserID=?"), {1},
                      1, QStringLiteral("(0,1,2,3,4,5,6,7,11)")},
        // User-app panes, both dialects
        StatementCase{"SqlServerUserApps",
                      QStringLiteral("select c.* from t_AP_UserApp a inner join t_AP_UserAppGroup b on a.FGroupID=b.FGroupID "
                                     "inner join t_AP_Application c on a.FAppID=c.FID where b.FType=? and a.FUserID=? "
                                     "order by b.FUserID desc"),
                      {1, 1}, 1, QStringLiteral("1004")},
        StatementCase{"AccessUserAppsParenthesisedJoins",
                      QStringLiteral("select c.* from (t_AP_UserApp a left join t_AP_Application c on a.FAppID=c.FID) "
                                     "left join (select * from t_AP_UserAppGroup) BB on a.FGroupID=BB.FGroupID "
                                     "where BB.FType=? and a.FUserID=? order by BB.FUserID desc"),
                      {1, 1}, 1, QStringLiteral("1004")},
        // Module-form statements: SQL Server null function, right join
        StatementCase{"ModuleFormRightJoin",
                      QStringLiteral("select distinct d.FFuncID as FIndex, 0 as FSubFuncID, d.*, d.FHelpTitle as FHelpFile, "
                                     "c.FName as ShortcutName from t_MF_SubModule a right join t_MF_ModuleFunc b on "
                                     "a.FModuleID=b.FModuleID and a.FAppType=1 and b.FAppType=1 inner join t_MF_FuncInfo d "
                                     "on d.FFuncID=b.FFuncID and d.FFuncID not in (11,12,13) left join ") +
                          kDeskNames +
                          QStringLiteral(" on c.FName=isnull(d.FName,d.FFuncID) where b.FModuleID in (0,1,2,3,7,8,9) "
                                         "and b.FAppType=1 order by d.FDetailFuncType desc"),
                      {1}, -2, QString()},
        StatementCase{"SubModuleForm",
                      QStringLiteral("select b.*, a.FHelpFile, c.FName as ShortcutName from t_MF_SubModule a inner join "
                                     "t_MF_FuncElement b on a.FID=b.FOrbaSubID left join ") +
                          kDeskNames + QStringLiteral(" on c.FName=isnull(b.FName,b.FID) where a.FID=?"),
                      {1, 1}, 3, QString()},
        // Access literals and functions
        StatementCase{"AccessDateLiteral",
                      QStringLiteral("select count(*) from t_AP_Application where FUpdateDate > #2024-05-20#"), {}, 1,
                      QStringLiteral("4")},
        StatementCase{"SqlServerDateText",
                      QStringLiteral("select count(*) from t_AP_Application where FUpdateDate > '2024-05-20'"), {}, 1,
                      QStringLiteral("4")},
        StatementCase{"AccessTrue", QStringLiteral("select count(*) from t_AP_Application where FIsFree = True"), {}, 1,
                      QStringLiteral("11")},
        StatementCase{"AccessIif",
                      QStringLiteral("select iif(FIsFree=1,'免费',FPrice) from t_AP_Application where FID=?"),
                      {QStringLiteral("1003")}, 1, QStringLiteral("98.00")},
        StatementCase{"GetDate", QStringLiteral("select count(*) from t_AP_Application where FUpdateDate < getdate()"),
                      {}, 1, QStringLiteral("16")},
        StatementCase{"AccessNow", QStringLiteral("select count(*) from t_AP_Application where FUpdateDate < now()"), {},
                      1, QStringLiteral("16")},
        StatementCase{"Len", QStringLiteral("select len(?)"), {QStringLiteral("ab  ")}, 1, QStringLiteral("2")},
        StatementCase{"BracketedNames", QStringLiteral("select [FCaption] from [t_AP_Application] where [FID]=?"),
                      {QStringLiteral("1001")}, 1, QStringLiteral("考勤助手")},
        // Commands
        StatementCase{"SqlServerPurge",
                      QStringLiteral("delete from t_AP_DeskItem where FUserID=? and FName not in ('SeqBook','BaseInfo') "
                                     "and FName not in (select isnull(FName, cast(FID as varchar(30))) from (select b.* "
                                     "from t_MF_FuncElement b, t_MF_SubModule c where c.FID=b.FOrbaSubID) V union select "
                                     "a.FName from t_AP_Application a, t_AP_UserApp b where b.FAppID=a.FID and b.FUserID=?)"),
                      {1, 1}, -1, QString()},
        StatementCase{"DeleteUserApp", QStringLiteral("delete from t_AP_UserApp where FUserID=? and FAppID=?"),
                      {1, QStringLiteral("1004")}, -1, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
