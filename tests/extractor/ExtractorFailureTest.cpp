/*
 * Runs the extractor on damaged, hostile and unusual archives and checks its exit code and what it
 * leaves on disk. The tests build an archive, extract it into the target folder and compare the
 * result with the expected code. Many then compare everything outside the target with the snapshot
 * m_before, since a refusal is worth little if a file has already been written there. Expected
 * codes are 2 for a refused or malformed archive, 3 for contents that fail their checksum, 6 for
 * an archive that cannot be opened, 7 for a wrong command line and 9 for a path that cannot be
 * written.
 */
#include "ExtractorFixture.h"
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using RarFixtures::Bad;
using RarFixtures::File;
using RarFixtures::Folder;
using RarFixtures::Symlink;

TEST_F(ExtractorTest, DamagedArchivesFail)
{
    // Only damaged contents give 3: the headers are still readable there, so the fault shows when
    // the unpacked data is checked. Damage to the structure itself gives 2.
    struct Case { const char *name; Bad kind; int code; } cases[] = {
        {"empty file", Bad::Empty, 2},
        {"truncated", Bad::Truncated, 2},
        {"corrupt contents", Bad::CorruptCrc, 3},
        {"corrupt header", Bad::CorruptHeader, 2},
    };
    for (const auto &c : cases) {
        const QString archive = path(QStringLiteral("archives/%1.rar").arg(QString::fromLatin1(c.name)));
        ASSERT_TRUE(RarFixtures::WriteBad(archive, c.kind)) << c.name;
        EXPECT_EQ(extract(archive, target()), c.code) << c.name;
    }
    EXPECT_EQ(outsideTarget(), m_before);
}

TEST_F(ExtractorTest, ABrokenFileIsNotLeftBehind)
{
    const QString archive = path(QStringLiteral("archives/crc.rar"));
    ASSERT_TRUE(RarFixtures::WriteBad(archive, Bad::CorruptCrc));
    EXPECT_EQ(extract(archive, target()), 3);
    const auto tree = RarFixtures::Tree(target());
    EXPECT_FALSE(tree.contains(QStringLiteral("bin/app.dll")));
    // Entries are written as they are read, and a failure takes back the broken file alone, not
    // the whole extraction.
    EXPECT_EQ(tree.value(QStringLiteral("config.xml")), RarFixtures::GoodPackageTree().value(QStringLiteral("config.xml")))
        << "entries before the broken one stay";
}

TEST_F(ExtractorTest, ALinkWhoseTargetFailsItsCheckIsNotMade)
{
    rarpack::Entry link = Symlink(QStringLiteral("lib/current"), QStringLiteral("../config.xml"));
    // The data of a link entry is the path it points to, so the checksum must be tested before the
    // link is created. The path itself stays inside the target, which leaves the checksum as the
    // only reason to fail.
    link.badDataCrc = true;
    const QString archive = path(QStringLiteral("archives/link.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, {File(QStringLiteral("config.xml"), "c"), link}));
    EXPECT_EQ(extract(archive, target()), 3);
    EXPECT_FALSE(RarFixtures::Tree(target()).contains(QStringLiteral("lib/current")));
}

TEST_F(ExtractorTest, ABrokenFileIsRemovedWhateverTheShapeOfItsName)
{
    // The disk writer tidies these names; the removal must still find the file it made.
    struct Case { const char *name; QString entry; QString made; } cases[] = {
        {"trailing slash", QStringLiteral("z/"), QStringLiteral("z")},
        {"trailing dot step", QStringLiteral("z/."), QStringLiteral("z")},
        {"dot steps and doubled slashes", QStringLiteral("./d//./z"), QStringLiteral("d/z")},
    };
    for (const auto &c : cases) {
        rarpack::Entry broken = File(c.entry, "contents");
        broken.badDataCrc = true;
        const QString archive = path(QStringLiteral("archives/broken.rar"));
        ASSERT_TRUE(RarFixtures::Write(archive, {File(QStringLiteral("config.xml"), "c"), broken})) << c.name;
        EXPECT_EQ(extract(archive, target()), 3) << c.name;
        // Removing by the raw name would miss the file: "z/" asks for a folder, while the writer
        // made a plain file "z". The removal has to use the same tidied path as the writer.
        EXPECT_FALSE(RarFixtures::Tree(target()).contains(c.made)) << c.name;
    }
}

TEST_F(ExtractorTest, NotAnArchiveFails)
{
    const QString archive = path(QStringLiteral("archives/text.rar"));
    writeFile(archive, "just text, not an archive");
    EXPECT_EQ(extract(archive, target()), 2);
    // These six bytes are the RAR 4 signature without its closing zero byte, so a matching
    // beginning is not enough.
    writeFile(archive, "Rar!\x1a\x07");
    EXPECT_EQ(extract(archive, target()), 2);
}

TEST_F(ExtractorTest, MissingArchiveOrUnusableTargetFails)
{
    EXPECT_EQ(extract(path(QStringLiteral("archives/missing.rar")), target()), 6);
    // A folder exists but cannot be read as a file, so it counts as an archive that cannot be
    // opened and not as a malformed one.
    EXPECT_EQ(extract(path(QStringLiteral("archives")), target()), 6) << "a folder is no archive";

    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    writeFile(path(QStringLiteral("a-file")), "x");
    // The archive is good in these cases, so the code can only come from the target: first a file
    // stands in its place, then a file stands where its parent folder should be.
    EXPECT_EQ(extract(archive, path(QStringLiteral("a-file"))), 9);
    EXPECT_EQ(extract(archive, path(QStringLiteral("a-file/below"))), 9);
    EXPECT_EQ(extract(archive, QString()), 9);
}

TEST_F(ExtractorTest, EntriesThatLeaveTheTargetAreRefused)
{
    struct Case { const char *name; Bad kind; } cases[] = {
        {"dot dot", Bad::DotDot},
        {"absolute", Bad::Absolute},
        {"drive", Bad::DriveAbsolute},
        {"link outside", Bad::LinkOutside},
    };
    for (const auto &c : cases) {
        const QString archive = path(QStringLiteral("archives/%1.rar").arg(QString::fromLatin1(c.name)));
        ASSERT_TRUE(RarFixtures::WriteBad(archive, c.kind, outside())) << c.name;
        EXPECT_EQ(extract(archive, target()), 2) << c.name;
        // Compared after every case, so that a write outside is blamed on the entry that caused
        // it.
        EXPECT_EQ(outsideTarget(), m_before) << c.name;
    }
}

TEST_F(ExtractorTest, EscapesInOtherShapesAreRefused)
{
    // Some of these paths look harmless as text. "here/.." seems to end in the target, but "here"
    // is a link to the target itself, so on disk the path leads to its parent. In the nested case
    // the link sits two folders deep and climbs three, one more than it may. The cases with a link
    // also add a file below it, which would land outside if the link were made and followed.
    struct Case { const char *name; std::vector<rarpack::Entry> entries; } cases[] = {
        {"climbing after a folder", {File(QStringLiteral("a/../../outside/x"), "e")}},
        {"backslashes", {File(QStringLiteral("..\\outside\\x"), "e")}},
        {"link climbing", {Symlink(QStringLiteral("up"), QStringLiteral("../..")), File(QStringLiteral("up/x"), "e")}},
        {"link to the root", {Symlink(QStringLiteral("root"), QStringLiteral("/")), File(QStringLiteral("root/x"), "e")}},
        {"link through a link", {Symlink(QStringLiteral("here"), QStringLiteral(".")),
                                 Symlink(QStringLiteral("parent"), QStringLiteral("here/..")),
                                 File(QStringLiteral("parent/x"), "e")}},
        {"nested link climbing", {Symlink(QStringLiteral("a/b/up"), QStringLiteral("../../..")),
                                  File(QStringLiteral("a/b/up/x"), "e")}},
    };
    for (auto &c : cases) {
        const QString archive = path(QStringLiteral("archives/%1.rar").arg(QString::fromLatin1(c.name)));
        ASSERT_TRUE(RarFixtures::Write(archive, c.entries)) << c.name;
        // Any failure will do here; what counts is that the run does not report success and that
        // nothing outside has changed.
        EXPECT_NE(extract(archive, target()), 0) << c.name;
        EXPECT_EQ(outsideTarget(), m_before) << c.name;
    }
}

TEST_F(ExtractorTest, OddNamesStayInsideTheTarget)
{
    rarpack::Entry unixBackslashes = File(QStringLiteral("..\\x"), "e");
    // The host system is set because it can decide how a backslash in a name is read. This name
    // must be refused for a Unix archive too.
    unixBackslashes.host = rarpack::HostOs::Unix;
    // Code 0 means the name is odd but usable, and `made` is then the file that must exist. The
    // explicit length 17 keeps the zero byte and the climbing path after it in the string, of
    // which only "a" may be used. A step of 300 letters is longer than common file systems allow,
    // and "c/x" needs a folder where the file "c" was just written; both give 9.
    struct Case { const char *name; std::vector<rarpack::Entry> entries; int code; QString made; } cases[] = {
        {"control characters", {File(QStringLiteral("a\nb\x01\t.txt"), "e")}, 0, QStringLiteral("a\nb\x01\t.txt")},
        {"name cut at a zero byte", {File(QString::fromLatin1("a\0../../outside/x", 17), "e")}, 0, QStringLiteral("a")},
        {"one step too long", {File(QString(300, QLatin1Char('n')), "e")}, 9, QString()},
        {"backslashes from a Unix archive", {unixBackslashes}, 2, QString()},
        {"parent is a file of the archive", {File(QStringLiteral("c"), "c"), File(QStringLiteral("c/x"), "e")}, 9,
         QString()},
        // The target starts empty: a file or link of its own name must not take its place.
        {"file named by the target itself", {File(QStringLiteral("."), "e")}, 2, QString()},
        {"file named by the target with slashes", {File(QStringLiteral("./"), "e")}, 2, QString()},
        {"link named by the target itself", {Symlink(QStringLiteral("./."), QStringLiteral("x"))}, 2, QString()},
        {"folder named by the target itself", {Folder(QStringLiteral(".")), File(QStringLiteral("x"), "e")}, 0,
         QStringLiteral("x")},
    };
    for (auto &c : cases) {
        const QString archive = path(QStringLiteral("archives/odd.rar"));
        ASSERT_TRUE(RarFixtures::Write(archive, c.entries)) << c.name;
        EXPECT_EQ(extract(archive, target()), c.code) << c.name;
        EXPECT_EQ(outsideTarget(), m_before) << c.name;
        // Cases without an expected file are judged by exit code and outside snapshot alone.
        if (!c.made.isEmpty()) {
            EXPECT_TRUE(QFileInfo(target() + QLatin1Char('/') + c.made).isFile()) << c.name;
        }
        // Every case needs an empty target. With leftovers in it, a file named "." would meet a
        // filled folder, which is an easier case than the one meant here.
        QDir(target()).removeRecursively();
    }
}

TEST_F(ExtractorTest, PathsThroughWhatIsInTheTargetAreNotFollowed)
{
    // A link or a file where the package needs a folder, with no folder entry to replace it.
    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    // The entry "res/x" implies the folder "res" without listing it, so whatever already stands at
    // "res" decides the outcome.
    ASSERT_TRUE(RarFixtures::Write(archive, {File(QStringLiteral("config.xml"), "c"), File(QStringLiteral("res/x"), "e")}));
    ASSERT_TRUE(QDir().mkpath(target()));
    // Followed blindly, this link would put the package's file "x" into the outside folder.
    ASSERT_TRUE(QFile::link(outside(), target() + QStringLiteral("/res")));
    EXPECT_NE(extract(archive, target()), 0);
    EXPECT_EQ(outsideTarget(), m_before);

    // Removing a symbolic link deletes the link alone, so the outside folder stays as it was for
    // the second half.
    QFile::remove(target() + QStringLiteral("/res"));
    writeFile(target() + QStringLiteral("/res"), "a file");
    EXPECT_NE(extract(archive, target()), 0);
    // The file in the way keeps its contents: it is neither replaced by a folder nor overwritten.
    EXPECT_EQ(RarFixtures::Tree(target()).value(QStringLiteral("res")), "a file");
}

TEST_F(ExtractorTest, LinksAlreadyInTheTargetAreReplacedNotWrittenThrough)
{
    // Links left in the app's folder cannot carry the package's files outside.
    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    ASSERT_TRUE(QDir().mkpath(target()));
    ASSERT_TRUE(QFile::link(outside(), target() + QStringLiteral("/res")));
    ASSERT_TRUE(QFile::link(outside() + QStringLiteral("/keep.txt"), target() + QStringLiteral("/config.xml")));
    // A hard link shares the outside file's contents: writing into it would change that file.
    ASSERT_EQ(::link(QFile::encodeName(outside() + QStringLiteral("/keep.txt")).constData(),
                     QFile::encodeName(target() + QStringLiteral("/说明.txt")).constData()),
              0);
    EXPECT_EQ(extract(archive, target()), 0);
    EXPECT_EQ(outsideTarget(), m_before);
    // The whole tree must match the package, so the links planted above have given way to real
    // files and folders and not merely been skipped.
    EXPECT_EQ(RarFixtures::Tree(target()), RarFixtures::GoodPackageTree());
}

TEST_F(ExtractorTest, OnlyTheOneCommandLineFormIsAccepted)
{
    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    const QString dest = target();
    // Order, case and number of arguments all count. The "switch missing" case is padded with "y"
    // to five arguments, so it cannot be refused by its count alone.
    struct Case { const char *name; QStringList args; } cases[] = {
        {"nothing", {}},
        {"command only", {QStringLiteral("x")}},
        {"target missing", {QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"), archive}},
        {"other command", {QStringLiteral("e"), QStringLiteral("-o+"), QStringLiteral("-inul"), archive, dest}},
        {"no overwrite", {QStringLiteral("x"), QStringLiteral("-o-"), QStringLiteral("-inul"), archive, dest}},
        {"switch missing", {QStringLiteral("x"), QStringLiteral("-o+"), archive, dest, QStringLiteral("y")}},
        {"switches swapped", {QStringLiteral("x"), QStringLiteral("-inul"), QStringLiteral("-o+"), archive, dest}},
        {"one more argument", {QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"), archive, dest,
                               QStringLiteral("extra")}},
        {"upper case", {QStringLiteral("X"), QStringLiteral("-O+"), QStringLiteral("-INUL"), archive, dest}},
    };
    for (const auto &c : cases) {
        QByteArray out;
        EXPECT_EQ(run(c.args, &out), 7) << c.name;
        EXPECT_EQ(out, QByteArray()) << c.name;
    }
    // All cases share this target and none may create it, so one check after the loop covers them
    // all.
    EXPECT_FALSE(QFileInfo::exists(dest)) << "a refused command line writes nothing";
}

TEST_F(ExtractorTest, DevicesAndPipesAreRefused)
{
    // These are Unix modes in octal: the leading digits give the file type, 001 for a pipe, 002
    // for a character device and 006 for a block device, and 644 gives the permissions.
    struct Case { const char *name; uint32_t mode; } cases[] = {
        {"pipe", 0010644}, {"character device", 0020644}, {"block device", 0060644},
    };
    for (const auto &c : cases) {
        rarpack::Entry special = File(QStringLiteral("special"), QByteArray());
        // The attributes are meant as a Unix mode, so the entry must name Unix as its host.
        special.host = rarpack::HostOs::Unix;
        special.attributes = c.mode;
        const QString archive = path(QStringLiteral("archives/special.rar"));
        ASSERT_TRUE(RarFixtures::Write(archive, {File(QStringLiteral("config.xml"), "c"), special})) << c.name;
        EXPECT_EQ(extract(archive, target()), 2) << c.name;
        // The exit code alone would not show whether a special file, or a plain one in its place,
        // was made before the refusal.
        EXPECT_FALSE(RarFixtures::Tree(target()).contains(QStringLiteral("special"))) << c.name;
    }
}
