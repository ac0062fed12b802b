#include "ExtractorFixture.h"
#include <QFile>
#include <QFileInfo>

using RarFixtures::File;
using RarFixtures::Folder;

namespace {

QByteArray smallPackage()
{
    return RarFixtures::Bytes({File(QStringLiteral("config.xml"), "<c/>"), Folder(QStringLiteral("res/图标")),
                               File(QStringLiteral("res/图标/应用.png"), "png"), File(QStringLiteral("e.txt"), "")});
}

} // namespace

// Whatever the damage, the extractor ends with a failure: it neither hangs nor crashes, and
// never reports a damaged archive as unpacked.
TEST_F(ExtractorTest, CutAtAnyLengthFails)
{
    const QByteArray whole = smallPackage();
    const QString archive = path(QStringLiteral("archives/cut.rar"));
    for (qsizetype n = 0; n < whole.size(); ++n) {
        writeFile(archive, whole.left(n));
        EXPECT_EQ(extract(archive, target()), 2) << "cut to " << n << " of " << whole.size() << " bytes";
    }
    writeFile(archive, whole);
    EXPECT_EQ(extract(archive, target()), 0);
    EXPECT_EQ(outsideTarget(), m_before);
}

TEST_F(ExtractorTest, AnyChangedByteFails)
{
    const QByteArray whole = smallPackage();
    const QString archive = path(QStringLiteral("archives/changed.rar"));
    for (qsizetype i = 0; i < whole.size(); ++i) {
        QByteArray changed = whole;
        changed[i] = char(changed[i] ^ 0x55);
        writeFile(archive, changed);
        const int code = extract(archive, target());
        EXPECT_TRUE(code == 2 || code == 3) << "byte " << i << " changed: exit code " << code;
    }
    EXPECT_EQ(outsideTarget(), m_before);
}

TEST_F(ExtractorTest, OtherFormatsAreRefused)
{
    // RAR 5 and a RAR 4 signature after other bytes (a self-extractor) are not package formats.
    const QString archive = path(QStringLiteral("archives/other.rar"));
    writeFile(archive, QByteArray("Rar!\x1a\x07\x01\x00", 8) + smallPackage().mid(7));
    EXPECT_EQ(extract(archive, target()), 2);
    writeFile(archive, QByteArray("MZ stub") + smallPackage());
    EXPECT_EQ(extract(archive, target()), 2);
    EXPECT_FALSE(QFileInfo::exists(target()));
}

TEST_F(ExtractorTest, HeaderSizesThatLeadBackOrPastTheEndFail)
{
    // A file header whose 64-bit data size, added to its position, wraps around to the header
    // itself, or points past the end of the file; the end block follows at once.
    const QByteArray good = RarFixtures::Bytes({});
    const QByteArray start = good.left(20), endBlock = good.mid(20);
    struct Case { const char *name; quint32 low; quint32 high; } cases[] = {
        {"back to itself", 0xFFFFFFF9u, 0xFFFFFFFFu},
        {"back before itself", 0xFFFFFF00u, 0xFFFFFFFFu},
        {"past the end", 0x00001000u, 0},
        {"far past the end", 0, 0x7FFFFFFFu},
    };
    for (const auto &c : cases) {
        QByteArray header(40, '\0');
        header[2] = char(0x74);
        header[3] = char(0x00);
        header[4] = char(0x81); // data follows, 64-bit sizes
        header[5] = char(7);
        for (int i = 0; i < 4; ++i) {
            header[7 + i] = char(c.low >> (8 * i));
            header[32 + i] = char(c.high >> (8 * i));
        }
        const QString archive = path(QStringLiteral("archives/sizes.rar"));
        writeFile(archive, start + header + endBlock);
        QByteArray out;
        EXPECT_EQ(run({QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"), archive, target()}, &out), 2)
            << c.name;
        EXPECT_EQ(out, QByteArray()) << c.name;
    }
    EXPECT_EQ(outsideTarget(), m_before);
}

// Archives found by fuzzing whose headers the extractor's own reader and the unpacking reader
// take differently: the unpacking reader ends early, so a file the headers list is not made.
TEST_F(ExtractorTest, FilesTheReaderLeavesOutFail)
{
    struct Case { const char *name; const char *hex; } cases[] = {
        {"RAR 5: a folder, then a file without a name the reader takes for the end",
         "526172211a070100bd1ec0bd1002020003001080009265000002737562a31adfc81a0202000092030500000000000bd80000"
         "0000030973756500000319b23a3503050000"},
    };
    for (const auto &c : cases) {
        const QString archive = path(QStringLiteral("archives/found.rar"));
        writeFile(archive, QByteArray::fromHex(c.hex));
        EXPECT_EQ(extract(archive, target()), 2) << c.name;
        EXPECT_EQ(outsideTarget(), m_before) << c.name;
    }
}
