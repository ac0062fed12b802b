// The navigation tab bar's pictures (type "BITMAP"); white is their transparent colour.
#include "Draw.h"
#include <QPainterPath>

using namespace Draw;

namespace {

// Blends each channel linearly from a at t = 0 to b at t = 1; t is not clamped. In BackTitle row
// 10 gives t = 10 / 19, so red becomes 212 + 17 * 0.526, rounded to 221.
QRgb Mix(QColor a, QColor b, qreal t)
{
    return qRgb(qRound(a.red() + (b.red() - a.red()) * t), qRound(a.green() + (b.green() - a.green()) * t),
                qRound(a.blue() + (b.blue() - a.blue()) * t));
}

QImage BackTitle(bool gradient)
{
    const QColor top(212, 235, 243), low(229, 244, 248), bottom(172, 210, 224);
    QImage image(5, 29, QImage::Format_ARGB32);
    for (int y = 0; y < 29; ++y) {
        QRgb px = 0xFFFFFFFF;
        // The last row is the base line in both variants. Above it the plain variant stays white,
        // while the gradient runs over rows 0 to 18 and then holds low. The divisor 19.0 keeps the
        // division in floating point; with whole numbers t would be 0 in each of those rows.
        if (y == 28)
            px = bottom.rgb();
        else if (gradient)
            px = y >= 19 ? low.rgb() : Mix(top, low, y / 19.0);
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, px);
    }
    return image;
}

// The tab highlight: a light-blue tab with rounded top corners, 29 rows a piece.
QImage Selected0()
{
    QImage image = Canvas(20, 58);
    Paint(image, [](QPainter &p) {
        for (int i = 0; i < 2; ++i) {
            const qreal y = 29 * i;
            QLinearGradient g(0, y, 0, y + 29);
            g.setColorAt(0, i ? QColor(246, 251, 253) : QColor(240, 248, 252));
            g.setColorAt(1, i ? QColor(220, 239, 247) : QColor(229, 244, 248));
            p.setPen(QPen(QColor(172, 210, 224), 1));
            p.setBrush(g);
            QPainterPath path;
            // Half-pixel coordinates put the 1-pixel pen exactly on a pixel column. The path is
            // left open at the bottom: it is filled all the same, but no line is drawn there.
            path.moveTo(0.5, y + 29);
            path.lineTo(0.5, y + 2.5);
            path.quadTo(0.5, y + 0.5, 2.5, y + 0.5);
            path.lineTo(17.5, y + 0.5);
            path.quadTo(19.5, y + 0.5, 19.5, y + 2.5);
            path.lineTo(19.5, y + 29);
            p.drawPath(path);
            // Only the lower piece gets the dark bar; 2 pixels wide and centred on y + 1 = 30, it
            // covers rows 29 and 30.
            if (i) {
                p.setPen(QPen(QColor(0, 81, 151), 2));
                p.drawLine(QPointF(2, y + 1), QPointF(18, y + 1));
            }
        }
    });
    return Flatten(image, White);
}

QImage Selected1()
{
    QImage image = Canvas(20, 30);
    Paint(image, [](QPainter &p) {
        p.setPen(QPen(QColor(172, 210, 224), 1));
        p.setBrush(QColor(223, 240, 248));
        p.drawRoundedRect(QRectF(0.5, 0.5, 19, 14), 2, 2);
        p.setPen(QPen(QColor(120, 175, 210), 1));
        p.setBrush(QColor(184, 218, 238));
        p.drawRoundedRect(QRectF(0.5, 15.5, 19, 14), 2, 2);
    });
    return Flatten(image, White);
}

// A dotted vertical line: black on the even rows 2 to 16, eight dots, white elsewhere. Pixels are
// set directly, so there are no soft edges to flatten.
QImage Split()
{
    QImage image(1, 19, QImage::Format_ARGB32);
    for (int y = 0; y < 19; ++y)
        image.setPixel(0, y, (y >= 2 && y <= 16 && y % 2 == 0) ? 0xFF000000 : 0xFFFFFFFF);
    return image;
}

QImage Other()
{
    QImage image = Canvas(16, 48);
    Paint(image, [](QPainter &p) {
        const QColor chevron(0, 81, 151);
        for (int i = 0; i < 3; ++i) {
            const qreal y = 16 * i;
            if (i == 1) {
                p.setPen(QPen(QColor(160, 160, 160), 1));
                p.setBrush(QColor(232, 242, 250));
                p.drawRect(QRectF(0.5, y + 0.5, 15, 15));
            } else if (i == 2) {
                p.setPen(QPen(QColor(0, 60, 120), 1));
                p.setBrush(QColor(0, 81, 151));
                p.drawRect(QRectF(0.5, y + 0.5, 15, 15));
            }
            // The third cell's box has the same colour as the chevron, so the arrows have to turn
            // white there to show.
            p.setPen(QPen(i == 2 ? QColor(Qt::white) : chevron, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            for (qreal dy : {4.5, 8.5}) {
                p.drawPolyline(QPolygonF({QPointF(4.5, y + dy), QPointF(8, y + dy + 3), QPointF(11.5, y + dy)}));
            }
        }
    });
    return Flatten(image, White);
}

} // namespace

void AddTabBarBitmaps(Entries &out)
{
    out.append({"BITMAP", "imgBackTitle0", "bmp", Bmp(BackTitle(false))});
    out.append({"BITMAP", "imgBackTitle1", "bmp", Bmp(BackTitle(true))});
    out.append({"BITMAP", "imgSelected0", "bmp", Bmp(Selected0())});
    out.append({"BITMAP", "imgSelected1", "bmp", Bmp(Selected1())});
    out.append({"BITMAP", "imgSplit", "bmp", Bmp(Split())});
    out.append({"BITMAP", "imgOther", "bmp", Bmp(Other())});
}
