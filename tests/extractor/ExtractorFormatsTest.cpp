/*
 * Packs entry lists in four archive forms, runs the extractor on each and compares the exit code,
 * the unpacked tree and everything outside the target. A table of forms drives the two looping
 * tests, so an expectation written once is held against all four; the link test uses the solid
 * form alone. Runs share one target folder, which has to be removed before the next run, or files
 * left by an earlier archive would show up in the later result.
 */
#include "ExtractorFixture.h"
#include "rarpack/Rar5Writer.h"
#include <QFile>
#include <QFileInfo>

using RarFixtures::File;
using RarFixtures::Folder;

namespace {

// The forms a package comes in: RAR 4 as libarchive reads it, stored (contents read straight from
// the archive) or compressed (contents through libarchive's decoder), solid RAR 4 (read through
// unarr) and RAR 5.
enum class Form { Rar4, CompressedRar4, SolidRar4, Rar5 };

struct FormCase {
    const char *name;
    Form form;
    // Length of the block that closes the archive. Chopping exactly this many bytes leaves a file
    // that stops between two entries; another number would cut inside a block and test something
    // else.
    int endBlockSize;
};

const FormCase kForms[] = {
    {"RAR 4", Form::Rar4, 7},
    {"compressed RAR 4", Form::CompressedRar4, 7},
    {"solid RAR 4", Form::SolidRar4, 7},
    {"RAR 5", Form::Rar5, 8},
};

// The entries come by value because the loop marks them; the caller's table is packed again for
// the next form and has to stay unmarked.
QByteArray pack(Form form, std::vector<rarpack::Entry> entries)
{
    if (form == Form::Rar5)
        return QByteArray::fromStdString(rarpack::Pack5(entries));
    for (auto &e : entries) {
        // Or-ing keeps a mark the entry already carried, whatever the form.
        e.solid = e.solid || form == Form::SolidRar4;
        e.compressed = e.compressed || form == Form::CompressedRar4;
    }
    return RarFixtures::Bytes(entries);
}

// A file whose header says folder in its attributes: the readers would make an empty folder of it.
rarpack::Entry fileWithFolderAttributes(rarpack::HostOs host)
{
    rarpack::Entry e = File(QStringLiteral("bin/app.dll"), "contents");
    e.host = host;
    // Octal 040755 is the Unix directory type 040000 with permissions 755, and 0x10 is the DOS
    // directory bit. The host decides how the value is read, so the two are set together.
    e.attributes = host == rarpack::HostOs::Unix ? 040755 : 0x10;
    return e;
}

// The member pointer picks which flag is set, so one helper serves the CRC, header and encryption
// cases. The rest of the package stays good, which ties the expected exit code to this one entry.
std::vector<rarpack::Entry> withAppDll(bool rarpack::Entry::*mark)
{
    auto entries = RarFixtures::GoodPackage();
    for (auto &e : entries)
        if (e.name == "bin/app.dll")
            e.*mark = true;
    return entries;
}

} // namespace

TEST_F(ExtractorTest, EveryFormUnpacksThePackage)
{
    for (const auto &f : kForms) {
        const QString archive = path(QStringLiteral("archives/pkg.rar"));
        writeFile(archive, pack(f.form, RarFixtures::GoodPackage()));
        EXPECT_EQ(extract(archive, target()), 0) << f.name;
        EXPECT_EQ(RarFixtures::Tree(target()), RarFixtures::GoodPackageTree()) << f.name;
        EXPECT_EQ(outsideTarget(), m_before) << f.name;
        QDir(target()).removeRecursively();
    }
}

TEST_F(ExtractorTest, EveryFormIsCheckedAlike)
{
    // A cut of 0 leaves the archive whole, a negative one drops the end block and a positive one
    // drops that many bytes. The folder cases look for a name with a trailing slash, since the
    // wrong result there would be a folder.
    struct Case { const char *name; std::vector<rarpack::Entry> entries; int cut; int code; QString absent; } cases[] = {
        {"contents that fail their CRC", withAppDll(&rarpack::Entry::badDataCrc), 0, 3, QStringLiteral("bin/app.dll")},
        {"a damaged header", withAppDll(&rarpack::Entry::badHeaderCrc), 0, 2, QStringLiteral("bin/app.dll")},
        {"an encrypted file", withAppDll(&rarpack::Entry::encrypted), 0, 2, QStringLiteral("bin/app.dll")},
        {"cut at an entry boundary", RarFixtures::GoodPackage(), -1, 2, QStringLiteral("config.xml")},
        {"cut inside a file", RarFixtures::GoodPackage(), 40000, 2, QStringLiteral("说明.txt")},
        {"a name climbing out", {File(QStringLiteral("../outside/x"), "e")}, 0, 2, QString()},
        {"an absolute name", {File(outside() + QStringLiteral("/x"), "e")}, 0, 2, QString()},
        {"no entry", {}, 0, 10, QString()},
        {"a file with a folder's DOS attributes", {fileWithFolderAttributes(rarpack::HostOs::Win32)}, 0, 2,
         QStringLiteral("bin/app.dll/")},
        {"a file with a folder's Unix mode", {fileWithFolderAttributes(rarpack::HostOs::Unix)}, 0, 2,
         QStringLiteral("bin/app.dll/")},
    };
    for (const auto &f : kForms) {
        for (auto &c : cases) {
            const QString label = QStringLiteral("%1, %2").arg(QLatin1String(f.name), QLatin1String(c.name));
            QByteArray bytes = pack(f.form, c.entries);
            // With a cut of -1, RAR 4 loses 7 bytes and RAR 5 loses 8. QByteArray::chop empties an
            // array shorter than the count, so the package must stay above 40000 bytes in every
            // form for that case to cut inside a file.
            if (c.cut < 0)
                bytes.chop(f.endBlockSize);
            else if (c.cut > 0)
                bytes.chop(c.cut);
            const QString archive = path(QStringLiteral("archives/bad.rar"));
            writeFile(archive, bytes);
            EXPECT_EQ(extract(archive, target()), c.code) << qPrintable(label);
            EXPECT_EQ(outsideTarget(), m_before) << qPrintable(label);
            if (!c.absent.isEmpty()) {
                EXPECT_FALSE(RarFixtures::Tree(target()).contains(c.absent)) << qPrintable(label);
            }
            QDir(target()).removeRecursively();
        }
    }
}

TEST_F(ExtractorTest, SolidArchivesKeepTheLinkChecks)
{
    // From AppService/A1 the link leads two levels up to the work folder, so writing up/x through
    // it would put x where outsideTarget() sees it.
    auto escape = std::vector<rarpack::Entry>{RarFixtures::Symlink(QStringLiteral("up"), QStringLiteral("../..")),
                                              File(QStringLiteral("up/x"), "e")};
    auto inside = std::vector<rarpack::Entry>{File(QStringLiteral("config.xml"), "c"),
                                              RarFixtures::Symlink(QStringLiteral("cfg"), QStringLiteral("config.xml"))};
    const QString archive = path(QStringLiteral("archives/solid.rar"));
    writeFile(archive, pack(Form::SolidRar4, escape));
    EXPECT_NE(extract(archive, target()), 0);
    EXPECT_EQ(outsideTarget(), m_before);
    QDir(target()).removeRecursively();

    writeFile(archive, pack(Form::SolidRar4, inside));
    EXPECT_EQ(extract(archive, target()), 0);
    // The tree shows a link as an arrow and its target, so this also proves that cfg was not
    // unpacked as a copy.
    EXPECT_EQ(RarFixtures::Tree(target()).value(QStringLiteral("cfg")), "-> config.xml");
}
