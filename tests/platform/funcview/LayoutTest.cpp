/*
 * Pins the pixel geometry and the painting of a FuncView. Most tests fill the fixture's pane,
 * change settings or send events, and compare the rectangles it reports with sums worked out from
 * widths, heights, paddings and spacing. The painting tests select an item, call Redraw and read
 * pixels from a grabbed image at points taken from those same rectangles, so they rely on the
 * geometry being right. The last test uses a pane of its own to check the defaults.
 */
#include "PaneFixture.h"
#include <QScrollBar>
#include <QWheelEvent>

TEST_F(PaneTest, GridFollowsTheDesktopSettings)
{
    addMany(6);
    // 400 wide, paddings 2, items 90 wide without spacing: four columns.
    EXPECT_EQ(pane->Columns(), 4);
    // The fourth item starts at 2 + 3 * 90 = 272 and ends at 362. A fifth would need 90 more
    // pixels than the row has, so it opens the second row.
    EXPECT_EQ(pane->ItemRect(0), QRect(2, 2, 90, 66));
    EXPECT_EQ(pane->ItemRect(3), QRect(272, 2, 90, 66));
    EXPECT_EQ(pane->ItemRect(4), QRect(2, 2 + 66 + 12, 90, 66)) << "rows are itemheight + itemvspacing apart";
    // Item padding 2, icon 48 centred in the 86-pixel inner width.
    EXPECT_EQ(pane->IconRect(0), QRect(4 + 19, 4, 48, 48));
    const QRect caption = pane->CaptionRect(0);
    EXPECT_EQ(caption.left(), 4);
    // 86 is the item width of 90 less the item padding of 2 on both sides.
    EXPECT_EQ(caption.width(), 86);
    EXPECT_EQ(caption.top(), 4 + 48 + 2) << "the caption sits the gap below the icon";
    // Two rows with one gap between them and the padding above and below make 148 pixels; no gap
    // follows the last row.
    EXPECT_EQ(pane->ContentHeight(), 2 + 66 + 12 + 66 + 2);
    EXPECT_FALSE(pane->ScrollBar()->isVisible());
    // With six items, index 6 is one past the last and gives an empty rectangle.
    EXPECT_EQ(pane->ItemRect(6), QRect());
}

TEST_F(PaneTest, SettingsChangeTheGeometry)
{
    // Each case names the item to look at, its expected top left corner and the left edge of its
    // icon. With items 64 wide, 396 / 64 gives six columns, so item 6 opens the second row at 2 +
    // 78, and its icon is inset by (64 - 48) / 2 = 8.
    struct Case {
        const char *name;
        std::function<void(FuncView &)> set;
        int item, x, y, iconX;
    } cases[] = {
        {"spacing", [](FuncView &f) { f.SetItemHSpacing(10); f.SetItemVSpacing(4); }, 4, 2, 2 + 66 + 4, 23},
        {"paddings", [](FuncView &f) { f.SetPaddings(12); }, 1, 12 + 90, 12, 12 + 90 + 21},
        {"icon left", [](FuncView &f) { f.SetItemIconAlign(0); }, 0, 2, 2, 4},
        {"icon right", [](FuncView &f) { f.SetItemIconAlign(2); }, 0, 2, 2, 2 + 90 - 2 - 48},
        {"narrow items", [](FuncView &f) { f.SetItemWidth(64); }, 6, 2, 2 + 78, 2 + 8},
    };
    addMany(8);
    for (const auto &c : cases) {
        DesktopLook(*pane);
        // Restores the spacing that the first case sets to 4, so that the cases do not depend on
        // each other.
        pane->SetItemVSpacing(12);
        c.set(*pane);
        EXPECT_EQ(pane->ItemRect(c.item).topLeft(), QPoint(c.x, c.y)) << c.name;
        EXPECT_EQ(pane->IconRect(c.item).left(), c.iconX) << c.name;
    }
}

TEST_F(PaneTest, ReadBackValuesGiveTheDesktopPaneHeights)
{
    EXPECT_EQ(pane->ItemHeight(), 66);
    EXPECT_EQ(pane->ItemVSpacing(), 12) << "the design value stays when nobody sets it";
    EXPECT_EQ(pane->Padding(), 2);
    // Two rows with their spacing and one padding: 2 * (66 + 12) + 2 = 158.
    EXPECT_EQ(2 * (pane->ItemHeight() + pane->ItemVSpacing()) + pane->Padding(), 158);
}

TEST_F(PaneTest, ScrollsWhenItemsDoNotFit)
{
    pane->resize(400, 80);
    addMany(12);
    QScrollBar *bar = pane->ScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The bar takes its width from the columns: 400 - bar < 4 columns of 90 + paddings.
    EXPECT_EQ(pane->Columns(), (400 - bar->width() - 4) / 90);
    // Rounds up to whole rows: with four columns, (12 + 3) / 4 = 3. The bar's range is then 4 +
    // 198 + 24 - 80 = 146. Both are computed because the bar's width depends on the style.
    const int rows = (12 + pane->Columns() - 1) / pane->Columns();
    EXPECT_EQ(bar->maximum(), 4 + rows * 66 + (rows - 1) * 12 - 80);

    const QRect before = pane->ItemRect(pane->Columns());
    // An angle delta of -120 is one wheel notch downwards, which must move the view by one row, 66
    // + 12 = 78.
    QWheelEvent wheel(QPointF(50, 40), pane->mapToGlobal(QPointF(50, 40)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane, &wheel);
    EXPECT_EQ(bar->value(), 78);
    EXPECT_EQ(pane->ItemRect(pane->Columns()).top(), before.top() - 78) << "items move with the bar";
    // After that step the second row stands where the first was, so a point near the top hits its
    // first item.
    EXPECT_EQ(pane->ItemAt(QPoint(10, 10)), pane->Columns()) << "hit tests see the scrolled items";

    pane->Items().Clear();
    EXPECT_FALSE(bar->isVisible()) << "an empty pane needs no bar";
}

TEST_F(PaneTest, PaintsIconsCaptionsAndHighlight)
{
    add("a", "凭证录入", Qt::blue);
    add("b", "总账", Qt::red);
    pane->ItemList().SetSelectedIndex(1);
    pane->Redraw();
    const QImage img = grab();
    const QRect icon0 = pane->IconRect(0), icon1 = pane->IconRect(1);
    EXPECT_EQ(QColor(img.pixel(icon0.center())), QColor(Qt::blue));
    EXPECT_EQ(QColor(img.pixel(icon1.center())), QColor(Qt::red));
    // The sample lies left of the centred icon, where only the background or a highlight can show.
    EXPECT_EQ(QColor(img.pixel(pane->ItemRect(0).topLeft() + QPoint(3, 40))), QColor(Qt::white))
        << "an item neither hovered nor selected has no highlight";
    EXPECT_NE(QColor(img.pixel(pane->ItemRect(1).topLeft() + QPoint(5, 40))), QColor(Qt::white))
        << "the selected item is highlighted";
    // Some dark caption pixels inside the caption box.
    const QRect cap = pane->CaptionRect(0);
    // Glyph shapes vary with the font, so the test counts dark pixels instead of comparing exact
    // ones.
    int dark = 0;
    for (int y = cap.top(); y <= cap.bottom(); ++y)
        for (int x = cap.left(); x <= cap.right(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
}

TEST_F(PaneTest, BackAndSidePicturesAreDrawn)
{
    QImage back(150, 73, QImage::Format_RGB32);
    back.fill(QColor(250, 240, 230));
    QImage side(20, 62, QImage::Format_RGB32);
    side.fill(QColor(10, 200, 10));
    pane->SetBackPicture(0, back);
    pane->SetSidePicture(1, side);
    add("a", "x");
    pane->ItemList().SetSelectedIndex(0);
    pane->Redraw();
    const QImage img = grab();
    // The point lies far outside the picture's own 150 by 73 pixels, so the picture must have been
    // stretched or repeated to reach it.
    EXPECT_EQ(QColor(img.pixel(390, 150)), QColor(250, 240, 230)) << "the back picture fills the pane";
    EXPECT_EQ(QColor(img.pixel(pane->ItemRect(0).left() + 6, pane->ItemRect(0).top() + 30)), QColor(10, 200, 10))
        << "the side picture makes the highlight";
}

TEST_F(PaneTest, HoverFollowsThePointerAndLeavesWithIt)
{
    addMany(3);
    // The events go straight to the pane, so the real pointer's position plays no part.
    auto move = [this](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, pane->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &e);
    };
    move(pane->ItemRect(1).center());
    EXPECT_EQ(pane->HoverIndex(), 1);
    EXPECT_EQ(pane->cursor().shape(), Qt::PointingHandCursor);
    // This point is right of the last column, which ends at x 362, and so lies on no item.
    move(QPoint(390, 150));
    EXPECT_EQ(pane->HoverIndex(), -1);
    EXPECT_EQ(pane->cursor().shape(), Qt::ArrowCursor);
    move(pane->ItemRect(2).center());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pane, &leave);
    EXPECT_EQ(pane->HoverIndex(), -1);
    pane->Items().Remove("k2");
    EXPECT_EQ(pane->HoverIndex(), -1) << "a change of items drops the hover";
}

TEST_F(PaneTest, ForeColorIsTheHostsBgrValue)
{
    pane->SetForeColor(0x0000FF); // &HBBGGRR: red
    EXPECT_EQ(pane->ForeColor(), QColor(255, 0, 0));
    add("a", "凭证录入");
    pane->Redraw();
    const QImage img = grab();
    const QRect cap = pane->CaptionRect(0);
    // White also has a red value above 200; the limit on green keeps the background out of the
    // count.
    int red = 0;
    for (int y = cap.top(); y <= cap.bottom(); ++y)
        for (int x = cap.left(); x <= cap.right(); ++x)
            red += qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 100;
    EXPECT_GT(red, 10) << "captions are drawn in the fore colour";
}

TEST_F(PaneTest, TheHighlightEnclosesIconAndCaption)
{
    add("a", "查看账簿", Qt::blue);
    pane->ItemList().SetSelectedIndex(0);
    pane->Redraw();
    const QImage img = grab();
    const QRect cap = pane->CaptionRect(0), icon = pane->IconRect(0);
    // The scan goes from the caption's top to the bottom of the image, so text that runs out of
    // its box is found too. Rows are visited downwards, which makes the last hit the lowest;
    // without any ink the value stays -1 and the assertion below stops the test.
    int lowestInk = -1;
    for (int y = cap.top(); y < img.height(); ++y)
        for (int x = cap.left(); x <= cap.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                lowestInk = y;
    ASSERT_GT(lowestInk, cap.top());
    const QColor white(Qt::white);
    EXPECT_NE(QColor(img.pixel(cap.center().x(), lowestInk + 1)), white)
        << "the highlight goes on below the caption's lowest row";
    EXPECT_NE(QColor(img.pixel(icon.center().x(), icon.top() - 1)), white) << "and above the icon";
    EXPECT_LE(lowestInk + 1, pane->ItemRect(0).bottom()) << "the caption stays inside its cell";
}

TEST(PaneDefaults, ANewPaneLooksLikeTheDesktopsPanes)
{
    // A pane that nobody sets up, as a host's own page may have it, shows icons and whole captions.
    FuncView fv;
    fv.resize(400, 158);
    fv.Items().Add("a")->SetCaption("科目余额表");
    EXPECT_EQ(fv.ItemRect(0), QRect(2, 2, 90, 66));
    EXPECT_EQ(fv.IconRect(0).size(), QSize(48, 48));
    // A box at least as wide as the measured text leaves room for the caption without shortening
    // it.
    EXPECT_GE(fv.CaptionRect(0).width(), QFontMetrics(fv.font()).horizontalAdvance("科目余额表"));
    EXPECT_LE(fv.CaptionRect(0).bottom(), fv.ItemRect(0).bottom()) << "the caption stays inside its cell";
    EXPECT_EQ(fv.ItemVSpacing(), 12);
}
