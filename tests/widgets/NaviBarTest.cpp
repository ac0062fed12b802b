#include "widgets/NaviBar.h"
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Widths in pixels of a separator and of the square Others button, as the expected positions below
// need them.
constexpr int SplitW = 1, OthersW = 16;

// Each test gets its own bar with the sample tabs still in it; most replace them through fill.
class NaviBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is connected only after construction, so a selection made in the
        // constructor is not in clicks.
        bar = std::make_unique<NaviBar>();
        bar->resize(400, 31);
        QObject::connect(bar.get(), &NaviBar::ItemClick, bar.get(), [this](CNaviItem *t) {
            clicks << t->Name();
            // Read during the signal, because the state is back at 0 by the time the menu has
            // closed.
            othersStateAtClick = bar->OthersState();
        });
    }
    // Swaps the tabs for k_1, k_2 and so on, then lays out. Position 0 is out of range for
    // RefreshUI, so the bar is drawn again without a new selection or an ItemClick.
    void fill(const QStringList &captions, int width)
    {
        bar->AllData().Clear();
        for (int i = 0; i < captions.size(); ++i)
            bar->AllData().Add(QStringLiteral("k_%1").arg(i + 1), captions[i]);
        bar->resize(width, 31);
        bar->RefreshUI(0);
    }
    // Space one tab takes: its text, 3 pixels on each side and the separator after it.
    int slot(const QString &caption) const { return bar->TextWidth(caption) + 6 + SplitW; }
    // Where the slot of tab n + 1 begins when tabs 1..n are shown.
    int end(const QStringList &captions, int n) const
    {
        // A separator also stands before the first tab. With a left margin of 5 the first slot
        // starts at 6 and its caption at 9.
        int x = bar->MarginLeft() + SplitW;
        for (int i = 0; i < n; ++i)
            x += slot(captions[i]);
        return x;
    }
    CNaviItemPtr tab(int i) const { return bar->AllData().Item(qint16(i)); }
    // Sends the event directly and synchronously, which keeps fractions of a pixel and needs no
    // real pointer.
    void move(QPointF at) const
    {
        QMouseEvent e(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &e);
    }
    void press(QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::mousePress(bar.get(), Qt::LeftButton, mods, at.toPoint());
        QTest::mouseRelease(bar.get(), Qt::LeftButton, mods, at.toPoint());
    }
    QPointF centre(int i) const
    {
        return {tab(i)->Left() + tab(i)->Width() / 2, tab(i)->Top() + tab(i)->Height() / 2};
    }
    // Lists the menu as number, tab name and caption, for example "1 k_4 工资"; the number counts
    // hidden tabs from 1.
    QStringList tools() const
    {
        QStringList out;
        for (QAction *a : bar->OthersMenu()->actions())
            out << QStringLiteral("%1 %2 %3").arg(a->data().toInt()).arg(a->objectName(), a->text());
        return out;
    }
    // The Others menu blocks in exec: choose the tool named name from inside its loop.
    void chooseFromOthers(const QString &name)
    {
        // Queued before the press below, which does not return until the menu closes; the timer
        // therefore fires inside the menu's own loop. An empty name closes the menu with Escape.
        QTimer::singleShot(0, [this, name] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_EQ(menu, bar->OthersMenu());
            menuShownAt = menu->pos();
            for (QAction *a : menu->actions())
                if (a->objectName() == name)
                    menu->setActiveAction(a);
            QTest::keyClick(menu, name.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        // The first hidden tab carries the button's geometry, and 8 pixels in is the middle of its
        // 16.
        const CNaviItemPtr button = tab(bar->FirstHiddenIndex());
        press(QPointF(button->Left() + 8, button->Top() + 8));
    }

    std::unique_ptr<NaviBar> bar;
    QStringList clicks;
    // -1 means that no ItemClick has arrived; the bar's own states seen here are 0, 1 and 2.
    qint32 othersStateAtClick = -1;
    QPoint menuShownAt;
};
} // namespace

TEST_F(NaviBarTest, StartsWithTenSampleTabsAndTheFirstSelected)
{
    ASSERT_EQ(bar->AllData().Count(), 10);
    EXPECT_EQ(tab(1)->Name(), "key1");
    EXPECT_EQ(tab(10)->Name(), "key10");
    EXPECT_EQ(tab(10)->Caption(), "Item10");
    ASSERT_NE(bar->SelectItem(), nullptr);
    EXPECT_EQ(bar->SelectItem()->Name(), "key1");
    EXPECT_EQ(tab(1)->Status(), CNaviItem::Selected);
}

TEST_F(NaviBarTest, LaysOutShownTabsFromTheLeft)
{
    const QStringList caps{"总账", "报表", "出纳"};
    bar->New_MarginLeft(5);
    fill(caps, 600);
    EXPECT_EQ(bar->FirstHiddenIndex(), 0);
    EXPECT_TRUE(tools().isEmpty());
    const int H = QFontMetrics(bar->font()).height();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(tab(i)->Left(), float(end(caps, i - 1) + 3)) << i;
        // The caption is centred in a band 19 high that starts at y 9. The division is done in
        // float: a height of 16 gives 1.5 + 9 = 10.5.
        EXPECT_EQ(tab(i)->Top(), float(19 - H) / 2 + 9) << i;
        EXPECT_EQ(tab(i)->Width(), float(bar->TextWidth(caps[i - 1]))) << i;
        EXPECT_EQ(tab(i)->Height(), float(H)) << i;
    }
}

TEST_F(NaviBarTest, TheLastTabMayEndExactlyAtTheRightMargin)
{
    const QStringList caps{"凭证录入", "明细账", "科目余额表"};
    bar->New_MarginRight(7);
    // Exactly the three slots plus the right margin. One pixel less, in the second fill, pushes
    // the last tab into the menu.
    fill(caps, end(caps, 3) + 7);
    EXPECT_EQ(bar->FirstHiddenIndex(), 0) << "all tabs fit";
    fill(caps, end(caps, 3) + 6);
    EXPECT_EQ(bar->FirstHiddenIndex(), 3);
    EXPECT_EQ(tools(), QStringList({"1 k_3 科目余额表"}));
}

TEST_F(NaviBarTest, ATabWithoutRoomForTheOthersButtonHidesItselfAndAllAfterIt)
{
    // The short last tab would fit on its own, but the tab before it leaves no room for the button.
    const QStringList caps{"总账管理", "报表中心", "a"};
    // Guards the premise: what remains after tab 2 must be narrower than the 3 + 16 pixels the
    // button needs. Otherwise tab 2 would stay visible.
    ASSERT_LT(slot("a"), 3 + OthersW);
    // All three slots would fit this width exactly, yet tab 2 is hidden, since the room for the
    // button is judged tab by tab and not by looking ahead.
    fill(caps, end(caps, 3));
    EXPECT_EQ(bar->FirstHiddenIndex(), 2);
    EXPECT_EQ(tools(), QStringList({"1 k_2 报表中心", "2 k_3 a"}));
    // The first hidden tab holds the Others button's geometry; the later ones keep theirs.
    EXPECT_EQ(tab(2)->Left(), float(end(caps, 1) + 3));
    EXPECT_EQ(tab(2)->Top(), float(19 - 16) / 2 + 9);
    EXPECT_EQ(tab(2)->Width(), 16.f);
    EXPECT_EQ(tab(2)->Height(), 16.f);
    // Tab 3 has not been laid out since it was added, so its width is still the initial 0.
    EXPECT_EQ(tab(3)->Width(), 0.f);
}

TEST_F(NaviBarTest, HitTestsAtTheEdges)
{
    const QStringList caps{"总账", "报表", "出纳", "工资", "固定资产", "存货"};
    // The smallest width that shows three tabs together with the button: 3 pixels of gap and its
    // 16.
    fill(caps, end(caps, 3) + 3 + OthersW);
    ASSERT_EQ(bar->FirstHiddenIndex(), 4);
    const CNaviItemPtr t = tab(2);
    const float right = t->Left() + t->Width(), bottom = t->Top() + t->Height();
    // Both side edges and the bottom edge belong to the tab. The top limit is the fixed y 4 and
    // not the caption's Top, so the area reaches above the text. The Others button is no tab and
    // gives 0.
    struct Case { const char *name; float x, y; qint16 tab; } cases[] = {
        {"left edge", t->Left(), 10, 2}, {"right edge", right, 10, 2}, {"top is y 4", t->Left() + 1, 4, 2},
        {"above y 4", t->Left() + 1, 3.9f, 0}, {"bottom edge", t->Left() + 1, bottom, 2},
        {"below", t->Left() + 1, bottom + 0.5f, 0}, {"gap before", t->Left() - 0.5f, 10, 0},
        {"Others button", tab(4)->Left() + 1, tab(4)->Top() + 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bar->TabAt(c.x, c.y), c.tab) << c.name;
    // This pointer outlives the fill below, so the last check can probe the place where the button
    // used to be.
    const CNaviItemPtr o = tab(4);
    EXPECT_TRUE(bar->OthersAt(o->Left(), o->Top()));
    EXPECT_TRUE(bar->OthersAt(o->Left() + 16, o->Top() + 16));
    EXPECT_FALSE(bar->OthersAt(o->Left() - 0.5f, o->Top()));
    EXPECT_FALSE(bar->OthersAt(o->Left(), o->Top() - 0.5f));
    fill(caps.mid(0, 2), 600);
    EXPECT_FALSE(bar->OthersAt(o->Left() + 1, o->Top() + 1)) << "no button while all tabs fit";
}

TEST_F(NaviBarTest, HoverFollowsThePointerOverNormalTabsOnly)
{
    const QStringList caps{"总账", "报表", "出纳"};
    fill(caps, 600);
    // Selects tab 1 and raises the one click that the final check still expects.
    bar->RefreshUI(1);
    move(centre(2));
    EXPECT_EQ(tab(2)->Status(), CNaviItem::Hover);
    EXPECT_EQ(bar->cursor().shape(), Qt::BitmapCursor) << "the hand cursor kept with the control";
    move(centre(1)); // the selected tab
    EXPECT_EQ(tab(2)->Status(), CNaviItem::Hover) << "a hover look stays until the pointer leaves the tabs";
    EXPECT_EQ(tab(1)->Status(), CNaviItem::Selected);
    move(centre(3));
    EXPECT_EQ(tab(2)->Status(), CNaviItem::Normal);
    EXPECT_EQ(tab(3)->Status(), CNaviItem::Hover);
    // Far to the right of the three tabs, where neither a tab nor the button lies.
    move(QPointF(590, 20));
    EXPECT_EQ(tab(3)->Status(), CNaviItem::Normal);
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(clicks == QStringList({"k_1"})) << "hover raises nothing";
}

TEST_F(NaviBarTest, OthersButtonHoverState)
{
    const QStringList caps{"总账", "报表", "出纳", "工资"};
    // Room for two tabs and the button, which puts the button on tab 3.
    fill(caps, end(caps, 2) + 3 + OthersW);
    ASSERT_EQ(bar->FirstHiddenIndex(), 3);
    move(QPointF(tab(3)->Left() + 8, tab(3)->Top() + 8));
    EXPECT_EQ(bar->OthersState(), 1);
    move(QPointF(centre(1)));
    EXPECT_EQ(bar->OthersState(), 0);
}

TEST_F(NaviBarTest, RefreshUiWithAndWithoutArgument)
{
    fill({"总账", "报表", "出纳"}, 600);
    clicks.clear();
    bar->RefreshUI();
    EXPECT_EQ(clicks, QStringList({"k_1"}));
    bar->RefreshUI(3);
    EXPECT_EQ(clicks, QStringList({"k_1", "k_3"}));
    EXPECT_EQ(bar->SelectItem(), tab(3));
    EXPECT_EQ(tab(1)->Status(), CNaviItem::Normal);
    // Just below, just above and well below the range 1..3.
    for (qint16 i : {qint16(0), qint16(4), qint16(-2)})
        bar->RefreshUI(i);
    EXPECT_EQ(clicks.size(), 2) << "out of range only redraws";
    EXPECT_EQ(bar->SelectItem(), tab(3));

    fill({}, 600);
    // With no tabs even position 1 is out of range, so nothing is raised and nothing is selected.
    bar->RefreshUI(1);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(bar->SelectItem(), nullptr);
}

TEST_F(NaviBarTest, ClickingASelectedTabRaisesItemClickAgain)
{
    fill({"总账", "报表"}, 600);
    clicks.clear();
    press(centre(2));
    press(centre(2));
    EXPECT_EQ(clicks, QStringList({"k_2", "k_2"}));
    // The modifier blocks the selection altogether: tab 2 stays selected although the press lands
    // on tab 1.
    press(centre(1), Qt::ShiftModifier);
    EXPECT_EQ(clicks.size(), 2) << "a shifted click does nothing";
    EXPECT_EQ(bar->SelectItem()->Name(), "k_2");
}

TEST_F(NaviBarTest, ADoubleClickOnATabSelectsItOnce)
{
    fill({"总账", "报表"}, 600);
    clicks.clear();
    // The platform's order: press, release, press, double click, release.
    const QPoint at = centre(2).toPoint();
    // This helper already includes the release, so the three calls after it complete the sequence
    // with a second press.
    press(centre(2));
    QTest::mousePress(bar.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(bar.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(bar.get(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicks, QStringList({"k_2", "k_2"})) << "each press selects; the double click adds nothing";
}

TEST_F(NaviBarTest, SelectItemAfterRemove)
{
    fill({"总账", "报表", "出纳"}, 600);
    bar->RefreshUI(2);
    // The selection is a position, not an object. After the first removal position 2 holds k_3;
    // after the second only one tab is left and the position is empty.
    bar->AllData().Remove(2);
    ASSERT_NE(bar->SelectItem(), nullptr);
    EXPECT_EQ(bar->SelectItem()->Name(), "k_3") << "the tab that followed takes the position";
    bar->AllData().Remove(2);
    EXPECT_EQ(bar->SelectItem(), nullptr);
}

TEST_F(NaviBarTest, OthersMenuChoiceSwapsIntoTheLastShownPosition)
{
    const QStringList caps{"总账", "报表", "出纳", "工资", "存货"};
    bar->show();
    fill(caps, end(caps, 3) + 3 + OthersW);
    ASSERT_EQ(bar->FirstHiddenIndex(), 4);
    EXPECT_EQ(tools(), QStringList({"1 k_4 工资", "2 k_5 存货"}));
    // Held from before the choice, to tell a swap of fields from a swap of objects.
    const CNaviItemPtr obj3 = tab(3), obj5 = tab(5);
    clicks.clear();
    chooseFromOthers("k_5");
    EXPECT_EQ(clicks, QStringList({"k_5"}));
    EXPECT_EQ(othersStateAtClick, 2) << "ItemClick runs inside the menu's wait";
    EXPECT_EQ(bar->OthersState(), 0);
    // Same-width captions: the chosen tab takes position 3, the displaced tab position 5.
    EXPECT_EQ(tab(3), obj3) << "the objects stay; their fields are swapped";
    EXPECT_EQ(obj3->Name(), "k_5");
    // Index does not travel with the name: each object keeps the number of its position, 3 and 5.
    EXPECT_EQ(obj3->Index(), 3);
    EXPECT_EQ(obj5->Name(), "k_3");
    EXPECT_EQ(obj5->Caption(), "出纳");
    EXPECT_EQ(obj5->Index(), 5);
    EXPECT_EQ(bar->SelectItem()->Name(), "k_5");
    EXPECT_EQ(obj3->Status(), CNaviItem::Selected);
}

// The chosen caption is much wider than the one at position 3, so it trades places with tab 2
// instead: k_5 goes to 2 and k_2 to 5, while each Index still matches its position.
TEST_F(NaviBarTest, AWiderChoiceLandsOnePositionFurtherLeft)
{
    const QStringList caps{"总账", "报表", "出纳", "工资", "固定资产管理系统"};
    bar->show();
    fill(caps, end(caps, 3) + 3 + OthersW);
    ASSERT_EQ(bar->FirstHiddenIndex(), 4);
    chooseFromOthers("k_5");
    EXPECT_EQ(tab(2)->Name(), "k_5");
    EXPECT_EQ(tab(2)->Index(), 2);
    EXPECT_EQ(tab(5)->Name(), "k_2");
    EXPECT_EQ(tab(5)->Index(), 5);
    EXPECT_EQ(clicks.last(), "k_5");
}

// The wide caption would again move one place left, but from position 1 there is nothing further
// left, so it trades with tab 1.
TEST_F(NaviBarTest, WithOneShownTabTheChoiceTakesThePositionOne)
{
    const QStringList caps{"总账", "报表", "固定资产管理系统"};
    bar->show();
    fill(caps, end(caps, 1) + 3 + OthersW);
    ASSERT_EQ(bar->FirstHiddenIndex(), 2);
    chooseFromOthers("k_3");
    EXPECT_EQ(tab(1)->Name(), "k_3");
    EXPECT_EQ(tab(3)->Name(), "k_1");
}

TEST_F(NaviBarTest, OthersMenuPopsUpAtThePointAndClosesWithoutChoice)
{
    const QStringList caps{"总账", "报表", "出纳", "工资"};
    bar->show();
    fill(caps, end(caps, 2) + 3 + OthersW);
    clicks.clear();
    const CNaviItemPtr button = tab(3);
    chooseFromOthers(QString());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(bar->OthersState(), 0);
    // Rounded the same way as the press, so the menu must open at the clicked point and not at a
    // corner of the button.
    const QPoint expected = bar->mapToGlobal(QPoint(qRound(button->Left() + 8), qRound(button->Top() + 8)));
    EXPECT_EQ(menuShownAt, expected);
}

TEST_F(NaviBarTest, ResizeLaysOutAgainAndRaisesResize)
{
    bar->resize(150, 31);
    bar->show();
    // Qt holds back the resize event of a hidden widget until it is shown. Delivering it now keeps
    // it out of the spy created below.
    QApplication::processEvents();
    EXPECT_NE(bar->FirstHiddenIndex(), 0);
    QSignalSpy resized(bar.get(), &NaviBar::Resize);
    bar->resize(1200, 31);
    QApplication::processEvents();
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(bar->FirstHiddenIndex(), 0) << "the ten sample tabs fit now";
    // The drawn picture follows the new width, not only the layout.
    EXPECT_EQ(bar->Picture().width(), 1200);
}

TEST_F(NaviBarTest, ShowStylePicksBackgroundAndHighlight)
{
    fill({"总账", "报表"}, 300);
    bar->RefreshUI(1);
    // A point to the right of both tabs, so only background is read.
    const QColor plain = bar->Picture().pixel(290, 2);
    EXPECT_EQ(plain, QColor(Qt::white)) << "style 0: white background";
    EXPECT_EQ(QColor(bar->Picture().pixel(290, 30)), QColor(172, 210, 224)) << "its bottom row";
    bar->New_ShowStyle(3);
    const QColor tinted = bar->Picture().pixel(290, 2);
    EXPECT_NE(tinted, QColor(Qt::white)) << "other styles: the gradient background";
    // Compares channels instead of an exact colour, as the gradient varies from row to row.
    EXPECT_GT(tinted.blue(), tinted.red());
    // The selected highlight of the flat styles covers the caption's height only.
    const CNaviItemPtr t = tab(1);
    // Row 2 lies above the caption, so over the selected tab it must equal the plain background
    // next to it.
    EXPECT_EQ(QColor(bar->Picture().pixel(qRound(t->Left()), 2)), tinted) << "nothing drawn above the caption";
    bar->New_ShowStyle(0);
    EXPECT_NE(QColor(bar->Picture().pixel(qRound(t->Left()), 3)), QColor(Qt::white))
        << "the tall highlight reaches the top";
}

TEST_F(NaviBarTest, AnEmptyBarDrawsTheBackgroundAndTheFirstSeparator)
{
    bar->New_MarginLeft(6);
    fill({}, 200);
    const QImage pic = bar->Picture();
    // The separator alternates down its column: row 11 is black and row 12 white. Column 7 stays
    // white because the line is one pixel wide.
    EXPECT_EQ(QColor(pic.pixel(6, 9 + 2)), QColor(Qt::black)) << "the dotted separator at (MarginLeft, 9)";
    EXPECT_EQ(QColor(pic.pixel(6, 9 + 3)), QColor(Qt::white));
    EXPECT_EQ(QColor(pic.pixel(7, 9 + 2)), QColor(Qt::white));
    EXPECT_EQ(bar->FirstHiddenIndex(), 0);
    EXPECT_TRUE(tools().isEmpty());
    EXPECT_EQ(bar->SelectItem(), nullptr);
}

TEST_F(NaviBarTest, MarginWritesLayOutAgainAndSelectTheFirstTab)
{
    fill({"总账", "报表"}, 600);
    bar->RefreshUI(2);
    clicks.clear();
    bar->New_MarginLeft(20);
    // Tab 2 was selected before; changing the margin goes back to the first tab and raises its
    // click.
    EXPECT_EQ(clicks, QStringList({"k_1"}));
    // 20 for the margin, 1 for the separator and 3 of padding put the caption at 24.
    EXPECT_EQ(tab(1)->Left(), float(20 + SplitW + 3));
    EXPECT_EQ(bar->property("MarginLeft").toInt(), 20);
}

TEST_F(NaviBarTest, PersistedLookIsReadAndWrittenUnderItsNames)
{
    EXPECT_EQ(bar->WriteProperties(),
              (QVariantMap{{"ShowStyle", 0}, {"MarginLeft", 0}, {"MarginRight", 0}}));
    fill({"总账", "报表"}, 600);
    bar->RefreshUI(2);
    clicks.clear();
    bar->ReadProperties({{"ShowStyle", 1}, {"MarginLeft", 20}, {"MarginRight", 7}});
    // One layout with all three values, the first tab selected once.
    EXPECT_EQ(clicks, QStringList({"k_1"}));
    EXPECT_EQ(bar->ShowStyle(), 1);
    EXPECT_EQ(bar->MarginRight(), 7);
    EXPECT_EQ(tab(1)->Left(), float(20 + SplitW + 3));
    EXPECT_EQ(bar->WriteProperties(), (QVariantMap{{"ShowStyle", 1}, {"MarginLeft", 20}, {"MarginRight", 7}}));
    // A missing name reads as 0.
    bar->ReadProperties({{"MarginLeft", 5}});
    EXPECT_EQ(bar->WriteProperties(), (QVariantMap{{"ShowStyle", 0}, {"MarginLeft", 5}, {"MarginRight", 0}}));
}

TEST_F(NaviBarTest, AToolWhoseTabIsGoneIsIgnored)
{
    const QStringList caps{"总账", "报表", "出纳", "工资"};
    bar->show();
    fill(caps, end(caps, 2) + 3 + OthersW);
    clicks.clear();
    // Queued ahead of the timer in chooseFromOthers, so the rename comes first. The menu entry
    // still carries k_4, which no longer matches a tab, and the choice has no effect.
    QTimer::singleShot(0, [this] {
        tab(4)->SetName("renamed"); // the page renamed the tab while the menu was open
    });
    chooseFromOthers("k_4");
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(tab(4)->Caption(), "工资");
    EXPECT_EQ(bar->OthersState(), 0);
}

TEST(DrawPictureTransparent, WhiteIsLeftOutAndZeroSizesTakeThePicture)
{
    QImage canvas(10, 10, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    QImage pic(4, 4, QImage::Format_ARGB32);
    pic.fill(Qt::white);
    pic.setPixel(1, 1, qRgb(255, 0, 0));
    EXPECT_FALSE(NaviBar::DrawPictureTransparent(canvas, QImage(), 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF));
    // With all sizes 0 the whole picture is drawn unscaled at (2, 2), so its red pixel (1, 1)
    // lands on (3, 3) and its white ones leave the black canvas alone.
    ASSERT_TRUE(NaviBar::DrawPictureTransparent(canvas, pic, 2, 2, 0, 0, 0, 0, 0, 0, 0xFFFFFF));
    EXPECT_EQ(QColor(canvas.pixel(3, 3)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(canvas.pixel(2, 2)), QColor(Qt::black)) << "white is transparent";
    EXPECT_EQ(QColor(canvas.pixel(7, 7)), QColor(Qt::black));
    // 4 x 4 drawn as 8 x 8 makes each source pixel a 2 x 2 block, so (1, 1) now covers 2..3 in
    // both directions. The pixel at (2, 2) was black until this call.
    ASSERT_TRUE(NaviBar::DrawPictureTransparent(canvas, pic, 0, 0, 8, 8, 0, 0, 0, 0, 0xFFFFFF));
    EXPECT_EQ(QColor(canvas.pixel(2, 2)), QColor(255, 0, 0)) << "stretched twice";
    EXPECT_EQ(QColor(canvas.pixel(3, 3)), QColor(255, 0, 0));
}
