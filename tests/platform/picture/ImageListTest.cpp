#include "platform/picture/ImageList.h"
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// 48 x 48: red left half, blue right half.
QImage Halves()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(0xFFFF0000);
    for (int y = 0; y < 48; ++y)
        for (int x = 24; x < 48; ++x)
            image.setPixel(x, y, 0xFF0000FF);
    return image;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        list.Setup(48, 48);
    }
    QTemporaryDir dir;
    ImageList list;
};

} // namespace

TEST_F(ImageListTest, FilesOfEveryKindAreKeptByContentNotByName)
{
    struct Case { const char *name; const char *format; const char *file; } cases[] = {
        {"bitmap", "bmp", "$1.bmp"},
        {"png under a bitmap name", "png", "$2.bmp"},
        {"jpeg", "jpg", "$3.jpg"},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromLatin1(c.file);
        const QString path = WriteFile(dir, key, Encode(Halves(), c.format));
        EXPECT_FALSE(list.HasKey(key)) << c.name;
        EXPECT_TRUE(list.AddFile(path, key)) << c.name;
        EXPECT_TRUE(list.HasKey(key)) << c.name;
    }
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(ImageListTest, MissingFilesAndNonPicturesAreRefused)
{
    EXPECT_FALSE(list.AddFile(dir.filePath("absent.bmp"), "a"));
    EXPECT_FALSE(list.AddFile(WriteFile(dir, "text.bmp", "no picture here"), "b"));
    EXPECT_FALSE(list.AddPicture(QImage(), "c"));
    EXPECT_FALSE(list.HasKey("a"));
    EXPECT_FALSE(list.HasKey("b"));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ImageListTest, KeysAreExact)
{
    ASSERT_TRUE(list.AddPicture(Halves(), "1001"));
    EXPECT_TRUE(list.HasKey("1001"));
    EXPECT_FALSE(list.HasKey("1001 "));
    EXPECT_FALSE(list.HasKey("100"));
}

TEST_F(ImageListTest, DrawsTheKeyAtItsPositionAndSize)
{
    const QString png = WriteFile(dir, "$7.bmp", Encode(Halves(), "png"));
    ASSERT_TRUE(list.AddFile(png, "7"));
    QImage target(56, 56, QImage::Format_ARGB32);
    target.fill(Qt::white);
    list.Draw("7", target, 4, 4, 48, 48);
    EXPECT_EQ(target.pixel(3, 3), 0xFFFFFFFFu);      // outside stays
    EXPECT_EQ(target.pixel(4, 4), 0xFFFF0000u);      // top left of the picture
    EXPECT_EQ(target.pixel(51, 51), 0xFF0000FFu);    // bottom right of the picture
    EXPECT_EQ(target.pixel(52, 52), 0xFFFFFFFFu);

    QImage small(20, 10, QImage::Format_ARGB32);
    small.fill(Qt::white);
    list.Draw("7", small, 0, 0, 20, 10);
    EXPECT_EQ(small.pixel(2, 5), 0xFFFF0000u);
    EXPECT_EQ(small.pixel(17, 5), 0xFF0000FFu);
}

TEST_F(ImageListTest, PicturesAreFittedToTheSetUpSize)
{
    QImage big = Halves().scaled(96, 96);
    ASSERT_TRUE(list.AddPicture(big, "k"));
    QImage target(48, 48, QImage::Format_ARGB32);
    target.fill(Qt::white);
    list.Draw("k", target, 0, 0, 48, 48);
    EXPECT_EQ(target.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(target.pixel(47, 47), 0xFF0000FFu);
}

TEST_F(ImageListTest, AMissingKeyDrawsNothing)
{
    QImage target(56, 56, QImage::Format_ARGB32);
    target.fill(Qt::white);
    const QImage before = target;
    list.Draw("none", target, 4, 4, 48, 48);
    EXPECT_EQ(target, before);
}

TEST_F(ImageListTest, SetupDropsWhatWasHeld)
{
    ASSERT_TRUE(list.AddPicture(Halves(), "k"));
    list.Setup(48, 48);
    EXPECT_FALSE(list.HasKey("k"));
}
