/*
 * Checks the pictures that Resources hands out by name and type, first as raw bytes and then as
 * decoded pixels. One table-driven test fetches each listed resource, works out its format,
 * decodes it and measures it. Later tests take the image straight from Resources::Picture and
 * sample single pixels: transparent corners, key colours and the rows at which stacked pieces
 * begin. Lookup rules, the listing by type and the cursor hot spot have tests of their own. The
 * tests only read, so they share no changing state and can run in any order.
 */
#include "resources/Resources.h"
#include "platform/picture/Picture.h"
#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// One row of the table. The type stands before the name here, while Resources::Bytes takes the
// name first, so the loop below passes them the other way round.
struct Fixed {
    const char *type;
    const char *name;
    const char *format; // what the caller expects the bytes to be
    // Size of the whole decoded picture. A strip counts in full: add_btn is 84 high because it
    // stacks four looks of 21 rows, and star is 39 high for three of 13.
    int w, h;
};

// Every resource that a caller names, with the format and size its caller relies on.
const Fixed kFixed[] = {
    {"CUSTOM", "BALANCE", "ico", 48, 48},     {"CUSTOM", "BASEINFO", "ico", 48, 48},
    {"CUSTOM", "BOSSREPORT", "ico", 48, 48},  {"CUSTOM", "DEFAULT", "ico", 48, 48},
    {"CUSTOM", "EDITACCT", "ico", 48, 48},    {"CUSTOM", "ENTERVOUCHER", "ico", 48, 48},
    {"CUSTOM", "LOOKLDG", "ico", 48, 48},     {"CUSTOM", "REPORT", "ico", 48, 48},
    {"CUSTOM", "SEQBOOK", "ico", 48, 48},     {"CUSTOM", "BILL", "png", 48, 48},
    {"CUSTOM", "ONLINEQUESTION", "png", 48, 48}, {"CUSTOM", "REMOTEASSIST", "png", 48, 48},
    {"CUSTOM", "ONLINESERVICE1", "png", 48, 48}, {"CUSTOM", "ONLINESERVICE2", "png", 48, 48},
    {"CUSTOM", "ONLINESERVICE3", "png", 48, 48}, {"CUSTOM", "ONLINESERVICE4", "png", 48, 48},
    {"CUSTOM", "GO", "jpeg", 16, 16},         {"CUSTOM", "PAUSE", "jpeg", 16, 16},
    {"CUSTOM", "CANCEL", "jpeg", 16, 16},     {"CUSTOM", "LCTBG", "jpeg", 120, 40},
    {"CUSTOM", "CUR_HAND", "cur", 32, 32},    {"ICON", "101", "ico", 32, 32},
    {"BITMAP", "add_btn", "bmp", 74, 84},     {"BITMAP", "APP_BG", "bmp", 56, 56},
    {"BITMAP", "DOWNCLOSE", "bmp", 13, 26},   {"BITMAP", "star", "bmp", 13, 39},
    {"BITMAP", "SEARCH1", "bmp", 20, 20},     {"BITMAP", "SEARCH2", "bmp", 22, 22},
    {"BITMAP", "add", "bmp", 17, 51},         {"BITMAP", "del", "bmp", 17, 51},
    {"BITMAP", "shortcut01", "bmp", 83, 35},  {"BITMAP", "shortcut02", "bmp", 83, 35},
    {"BITMAP", "shortcut03", "bmp", 83, 35},  {"BITMAP", "BG_LEFT", "bmp", 20, 62},
    {"BITMAP", "WHITE", "bmp", 150, 73},      {"BITMAP", "imgBackTitle0", "bmp", 5, 29},
    {"BITMAP", "imgBackTitle1", "bmp", 5, 29}, {"BITMAP", "imgSelected0", "bmp", 20, 58},
    {"BITMAP", "imgSelected1", "bmp", 20, 30}, {"BITMAP", "imgSplit", "bmp", 1, 19},
    {"BITMAP", "imgOther", "bmp", 16, 48},    {"BITMAP", "DLVIEW_W", "bmp", 16, 16},
    {"BITMAP", "DLVIEW_D", "bmp", 16, 16},    {"BITMAP", "DLVIEW_S", "bmp", 16, 16},
    {"BITMAP", "DLVIEW_F", "bmp", 16, 16},    {"BITMAP", "DLVIEW_R", "bmp", 16, 16},
};

// Names the format from the content alone. Icon and cursor are told apart by the header's type
// word: 00 00 01 00 gives "ico", 00 00 02 00 gives "cur", and another value gives "?", which
// matches no row of the table. Other bytes go to Qt, whose name for JPEG is "jpeg", hence that
// spelling in the table.
QByteArray FormatOf(const QByteArray &bytes)
{
    // The size test must come first, since it keeps the four index reads inside the array.
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[3] == 0)
        return bytes[2] == 1 ? "ico" : bytes[2] == 2 ? "cur" : "?";
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// Drops the alpha byte, so an opaque white pixel reads as 0xFFFFFF and not 0xFFFFFFFF. qRgb also
// sets alpha to 255, so expected values need the same mask: qRgb(172, 210, 224) is 0xFFACD2E0 and
// compares as 0xACD2E0.
QRgb At(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

} // namespace

TEST(Resources, EveryNamedResourceInItsFormatAndSize)
{
    for (const auto &r : kFixed) {
        const QByteArray bytes = Resources::Bytes(r.name, r.type);
        // A resource that is absent or cannot be decoded ends the test here, leaving later rows
        // unchecked. A wrong format or size is only recorded and the loop goes on.
        ASSERT_FALSE(bytes.isEmpty()) << r.type << "/" << r.name;
        EXPECT_EQ(FormatOf(bytes), QByteArray(r.format)) << r.name;
        const QImage image = Picture::Decode(bytes);
        ASSERT_FALSE(image.isNull()) << r.name;
        EXPECT_EQ(image.size(), QSize(r.w, r.h)) << r.name;
    }
}

TEST(Resources, NamesAndTypesMatchWithoutRegardToCase)
{
    // Two empty results would also be equal; the table test is what shows that BILL and SEQBOOK
    // have bytes.
    EXPECT_EQ(Resources::Bytes("bill", "custom"), Resources::Bytes("BILL", "CUSTOM"));
    EXPECT_EQ(Resources::Bytes("SeqBook", "Custom"), Resources::Bytes("SEQBOOK", "CUSTOM"));
    EXPECT_TRUE(Resources::Exists("Add_Btn", "bitmap"));
    EXPECT_TRUE(Resources::Exists("cur_hand", "CUSTOM"));
}

TEST(Resources, MissingOrStrayNamesGiveNothing)
{
    // A name is neither a path nor a pattern. "../CUSTOM/BILL" would reach a real resource if it
    // were joined into a path as it stands, and "B*" would match BALANCE if wildcards counted.
    const char *names[] = {"NOSUCH", "", "CUSTOM/BILL", "../CUSTOM/BILL", "BILL.png", "B*", ":/orba/CUSTOM/BILL"};
    for (const char *n : names) {
        EXPECT_TRUE(Resources::Bytes(n, "CUSTOM").isEmpty()) << n;
        EXPECT_FALSE(Resources::Exists(n, "CUSTOM")) << n;
    }
    // BILL exists under CUSTOM, so these two show that the type takes part in the lookup and that
    // an empty type does not mean any type.
    EXPECT_TRUE(Resources::Bytes("BILL", "BITMAP").isEmpty());
    EXPECT_TRUE(Resources::Bytes("BILL", "").isEmpty());
    EXPECT_TRUE(Resources::Picture("NOSUCH", "BITMAP").isNull());
}

TEST(Resources, IconsKeepTheirTransparency)
{
    // The point (24, 24) is the middle of the two 48x48 pictures and still lies inside the 32x32
    // cursor.
    for (const char *name : {"BILL", "DEFAULT", "CUR_HAND"}) {
        const QImage image = Resources::Picture(name, "CUSTOM");
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name;     // corner outside the tile
        EXPECT_EQ(qAlpha(image.pixel(24, 24)), 255) << name; // body
    }
}

TEST(Resources, CursorCarriesItsHotSpotAtTheFingertip)
{
    const QByteArray cur = Resources::Bytes("CUR_HAND", "CUSTOM");
    // 22 bytes are the 6-byte header and one 16-byte directory entry. The reads below go no
    // further than byte 13.
    ASSERT_GE(cur.size(), 22);
    // Reads a little-endian word, so bytes 0C 00 give 12. The cast to quint8 keeps bytes above 127
    // from turning negative where char is signed.
    const auto u16 = [&](int at) { return int(quint8(cur[at])) | (int(quint8(cur[at + 1])) << 8); };
    EXPECT_EQ(u16(2), 2);  // cursor file
    EXPECT_EQ(u16(4), 1);  // one image
    // The first directory entry starts at byte 6, and in a cursor its words at offsets 4 and 6
    // hold the hot spot, hence 10 and 12.
    const int x = u16(10), y = u16(12);
    const QImage image = Picture::Decode(cur);
    EXPECT_EQ(qAlpha(image.pixel(x, y + 1)), 255) << x << "," << y;
}

TEST(Resources, TabBarPicturesHaveTheirFixedRows)
{
    const QImage back0 = Resources::Picture("imgBackTitle0", "BITMAP");
    const QImage back1 = Resources::Picture("imgBackTitle1", "BITMAP");
    // Both pictures are 5x29, so this covers the full width and row 28 is the bottom line, which
    // has the same colour in both.
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(At(back0, x, 0), 0xFFFFFFu);
        EXPECT_EQ(At(back0, x, 27), 0xFFFFFFu);
        EXPECT_EQ(At(back0, x, 28), qRgb(172, 210, 224) & 0xFFFFFF);
        EXPECT_EQ(At(back1, x, 0), qRgb(212, 235, 243) & 0xFFFFFF);
        EXPECT_EQ(At(back1, x, 19), qRgb(229, 244, 248) & 0xFFFFFF);
        EXPECT_EQ(At(back1, x, 27), qRgb(229, 244, 248) & 0xFFFFFF);
        EXPECT_EQ(At(back1, x, 28), qRgb(172, 210, 224) & 0xFFFFFF);
    }
    const QImage split = Resources::Picture("imgSplit", "BITMAP");
    // A dotted vertical line: black on the even rows from 2 to 16, which makes eight dots, and
    // white on the others, including two rows at each end.
    for (int y = 0; y < 19; ++y)
        EXPECT_EQ(At(split, 0, y), (y >= 2 && y <= 16 && y % 2 == 0) ? 0u : 0xFFFFFFu) << y;
    // white around the highlights, the chevrons in their blue on the normal piece
    const QImage sel0 = Resources::Picture("imgSelected0", "BITMAP");
    EXPECT_EQ(At(sel0, 0, 0), 0xFFFFFFu);
    // The picture is 58 rows high, so row 29 starts its lower half.
    EXPECT_EQ(At(sel0, 0, 29), 0xFFFFFFu);
    EXPECT_NE(At(sel0, 10, 15), 0xFFFFFFu);
    const QImage other = Resources::Picture("imgOther", "BITMAP");
    EXPECT_EQ(At(other, 0, 0), 0xFFFFFFu);
    // Looks for one pixel of the exact blue anywhere in the top 16x16 piece, so the chevrons may
    // move within it without failing the test.
    bool blue = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            blue = blue || At(other, x, y) == (qRgb(0, 81, 151) & 0xFFFFFF);
    EXPECT_TRUE(blue);
    EXPECT_NE(At(other, 0, 16), 0xFFFFFFu); // the hover box's border
}

TEST(Resources, KeyedBitmapsUseMagentaOutsideTheirShapes)
{
    const QRgb magenta = 0xFF00FF;
    const QImage add = Resources::Picture("add_btn", "BITMAP");
    // Look n starts at row 21 * n. For look 2 the corner is read at (0, 42) and the face at (37,
    // 52).
    for (int look = 0; look < 4; ++look) {
        EXPECT_EQ(At(add, 0, 21 * look), magenta) << look;       // rounded corner
        EXPECT_NE(At(add, 37, 21 * look + 10), magenta) << look; // face
    }
    // Three 13-row stars stacked as full, half and empty, so the second starts at row 13 and the
    // third at row 26.
    const QImage star = Resources::Picture("star", "BITMAP");
    EXPECT_EQ(At(star, 0, 0), magenta);
    EXPECT_EQ(At(star, 6, 6), qRgb(255, 176, 0) & 0xFFFFFF); // full star
    EXPECT_EQ(At(star, 5, 13 + 7), qRgb(255, 176, 0) & 0xFFFFFF);   // half star, left
    EXPECT_NE(At(star, 8, 13 + 7), qRgb(255, 176, 0) & 0xFFFFFF);   // half star, right
    EXPECT_NE(At(star, 6, 26 + 6), qRgb(255, 176, 0) & 0xFFFFFF);   // empty star
    EXPECT_EQ(At(Resources::Picture("DOWNCLOSE", "BITMAP"), 0, 0), magenta);
    EXPECT_EQ(At(Resources::Picture("APP_BG", "BITMAP"), 0, 0), magenta);
}

TEST(Resources, StatusIconsOnTheMaskColour)
{
    for (const char *name : {"DLVIEW_W", "DLVIEW_D", "DLVIEW_S", "DLVIEW_F", "DLVIEW_R"}) {
        const QImage icon = Resources::Picture(name, "BITMAP");
        EXPECT_EQ(At(icon, 0, 0), 0xC0C0C0u) << name;
        // Counts the pixels that differ from the mask colour, one for each true comparison. An
        // icon left blank or nearly so, with 20 or fewer of its 256 pixels drawn, fails.
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                drawn += At(icon, x, y) != 0xC0C0C0u;
        EXPECT_GT(drawn, 20) << name;
    }
}

TEST(Resources, NamesListsEachType)
{
    const QStringList custom = Resources::Names("custom");
    EXPECT_TRUE(custom.contains("BILL"));
    EXPECT_TRUE(custom.contains("CUR_HAND"));
    EXPECT_TRUE(Resources::Names("BITMAP").contains("DLVIEW_R"));
    // Compares the whole list, so adding a second icon to this type breaks the test.
    EXPECT_EQ(Resources::Names("ICON"), QStringList{"101"});
    EXPECT_TRUE(Resources::Names("../CUSTOM").isEmpty());
}

TEST(Resources, HandCursorsPointWithTheFingertip)
{
    const QImage cur = Resources::Picture("CUR_HAND", "CUSTOM");
    const QCursor fromFile = Picture::CursorFromPicture(cur);
    // Only the image is passed in, so the hot spot has to travel with it from the cursor file
    // through Resources::Picture.
    EXPECT_EQ(fromFile.hotSpot(), QPoint(12, 1));
    EXPECT_EQ(fromFile.shape(), Qt::BitmapCursor);
    // an icon has no hot spot of its own: the caller's, else the centre
    const QImage icon = Resources::Picture("101", "ICON");
    EXPECT_EQ(Picture::CursorFromPicture(icon, QPoint(12, 1)).hotSpot(), QPoint(12, 1));
    // The icon is 32x32, so its centre is (16, 16).
    EXPECT_EQ(Picture::CursorFromPicture(icon).hotSpot(), QPoint(16, 16));
    // A null image falls back to the arrow instead of giving an empty bitmap cursor.
    EXPECT_EQ(Picture::CursorFromPicture(QImage()).shape(), Qt::ArrowCursor);
}
