/*
 * Scales a sprite by cutting it into up to nine parts, so that its borders keep their thickness
 * while the middle stretches. The source and target sizes decide, for each direction, whether the
 * borders fit; a direction where they don't is stretched as a whole. The parts are copied between
 * two memory DCs, and the target is returned as an opaque image.
 */
#include "widgets/ResizePicture9.h"
#include "platform/picture/CMemoryDC.h"
#include "platform/picture/Picture.h"

QImage ResizePicture9(const QImage &Pic, qint32 X1, qint32 Y1, qint32 X2, qint32 Y2, qint32 dx, qint32 dy,
                      qint32 DstW, qint32 DstH)
{
    // Both corners belong to the sprite: 0 to 19 is 20 pixels wide.
    const qint32 w = X2 - X1 + 1;
    const qint32 h = Y2 - Y1 + 1;
    if (Pic.isNull())
        return QImage();
    CMemoryDC src;
    CMemoryDC dst;
    src.CreateFromPicture(Pic);
    dst.CreateMemDC(DstW, DstH);
    const quint32 key = Picture::RGB(255, 0, 255);
    auto copy = [&](int sx, int sy, int sw, int sh, int x, int y, int cw, int ch) {
        Picture::TransparentBlt(dst.hdc(), QRect(x, y, cw, ch), src.hdc(), QRect(sx, sy, sw, sh), key);
    };

    // Two borders must fit in both source and target. A 20 x 10 sprite with borders of 3 drawn at
    // 100 x 30 has its 14 x 4 centre stretched to 94 x 24.
    if (2 * dx <= w && 2 * dx <= DstW && 2 * dy <= h && 2 * dy <= DstH) {
        copy(X1 + dx, Y1, w - 2 * dx, dy, dx, 0, DstW - 2 * dx, dy);                              // top edge
        copy(X1 + dx, Y2 - dy + 1, w - 2 * dx, dy, dx, DstH - dy, DstW - 2 * dx, dy);             // bottom edge
        copy(X1, Y1 + dy, dx, h - 2 * dy, 0, dy, dx, DstH - 2 * dy);                              // left edge
        copy(X2 - dx + 1, Y1 + dy, dx, h - 2 * dy, DstW - dx, dy, dx, DstH - 2 * dy);             // right edge
        copy(X1 + dx, Y1 + dy, w - 2 * dx, h - 2 * dy, dx, dy, DstW - 2 * dx, DstH - 2 * dy);     // centre
        copy(X1, Y1, dx, dy, 0, 0, dx, dy);                                                       // corners
        copy(X2 - dx + 1, Y1, dx, dy, DstW - dx, 0, dx, dy);
        copy(X1, Y2 - dy + 1, dx, dy, 0, DstH - dy, dx, dy);
        copy(X2 - dx + 1, Y2 - dy + 1, dx, dy, DstW - dx, DstH - dy, dx, dy);
    } else if (2 * dy <= h && 2 * dy <= DstH) {
        // Only the top and bottom strips fit, as with a target 5 wide and borders of 3: three
        // bands over the full width.
        copy(X1, Y1, w, dy, 0, 0, DstW, dy);
        copy(X1, Y1 + dy, w, h - 2 * dy, 0, dy, DstW, DstH - 2 * dy);
        copy(X1, Y2 - dy + 1, w, dy, 0, DstH - dy, DstW, dy);
    } else if (2 * dx > w || 2 * dx > DstW) {
        // Neither direction fits, so the sprite is stretched in one piece.
        copy(X1, Y1, w, h, 0, 0, DstW, DstH);
    } else {
        // Only the left and right strips fit: three columns over the full height.
        copy(X1, Y1, dx, h, 0, 0, dx, DstH);
        copy(X1 + dx, Y1, w - 2 * dx, h, dx, 0, DstW - 2 * dx, DstH);
        copy(X2 - dx + 1, Y1, dx, h, DstW - dx, 0, dx, DstH);
    }

    // The result is a plain bitmap, as a saved and reloaded bitmap file would be.
    const QImage result = dst.image().isNull()
                              ? QImage()
                              : dst.image().convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    // The result has its own pixels by now, so clearing the DCs does not touch it.
    src.Cls();
    dst.Cls();
    return result;
}
