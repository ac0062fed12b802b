// Bitmaps of the app tile, the catalogue's search button and the desktop (type "BITMAP").
#include "Draw.h"
#include <QPainterPath>
#include <cmath>

using namespace Draw;

namespace {

// A rounded button face in a band of rows of the image, outside the corners left transparent.
void Face(QPainter &p, const QRectF &r, qreal radius, const QColor &top, const QColor &bottom,
          const QColor &border)
{
    // The gradient spans only r, so each face in a stacked strip gets its own full shading.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    // The half-pixel inset puts the centre line of the 1-pixel border on pixel centres. The border
    // then stays inside r and does not blur into the band above or below.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QPainterPath Star(qreal cx, qreal cy, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten corners at steps of 36 degrees, starting straight up because y grows downwards. Even
        // corners lie on the outer radius and odd ones on the inner: for Star(6.5, 6.9, 6.4, 2.7)
        // the first is (6.5, 0.5) and the second about (8.1, 4.7).
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rad = (i % 2) ? inner : outer;
        const QPointF pt(cx + rad * std::cos(a), cy + rad * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QImage Lens(int size, const QColor &colour)
{
    QImage image = Canvas(size, size);
    Paint(image, [&](QPainter &p) {
        // The lens is laid out on a 20-unit square and scaled: at size 22 a unit is 1.1 pixels, so
        // the ring's box runs from 3.3 to 14.3.
        const qreal u = size / 20.0;
        p.setPen(QPen(colour, 2 * u, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3 * u, 3 * u, 10 * u, 10 * u));
        // The handle starts under the ring's stroke, so the two join without a gap.
        p.drawLine(QPointF(12 * u, 12 * u), QPointF(17 * u, 17 * u));
    });
    return Flatten(image, White);
}

} // namespace

// Apart from the search button, which Lens flattens onto White, each picture here starts on a
// transparent Canvas and is flattened onto Magenta. Bmp drops the alpha channel, so transparency
// has to become a key colour first.
void AddTileBitmaps(Entries &out)
{
    // add_btn: four 21-row looks; rows 21-41 normal, 42-62 hover, the others pressed and disabled.
    QImage add = Canvas(74, 84);
    Paint(add, [](QPainter &p) {
        // The four bands of 21 rows fill the height of 84 exactly; a change of row height must be
        // made in the canvas and in all four rectangles.
        Face(p, QRectF(0, 0, 74, 21), 3, QColor(245, 245, 245), QColor(226, 226, 226), QColor(190, 190, 190));
        Face(p, QRectF(0, 21, 74, 21), 3, QColor(255, 255, 255), QColor(232, 241, 251), QColor(126, 176, 226));
        Face(p, QRectF(0, 42, 74, 21), 3, QColor(238, 246, 255), QColor(205, 227, 250), QColor(3, 112, 218));
        Face(p, QRectF(0, 63, 74, 21), 3, QColor(198, 222, 248), QColor(222, 237, 252), QColor(3, 90, 180));
    });
    out.append({"BITMAP", "add_btn", "bmp", Bmp(Flatten(add, Magenta))});

    QImage appBg = Canvas(56, 56);
    Paint(appBg, [](QPainter &p) {
        Face(p, QRectF(0, 0, 56, 56), 7, QColor(236, 245, 254), QColor(214, 232, 251), QColor(150, 195, 238));
    });
    out.append({"BITMAP", "APP_BG", "bmp", Bmp(Flatten(appBg, Magenta))});

    // DOWNCLOSE: the cancel icon on top, its hover look below.
    QImage close = Canvas(13, 26);
    Paint(close, [](QPainter &p) {
        const QColor colours[] = {QColor(150, 150, 150), QColor(220, 70, 60)};
        for (int i = 0; i < 2; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(colours[i]);
            // Icon i owns rows 13 * i to 13 * i + 12, so the second disc spans 13.5 to 25.5 and
            // stays clear of the first.
            p.drawEllipse(QRectF(0.5, 13 * i + 0.5, 12, 12));
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 13 * i + 4), QPointF(9, 13 * i + 9));
            p.drawLine(QPointF(9, 13 * i + 4), QPointF(4, 13 * i + 9));
        }
    });
    out.append({"BITMAP", "DOWNCLOSE", "bmp", Bmp(Flatten(close, Magenta))});

    // star: full, half and empty stars, 13 rows each.
    QImage star = Canvas(13, 39);
    Paint(star, [](QPainter &p) {
        const QColor gold(255, 176, 0), grey(205, 205, 205);
        for (int i = 0; i < 3; ++i) {
            // The centre sits slightly below the middle of the row band because a star reaches
            // further up than down: its top is 6.4 above the centre, its lower points only about
            // 5.2 below.
            const QPainterPath path = Star(6.5, 13 * i + 6.9, 6.4, 2.7);
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? gold : grey);
            p.drawPath(path);
            if (i == 1) {
                // The half star is the grey one with gold painted again over its left 6.5 of 13
                // columns. Without the restore, the clip would stay on and hide the third star.
                p.save();
                p.setClipRect(QRectF(0, 13, 6.5, 13));
                p.setBrush(gold);
                p.drawPath(path);
                p.restore();
            }
        }
    });
    out.append({"BITMAP", "star", "bmp", Bmp(Flatten(star, Magenta))});

    // The search button: white is transparent where it is drawn.
    out.append({"BITMAP", "SEARCH1", "bmp", Bmp(Lens(20, QColor(0, 81, 151)))});
    // The same drawing at 1.1 times the size of SEARCH1, in another blue.
    out.append({"BITMAP", "SEARCH2", "bmp", Bmp(Lens(22, QColor(3, 112, 218)))});
}

// Nothing here goes through Flatten: each image is covered with opaque pixels, so losing the alpha
// channel in Bmp changes nothing.
void AddDesktopBitmaps(Entries &out)
{
    // add and del: three 17-pixel states stacked (normal, hover, pressed) on the white bar.
    auto states = [](bool plus) {
        QImage image(17, 51, QImage::Format_ARGB32);
        image.fill(Qt::white);
        Paint(image, [plus](QPainter &p) {
            const QColor base = plus ? QColor(39, 174, 96) : QColor(211, 84, 0);
            for (int j = 0; j < 3; ++j) {
                const QRectF r(0.5, 17 * j + 0.5, 16, 16);
                p.setPen(QPen(j == 0 ? QColor(200, 200, 200) : base, 1));
                // Only the hover and pressed states use the button's own colour, with the paler
                // tint for hover.
                p.setBrush(j == 0 ? QColor(Qt::white) : j == 1 ? base.lighter(180) : base.lighter(140));
                p.drawRoundedRect(r.adjusted(0, 0, -0.5, -0.5), 3, 3);
                p.setPen(QPen(j == 2 ? base.darker(130) : base, 2, Qt::SolidLine, Qt::FlatCap));
                // This bar alone is the minus sign; the plus adds an upright bar of the same
                // length through its middle at x = 8.5.
                p.drawLine(QPointF(4.5, 17 * j + 8.5), QPointF(12.5, 17 * j + 8.5));
                if (plus)
                    p.drawLine(QPointF(8.5, 17 * j + 4.5), QPointF(8.5, 17 * j + 12.5));
            }
        });
        return image;
    };
    out.append({"BITMAP", "add", "bmp", Bmp(states(true))});
    out.append({"BITMAP", "del", "bmp", Bmp(states(false))});

    // shortcut01..03: the shortcut-mode button, normal, hover and pressed.
    const QColor tops[] = {QColor(252, 252, 252), QColor(240, 247, 255), QColor(206, 227, 250)};
    // tops, bottoms and borders are read with the same index j, so their entries must stay in the
    // same order of states.
    const QColor bottoms[] = {QColor(232, 232, 232), QColor(212, 232, 252), QColor(228, 240, 253)};
    const QColor borders[] = {QColor(180, 180, 180), QColor(3, 112, 218), QColor(3, 90, 180)};
    for (int j = 0; j < 3; ++j) {
        QImage image(83, 35, QImage::Format_ARGB32);
        image.fill(Qt::white);
        Paint(image, [&](QPainter &p) {
            Face(p, QRectF(0, 0, 83, 35), 4, tops[j], bottoms[j], borders[j]);
            // a small desktop with a shortcut arrow, then the caption
            p.setPen(QPen(QColor(0, 81, 151), 1.4));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(8, 9, 18, 14), 2, 2);
            p.drawLine(QPointF(13, 27), QPointF(21, 27));
            p.drawLine(QPointF(17, 23), QPointF(17, 27));
            // The arrow's shaft; the next two strokes form its head and meet the shaft at (20,
            // 13).
            p.drawLine(QPointF(12, 20), QPointF(20, 13));
            p.drawLine(QPointF(20, 13), QPointF(15, 13));
            p.drawLine(QPointF(20, 13), QPointF(20, 18));
            QFont font;
            // The families are tried in order, so the look of the caption depends on the fonts of
            // the machine that draws it.
            font.setFamilies({"SimSun", "AR PL UMing CN", "WenQuanYi Micro Hei"});
            // Sized in pixels, so the caption does not change with the resolution: four characters
            // of 12 pixels take about 48 of the 50 available.
            font.setPixelSize(12);
            p.setFont(font);
            p.setPen(QColor(19, 57, 61));
            p.drawText(QRectF(30, 0, 50, 35), Qt::AlignCenter, QStringLiteral("快捷方式"));
        });
        // Names count from 1 while j counts from 0: the normal state, j = 0, is stored as
        // shortcut01.
        out.append({"BITMAP", QStringLiteral("shortcut0%1").arg(j + 1), "bmp", Bmp(image)});
    }

    // The new image holds undefined pixels; the gradient fill below covers all 20 by 62 of them,
    // so no separate fill is needed.
    QImage left(20, 62, QImage::Format_ARGB32);
    Paint(left, [](QPainter &p) {
        QLinearGradient g(0, 0, 20, 0);
        g.setColorAt(0, QColor(214, 233, 248));
        g.setColorAt(1, QColor(240, 247, 253));
        p.fillRect(QRect(0, 0, 20, 62), g);
        // Painted after the gradient, to leave a one-pixel darker edge in the last column.
        p.fillRect(QRect(19, 0, 1, 62), QColor(190, 215, 236));
    });
    out.append({"BITMAP", "BG_LEFT", "bmp", Bmp(left)});

    QImage white(150, 73, QImage::Format_ARGB32);
    white.fill(Qt::white);
    out.append({"BITMAP", "WHITE", "bmp", Bmp(white)});
}
