// The demo host's install commands, run as the real orba-host program on a fresh workspace.
#include "support/StoreFixture.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// ORBA_BUILD_DIR at run time wins over the build directory compiled in, so the tests can be
// pointed at another build.
QString HostProgram()
{
    return qEnvironmentVariable("ORBA_BUILD_DIR", QStringLiteral(ORBA_TEST_BUILD_DIR))
        + QStringLiteral("/apps/demohost/orba-host");
}

struct HostRun {
    // Stays -1 when the host did not start, ran out of time or crashed, so it cannot be mistaken
    // for the codes 0, 1 and 2 the tests expect.
    int exitCode = -1;
    QString out;
};

// storePort is the port a new workspace asks for; by default a free one, as hosts of other tests
// (or a demo) run at the same time.
HostRun OrbaHost(const QString &dir, const QStringList &command, const QString &storePort = QStringLiteral("0"),
                 const QList<QPair<QString, QString>> &extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Keeps a value set for the test run from being inherited by the host.
    env.remove(QStringLiteral("ORBA_REGISTRY"));
    env.insert(QStringLiteral("ORBA_DEMO_STORE_PORT"), storePort);
    // Applied after the port and before TEMP, so a caller can override the port but not the
    // temporary folder, which stays inside the workspace.
    for (const auto &[name, value] : extraEnv)
        env.insert(name, value);
    env.remove(QStringLiteral("TEMP"));
    env.insert(QStringLiteral("TEMP"), dir + QStringLiteral("/tmp"));
    QDir().mkpath(dir + QStringLiteral("/tmp"));
    p.setProcessEnvironment(env);
    // Both output streams land in out, so the tests need not know which one a message is written
    // to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(HostProgram(), QStringList{QStringLiteral("--demo"), QStringLiteral("--dir"), dir} + command);
    // False after two minutes or when the program could not be started. The QProcess destructor
    // then kills a host that is still running.
    if (!p.waitForFinished(120000))
        return {};
    // The exit code means something only after a normal exit; a crash is turned into -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// The rows a query gives, each value as text; none when the database cannot be read.
QList<QStringList> Rows(const QString &dbPath, const QString &sql)
{
    // A connection name of its own for each call keeps Qt's default connection and those of other
    // calls untouched.
    const QString name = QUuid::createUuid().toString();
    QList<QStringList> rows;
    {
        // The database and query objects must be gone before removeDatabase below, or Qt warns
        // that the connection is still in use; the inner block ends their lives in time.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row << q.value(i).toString();
                    rows << row;
                }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Gives the first value as a number, or -1 if there is none. A missing table yields no rows and so
// -1, which keeps a test expecting 0 from passing on a database that could not be read.
int Count(const QString &dbPath, const QString &sql)
{
    const QList<QStringList> rows = Rows(dbPath, sql);
    bool number = false;
    const int n = rows.isEmpty() ? -1 : rows.first().value(0).toInt(&number);
    return number ? n : -1;
}

TEST(DemoCommands, AddInstallsAFreeAppOfTheSeed)
{
    if (!QFile::exists(HostProgram()))
        GTEST_SKIP() << "orba-host not built";
    QTemporaryDir dir;
    const HostRun run = OrbaHost(dir.path(), {QStringLiteral("add"), QStringLiteral("1001")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Completed: 1001 installed"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("local store: http://127.0.0.1:")));
    // The workspace was asked for port 0, which lets the system choose, so this fixed port must
    // not turn up.
    EXPECT_FALSE(run.out.contains(QStringLiteral("local store: http://127.0.0.1:18620 "))) << run.out.toStdString();
    const QString app = dir.path() + QStringLiteral("/AppPlat/AppService/1001");
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("/config.xml")));
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("/bin/attend.exe")));
    // The downloaded archive must not be left among the app's files.
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("/1001.rar")));
    const QString db = dir.path() + QStringLiteral("/company.db");
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from t_AP_UserApp where FUserID=1 and FAppID='1001'")), 1);
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from t_AP_DeskItem where FUserID=1 and FName='HX_Attend'")), 1);
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from t_AP_PreferApp where FUserID=1 and FName='HX_Attend'")),
              1);

    // An app that does not exist starts nothing and fails the command.
    const HostRun unknown = OrbaHost(dir.path(), {QStringLiteral("add"), QStringLiteral("no-such-app")});
    EXPECT_EQ(unknown.exitCode, 1) << unknown.out.toStdString();
}

TEST(DemoCommands, AnAppFolderThatCannotBeMadeIsAFailedInstall)
{
    if (!QFile::exists(HostProgram()))
        GTEST_SKIP() << "orba-host not built";
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/AppPlat/AppService")));
    // A plain file takes the name the app's folder needs, so the folder cannot be created,
    // whatever rights the test runs with.
    QFile blocker(dir.path() + QStringLiteral("/AppPlat/AppService/1001"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const HostRun run = OrbaHost(dir.path(), {QStringLiteral("add"), QStringLiteral("1001")});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    // The install has to start and then report its failure. Stopping earlier with "no install
    // started" would give the same exit code, which is why the output is checked as well.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Completed: 1001 failed: "))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("no install started"))) << run.out.toStdString();
}

TEST(DemoCommands, RefreshesRunTwice)
{
    if (!QFile::exists(HostProgram()))
        GTEST_SKIP() << "orba-host not built";
    QTemporaryDir dir;
    const HostRun first = OrbaHost(dir.path(), {QStringLiteral("refresh-integrated")});
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Completed: 1012 installed"))) << first.out.toStdString();
    // The app is installed by now, so the second run has nothing to do: it succeeds without a
    // single completion line.
    const HostRun second = OrbaHost(dir.path(), {QStringLiteral("refresh-integrated")});
    ASSERT_EQ(second.exitCode, 0) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("Completed:"))) << second.out.toStdString();

    // Uses the workspace of the integrated refresh, whose app must not stand in the way of the
    // default ones.
    const HostRun defaults = OrbaHost(dir.path(), {QStringLiteral("refresh-default")});
    ASSERT_EQ(defaults.exitCode, 0) << defaults.out.toStdString();
    EXPECT_TRUE(defaults.out.contains(QStringLiteral("Completed: 1001 installed")));
    EXPECT_TRUE(defaults.out.contains(QStringLiteral("Completed: 1007 installed")));
    const HostRun again = OrbaHost(dir.path(), {QStringLiteral("refresh-default")});
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("Completed:")));
}

// Every address of the local store in the company database: the catalogue's and the desk items'.
QStringList StoreAddresses(const QString &dbPath)
{
    QStringList addresses;
    // Sorted by both columns, so two snapshots of an unchanged database compare equal. With union
    // all, equal rows are kept and a duplicated desk item would show.
    for (const QStringList &row : Rows(dbPath, QStringLiteral("select FID, FDownloadURL || ' ' || FDetailURL || ' ' ||"
                                                              " FOrderURL from t_AP_Application union all"
                                                              " select FItemID, FInfo from t_AP_DeskItem order by 1, 2")))
        addresses << row.join(QStringLiteral(": "));
    return addresses;
}

TEST(DemoCommands, AWorkspaceKeepsItsStorePortOnTheNextStart)
{
    if (!QFile::exists(HostProgram()))
        GTEST_SKIP() << "orba-host not built";
    QTemporaryDir dir;
    // A definite port on which nothing listens: the store can take it, and the second start can be
    // checked for the same number.
    const QString port = QString::number(StoreFixture::ClosedLoopbackPort());
    // The blank at the end keeps port 4001 from matching 40010.
    const QString store = QStringLiteral("local store: http://127.0.0.1:%1 ").arg(port);
    const HostRun first = OrbaHost(dir.path(), {QStringLiteral("add"), QStringLiteral("1001")}, port);
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(store)) << first.out.toStdString();

    // A later start asking for another port still listens on the workspace's own.
    const HostRun second = OrbaHost(dir.path(), {QStringLiteral("refresh-default")}, QStringLiteral("0"));
    ASSERT_EQ(second.exitCode, 0) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(store)) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Completed: 1007 installed"))) << second.out.toStdString();

    // The desk items the installs wrote name it as the catalogue does.
    const QStringList rows = StoreAddresses(dir.path() + QStringLiteral("/company.db"));
    // The desk item carries the address inside a longer text, hence the search for a part of the
    // row.
    const QString desk = QStringLiteral("FDownloadURL=http://127.0.0.1:%1/packages/1001.rar").arg(port);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const QString &row) { return row.contains(desk); }))
        << rows.join(QLatin1Char('\n')).toStdString();
    // Each mention of the loopback address must be followed by this port and a slash. A row with
    // two addresses needs 2 and 2, and a row without one passes with 0 and 0.
    for (const QString &row : rows)
        EXPECT_EQ(row.count(QStringLiteral("127.0.0.1")), row.count(QStringLiteral("127.0.0.1:") + port + QLatin1Char('/')))
            << row.toStdString();
}

TEST(DemoCommands, ATakenStorePortIsReportedAndTheRowsStayAsTheyAre)
{
    if (!QFile::exists(HostProgram()))
        GTEST_SKIP() << "orba-host not built";
    // Another program listens on the workspace's port.
    StoreFixture other;
    // The other store lives in the test process and holds its port until the test ends, so the
    // host runs below all find it taken.
    const QString port = QString::number(other.Server().Port());
    QTemporaryDir dir;
    // Creating the workspace succeeds although the port is taken; the clash is reported only by
    // the commands that follow.
    ASSERT_EQ(OrbaHost(dir.path(), {QStringLiteral("workspace")}, port).exitCode, 0);
    const QString db = dir.path() + QStringLiteral("/company.db");
    const QStringList before = StoreAddresses(db);
    // Rows gives an empty list for an unreadable database too, and two empty snapshots would
    // compare equal without proving anything.
    ASSERT_FALSE(before.isEmpty());

    const HostRun run = OrbaHost(dir.path(), {QStringLiteral("add"), QStringLiteral("1001")}, port);
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("port %1 of 127.0.0.1 is held by another program").arg(port)))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("ORBA_DEMO_STORE_PORT=<port> orba-host --demo --dir <new folder>")))
        << run.out.toStdString();
    // No install may run without its store, so neither a success nor a failure of one is reported,
    // and the count below stays 0.
    EXPECT_FALSE(run.out.contains(QStringLiteral("Completed:"))) << run.out.toStdString();
    EXPECT_EQ(StoreAddresses(db), before);
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from t_AP_UserApp where FUserID=1 and FAppID='1001'")), 0);

    // The window still opens, with the reason shown over it; the tour then stops.
    const QString shots = dir.path() + QStringLiteral("/tour");
    // With AddressSanitizer, a leak or mismatch report could end the host with an exit code of its
    // own and hide the one checked here. The options have no effect in other builds.
    const HostRun window = OrbaHost(dir.path(), {QStringLiteral("tour"), shots}, port,
                                    {{QStringLiteral("ASAN_OPTIONS"), QStringLiteral("new_delete_type_mismatch=0:detect_leaks=0")}});
    EXPECT_EQ(window.exitCode, 1) << window.out.toStdString();
    EXPECT_TRUE(window.out.contains(QStringLiteral("] 本地商店无法启动（端口 ") + port + QStringLiteral("）")))
        << window.out.toStdString();
    // The first picture is taken before the tour stops, which shows that the window did open.
    EXPECT_TRUE(QFile::exists(shots + QStringLiteral("/00-host.png")));
    EXPECT_EQ(StoreAddresses(db), before);
}

TEST(DemoCommands, WrongCommandLineIsAUsageError)
{
    if (!QFile::exists(HostProgram()))
        GTEST_SKIP() << "orba-host not built";
    QTemporaryDir dir;
    // Code 2 sets a wrong command line apart from a failed install, which gives 1. The first call
    // lacks the app id; the second uses a command the host does not accept.
    EXPECT_EQ(OrbaHost(dir.path(), {QStringLiteral("add")}).exitCode, 2);
    EXPECT_EQ(OrbaHost(dir.path(), {QStringLiteral("remove"), QStringLiteral("1001")}).exitCode, 2);
}

} // namespace
