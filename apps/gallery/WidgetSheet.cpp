// The picture button, the pager and the resource sheet.
#include "Sheet.h"
#include "platform/picture/Picture.h"
#include "resources/Resources.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QPainter>

namespace {

// The three looks of a button, each as the box shows it.
QList<QImage> Looks(clsPicButton &button, PictureBox &box)
{
    // The order of calls matters: Refresh draws the normal look, the move then brings the hover
    // look and the press the pressed one. The release at the end keeps the button from staying
    // held down.
    QList<QImage> out;
    button.Refresh();
    out << box.Image();
    button.OnMouseMove(1, 1);
    out << box.Image();
    button.OnMouseDown();
    out << box.Image();
    button.OnMouseUp();
    return out;
}

} // namespace

QImage PicButtonSheet()
{
    // Declared before its button and so destroyed after it, since the button is given a pointer to
    // the box.
    PictureBox addBox;
    addBox.resize(100, 21);
    addBox.setFont(Picture::SongFont(9));
    addBox.SetForeColor(QColor(3, 112, 218));
    clsPicButton add;
    add.Init(&addBox, Resources::Picture(QStringLiteral("add_btn"), QStringLiteral("BITMAP")), QStringLiteral("添加"));
    // The three looks lie in one picture, each 21 pixels further down: 21, 42 and 63.
    add.SetPicItem(0, 0, 21, 73, 41, 5, 5);
    add.SetPicItem(1, 0, 42, 73, 62, 5, 5);
    add.SetPicItem(2, 0, 63, 73, 83, 5, 5);

    PictureBox cutBox;
    cutBox.resize(83, 35);
    clsPicButton cut;
    for (int j = 0; j < 3; ++j) {
        // Here each look has a picture of its own, shortcut01 to shortcut03, so Init hands over
        // the next one before each SetPicItem.
        cut.Init(&cutBox, Resources::Picture(QStringLiteral("shortcut0%1").arg(j + 1), QStringLiteral("BITMAP")));
        cut.SetPicItem(j, 0, 0, 82, 34, 1, 1);
    }
    return Sheet::Row(Looks(add, addBox) + Looks(cut, cutBox), 8);
}

QImage PagerSheet()
{
    QList<QImage> states;
    Pagination pager;
    pager.resize(560, 30);
    pager.SetPagination(53, 10, 5);
    pager.RefreshUI(1);
    states << pager.grab().toImage();
    // 100 at 5 to a page makes the 20 pages that the title of this sheet speaks of.
    pager.SetPagination(100, 5, 10);
    pager.RefreshUI(7);
    states << pager.grab().toImage();
    pager.RefreshUI(pager.PageCount());
    states << pager.grab().toImage();
    return Sheet::Column(states, 8, QColor(235, 235, 235));
}

QImage ResourceSheet(int zoom)
{
    const int maxWidth = 1800;
    QFont font = Picture::SongFont(9);
    struct Tile { QString label; QImage image; };
    QList<Tile> tiles;
    for (const QString &type : {QStringLiteral("CUSTOM"), QStringLiteral("BITMAP"), QStringLiteral("ICON")})
        for (const QString &name : Resources::Names(type))
            tiles.append({type + QLatin1Char('/') + name, Resources::Picture(name, type)});

    // lay the tiles out in rows first, then draw
    const int gap = 12, labelH = 16;
    // Points into tiles, which must not be changed once the layout has begun.
    struct Placed { QRect rect; const Tile *tile; };
    QList<Placed> placed;
    int x = gap, y = gap, rowH = 0, width = 0;
    const QFontMetrics fm(font);
    for (const Tile &t : tiles) {
        const QSize s = t.image.size() * zoom;
        const int w = qMax(s.width(), fm.horizontalAdvance(t.label));
        // The test x > gap is false for the first tile of a row, so a tile wider than the limit
        // gets a row to itself and leaves no empty row before it.
        if (x + w + gap > maxWidth && x > gap) {
            x = gap;
            y += rowH + labelH + gap;
            rowH = 0;
        }
        placed.append({QRect(QPoint(x, y), QSize(w, s.height())), &t});
        x += w + gap;
        rowH = qMax(rowH, s.height());
        // x already counts the gap after the tile: two tiles of 100 take it from 12 to 124 and
        // then 236, the width of the sheet.
        width = qMax(width, x);
    }
    QImage sheet = Picture::Blank(width, y + rowH + labelH + gap, QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setFont(font);
    for (const Placed &pl : placed) {
        const QImage &img = pl.tile->image;
        const QRect target(pl.rect.topLeft(), img.size() * zoom);
        // a chequer shows where pictures are transparent
        for (int cy = target.top(); cy <= target.bottom(); cy += 8)
            for (int cx = target.left(); cx <= target.right(); cx += 8)
                p.fillRect(QRect(cx, cy, 8, 8).intersected(target),
                           ((cx - target.left()) / 8 + (cy - target.top()) / 8) % 2 ? QColor(220, 220, 220) : Qt::white);
        p.drawImage(target, img);
        p.setPen(QColor(60, 60, 60));
        // drawText takes the baseline, so the ascent is added to put the label below the picture.
        p.drawText(QPoint(pl.rect.left(), pl.rect.top() + target.height() + fm.ascent() + 2), pl.tile->label);
    }
    return sheet;
}
