#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <functional>

// One resource file the generator writes: stored as TYPE/NAME in the compiled resources.
struct Entry {
    QString type;
    QString name;
    QString ext;
    QByteArray bytes;
};

using Entries = QList<Entry>;

namespace Draw {

constexpr QRgb Magenta = 0xFFFF00FF;
constexpr QRgb White = 0xFFFFFFFF;

// A transparent canvas to draw on with antialiasing; Flatten turns it into a keyed bitmap.
QImage Canvas(int w, int h);
// Pixels mostly transparent become the key colour; the rest are laid over the matte, opaque.
QImage Flatten(const QImage &canvas, QRgb key, QRgb matte = White);
// Paints with antialiasing on image through fn.
void Paint(QImage &image, const std::function<void(QPainter &)> &fn);

QByteArray Bmp(const QImage &image);
QByteArray Png(const QImage &image);
QByteArray Jpeg(const QImage &image);
QByteArray Ico(const QImage &image);
QByteArray Cur(const QImage &image, int hotX, int hotY);

// The pointing hand of the hand cursors, on a transparent canvas of size x size.
QImage Hand(int size);
// A rounded colour tile with a glyph drawn by fn in white, the flat look of the icons.
QImage Tile(int size, const QColor &colour, const std::function<void(QPainter &, qreal)> &glyph);

} // namespace Draw

// The themes of the generator, each adding its resources.
void AddIcons(Entries &out);
void AddTileBitmaps(Entries &out);
void AddDesktopBitmaps(Entries &out);
void AddTabBarBitmaps(Entries &out);
void AddStatusBitmaps(Entries &out);
