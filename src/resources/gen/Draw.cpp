/*
 * Provides the drawing and encoding steps from which resource pictures are made. A picture usually
 * begins as a transparent Canvas, is drawn through Paint, and ends in one of the encoders, which
 * all pass through Write. Formats stored without alpha need Flatten in between, since it turns
 * transparency into a key colour. Hand and Tile are ready-made drawings that return images still
 * carrying alpha.
 */
#include "Draw.h"
#include <QBuffer>
#include <QImageWriter>
#include <QPainterPath>
#include <QtEndian>

namespace Draw {

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage Flatten(const QImage &canvas, QRgb key, QRgb matte)
{
    QImage out(canvas.size(), QImage::Format_ARGB32);
    // The blend below needs plain ARGB32; premultiplied pixels would have alpha applied twice.
    const QImage in = canvas.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < in.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const int a = qAlpha(s[x]);
            // Less than half covered becomes the key, forced opaque; anything else is blended with
            // the matte, so soft edges become solid colours.
            if (a < 128) {
                d[x] = key | 0xFF000000;
                continue;
            }
            // Adding 127 rounds to the nearest value: c = 200, a = 192 and m = 255 give 54592 /
            // 255 = 214, where plain division would give 213.
            auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
            QRgb px = qRgb(mix(qRed(s[x]), qRed(matte)), mix(qGreen(s[x]), qGreen(matte)),
                           mix(qBlue(s[x]), qBlue(matte)));
            // A drawn pixel must never turn into the key by blending.
            if ((px & 0xFFFFFF) == (key & 0xFFFFFF))
                px ^= 0x000001;
            // Flipping the lowest blue bit is too small to see: with a key of 0xFFFFFF, a drawn
            // white is stored as 0xFFFFFE.
            d[x] = px;
        }
    }
    return out;
}

void Paint(QImage &image, const std::function<void(QPainter &)> &fn)
{
    // The painter ends when this function returns, so the caller can read or encode the image at
    // once.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    fn(p);
}

static QByteArray Write(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's own default in place.
    if (quality >= 0)
        writer.setQuality(quality);
    // qFatal ends the program, so a failed write cannot pass on as empty or partial data.
    if (!writer.write(image))
        qFatal("cannot write %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QByteArray Bmp(const QImage &image) { return Write(image.convertToFormat(QImage::Format_RGB32), "bmp"); }
QByteArray Png(const QImage &image) { return Write(image, "png"); }
QByteArray Jpeg(const QImage &image) { return Write(image.convertToFormat(QImage::Format_RGB32), "jpg", 95); }
QByteArray Ico(const QImage &image) { return Write(image.convertToFormat(QImage::Format_ARGB32), "ico"); }

QByteArray Cur(const QImage &image, int hotX, int hotY)
{
    // A cursor file is an icon file of type 2 whose directory entry keeps the hot spot where
    // an icon keeps its planes and bit count.
    QByteArray bytes = Ico(image);
    // The type field is at offset 2 of the 6-byte header. The first directory entry follows it,
    // which puts the hot spot at offsets 10 and 12, in little-endian order on any host.
    qToLittleEndian<quint16>(2, bytes.data() + 2);
    qToLittleEndian<quint16>(quint16(hotX), bytes.data() + 6 + 4);
    qToLittleEndian<quint16>(quint16(hotY), bytes.data() + 6 + 6);
    return bytes;
}

QImage Hand(int size)
{
    QImage image = Canvas(size, size);
    Paint(image, [size](QPainter &p) {
        const qreal u = size / 32.0;
        // All coordinates below are in a 32-unit square. At size 48 the factor is 1.5, so the
        // fingertip near (12, 1) moves to about (18, 1.5), and a hot spot given to Cur has to be
        // scaled alike.
        p.scale(u, u);
        QPainterPath hand;
        // index finger, pointing up; the hot spot is its tip near (12, 1)
        hand.addRoundedRect(QRectF(10, 1, 5, 16), 2.5, 2.5);
        // the other fingers folded
        hand.addRoundedRect(QRectF(14.5, 10, 4.5, 9), 2, 2);
        hand.addRoundedRect(QRectF(18.5, 11, 4.5, 9), 2, 2);
        hand.addRoundedRect(QRectF(22.5, 12.5, 4.5, 8), 2, 2);
        // thumb and palm
        QPainterPath thumb;
        thumb.moveTo(10.5, 16);
        thumb.lineTo(6, 13);
        thumb.quadTo(3.5, 13, 4.5, 16.5);
        thumb.lineTo(10, 25);
        thumb.closeSubpath();
        hand.addPath(thumb);
        hand.addRoundedRect(QRectF(9, 15, 18, 15), 5, 5);
        // Merges the overlapping shapes into one outline; otherwise the pen would also trace the
        // edges inside the hand.
        hand = hand.simplified();
        p.setPen(QPen(Qt::black, 1.4));
        p.setBrush(Qt::white);
        p.drawPath(hand);
        p.setPen(QPen(QColor(90, 90, 90), 0.9));
        p.drawLine(QPointF(15, 22), QPointF(15, 27));
        p.drawLine(QPointF(19, 22), QPointF(19, 27));
        p.drawLine(QPointF(23, 22), QPointF(23, 27));
    });
    return image;
}

QImage Tile(int size, const QColor &colour, const std::function<void(QPainter &, qreal)> &glyph)
{
    QImage image = Canvas(size, size);
    Paint(image, [&](QPainter &p) {
        const qreal m = size / 16.0;
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, colour.lighter(118));
        g.setColorAt(1, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size / 5.0, size / 5.0);
        p.setPen(QPen(Qt::white, size / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The glyph starts with a white pen and no brush. The painter itself is not scaled, so the
        // glyph must multiply its 48-unit coordinates by the factor passed: 1 at size 48, 2 at
        // size 96.
        glyph(p, size / 48.0);
    });
    return image;
}

} // namespace Draw
