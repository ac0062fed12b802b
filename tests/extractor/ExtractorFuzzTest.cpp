#include "ExtractorFixture.h"
#include "rarpack/Crc32.h"
#include <random>

using RarFixtures::File;
using RarFixtures::Folder;
using RarFixtures::Symlink;

namespace {

quint32 get(const QByteArray &b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// Gives every header whose size still fits a right checksum again, so that changed fields get
// past the reader's header check and reach the parts behind it.
void reseal(QByteArray &b)
{
    qsizetype pos = 7;
    while (pos + 7 <= b.size()) {
        const quint8 type = quint8(b[pos + 2]);
        const quint32 flags = get(b, pos + 3, 2);
        const quint32 headSize = get(b, pos + 5, 2);
        if (headSize < 7 || pos + qsizetype(headSize) > b.size())
            return;
        const quint32 crc = rarpack::Crc32(b.constData() + pos + 2, headSize - 2);
        b[pos] = char(crc & 0xFF);
        b[pos + 1] = char(crc >> 8 & 0xFF);
        if (type == 0x7B)
            return;
        quint64 data = 0;
        if (((flags & 0x8000) || type == 0x74) && headSize >= 11)
            data = get(b, pos + 7, 4);
        if (type == 0x74 && (flags & 0x0100) && headSize >= 40)
            data |= quint64(get(b, pos + 32, 4)) << 32;
        if (data > quint64(b.size()))
            return;
        pos += qsizetype(headSize + data);
    }
}

// One to four changes at random places: a flipped bit, a random byte, a field set to an extreme
// value, bytes cut out or put in, or a byte that means something in a name.
void mutate(std::mt19937 &rng, QByteArray &b)
{
    static const quint32 extremes[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
    static const char nameBytes[] = {'.', '/', '\\', ':', '\0', '\n'};
    const int changes = 1 + int(rng() % 4);
    for (int n = 0; n < changes && !b.isEmpty(); ++n) {
        const qsizetype at = qsizetype(rng() % quint32(b.size()));
        switch (rng() % 6) {
        case 0: b[at] = char(quint8(b[at]) ^ (1u << (rng() % 8))); break;
        case 1: b[at] = char(rng() % 256); break;
        case 2: {
            const quint32 v = extremes[rng() % std::size(extremes)];
            for (int i = 0; i < 4 && at + i < b.size(); ++i)
                b[at + i] = char(v >> (8 * i));
            break;
        }
        case 3: b.remove(at, 1 + qsizetype(rng() % 16)); break;
        case 4: {
            QByteArray extra;
            for (quint32 i = 0, k = 1 + rng() % 16; i < k; ++i)
                extra.append(char(rng() % 256));
            b.insert(at, extra);
            break;
        }
        default: b[at] = nameBytes[rng() % std::size(nameBytes)]; break;
        }
    }
}

} // namespace

// Randomly damaged packages, the same ones on every run: the extractor ends every time, with one
// of its own exit codes, prints nothing (a sanitizer report would show here) and never writes
// beside the target.
TEST_F(ExtractorTest, RandomlyDamagedPackagesNeverEscapeHangOrCrash)
{
    rarpack::Entry unixFile = File(QStringLiteral("u/x.bin"), "unix");
    unixFile.host = rarpack::HostOs::Unix;
    const QByteArray whole = RarFixtures::Bytes(
        {File(QStringLiteral("config.xml"), "<c/>"), Folder(QStringLiteral("res/图标")),
         File(QStringLiteral("res/图标/应用.png"), QByteArray(600, 'p')), File(QStringLiteral("e.txt"), ""),
         Symlink(QStringLiteral("lib/cur"), QStringLiteral("../config.xml")), unixFile});
    const QString archive = path(QStringLiteral("archives/fuzzed.rar"));
    const QList<int> known = {0, 2, 3, 5, 9, 10};
    std::mt19937 rng(20240101u);
    for (int round = 0; round < 150; ++round) {
        QByteArray changed = whole;
        mutate(rng, changed);
        if (rng() % 10 < 7)
            reseal(changed);
        writeFile(archive, changed);
        QByteArray out;
        const int code = run({QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"), archive, target()}, &out);
        EXPECT_TRUE(known.contains(code)) << "round " << round << ": exit code " << code;
        EXPECT_EQ(out, QByteArray()) << "round " << round;
        ASSERT_EQ(outsideTarget(), m_before) << "round " << round;
    }
}
