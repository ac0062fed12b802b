// Icons, PNG and JPEG pictures and the hand cursors of type "CUSTOM", and icon 101.
#include "Draw.h"
#include <QPainterPath>

using namespace Draw;

namespace {

using Glyph = std::function<void(QPainter &, qreal)>;

// Draws one stroke from x1 to x2 for each value in ys. Callers pass unscaled numbers, unlike in
// the direct painter calls: values already multiplied by s would be scaled twice.
void Lines(QPainter &p, qreal s, qreal x1, qreal x2, std::initializer_list<qreal> ys)
{
    for (qreal y : ys)
        p.drawLine(QPointF(x1 * s, y * s), QPointF(x2 * s, y * s));
}

// Outlines a 20 x 28 page spanning 14 to 34 across and 10 to 38 down, so its middle is at (24,
// 24), where the plus of ENTERVOUCHER crosses.
void Sheet(QPainter &p, qreal s)
{
    p.drawRoundedRect(QRectF(14 * s, 10 * s, 20 * s, 28 * s), 2 * s, 2 * s);
}

// One row of the tables below: the name becomes the entry's name, the colour and glyph go to Tile.
// The name is a bare pointer, so it has to point at text that outlives the list, as string
// literals do.
struct IconDef {
    const char *name;
    QColor colour;
    Glyph glyph;
};

QList<IconDef> IconDefs()
{
    return {
        {"BALANCE", QColor(46, 134, 193), [](QPainter &p, qreal s) { // scales
             p.drawLine(QPointF(24 * s, 11 * s), QPointF(24 * s, 36 * s));
             p.drawLine(QPointF(12 * s, 16 * s), QPointF(36 * s, 16 * s));
             p.drawLine(QPointF(17 * s, 36 * s), QPointF(31 * s, 36 * s));
             // Angles count in sixteenths of a degree, counter-clockwise from three o'clock.
             // Starting at 180 and turning 180 passes through the bottom, so only the lower half
             // of the ellipse shows, as a pan.
             p.drawArc(QRectF(9 * s, 18 * s, 10 * s, 10 * s), 180 * 16, 180 * 16);
             p.drawArc(QRectF(29 * s, 18 * s, 10 * s, 10 * s), 180 * 16, 180 * 16);
         }},
        {"BASEINFO", QColor(39, 174, 96), [](QPainter &p, qreal s) { // card
             p.drawRoundedRect(QRectF(11 * s, 14 * s, 26 * s, 20 * s), 2 * s, 2 * s);
             p.drawEllipse(QRectF(15 * s, 19 * s, 6 * s, 6 * s));
             Lines(p, s, 25, 33, {20, 25, 30});
         }},
        {"BOSSREPORT", QColor(192, 57, 43), [](QPainter &p, qreal s) { // pie chart
             p.drawEllipse(QRectF(12 * s, 12 * s, 24 * s, 24 * s));
             p.drawLine(QPointF(24 * s, 24 * s), QPointF(24 * s, 12 * s));
             // The end point lies on the circle of radius 12 around (24, 24), 30 degrees below the
             // horizontal: 24 + 12 * 0.866 is about 34.4 and 24 + 12 * 0.5 is 30.
             p.drawLine(QPointF(24 * s, 24 * s), QPointF(34.4 * s, 30 * s));
         }},
        {"DEFAULT", QColor(52, 152, 219), [](QPainter &p, qreal s) { // app grid
             for (int i = 0; i < 2; ++i)
                 for (int j = 0; j < 2; ++j)
                     p.drawRoundedRect(QRectF((13 + 12 * i) * s, (13 + 12 * j) * s, 9 * s, 9 * s), 2 * s, 2 * s);
         }},
        {"EDITACCT", QColor(142, 68, 173), [](QPainter &p, qreal s) { // list and pencil
             Lines(p, s, 12, 26, {15, 21, 27, 33});
             p.drawLine(QPointF(28 * s, 34 * s), QPointF(36 * s, 16 * s));
             p.drawLine(QPointF(28 * s, 34 * s), QPointF(27.5 * s, 37 * s));
         }},
        {"ENTERVOUCHER", QColor(230, 126, 34), [](QPainter &p, qreal s) { // sheet and plus
             Sheet(p, s);
             p.drawLine(QPointF(24 * s, 18 * s), QPointF(24 * s, 30 * s));
             p.drawLine(QPointF(18 * s, 24 * s), QPointF(30 * s, 24 * s));
         }},
        {"LOOKLDG", QColor(22, 160, 133), [](QPainter &p, qreal s) { // book and lens
             p.drawRect(QRectF(11 * s, 12 * s, 18 * s, 24 * s));
             p.drawEllipse(QRectF(23 * s, 22 * s, 10 * s, 10 * s));
             p.drawLine(QPointF(31.5 * s, 30.5 * s), QPointF(37 * s, 36 * s));
         }},
        {"REPORT", QColor(41, 128, 185), [](QPainter &p, qreal s) { // bars
             p.drawLine(QPointF(16 * s, 35 * s), QPointF(16 * s, 24 * s));
             p.drawLine(QPointF(24 * s, 35 * s), QPointF(24 * s, 14 * s));
             p.drawLine(QPointF(32 * s, 35 * s), QPointF(32 * s, 19 * s));
         }},
        {"SEQBOOK", QColor(211, 84, 0), [](QPainter &p, qreal s) { // numbered lines
             for (qreal y : {16.0, 24.0, 32.0}) {
                 p.drawPoint(QPointF(14 * s, y * s));
                 p.drawLine(QPointF(19 * s, y * s), QPointF(35 * s, y * s));
             }
         }},
    };
}

QList<IconDef> PngDefs()
{
    return {
        {"BILL", QColor(243, 156, 18), [](QPainter &p, qreal s) { // receipt
             QPainterPath path;
             path.moveTo(15 * s, 10 * s);
             path.lineTo(33 * s, 10 * s);
             path.lineTo(33 * s, 38 * s);
             // Cuts the jagged lower edge from right to left. The rounds go through (30, 35) and
             // (27, 38), then (24, 35) and (21, 38), then (18, 35) and (15, 38), which is on the
             // left edge.
             for (int i = 0; i < 3; ++i) {
                 path.lineTo((30 - 6 * i) * s, 35 * s);
                 path.lineTo((27 - 6 * i) * s, 38 * s);
             }
             path.lineTo(15 * s, 38 * s);
             path.closeSubpath();
             p.drawPath(path);
             Lines(p, s, 19, 29, {17, 23, 29});
         }},
        {"ONLINEQUESTION", QColor(26, 188, 156), [](QPainter &p, qreal s) { // question bubble
             p.drawRoundedRect(QRectF(10 * s, 11 * s, 28 * s, 20 * s), 5 * s, 5 * s);
             p.drawLine(QPointF(17 * s, 31 * s), QPointF(15 * s, 37 * s));
             p.drawLine(QPointF(15 * s, 37 * s), QPointF(23 * s, 31 * s));
             // Starts at -60 degrees and turns 240, over the right and the top to the left end at
             // 180. The lower left stays open, and the stroke below carries on from near the arc's
             // start, about (26, 20).
             p.drawArc(QRectF(20 * s, 14 * s, 8 * s, 7 * s), -60 * 16, 240 * 16);
             p.drawLine(QPointF(26 * s, 20 * s), QPointF(24 * s, 23 * s));
             p.drawPoint(QPointF(24 * s, 27 * s));
         }},
        {"REMOTEASSIST", QColor(52, 73, 94), [](QPainter &p, qreal s) { // screen and arrow
             p.drawRoundedRect(QRectF(10 * s, 12 * s, 28 * s, 19 * s), 2 * s, 2 * s);
             p.drawLine(QPointF(24 * s, 31 * s), QPointF(24 * s, 36 * s));
             p.drawLine(QPointF(17 * s, 36 * s), QPointF(31 * s, 36 * s));
             p.drawLine(QPointF(18 * s, 26 * s), QPointF(28 * s, 17 * s));
             p.drawLine(QPointF(28 * s, 17 * s), QPointF(22 * s, 17 * s));
             p.drawLine(QPointF(28 * s, 17 * s), QPointF(28 * s, 23 * s));
         }},
        // Pictures of the online service's entries.
        {"ONLINESERVICE1", QColor(231, 76, 60), [](QPainter &p, qreal s) { // phone
             p.drawRoundedRect(QRectF(17 * s, 10 * s, 14 * s, 28 * s), 3 * s, 3 * s);
             p.drawPoint(QPointF(24 * s, 34 * s));
         }},
        {"ONLINESERVICE2", QColor(155, 89, 182), [](QPainter &p, qreal s) { // mail
             p.drawRect(QRectF(11 * s, 15 * s, 26 * s, 18 * s));
             p.drawLine(QPointF(11 * s, 15 * s), QPointF(24 * s, 26 * s));
             p.drawLine(QPointF(37 * s, 15 * s), QPointF(24 * s, 26 * s));
         }},
        {"ONLINESERVICE3", QColor(46, 204, 113), [](QPainter &p, qreal s) { // person
             p.drawEllipse(QRectF(18 * s, 10 * s, 12 * s, 12 * s));
             // The ellipse reaches down to 47, but only its upper half is drawn, so the shoulders
             // end at its middle, 25 + 11 = 36.
             p.drawArc(QRectF(12 * s, 25 * s, 24 * s, 22 * s), 0, 180 * 16);
         }},
        {"ONLINESERVICE4", QColor(241, 196, 15), [](QPainter &p, qreal s) { // light bulb
             p.drawEllipse(QRectF(15 * s, 9 * s, 18 * s, 18 * s));
             Lines(p, s, 20, 28, {31, 35});
         }},
    };
}

// Paints a shape on white for the JPEG pictures. Glyphs here use pixel coordinates directly,
// without the scale factor that the tile glyphs take.
QImage Small(const QColor &fill, const std::function<void(QPainter &)> &glyph, int w = 16, int h = 16)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and JPEG stores no transparency, so the background has
    // to be made opaque before painting.
    image.fill(Qt::white);
    Paint(image, [&](QPainter &p) {
        // Without a pen only the brush shows; a glyph made of lines has to set its own pen, as
        // CANCEL does.
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        glyph(p);
    });
    return image;
}

} // namespace

void AddIcons(Entries &out)
{
    for (const auto &d : IconDefs())
        out.append({"CUSTOM", d.name, "ico", Ico(Tile(48, d.colour, d.glyph))});
    for (const auto &d : PngDefs())
        out.append({"CUSTOM", d.name, "png", Png(Tile(48, d.colour, d.glyph))});

    // The tile's pause and continue buttons and the cancel picture: 16 x 16 JPEG.
    const QColor blue(3, 112, 218);
    out.append({"CUSTOM", "GO", "jpg", Jpeg(Small(blue, [](QPainter &p) {
                    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(13, 8), QPointF(5, 13)}));
                }))});
    out.append({"CUSTOM", "PAUSE", "jpg", Jpeg(Small(blue, [](QPainter &p) {
                    p.drawRect(QRectF(4, 3, 3, 10));
                    p.drawRect(QRectF(9, 3, 3, 10));
                }))});
    out.append({"CUSTOM", "CANCEL", "jpg", Jpeg(Small(QColor(200, 60, 50), [](QPainter &p) {
                    // Small has switched the pen off, and lines ignore the brush, so the cross
                    // would stay invisible without this.
                    p.setPen(QPen(QColor(200, 60, 50), 2.2, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(QPointF(4, 4), QPointF(12, 12));
                    p.drawLine(QPointF(12, 4), QPointF(4, 12));
                }))});
    // A soft background strip.
    QImage bg(120, 40, QImage::Format_ARGB32);
    // The image is not filled beforehand: the opaque gradient covers all 120 x 40 pixels. A
    // smaller rectangle would leave undefined pixels in the picture.
    Paint(bg, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 40);
        g.setColorAt(0, QColor(246, 250, 253));
        g.setColorAt(1, QColor(222, 236, 248));
        p.fillRect(QRect(0, 0, 120, 40), g);
    });
    out.append({"CUSTOM", "LCTBG", "jpg", Jpeg(bg)});

    // Hand cursors: the desktop's cursor file and the tile's icon 101; the hot spot is the fingertip.
    out.append({"CUSTOM", "CUR_HAND", "cur", Cur(Hand(32), 12, 1)});
    out.append({"ICON", "101", "ico", Ico(Hand(32))});
}
