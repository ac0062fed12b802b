#include "widgets/ResizePicture9.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr QRgb Magenta = 0xFFFF00FF;
constexpr QRgb White = 0xFFFFFFFF;

// Every pixel tells where it came from.
QImage Coded(int w, int h)
{
    // qRgb keeps the low 8 bits of a channel, so red repeats after 128 columns and green after 64
    // rows. Sprite areas under test must stay within those limits for a colour to name one
    // position; rows 21-41 of the 84-row sprite do.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 4, 9));
    return image;
}

// Where destination coordinate d reads from, along one axis of n source pixels fitted to D:
// with fixed ends of e pixels, or one plain stretch. -1: nothing is copied there.
int FromEdges(int d, int n, int e, int D)
{
    if (d < e)
        return d;
    // With n = 74, e = 5 and D = 100, d = 95 is the first pixel of the far edge and reads 69 + 0 =
    // 69. In the middle, d = 50 reads 5 + 45 * 64 / 90 = 37.
    if (d >= D - e)
        return n - e + (d - (D - e));
    if (n - 2 * e <= 0)
        return -1;
    // Here e <= d < D - e holds, so D - 2 * e is above zero and the division is valid.
    return e + (d - e) * (n - 2 * e) / (D - 2 * e);
}
int FromStretch(int d, int n, int D) { return d * n / D; }

// Each axis keeps its edges only if both the rectangle and the box measure at least twice the edge
// there. HorizontalBands keeps them in y only, VerticalBands in x only, and OneStretch in neither.
enum class Case { Nine, HorizontalBands, OneStretch, VerticalBands };

// The corners passed on are inclusive, hence the - 1. The ASSERT macros leave only this helper at
// the first mismatch; the calling test goes on.
void ExpectFitted(const QImage &sprite, int X1, int Y1, int w, int h, int dx, int dy, int DstW, int DstH, Case c)
{
    const QImage out = ResizePicture9(sprite, X1, Y1, X1 + w - 1, Y1 + h - 1, dx, dy, DstW, DstH);
    ASSERT_EQ(out.size(), QSize(DstW, DstH));
    const bool edgesX = c == Case::Nine || c == Case::VerticalBands;
    const bool edgesY = c == Case::Nine || c == Case::HorizontalBands;
    for (int y = 0; y < DstH; ++y)
        for (int x = 0; x < DstW; ++x) {
            const int sx = edgesX ? FromEdges(x, w, dx, DstW) : FromStretch(x, w, DstW);
            const int sy = edgesY ? FromEdges(y, h, dy, DstH) : FromStretch(y, h, DstH);
            // White is expected both where nothing is copied and where the source pixel is
            // magenta.
            QRgb want = White;
            if (sx >= 0 && sy >= 0) {
                want = sprite.pixel(X1 + sx, Y1 + sy);
                if (want == Magenta)
                    want = White;
            }
            ASSERT_EQ(out.pixel(x, y), want) << "at " << x << "," << y << " of " << DstW << "x" << DstH;
        }
}

} // namespace

TEST(ResizePicture9, ButtonRectangleToWiderBoxKeepsCorners)
{
    // 74 x 21 at rows 21-41 of a sprite, fitted to 100 x 21 with 5-pixel edges
    const QImage sprite = Coded(74, 84);
    ExpectFitted(sprite, 0, 21, 74, 21, 5, 5, 100, 21, Case::Nine);
    const QImage out = ResizePicture9(sprite, 0, 21, 73, 41, 5, 5, 100, 21);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(out.pixel(x, y), sprite.pixel(x, 21 + y));
            EXPECT_EQ(out.pixel(95 + x, 16 + y), sprite.pixel(69 + x, 37 + y));
        }
}

TEST(ResizePicture9, EachCaseAtItsBoundaries)
{
    const QImage sprite = Coded(40, 40);
    // The rows sit on both sides of the limit: with dx = 5, a width of 10 still keeps its edges
    // and 9 is stretched.
    struct Row { const char *name; int w, h, dx, dy, DstW, DstH; Case c; } rows[] = {
        {"nine, all sides at 2d", 10, 10, 5, 5, 10, 10, Case::Nine},
        {"nine, centre 0 wide", 10, 21, 5, 5, 30, 21, Case::Nine},
        {"nine, shrinking", 30, 30, 4, 3, 12, 9, Case::Nine},
        {"bands across, box one under 2dx", 20, 20, 5, 5, 9, 24, Case::HorizontalBands},
        {"bands across, rect one under 2dx", 9, 20, 5, 5, 30, 24, Case::HorizontalBands},
        {"bands across, heights at 2dy", 9, 10, 5, 5, 30, 10, Case::HorizontalBands},
        {"one stretch, box small both ways", 20, 20, 5, 5, 9, 9, Case::OneStretch},
        {"one stretch, rect small both ways", 9, 9, 5, 5, 30, 30, Case::OneStretch},
        {"bands down, box one under 2dy", 20, 20, 5, 5, 24, 9, Case::VerticalBands},
        {"bands down, rect one under 2dy", 20, 9, 5, 5, 24, 30, Case::VerticalBands},
        {"bands down, widths at 2dx", 10, 9, 5, 5, 10, 30, Case::VerticalBands},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The origin (3, 2) makes a result that ignores X1 or Y1 fail.
        ExpectFitted(sprite, 3, 2, r.w, r.h, r.dx, r.dy, r.DstW, r.DstH, r.c);
    }
}

// The source column of each pixel of the result's top row and the source row of each pixel of its
// left column, read from the coded colours, written out by hand: they hold the model above to the
// rounding the bar and the buttons were drawn with.
TEST(ResizePicture9, LiteralRowsAgreeWithTheModel)
{
    const QImage sprite = Coded(40, 40);
    struct Row { const char *name; int w, h, dx, dy, DstW, DstH; std::vector<int> columns, rows; } cases[] = {
        {"nine, widened", 7, 7, 2, 2, 11, 11, {0, 1, 2, 2, 2, 3, 3, 4, 4, 5, 6}, {0, 1, 2, 2, 2, 3, 3, 4, 4, 5, 6}},
        {"nine, shrunk", 30, 30, 4, 4, 12, 12, {0, 1, 2, 3, 4, 9, 15, 20, 26, 27, 28, 29},
         {0, 1, 2, 3, 4, 9, 15, 20, 26, 27, 28, 29}},
        {"one stretch", 20, 20, 5, 5, 9, 9, {0, 2, 4, 6, 8, 11, 13, 15, 17}, {0, 2, 4, 6, 8, 11, 13, 15, 17}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage out = ResizePicture9(sprite, 0, 0, c.w - 1, c.h - 1, c.dx, c.dy, c.DstW, c.DstH);
        std::vector<int> columns, rows;
        for (int x = 0; x < out.width(); ++x)
            columns.push_back(qRed(out.pixel(x, 0)) / 2);
        for (int y = 0; y < out.height(); ++y)
            rows.push_back(qGreen(out.pixel(0, y)) / 4);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        ExpectFitted(sprite, 0, 0, c.w, c.h, c.dx, c.dy, c.DstW, c.DstH,
                     c.DstW >= 2 * c.dx && c.DstH >= 2 * c.dy ? Case::Nine : Case::OneStretch);
    }
}

TEST(ResizePicture9, MagentaIsNeverCopied)
{
    QImage sprite = Coded(74, 21);
    for (int x = 0; x < 74; x += 3)
        for (int y = 0; y < 21; y += 2)
            sprite.setPixel(x, y, Magenta);
    sprite.setPixel(0, 0, Magenta); // a corner
    for (int DstW : {74, 100, 8}) {
        SCOPED_TRACE(DstW);
        // A width of 8 is below 2 * 5, so x is stretched, while the height of 21 keeps its edges.
        ExpectFitted(sprite, 0, 0, 74, 21, 5, 5, DstW, 21, DstW >= 10 ? Case::Nine : Case::HorizontalBands);
        EXPECT_EQ(ResizePicture9(sprite, 0, 0, 73, 20, 5, 5, DstW, 21).pixel(0, 0), White);
    }
}

TEST(ResizePicture9, NoPictureGivesNoObject)
{
    EXPECT_TRUE(ResizePicture9(QImage(), 0, 0, 9, 9, 2, 2, 20, 20).isNull());
    // A box of zero width yields a null image, just as a null sprite does.
    EXPECT_TRUE(ResizePicture9(Coded(10, 10), 0, 0, 9, 9, 2, 2, 0, 20).isNull());
}

TEST(ResizePicture9, ResultIsAnOpaqueBitmap)
{
    QImage sprite = Coded(10, 10);
    sprite.setPixel(5, 5, qRgba(10, 20, 30, 40));
    const QImage out = ResizePicture9(sprite, 0, 0, 9, 9, 2, 2, 10, 10);
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 255);
}
