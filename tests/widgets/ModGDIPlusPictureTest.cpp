/*
 * Checks picture loading from a file path and from bytes in memory, using a small PNG built at run
 * time and written into a temporary directory that goes away with each test. Failure is reported
 * as a null image or an empty path. Scaling, transparency and the pictures stored in the program's
 * resources are covered too.
 */
#include "resources/Resources.h"
#include "widgets/ModGDIPlusPicture.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 6 x 4 with a half-transparent column on the right.
QByteArray PngBytes()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(qRgba(200, 10, 10, 255));
    for (int y = 0; y < 4; ++y)
        image.setPixel(5, y, qRgba(0, 0, 255, 100));
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array is complete once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the full path; the file is flushed and closed when f goes out of scope, before the
// caller reads it.
QString Write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

} // namespace

TEST(ModGDIPlusPicture, GetShortPathOfExistingFilesOnly)
{
    QTemporaryDir dir;
    const QString path = Write(dir, "pic.png", PngBytes());
    EXPECT_EQ(GetShortPath(path), QDir::toNativeSeparators(path));
    EXPECT_EQ(GetShortPath(dir.filePath("gone.png")), QString());
    EXPECT_EQ(GetShortPath(""), QString());
    StopGdiPlus(StartGdiPlus()); // nothing to start or stop
}

TEST(ModGDIPlusPicture, ExactSizeOnlyWhenBothSidesAreGiven)
{
    QTemporaryDir dir;
    const QString path = Write(dir, "pic.png", PngBytes());
    // A size counts only if both sides are above zero: 12 x 0 stays 6 x 4, while 3 x 9 is taken
    // literally and gives up the proportions.
    struct Row { int w, h; QSize size; } rows[] = {
        {-1, -1, {6, 4}}, {0, 0, {6, 4}}, {12, 0, {6, 4}}, {0, 12, {6, 4}}, {12, -3, {6, 4}}, {3, 9, {3, 9}}, {1, 1, {1, 1}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(LoadPictureGdiPlus(path, r.w, r.h).size(), r.size) << r.w << " x " << r.h;
}

TEST(ModGDIPlusPicture, PngTransparencyIsKept)
{
    QTemporaryDir dir;
    const QImage fromFile = LoadPictureGdiPlus(Write(dir, "pic.png", PngBytes()), -1, -1);
    const QImage fromBytes = LoadPictureFromBytes(PngBytes());
    for (const QImage &pic : {fromFile, fromBytes}) {
        // Stops here on a null image, since the pixel reads below need a real one.
        ASSERT_FALSE(pic.isNull());
        EXPECT_EQ(qAlpha(pic.pixel(0, 0)), 255);
        // Column 5 is the translucent one; its alpha must come back as 100, neither flattened to
        // 255 nor dropped.
        EXPECT_EQ(qAlpha(pic.pixel(5, 2)), 100);
        EXPECT_EQ(qBlue(pic.pixel(5, 2)), 255);
    }
}

TEST(ModGDIPlusPicture, NoObjectForMissingEmptyOrBadInput)
{
    QTemporaryDir dir;
    EXPECT_TRUE(LoadPictureGdiPlus(dir.filePath("none.png"), -1, -1).isNull());
    EXPECT_TRUE(LoadPictureGdiPlus(QString(), -1, -1).isNull());
    EXPECT_TRUE(LoadPictureGdiPlus(Write(dir, "bad.png", "no picture"), 16, 16).isNull());
    EXPECT_TRUE(LoadPictureFromBytes(QByteArray()).isNull());
    EXPECT_TRUE(LoadPictureFromBytes(QByteArray("GIF89a but nothing else")).isNull());
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so 30 bytes end inside that
    // chunk's checksum.
    EXPECT_TRUE(LoadPictureFromBytes(PngBytes().left(30)).isNull());
}

TEST(ModGDIPlusPicture, IconsAndBitmapsFromTheCatalogueField)
{
    // the image field holds icon or bitmap files; both come back at their own size
    EXPECT_EQ(LoadPictureFromBytes(Resources::Bytes("DEFAULT", "CUSTOM")).size(), QSize(48, 48));
    EXPECT_EQ(LoadPictureFromBytes(Resources::Bytes("APP_BG", "BITMAP")).size(), QSize(56, 56));
    EXPECT_EQ(LoadPictureFromBytes(Resources::Bytes("GO", "CUSTOM")).size(), QSize(16, 16));
}
