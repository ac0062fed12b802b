// The install road end to end: the real store server on loopback, the real extractor process and
// the company database file; the host is the fake one.
#include "InstallEnv.h"
#include "download/CDLTasks.h"
#include "platform/db/Connection.h"
#include "platform/downloader/Downloader.h"
#include "platform/registry/Registry.h"
#include "shared/CDB.h"
#include "shared/OrbaConstants.h"
#include "support/MsgBoxRecorder.h"
#include "support/QuietTasks.h"
#include "support/RarFixtures.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shared by the tests below; the id is also the name of the app's folder and of its package, so
// 2001 gives 2001.rar.
const QString Id = QStringLiteral("2001");
const QString Code = QStringLiteral("HX_Road");
const QString Caption = QStringLiteral("路测应用");

// A world with one published app and its template preference.
struct Road {
    InstallEnv env;
    explicit Road(int dataBaseType = 0) : env(dataBaseType)
    {
        // The package is published first, inside the call, because the catalogue row needs the
        // address that the store server gives it.
        env.addCatalogueApp(Id, Code, Caption, env.publish(Id, InstallEnv::Package(Id)));
        env.db.exec(QStringLiteral("insert into t_AP_PreferApp (FUserID,FName,FIsLocal,FAppType) values (0,?,0,0)"),
                    {Code});
    }
    // The three counters look at user 1 only. The template preference belongs to user 0, so
    // preferRows is 0 until an install has given the user a row of their own.
    int userApps() const { return env.db.count(QStringLiteral("t_AP_UserApp"), QStringLiteral("FUserID=1")); }
    int deskItems() const { return env.db.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FUserID=1")); }
    int preferRows() const { return env.db.count(QStringLiteral("t_AP_PreferApp"), QStringLiteral("FUserID=1")); }
};

// The parameter is the database type, so the whole road runs once in each of the two dialects.
class InstallRoad : public ::testing::TestWithParam<int> { };

TEST_P(InstallRoad, SuccessUnpacksRegistersAndWritesTheRows)
{
    Road r(GetParam());
    const auto done = r.env.install(Id);
    EXPECT_TRUE(done.ok) << done.message.toStdString();
    EXPECT_EQ(done.message, QString());
    EXPECT_EQ(done.appId, Id);

    const QString folder = r.env.appFolder(Id);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/config.xml")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/bin/main.exe")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/说明.txt")));
    // The archive is downloaded into the app's own folder and has to be deleted once it is
    // unpacked.
    EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + Id + QStringLiteral(".rar"))); // archive gone

    // The host is asked once and gets the full path of the unpacked config.xml; the fake one
    // agrees only if that file exists, so a registration before the unpack would fail.
    const auto setup = r.env.host.callsOf(QStringLiteral("SetupAppInfo"));
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].args.value(0).toString(), folder + QStringLiteral("/config.xml"));

    // The app's catalogue group is matched against FType of the user-app groups. The user has none
    // of their own, so the template row of user 0 with type 1 supplies group 1.
    EXPECT_EQ(
        r.env.db.scalar(QStringLiteral("select FGroupID from t_AP_UserApp where FUserID=1 and FAppID=?"), {Id}).toInt(),
        1);
    // The catalogue's update date becomes the current date of the installed app; it is NULL before
    // the install.
    EXPECT_EQ(r.env.db.scalar(QStringLiteral("select FCurrentDate from t_AP_Application where FID=?"), {Id}).toString(),
              QStringLiteral("2024-05-01 10:00:00"));
    EXPECT_EQ(r.env.db.scalar(QStringLiteral("select FName from t_AP_DeskItem where FUserID=1")).toString(), Code);
    // The user's preference follows the template row made in Road: the same name, not local, type
    // 0.
    const auto prefer = r.env.db.rows(QStringLiteral("select * from t_AP_PreferApp where FUserID=1"));
    ASSERT_EQ(prefer.size(), 1);
    EXPECT_EQ(prefer[0]["FName"].toString(), Code);
    EXPECT_EQ(prefer[0]["FIsLocal"].toInt(), 0);
    EXPECT_EQ(prefer[0]["FAppType"].toInt(), 0);
    EXPECT_EQ(r.env.refreshedPages(), QStringList{QStringLiteral("Desktop")});
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    EXPECT_TRUE(r.env.add().IsFree());

    // A second install of the same app keeps one preference row and one desk item.
    const auto again = r.env.install(Id);
    EXPECT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(r.preferRows(), 1);
    EXPECT_EQ(r.deskItems(), 1);
    EXPECT_EQ(r.userApps(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, InstallRoad, ::testing::Values(0, 1), [](const auto &info) {
    return info.param == 1 ? std::string("Access") : std::string("SqlServer");
});

TEST(InstallRoadOutcome, HostThatDoesNotRegisterFailsTheInstall)
{
    Road r;
    // Emptying the callback lets the fixed answer below decide, although config.xml was unpacked
    // properly.
    r.env.host.data->setupAppInfo = {};
    r.env.host.data->setupAppInfoAnswer = false;
    const auto done = r.env.install(Id);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QStringLiteral("安装失败!"));
    // The rows are written after the registration, so a refusal by the host leaves all three
    // tables without a row for the user.
    EXPECT_EQ(r.userApps(), 0);
    EXPECT_EQ(r.deskItems(), 0);
    EXPECT_EQ(r.preferRows(), 0);
    // Desktop is refreshed after this failure too; a failed download, in contrast, ends without a
    // refresh.
    EXPECT_EQ(r.env.refreshedPages(), QStringList{QStringLiteral("Desktop")});
}

TEST(InstallRoadOutcome, NullRegistrationAnswerCountsAsFalse)
{
    Road r;
    r.env.host.data->setupAppInfo = {};
    // An invalid variant is what the host gives when it answers nothing, and it leads to the same
    // message as false.
    r.env.host.data->setupAppInfoAnswer = QVariant();
    EXPECT_EQ(r.env.install(Id).message, QStringLiteral("安装失败!"));
}

TEST(InstallRoadOutcome, AppWithoutUserAppGroupLosesItsEarlierRow)
{
    Road r;
    // Neither the user nor the template has a group of type 9, so there is no place to put the
    // app.
    r.env.db.exec(QStringLiteral("update t_AP_Application set FGroupID=9 where FID=?"), {Id});
    r.env.db.exec(QStringLiteral("insert into t_AP_UserApp (FUserID,FAppID,FGroupID) values (1,?,1)"), {Id});
    const auto done = r.env.install(Id);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QStringLiteral("添加到我的应用时失败!"));
    // The earlier row is gone although the install failed: finding no group is not a database
    // error, so the delete stays done. InstallRoadRefusedWrites shows the other case, where a
    // failing statement brings the row back.
    EXPECT_EQ(r.userApps(), 0);
    EXPECT_EQ(r.deskItems(), 0);
    EXPECT_EQ(r.preferRows(), 0);
    EXPECT_EQ(r.env.refreshedPages(), QStringList{QStringLiteral("Desktop")});
}

TEST(InstallRoadOutcome, UsersOwnGroupWinsOverTheTemplate)
{
    Road r;
    // Both rows have type 1: the template leads to group 1 and the user's own to group 11. The
    // result 11 shows which is preferred.
    r.env.db.exec(QStringLiteral("insert into t_AP_UserAppGroup (FUserID,FGroupID,FType) values (1,11,1)"));
    ASSERT_TRUE(r.env.install(Id).ok);
    EXPECT_EQ(r.env.db.scalar(QStringLiteral("select FGroupID from t_AP_UserApp where FUserID=1")).toInt(), 11);
}

TEST(InstallRoadOutcome, FailedDownloadGivesTheTasksMessageWithoutRefresh)
{
    Road r;
    // The server is real but has no such file, so the download itself fails and the road stops
    // before unpacking.
    r.env.db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"),
                  {r.env.store().Url(QStringLiteral("missing.rar")), Id});
    const auto done = r.env.install(Id);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QStringLiteral("文件不存在!"));
    EXPECT_TRUE(r.env.refreshedPages().isEmpty());
    EXPECT_TRUE(r.env.host.callsOf(QStringLiteral("SetupAppInfo")).empty());
    EXPECT_EQ(r.userApps(), 0);
}

TEST(InstallRoadOutcome, MissingExtractorFailsWithoutAMessage)
{
    Road r;
    // The extractor is looked up below CommonProgramFiles, and the world's root holds none. The
    // variable is set after Road so that the package is already published.
    const ScopedEnv noExtractor("CommonProgramFiles", r.env.root());
    const auto done = r.env.install(Id);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QStringLiteral("解压失败!"));
    // No box appears, since the archive is there; a box belongs to the case of a missing archive
    // tested next.
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    EXPECT_EQ(r.env.refreshedPages(), QStringList{QStringLiteral("Desktop")});
    EXPECT_TRUE(r.env.host.callsOf(QStringLiteral("SetupAppInfo")).empty());
}

// The archive vanishes between the download and the unpack: a tile's app shows the box first,
// a default app does not.
TEST(InstallRoadOutcome, ArchiveGoneBeforeTheUnpack)
{
    for (const bool defaultApp : {false, true}) {
        Road r;
        // The recorder is shared by the process, so a box from the first round would otherwise be
        // counted in the second.
        MsgBoxRecorder::Global()->Clear();
        r.env.store().Server().SetSlowBody(50000); // still downloading when the hook is in place
        QString id = Id;
        r.env.add().AddHXApp(id, defaultApp, false);
        ASSERT_EQ(r.env.add().DLs()->Count(), 1);
        // The queue counts its items from 1.
        const auto task = r.env.add().DLs()->Item(1);
        auto *downloader = task->findChild<Downloader *>();
        ASSERT_NE(downloader, nullptr);
        // The path is copied out of the task, and the lambda holds its own copy, so the deletion
        // does not depend on the task still being there.
        const QString archive = task->SavePath();
        QObject::connect(downloader, &Downloader::OnDownCompleted, [archive] { QFile::remove(archive); });
        ASSERT_TRUE(r.env.waitCompleted(1));
        EXPECT_EQ(r.env.completions[0].message, QStringLiteral("解压失败!"));
        const auto boxes = MsgBoxRecorder::Global()->Boxes();
        // The result is the same failure in both rounds. The flag for a default app decides only
        // whether the user sees a box naming the absent archive.
        if (defaultApp) {
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].text, QStringLiteral("需要解压的文件不存在！\r\n") + archive);
        }
        EXPECT_EQ(r.env.refreshedPages(), QStringList{QStringLiteral("Desktop")});
    }
}

TEST(InstallRoadOutcome, RunTimeErrorAtTheRefreshIsTheMessage)
{
    Road r;
    // Refreshing a page the host does not know raises a run-time error, which comes at the end of
    // the road.
    r.env.host.knownPages = {QStringLiteral("BaseInfo")}; // no "Desktop" page
    const auto done = r.env.install(Id);
    // The install counts as failed even though its rows stay: the error turns the result to false
    // but undoes nothing already written.
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QStringLiteral("Object variable or With block variable not set"));
    // Everything before the refresh was done.
    EXPECT_EQ(r.userApps(), 1);
    EXPECT_EQ(r.preferRows(), 1);
}

TEST(InstallRoadOutcome, TraceLineOfAFailureAndAFailingTraceFile)
{
    Road r;
    // Tracing is off unless this setting is made; the file it writes to was chosen by InstallEnv.
    r.env.setTraceSetting(QStringLiteral("1"));
    r.env.host.data->setupAppInfo = {};
    r.env.host.data->setupAppInfoAnswer = false;
    ASSERT_EQ(r.env.install(Id).message, QStringLiteral("安装失败!"));
    QFile f(r.env.tracePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString url = r.env.store().Url(Id + QStringLiteral(".rar"));
    // The file is compared whole, so one failure must give exactly one line. It carries the
    // outcome, the app id, the task's tag with both flags, and the address, and ends with a
    // carriage return and line feed.
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()),
              QStringLiteral("下载网上应用,安装失败!:ProductID=") + Id
                  + QStringLiteral(";Tag=IsDefaultApp=0IsRefreshControlForm=0;URL=") + url + QStringLiteral("\r\n"));
    f.close();

    // A trace file that cannot be written: its error is the message and "Desktop" is not refreshed.
    Registry::SaveSetting(Orba::TraceSettingApp, Orba::TraceSettingSection, Orba::TraceFileSettingKey, r.env.root());
    // The first install has already refreshed Desktop, and that call would spoil the check for no
    // refresh below.
    r.env.host.clearCalls();
    const auto done = r.env.install(Id);
    EXPECT_FALSE(done.ok);
    // The error of writing the trace replaces the message about the failed registration, so the
    // two installs must differ here.
    EXPECT_NE(done.message, QStringLiteral("安装失败!"));
    EXPECT_FALSE(done.message.isEmpty());
    EXPECT_TRUE(r.env.refreshedPages().isEmpty());
}

TEST(InstallRoadTag, BothFlagsGiveTagLogAndVisitPosition)
{
    struct Case {
        bool def, refresh;
        const char *tag;
        const char *action;
        const char *pos;
    };
    // The two flags act independently: the default flag picks the verb in the log text, and the
    // refresh flag picks the visit position, 1 without it and 2 with it. The tag records both.
    for (const Case &c : {Case{false, false, "IsDefaultApp=0IsRefreshControlForm=0", "添加", "1"},
                          Case{true, false, "IsDefaultApp=1IsRefreshControlForm=0", "推送", "1"},
                          Case{false, true, "IsDefaultApp=0IsRefreshControlForm=1", "添加", "2"},
                          Case{true, true, "IsDefaultApp=1IsRefreshControlForm=1", "推送", "2"}}) {
        Road r;
        QString id = Id;
        // Started without waiting: task, tag and log entry exist as soon as AddHXApp returns,
        // before the event loop has moved the download on.
        r.env.add().AddHXApp(id, c.def, c.refresh);
        ASSERT_EQ(r.env.add().DLs()->Count(), 1);
        const auto task = r.env.add().DLs()->Item(1);
        EXPECT_EQ(task->Tag(), QString::fromLatin1(c.tag));
        EXPECT_EQ(task->TaskKey(), Id);
        EXPECT_EQ(task->TypeKey(), QString());
        EXPECT_EQ(task->SaveDir(), r.env.appFolder(Id));
        const auto log = r.env.host.callsOf(QStringLiteral("WriteAppLog"));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].args.value(0).toString(), Code);
        EXPECT_EQ(log[0].args.value(1).toString(), QString::fromUtf8(c.action) + Caption);
        EXPECT_EQ(log[0].args.value(2).toString(), QString::fromLatin1(c.pos));
        // The start also records the function under its code with the caption as its name, so the
        // usage log can be read with names.
        EXPECT_EQ(r.env.db.scalar(QStringLiteral("select FName from t_AP_LogFunction where FFunctionID=?"), {Code})
                      .toString(),
                  Caption);
        // Stops the download that was just started, as the next round builds a new world.
        r.env.add().Cancel();
    }
}

// A database that refuses the road's writes: an earlier user-app row of the app shows that its
// delete was undone with the rest.
struct RefusingDb {
    // Used as the last part of the test's name.
    const char *name;
    bool lockedByAnotherWriter; // else the library's line is opened read-only
    // A piece of the explanation expected in the message after the general failure line.
    const char *reason;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RefusingDb.
// Without it the parameter would be printed as raw bytes, pointers included, which differ from run
// to run.
void PrintTo(const RefusingDb &db, std::ostream *os)
{
    *os << db.name;
}

class InstallRoadRefusedWrites : public ::testing::TestWithParam<RefusingDb> { };

TEST_P(InstallRoadRefusedWrites, FailTheInstallWithTheReasonAndWriteNoRow)
{
    // The wait for a locked database is short here; the other writer holds its lock until the end.
    struct BusyWait {
        // Tied to a scope so that the override is taken back even when an ASSERT leaves the test
        // early.
        BusyWait() { Connection::SetBusyTimeoutOverride(200); }
        ~BusyWait() { Connection::SetBusyTimeoutOverride(0); }
    } busyWait;
    Road r;
    // Group 7 marks the old row: an install would write group 1, so finding 7 afterwards proves
    // that the row survived and was not deleted and made anew.
    r.env.db.exec(QStringLiteral("insert into t_AP_UserApp (FUserID,FAppID,FGroupID) values (1,?,7)"), {Id});
    if (!GetParam().lockedByAnotherWriter) {
        // A file whose header asks for a newer writer than SQLite: it opens read-only, for
        // every user (a mode bit would not stop the superuser the tests may run as).
        Connection once;
        once.SetConnectionString(r.env.db.connectString());
        once.Open(); // the file is in WAL mode from here on
        once.Close();
        QFile file(r.env.db.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Byte 18 of an SQLite file is the format version needed for writing, 2 in WAL mode.
        // Raising it to 3 forbids writing, while the version for reading in the next byte is
        // untouched, so the lookups of the install still work.
        ASSERT_TRUE(file.seek(18));
        ASSERT_EQ(file.write("\x03", 1), 1);
        file.close();
    }
    // The instance is asked for its connection here, after the header was changed and before the
    // other writer takes its lock, so the refusal meets the install's writes and not the opening.
    clsAddApp &add = r.env.add();
    ASSERT_NE(add.Database(), nullptr);
    ASSERT_NE(add.Database()->connection(), nullptr);
    Connection other;
    if (GetParam().lockedByAnotherWriter) {
        other.SetConnectionString(r.env.db.connectString());
        other.Open();
        other.Execute(QStringLiteral("begin"));
        // In SQLite a plain begin takes no lock; the first writing statement does. This delete
        // matches no row but still makes this connection the writer.
        other.Execute(QStringLiteral("delete from t_AP_PreferApp where FUserID=-1"));
    }

    const auto done = r.env.install(Id);
    // Releases the lock before the checks, and before the second install below, which has to
    // write.
    if (GetParam().lockedByAnotherWriter)
        other.Execute(QStringLiteral("rollback"));

    EXPECT_FALSE(done.ok);
    // The general line comes first, then a line break, then the reason from the database; an app
    // without a group gives the first part alone.
    EXPECT_TRUE(done.message.startsWith(QStringLiteral("添加到我的应用时失败!\r\n"))) << done.message.toStdString();
    EXPECT_TRUE(done.message.contains(QString::fromUtf8(GetParam().reason))) << done.message.toStdString();
    EXPECT_EQ(r.deskItems(), 0);
    EXPECT_EQ(r.preferRows(), 0);
    EXPECT_EQ(r.env.db.scalar(QStringLiteral("select FGroupID from t_AP_UserApp where FUserID=1 and FAppID=?"), {Id})
                  .toInt(),
              7);
    // One row and no more: the new user-app row was not left beside the restored one.
    EXPECT_EQ(r.userApps(), 1);
    // The date is part of the same unit of writing, so it must still be NULL as the catalogue row
    // was created.
    EXPECT_TRUE(r.env.db.scalar(QStringLiteral("select FCurrentDate from t_AP_Application where FID=?"), {Id}).isNull());

    // The line is usable again afterwards: the same install then succeeds whole.
    if (GetParam().lockedByAnotherWriter) {
        // Succeeding here shows that the failed attempt left no open transaction on the install's
        // own connection. The read-only file stays as it is, so this half is for the lock alone.
        const auto again = r.env.install(Id);
        EXPECT_TRUE(again.ok) << again.message.toStdString();
        EXPECT_EQ(r.deskItems(), 1);
        EXPECT_EQ(r.preferRows(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, InstallRoadRefusedWrites,
                         ::testing::Values(RefusingDb{"ReadOnly", false, "只读"},
                                           RefusingDb{"LockedByAnotherWriter", true, "其他程序使用"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InstallRoadStart, AnAppFolderThatCannotBeMadeIsAFailedInstall)
{
    Road r;
    // A file stands where the app's folder would be.
    ASSERT_TRUE(QDir().mkpath(r.env.patchDir() + QStringLiteral("/AppService")));
    // A plain file under the folder's name makes creating the folder fail whatever rights the user
    // has.
    QFile blocker(r.env.appFolder(Id));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto done = r.env.install(Id);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.appId, Id);
    // This failure is reported through Completed, with the path in the platform's own notation,
    // although no task was ever queued.
    EXPECT_TRUE(done.message.startsWith(QStringLiteral("无法创建应用的文件夹："))) << done.message.toStdString();
    EXPECT_TRUE(done.message.contains(QDir::toNativeSeparators(r.env.appFolder(Id)))) << done.message.toStdString();
    EXPECT_EQ(r.env.add().DLs()->Count(), 0);
    // The file in the way is left as it was; the road does not remove it to make room.
    EXPECT_TRUE(QFileInfo(r.env.appFolder(Id)).isFile());
    EXPECT_EQ(r.userApps(), 0);
}

TEST(InstallRoadStart, NoRowOrNoAddressDoesNothing)
{
    InstallEnv env;
    env.addCatalogueApp(QStringLiteral("3001"), QStringLiteral("HX_NoUrl"), QStringLiteral("无地址"), QString());
    env.addCatalogueApp(QStringLiteral("3002"), QStringLiteral("HX_NullUrl"), QStringLiteral("空地址"), QString());
    env.db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=NULL where FID='3002'"));
    // A null caption or code ends the start the same way, before the usage log.
    env.addCatalogueApp(QStringLiteral("3003"), QStringLiteral("HX_NullCaption"), QStringLiteral("c"),
                        QStringLiteral("http://127.0.0.1:1/3003.rar"));
    env.addCatalogueApp(QStringLiteral("3004"), QStringLiteral("HX_NullCode"), QStringLiteral("空代码"),
                        QStringLiteral("http://127.0.0.1:1/3004.rar"));
    env.db.exec(QStringLiteral("update t_AP_Application set FCaption=NULL where FID='3003'"));
    env.db.exec(QStringLiteral("update t_AP_Application set FName=NULL where FID='3004'"));
    // Five ways to have nothing to start: an empty address, a NULL address, a NULL caption, a NULL
    // code, and an id without a row.
    for (const char *id : {"3001", "3002", "3003", "3004", "nope"}) {
        QString s = QString::fromLatin1(id);
        env.add().AddHXApp(s);
        EXPECT_EQ(env.add().DLs()->Count(), 0) << id;
        EXPECT_FALSE(QDir(env.appFolder(s)).exists()) << id;
    }
    // Even the parent folder is absent, so these checks come before the first folder is made.
    EXPECT_FALSE(QDir(env.patchDir() + QStringLiteral("/AppService")).exists());
    EXPECT_TRUE(env.host.callsOf(QStringLiteral("WriteAppLog")).empty());
    // Nothing is reported either, so a caller waiting for Completed after such a start would wait
    // in vain.
    EXPECT_TRUE(env.completions.empty());
}

TEST(InstallRoadStart, FailedUsageLogEndsTheStartQuietly)
{
    Road r;
    struct NoDataFrame : FakeFrame {
        using FakeFrame::FakeFrame;
        // Without host data the usage log cannot be written, while the catalogue row and the
        // address are in order.
        std::shared_ptr<HostData> Data() override { return nullptr; }
    };
    // An instance of its own, since the one from env.add is already tied to the ordinary frame.
    clsAddApp add;
    add.SetPlatFrame(std::make_shared<NoDataFrame>(&r.env.host));
    add.SetPatchDir(r.env.patchDir());
    QString id = Id;
    add.AddHXApp(id);
    // The log comes before folder and task, so its failure leaves neither.
    EXPECT_EQ(add.DLs()->Count(), 0);
    EXPECT_FALSE(QDir(r.env.appFolder(Id)).exists());
}

TEST(InstallRoadStart, AppIdWithAQuoteIsOneValue)
{
    InstallEnv env;
    const QString id = QStringLiteral("20'01");
    // The package is published under the plain name q, so the quote is tried in the statements and
    // in the folder name but not in the address.
    env.addCatalogueApp(id, QStringLiteral("HX_Q"), QStringLiteral("引号"),
                        env.publish(QStringLiteral("q"), InstallEnv::Package(id)));
    // A second app without the quote is there to show that the catalogue keeps both rows and that
    // the right one is used.
    env.addCatalogueApp(QStringLiteral("2001"), QStringLiteral("HX_Other"), QStringLiteral("其它"),
                        QStringLiteral("http://127.0.0.1:1/x.rar"));
    const auto done = env.install(id);
    EXPECT_TRUE(done.ok) << done.message.toStdString();
    EXPECT_EQ(done.appId, id);
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_UserApp"), QStringLiteral("FAppID=?"), {id}), 1);
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_Application")), 2);
    EXPECT_TRUE(QFile::exists(env.appFolder(id) + QStringLiteral("/config.xml")));
}

TEST(InstallRoadStart, AppIdThatNamesAnotherFolderIsRefused)
{
    InstallEnv env;
    // Taken from plat/AppService below the root, the two steps up would end at escape directly in
    // the root, which is the folder checked at the end.
    const QString id = QStringLiteral("../../escape");
    env.addCatalogueApp(id, QStringLiteral("HX_Esc"), QStringLiteral("逃逸"),
                        QStringLiteral("http://127.0.0.1:1/x.rar"));
    QString s = id;
    env.add().AddHXApp(s);
    // The address is present, so it is the id that stops the start, before a task is queued.
    EXPECT_EQ(env.add().DLs()->Count(), 0);
    EXPECT_FALSE(QDir(env.root() + QStringLiteral("/escape")).exists());
}

TEST(InstallRoadFlags, RefreshControlFormWritesNoDeskItem)
{
    Road r;
    // Both flags are set. The refresh flag leaves out the desk item alone: the user-app row and
    // the preference are still written.
    const auto done = r.env.install(Id, true, true);
    EXPECT_TRUE(done.ok) << done.message.toStdString();
    EXPECT_EQ(r.userApps(), 1);
    EXPECT_EQ(r.deskItems(), 0);
    EXPECT_EQ(r.preferRows(), 1);
}

TEST(InstallRoadFlags, TrashAnswerMarksTheTask)
{
    for (const bool trash : {false, true}) {
        Road r;
        r.env.trashAnswer = trash;
        ASSERT_TRUE(r.env.install(Id).ok);
        ASSERT_EQ(r.env.add().DLs()->Count(), 1);
        // The answer given in Completed decides what becomes of the finished task: Trash if true,
        // Done otherwise. In both cases the task stays in the queue and can be read here.
        EXPECT_EQ(r.env.add().DLs()->Item(1)->Status(), trash ? CDLTask::Trash : CDLTask::Done);
    }
    Road failed;
    failed.env.trashAnswer = true;
    failed.env.db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"),
                       {failed.env.store().Url(QStringLiteral("missing.rar")), Id});
    ASSERT_FALSE(failed.env.install(Id).ok);
    // The answer counts for a failed download as well, so a failure does not keep its own status
    // once the owner has asked for the trash.
    EXPECT_EQ(failed.env.add().DLs()->Item(1)->Status(), CDLTask::Trash);
}

TEST(InstallRoadProgress, DownRateCarriesTheTasksSizes)
{
    Road r;
    // Three mebibytes of one letter, stored without compression, so the archive is larger than
    // this and takes many blocks to transfer.
    const QByteArray big(3 * 1024 * 1024, 'b');
    r.env.db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"),
                  {r.env.publish(QStringLiteral("big"),
                                 {RarFixtures::File(QStringLiteral("config.xml"), InstallEnv::ConfigXml(Id, Caption)),
                                  RarFixtures::File(QStringLiteral("big.bin"), big)}),
                   Id});
    // The body trickles a byte at a time until the first rate has come, so that it is seen mid-transfer
    // however slowly this side runs; then the rest comes at once.
    r.env.store().Server().SetSlowBody(10);
    std::vector<std::array<qint32, 3>> rates;
    // Connected before the install to the same shared instance that install uses, so no early rate
    // is missed.
    QObject::connect(&r.env.add(), &clsAddApp::DownRate, [&](qint32 size, qint32 down, qint32 speed) {
        rates.push_back({size, down, speed});
        r.env.store().Server().SetSlowBody(0);
    });
    ASSERT_TRUE(r.env.install(Id).ok);
    ASSERT_FALSE(rates.empty());
    for (const auto &rate : rates) {
        // The first value is the size of the whole archive and the second what has come so far, so
        // the second may reach the first but not pass it.
        EXPECT_GE(rate[0], rate[1]);
        EXPECT_GT(rate[0], big.size());
    }
    EXPECT_TRUE(QFile::exists(r.env.appFolder(Id) + QStringLiteral("/big.bin")));
}

TEST(InstallRoadProgress, NotFreeWhileDownloading)
{
    Road r;
    r.env.store().Server().SetSlowBody(20000);
    QString id = Id;
    r.env.add().AddHXApp(id);
    EXPECT_FALSE(r.env.add().IsFree());
    // The slow rate was needed only to look at the busy state; at full speed the server soon
    // finishes with the cancelled request.
    r.env.store().Server().SetSlowBody(0);
    // The tasks are noted before Cancel, which empties the queue and would leave nothing to wait
    // for.
    const auto tasks = QuietTasks::Of(*r.env.add().DLs());
    ASSERT_FALSE(tasks.empty());
    r.env.add().Cancel();
    EXPECT_TRUE(r.env.add().IsFree());
    EXPECT_EQ(r.env.add().DLs()->Count(), 0);
    // A cancelled download reports nothing: once its task is quiet, nothing has come, and the next
    // install of the same queue is the only report.
    ASSERT_TRUE(QuietTasks::Wait(tasks));
    EXPECT_TRUE(r.env.completions.empty());
    const auto next = r.env.install(Id);
    EXPECT_TRUE(next.ok) << next.message.toStdString();
    // One report in total: the cancelled start adds none, not even late, after the same app was
    // queued again.
    ASSERT_EQ(r.env.completions.size(), 1u);
    EXPECT_EQ(r.env.completions[0].appId, Id);
}

TEST(InstallRoadProgress, TwoAppsOfOneQueueBothComplete)
{
    Road r;
    const QString second = QStringLiteral("2002");
    r.env.addCatalogueApp(second, QStringLiteral("HX_Two"), QStringLiteral("第二"),
                          r.env.publish(second, InstallEnv::Package(second)));
    QString a = Id, b = second;
    r.env.add().AddHXApp(a);
    r.env.add().AddHXApp(b);
    // Waits for two reports without assuming which app ends first, so the checks below go over the
    // list and do not use positions.
    ASSERT_TRUE(r.env.waitCompleted(2));
    for (const auto &c : r.env.completions)
        EXPECT_TRUE(c.ok) << c.message.toStdString();
    EXPECT_EQ(r.userApps(), 2);
    EXPECT_EQ(r.deskItems(), 2);
    EXPECT_TRUE(QFile::exists(r.env.appFolder(second) + QStringLiteral("/bin/main.exe")));
}

TEST(InstallRoadLife, OwnerMayDropTheInstanceInsideCompleted)
{
    Road r;
    // The test needs to own the instance in order to destroy it, which the one inside InstallEnv
    // does not allow.
    auto add = std::make_unique<clsAddApp>();
    add->SetPlatFrame(r.env.host.frame);
    add->SetPatchDir(r.env.patchDir());
    // Becomes null when the queue is destroyed, which is how the test sees that the queue really
    // went and was not leaked.
    QPointer<CDLTasks> queue(add->DLs());
    int completions = 0;
    QObject::connect(
        add.get(), &clsAddApp::Completed, add.get(),
        [&](bool &, QString &, QString &, bool &trash) {
            ++completions;
            trash = true;
            // Destroys the sender while its own signal is being emitted; the direct connection
            // puts this inside the emission, so the code after it must not touch the instance.
            add.reset();
        },
        Qt::DirectConnection);
    QString id = Id;
    add->AddHXApp(id);
    // Waits for both events, because the queue may be deleted later than the instance that owned
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return completions == 1 && !queue; }, 30000));
    EXPECT_EQ(r.userApps(), 1);
}

// A package large enough that the extractor still runs when its first file shows, and an
// instance of its own that counts its Completed events.
std::unique_ptr<clsAddApp> BigPackageInstance(Road &r, int &completions)
{
    std::vector<rarpack::Entry> big = InstallEnv::Package(Id);
    // Eight parts of 4 MiB make 32 MiB on top of the small package, each part filled with its own
    // letter from a to h.
    for (int i = 0; i < 8; ++i)
        big.push_back(
            RarFixtures::File(QStringLiteral("bin/part%1.bin").arg(i), QByteArray(4 * 1024 * 1024, char('a' + i))));
    r.env.db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"),
                  {r.env.publish(QStringLiteral("big"), big), Id});
    auto add = std::make_unique<clsAddApp>();
    add->SetPlatFrame(r.env.host.frame);
    add->SetPatchDir(r.env.patchDir());
    // The counter is held by reference, so the caller's variable has to outlive the instance.
    QObject::connect(
        add.get(), &clsAddApp::Completed, add.get(),
        [&completions](bool &, QString &, QString &, bool &) { ++completions; }, Qt::DirectConnection);
    return add;
}

// The extractor has begun writing into its staging folder beside the app's folder.
bool unpacking(Road &r)
{
    // The staging folder for app 2001 matches .2001.unpack-* beside the folder 2001. Its name
    // starts with a dot, so QDir::Hidden is needed to list it.
    const QDir appService(QFileInfo(r.env.appFolder(Id)).absolutePath());
    const QStringList staging
        = appService.entryList({QLatin1Char('.') + Id + QStringLiteral(".unpack-*")}, QDir::Dirs | QDir::Hidden);
    // config.xml is the first entry of the package, so its presence means that unpacking has begun
    // with the large parts still to come.
    return !staging.isEmpty() && QFile::exists(appService.filePath(staging.first() + QStringLiteral("/config.xml")));
}

TEST(InstallRoadLife, InstanceDroppedWhileTheExtractorRunsRaisesNothing)
{
    Road r;
    int completions = 0;
    auto add = BigPackageInstance(r, completions);
    // Drops the instance as soon as the first unpacked file shows while the extractor still runs.
    QTimer watch;
    // The timer goes on firing after the drop, so the pointer is tested first.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (add && unpacking(r))
            add.reset();
    });
    // An interval of 0 fires on each pass of the event loop, which gives the best chance of
    // catching the extractor at work.
    watch.start(0);
    QString id = Id;
    add->AddHXApp(id);
    // Taken while the instance exists; afterwards there is no queue left to ask.
    const auto tasks = QuietTasks::Of(*add->DLs());
    ASSERT_FALSE(tasks.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !add; }, 30000));
    // The instance is gone; its download tasks, the only way left to a report, end too.
    ASSERT_TRUE(QuietTasks::Wait(tasks));
    EXPECT_EQ(completions, 0);
    // The download was complete, but the steps after the unpack must not run without the instance:
    // no row and no registration.
    EXPECT_EQ(r.userApps(), 0);
    EXPECT_TRUE(r.env.host.callsOf(QStringLiteral("SetupAppInfo")).empty());
}

} // namespace

namespace {

TEST(InstallRoadLife, InstanceReleasedWhileTheExtractorRunsRaisesNothing)
{
    Road r;
    int completions = 0;
    auto add = BigPackageInstance(r, completions);
    // The owner releases the instance while the extractor still runs and drops it only later.
    bool released = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The flag keeps the release to a single call, since the timer fires many times while the
        // extractor runs.
        if (!released && unpacking(r)) {
            released = true;
            // Unlike the test above, the object itself lives on, so the end of the extractor still
            // reaches it and has to be ignored there.
            add->ReleaseAddApp();
        }
    });
    watch.start(0);
    QString id = Id;
    add->AddHXApp(id);
    const auto tasks = QuietTasks::Of(*add->DLs());
    ASSERT_FALSE(tasks.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, 30000));
    // The road goes on once the extractor has ended and the archive is deleted.
    const auto archives = [&] {
        return QDir(r.env.appFolder(Id)).entryList({QStringLiteral("*.rar")}, QDir::Files).size();
    };
    // The archive is there when the release happens, so its disappearance shows that the road got
    // past the extractor. Checking earlier would pass before anything could have been reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return archives() == 0; }, 30000));
    ASSERT_TRUE(QuietTasks::Wait(tasks));
    EXPECT_EQ(completions, 0);
    // Being released counts like being gone: the road tidies up its archive but neither registers
    // the app nor writes its row.
    EXPECT_EQ(r.userApps(), 0);
    EXPECT_TRUE(r.env.host.callsOf(QStringLiteral("SetupAppInfo")).empty());
    add.reset();
}

} // namespace
