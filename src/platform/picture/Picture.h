#pragma once
#include <QByteArray>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include "SongFont.h"

// Pictures are QImages; a null image is "no object". Images handed out here are ARGB32
// (not premultiplied), so a colour read back is exactly the colour written.
namespace Picture {

// The host's colours are longs in the form &HBBGGRR.
QColor FromBGR(quint32 bgr);
quint32 ToBGR(const QColor &colour);
constexpr quint32 RGB(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// Decodes a complete image file held in memory (PNG, JPEG, BMP, GIF, ICO, CUR), keeping
// per-pixel alpha. Bytes that are no image give a null image. A cursor's hot spot is kept in
// the image's texts "HotSpotX" and "HotSpotY".
QImage Decode(const QByteArray &bytes);

// A mouse pointer made from a picture: the hot spot of a cursor file, else defaultHotSpot,
// else (a negative default) the picture's centre, as icons used as pointers have it.
QCursor CursorFromPicture(const QImage &picture, QPoint defaultHotSpot = QPoint(-1, -1));

// The normalised native path of an existing file, or "" when nothing exists there.
// Backslashes in the incoming path are accepted as separators.
QString NormalisedPath(const QString &path);

// The decoder road for image files: a null image on any failure, never an error.
// With width and height both at least 1 the image is scaled to exactly that size.
QImage LoadScaled(const QString &path, int width, int height);

// The platform's picture loader (icons, cursors, bitmaps, JPEG, GIF, PNG): raises
// FileNotFound (53) for a missing file and InvalidPicture (481) for a file that is no picture.
QImage LoadPicture(const QString &path);

// Writes a bitmap file (BMP, no alpha). Returns false when the file could not be written.
bool SaveBitmap(const QImage &image, const QString &path);

// A blank image of the given size, filled with colour.
QImage Blank(int width, int height, const QColor &colour = Qt::white);

// Nearest-neighbour copy of the source rectangle onto the destination rectangle.
void StretchBlt(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect);

// As StretchBlt, but source pixels whose colour (&HBBGGRR) is key are never copied.
// Returns false when either image is null.
bool TransparentBlt(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect,
                    quint32 keyBGR);

// Blends the (stretched) source over the destination with one opacity for every pixel
// (0 leaves the destination, 255 copies the source); the source's own alpha is not used.
void AlphaBlend(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect, int alpha);

// Draws one line of text centred in rect, clipped by it.
void DrawTextCentred(QImage &dst, const QRect &rect, const QString &text, const QFont &font,
                     const QColor &colour);

using ::SongFont;

} // namespace Picture
