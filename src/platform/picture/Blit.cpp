/*
 * Copies, keys and blends pixels between images, and draws centred text. Each blit first brings
 * both images to ARGB32, because ForEachStretched reads scan lines as 32-bit pixels; the walk then
 * finds one source pixel for each destination pixel and a small lambda decides what to write.
 * Pixels outside either image are skipped, so rectangles may overhang.
 */
#include "platform/picture/Picture.h"
#include <QPainter>

namespace Picture {

namespace {

// Walks every destination pixel of a nearest-neighbour stretch that lies inside both
// images, handing the source pixel's position to fn.
template <typename Fn>
void ForEachStretched(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect, Fn fn)
{
    if (dst.isNull() || src.isNull() || dstRect.width() <= 0 || dstRect.height() <= 0
        || srcRect.width() <= 0 || srcRect.height() <= 0)
        return;
    // The clip only bounds the loops. Positions are still worked out from the full dstRect, so a
    // rectangle partly off the image keeps its scale.
    const QRect clip = dstRect.intersected(dst.rect());
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        // Multiplying before dividing keeps the fraction, and 64 bits keep the product from
        // overflowing. Stretching 2 source rows onto 4, rows 0 to 3 read source rows 0, 0, 1 and
        // 1.
        const qint64 sy = srcRect.y() + (qint64(y - dstRect.y()) * srcRect.height()) / dstRect.height();
        if (sy < 0 || sy >= src.height())
            continue;
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(int(sy)));
        // Non-const scanLine() detaches dst from shared data, so when an image is blitted onto
        // itself the source still shows the old pixels.
        QRgb *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = clip.left(); x <= clip.right(); ++x) {
            const qint64 sx = srcRect.x() + (qint64(x - dstRect.x()) * srcRect.width()) / dstRect.width();
            if (sx < 0 || sx >= src.width())
                continue;
            fn(out[x], in[sx]);
        }
    }
}

// Converts in place, so the caller's destination stays ARGB32 after the blit.
void MakeArgb(QImage &image)
{
    if (!image.isNull() && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
}

QImage AsArgb(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void StretchBlt(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect)
{
    MakeArgb(dst);
    const QImage in = AsArgb(src);
    ForEachStretched(dst, dstRect, in, srcRect, [](QRgb &out, QRgb px) { out = px; });
}

bool TransparentBlt(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect,
                    quint32 keyBGR)
{
    if (dst.isNull() || src.isNull())
        return false;
    MakeArgb(dst);
    const QImage in = AsArgb(src);
    // The key has red in its lowest byte while QRgb has blue there: key 0x0000FF becomes 0xFF0000.
    // The alpha byte is masked off here and in the comparison, so only colour decides.
    const QRgb key = qRgb(int(keyBGR & 0xFF), int((keyBGR >> 8) & 0xFF), int((keyBGR >> 16) & 0xFF)) & 0xFFFFFF;
    ForEachStretched(dst, dstRect, in, srcRect, [key](QRgb &out, QRgb px) {
        if ((px & 0xFFFFFF) != key)
            out = px;
    });
    return true;
}

// Only the low byte of alpha counts: 256 wraps to 0 and leaves the destination as it was.
void AlphaBlend(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect, int alpha)
{
    MakeArgb(dst);
    const QImage in = AsArgb(src);
    const int a = alpha & 0xFF; // one byte of opacity, as the blend takes it
    ForEachStretched(dst, dstRect, in, srcRect, [a](QRgb &out, QRgb px) {
        // Adding 127 rounds to the nearest value. With a = 128, s = 200 and d = 100 the sum is
        // 38427, which gives 150; a = 255 gives exactly s and a = 0 exactly d.
        auto mix = [a](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
        // Alpha is mixed towards 255, as if the source were opaque, so a transparent destination
        // gains opacity.
        out = qRgba(mix(qRed(px), qRed(out)), mix(qGreen(px), qGreen(out)), mix(qBlue(px), qBlue(out)),
                    mix(255, qAlpha(out)));
    });
}

void DrawTextCentred(QImage &dst, const QRect &rect, const QString &text, const QFont &font,
                     const QColor &colour)
{
    if (dst.isNull() || text.isEmpty())
        return;
    QPainter painter(&dst);
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace Picture
