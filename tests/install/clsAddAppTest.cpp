// The installation class itself: set-up through PlatFrame and PatchDir, the usage log, the trace
// log, the next desk index, IsFree, Cancel and the end of an instance.
#include "InstallEnv.h"
#include "download/CDLTasks.h"
#include "platform/registry/Registry.h"
#include "platform/error/OrbaError.h"
#include "shared/CDB.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(clsAddAppSetup, NewInstanceIsFreeAndHasNoDatabase)
{
    InstallEnv env;
    clsAddApp add;
    EXPECT_TRUE(add.IsFree());
    EXPECT_EQ(add.Database(), nullptr);
    ASSERT_NE(add.DLs(), nullptr);
    EXPECT_EQ(add.DLs()->Count(), 0);
}

TEST(clsAddAppSetup, FrameWithoutConnectStringIsKeptAndNothingIsRead)
{
    InstallEnv env;
    // An empty connect string is the switch here: SetPlatFrame stores the frame but then creates
    // no CDB and takes nothing from the login, so the user and product stay empty.
    env.host.login->values[QStringLiteral("ConnectString")] = QString();
    clsAddApp add;
    add.SetPlatFrame(env.host.frame);
    EXPECT_EQ(add.PlatFrame(), env.host.frame);
    EXPECT_EQ(add.Database(), nullptr);
    EXPECT_TRUE(add.UserID().isEmpty());
    // App() is state shared by the whole program, so this also checks that the skipped login did
    // not leak into it.
    EXPECT_TRUE(App().ProductID.isEmpty());
    // The first database operation finds no database object and fails.
    EXPECT_THROW(add.WriteAppLog(QStringLiteral("F"), QStringLiteral("d"), QStringLiteral("c")), OrbaError);
    // The same missing database that makes WriteAppLog throw is swallowed here and reported as 0.
    // A caller has to test the result, not catch an error.
    EXPECT_EQ(add.GetNextDeskIndex(), 0);
}

TEST(clsAddAppSetup, FrameReadsLoginAndSharesProduct)
{
    InstallEnv env(0, QStringLiteral("pxe-02"), QStringLiteral("5.1"));
    clsAddApp &add = env.make();
    EXPECT_EQ(add.UserID(), QStringLiteral("1"));
    EXPECT_EQ(add.ProductID(), QStringLiteral("pxe-02"));
    EXPECT_EQ(add.ProductVersion(), QStringLiteral("5.1"));
    EXPECT_EQ(App().ProductID, QStringLiteral("pxe-02"));
    EXPECT_EQ(App().DataBaseType, 0); // not touched by the set-up
    ASSERT_NE(add.Database(), nullptr);
    // The CDB gets its table information from the host, so both must point to the same object.
    EXPECT_EQ(add.Database()->TabInfo(), env.host.tab);
}

TEST(clsAddAppSetup, SecondFrameKeepsFirstDatabaseButRereadsLogin)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    // Kept to compare identity later. A second SetPlatFrame must not replace the object, or
    // pointers handed out by Database() would go stale.
    CDB *first = add.Database();
    // A second database with its own log table. Without it, the count of 0 at the end could not
    // show where the row went.
    TempCompanyDb other;
    env.host.login->values[QStringLiteral("ConnectString")] = other.connectString();
    env.host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("7");
    env.host.login->values[QStringLiteral("ProductID")] = QStringLiteral("PXB-02");
    // The same frame object is passed again with changed login values, so the new user and product
    // can only come from a fresh read of the login.
    add.SetPlatFrame(env.host.frame);
    EXPECT_EQ(add.Database(), first);
    EXPECT_EQ(add.UserID(), QStringLiteral("7"));
    EXPECT_EQ(add.ProductID(), QStringLiteral("PXB-02"));
    // Still the first file: a log row lands there.
    add.WriteAppLog(QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("cap"));
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_LogFunction")), 1);
    EXPECT_EQ(other.count(QStringLiteral("t_AP_LogFunction")), 0);
}

TEST(clsAddAppSetup, FrameWithoutLoginIsAnError)
{
    InstallEnv env;
    struct NoLoginFrame : FakeFrame {
        using FakeFrame::FakeFrame;
        // Only the login is missing; the rest of the frame works as in FakeFrame, so the error
        // below can be put down to this null pointer.
        std::shared_ptr<HostLogin> Login() override { return nullptr; }
    };
    auto frame = std::make_shared<NoLoginFrame>(&env.host);
    clsAddApp add;
    EXPECT_THROW(add.SetPlatFrame(frame), OrbaError);
    // The frame is stored before its login is used, so it stays set even though the call threw.
    EXPECT_EQ(add.PlatFrame(), frame);
}

// The icon folder by product code, compared exactly.
struct PicPathCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char *name;
    const char *product;
    const char *version;
    const char *expected; // relative to the world's root; "" for none
};

class PicPath : public ::testing::TestWithParam<PicPathCase> { };

TEST_P(PicPath, FollowsTheProductCode)
{
    const PicPathCase &c = GetParam();
    InstallEnv env(0, QString::fromLatin1(c.product), QString::fromLatin1(c.version));
    // Both registry paths are set for every product, in folders of their own. A product that
    // looked in the wrong place would then give a different path, not an empty one.
    env.setRegistryValue(GetEditionRegKey(QStringLiteral("PXB-03")), Orba::RegValuePath, env.root() + "/trade");
    env.setRegistryValue(Orba::RetailProductRegKey, Orba::RegValuePath, env.root() + "/retail");
    clsAddApp &add = env.make();
    const QString expected = QString::fromUtf8(c.expected);
    // The empty case is handled apart, because root plus "" would expect the bare root folder
    // where no path at all is wanted.
    EXPECT_EQ(add.PicPath(), expected.isEmpty() ? QString() : env.root() + expected);
}

// The version matters for PXD-01: 12.0 leads to the plain icon folder and 12.1 to the one below
// Advanced. The lower-case codes give no path, which pins the exact comparison.
INSTANTIATE_TEST_SUITE_P(Products, PicPath,
                         ::testing::Values(PicPathCase{"Pxd", "PXD-01", "12.0", "/install/Graphics/MainForm/"},
                                           PicPathCase{"PxdAdvanced", "PXD-01", "12.1",
                                                       "/install/Advanced/Graphics/MainForm/"},
                                           PicPathCase{"PxdLowerCase", "pxd-01", "12.0", ""},
                                           PicPathCase{"TradeEdition", "PXB-03", "3.0", "/trade/Graphics/MainForm/"},
                                           PicPathCase{"TradeLowerCase", "pxb-03", "3.0", ""},
                                           PicPathCase{"Retail", "PXC-01", "1.0", "/retail/Graphics/MainForm/"},
                                           PicPathCase{"Other", "PXA-02", "1.0", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(clsAddAppSetup, EditionWithoutPathGivesTheBareIconFolder)
{
    InstallEnv env(0, QStringLiteral("PXB-01"));
    // The edition's path comes back empty and the fixed tail is still appended, so the result is
    // "" + "/Graphics/MainForm/". A non-empty PicPath is therefore no proof that an edition was
    // found.
    EXPECT_EQ(env.make().PicPath(), QStringLiteral("/Graphics/MainForm/"));
}

TEST(clsAddAppSetup, PatchDirGetsOneSeparatorAndItsFolder)
{
    InstallEnv env;
    clsAddApp add;
    const QString dir = env.root() + QStringLiteral("/patch");
    add.SetPatchDir(dir);
    EXPECT_EQ(add.PatchDir(), dir + QLatin1Char('/'));
    EXPECT_TRUE(QDir(dir).exists());

    // A path that already ends in a separator is left alone, so ".../patch/" does not become
    // ".../patch//". The backslash counts as a separator too and is not turned into a slash.
    add.SetPatchDir(dir + QLatin1Char('/'));
    EXPECT_EQ(add.PatchDir(), dir + QLatin1Char('/'));
    add.SetPatchDir(dir + QLatin1Char('\\'));
    EXPECT_EQ(add.PatchDir(), dir + QLatin1Char('\\'));
    // Empty input must stay empty. Adding the separator here would turn "no folder" into "/", the
    // root of the file system.
    add.SetPatchDir(QString());
    EXPECT_EQ(add.PatchDir(), QString());
}

TEST(clsAddAppSetup, PatchDirCreatesOnlyTheLastLevel)
{
    InstallEnv env;
    clsAddApp add;
    const QString dir = env.root() + QStringLiteral("/missing/patch");
    // The parent "missing" does not exist and is not made on the way, so creating "patch" inside
    // it fails and the failure is raised.
    EXPECT_THROW(add.SetPatchDir(dir), OrbaError);
    // The property is set before the folder is created. After the throw it already holds the new
    // path, although there is no such folder.
    EXPECT_EQ(add.PatchDir(), dir + QLatin1Char('/'));
    EXPECT_FALSE(QDir(env.root() + QStringLiteral("/missing")).exists());
}

TEST(clsAddAppLog, WritesOneRowPerItemAndAlwaysTellsTheHost)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    // An empty third argument means that no row is written, yet the call succeeds and still
    // reaches the host, as the first recorded call shows.
    EXPECT_TRUE(add.WriteAppLog(QStringLiteral("HX_A"), QStringLiteral("添加考勤"), QString(), QStringLiteral("1")));
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_LogFunction")), 0);
    EXPECT_TRUE(add.WriteAppLog(QStringLiteral("HX_A"), QStringLiteral("添加考勤"), QStringLiteral("考勤")));
    // The key HX_A already has its row, so this call adds none and does not change the stored
    // name: FName stays at the caption of the second call.
    EXPECT_TRUE(add.WriteAppLog(QStringLiteral("HX_A"), QStringLiteral("推送考勤"), QStringLiteral("考勤2"), "2"));
    const auto rows = env.db.rows(QStringLiteral("select * from t_AP_LogFunction"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["FFunctionID"].toString(), QStringLiteral("HX_A"));
    EXPECT_EQ(rows[0]["FName"].toString(), QStringLiteral("考勤"));
    EXPECT_EQ(rows[0]["FNeedSend"].toInt(), 1);
    const auto calls = env.host.callsOf(QStringLiteral("WriteAppLog"));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text(), QStringLiteral("Data.WriteAppLog(HX_A,添加考勤,1)"));
    // The fourth argument was left out, and the host receives it as empty text, hence nothing
    // after the last comma.
    EXPECT_EQ(calls[1].text(), QStringLiteral("Data.WriteAppLog(HX_A,添加考勤,)"));
    EXPECT_EQ(calls[2].text(), QStringLiteral("Data.WriteAppLog(HX_A,推送考勤,2)"));
}

TEST(clsAddAppLog, QuoteInKeyIsOneValue)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    // Pasted into the statement text, the quote would end the literal and the rest would run as
    // SQL. Reading the key back whole shows that it was stored as plain data.
    const QString key = QStringLiteral("x'); delete from t_AP_LogFunction; --");
    EXPECT_TRUE(add.WriteAppLog(key, QStringLiteral("d"), QStringLiteral("c'aption")));
    EXPECT_EQ(env.db.scalar(QStringLiteral("select FFunctionID from t_AP_LogFunction")).toString(), key);
}

TEST(clsAddAppLog, HostFailureIsRaisedWithTheMemberAsSource)
{
    InstallEnv env;
    struct NoDataFrame : FakeFrame {
        using FakeFrame::FakeFrame;
        // The database side stays intact and only the host's data object is missing, so the
        // failure comes after the insert.
        std::shared_ptr<HostData> Data() override { return nullptr; }
    };
    clsAddApp add;
    add.SetPlatFrame(std::make_shared<NoDataFrame>(&env.host));
    try {
        add.WriteAppLog(QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("c"));
        // FAIL also leaves the test function, so the row count at the end is checked only when the
        // error was raised.
        FAIL() << "no error";
    } catch (const OrbaError &e) {
        EXPECT_EQ(e.number(), 91);
        // The source names class and member, which tells a caller that catches the error which
        // method it came from.
        EXPECT_EQ(e.source(), QStringLiteral("clsAddApp.WriteAppLog"));
    }
    // The row was written before the host was asked.
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_LogFunction")), 1);
}

TEST(clsAddAppTrace, NothingIsWrittenWhileTheSettingIsEmpty)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    add.WriteTraceLog(QStringLiteral("T"), QStringLiteral("text"));
    EXPECT_FALSE(QFile::exists(env.tracePath()));
}

TEST(clsAddAppTrace, AppendsOneLinePerCall)
{
    InstallEnv env;
    env.setTraceSetting(QStringLiteral("1"));
    clsAddApp &add = env.make();
    // TraceFilePath is static and can be asked without an instance.
    EXPECT_EQ(clsAddApp::TraceFilePath(), env.tracePath());
    add.WriteTraceLog(QStringLiteral("下载网上应用"), QStringLiteral("a"));
    // The comma in the text is written as it stands, giving "T2,b,c". Whoever reads the file back
    // must split at the first comma only.
    add.WriteTraceLog(QStringLiteral("T2"), QStringLiteral("b,c"));
    // Opened without text mode, so the line ends are compared byte for byte as CR and LF.
    QFile f(env.tracePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()), QStringLiteral("下载网上应用,a\r\nT2,b,c\r\n"));
}

TEST(clsAddAppTrace, DefaultFileIsInTheUsersDataFolder)
{
    InstallEnv env;
    // With the file setting gone, the path falls back to the default. Only its end is compared,
    // because the front depends on the user's account.
    Registry::DeleteSetting(Orba::TraceSettingApp, Orba::TraceSettingSection, Orba::TraceFileSettingKey);
    EXPECT_TRUE(clsAddApp::TraceFilePath().endsWith(QStringLiteral("/OrbaDeDizuv/qvrdebug.txt")))
        << clsAddApp::TraceFilePath().toStdString();
}

TEST(clsAddAppTrace, UnwritableFileRaises)
{
    InstallEnv env;
    env.setTraceSetting(QStringLiteral("on"));
    // The trace file is set to an existing folder. A folder cannot be opened for writing, whatever
    // rights the user has.
    Registry::SaveSetting(Orba::TraceSettingApp, Orba::TraceSettingSection, Orba::TraceFileSettingKey, env.root());
    EXPECT_THROW(env.make().WriteTraceLog(QStringLiteral("T"), QStringLiteral("x")), OrbaError);
}

TEST(clsAddAppDeskIndex, NextIndexFollowsTheUsersLargest)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    EXPECT_EQ(add.GetNextDeskIndex(), 1);
    env.db.exec(
        QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,'a',0),(1,'b',7),(2,'c',40)"));
    // User 1 has 0 and 7, so the next is 7 + 1 = 8. The 40 belongs to user 2 and must not count.
    EXPECT_EQ(add.GetNextDeskIndex(), 8);
    env.db.exec(QStringLiteral("delete from t_AP_DeskItem"));
    // A row whose index is NULL counts like no row, so numbering starts at 1 again.
    env.db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,'a',NULL)"));
    EXPECT_EQ(add.GetNextDeskIndex(), 1);
}

TEST(clsAddAppDeskIndex, IndexPastTheWholeNumberRangeGivesZero)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    env.db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,'a',2147483646)"));
    // The last value that fits a signed 32-bit number: 2147483646 + 1. One step further would
    // overflow, and the method answers 0 instead of wrapping to a negative index.
    EXPECT_EQ(add.GetNextDeskIndex(), 2147483647);
    env.db.exec(QStringLiteral("update t_AP_DeskItem set FIndex=2147483647"));
    EXPECT_EQ(add.GetNextDeskIndex(), 0);
}

TEST(clsAddAppDeskIndex, FailedQueryGivesZero)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    // Without the table the query itself fails. The error is not passed on, so 0 again stands for
    // "no index to be had".
    env.db.exec(QStringLiteral("drop table t_AP_DeskItem"));
    EXPECT_EQ(add.GetNextDeskIndex(), 0);
}

TEST(clsAddAppLife, CancelEmptiesTheQueueAndReleaseEndsEverything)
{
    InstallEnv env;
    clsAddApp &add = env.make();
    // The addresses point to the local machine, so the test needs no outside network. It is about
    // the queue, not about the files arriving.
    add.DLs()->Add(QStringLiteral("K1"), QString(), QStringLiteral("http://127.0.0.1:1/a.rar"), env.patchDir(),
                   QString());
    add.DLs()->Add(QStringLiteral("K2"), QString(), QStringLiteral("http://127.0.0.1:1/b.rar"), env.patchDir(),
                   QString());
    add.Cancel();
    // Cancel empties the list but keeps the list object, which can still be asked for its count.
    EXPECT_EQ(add.DLs()->Count(), 0);
    add.Cancel(); // on an empty queue too
    add.ReleaseAddApp();
    EXPECT_EQ(add.Database(), nullptr);
    EXPECT_EQ(add.PlatFrame(), nullptr);
    // The database and the frame are already null at this point, so a second release has to cope
    // with having nothing left to let go.
    add.ReleaseAddApp(); // never fails
}

} // namespace
