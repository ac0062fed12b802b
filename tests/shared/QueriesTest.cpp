/*
 * Runs the shared catalogue and user-app queries against a temporary company database, once per
 * SQL dialect. The functions under test take their context from the shared state, so SetUp fills
 * it with the fake host, an open CDB and a login as user 1. Tests then compare the results with
 * the tables. They also count the FireRaiseError calls on the fake host, which tells failures that
 * are reported from those that are thrown. The registry text switches debug mode.
 */
#include "shared/CDB.h"
#include "shared/RegistryFixture.h"
#include "shared/modFunction.h"
#include "shared/modGlobal.h"
#include "support/FakeHost.h"
#include "support/TempCompanyDb.h"
#include "platform/error/OrbaError.h"
#include <gtest/gtest.h>

namespace {

const QByteArray kDebugOn = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT]\nisDebug=1\n";
const QByteArray kDebugOff = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT]\nisDebug=0\n";

// The shared state as the entry classes leave it, on the demo company database, in one dialect.
class Queries : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.isValid());
        ResetAppState();
        App().objTab = host.tab;
        // The same parameter also built the company database, so the SQL dialect and the database
        // behind it agree.
        App().DataBaseType = GetParam();
        App().oDB = std::make_shared<CDB>();
        App().oDB->SetTabInfo(host.tab);
        ASSERT_TRUE(App().oDB->OpenConn(company.connectString()));
        host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("1");
    }
    void TearDown() override { ResetAppState(); }

    // Collects one column of all rows as text. A null recordset gives an empty list too, so a test
    // that must tell failure from no rows compares with nullptr or looks at reports().
    static QStringList ids(const RecordsetPtr &rs, const QString &field = QStringLiteral("FID"))
    {
        QStringList out;
        if (!rs)
            return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            out << rs->Fields(field).toString();
        return out;
    }
    std::vector<FakeCall> reports() const { return host.callsOf(QStringLiteral("FireRaiseError")); }

    // GetParam() may be used here, since GoogleTest sets the parameter before it constructs the
    // fixture.
    TempCompanyDb company{GetParam(), true};
    FakeHost host;
    RegistryFile registry{kDebugOff};
};

TEST_P(Queries, GroupsAreThoseHoldingApps)
{
    QStringList names = ids(GetAppGroups(), QStringLiteral("FGroupName"));
    // Both lists are sorted because the order of the groups is not under test here.
    names.sort();
    QStringList expected{QStringLiteral("产品应用"), QStringLiteral("公共应用"), QStringLiteral("服务应用")};
    expected.sort();
    EXPECT_EQ(names, expected) << "the group without apps gives no tab";
}

TEST_P(Queries, TestAppsOnlyInDebugMode)
{
    const QStringList normal = ids(GetApplications());
    EXPECT_EQ(normal.size(), 15);
    EXPECT_FALSE(normal.contains(QStringLiteral("1016")));
    EXPECT_TRUE(normal.contains(QStringLiteral("1003"))) << "a null FIsTest counts as 0";

    // Nothing is reset in between, so the debug flag has to be read again by the next call. The
    // one additional row, 16 against 15, is the test app 1016.
    registry.write(kDebugOn);
    const QStringList debug = ids(GetApplications());
    EXPECT_EQ(debug.size(), 16);
    EXPECT_TRUE(debug.contains(QStringLiteral("1016")));
    EXPECT_TRUE(reports().empty());
}

TEST_P(Queries, OrderIsTheDialectsOwn)
{
    const QStringList got = ids(GetApplications());
    QStringList expected;
    // For dialect 1 the expected order is whatever the database returns without an order by; for
    // the other it is FOrderIndex. An order by added for dialect 1 could make this comparison
    // fail.
    const QString order = GetParam() == 1 ? QString() : QStringLiteral(" order by FOrderIndex");
    for (const QVariantMap &row : company.rows(QStringLiteral("select FID from t_AP_Application where "
                                                             "coalesce(FIsTest,0)=0") + order))
        expected << row.value(QStringLiteral("FID")).toString();
    EXPECT_EQ(got, expected);
    if (GetParam() != 1) {
        EXPECT_EQ(got.value(0), QStringLiteral("1002")) << "FOrderIndex 1 comes first";
    }
}

TEST_P(Queries, CallersConditionWithBoundValues)
{
    // The caller's text extends the where clause, which is why it starts with "and", and the list
    // supplies the values for its question marks.
    EXPECT_EQ(ids(GetApplications(QStringLiteral("and FGroupID=?"), {2})).size(), 4);
    EXPECT_EQ(ids(GetApplications(QStringLiteral("and FCaption like ?"), {QStringLiteral("%助手")})).size(), 3);
}

TEST_P(Queries, FailedCatalogueGivesNoRecordsetAndOneReport)
{
    // An SQL failure is not thrown: the caller gets nullptr and the host gets one report. The
    // broken group query then raises the running count to 2.
    EXPECT_EQ(GetApplications(QStringLiteral("and FNoSuchColumn=?"), {1}), nullptr);
    EXPECT_EQ(reports().size(), 1u);
    company.exec(QStringLiteral("drop table t_AP_AppGroup"));
    EXPECT_EQ(GetAppGroups(), nullptr);
    EXPECT_EQ(reports().size(), 2u);
}

TEST_P(Queries, NoDatabaseObjectIsAnErrorForTheGroupsOnly)
{
    // Without a database object the two functions differ: the group query throws, while the
    // application query returns nullptr. Callers have to handle both.
    App().oDB.reset();
    EXPECT_THROW(GetAppGroups(), OrbaError);
    EXPECT_EQ(GetApplications(), nullptr);
}

TEST_P(Queries, IsUserApp)
{
    EXPECT_TRUE(IsUserApp(QStringLiteral("1004")));
    EXPECT_FALSE(IsUserApp(QStringLiteral("1001")));
    // The user ID is read from the host at each call, so a change of login takes effect without a
    // reset.
    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("2");
    EXPECT_FALSE(IsUserApp(QStringLiteral("1004"))) << "another user";
    EXPECT_TRUE(reports().empty());
}

TEST_P(Queries, IsUserAppReportsItsOwnErrorOnce)
{
    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("nobody");
    EXPECT_FALSE(IsUserApp(QStringLiteral("1004")));
    // Here the failure lies in reading the user ID. IsUserApp catches it, reports it once and
    // answers false instead of throwing.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].args.value(0).toInt(), ErrorNumber::TypeMismatch);
    EXPECT_EQ(reports()[0].args.value(1).toString(), QString());

    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("1");
    company.exec(QStringLiteral("drop table t_AP_UserApp"));
    EXPECT_FALSE(IsUserApp(QStringLiteral("1004")));
    // One report from the first half plus one from the dropped table. A third would mean that
    // IsUserApp repeated what the database object had already reported.
    EXPECT_EQ(reports().size(), 2u) << "the database object's report, not a second one";
}

TEST_P(Queries, DeleteUserAppDeletesOnlyWhenTheHostTookTheShortcutOff)
{
    FakeFuncViewItem item(QStringLiteral("HX_Contract"));
    item.SetInfo(QStringLiteral("FID"), QStringLiteral("1004"));
    const QString row = QStringLiteral("FUserID=1 and FAppID='1004'");

    // The host is asked first and its answer decides: on a refusal the row stays, so the table and
    // the desk do not drift apart.
    host.data->removeDeskItemAnswer = false;
    DeleteUserApp(&item);
    EXPECT_EQ(company.count(QStringLiteral("t_AP_UserApp"), row), 1) << "the host refused";

    host.data->removeDeskItemAnswer = true;
    DeleteUserAppItem(&item);
    EXPECT_EQ(company.count(QStringLiteral("t_AP_UserApp"), row), 0);
    // One request from each of the two delete functions; the refused one counts as well.
    EXPECT_EQ(host.callsOf(QStringLiteral("RemoveDeskItem")).size(), 2u);
}

TEST_P(Queries, DeleteUserAppLetsErrorsThrough)
{
    FakeFuncViewItem item(QStringLiteral("x"));
    item.SetInfo(QStringLiteral("FID"), QStringLiteral("1004"));
    const int before = company.count(QStringLiteral("t_AP_UserApp"));
    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("nobody");
    // Unlike IsUserApp, this function passes the error on to the caller, and it does so before any
    // row is touched.
    EXPECT_THROW(DeleteUserApp(&item), OrbaError);
    host.tab->hasFrame = false;
    EXPECT_THROW(DeleteUserApp(&item), OrbaError);
    EXPECT_EQ(company.count(QStringLiteral("t_AP_UserApp")), before) << "nothing deleted";
}

TEST_P(Queries, HostileValuesLeaveEveryTableIntact)
{
    const QStringList tables{QStringLiteral("t_AP_Application"), QStringLiteral("t_AP_AppGroup"),
                             QStringLiteral("t_AP_UserApp"), QStringLiteral("t_AP_DeskItem"),
                             QStringLiteral("t_AP_UserAppGroup")};
    QList<int> before;
    for (const QString &t : tables)
        before << company.count(t);
    const QStringList hostile{QStringLiteral("'"), QStringLiteral("''"), QStringLiteral("\""), QStringLiteral("%"),
                              QStringLiteral("_"), QStringLiteral("'; drop table t_AP_Application; --"),
                              QStringLiteral("1004' or '1'='1")};
    // Each value goes through all three routes: lookup, delete and the caller's own condition. It
    // must act as plain data, matching no row and changing no table.
    for (const QString &v : hostile) {
        EXPECT_FALSE(IsUserApp(v)) << v.toStdString();
        FakeFuncViewItem item(v);
        item.SetInfo(QStringLiteral("FID"), v);
        DeleteUserApp(&item);
        EXPECT_TRUE(ids(GetApplications(QStringLiteral("and (FCaption=? or FID=?)"), {v, v})).isEmpty())
            << v.toStdString();
    }
    // Binding protects the statement but does not escape wildcards: with like, "%" still matches
    // all 15 visible apps.
    EXPECT_EQ(ids(GetApplications(QStringLiteral("and FCaption like ?"), {QStringLiteral("%")})).size(), 15)
        << "a bound % is a pattern, the table is all there";
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(company.count(tables[i]), before[i]) << tables[i].toStdString();
    // A value that broke the SQL syntax would have left a report here.
    EXPECT_TRUE(reports().empty());
}

// Parameter 0 runs as SqlServer and 1 as Access; the names become the test suffixes.
INSTANTIATE_TEST_SUITE_P(Dialects, Queries, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });

} // namespace
