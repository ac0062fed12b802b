/*
 * Tests the page selector through its public calls, through real mouse clicks and by reading
 * pixels from its drawn images. SetPagination fixes record count, page size and number of page
 * buttons; RefreshUI or SetSelPage then picks a page, rebuilds the cells and raises PageChanged
 * with the page and its record range. The fixture records these events, and message boxes for bad
 * arguments are read back from the global recorder. Cells are looked up by caption, as their
 * places shift with the selected page.
 */
#include "support/MsgBoxRecorder.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One PageChanged event: the page with its first and last record, counted from 1 and both
// inclusive.
struct Change {
    qint32 page, from, to;
    bool operator==(const Change &o) const { return page == o.page && from == o.from && to == o.to; }
};

class PaginationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        container = std::make_unique<PictureBox>();
        container->resize(600, 80);
        // The container owns the pager as its Qt parent, so the raw pointer is never freed by the
        // fixture itself.
        pager = new Pagination(container.get());
        pager->setGeometry(0, 0, 600, 40);
        // The signal passes references, so the values are copied into the record at once.
        QObject::connect(pager, &Pagination::PageChanged, pager, [this](qint32 &p, qint32 &f, qint32 &t) {
            changes.push_back({p, f, t});
        });
        container->show();
        // A fatal failure here makes the test framework skip the test body, so no click is sent to
        // a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
    }
    QStringList Captions() const
    {
        QStringList out;
        for (const PageItem &c : pager->Cells())
            out << c.Caption;
        return out;
    }
    // Gives the first cell with this caption, which matters for "..." as it can occur twice. An
    // unknown caption is reported as a failure, and the empty static cell keeps the returned
    // reference valid.
    const PageItem &Cell(const QString &caption) const
    {
        for (const PageItem &c : pager->Cells())
            if (c.Caption == caption)
                return c;
        static PageItem none;
        ADD_FAILURE() << "no cell " << caption.toStdString();
        return none;
    }
    // Aims at the middle of the cell; cell coordinates are relative to the page area, which
    // therefore receives the event.
    void Click(const QString &caption, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        const PageItem &c = Cell(caption);
        QTest::mouseClick(pager->PageArea(), b, mods, QPoint(qRound(c.Left + c.Width / 2), qRound(c.Top + c.Height / 2)));
    }
    // Drops the alpha byte, so results compare directly with 0xRRGGBB.
    QRgb AreaPixel(int x, int y) const { return pager->PageArea()->Image().pixel(x, y) & 0xFFFFFF; }
    QStringList Boxes() const { return MsgBoxRecorder::Global()->Texts(); }

    std::unique_ptr<PictureBox> container;
    Pagination *pager = nullptr;
    std::vector<Change> changes;
};

// Both ends are included: Pages(2, 4) gives 2, 3, 4.
QStringList Pages(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

TEST_F(PaginationTest, SampleAtInitialisation)
{
    EXPECT_EQ(pager->RecordCount(), 53);
    EXPECT_EQ(pager->PageSize(), 10);
    EXPECT_EQ(pager->PageButtons(), 5);
    // 53 records at 10 a page need five full pages and one for the last 3.
    EXPECT_EQ(pager->PageCount(), 6);
    EXPECT_EQ(pager->SelPage(), 1);
    EXPECT_EQ(Captions(), QStringList({"前一页"}) + Pages(1, 5) + QStringList({"...", "6", "下一页"}));
    EXPECT_FALSE(Cell("前一页").Enabled);
    EXPECT_FALSE(Cell("1").Enabled);
    EXPECT_TRUE(Cell("2").Enabled);
    EXPECT_TRUE(Cell("下一页").Enabled);
    EXPECT_TRUE(changes.empty());
}

TEST_F(PaginationTest, CellListsOfTheWindowOfPages)
{
    // The window starts half the buttons before the selected page and is then pushed back inside
    // the page range: page 7 with 10 buttons gives 2..11, page 20 gives 11..20. An ellipsis and
    // the outer page are added whenever the window misses that end, even if no page is skipped, as
    // in 1 ... 2.
    struct Row { const char *name; int records, size, buttons, page; QStringList cells; } rows[] = {
        {"53/10, 5 cells, page 1", 53, 10, 5, 1, QStringList({"前一页"}) + Pages(1, 5) + QStringList({"...", "6", "下一页"})},
        {"100/5, 10 cells, page 7", 100, 5, 10, 7,
         QStringList({"前一页", "1", "..."}) + Pages(2, 11) + QStringList({"...", "20", "下一页"})},
        {"last page", 100, 5, 10, 20, QStringList({"前一页", "1", "..."}) + Pages(11, 20) + QStringList({"下一页"})},
        {"page 2 of a window starting at 2", 100, 10, 2, 3, QStringList({"前一页", "1", "..."}) + Pages(2, 3) + QStringList({"...", "10", "下一页"})},
        {"more cells than pages", 12, 5, 10, 2, QStringList({"前一页"}) + Pages(1, 3) + QStringList({"下一页"})},
        {"one page", 3, 5, 10, 1, QStringList({"前一页", "1", "下一页"})},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        pager->SetPagination(r.records, r.size, r.buttons);
        pager->RefreshUI(r.page);
        EXPECT_EQ(Captions(), r.cells);
        EXPECT_EQ(pager->SelPage(), r.page);
    }
}

TEST_F(PaginationTest, PageChangedCarriesTheRecordRange)
{
    pager->SetPagination(53, 10, 5);
    pager->RefreshUI(6);
    pager->RefreshUI(2);
    pager->RefreshUI(); // keeps the page and raises again
    ASSERT_EQ(changes.size(), 3u);
    // (6 - 1) * 10 + 1 = 51; the upper end would be 60 but stops at the record count.
    EXPECT_EQ(changes[0], (Change{6, 51, 53}));
    EXPECT_EQ(changes[1], (Change{2, 11, 20}));
    EXPECT_EQ(changes[2], (Change{2, 11, 20}));
    EXPECT_TRUE(Cell("下一页").Enabled); // page 2: next usable
    pager->RefreshUI(6);
    EXPECT_FALSE(Cell("下一页").Enabled);
    // A disabled cell is still drawn but cannot be hit, even inside its rectangle.
    EXPECT_EQ(pager->HitTest(Cell("下一页").Left + 1, Cell("下一页").Top + 1), -1);
}

TEST_F(PaginationTest, NoRecordsNoCellsNoEvents)
{
    pager->SetPagination(0, 5, 10);
    EXPECT_EQ(pager->PageCount(), 0);
    // With no pages 0 is accepted silently, while 1 below is already out of range and brings up
    // the box.
    pager->RefreshUI(0);
    EXPECT_TRUE(pager->Cells().isEmpty());
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(Boxes().isEmpty());
    pager->RefreshUI(1);
    EXPECT_EQ(Boxes(), QStringList{"RefreshUI:参数超出范围!"});
    // width with no cells: 2 x MarginH - PagesSpace + 1
    EXPECT_EQ(pager->PageArea()->width(), 2 * pager->MarginH() - pager->PagesSpace() + 1);
    QTest::mouseClick(pager->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(0, 5));
    EXPECT_TRUE(changes.empty());
}

TEST_F(PaginationTest, BadArgumentsShowTheirBoxesAndChangeNothing)
{
    pager->SetPagination(100, 5, 10);
    pager->RefreshUI(7);
    changes.clear();
    // Page size and button count must be at least 1. The record count may be 0 but not negative.
    struct Row { int records, size, buttons; } bad[] = {{100, 0, 10}, {100, -1, 10}, {-1, 5, 10}, {100, 5, 0}};
    for (const auto &r : bad)
        pager->SetPagination(r.records, r.size, r.buttons);
    EXPECT_EQ(Boxes(), QStringList(4, "Set:参数超出范围!"));
    for (const auto &box : MsgBoxRecorder::Global()->Boxes()) {
        EXPECT_EQ(box.title, QStringLiteral("提示"));
        EXPECT_EQ(box.style, 0);
    }
    // The rejected calls left 100 records at 5 a page in force.
    EXPECT_EQ(pager->PageCount(), 20);
    EXPECT_EQ(pager->PageSize(), 5);
    // Empties the recorder, so the next count covers only the calls that follow.
    MsgBoxRecorder::Global()->Clear();

    pager->RefreshUI(21);
    pager->RefreshUI(-1);
    EXPECT_EQ(Boxes(), QStringList(2, "RefreshUI:参数超出范围!"));
    EXPECT_EQ(pager->SelPage(), 7);
    MsgBoxRecorder::Global()->Clear();

    pager->SetSelPage(0);
    pager->SetSelPage(21);
    EXPECT_EQ(Boxes(), QStringList(2, "SelPage:参数超出范围!"));
    EXPECT_EQ(pager->SelPage(), 7);
    EXPECT_TRUE(changes.empty());

    // A valid page raises the event just as RefreshUI does: page 20 starts at 19 * 5 + 1 = 96.
    pager->SetSelPage(20);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (Change{20, 96, 100}));
}

TEST_F(PaginationTest, ClicksOnCells)
{
    pager->SetPagination(100, 5, 10);
    pager->RefreshUI(2);
    changes.clear();
    Click("2");   // the selected page
    Click("...");
    EXPECT_TRUE(changes.empty());
    // Each click moves on from the page before it: 2 to 1, back to 2, then straight to 20.
    Click("前一页");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.back().page, 1);
    Click("下一页");
    EXPECT_EQ(changes.back().page, 2);
    Click("20");
    EXPECT_EQ(changes.back(), (Change{20, 96, 100}));
    const size_t before = changes.size();
    // On page 20 the cell for page 1 is enabled, so only the modifier or the button can be why
    // nothing happens.
    Click("1", Qt::ShiftModifier);
    Click("1", Qt::ControlModifier);
    Click("1", Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(changes.size(), before);
}

TEST_F(PaginationTest, HitTestEdgesAndTheHandCursor)
{
    const PageItem &c = Cell("3");
    // All four edges belong to the cell; half a pixel outside is a miss.
    EXPECT_GE(pager->HitTest(c.Left, c.Top), 0);
    EXPECT_GE(pager->HitTest(c.Left + c.Width, c.Top + c.Height), 0);
    EXPECT_EQ(pager->HitTest(c.Left - 0.5, c.Top), -1);
    EXPECT_EQ(pager->HitTest(c.Left, c.Top + c.Height + 0.5), -1);
    EXPECT_EQ(pager->HitTest(Cell("1").Left + 2, Cell("1").Top + 2), -1); // selected
    QTest::mouseMove(pager->PageArea(), QPoint(qRound(c.Left + 2), qRound(c.Top + 2)));
    EXPECT_EQ(pager->PageArea()->cursor().shape(), Qt::PointingHandCursor);
    // This point lies in the margin before the first cell, so the hand must give way to the arrow.
    QTest::mouseMove(pager->PageArea(), QPoint(1, 1));
    EXPECT_EQ(pager->PageArea()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PaginationTest, GeometryOfCellsAndPageArea)
{
    pager->SetPagination(100, 5, 10);
    pager->RefreshUI(7);
    const auto &cells = pager->Cells();
    // 20 is the last page here; its width serves as the common width of the page number cells.
    const float pageW = Cell("20").Width;
    // Walks the row as the layout should build it: the margin first, then each cell's width plus
    // the gap between cells.
    float x = pager->MarginH();
    for (const PageItem &c : cells) {
        EXPECT_FLOAT_EQ(c.Left, x) << c.Caption.toStdString();
        EXPECT_FLOAT_EQ(c.Top, pager->MarginV());
        EXPECT_FLOAT_EQ(c.Height, cells[0].Height);
        if (c.Kind == PageItem::PageNumber) {
            EXPECT_FLOAT_EQ(c.Width, pageW) << c.Caption.toStdString(); // all as wide as "20"
        }
        x = c.Left + c.Width + pager->PagesSpace();
    }
    const PageItem &last = cells.back();
    // The extra pixel makes room for the outline, which is drawn at Left + Width.
    EXPECT_EQ(pager->PageArea()->width(), qRound(last.Left + last.Width + pager->MarginH()) + 1);
    EXPECT_EQ(pager->PageArea()->height(), qRound(cells[0].Height) + 2 * pager->MarginV() + 1);
    EXPECT_EQ(pager->height(), pager->PageArea()->height());
    EXPECT_EQ(pager->PageArea()->pos(), QPoint(0, 0));
    pager->SetAlignment(1);
    // 1 centres the page area in the 600 pixels of the pager and 2 moves it to the right edge.
    EXPECT_EQ(pager->PageArea()->x(), (600 - pager->PageArea()->width()) / 2);
    pager->SetAlignment(2);
    EXPECT_EQ(pager->PageArea()->x(), 600 - pager->PageArea()->width());
    pager->SetAlignment(5); // other values leave it where it is
    EXPECT_EQ(pager->PageArea()->x(), 600 - pager->PageArea()->width());
}

TEST_F(PaginationTest, SelectedPageBlendAndOutlines)
{
    const PageItem &sel = Cell("1");
    const int sx = qRound(sel.Left) + 1, sy = qRound(sel.Top) + 1;
    // The selected page's colour is blended over white. For 0x80 at alpha 100 that is 255 - 127 *
    // 100 / 255, about 205 or 0xCD; alpha 0 leaves white and 255 the full grey.
    struct Row { int alpha; QRgb colour; } rows[] = {{0, 0xFFFFFF}, {255, 0x808080}, {100, 0xCDCDCD}};
    for (const auto &r : rows) {
        pager->SetTransparenceAlpha(r.alpha);
        EXPECT_EQ(AreaPixel(sx, sy), r.colour) << r.alpha;
        EXPECT_EQ(AreaPixel(qRound(sel.Left), qRound(sel.Top)), r.colour) << "no outline on the selected page";
    }
    pager->SetTransparenceAlpha(255);
    pager->SetSelectedPageBackColor(0x0000FF); // &HBBGGRR: red
    EXPECT_EQ(AreaPixel(sx, sy), 0xFF0000u);
    const PageItem &two = Cell("2");
    EXPECT_EQ(AreaPixel(qRound(two.Left), qRound(two.Top)), 0xC3C3C3u);
    // The far corner is at Left + Width and Top + Height, so the outline takes in both end pixels.
    EXPECT_EQ(AreaPixel(qRound(two.Left + two.Width), qRound(two.Top + two.Height)), 0xC3C3C3u);
    const PageItem &dots = Cell("...");
    EXPECT_EQ(AreaPixel(qRound(dots.Left), qRound(dots.Top)), 0xFFFFFFu); // ellipses have no outline
    pager->SetPageBorderColor(0x00FF00);
    EXPECT_EQ(AreaPixel(qRound(two.Left), qRound(two.Top)), 0x00FF00u);
}

TEST_F(PaginationTest, TextColoursByCell)
{
    // the darkest pixel of a cell's inside comes from its text colour (edges are smoothed)
    auto ink = [this](const PageItem &c) {
        QRgb darkest = 0xFFFFFF;
        // Starts two pixels in, to keep the outline out of the search.
        for (int y = qRound(c.Top) + 2; y < qRound(c.Top + c.Height) - 1; ++y)
            for (int x = qRound(c.Left) + 2; x < qRound(c.Left + c.Width) - 1; ++x)
                if (qGray(AreaPixel(x, y)) < qGray(darkest))
                    darkest = AreaPixel(x, y);
        return darkest;
    };
    pager->SetSelectedPageForeColor(0x0000FF);
    // Makes the selected page's background white, so that its text is the darkest thing in the
    // cell.
    pager->SetTransparenceAlpha(0);
    // Bounds on both sides: the disabled caption must be light, but it must be there. Enabled
    // captions are near black.
    EXPECT_GE(qGray(ink(Cell("前一页"))), 0xC0);
    EXPECT_LT(qGray(ink(Cell("前一页"))), 0xF0);
    EXPECT_LT(qGray(ink(Cell("下一页"))), 0x50);
    EXPECT_LT(qGray(ink(Cell("2"))), 0x50);
    const QRgb sel = ink(Cell("1"));
    // Smoothing mixes red with white, which leaves the red channel at 255 while green falls
    // towards 0.
    EXPECT_EQ(qRed(sel), 255);
    EXPECT_LT(qGreen(sel), 80);
}

TEST_F(PaginationTest, TransparenceShowsTheContainerBehind)
{
    container->SetBackColor(QColor(10, 200, 30));
    pager->SetTransparence(true);
    // (1, 1) is outside the cells, so it shows the background alone.
    EXPECT_EQ(AreaPixel(1, 1), qRgb(10, 200, 30) & 0xFFFFFF);
    pager->SetTransparence(false);
    EXPECT_EQ(AreaPixel(1, 1), 0xFFFFFFu);
}

TEST_F(PaginationTest, TransparenceTakesThePartBehindTheControl)
{
    // left half red, right half green; the pager sits on the right
    QImage &c = container->hdc();
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            c.setPixel(x, y, x < 300 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    // Pixel (1, 1) of the pager now lies over (301, 21) of the container, which is green. Copying
    // from the container's own corner would give red.
    pager->setGeometry(300, 20, 300, 40);
    pager->SetTransparence(true);
    EXPECT_EQ(AreaPixel(1, 1), 0x00FF00u);
    // The strip beyond the page area belongs to the pager's own image and needs the same
    // background.
    EXPECT_EQ(pager->Image().pixel(pager->width() - 1, 1) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(PaginationTest, HandlerThatClosesThePager)
{
    QPointer<Pagination> guard(pager);
    // Connected after the fixture's recorder, and Qt calls handlers in connection order, so the
    // event is recorded before the pager goes. Whatever runs after the signal in the click path
    // must not touch the deleted object.
    QObject::connect(pager, &Pagination::PageChanged, pager, [this](qint32 &, qint32 &, qint32 &) { delete pager; });
    Click("2");
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(PaginationTest, LookPropertiesPersistUnderTheirNames)
{
    const QVariantMap defaults = pager->WriteProperties();
    EXPECT_EQ(defaults.size(), 15);
    EXPECT_EQ(defaults.value("TransparenceAlpha").toInt(), 100);
    EXPECT_EQ(defaults.value("PageBorderColor").toUInt(), 0xC3C3C3u);
    EXPECT_EQ(defaults.value("SelectedPageForeColor").toUInt(), 0xFFu);
    EXPECT_EQ(defaults.value("Transparence").toBool(), false);

    // Just three of the properties are given; the others fall back to their defaults, and the
    // cells are laid out again with the new margin.
    pager->ReadProperties({{"SelectedPageBackColor", 0x00FF00u}, {"TransparenceAlpha", 255}, {"MarginH", 10}});
    EXPECT_EQ(pager->MarginH(), 10);
    EXPECT_EQ(pager->PagesSpace(), 8); // missing: its default
    EXPECT_FLOAT_EQ(pager->Cells().first().Left, 10);
    const PageItem &sel = Cell("1");
    // Alpha 255 hides the white below completely, so the pixel shows the stored colour unmixed.
    EXPECT_EQ(AreaPixel(qRound(sel.Left) + 1, qRound(sel.Top) + 1), 0x00FF00u); // the blend colour came along
    EXPECT_EQ(pager->WriteProperties().value("SelectedPageBackColor").toUInt(), 0x00FF00u);
    // An empty map therefore resets every property.
    pager->ReadProperties({});
    EXPECT_EQ(pager->WriteProperties(), defaults);
}
