#include "demohost/demo/DemoData.h"
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoLogin.h"
#include "demohost/demo/DemoWorkspace.h"
#include "demohost/demo/IniText.h"
#include "demohost/db/CompanyDb.h"
#include "demohost/db/SqlConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/FakeHost.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

const QString kProductKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT");

int countRows(const QString &dbPath, const QString &sql)
{
    SqlConnection conn(dbPath);
    EXPECT_TRUE(conn.open());
    QSqlQuery q(conn.db());
    EXPECT_TRUE(conn.run(q, sql));
    return q.next() ? q.value(0).toInt() : -1;
}

// A row the seed does not have, to see that a later run keeps the database.
bool insertMarker(const DemoWorkspace &ws)
{
    SqlConnection conn(ws.companyDbPath());
    return conn.open() && conn.exec("insert into t_AP_DeskItem (FUserID, FName) values (1, 'Marker')");
}

bool allStartWith(const QStringList &lines, const QStringList &words)
{
    for (const QString &line : lines)
        if (std::none_of(words.begin(), words.end(), [&](const QString &w) { return line.startsWith(w); }))
            return false;
    return true;
}

struct NotACompanyDb {
    const char *name;
    QByteArray bytes; // empty: an empty file; "sqlite": an SQLite database without the host's tables
};

void PrintTo(const NotACompanyDb &c, std::ostream *os)
{
    *os << c.name;
}

class DemoWorkspaceFoundDb : public ::testing::TestWithParam<NotACompanyDb> { };

TEST_P(DemoWorkspaceFoundDb, IsReportedNotReused)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("ws")));
    if (GetParam().bytes == "sqlite") {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "found-db");
        db.setDatabaseName(ws.companyDbPath());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("create table t_Other (a)");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("found-db");
    } else {
        QFile f(ws.companyDbPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    const QByteArray before = [&] {
        QFile f(ws.companyDbPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }();
    QStringList report;
    QString error;
    EXPECT_FALSE(ws.Make({}, &report, &error));
    EXPECT_TRUE(error.contains("is no company database")) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(ws.companyDbPath()))) << error.toStdString();
    EXPECT_FALSE(report.join("\n").contains("reused company database")) << report.join("\n").toStdString();
    QFile f(ws.companyDbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before); // the user's file is left as it was
}

INSTANTIATE_TEST_SUITE_P(Files, DemoWorkspaceFoundDb,
                         ::testing::Values(NotACompanyDb{"Empty", QByteArray()},
                                           NotACompanyDb{"NoDatabase", QByteArray("my notes, not a database\n")},
                                           NotACompanyDb{"OtherDatabase", QByteArray("sqlite")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DemoWorkspace, FirstRunMakesEverything)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    QStringList report;
    QString error;
    ASSERT_TRUE(ws.Make({}, &report, &error)) << error.toStdString();
    EXPECT_TRUE(allStartWith(report, {"made", "host records"})) << report.join("\n").toStdString();

    EXPECT_GE(countRows(ws.companyDbPath(), "select count(*) from t_AP_Application"), 15);
    EXPECT_TRUE(QFileInfo(ws.appServicePath()).isDir());
    EXPECT_TRUE(ws.appPlatPath().endsWith(QDir::separator()));

    const DemoLogin login = DemoLogin::FromIni(ws.loginPath());
    EXPECT_EQ(login.ProductID(), "PXD-01");
    EXPECT_EQ(login.ProductVersion(), "12.1");
    EXPECT_EQ(login.ClientUserID(), "1");
    EXPECT_EQ(login.ConnectString(), "Provider=SQLite;Data Source=" + QDir::toNativeSeparators(ws.companyDbPath()));
    EXPECT_EQ(login.AppPlatPath(), ws.appPlatPath());
    EXPECT_EQ(login.DataBaseType(), 0);

    const IniText registry = IniText::Read(ws.registryPath());
    EXPECT_EQ(registry.Value(kProductKey, "PATH"), QDir::toNativeSeparators(ws.installPath()));
    // PXD-01 has no edition key; the retail product's key is always there, for PXC-01's icons.
    EXPECT_EQ(registry.Sections(), (QStringList{kProductKey, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaRETAIL"}));
    EXPECT_EQ(registry.Value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaRETAIL", "PATH"),
              QDir::toNativeSeparators(ws.installPath()));

    // PXD-01 at 12.1: the icons are in the advanced variant's folder, as real icon files.
    const QString icons = ws.productFolder("PXD-01", "12.1") + "/Graphics/MainForm/";
    EXPECT_NE(ws.productFolder("PXD-01", "12.1"), ws.installPath());
    for (const char *name : {"Tab_PendingRemind.ico", "Tab_Warning.ico", "Tab_Schedule.ico", "Voucher.ico"}) {
        EXPECT_FALSE(QImage(icons + name).isNull()) << name;
        EXPECT_FALSE(QImage(ws.installPath() + "/Graphics/MainForm/" + name).isNull()) << name;
    }
    // Some functions have no icon, so the desktop's default one shows for them.
    for (const char *name : {"Currency.ico", "CashJournal.ico", "IncomeStatement.ico", "Member.ico"})
        EXPECT_FALSE(QFileInfo::exists(icons + name)) << name;
}

TEST(DemoWorkspace, SecondRunReusesWhatExists)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    QStringList report;
    ASSERT_TRUE(ws.Make({}, &report, nullptr));
    ASSERT_TRUE(insertMarker(ws));
    const QByteArray loginBefore = [&] { QFile f(ws.loginPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    ASSERT_TRUE(ws.Make({}, &report, nullptr));
    EXPECT_TRUE(allStartWith(report, {"reused", "host records"})) << report.join("\n").toStdString();
    EXPECT_EQ(countRows(ws.companyDbPath(), "select count(*) from t_AP_DeskItem where FName = 'Marker'"), 1);
    QFile f(ws.loginPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), loginBefore);
}

TEST(DemoWorkspace, AnotherProductRewritesLoginAndRegistryButKeepsTheDatabase)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    QStringList report;
    ASSERT_TRUE(ws.Make({}, &report, nullptr));
    ASSERT_TRUE(insertMarker(ws));
    ASSERT_TRUE(ws.Make("PXB-03", &report, nullptr));
    EXPECT_TRUE(report.join("\n").contains("updated login")) << report.join("\n").toStdString();
    EXPECT_EQ(DemoLogin::FromIni(ws.loginPath()).ProductID(), "PXB-03");
    EXPECT_EQ(countRows(ws.companyDbPath(), "select count(*) from t_AP_DeskItem where FName = 'Marker'"), 1);
    const IniText registry = IniText::Read(ws.registryPath());
    ASSERT_EQ(registry.Sections().size(), 3);
    const QString edition = registry.Sections().at(1);
    EXPECT_TRUE(edition.startsWith("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\")) << edition.toStdString();
    EXPECT_EQ(registry.Value(edition, "PATH"), QDir::toNativeSeparators(ws.installPath()));
    EXPECT_TRUE(QFileInfo(ws.installPath() + "/Graphics/MainForm/Account.ico").exists());
}

TEST(DemoWorkspace, UnknownProductIsRefusedBeforeAnythingIsMade)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    QString error;
    EXPECT_FALSE(ws.Make("PXZ-99", nullptr, &error));
    EXPECT_TRUE(error.contains("PXZ-99"));
    EXPECT_FALSE(QFileInfo::exists(ws.dir()));
}

TEST(DemoWorkspace, EnvironmentAndHostObjectsPointAtTheWorkspace)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    ASSERT_TRUE(ws.Make("pxb-01", nullptr, nullptr));
    ws.ApplyEnvironment();
    EXPECT_EQ(qEnvironmentVariable("ORBA_REGISTRY"), QDir::toNativeSeparators(ws.registryPath()));

    auto frame = ws.OpenHost();
    EXPECT_EQ(frame->Login()->ProductID(), "pxb-01");
    EXPECT_EQ(frame->Login()->ProductVersion(), "8.0");
    // The data service works on the workspace's company database for the login's user.
    FakeFuncViewItem item("SeqBook");
    ASSERT_TRUE(frame->Data()->AddDeskItem(&item));
    EXPECT_EQ(countRows(ws.companyDbPath(), "select count(*) from t_AP_DeskItem where FUserID = 1 and FName = 'SeqBook'"), 1);
}

TEST(DemoWorkspace, AFolderNameThatReadsLikeAKeyStillNamesItsOwnDatabase)
{
    QTemporaryDir tmp;
    DemoWorkspace decoy(tmp.filePath("other"));
    ASSERT_TRUE(decoy.Make({}, nullptr, nullptr));
    // Unquoted, the login's connection string would end in a second Data Source: the decoy's database.
    DemoWorkspace ws(tmp.filePath("x;Data Source=") + decoy.dir());
    QString error;
    ASSERT_TRUE(ws.Make({}, nullptr, &error)) << error.toStdString();
    ASSERT_TRUE(insertMarker(ws));

    const DemoLogin login = DemoLogin::FromIni(ws.loginPath());
    Connection cn;
    cn.SetConnectionString(login.ConnectString());
    cn.Open();
    EXPECT_EQ(cn.DataSource().toStdString(), ws.companyDbPath().toStdString());
    EXPECT_EQ(cn.Execute("select count(*) from t_AP_DeskItem where FName = 'Marker'")->Fields(0).toInt(), 1);
    cn.Close();

    auto frame = ws.OpenHost();
    FakeFuncViewItem item("SeqBook");
    ASSERT_TRUE(frame->Data()->AddDeskItem(&item));
    EXPECT_EQ(countRows(ws.companyDbPath(), "select count(*) from t_AP_DeskItem where FName = 'SeqBook'"), 1);
    EXPECT_EQ(countRows(decoy.companyDbPath(), "select count(*) from t_AP_DeskItem where FName = 'SeqBook'"), 0);
}

// Every address of the local store the workspace keeps: the catalogue's and the desk items'.
QStringList storeAddresses(const QString &dbPath)
{
    SqlConnection conn(dbPath);
    EXPECT_TRUE(conn.open());
    QSqlQuery q(conn.db());
    EXPECT_TRUE(conn.run(q, "select FID, FDownloadURL || ' ' || FDetailURL || ' ' || FOrderURL from t_AP_Application"
                            " union all select FItemID, FInfo from t_AP_DeskItem order by 1, 2"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + ": " + q.value(1).toString();
    return rows;
}

// Whether some row names the local store and every address of it names port.
bool allOnPort(const QStringList &rows, quint16 port)
{
    const QString mine = QStringLiteral("127.0.0.1:%1/").arg(port);
    bool any = false;
    for (const QString &row : rows) {
        if (row.count("127.0.0.1") != row.count(mine))
            return false;
        any = any || row.contains(mine);
    }
    return any;
}

TEST(DemoWorkspaceStorePort, IsChosenWhenTheWorkspaceIsMadeAndKeptByLaterRuns)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    ScopedEnv asked("ORBA_DEMO_STORE_PORT", "47811");
    QStringList report;
    ASSERT_TRUE(ws.Make({}, &report, nullptr));
    EXPECT_EQ(ws.storePort(), 47811);
    EXPECT_TRUE(report.contains("made store port: " + QDir::toNativeSeparators(ws.storePath()) + " (port 47811)"))
        << report.join("\n").toStdString();
    const QStringList made = storeAddresses(ws.companyDbPath());
    EXPECT_TRUE(allOnPort(made, 47811)) << made.join("\n").toStdString();

    // Another ask later is for a new workspace: this one keeps its port and its rows, and says so.
    asked.Set("47822");
    ASSERT_TRUE(ws.Make({}, &report, nullptr));
    EXPECT_EQ(ws.storePort(), 47811);
    EXPECT_TRUE(report.join("\n").contains("reused store port: " + QDir::toNativeSeparators(ws.storePath())
                                           + " (port 47811; ORBA_DEMO_STORE_PORT=47822 is for a new workspace"))
        << report.join("\n").toStdString();
    EXPECT_EQ(storeAddresses(ws.companyDbPath()), made);
}

TEST(DemoWorkspaceStorePort, ZeroTakesAPortThatIsFreeWhenTheWorkspaceIsMade)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    ScopedEnv asked("ORBA_DEMO_STORE_PORT", "0");
    ASSERT_TRUE(ws.Make({}, nullptr, nullptr));
    const quint16 port = ws.storePort();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(allOnPort(storeAddresses(ws.companyDbPath()), port));
}

TEST(DemoWorkspaceStorePort, TheReportNamesAFolderWithAPercentSignAsItIs)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws%1"));
    ScopedEnv asked("ORBA_DEMO_STORE_PORT", "0");
    QStringList report;
    ASSERT_TRUE(ws.Make({}, &report, nullptr));
    const QString expected = "made store port: " + QDir::toNativeSeparators(ws.storePath())
                             + QStringLiteral(" (port %1)").arg(ws.storePort());
    EXPECT_TRUE(report.contains(expected)) << report.join("\n").toStdString();
}

TEST(DemoWorkspaceStorePort, AWorkspaceWithoutTheRecordKeepsThePortItsCatalogueNames)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    ASSERT_TRUE(QDir().mkpath(ws.dir()));
    QString error;
    ASSERT_TRUE(CreateCompanyDatabase(ws.companyDbPath(), true, &error, 47833)) << error.toStdString();
    const QStringList before = storeAddresses(ws.companyDbPath());
    ScopedEnv asked("ORBA_DEMO_STORE_PORT", "47844");
    ASSERT_TRUE(ws.Make({}, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(ws.storePort(), 47833);
    EXPECT_EQ(storeAddresses(ws.companyDbPath()), before);
}

TEST(DemoWorkspaceStorePort, ARecordThatNamesNoPortIsReportedAndLeftAsItIs)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    ASSERT_TRUE(QDir().mkpath(ws.dir()));
    const QByteArray record = "[Store]\nPort=my own\n";
    {
        QFile f(ws.storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(record);
    }
    QString error;
    EXPECT_FALSE(ws.Make({}, nullptr, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(ws.storePath()) + " names no store port")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ws.companyDbPath()));
    QFile f(ws.storePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), record);
}

struct PortAsk {
    const char *name;
    const char *value;
};

void PrintTo(const PortAsk &c, std::ostream *os)
{
    *os << c.name;
}

class DemoWorkspaceNoPortAsked : public ::testing::TestWithParam<PortAsk> { };

TEST_P(DemoWorkspaceNoPortAsked, IsRefusedBeforeTheDatabaseIsMade)
{
    QTemporaryDir tmp;
    DemoWorkspace ws(tmp.filePath("ws"));
    ScopedEnv asked("ORBA_DEMO_STORE_PORT", GetParam().value);
    QString error;
    EXPECT_FALSE(ws.Make({}, nullptr, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ORBA_DEMO_STORE_PORT=%1 names no port").arg(GetParam().value)))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ws.companyDbPath()));
    EXPECT_FALSE(QFileInfo::exists(ws.storePath()));
}

INSTANTIATE_TEST_SUITE_P(Asks, DemoWorkspaceNoPortAsked,
                         ::testing::Values(PortAsk{"Word", "store"}, PortAsk{"Negative", "-5"},
                                           PortAsk{"TooLarge", "70000"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DemoWorkspace, OrbaHostCommandMakesAndReusesTheWorkspace)
{
    const QString build = qEnvironmentVariable("ORBA_BUILD_DIR");
    const QString exe = build + "/apps/demohost/orba-host";
    if (build.isEmpty() || !QFileInfo(exe).isExecutable())
        GTEST_SKIP() << "orba-host is not built";
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("ws");
    for (const char *expected : {"made company database", "reused company database"}) {
        QProcess p;
        p.start(exe, {"--demo", "--dir", dir, "--product", "PXC-01", "workspace"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(expected)) << out.toStdString();
        EXPECT_TRUE(out.contains("ORBA_REGISTRY=" + QDir::toNativeSeparators(dir + "/registry.ini"))) << out.toStdString();
    }
    QProcess bad;
    bad.start(exe, {"--demo", "--dir"});
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_EQ(bad.exitCode(), 2);
}

} // namespace
