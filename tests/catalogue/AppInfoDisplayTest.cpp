/*
 * Feeds rows to a catalogue tile and compares what its child widgets then show with fixed texts,
 * colours, geometry and pixels. Each test changes the fields it cares about in a TileRow, hands it
 * to world.Fill and reads labels and picture boxes back by name through the same world. Tables of
 * cases refill that one world, so a case follows whatever the previous case left behind. The later
 * tests go beyond display: they move the pointer, end the tile early and click its background to
 * see which signals come out.
 */
#include "TileWorld.h"
#include "platform/picture/Picture.h"
#include "platform/units/Units.h"
#include "resources/Resources.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The buffer writes straight into bytes, which is declared first so that it outlives the buffer.
// The writer is a temporary and is gone by the end of its statement, before bytes is returned.
QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

QImage Solid(const QColor &colour, int size = 48)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The values are row offsets into the star sprite, whose three 13-pixel-high cells lie one below
// the other. CellIs adds them to y, so Half starts reading at row 13 and Empty at row 26.
enum Star { Full = 0, Half = 13, Empty = 26 };

// The star cell as the tile draws it over white: the sprite's row with its magenta left out.
bool CellIs(const QImage &stars, int index, Star kind)
{
    // The sprite is the application's own resource, so a changed star drawing needs no change here
    // as long as the cells keep their size and order.
    const QImage sprite = Resources::Picture(QStringLiteral("star"), QStringLiteral("BITMAP"));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            const QRgb src = sprite.pixel(x, kind + y);
            // Magenta marks the see-through pixels, which show as white on the tile. The masks
            // drop the alpha byte, so two pixels of equal colour match even when their formats
            // treat alpha differently.
            const QRgb want = (src & 0xFFFFFF) == 0xFF00FF ? qRgb(255, 255, 255) : src;
            if ((stars.pixel(index * 13 + x, y) & 0xFFFFFF) != (want & 0xFFFFFF))
                return false;
        }
    return true;
}

class AppInfoDisplay : public ::testing::Test {
protected:
    TileWorld world;
};

} // namespace

// The dots come as soon as the text reaches 24 characters, not only when something is cut off: 23
// characters stay as they are, exactly 24 keep all their characters and still gain "...", and 30
// keep A to X plus the dots.
TEST_F(AppInfoDisplay, DescriptionsAreCutAtTwentyFourCharacters)
{
    struct Case { const char *name; QString description; QString shown; } cases[] = {
        {"23 characters", QString(23, QChar(0x5E94)), QString(23, QChar(0x5E94))},
        {"24 characters", QString(24, QChar(0x5E94)), QString(24, QChar(0x5E94)) + "..."},
        {"30 characters", QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), QString("ABCDEFGHIJKLMNOPQRSTUVWX...")},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        TileRow row;
        row.description = c.description;
        world.Fill(row);
        EXPECT_EQ(world.Label("lblDescription")->text(), c.shown) << c.name;
    }
}

// Free and paid tiles word their counter differently, and the price label gets its text in both
// cases but is visible only on paid tiles. The texts are compared exactly, down to the colon: the
// one for a missing date is the narrow form, the others are wide. A grade that is no number is
// still shown as text with its suffix.
TEST_F(AppInfoDisplay, DatesPricesCountsAndGradeTexts)
{
    struct Case {
        const char *name;
        bool free;
        QString date, price, count, grade;
        QString dateText, priceText, countText, gradeText;
        bool priceShown;
    } cases[] = {
        {"free, dated", true, "2024-01-08", "0", "402", "4.5", "更新日期：2024-01-08", "价格：免费", "下载量：402", "4.5分", false},
        {"free, no date", true, "", "0", "0", "0", "更新日期:无", "价格：免费", "下载量：0", "0分", false},
        {"paid with a price", false, "2024-04-22", "299.00", "88", "4.4", "更新日期：2024-04-22", "价格：299.00", "提交次数：88", "4.4分", true},
        {"paid without a price", false, "2024-04-22", "", "7", "10", "更新日期：2024-04-22", "价格：无", "提交次数：7", "10分", true},
        {"a grade that is no number", true, "2024-01-08", "0", "1", "n/a", "更新日期：2024-01-08", "价格：免费", "下载量：1", "n/a分", false},
    };
    for (const auto &c : cases) {
        TileRow row;
        row.free = c.free;
        row.date = c.date;
        row.price = c.price;
        row.count = c.count;
        row.grade = c.grade;
        world.Fill(row);
        EXPECT_EQ(world.Label("lblDate")->text(), c.dateText) << c.name;
        EXPECT_EQ(world.Label("lblPrice")->text(), c.priceText) << c.name;
        EXPECT_EQ(world.Label("lblPrice")->isVisible(), c.priceShown) << c.name;
        EXPECT_EQ(world.Label("lblSaleCount")->text(), c.countText) << c.name;
        EXPECT_EQ(world.Label("lblGrade")->text(), c.gradeText) << c.name;
        EXPECT_FALSE(world.Label("lblComment")->isVisible()) << c.name;
        EXPECT_FALSE(world.Panel()->isVisible()) << c.name;
    }
}

// Two grade points make one star and the fraction is dropped first: 7.5 counts as 7, giving three
// full stars and a half, while 6.8 counts as 6, giving three full and no half. Grades above 10
// stop at five full stars.
TEST_F(AppInfoDisplay, GradesDrawFullHalfAndEmptyStars)
{
    struct Case { const char *grade; std::array<Star, 5> stars; } cases[] = {
        {"10", {Full, Full, Full, Full, Full}},
        {"0", {Empty, Empty, Empty, Empty, Empty}},
        {"7", {Full, Full, Full, Half, Empty}},
        {"7.5", {Full, Full, Full, Half, Empty}},
        {"6.8", {Full, Full, Full, Empty, Empty}},
        {"12", {Full, Full, Full, Full, Full}},
        {"1", {Half, Empty, Empty, Empty, Empty}},
    };
    for (const auto &c : cases) {
        TileRow row;
        row.grade = c.grade;
        world.Fill(row);
        const QImage stars = world.Box("picComment")->Image();
        // Five cells of 13 pixels make 65. The size is asserted first because CellIs reads pixels
        // by position and would reach outside a smaller picture.
        ASSERT_EQ(stars.size(), QSize(65, 13));
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(CellIs(stars, i, c.stars[size_t(i)])) << "grade " << c.grade << " star " << i;
    }
}

TEST_F(AppInfoDisplay, AGradeThatIsNoNumberLeavesTheStarsDrawnBefore)
{
    // Texts a number parser may read as a value: none of them is a grade.
    for (const char *text : {"abc", "", "nan", "inf", "-inf", "infinity"}) {
        SCOPED_TRACE(text);
        TileRow row;
        row.grade = "10";
        // Five full stars are drawn first, so a text wrongly taken for a value would show: read as
        // zero, for example, it would turn the cells empty. The new grade is then set on the same
        // tile and drawn by RefreshUI.
        AppInfo *tile = world.Fill(row);
        tile->SetGrade(QString::fromLatin1(text));
        tile->RefreshUI();
        const QImage stars = world.Box("picComment")->Image();
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(CellIs(stars, i, Full)) << i;
    }

    TileRow row;

    // Here the unreadable grade arrives with the row itself, with no valid grade before it in that
    // row, and the star strip has to be blank rather than five empty stars.
    row.grade = "abc";
    world.Fill(row);
    const QImage none = world.Box("picComment")->Image();
    // QImage equality also compares the pixel format, hence the conversion of the expected picture
    // before the two are compared.
    EXPECT_EQ(none, Picture::Blank(65, 13).convertToFormat(none.format()));
}

// Blue text marks a button that still has something to do, grey one that is finished. A pending
// update wins over the added state: the caption becomes the update text and the button is blue
// again.
TEST_F(AppInfoDisplay, TheAddButtonShowsTheStateOfTheApp)
{
    struct Case {
        const char *name;
        bool free, added, update;
        QString caption;
        QColor text;
        bool hoverChanges;
    } cases[] = {
        {"free, not added", true, false, false, "添加", QColor(3, 112, 218), true},
        {"free, added", true, true, false, "已添加", QColor(156, 154, 156), false},
        {"update, added", true, true, true, "更新", QColor(3, 112, 218), true},
        {"paid, not submitted", false, false, false, "提交购买意向", QColor(3, 112, 218), true},
        {"paid, submitted", false, true, false, "已提交", QColor(156, 154, 156), false},
    };
    for (const auto &c : cases) {
        TileRow row;
        row.free = c.free;
        row.added = c.added;
        row.update = c.update;
        AppInfo *tile = world.Fill(row);
        const clsPicButton *button = tile->AddButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption, c.caption) << c.name;
        EXPECT_EQ(world.Box("picBtnAdd")->ForeColor(), c.text) << c.name;
        // Looks 0 and 1 are the normal and the hover picture. They may differ only while the
        // button can act; a finished one must not light up under the pointer. Look 2 stays null in
        // all these states.
        EXPECT_EQ(button->Look(0) != button->Look(1), c.hoverChanges) << c.name;
        EXPECT_TRUE(button->Look(2).isNull()) << c.name;
        EXPECT_TRUE(world.Box("picBtnAdd")->isVisible()) << c.name;
    }
}

// Positions on the right hang on the tile's width, so they are written in terms of sw; those on
// the left are fixed pixels.
TEST_F(AppInfoDisplay, ATileIsLaidOutAsTheCatalogueShowsIt)
{
    AppInfo *tile = world.Fill(TileRow());
    const int sw = tile->width();
    EXPECT_EQ(world.Box("picApp")->geometry(), QRect(20, 12, 56, 56));
    EXPECT_EQ(world.Label("lblTitle")->pos(), QPoint(96, 12));
    EXPECT_EQ(world.Label("lblTitle")->height(), 14);
    EXPECT_EQ(world.Label("lblDescription")->pos(), QPoint(96, 32));
    EXPECT_EQ(world.Label("lblDate")->pos(), QPoint(96, 50));
    EXPECT_EQ(world.Label("lblSaleCount")->pos(), QPoint(96 + 121 + 2, 50));
    EXPECT_EQ(world.Box("picComment")->geometry(), QRect(427, 32, 65, 13));
    EXPECT_EQ(world.Label("lblGrade")->geometry(), QRect(427, 49, 86, 12));
    // The width follows the tile: at 600 pixels it is 600 - 492 - 30 = 78. The height of 82 - 12 =
    // 70 pixels equals the 1050 twips used for the panel's children below, at 15 twips to a pixel.
    EXPECT_EQ(world.Panel()->geometry(), QRect(512, 5, sw - 492 - 30, 82 - 12));
    EXPECT_EQ(world.Box("picBtnAdd")->geometry(), QRect(sw - 120, 31, 100, 21)); // 30.5 rounded once
    EXPECT_EQ(world.Label("lblPrice")->pos(), QPoint(sw - 120, 31 + 21 + 2));

    // The panel, in twips: 1050 high; the frame 200 high from y 425; the texts 60 below it.
    QWidget *frame = world.Panel()->findChild<QWidget *>("shpRectangle");
    ASSERT_NE(frame, nullptr);
    const int panelW = world.Panel()->width();
    // Twips are summed first and rounded once at the end; rounding each part separately could move
    // an edge by a pixel. The top is 425 / 15 = 28.33, so 28, and the height 200 / 15 = 13.33, so
    // 13.
    EXPECT_EQ(frame->geometry(), QRect(0, 28, Units::RoundPixels((panelW * 15 - 10) / 15.0), 13));
    EXPECT_EQ(world.Label("lblPercent")->geometry().topLeft(), frame->geometry().topLeft());
    // 685 / 15 = 45.67, which lands on pixel 46.
    EXPECT_EQ(world.Label("lblRate")->pos(), QPoint(0, Units::RoundPixels((425 + 200 + 60) / 15.0)));
    EXPECT_EQ(world.Label("lblDownLoad")->geometry().topLeft().y(), world.Label("lblRate")->y());
    EXPECT_EQ(world.Label("lblDownLoad")->height(), world.Label("lblRate")->height());
    // 5 + 540 + 10 = 555 twips, exactly 37 pixels.
    EXPECT_EQ(world.Label("lblDownLoad")->x(), Units::RoundPixels((5 + 36 * 15 + 10) / 15.0));
    QWidget *cancel = world.Box("picCancel");
    QWidget *pause = world.Box("picContinueOrPause");
    EXPECT_EQ(cancel->size(), QSize(13, 13));
    EXPECT_EQ(pause->size(), QSize(13, 13));
    EXPECT_EQ(pause->y(), cancel->y());
    // Both buttons are placed from the frame's right edge leftwards, each 195 twips or 13 pixels
    // wide with 20 twips between them. With a 78-pixel panel the edge is 1165, cancel starts at
    // 970 / 15 = 64.67 and pause at 755 / 15 = 50.33.
    const double frameRight = panelW * 15 - 5;
    EXPECT_EQ(cancel->x(), Units::RoundPixels((frameRight - 195) / 15.0));
    EXPECT_EQ(pause->x(), Units::RoundPixels((frameRight - 195 - 195 - 20) / 15.0));
}

// Asking for 300 by 40 yields the minimum of 600 by 65, and the children are laid out for the
// enlarged size, not the requested one: the button sits at 600 - 120 = 480 and is centred at (65 -
// 21) / 2 = 22.
TEST_F(AppInfoDisplay, ASmallTileIsEnlarged)
{
    AppInfo *tile = world.Fill(TileRow());
    tile->resize(300, 40);
    EXPECT_EQ(tile->size(), QSize(600, 65));
    EXPECT_EQ(world.Box("picBtnAdd")->geometry(), QRect(480, 22, 100, 21));
}

// The second ID would lead out of a folder if it were used as a file name; the picture must still
// be drawn and no such file may appear. Broken bytes and a null field leave a tile without a
// picture but with both looks intact.
TEST_F(AppInfoDisplay, ThePictureIsDrawnFromTheFieldBytes)
{
    struct Case { const char *name; QString id; QVariant image; bool drawn; } cases[] = {
        {"a PNG", "1006", Png(Solid(QColor(200, 30, 40))), true},
        {"an ID that names a path", "../x", Png(Solid(QColor(200, 30, 40))), true},
        {"bytes that are no picture", "1007", QByteArray("no picture"), false},
        {"a null field", "1008", QVariant(), false},
    };
    const QString temp = world.env.tempDir();
    for (const auto &c : cases) {
        TileRow row;
        row.id = c.id;
        row.image = c.image;
        AppInfo *tile = world.Fill(row);
        const QImage normal = tile->AppButton()->Look(0);
        const QImage hover = tile->AppButton()->Look(1);
        ASSERT_EQ(normal.size(), QSize(56, 56)) << c.name;
        // The middle pixel lies inside the 48-pixel picture and pixel (1, 1) outside it, so the
        // two tell the picture from its surroundings within the 56-pixel look.
        const QRgb centre = normal.pixel(28, 28) & 0xFFFFFF;
        EXPECT_EQ(centre == (qRgb(200, 30, 40) & 0xFFFFFF), c.drawn) << c.name;
        EXPECT_EQ(normal.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu) << c.name; // the tile's back colour
        // The hover look stands on the picture background.
        const QImage bg = Resources::Picture(QStringLiteral("APP_BG"), QStringLiteral("BITMAP"));
        // Gives the colour expected where only the background shows, with its magenta key turned
        // to white as on the tile.
        auto onWhite = [&bg](int x, int y) {
            const QRgb p = bg.pixel(x, y) & 0xFFFFFF;
            return p == 0xFF00FF ? 0xFFFFFFu : p;
        };
        EXPECT_EQ(hover.pixel(1, 1) & 0xFFFFFF, onWhite(1, 1)) << c.name;
        if (!c.drawn) {
            EXPECT_EQ(hover.pixel(28, 28) & 0xFFFFFF, onWhite(28, 28)) << c.name;
        }
        EXPECT_EQ(world.Box("picApp")->Image().pixel(28, 28), normal.pixel(28, 28)) << c.name;
    }
    // Nothing was written for the pictures, least of all beside the temporary folder.
    EXPECT_FALSE(QFile::exists(temp + "/../x.bmp"));
    // The same place is looked up through the parent folder too, which does not depend on how the
    // ".." in the path above is resolved.
    EXPECT_FALSE(QFile::exists(QFileInfo(temp).dir().filePath("x.bmp")));
    EXPECT_TRUE(QDir(temp).entryList({"$*.bmp"}, QDir::Files).isEmpty());
}

// The highlight is ended by a timer: it runs from the first move over the title and stops once the
// pointer has left, putting the old colour back. An idle tile therefore has no running timer.
TEST_F(AppInfoDisplay, TheTitleLightsUpWhileThePointerIsOverIt)
{
    AppInfo *tile = world.Fill(TileRow());
    QLabel *title = world.Label("lblTitle");
    QTimer *timer = tile->findChild<QTimer *>("trCheckPos");
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    const QPoint inside = title->mapToGlobal(QPoint(3, 3));
    QCursor::setPos(inside);
    // Some platforms ignore setPos, and without a pointer that really moves the waits below could
    // not be met, so the test is skipped there.
    if (QCursor::pos() != inside)
        GTEST_SKIP() << "this platform does not move the pointer";
    QTest::mouseMove(title, QPoint(3, 3));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return title->palette().color(QPalette::WindowText) == QColor(255, 120, 12); }));
    EXPECT_TRUE(timer->isActive());
    // Only the pointer is moved, with no event sent to the title by the test; the timer has to
    // notice the departure by itself. The colour is read after it has stopped.
    QCursor::setPos(tile->mapToGlobal(QPoint(300, 70)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(34, 92, 122));
}

// Terminate may be called again and drops the add button, so AddButton returns null afterwards.
// The widgets still exist and can receive mouse moves; passing means that these and a late
// RefreshAddButton get through without a crash.
TEST_F(AppInfoDisplay, TerminateTwiceAndAMoveAfterItDoNothing)
{
    AppInfo *tile = world.Fill(TileRow());
    tile->Terminate();
    tile->Terminate();
    EXPECT_EQ(tile->AddButton(), nullptr);
    QTest::mouseMove(world.Box("picBtnAdd"), QPoint(5, 5));
    QTest::mouseMove(world.Box("picApp"), QPoint(5, 5));
    tile->RefreshAddButton(QString());
    SUCCEED();
}

TEST_F(AppInfoDisplay, MouseOnTheBackgroundIsRaisedToTheContainer)
{
    AppInfo *tile = world.Fill(TileRow());
    QSignalSpy down(tile, &AppInfo::MouseDown);
    QSignalSpy up(tile, &AppInfo::MouseUp);
    QSignalSpy click(tile, &AppInfo::Click);
    // The point lies below the button and the texts, on bare tile. One click must give one signal
    // of each kind, with button, modifiers and the position in pixels passed along as doubles.
    QTest::mouseClick(tile, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 75));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.first().at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(down.first().at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(down.first().at(2).toDouble(), 300.0);
    EXPECT_EQ(down.first().at(3).toDouble(), 75.0);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(click.count(), 1);
    // A press on a child is the child's.
    QTest::mouseClick(world.Label("lblDate"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(click.count(), 1);
}
