#include "platform/picture/CMemoryDC.h"
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Picture;

namespace {

QByteArray Encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write is reported but does not stop the test, so the caller may then go on with
    // incomplete bytes.
    EXPECT_TRUE(writer.write(image)) << format << " " << writer.errorString().toStdString();
    return bytes;
}

// 4 x 2: red, green, blue, half-transparent white on the top row; black below.
QImage Sample()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(0xFF000000);
    image.setPixel(0, 0, 0xFFFF0000);
    image.setPixel(1, 0, 0xFF00FF00);
    image.setPixel(2, 0, 0xFF0000FF);
    // ARGB32 is not premultiplied, so the white keeps its full colour values beside the alpha of
    // 0x80.
    image.setPixel(3, 0, 0x80FFFFFF);
    return image;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when this function returns, so callers can open it straight
    // away.
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(PictureColour, HostLongsAreBlueGreenRed)
{
    EXPECT_EQ(FromBGR(0xFF), QColor(255, 0, 0));
    EXPECT_EQ(FromBGR(0xC3C3C3), QColor(195, 195, 195));
    // Red sits in the lowest byte: 0xDA7003 splits into blue 0xDA = 218, green 0x70 = 112 and red
    // 0x03 = 3.
    EXPECT_EQ(FromBGR(0xDA7003), QColor(3, 112, 218));
    EXPECT_EQ(ToBGR(QColor(3, 112, 218)), 0xDA7003u);
    EXPECT_EQ(RGB(255, 0, 255), 0xFF00FFu);
}

TEST(PictureDecode, EveryFormatTheCallersHandIn)
{
    const QImage sample = Sample();
    // alpha marks the formats that must keep transparency. exact is false for JPEG, whose lossy
    // compression may shift colours.
    struct Case { const char *format; bool alpha; bool exact; } cases[] = {
        {"png", true, true}, {"bmp", false, true}, {"ico", true, true}, {"jpg", false, false},
    };
    for (const auto &c : cases) {
        const QImage image = Decode(Encode(sample, c.format));
        ASSERT_FALSE(image.isNull()) << c.format;
        EXPECT_EQ(image.size(), QSize(4, 2)) << c.format;
        // The result has this one format even for files without alpha, so callers can read pixels
        // in the same way.
        EXPECT_EQ(image.format(), QImage::Format_ARGB32) << c.format;
        if (c.exact) {
            EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u) << c.format;
        }
        if (c.alpha) {
            EXPECT_NEAR(qAlpha(image.pixel(3, 0)), 0x80, 1) << c.format;
        }
    }
}

TEST(PictureDecode, GifWithItsTransparentIndex)
{
    // 1 x 1, two colours, index 0 transparent
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
        0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    // The length is passed explicitly because the data contains zero bytes, at which a C string
    // would end.
    const QImage image = Decode(QByteArray(reinterpret_cast<const char *>(gif), sizeof gif));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(PictureDecode, BytesThatAreNoImageGiveNoObject)
{
    EXPECT_TRUE(Decode(QByteArray()).isNull());
    EXPECT_TRUE(Decode(QByteArray("this is no picture at all")).isNull());
    QByteArray cut = Encode(Sample(), "png");
    // 20 bytes cover the PNG signature and the start of the header chunk up to the width, so the
    // type can be recognised but the image cannot be read.
    cut.truncate(20);
    EXPECT_TRUE(Decode(cut).isNull());
}

TEST(PictureFiles, NormalisedPathOfExistingFilesOnly)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "a.png", Encode(Sample(), "png"));
    EXPECT_EQ(NormalisedPath(path), QDir::toNativeSeparators(path));
    // The folder sub does not exist, so the ".." has to be resolved in the text of the path and
    // not by walking the disk.
    QString backslashed = dir.path() + "/sub/../a.png";
    backslashed.replace('/', '\\');
    EXPECT_EQ(NormalisedPath(backslashed), QDir::toNativeSeparators(path));
    EXPECT_EQ(NormalisedPath("  " + path + "  "), QDir::toNativeSeparators(path));
    EXPECT_EQ(NormalisedPath(dir.filePath("missing.png")), QString());
    // A folder exists but is not a file, so it gives the empty string just as a missing path does.
    EXPECT_EQ(NormalisedPath(dir.path()), QString());
    EXPECT_EQ(NormalisedPath(QString()), QString());
}

TEST(PictureFiles, LoadScaledKeepsNaturalSizeUnlessBothSidesGiven)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "a.png", Encode(Sample(), "png"));
    // Scaling needs both sides above zero: 0 by 10 and -5 by 7 keep the natural 4 by 2. With 9 by
    // 3 the image is stretched to that size without keeping its proportions.
    struct Case { int w, h; QSize size; } cases[] = {
        {-1, -1, {4, 2}}, {0, 10, {4, 2}}, {10, 0, {4, 2}}, {-5, 7, {4, 2}}, {1, 1, {1, 1}}, {9, 3, {9, 3}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoadScaled(path, c.w, c.h).size(), c.size) << c.w << "x" << c.h;
    EXPECT_NEAR(qAlpha(LoadScaled(path, -1, -1).pixel(3, 0)), 0x80, 1);
    EXPECT_TRUE(LoadScaled(dir.filePath("none.png"), -1, -1).isNull());
    EXPECT_TRUE(LoadScaled(WriteFile(dir, "bad.png", "garbage"), -1, -1).isNull());
}

TEST(PictureFiles, PlatformLoaderRaisesForMissingAndBadFiles)
{
    QTemporaryDir dir;
    EXPECT_EQ(LoadPicture(WriteFile(dir, "a.bmp", Encode(Sample(), "bmp"))).size(), QSize(4, 2));
    try {
        LoadPicture(dir.filePath("none.bmp"));
        FAIL() << "missing file loaded";
    } catch (const OrbaError &e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileNotFound);
    }
    try {
        LoadPicture(WriteFile(dir, "bad.jpg", "not a jpeg"));
        FAIL() << "bad file loaded";
    } catch (const OrbaError &e) {
        EXPECT_EQ(e.number(), 481);
    }
}

TEST(PictureFiles, BitmapFilesRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.bmp");
    ASSERT_TRUE(SaveBitmap(Sample(), path));
    const QImage back = LoadPicture(path);
    // This pixel is pure blue, so a swap of red and blue on the way to disk and back would show.
    EXPECT_EQ(back.pixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(qAlpha(back.pixel(3, 0)), 255); // a bitmap file keeps no alpha
    // A null image cannot be saved and is reported by the return value, without an exception.
    EXPECT_FALSE(SaveBitmap(QImage(), path));
}

TEST(PictureBlit, StretchIsNearestNeighbour)
{
    QImage dst = Blank(8, 4, Qt::white);
    // Twice the size each way, so every source pixel fills a 2 by 2 block: destination (5, 3)
    // shows source (2, 1). The alpha is copied as it is, not blended with the white below.
    StretchBlt(dst, QRect(0, 0, 8, 4), Sample(), QRect(0, 0, 4, 2));
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(dst.pixel(x, y), Sample().pixel(x / 2, y / 2)) << x << "," << y;
    // shrinking picks every second pixel; parts outside the destination are clipped
    QImage small = Blank(2, 1, Qt::white);
    // Halving the width takes source columns 0 and 2, red and blue, with no mixing of neighbours.
    StretchBlt(small, QRect(0, 0, 2, 1), Sample(), QRect(0, 0, 4, 2));
    EXPECT_EQ(small.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(small.pixel(1, 0), 0xFF0000FFu);
    QImage edge = Blank(2, 2, Qt::white);
    // Unscaled but shifted by one pixel up and left, so (0, 0) shows source (1, 1). The target
    // covers rows -1 and 0 only, so row 1 stays white.
    StretchBlt(edge, QRect(-1, -1, 4, 2), Sample(), QRect(0, 0, 4, 2));
    EXPECT_EQ(edge.pixel(0, 0), Sample().pixel(1, 1));
    EXPECT_EQ(edge.pixel(0, 1), 0xFFFFFFFFu);
}

TEST(PictureBlit, TransparentBltNeverCopiesTheKey)
{
    // The row is key, colour, key. Doubled in width, the colour lands in columns 2 and 3, and the
    // others keep what was there.
    QImage src = Blank(3, 1, QColor(255, 0, 255));
    src.setPixel(1, 0, 0xFF102030);
    QImage dst = Blank(6, 2, QColor(1, 2, 3));
    EXPECT_TRUE(TransparentBlt(dst, QRect(0, 0, 6, 2), src, QRect(0, 0, 3, 1), RGB(255, 0, 255)));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(dst.pixel(0, y), qRgb(1, 2, 3));
        EXPECT_EQ(dst.pixel(1, y), qRgb(1, 2, 3));
        EXPECT_EQ(dst.pixel(2, y), 0xFF102030u);
        EXPECT_EQ(dst.pixel(3, y), 0xFF102030u);
        EXPECT_EQ(dst.pixel(5, y), qRgb(1, 2, 3));
    }
    // A null destination or source gives false instead of an exception.
    QImage none;
    EXPECT_FALSE(TransparentBlt(none, QRect(0, 0, 1, 1), src, QRect(0, 0, 1, 1), 0));
    EXPECT_FALSE(TransparentBlt(dst, QRect(0, 0, 1, 1), QImage(), QRect(0, 0, 1, 1), 0));
}

TEST(PictureBlit, AlphaBlendWithOneOpacity)
{
    const QImage grey = Blank(2, 2, QColor(128, 128, 128));
    // An alpha of 0 leaves the white, and 255 replaces it. For 100 the result is (128 * 100 + 255
    // * 155) / 255 = 205.2, so 205.
    struct Case { int alpha; QRgb out; } cases[] = {
        {0, qRgb(255, 255, 255)}, {255, qRgb(128, 128, 128)}, {100, qRgb(205, 205, 205)},
    };
    for (const auto &c : cases) {
        QImage dst = Blank(4, 4, Qt::white);
        // The target covers pixels 1 and 2 each way, so the corners (0, 0) and (3, 3) must stay
        // white.
        AlphaBlend(dst, QRect(1, 1, 2, 2), grey, QRect(0, 0, 2, 2), c.alpha);
        EXPECT_EQ(dst.pixel(1, 1), c.out) << c.alpha;
        EXPECT_EQ(dst.pixel(2, 2), c.out) << c.alpha;
        EXPECT_EQ(dst.pixel(0, 0), qRgb(255, 255, 255)) << c.alpha;
        EXPECT_EQ(dst.pixel(3, 3), qRgb(255, 255, 255)) << c.alpha;
    }
}

TEST(PictureText, CentredOneLineClippedByItsRectangle)
{
    QImage dst = Blank(60, 20, Qt::white);
    // The rectangle spans columns 10 to 29, and any pixel that is not white outside it counts as a
    // failure.
    DrawTextCentred(dst, QRect(10, 0, 20, 20), "WWWWWWWWWW", SongFont(9), Qt::black);
    int inside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            if (dst.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            EXPECT_TRUE(x >= 10 && x < 30) << x << "," << y;
            ++inside;
        }
    // Without this count the test would also pass if nothing had been drawn.
    EXPECT_GT(inside, 0);
    QImage blank = Blank(10, 10, Qt::white);
    DrawTextCentred(blank, blank.rect(), QString(), SongFont(9), Qt::black);
    EXPECT_EQ(blank, Blank(10, 10, Qt::white));
}

TEST(PictureText, CentredBothWays)
{
    QImage dst = Blank(80, 40, Qt::white);
    DrawTextCentred(dst, dst.rect(), "I", SongFont(9), Qt::black);
    // Grows into the bounding box of all painted pixels: a null rectangle joined with a 1 by 1 one
    // gives the latter, and later ones widen it.
    QRect ink;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (dst.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    // The surface is 80 by 40, so its middle is (40, 20). The tolerance allows for the uneven
    // space a font leaves around a letter.
    EXPECT_NEAR(ink.center().x(), 40, 3);
    EXPECT_NEAR(ink.center().y(), 20, 4);
}

TEST(PictureMemoryDC, BlankSurfacesAndCopies)
{
    CMemoryDC dc;
    EXPECT_TRUE(dc.image().isNull());
    dc.CreateMemDC(5, 3);
    EXPECT_EQ(dc.image().size(), QSize(5, 3));
    // The last pixel of the 5 by 3 surface, which shows that the white fill reaches the far
    // corner.
    EXPECT_EQ(dc.image().pixel(4, 2), qRgb(255, 255, 255));
    dc.CreateFromPicture(Sample());
    EXPECT_EQ(dc.Width(), 4);
    EXPECT_EQ(dc.hdc().pixel(1, 0), 0xFF00FF00u);
    // Cls drops the surface altogether; it does not paint it white, so a new one must be created
    // before drawing again.
    dc.Cls();
    EXPECT_TRUE(dc.image().isNull());
    // A null picture leaves the object without a surface, the same state as after Cls.
    dc.CreateFromPicture(QImage());
    EXPECT_TRUE(dc.image().isNull());
}
