#include "platform/error/OrbaError.h"
#include "resources/Resources.h"
#include "widgets/PictureBox.h"
#include "widgets/ResizePicture9.h"
#include "widgets/clsPicButton.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

constexpr QRgb Magenta = 0xFFFF00FF;

// An owner with a 100 x 21 picture box that forwards the box's mouse events, as the tile does.
class PicButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        owner->resize(300, 100);
        box = new PictureBox(owner.get());
        box->setGeometry(20, 20, 100, 21);
        sprite = Resources::Picture("add_btn", "BITMAP");
        ASSERT_FALSE(sprite.isNull());
        button = std::make_unique<clsPicButton>();
        button->Init(box, sprite);
        // Init comes first because SetPicItem cuts from the sprite given there and fits the result
        // to the box's size. The looks are stacked 21 rows apart, so look n starts at row 21 * (n
        // + 1).
        button->SetPicItem(0, 0, 21, 73, 41, 5, 5);
        button->SetPicItem(1, 0, 42, 73, 62, 5, 5);
        button->SetPicItem(2, 0, 63, 73, 83, 5, 5);
        // Passing the box as context ends the connection when the box is destroyed.
        QObject::connect(box, &PictureBox::MouseMove, box,
                         [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                             button->OnMouseMove(float(x), float(y));
                         });
        QObject::connect(box, &PictureBox::MouseDown, box, [this] { button->OnMouseDown(); });
        QObject::connect(box, &PictureBox::MouseUp, box, [this] { button->OnMouseUp(); });
        owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
    }
    void TearDown() override
    {
        // The button goes first, while its box still exists, and gives back a capture it holds.
        // The check below then frees a capture left by a failed test, which would otherwise take
        // the next test's mouse events.
        button.reset();
        if (QWidget::mouseGrabber())
            QWidget::mouseGrabber()->releaseMouse();
    }
    // Two null images compare equal, so without the null check a box without a picture would count
    // as showing a missing look.
    bool Shows(int look) const { return box->Picture() == button->Look(look) && !box->Picture().isNull(); }

    std::unique_ptr<QWidget> owner;
    // Owned by owner as its Qt parent, so this pointer is valid only as long as owner lives.
    PictureBox *box = nullptr;
    QImage sprite;
    std::unique_ptr<clsPicButton> button;
};

} // namespace

TEST_F(PicButtonTest, LooksAreFittedToTheBox)
{
    for (int look = 0; look < 3; ++look) {
        EXPECT_EQ(button->Look(look).size(), QSize(100, 21)) << look;
        // For look 1 this gives rows 42 to 62, the same rectangle SetUp passed.
        EXPECT_EQ(button->Look(look), ResizePicture9(sprite, 0, 21 * (look + 1), 73, 21 * (look + 1) + 20, 5, 5, 100, 21));
    }
    EXPECT_TRUE(box->Picture().isNull()); // cutting draws nothing
    button->Refresh();
    EXPECT_TRUE(Shows(0));
}

TEST_F(PicButtonTest, RectangleAsLargeAsTheBoxIsCopiedPixelForPixel)
{
    box->resize(74, 21);
    // SetUp cut this look for a box 100 wide. It has to be cut again after the resize, now with
    // rectangle and box both 74 x 21.
    button->SetPicItem(0, 0, 21, 73, 41, 5, 5);
    const QImage look = button->Look(0);
    EXPECT_EQ(look, sprite.copy(0, 21, 74, 21));
    EXPECT_EQ(look.pixel(0, 0), Magenta); // magenta is copied too on this road
}

TEST_F(PicButtonTest, Use9PicStretchesPlainly)
{
    // Switching this on gives the plain stretch; with it untouched, as in SetUp, the edges stay
    // fixed. It is set before the cut, and then x = 50 reads sprite column 50 * 74 / 100 = 37.
    button->Use9Pic = true;
    button->SetPicItem(0, 0, 21, 73, 41, 5, 5);
    const QImage look = button->Look(0);
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(look.pixel(x, 0), sprite.pixel(x * 74 / 100, 21)) << x;
}

TEST_F(PicButtonTest, OutOfRangeLookIsRefusedAndNothingChanges)
{
    const QImage before = button->Look(0);
    // The valid indexes are 0 to 2, so -1 and 3 are the nearest values on either side.
    for (int index : {-1, 3, 100}) {
        try {
            button->SetPicItem(index, 0, 0, 73, 20);
            FAIL() << index;
        } catch (const OrbaError &e) {
            EXPECT_EQ(e.number(), 9);
        }
        EXPECT_THROW(button->SetPicItemEx(index, before), OrbaError);
    }
    EXPECT_EQ(button->Look(0), before);
}

TEST_F(PicButtonTest, SpriteWithoutPictureLeavesTheLook)
{
    const QImage before = button->Look(1);
    // A second Init replaces the sprite but keeps the looks already cut. With no sprite to cut
    // from, SetPicItem returns without touching look 1.
    button->Init(box, QImage());
    button->SetPicItem(1, 0, 0, 73, 20);
    EXPECT_EQ(button->Look(1), before);
}

TEST_F(PicButtonTest, MissingLookChangesNothing)
{
    clsPicButton bare;
    bare.Init(box, sprite);
    // Only look 0 is given, so looks 1 and 2 stay empty.
    bare.SetPicItem(0, 0, 21, 73, 41);
    bare.Refresh();
    const QImage shown = box->Image();
    bare.OnMouseDown(); // no pressed look
    EXPECT_EQ(box->Image(), shown);
    // The pressed state changes even though there is no look to draw for it.
    EXPECT_TRUE(bare.IsPressed());
    bare.OnMouseUp();
}

TEST_F(PicButtonTest, HoverTakesTheCaptureAndGivesItBackOutside)
{
    button->Refresh();
    button->OnMouseMove(10, 10);
    EXPECT_TRUE(button->IsHover());
    EXPECT_TRUE(Shows(1));
    EXPECT_EQ(QWidget::mouseGrabber(), box);
    // the right and bottom limits are still inside
    button->OnMouseMove(100, 21);
    EXPECT_TRUE(button->IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), box);
    // Each point crosses one side of the 100 x 21 box: right, bottom, left, then top.
    struct Point { float x, y; } outside[] = {{100.5f, 10}, {10, 21.5f}, {-0.5f, 5}, {5, -1}};
    for (const auto &p : outside) {
        // The previous point ended the hover, so the pointer has to enter again before it can
        // leave.
        button->OnMouseMove(10, 10);
        ASSERT_TRUE(button->IsHover());
        button->OnMouseMove(p.x, p.y);
        EXPECT_FALSE(button->IsHover()) << p.x << "," << p.y;
        EXPECT_TRUE(Shows(0));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

TEST_F(PicButtonTest, RealMouseEventsThroughTheOwner)
{
    button->Refresh();
    QTest::mouseMove(box, QPoint(50, 10));
    EXPECT_TRUE(button->IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), box);
    // with the capture the box sees the pointer leave
    QTest::mouseMove(owner.get(), QPoint(200, 80));
    // The point (200, 80) in the owner is (180, 60) in the box at (20, 20), well outside it.
    EXPECT_FALSE(button->IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(Shows(0));

    QTest::mouseMove(box, QPoint(50, 10));
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(Shows(2));
    QTest::mouseMove(box, QPoint(60, 12)); // moves during a press change nothing
    EXPECT_TRUE(Shows(2));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
    EXPECT_FALSE(button->IsPressed());
    // The release happens over the box and still ends the hover and the capture; it takes another
    // move to bring them back.
    EXPECT_FALSE(button->IsHover());
    EXPECT_TRUE(Shows(0));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseMove(box, QPoint(61, 12)); // still over the box: hover again
    EXPECT_TRUE(Shows(1));
    EXPECT_EQ(QWidget::mouseGrabber(), box);
}

TEST_F(PicButtonTest, TheCaptureIsGivenBackWhenTheBoxCanNoLongerSeeThePointer)
{
    // A box hidden by its own click, or a window put behind a message box, would keep every
    // mouse event of the application.
    struct Case { const char *name; std::function<void()> lose; } cases[] = {
        {"hidden", [this] { box->hide(); }},
        {"window deactivated", [this] {
             // This event is sent straight to the box and handled before sendEvent returns; the
             // window itself is not deactivated.
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(box, &deactivate);
         }},
    };
    for (const auto &c : cases) {
        // The first case leaves the loop with its box shown again, and this call guarantees the
        // same at the start of any case.
        box->show();
        button->OnMouseMove(10, 10);
        ASSERT_EQ(QWidget::mouseGrabber(), box) << c.name;
        c.lose();
        // Checked without running the event loop, so the button must let go during the hide or the
        // event itself.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.name;
        EXPECT_FALSE(button->IsHover()) << c.name;
        EXPECT_TRUE(Shows(0)) << c.name;
        box->show();
        button->OnMouseMove(10, 10);
        EXPECT_TRUE(button->IsHover()) << c.name << ": the next move over the box hovers again";
        // Ends the hover and the capture, so the next case starts from rest.
        button->OnMouseUp();
    }
}

TEST_F(PicButtonTest, EndingTheButtonReleasesTheCapture)
{
    button->OnMouseMove(10, 10);
    ASSERT_EQ(QWidget::mouseGrabber(), box);
    // Destroying the button during a hover must free the capture, or the box would go on receiving
    // the application's mouse events.
    button.reset();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PicButtonTest, CaptionIsDrawnCentredOnOneLineAndClipped)
{
    button->Refresh();
    EXPECT_EQ(box->Image(), button->Look(0)); // empty caption: no text
    box->SetForeColor(QColor(3, 112, 218));
    box->setFont(QFont(box->font().family(), 9));
    button->Caption = QStringLiteral("添加");
    // Caption only stores the text; the following Refresh paints it.
    EXPECT_EQ(box->Image(), button->Look(0)); // writing it does not redraw
    button->Refresh();
    // Grows to the bounding box of the pixels that differ from the bare look, which are those of
    // the text. Uniting with a null QRect yields the other rectangle, so the first pixel starts
    // it.
    QRect ink;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 100; ++x)
            if (box->Image().pixel(x, y) != button->Look(0).pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    // The middle of a 100 x 21 box is about (50, 10); 3 pixels are allowed for the shapes of the
    // glyphs.
    EXPECT_NEAR(ink.center().x(), 50, 3);
    EXPECT_NEAR(ink.center().y(), 10, 3);

    button->Caption = QStringLiteral("一个比按钮宽得多的很长很长的标题文字");
    button->Refresh();
    // The limits start inverted so that the first text pixel sets all four. If no text is drawn,
    // left stays 100 and right -1, and both side checks fail.
    int left = 100, right = -1, top = 21, bottom = -1;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 100; ++x)
            if (box->Image().pixel(x, y) != button->Look(0).pixel(x, y)) {
                left = qMin(left, x), right = qMax(right, x), top = qMin(top, y), bottom = qMax(bottom, y);
            }
    EXPECT_LE(left, 2);      // runs past both sides: clipped
    EXPECT_GE(right, 97);
    EXPECT_LT(bottom - top, 16); // one line
}

TEST_F(PicButtonTest, SetPicItemExTakesThePictureUnchanged)
{
    QImage own(56, 56, QImage::Format_ARGB32);
    own.fill(qRgb(1, 2, 3));
    button->SetPicItemEx(1, own);
    // The picture stays 56 x 56 and is not fitted to the 100 x 21 box, unlike a look cut by
    // SetPicItem.
    EXPECT_EQ(button->Look(1), own);
    button->OnMouseMove(1, 1);
    EXPECT_EQ(box->Picture(), own);
}
