/*
 * Drives a picture box widget and checks two things: the image it composes and the signals it
 * emits. The composed image has the back colour at the bottom, the picture above it and pixels
 * drawn through hdc() on top, so clearing the drawing brings the lower layers back. The mouse
 * tests use a box inside a shown owner, send it synthetic events and compare what the signals
 * report.
 */
#include "widgets/PictureBox.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A shown owner with a 30 x 30 box at (10, 10).
struct ShownBox {
    QWidget owner;
    // The owner is the box's Qt parent and deletes it, so no test may delete the box. The owner
    // must be declared first because it is passed here.
    PictureBox *box = new PictureBox(&owner);
    ShownBox()
    {
        owner.resize(100, 100);
        box->setGeometry(10, 10, 30, 30);
        owner.show();
    }
};
} // namespace

TEST(PictureBox, PictureLiesUnderTheDrawingAndClsWipesTheDrawing)
{
    PictureBox box;
    box.resize(10, 10);
    box.SetBackColor(QColor(0, 0, 255));
    QImage pic(4, 4, QImage::Format_ARGB32);
    pic.fill(qRgb(255, 0, 0));
    box.SetPicture(pic);
    // The 4 x 4 picture is not stretched over the 10 x 10 box: (1, 1) lies on it, while (8, 8)
    // lies beyond it and shows the back colour.
    EXPECT_EQ(box.Image().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(box.Image().pixel(8, 8), qRgb(0, 0, 255));
    box.hdc().setPixel(8, 8, qRgb(0, 255, 0));
    EXPECT_EQ(box.Image().pixel(8, 8), qRgb(0, 255, 0));
    box.Cls();
    EXPECT_EQ(box.Image().pixel(8, 8), qRgb(0, 0, 255));
    EXPECT_EQ(box.Image().pixel(1, 1), qRgb(255, 0, 0));
}

TEST(PictureBox, GrowingKeepsWhatWasDrawn)
{
    PictureBox box;
    box.resize(5, 5);
    box.hdc().setPixel(2, 2, qRgb(1, 2, 3));
    box.resize(20, 8);
    EXPECT_EQ(box.Image().size(), QSize(20, 8));
    EXPECT_EQ(box.Image().pixel(2, 2), qRgb(1, 2, 3));
    // The last pixel of the added area takes the white back colour of a box whose colour was never
    // set.
    EXPECT_EQ(box.Image().pixel(19, 7), qRgb(255, 255, 255));
}

TEST(PictureBox, MouseEventsInTheOrderOwnersExpect)
{
    ShownBox shown;
    PictureBox *box = shown.box;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.owner));
    QStringList order;
    QObject::connect(box, &PictureBox::MouseDown, [&](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
        order << QStringLiteral("down %1,%2").arg(x).arg(y);
    });
    QObject::connect(box, &PictureBox::MouseUp, [&] { order << "up"; });
    QObject::connect(box, &PictureBox::Click, [&] { order << "click"; });
    QObject::connect(box, &PictureBox::DblClick, [&] { order << "dbl"; });
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    // the second click of a double click: press, double click, release
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    // The release that ends a double click reports "up" without a second "click".
    EXPECT_EQ(order, QStringList({"down 3,4", "up", "click", "down 3,4", "dbl", "up"}));
    order.clear();
    // released outside: no click
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(order, QStringList({"down 3,4", "up"}));
}

TEST(PictureBox, PointerMovesWithoutAButtonReachTheOwner)
{
    // Owners such as the tile forward moves alone to get a hover look.
    ShownBox shown;
    PictureBox *box = shown.box;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.owner));
    QList<QPointF> moves;
    QObject::connect(box, &PictureBox::MouseMove,
                     [&](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { moves << QPointF(x, y); });
    // Qt delivers moves without a held button only to widgets with mouse tracking on, so the box
    // must keep it on.
    QTest::mouseMove(box, QPoint(5, 6));
    EXPECT_EQ(moves, QList<QPointF>({QPointF(5, 6)}));
}
