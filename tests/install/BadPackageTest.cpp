// What damaged, malicious and incomplete packages get: no user-app row, no desk item, nothing
// written outside the app's folder, and the unpack message boxes only for a tile's app.
#include "InstallEnv.h"
#include "demohost/demo/AppConfig.h"
#include "support/MsgBoxRecorder.h"
#include "support/RarFixtures.h"
#include "support/StoreFixture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString Id = QStringLiteral("4001");

// Counts only the rows of user 1, the user these installs are expected to write for.
int UserRows(const InstallEnv &env, const char *table)
{
    return env.db.count(QString::fromLatin1(table), QStringLiteral("FUserID=1"));
}

struct BadCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    RarFixtures::Bad kind;
};

class BadArchive : public ::testing::TestWithParam<BadCase> { };

TEST_P(BadArchive, FailsToUnpackAndWritesNothingOutside)
{
    InstallEnv env;
    const QString escape = env.root() + QStringLiteral("/outside");
    // The folder has to exist beforehand: without it a stray write could fail for want of a
    // folder, and the empty tree checked below would prove nothing.
    QDir().mkpath(escape);
    const QString staging = env.root() + QStringLiteral("/staging.rar");
    ASSERT_TRUE(RarFixtures::WriteBad(staging, GetParam().kind, escape));
    QFile f(staging);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The damaged file is published byte for byte, so the install goes through the same catalogue
    // and download as a good package and fails only at unpacking.
    env.addCatalogueApp(Id, QStringLiteral("HX_Bad"), QStringLiteral("坏包"),
                        env.publishBytes(Id + QStringLiteral(".rar"), f.readAll()));

    const auto done = env.install(Id);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QStringLiteral("解压失败!"));
    EXPECT_EQ(UserRows(env, "t_AP_UserApp"), 0);
    EXPECT_EQ(UserRows(env, "t_AP_DeskItem"), 0);
    EXPECT_EQ(UserRows(env, "t_AP_PreferApp"), 0);
    // The host must not be asked to register an app whose files never arrived.
    EXPECT_TRUE(env.host.callsOf(QStringLiteral("SetupAppInfo")).empty());
    EXPECT_TRUE(RarFixtures::Tree(escape).isEmpty()) << "written outside the app's folder";
    // This path and the next are where an entry named x would land after climbing one or two
    // levels out of an app folder under AppService.
    EXPECT_FALSE(QFile::exists(env.patchDir() + QStringLiteral("/AppService/x")));
    EXPECT_FALSE(QFile::exists(env.patchDir() + QStringLiteral("/x")));
    // A failed install still refreshes the page, and the list comparison also fails on a second
    // refresh or another page.
    EXPECT_EQ(env.refreshedPages(), QStringList{QStringLiteral("Desktop")});
}

INSTANTIATE_TEST_SUITE_P(Packages, BadArchive,
                         ::testing::Values(BadCase{"Truncated", RarFixtures::Bad::Truncated},
                                           BadCase{"CorruptCrc", RarFixtures::Bad::CorruptCrc},
                                           BadCase{"CorruptHeader", RarFixtures::Bad::CorruptHeader},
                                           BadCase{"DotDot", RarFixtures::Bad::DotDot},
                                           BadCase{"Absolute", RarFixtures::Bad::Absolute},
                                           BadCase{"DriveAbsolute", RarFixtures::Bad::DriveAbsolute},
                                           BadCase{"LinkOutside", RarFixtures::Bad::LinkOutside}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BadPackage, EmptyArchiveFailsToUnpack)
{
    InstallEnv env;
    env.addCatalogueApp(Id, QStringLiteral("HX_Empty"), QStringLiteral("空包"),
                        env.publishBytes(Id + QStringLiteral(".rar"), QByteArray()));
    const auto done = env.install(Id);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QStringLiteral("解压失败!"));
    EXPECT_EQ(UserRows(env, "t_AP_UserApp"), 0);
    EXPECT_EQ(UserRows(env, "t_AP_DeskItem"), 0);
    // ASSERT rather than EXPECT, as the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1); // a tile's app: the box first
    // Only the start is compared because the text goes on with the archive's path, which the
    // Extract tests check in full.
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes()[0].text.startsWith(QStringLiteral("需要解压的文件大小为0字节")));
}

TEST(BadPackage, ArchiveThatIsNoRarFailsToUnpack)
{
    InstallEnv env;
    env.addCatalogueApp(Id, QStringLiteral("HX_Text"), QStringLiteral("文本"),
                        env.publishBytes(Id + QStringLiteral(".rar"), QByteArray("this is no archive at all")));
    EXPECT_EQ(env.install(Id).message, QStringLiteral("解压失败!"));
    EXPECT_EQ(UserRows(env, "t_AP_UserApp"), 0);
}

// Registration by the demo host's own reading of config.xml.
struct ConfigCase {
    const char *name;
    const char *config; // nullptr: no config.xml in the package
};

class BadConfig : public ::testing::TestWithParam<ConfigCase> { };

TEST_P(BadConfig, PackageTheHostCannotRegisterFailsToInstall)
{
    InstallEnv env;
    // Registration here depends on the config.xml that was really unpacked: the host's answer is
    // whatever AppConfig::Read makes of the path it is given.
    env.host.data->setupAppInfo = [](const QString &path) { return QVariant(AppConfig::Read(path, nullptr)); };
    std::vector<rarpack::Entry> entries{RarFixtures::File(QStringLiteral("bin/main.exe"), QByteArray("x"))};
    // With a null config the archive holds bin/main.exe alone, which is the Missing case.
    if (GetParam().config)
        entries.push_back(RarFixtures::File(QStringLiteral("config.xml"), QByteArray(GetParam().config)));
    env.addCatalogueApp(Id, QStringLiteral("HX_Cfg"), QStringLiteral("配置"), env.publish(Id, entries));
    const auto done = env.install(Id);
    EXPECT_FALSE(done.ok);
    // A different message from the one for a failed unpack, so this also proves that the install
    // got past the extractor and stopped at registration.
    EXPECT_EQ(done.message, QStringLiteral("安装失败!"));
    EXPECT_EQ(UserRows(env, "t_AP_UserApp"), 0);
    EXPECT_EQ(UserRows(env, "t_AP_DeskItem"), 0);
    EXPECT_TRUE(QFile::exists(env.appFolder(Id) + QStringLiteral("/bin/main.exe"))); // unpacked all the same
}

// Each case breaks one thing: NotXml never closes its tag, OtherRoot is well formed with id and
// caption but its root is not app, and NoId has the right root without an id.
INSTANTIATE_TEST_SUITE_P(
    Configs, BadConfig,
    ::testing::Values(ConfigCase{"Missing", nullptr}, ConfigCase{"NotXml", "<app id=\"4001\" caption=\"c\""},
                      ConfigCase{"OtherRoot", "<?xml version=\"1.0\"?><package id=\"4001\" caption=\"c\"/>"},
                      ConfigCase{"NoId", "<?xml version=\"1.0\"?><app caption=\"c\"/>"}),
    [](const auto &info) { return std::string(info.param.name); });

// The counterpart of BadConfig: with the same SetupAppInfo answer a sound package installs, so the
// failures there come from the config and not from the way the host is set up.
TEST(BadPackage, WellFormedConfigIsRegisteredByTheSameHost)
{
    InstallEnv env;
    env.host.data->setupAppInfo = [](const QString &path) { return QVariant(AppConfig::Read(path, nullptr)); };
    env.addCatalogueApp(Id, QStringLiteral("HX_Cfg"), QStringLiteral("配置"), env.publish(Id, InstallEnv::Package(Id)));
    EXPECT_TRUE(env.install(Id).ok);
}

// ExtractPackage on its own.
struct Extract : ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so no test sees the folders or
    // archives of another.
    InstallEnv env;
    QString dest() const { return env.root() + QStringLiteral("/dest"); }
    void SetUp() override { QDir().mkpath(dest()); }
};

TEST_F(Extract, MissingArchiveShowsItsBoxOnlyWhenAsked)
{
    const QString missing = env.root() + QStringLiteral("/none.rar");
    // The third argument asks for the archive to be deleted after a successful unpack, the fourth
    // for message boxes on failure. The result is false either way; only the box depends on the
    // fourth.
    EXPECT_FALSE(env.add().ExtractPackage(missing, dest(), true, false));
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    EXPECT_FALSE(env.add().ExtractPackage(missing, dest(), true, true));
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    const auto box = MsgBoxRecorder::Global()->Boxes().first();
    EXPECT_EQ(box.text, QStringLiteral("需要解压的文件不存在！\r\n") + missing);
    EXPECT_EQ(box.style, 0);
    EXPECT_EQ(box.title, QStringLiteral("OrbaDeDizuv"));
    // An empty path is treated like a missing file; the text then ends at the line break, as there
    // is no path to append.
    EXPECT_FALSE(env.add().ExtractPackage(QString(), dest(), true, true));
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes().last().text, QStringLiteral("需要解压的文件不存在！\r\n"));
}

TEST_F(Extract, EmptyArchiveShowsItsBoxOnlyWhenAsked)
{
    const QString empty = env.root() + QStringLiteral("/empty.rar");
    ASSERT_TRUE(RarFixtures::WriteBad(empty, RarFixtures::Bad::Empty));
    // Deletion is asked for in both calls, yet the archive must still be there at the end, since
    // only a successful unpack may remove it.
    EXPECT_FALSE(env.add().ExtractPackage(empty, dest(), true, false));
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    EXPECT_FALSE(env.add().ExtractPackage(empty, dest(), true, true));
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes().first().text,
              QStringLiteral("需要解压的文件大小为0字节，无法解压！\r\n") + empty);
    EXPECT_TRUE(QFile::exists(empty)); // not unpacked, so not deleted
}

TEST_F(Extract, GoodArchiveIsUnpackedAndDeletedOnlyWhenAsked)
{
    const QString archive = env.root() + QStringLiteral("/good.rar");
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    EXPECT_TRUE(env.add().ExtractPackage(archive, dest(), false, true));
    EXPECT_TRUE(QFile::exists(archive));
    // Tree maps relative paths to file contents, so a missing, extra or altered file makes the
    // comparison fail.
    EXPECT_EQ(RarFixtures::Tree(dest()), RarFixtures::GoodPackageTree());
    // Unpacking again overwrites what is there.
    QFile changed(dest() + QStringLiteral("/config.xml"));
    // Spoils one unpacked file. The second unpack must bring its content back, which the tree
    // comparison after it shows.
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("changed");
    changed.close();
    EXPECT_TRUE(env.add().ExtractPackage(archive, dest(), true, true));
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_EQ(RarFixtures::Tree(dest()), RarFixtures::GoodPackageTree());
    // Boxes were allowed in both calls, so an empty list means that success is silent.
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
}

TEST_F(Extract, PathsWithQuotesAndBlanksStayWhole)
{
    const QString folder = env.root() + QStringLiteral("/a \" b");
    QDir().mkpath(folder);
    // The quotes and the -o- between blanks would split into several arguments, one of them
    // looking like a switch, if the path were pasted into a command line without proper quoting.
    const QString archive = folder + QStringLiteral("/x\" -o- \"y.rar");
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    const QString target = folder + QStringLiteral("/to \"there\"");
    QDir().mkpath(target);
    EXPECT_TRUE(env.add().ExtractPackage(archive, target, true, false));
    EXPECT_EQ(RarFixtures::Tree(target), RarFixtures::GoodPackageTree());
}

TEST_F(Extract, EventsRunWhileTheExtractorIsAwaited)
{
    // A stand-in extractor that ends only once a timer event of this process has run.
    QTemporaryDir common;
    ASSERT_TRUE(QDir().mkpath(common.filePath(QStringLiteral("Velmora"))));
    const QString standIn = common.filePath(QStringLiteral("Velmora/RARerurero.ZQ"));
    QFile script(standIn);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script loops until a file named after its fourth argument plus .go exists. The timer
    // below creates that file next to the archive, so the script can end only if events are
    // handled during the wait. If they were not, the test would hang rather than fail.
    script.write("#!/bin/sh\nwhile [ ! -e \"$4.go\" ]; do sleep 0.01; done\n");
    script.close();
    // The execute bit lets the script be started as a program. It is set after close, because
    // Linux refuses to run a file that is still open for writing.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ScopedEnv commonFiles("CommonProgramFiles");
    commonFiles.Set(common.path());

    const QString archive = env.root() + QStringLiteral("/good.rar");
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The first tick releases the script; later ones only add to the count.
        if (++ticks == 1) {
            QFile go(archive + QStringLiteral(".go"));
            go.open(QIODevice::WriteOnly);
        }
    });
    // An interval of 0 fires on each pass of the event loop, so the first pass during the wait is
    // enough.
    timer.start(0);
    EXPECT_TRUE(env.add().ExtractPackage(archive, dest(), false, false));
    EXPECT_GT(ticks, 0);
}

TEST_F(Extract, ADamagedUpdateLeavesTheAppAsItWas)
{
    const QString good = env.root() + QStringLiteral("/v1.rar");
    ASSERT_TRUE(RarFixtures::Write(good, RarFixtures::GoodPackage()));
    ASSERT_TRUE(env.add().ExtractPackage(good, dest(), true, false));
    // Taken over the whole root and not just dest, so that leftovers beside the app's folder show
    // up too. The first archive is already deleted by then, as its call asked for that.
    const auto before = RarFixtures::Tree(env.root());

    // The new version's first files are sound; a later one fails its check.
    rarpack::Entry broken = RarFixtures::File(QStringLiteral("bin/app.dll"), "new code");
    broken.badDataCrc = true;
    const QString update = env.root() + QStringLiteral("/v2.rar");
    // The order matters: config.xml comes first and is sound, so an extractor writing straight
    // into dest would have replaced it with v2 before reaching the broken entry.
    ASSERT_TRUE(RarFixtures::Write(update, {RarFixtures::File(QStringLiteral("config.xml"), "v2"), broken}));
    EXPECT_FALSE(env.add().ExtractPackage(update, dest(), false, false));
    EXPECT_EQ(RarFixtures::Tree(dest()), RarFixtures::GoodPackageTree());
    auto after = RarFixtures::Tree(env.root());
    // Drops the update archive from the map, not from disk. It was written after the snapshot and
    // stays because deletion was not asked for.
    after.remove(QStringLiteral("v2.rar"));
    EXPECT_EQ(after, before) << "no staging folder is left beside the app's folder";
}

TEST_F(Extract, AnUpdateReplacesWhatThePackageHoldsAndKeepsTheRest)
{
    const QString outside = env.root() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    // What the user added stays; a link where the package has a folder is replaced, not followed.
    QFile user(dest() + QStringLiteral("/user.dat"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("kept");
    user.close();
    // If the link were followed, the package's files under res would end up in outside, which must
    // still be empty at the end.
    ASSERT_TRUE(QFile::link(outside, dest() + QStringLiteral("/res")));
    const QString archive = env.root() + QStringLiteral("/pkg.rar");
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    EXPECT_TRUE(env.add().ExtractPackage(archive, dest(), true, false));
    auto expected = RarFixtures::GoodPackageTree();
    expected.insert(QStringLiteral("user.dat"), "kept");
    EXPECT_EQ(RarFixtures::Tree(dest()), expected);
    EXPECT_TRUE(QDir(outside).isEmpty());
}

TEST_F(Extract, APackageFileNamedLikeItsArchiveSurvives)
{
    // The archive lies in the folder it is unpacked into and holds an entry with its own name.
    // Deletion is requested as well, so a delete by path after unpacking would remove the
    // package's file instead of the archive.
    const QString archive = dest() + QStringLiteral("/1002.rar");
    ASSERT_TRUE(RarFixtures::Write(archive, {RarFixtures::File(QStringLiteral("config.xml"), "c"),
                                             RarFixtures::File(QStringLiteral("1002.rar"), "the package's own file")}));
    EXPECT_TRUE(env.add().ExtractPackage(archive, dest(), true, false));
    // value() gives an empty array for an absent key, so a deleted file fails here just as an
    // overwritten one does.
    EXPECT_EQ(RarFixtures::Tree(dest()).value(QStringLiteral("1002.rar")), "the package's own file");
}

} // namespace
