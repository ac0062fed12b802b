/*
 * Runs the database class against a temporary company database and a fake host that records the
 * errors reported to it. The common pattern is to open a connection, make one call, then compare
 * its answer, the error text it hands back, the kept last error and the number of reports.
 * Failures have to come back as false with a text, never as an exception. A failing statement is
 * tried again on a new connection, and the tests tell this by the changed connection name.
 */
#include "shared/CDB.h"
#include "support/FakeHost.h"
#include "support/TempCompanyDb.h"
#include "platform/error/OrbaError.h"
#include <QFile>
#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The database object is declared last and so destroyed first, while the host and the company file
// still exist.
class CDBTest : public ::testing::Test {
protected:
    // Gives the database object the host's tab, through which it reports errors; the connection is
    // left for each test to open.
    void SetUp() override
    {
        ASSERT_TRUE(company.isValid());
        db.SetTabInfo(host.tab);
    }
    // Picks the error reports out of the calls the host has recorded, so an empty list means that
    // nothing was reported.
    std::vector<FakeCall> reports() const { return host.callsOf(QStringLiteral("FireRaiseError")); }
    // Counts through the fixture's database, not through the connection under test.
    int appCount() const { return company.count(QStringLiteral("t_AP_Application")); }

    TempCompanyDb company{0, true};
    FakeHost host;
    CDB db;
};

TEST_F(CDBTest, OpensAndReadsWithNoReport)
{
    EXPECT_EQ(db.LastErrMsg(), QString());
    EXPECT_TRUE(db.ShowErrMsgBox()) << "the report flag starts on";
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    RecordsetPtr rs;
    // Starts with a leftover text to show that a successful call empties it.
    QString err = QStringLiteral("stale");
    ASSERT_TRUE(db.QueryForRead(QStringLiteral("select FID from t_AP_Application where FGroupID=? order by FID"), rs,
                                err, {2}));
    EXPECT_EQ(err, QString());
    EXPECT_EQ(rs->RecordCount(), 4);
    // The field is found although its name is written in another case than in the statement.
    EXPECT_EQ(rs->Fields(QStringLiteral("fid")).toString(), QStringLiteral("1012"));
    EXPECT_EQ(db.connection()->ConnectionTimeout(), 10);
    EXPECT_EQ(db.connection()->CursorLocation(), Db::adUseClient);
    EXPECT_TRUE(reports().empty());
}

TEST_F(CDBTest, DroppedConnectionIsRecoveredSilently)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    const QString before = db.connection()->Database().connectionName();
    // Closes the connection behind the back of the database object, which learns of it only when
    // the next statement fails.
    db.connection()->Database().close(); // the line drops between calls
    RecordsetPtr rs;
    QString err;
    EXPECT_TRUE(db.QueryForRead(QStringLiteral("select count(*) from t_AP_Application"), rs, err));
    EXPECT_EQ(rs->Fields(0).toInt(), 16);
    EXPECT_EQ(err, QString());
    EXPECT_EQ(db.LastErrMsg(), QString());
    // The name changes with each connection, so a different one proves that the query ran on a new
    // connection.
    EXPECT_NE(db.connection()->Database().connectionName(), before) << "a new connection";
    EXPECT_TRUE(reports().empty());
}

// The three statement operations behave alike on failure.
struct Operation {
    const char *name;
    // Lets the test framework print the name of the case instead of the raw bytes of the struct.
    friend void PrintTo(const Operation &c, std::ostream *os) { *os << c.name; }
    // Brings operations with different parameters to one form: take a statement, fill the error
    // text, answer whether it worked.
    std::function<bool(CDB &, const QString &, QString &)> run;
};

class FailingStatement : public CDBTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(FailingStatement, IsReportedOnceWithAnEmptySource)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    const QString before = db.connection()->Database().connectionName();
    QString err;
    // The table does not exist, so the second attempt fails just like the first.
    EXPECT_FALSE(GetParam().run(db, QStringLiteral("select * from t_AP_Nowhere"), err));
    EXPECT_NE(db.connection()->Database().connectionName(), before) << "tried again after a reconnect";
    EXPECT_EQ(err, QStringLiteral("no such table: t_AP_Nowhere"));
    EXPECT_EQ(db.LastErrMsg(), err);
    // Two attempts were made, but the caller asked once, so there is a single report.
    ASSERT_EQ(reports().size(), 1u);
    // The report carries the general failure number, an empty source and the same text the caller
    // got.
    EXPECT_EQ(reports()[0].args, (QVariantList{ErrorNumber::Failed, QString(), err}));

    // The next good call clears the text.
    RecordsetPtr rs;
    EXPECT_TRUE(db.QueryForRead(QStringLiteral("select 1"), rs, err));
    EXPECT_EQ(db.LastErrMsg(), QString());
    EXPECT_EQ(reports().size(), 1u);
}

TEST_P(FailingStatement, IsSilentWhenTheReportFlagIsOffOrNoTabIsSet)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    QString err;
    // Silence has two separate causes, tested one after the other: the flag off with a tab set,
    // then the flag on with no tab.
    db.SetShowErrMsgBox(false);
    EXPECT_FALSE(GetParam().run(db, QStringLiteral("selec"), err));
    db.SetShowErrMsgBox(true);
    db.SetTabInfo(nullptr);
    EXPECT_FALSE(GetParam().run(db, QStringLiteral("selec"), err));
    // Only the report is suppressed; the caller still gets the text.
    EXPECT_TRUE(err.contains(QStringLiteral("syntax error")));
    EXPECT_TRUE(reports().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FailingStatement,
    ::testing::Values(
        Operation{"QueryForRead",
                  [](CDB &d, const QString &sql, QString &err) {
                      RecordsetPtr rs;
                      const bool ok = d.QueryForRead(sql, rs, err);
                      // A failed query must leave no recordset behind that a caller might read
                      // from.
                      EXPECT_FALSE(rs);
                      return ok;
                  }},
        Operation{"Query",
                  [](CDB &d, const QString &sql, QString &err) {
                      RecordsetPtr rs;
                      const bool ok = d.Query(sql, rs, Db::adOpenStatic, Db::adLockOptimistic, -1, err);
                      EXPECT_FALSE(rs);
                      return ok;
                  }},
        Operation{"Execute",
                  [](CDB &d, const QString &sql, QString &err) {
                      RecordsetPtr rs;
                      // Starts at 7 so that the check for 0 shows that a failed call sets the
                      // count, rather than leaving it alone.
                      qint32 affected = 7;
                      const bool ok = d.Execute(sql, rs, affected, -1, err);
                      EXPECT_EQ(affected, 0);
                      return ok;
                  }},
        Operation{"ExistsData", [](CDB &d, const QString &sql, QString &err) { return d.ExistsData(sql, err); }}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadOpenCase {
    const char *name;
    friend void PrintTo(const BadOpenCase &c, std::ostream *os) { *os << c.name; }
    // A function rather than a fixed text, because the directory is known only once the fixture
    // has made its database.
    std::function<QString(const TempCompanyDb &)> connectString;
    const char *expected;
};

class BadOpen : public CDBTest, public ::testing::WithParamInterface<BadOpenCase> {};

TEST_P(BadOpen, AnswersFalseWithTheTextAndOneReportPerCall)
{
    const BadOpenCase &c = GetParam();
    // A failed open is reported by the call itself: one report here, two after the query and three
    // after the delete.
    EXPECT_FALSE(db.OpenConn(c.connectString(company)));
    EXPECT_TRUE(db.LastErrMsg().contains(QString::fromUtf8(c.expected))) << db.LastErrMsg().toStdString();
    ASSERT_EQ(reports().size(), 1u);
    // The third argument of the report is the error text.
    EXPECT_EQ(reports()[0].args.value(2).toString(), db.LastErrMsg());

    // Each later call tries one reconnect, which fails and is reported again.
    RecordsetPtr rs;
    QString err;
    EXPECT_FALSE(db.QueryForRead(QStringLiteral("select 1"), rs, err));
    EXPECT_EQ(err, db.LastErrMsg());
    EXPECT_EQ(reports().size(), 2u);
    // This short form gives the caller no error text, but it is reported all the same.
    EXPECT_FALSE(db.Execute(QStringLiteral("delete from t_AP_Application")));
    EXPECT_EQ(reports().size(), 3u);
    // The delete must not have reached the company database by some other way: all 16 rows are
    // still there.
    EXPECT_EQ(company.count(QStringLiteral("t_AP_Application")), 16);
}

// The first three cases fail on the connection text itself; in the last one the text is well
// formed and the file is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOpen,
    ::testing::Values(
        BadOpenCase{"UnknownProvider",
                    [](const TempCompanyDb &) { return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb"); },
                    "Provider cannot be found"},
        BadOpenCase{"NoDataSource", [](const TempCompanyDb &) { return QStringLiteral("Provider=SQLite"); },
                    "no Data Source"},
        BadOpenCase{"Empty", [](const TempCompanyDb &) { return QString(); }, "no Provider"},
        BadOpenCase{"MissingFile",
                    [](const TempCompanyDb &c) {
                        return QStringLiteral("Provider=SQLite;Data Source=") + c.dir() + QStringLiteral("/none.db");
                    },
                    "unable to open database file"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CDBTest, LockedDatabaseAnswersFalseWritesNothingAndReportsOnce)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    // The override is static and so outlives this test's objects, which is why it is set back to 0
    // at the end. A wait of 50 keeps the test short.
    Connection::SetBusyTimeoutOverride(50);
    QString reopenErr;
    ASSERT_TRUE(db.ReOpenCn(reopenErr)); // picks up the short wait
    const int before = company.count(QStringLiteral("t_AP_UserApp"));
    // With no rows to begin with, the final comparison would hold even if the delete had run.
    ASSERT_GT(before, 0);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(company.path().toUtf8().constData(), &other), SQLITE_OK);
    // The second connection holds its write lock until the rollback, so the delete cannot get one
    // however often it is tried.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    RecordsetPtr rs;
    qint32 affected = 0;
    QString err;
    EXPECT_FALSE(db.Execute(QStringLiteral("delete from t_AP_UserApp where FUserID=?"), rs, affected, -1, err, {1}));
    EXPECT_EQ(err, QStringLiteral("公司数据库正被其他程序使用，请稍后再试！"));
    EXPECT_EQ(reports().size(), 1u);
    // The lock must be released and the connection closed before the rows are counted and the
    // temporary file is removed.
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Connection::SetBusyTimeoutOverride(0);
    EXPECT_EQ(company.count(QStringLiteral("t_AP_UserApp")), before) << "nothing deleted";
}

TEST_F(CDBTest, ReconnectThatFailsIsTheOneReport)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    // Closed before the file is removed, since some platforms refuse to delete an open file.
    // SQLite may keep the two side files next to a database, so they go as well.
    db.connection()->Database().close();
    QFile::remove(company.path());
    QFile::remove(company.path() + QStringLiteral("-wal"));
    QFile::remove(company.path() + QStringLiteral("-shm"));
    RecordsetPtr rs;
    QString err;
    EXPECT_FALSE(db.QueryForRead(QStringLiteral("select 1"), rs, err));
    EXPECT_EQ(err, QStringLiteral("unable to open database file"));
    // Both the statement and the reconnect fail, but only the reconnect's error is reported and
    // handed back.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].args.value(2).toString(), err);
    // SQLite can create a missing file on opening, which would hide the loss behind an empty
    // database.
    EXPECT_FALSE(QFile::exists(company.path())) << "no empty database made";
}

TEST_F(CDBTest, ExistsDataOnRowsOnNoRowsAndOnFailure)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    QString err;
    EXPECT_TRUE(db.ExistsData(QStringLiteral("select 1 from t_AP_UserApp where FUserID=?"), err, {1}));
    // False alone does not tell an empty result from a failure; the error text does. It is empty
    // here and filled for the unknown column below.
    EXPECT_FALSE(db.ExistsData(QStringLiteral("select 1 from t_AP_UserApp where FUserID=?"), err, {2}));
    EXPECT_EQ(err, QString());
    EXPECT_TRUE(reports().empty()) << "an empty result is no failure";
    EXPECT_FALSE(db.ExistsData(QStringLiteral("select 1 from t_AP_UserApp where FNoSuchColumn=?"), err, {2}));
    EXPECT_EQ(err, QStringLiteral("no such column: FNoSuchColumn"));
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(CDBTest, ReOpenCnOnAnOpenConnectionOpensItAgain)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    const QString first = db.connection()->Database().connectionName();
    QString err = QStringLiteral("stale");
    EXPECT_TRUE(db.ReOpenCn(err));
    EXPECT_EQ(err, QString());
    EXPECT_NE(db.connection()->Database().connectionName(), first);
    // The old connection must be gone from Qt's global list, or each reconnect would leave one
    // more behind.
    EXPECT_FALSE(QSqlDatabase::contains(first)) << "the old one was closed";
    // The connection text is kept across the reopening, so callers need not supply it again.
    EXPECT_EQ(db.connection()->ConnectionString(), company.connectString());
    EXPECT_TRUE(db.ExistsData(QStringLiteral("select 1")));
}

TEST_F(CDBTest, UpdatableQueryAddsARow)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    RecordsetPtr rs;
    QString err;
    // The condition is never true, so the recordset has the columns of the table but no rows,
    // which is all that adding a row needs.
    ASSERT_TRUE(db.Query(QStringLiteral("select * from t_AP_DeskItem where 0=1"), rs, Db::adOpenStatic,
                         Db::adLockOptimistic, -1, err));
    rs->AddNew();
    rs->SetField(QStringLiteral("FUserID"), 1);
    rs->SetField(QStringLiteral("FName"), QStringLiteral("HX_Boss"));
    rs->SetField(QStringLiteral("FImage"), QByteArray(100, '\x7f'));
    // The new row is written to the table here; the count below reads it back from the database.
    rs->Update();
    EXPECT_EQ(company.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FUserID=1 and FName='HX_Boss'")), 1);
    // The test never sets this field, so a valid value must have been read back after the insert.
    EXPECT_TRUE(rs->Fields(QStringLiteral("FItemID")).isValid()) << "the key the database gave";
}

TEST_F(CDBTest, ExecuteCountsTheRowsItChanged)
{
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    RecordsetPtr rs;
    // Starts at a value no update could give, so a count that was never written would show.
    qint32 affected = -5;
    QString err;
    ASSERT_TRUE(db.Execute(QStringLiteral("update t_AP_Application set FPopularity=FPopularity+1 where FGroupID=?"),
                           rs, affected, -1, err, {3}));
    EXPECT_EQ(affected, 5);
}

// A host whose own report call fails.
class ThrowingTab : public FakeTab {
public:
    using FakeTab::FakeTab;
    void FireRaiseError(qint32, const QString &, const QString &) override
    {
        // Counted before the throw, so the test can tell that the report was attempted.
        ++calls;
        throw OrbaError(5, QStringLiteral("Host"), QStringLiteral("host failed"));
    }
    int calls = 0;
};

TEST_F(CDBTest, AHostThatFailsWhileReportingDoesNotReachTheCaller)
{
    auto tab = std::make_shared<ThrowingTab>(&host, QStringLiteral("Tab"));
    // Replaces the tab from the fixture, so reports now go to the one that throws.
    db.SetTabInfo(tab);
    ASSERT_TRUE(db.OpenConn(company.connectString()));
    QString err;
    EXPECT_FALSE(db.ExistsData(QStringLiteral("select * from nowhere"), err));
    EXPECT_EQ(tab->calls, 1);
    // The text is that of the failed statement, not "host failed": an error while reporting must
    // not cover the first one.
    EXPECT_EQ(err, QStringLiteral("no such table: nowhere"));
}

// With no connection ever opened, the call has to fail in the usual way, with false, a text and
// one report. The wording of the text is left open.
TEST_F(CDBTest, CallsBeforeAnyOpenAreReportedNotThrown)
{
    RecordsetPtr rs;
    QString err;
    EXPECT_FALSE(db.QueryForRead(QStringLiteral("select 1"), rs, err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(reports().size(), 1u);
}

} // namespace
