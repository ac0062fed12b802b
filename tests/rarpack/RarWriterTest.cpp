/*
 * Checks the RAR writer by packing entries in memory and reading them back with libarchive, an
 * independent reader. Fixed blocks and checksums are also compared byte by byte, since a reader
 * could tolerate small deviations. Entries can be given deliberately wrong checksums, which shows
 * what a reader notices. The last test writes a package to disk and has bsdtar, where installed,
 * unpack it into a folder whose tree is compared.
 */
#include "rarpack/Crc32.h"
#include "rarpack/RarWriter.h"
#include "support/RarFixtures.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <memory>

using rarpack::Entry;

namespace {

struct ReadEntry {
    std::string name;
    int type = 0;
    std::string data; // contents, or the link's target
};

struct ReadResult {
    std::vector<ReadEntry> entries;
    bool ok = true; // false: the reader stopped with an error
};

// Reads an archive with libarchive, the reader the extractor is built on.
ReadResult readBack(const std::string &bytes)
{
    ReadResult result;
    // The deleter frees the reader on every return path below.
    std::unique_ptr<archive, int (*)(archive *)> a(archive_read_new(), &archive_read_free);
    // Only the RAR format is enabled, so bytes that resemble another format cannot be accepted by
    // mistake.
    archive_read_support_format_rar(a.get());
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        result.ok = false;
        return result;
    }
    archive_entry *e = nullptr;
    int r;
    // Anything but ARCHIVE_OK ends the loop, a mere warning included. Only ARCHIVE_EOF counts as a
    // proper end below, so this reading is stricter than libarchive requires.
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        ReadEntry re;
        // libarchive returns null when it has no name to give, and a std::string must not be built
        // from null.
        re.name = archive_entry_pathname_utf8(e) ? archive_entry_pathname_utf8(e) : "";
        re.type = archive_entry_filetype(e);
        if (const char *link = archive_entry_symlink_utf8(e))
            re.data = link;
        char buf[8192];
        la_ssize_t n;
        // Appending by count keeps zero bytes in the contents.
        while ((n = archive_read_data(a.get(), buf, sizeof buf)) > 0)
            re.data.append(buf, size_t(n));
        // A negative count is a read error. Entries completed earlier stay in the result, but the
        // broken one is not added.
        if (n < 0) {
            result.ok = false;
            return result;
        }
        result.entries.push_back(re);
    }
    result.ok = r == ARCHIVE_EOF;
    return result;
}

} // namespace

TEST(Crc32, MatchesTheStandardCheckValue)
{
    EXPECT_EQ(rarpack::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(rarpack::Crc32("", 0), 0u);
    // Continuing over chunks of any size gives the value of the whole.
    const std::string text = "The quick brown fox jumps over the lazy dog, twice over and then some.";
    // The checksum of the first part is handed in as the start for the second. Cuts at 0 and at
    // the full length leave one part empty, which must change nothing.
    for (size_t cut : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(33), text.size()})
        EXPECT_EQ(rarpack::Crc32(text.data() + cut, text.size() - cut, rarpack::Crc32(text.data(), cut)),
                  rarpack::Crc32(text.data(), text.size()))
            << cut;
}

TEST(RarWriter, FixedBlocksHaveTheirKnownBytes)
{
    const std::string empty = rarpack::Pack({});
    // Signature, the archive header (checksum 0x90CF) and the end block (checksum 0x3DC4).
    EXPECT_EQ(empty, std::string("Rar!\x1a\x07\x00" "\xcf\x90\x73\x00\x00\x0d\x00\x00\x00\x00\x00\x00\x00"
                                 "\xc4\x3d\x7b\x00\x40\x07\x00", 27));
}

TEST(RarWriter, EntriesReadBackExactly)
{
    // Far larger than the 8192-byte read buffer, so the contents must be put together from several
    // reads.
    std::string big(300000, '\0');
    // i * 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern, so lost or
    // swapped blocks show up. At i = 251 the sum is 1757 + 1 = 1758, stored as the low byte 0xDE.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    struct Case { const char *name; Entry entry; std::string expectedName; int type; std::string data; };
    std::vector<Case> cases = {
        {"ascii file", RarFixtures::File(QStringLiteral("config.xml"), "<x/>"), "config.xml", AE_IFREG, "<x/>"},
        {"nested path", RarFixtures::File(QStringLiteral("a/b/c.txt"), "abc"), "a/b/c.txt", AE_IFREG, "abc"},
        {"chinese name", RarFixtures::File(QStringLiteral("图标/应用程序.txt"), "中文"), "图标/应用程序.txt", AE_IFREG,
         "中文"},
        {"mixed name of five units and more", RarFixtures::File(QStringLiteral("ab中c d文e.txt"), "m"),
         "ab中c d文e.txt", AE_IFREG, "m"},
        {"latin-1 range", RarFixtures::File(QStringLiteral("café ü.txt"), "é"), "café ü.txt", AE_IFREG, "é"},
        {"outside the basic plane", RarFixtures::File(QStringLiteral("a😀.txt"), "e"), "a😀.txt", AE_IFREG, "e"},
        {"empty file", RarFixtures::File(QStringLiteral("empty.bin"), QByteArray()), "empty.bin", AE_IFREG, ""},
        {"large file", RarFixtures::File(QStringLiteral("big.bin"), QByteArray::fromStdString(big)), "big.bin",
         AE_IFREG, big},
        {"folder", RarFixtures::Folder(QStringLiteral("res/图标")), "res/图标", AE_IFDIR, ""},
        {"link", RarFixtures::Symlink(QStringLiteral("lib/link"), QStringLiteral("../config.xml")), "lib/link",
         AE_IFLNK, "../config.xml"},
    };
    for (const auto &c : cases) {
        // Each entry is first packed alone, so that a failure names the case that caused it.
        const ReadResult r = readBack(rarpack::Pack({c.entry}));
        ASSERT_TRUE(r.ok) << c.name;
        // Must stop the test on a mismatch, because the lines below index the first entry.
        ASSERT_EQ(r.entries.size(), 1u) << c.name;
        EXPECT_EQ(r.entries[0].name, c.expectedName) << c.name;
        EXPECT_EQ(r.entries[0].type, c.type) << c.name;
        EXPECT_EQ(r.entries[0].data, c.data) << c.name;
    }
    // All of them in one archive, in order.
    std::vector<Entry> all;
    for (const auto &c : cases)
        all.push_back(c.entry);
    // The reader finds each header by the sizes recorded before it, so one wrong size would upset
    // all later entries.
    const ReadResult r = readBack(rarpack::Pack(all));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(r.entries[i].name, cases[i].expectedName);
}

TEST(RarWriter, UnsafeNamesAreWrittenAsGiven)
{
    // Fixtures need them: the writer never cleans a name.
    const ReadResult r = readBack(rarpack::Pack({RarFixtures::File(QStringLiteral("../x"), "1"),
                                                 RarFixtures::File(QStringLiteral("/tmp/abs"), "2"),
                                                 RarFixtures::File(QStringLiteral("C:/x"), "3")}));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[0].name, "../x");
    EXPECT_EQ(r.entries[1].name, "/tmp/abs");
    EXPECT_EQ(r.entries[2].name, "C:/x");
}

TEST(RarWriter, TheLongestNameFitsTheHeaderAndOneMoreIsRefused)
{
    std::string longest;
    // The limit is 65535 - 32 = 65503 bytes, what a 16-bit header size leaves beside 32 fixed
    // bytes. A slash at index 99, 199 and so on keeps each part at 99 characters, and the last
    // character, at index 65502, is an 'n'.
    while (longest.size() < 0xFFFF - 32)
        longest += longest.size() % 100 == 99 ? '/' : 'n';
    Entry e = RarFixtures::File(QString(), "x");
    e.name = longest;
    const ReadResult r = readBack(rarpack::Pack({e}));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].name, longest);
    // Now 65504 bytes: the writer must throw, not let the 16-bit size wrap round.
    e.name += 'n';
    EXPECT_THROW(rarpack::Pack({e}), std::length_error);
}

TEST(RarWriter, DamagedArchivesFailToRead)
{
    const std::string good = rarpack::Pack(RarFixtures::GoodPackage());
    // Proves the undamaged package readable first, so the failure of its first half below comes
    // from the cut.
    ASSERT_TRUE(readBack(good).ok);
    Entry badHeader = RarFixtures::File(QStringLiteral("a.txt"), "abc");
    badHeader.badHeaderCrc = true;
    EXPECT_FALSE(readBack(rarpack::Pack({badHeader})).ok);
    EXPECT_FALSE(readBack(good.substr(0, good.size() / 2)).ok);
    EXPECT_FALSE(readBack(std::string()).ok);
}

TEST(RarWriter, BadDataCrcChangesOnlyTheRecordedChecksum)
{
    Entry e = RarFixtures::File(QStringLiteral("a.txt"), "abc");
    const std::string good = rarpack::Pack({e});
    e.badDataCrc = true;
    const std::string bad = rarpack::Pack({e});
    // The loop below indexes both strings by one length, so equal sizes are a precondition.
    ASSERT_EQ(good.size(), bad.size());
    // The file header starts after the 20 bytes of signature and archive header; its CRC-32 sits
    // at offset 16 of it, and the header's own checksum (first two bytes) covers it.
    size_t differing = 0;
    for (size_t i = 0; i < good.size(); ++i)
        differing += good[i] != bad[i];
    // Two bytes of header checksum and four of CRC-32, which means that every byte of both fields
    // has to change.
    EXPECT_EQ(differing, 2u + 4u);
    // The position is 20 + 16 = 36, and the value 0x352441C2 is stored low byte first.
    EXPECT_EQ(good.substr(36, 4), std::string("\xc2\x41\x24\x35", 4)); // CRC-32 of "abc"
    EXPECT_TRUE(readBack(bad).ok); // caught by the extractor, which checks contents itself
}

TEST(RarWriter, BsdtarUnpacksThePackage)
{
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    if (bsdtar.isEmpty())
        GTEST_SKIP() << "bsdtar is not installed";
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("p.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    const QString out = dir.filePath(QStringLiteral("out"));
    // bsdtar's -C changes into the folder and does not create it, so it has to exist beforehand.
    ASSERT_TRUE(QDir().mkpath(out));
    // Blocks until bsdtar has ended, so the tree is complete when compared. A failed start gives a
    // negative result and fails here too.
    EXPECT_EQ(QProcess::execute(bsdtar, {QStringLiteral("-xf"), archive, QStringLiteral("-C"), out}), 0);
    EXPECT_EQ(RarFixtures::Tree(out), RarFixtures::GoodPackageTree());
}
