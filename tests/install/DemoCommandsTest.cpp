// The demo host's install commands, run as the real orba-host program on a fresh workspace.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

QString HostProgram()
{
    return qEnvironmentVariable("ORBA_BUILD_DIR", QStringLiteral(ORBA_TEST_BUILD_DIR))
        + QStringLiteral("/apps/demohost/orba-host");
}

struct HostRun {
    int exitCode = -1;
    QString out;
};

HostRun OrbaHost(const QString &dir, const QStringList &command)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("ORBA_REGISTRY"));
    // A store of its own on a free port: hosts of other tests (or a demo) run at the same time.
    env.insert(QStringLiteral("ORBA_DEMO_STORE_PORT"), QStringLiteral("0"));
    env.remove(QStringLiteral("TEMP"));
    env.insert(QStringLiteral("TEMP"), dir + QStringLiteral("/tmp"));
    QDir().mkpath(dir + QStringLiteral("/tmp"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(HostProgram(), QStringList{QStringLiteral("--demo"), QStringLiteral("--dir"), dir} + command);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

int Count(const QString &dbPath, const QString &sql)
{
    const QString name = QUuid::createUuid().toString();
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return n;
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
    EXPECT_FALSE(run.out.contains(QStringLiteral("local store: http://127.0.0.1:18620 "))) << run.out.toStdString();
    const QString app = dir.path() + QStringLiteral("/AppPlat/AppService/1001");
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("/config.xml")));
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("/bin/attend.exe")));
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
    QFile blocker(dir.path() + QStringLiteral("/AppPlat/AppService/1001"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const HostRun run = OrbaHost(dir.path(), {QStringLiteral("add"), QStringLiteral("1001")});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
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
    const HostRun second = OrbaHost(dir.path(), {QStringLiteral("refresh-integrated")});
    ASSERT_EQ(second.exitCode, 0) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("Completed:"))) << second.out.toStdString();

    const HostRun defaults = OrbaHost(dir.path(), {QStringLiteral("refresh-default")});
    ASSERT_EQ(defaults.exitCode, 0) << defaults.out.toStdString();
    EXPECT_TRUE(defaults.out.contains(QStringLiteral("Completed: 1001 installed")));
    EXPECT_TRUE(defaults.out.contains(QStringLiteral("Completed: 1007 installed")));
    const HostRun again = OrbaHost(dir.path(), {QStringLiteral("refresh-default")});
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("Completed:")));
}

TEST(DemoCommands, WrongCommandLineIsAUsageError)
{
    if (!QFile::exists(HostProgram()))
        GTEST_SKIP() << "orba-host not built";
    QTemporaryDir dir;
    EXPECT_EQ(OrbaHost(dir.path(), {QStringLiteral("add")}).exitCode, 2);
    EXPECT_EQ(OrbaHost(dir.path(), {QStringLiteral("remove"), QStringLiteral("1001")}).exitCode, 2);
}

} // namespace
