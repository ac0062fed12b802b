// The demo workspace's database answers the library's shared catalogue queries, with the demo
// host's own objects as the host.
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoWorkspace.h"
#include "demohost/demo/IniText.h"
#include "demohost/db/SqlConnection.h"
#include "shared/CDB.h"
#include "shared/modFunction.h"
#include "shared/modGlobal.h"
#include "platform/registry/Registry.h"
#include "support/FakeHost.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs every query test once per SQL dialect, with the parameter as the database type: 0 for SQL
// Server, 1 for Access. Each test gets a fresh workspace, and the library's global state is
// pointed at the demo host's Desktop page and at an open connection.
class WorkspaceQueries : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_ws.Make("PXD-01", nullptr, nullptr));
        m_ws.ApplyEnvironment();
        // The library's state is global and would carry over from an earlier test, so it is
        // cleared before being filled.
        ResetAppState();
        m_frame = m_ws.OpenHost();
        App().objTab = m_frame->Page("Desktop");
        App().DataBaseType = GetParam();
        App().ProductID = m_frame->Login()->ProductID();
        App().oDB = std::make_shared<CDB>();
        App().oDB->SetTabInfo(App().objTab);
        // Capturing starts before the connection opens, so that an error printed while connecting
        // also reaches the check in TearDown.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(App().oDB->OpenConn(m_frame->Login()->ConnectString())) << App().oDB->LastErrMsg().toStdString();
    }
    void TearDown() override
    {
        // The globals and the frame are let go while stderr is still captured, so errors printed
        // during their release count too.
        ResetAppState();
        m_frame.reset();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("orba-host: error"), std::string::npos) << err; // nothing reported to the host
    }
    void setDebug(bool on)
    {
        // The file is read, changed and written back whole, which keeps the other registry values,
        // such as the installation paths.
        IniText registry = IniText::Read(m_ws.registryPath());
        registry.SetValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT", "isDebug", on ? "1" : "0");
        // A failed ASSERT here leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(registry.Write(m_ws.registryPath()));
    }
    static QStringList ids(const std::shared_ptr<Recordset> &rs)
    {
        QStringList list;
        // Starting with MoveFirst makes the result independent of where the cursor stood;
        // afterwards it stands at the end.
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            list.append(rs->Fields("FID").toString());
        return list;
    }
    // The folder must be declared before the workspace, whose path comes from it, and is therefore
    // removed after it.
    QTemporaryDir m_tmp;
    DemoWorkspace m_ws{m_tmp.filePath("ws")};
    std::shared_ptr<DemoFrame> m_frame;
};

TEST_P(WorkspaceQueries, GroupsAreThoseHoldingApps)
{
    auto rs = GetAppGroups();
    ASSERT_TRUE(rs);
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names.append(rs->Fields("FGroupName").toString());
    names.sort();
    QStringList expected = {QString::fromUtf8("公共应用"), QString::fromUtf8("产品应用"), QString::fromUtf8("服务应用")};
    expected.sort();
    EXPECT_EQ(names, expected); // the empty group gets no tab
}

TEST_P(WorkspaceQueries, TestAppShowsOnlyInDebugMode)
{
    setDebug(false);
    auto plain = GetApplications();
    ASSERT_TRUE(plain);
    // The two counts differ by exactly one app, 1016, and the switch takes effect on the next
    // query without a reset of the state.
    EXPECT_EQ(plain->RecordCount(), 15);
    EXPECT_FALSE(ids(plain).contains("1016"));
    setDebug(true);
    auto debug = GetApplications();
    ASSERT_TRUE(debug);
    EXPECT_EQ(debug->RecordCount(), 16);
    EXPECT_TRUE(ids(debug).contains("1016"));
}

TEST_P(WorkspaceQueries, GroupConditionWithBoundValue)
{
    setDebug(false);
    // The condition starts with "and" because it extends a where clause that the query already
    // has; the question mark takes its value, group 1, from the list.
    auto rs = GetApplications(" and FGroupID = ? ", {1});
    ASSERT_TRUE(rs);
    QStringList got = ids(rs);
    if (GetParam() == 1) { // the Access dialect has no ordering
        got.sort();
        EXPECT_EQ(got, (QStringList{"1001", "1002", "1003", "1004", "1005", "1006"}));
    } else { // the SQL Server dialect orders by FOrderIndex
        EXPECT_EQ(got, (QStringList{"1002", "1003", "1001", "1004", "1005", "1006"}));
    }
}

TEST_P(WorkspaceQueries, UserAppsAndTheirRemovalThroughTheDemoHost)
{
    // The starting state is checked first, since the false after the removal means something only
    // if 1004 was the user's app before.
    EXPECT_TRUE(IsUserApp("1004"));
    EXPECT_FALSE(IsUserApp("1001"));
    FakeFuncViewItem item("HX_Contract");
    item.SetName("HX_Contract");
    item.SetInfo("FID", "1004");
    item.SetInfo("FProductCode", "HX_Contract");
    ASSERT_TRUE(m_frame->Data()->AddDeskItem(&item));
    DeleteUserApp(&item);
    EXPECT_FALSE(IsUserApp("1004"));
    // A separate connection reads the database file, so the count shows what was really stored and
    // not what the library's own connection or the page still holds.
    SqlConnection conn(m_ws.companyDbPath());
    ASSERT_TRUE(conn.open());
    QSqlQuery q(conn.db());
    ASSERT_TRUE(conn.run(q, "select count(*) from t_AP_DeskItem where FName = 'HX_Contract'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// The library finds the workspace's installation folders through the registry file it was given.
TEST(WorkspaceRegistry, ProductPathAndEditionKeyLeadToTheIconFolders)
{
    // The flag advanced says that the product path differs from the plain installation path, and
    // edition that the product has an edition key in the registry.
    struct Case { const char *product; const char *version; bool advanced; bool edition; };
    // Versions 12.1 and 12.0 of the same product show that the version alone decides: the first
    // gets a folder of its own, the second stays at the installation path.
    for (const Case c : {Case{"PXD-01", "12.1", true, false}, Case{"PXD-01", "12.0", false, false},
                         Case{"PXB-02", "8.0", false, true}, Case{"PXC-01", "8.0", false, false}}) {
        SCOPED_TRACE(c.product + std::string(" ") + c.version);
        QTemporaryDir tmp;
        DemoWorkspace ws(tmp.filePath("ws"));
        ASSERT_TRUE(ws.Make(c.product, nullptr, nullptr));
        ws.ApplyEnvironment();
        ResetAppState();
        // GetProductPath is given the version only, so the product must be in the global state
        // before the call.
        App().ProductID = c.product;
        const QString productPath = GetProductPath(c.version);
        const QString expected = ws.productFolder(c.product, c.version) + QDir::separator();
        EXPECT_EQ(QDir::cleanPath(productPath), QDir::cleanPath(expected)) << productPath.toStdString();
        // This compares the raw strings, so for the plain cases the path must end in exactly one
        // native separator. The icon path below relies on that separator as well, as it is simply
        // appended.
        EXPECT_EQ(productPath != QDir::toNativeSeparators(ws.installPath()) + QDir::separator(), c.advanced);
        EXPECT_TRUE(QFileInfo(productPath + "Graphics/MainForm/Tab_Warning.ico").exists());
        const QString editionKey = GetEditionRegKey(c.product);
        EXPECT_EQ(!editionKey.isEmpty(), c.edition);
        if (c.edition) {
            EXPECT_EQ(Registry::ReadValue(editionKey, "PATH"), QDir::toNativeSeparators(ws.installPath()));
        }
        // Clears the state before this pass's workspace and folder are destroyed, so nothing in it
        // refers to them in the next pass.
        ResetAppState();
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, WorkspaceQueries, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });

} // namespace
