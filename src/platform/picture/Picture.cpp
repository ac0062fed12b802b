#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace Picture {

// Red is the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255. Bits above the lowest 24
// are ignored.
QColor FromBGR(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ToBGR(const QColor &colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

static QImage Normalise(QImage image)
{
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The hot spot of the first entry of a cursor file, which stands where an icon keeps its
// planes and bit count.
static QPoint CursorHotSpot(const QByteArray &bytes)
{
    // The file header takes 6 bytes and the first entry 16, so anything shorter is refused before
    // it is indexed. A type of 2 marks a cursor; (-1, -1) tells the caller there is no hot spot.
    if (bytes.size() < 6 + 16 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 2 || bytes[3] != 0)
        return QPoint(-1, -1);
    // The cast to quint8 keeps bytes above 127 from turning negative. The low byte comes first:
    // 0x10, 0x01 reads as 272.
    const auto u16 = [&](int at) { return int(quint8(bytes[at])) | (int(quint8(bytes[at + 1])) << 8); };
    return QPoint(u16(6 + 4), u16(6 + 6));
}

QImage Decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        // Icons and cursors carry no signature the content sniffer knows; try them by name.
        for (const char *format : {"ico", "cur"}) {
            // The earlier attempt may have moved the read position, so each reader has to start
            // again from the first byte.
            buffer.seek(0);
            QImageReader byName(&buffer, format);
            image = byName.read();
            if (!image.isNull())
                break;
        }
    }
    image = Normalise(image);
    // The hot spot comes from the raw bytes, not the decoded image, and is stored only when
    // decoding succeeded.
    const QPoint hot = CursorHotSpot(bytes);
    if (!image.isNull() && hot.x() >= 0) {
        image.setText(QStringLiteral("HotSpotX"), QString::number(hot.x()));
        image.setText(QStringLiteral("HotSpotY"), QString::number(hot.y()));
    }
    return image;
}

QCursor CursorFromPicture(const QImage &picture, QPoint defaultHotSpot)
{
    if (picture.isNull())
        return QCursor();
    bool okX = false, okY = false;
    QPoint hot(picture.text(QStringLiteral("HotSpotX")).toInt(&okX), picture.text(QStringLiteral("HotSpotY")).toInt(&okY));
    // Both numbers must parse, or neither is used. Only the default's x is tested for being
    // negative; without texts or default, a 32 by 32 picture gets (16, 16).
    if (!okX || !okY)
        hot = defaultHotSpot.x() >= 0 ? defaultHotSpot : QPoint(picture.width() / 2, picture.height() / 2);
    return QCursor(QPixmap::fromImage(picture), hot.x(), hot.y());
}

QString NormalisedPath(const QString &path)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return QString();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFileInfo info(QDir::cleanPath(p));
    // A folder counts as missing, so callers get a path only for something they can try to read as
    // a file.
    if (!info.exists() || info.isDir())
        return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
}

static QByteArray ReadAll(const QString &path)
{
    // A file that exists but cannot be opened gives empty bytes, which Decode turns into a null
    // image; LoadPicture then raises 481, not 53.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QImage LoadScaled(const QString &path, int width, int height)
{
    const QString normal = NormalisedPath(path);
    if (normal.isEmpty())
        return QImage();
    QImage image = Decode(ReadAll(normal));
    // One size below 1 is enough to keep the picture's own size: 32 by 0 does not scale.
    if (image.isNull() || width < 1 || height < 1)
        return image;
    // Smooth scaling may return a premultiplied format, so the result is brought back to ARGB32.
    return Normalise(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage LoadPicture(const QString &path)
{
    const QString normal = NormalisedPath(path);
    if (normal.isEmpty())
        throw OrbaError::FileNotFound(QStringLiteral("LoadPicture"), path);
    QImage image = Decode(ReadAll(normal));
    if (image.isNull())
        throw OrbaError::InvalidPicture(QStringLiteral("LoadPicture"));
    return image;
}

bool SaveBitmap(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    return image.convertToFormat(QImage::Format_RGB32).save(path, "BMP");
}

QImage Blank(int width, int height, const QColor &colour)
{
    if (width < 1 || height < 1)
        return QImage();
    // A new QImage holds uninitialised pixels until it is filled.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace Picture
