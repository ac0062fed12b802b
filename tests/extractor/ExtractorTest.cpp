/*
 * Runs the real extractor on archives written by RarFixtures and compares the resulting folder
 * tree, exit code or output with what is expected. Tests that need only the exit code and the
 * files use extract, which builds one command line; PrintsNothing uses run, which also hands back
 * the output. m_before, recorded in SetUp, shows in the first test that nothing beside the target
 * was touched.
 */
#include "ExtractorFixture.h"
#include <QFile>
#include <QFileInfo>

using RarFixtures::Bad;
using RarFixtures::File;
using RarFixtures::Folder;
using RarFixtures::Symlink;

TEST_F(ExtractorTest, UnpacksAPackageWithItsFolders)
{
    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    EXPECT_EQ(extract(archive, target()), 0);
    EXPECT_EQ(RarFixtures::Tree(target()), RarFixtures::GoodPackageTree());
    EXPECT_EQ(outsideTarget(), m_before);
    EXPECT_TRUE(QFile::exists(archive)) << "deleting the archive is the caller's business";
}

TEST_F(ExtractorTest, PrintsNothing)
{
    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    ASSERT_TRUE(RarFixtures::WriteBad(path(QStringLiteral("archives/bad.rar")), Bad::CorruptCrc));
    QByteArray out;
    EXPECT_EQ(run({QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"), archive, target()}, &out), 0);
    EXPECT_EQ(out, QByteArray());
    // A failing run must be as silent as a good one; the code only has to differ from 0 here.
    EXPECT_NE(run({QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"),
                   path(QStringLiteral("archives/bad.rar")), target()}, &out), 0);
    EXPECT_EQ(out, QByteArray());
}

TEST_F(ExtractorTest, OverwritesWhatExistsAndKeepsTheRest)
{
    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/res")));
    // Longer than the new contents, so a file that is not cut short would show its old tail.
    writeFile(target() + QStringLiteral("/config.xml"), QByteArray(4096, 'o'));
    writeFile(target() + QStringLiteral("/res/empty.txt"), "was not empty");
    // Read-only, so an ordinary user could not open it for writing as it stands; the run has to
    // replace its contents all the same.
    QFile::setPermissions(target() + QStringLiteral("/res/empty.txt"), QFileDevice::ReadOwner);
    writeFile(target() + QStringLiteral("/user.dat"), "kept");

    EXPECT_EQ(extract(archive, target()), 0);
    EXPECT_EQ(extract(archive, target()), 0) << "a second run over its own files";
    auto expected = RarFixtures::GoodPackageTree();
    expected.insert(QStringLiteral("user.dat"), "kept");
    EXPECT_EQ(RarFixtures::Tree(target()), expected);
}

TEST_F(ExtractorTest, AnyArchiveAndTargetPathWorks)
{
    ASSERT_TRUE(QDir().mkpath(target()));
    ASSERT_TRUE(QFile::link(target(), path(QStringLiteral("via-link"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("archives/我的 包;$(x)"))));
    // The paths are relative to the work folder. dest is what the extractor is told, unpacked is
    // where the files must turn up: via-link points at AppService/A1, so via-link/l is read back
    // as AppService/A1/l.
    struct Case { const char *name; QString archive; QString dest; QString unpacked; } cases[] = {
        // Made like UnRAR makes it.
        {"missing target", QStringLiteral("archives/pkg.rar"), QStringLiteral("AppService/A1/新 应用/two words"),
         QStringLiteral("AppService/A1/新 应用/two words")},
        {"blanks, Chinese and shell characters", QStringLiteral("archives/我的 包;$(x)/应用 1&2.rar"),
         QStringLiteral("AppService/A1/目标 `id` |x"), QStringLiteral("AppService/A1/目标 `id` |x")},
        // Links in the target's own path are the system's, not the archive's.
        {"target reached through a link", QStringLiteral("archives/pkg.rar"), QStringLiteral("via-link/l"),
         QStringLiteral("AppService/A1/l")},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(RarFixtures::Write(path(c.archive), RarFixtures::GoodPackage())) << c.name;
        EXPECT_EQ(extract(path(c.archive), path(c.dest)), 0) << c.name;
        EXPECT_EQ(RarFixtures::Tree(path(c.unpacked)), RarFixtures::GoodPackageTree()) << c.name;
    }
}

TEST_F(ExtractorTest, ALinkInsideTheTargetIsMade)
{
    const QString archive = path(QStringLiteral("archives/links.rar"));
    // Seen from lib, ../config.xml is the config.xml at the top of the target, so this link goes
    // up one folder without leaving it.
    ASSERT_TRUE(RarFixtures::Write(archive, {File(QStringLiteral("config.xml"), "c"),
                                             Symlink(QStringLiteral("lib/current"), QStringLiteral("../config.xml")),
                                             Symlink(QStringLiteral("same"), QStringLiteral("./config.xml"))}));
    EXPECT_EQ(extract(archive, target()), 0);
    const auto tree = RarFixtures::Tree(target());
    // Tree shows a link as an arrow and its stored text, so these checks also prove that ./ is
    // kept and not tidied away.
    EXPECT_EQ(tree.value(QStringLiteral("lib/current")), "-> ../config.xml");
    EXPECT_EQ(tree.value(QStringLiteral("same")), "-> ./config.xml");
}

TEST_F(ExtractorTest, AnArchiveWithoutEntriesFails)
{
    const QString archive = path(QStringLiteral("archives/none.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, {}));
    // A readable archive with nothing in it is no success: the caller gets 10, not 0.
    EXPECT_EQ(extract(archive, target()), 10);
}
