// The download list's 16 x 16 status icons on the mask colour &HC0C0C0 (type "BITMAP").
#include "Draw.h"

using namespace Draw;

namespace {

// The key colour given to Flatten. The flattened image is opaque, so a glyph must not be painted
// in exactly this grey, or it could not be told from the background.
constexpr QRgb Mask = 0xFFC0C0C0;

// Flatten is called with its default white matte, so half-covered edge pixels blend towards white
// and not towards the mask grey.
QImage Icon(const std::function<void(QPainter &)> &fn)
{
    QImage image = Canvas(16, 16);
    Paint(image, fn);
    return Flatten(image, Mask);
}

} // namespace

void AddStatusBitmaps(Entries &out)
{
    // The glyph lambdas capture this by reference; that holds because Icon runs them before the
    // statement that creates them ends.
    const auto round = [](QColor c) { return QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); };
    // waiting: a clock
    out.append({"BITMAP", "DLVIEW_W", "bmp", Bmp(Icon([&](QPainter &p) {
                    p.setPen(round(QColor(90, 110, 140)));
                    p.setBrush(Qt::white);
                    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
                    // The hands meet at (8, 8), the middle of a face that spans 1.5 to 14.5.
                    p.drawPolyline(QPolygonF({QPointF(8, 4), QPointF(8, 8), QPointF(11, 10)}));
                }))});
    // downloading: an arrow into a tray
    out.append({"BITMAP", "DLVIEW_D", "bmp", Bmp(Icon([&](QPainter &p) {
                    p.setPen(round(QColor(3, 112, 218)));
                    p.drawLine(QPointF(8, 2), QPointF(8, 10));
                    p.drawPolyline(QPolygonF({QPointF(4.5, 7), QPointF(8, 10.5), QPointF(11.5, 7)}));
                    p.drawPolyline(QPolygonF({QPointF(2, 11), QPointF(2, 14), QPointF(14, 14), QPointF(14, 11)}));
                }))});
    // done: a check mark in a green disc
    out.append({"BITMAP", "DLVIEW_S", "bmp", Bmp(Icon([&](QPainter &p) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(39, 174, 96));
                    p.drawEllipse(QRectF(1, 1, 14, 14));
                    // The disc was filled without an outline; the pen comes on only now, so that
                    // the mark alone is stroked.
                    p.setPen(round(Qt::white));
                    p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)}));
                }))});
    // failed: a cross in a red disc
    out.append({"BITMAP", "DLVIEW_F", "bmp", Bmp(Icon([&](QPainter &p) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(210, 60, 50));
                    p.drawEllipse(QRectF(1, 1, 14, 14));
                    p.setPen(round(Qt::white));
                    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
                    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
                }))});
    // trash: a bin
    out.append({"BITMAP", "DLVIEW_R", "bmp", Bmp(Icon([&](QPainter &p) {
                    p.setPen(round(QColor(100, 100, 100)));
                    p.setBrush(QColor(235, 235, 235));
                    p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
                    p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
                    // drawPolygon joins the last point to the first and fills the bin, which
                    // narrows from 8 pixels at the top to 6 at the bottom.
                    p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(5, 14), QPointF(11, 14), QPointF(12, 5)}));
                    p.drawLine(QPointF(8, 7), QPointF(8, 12));
                }))});
}
