/*
 * Copies a compiled-in resource to a file in the temporary folder and hands it back as a picture,
 * a path or bytes. The strict loader checks the extension, fetches the bytes, writes the file and
 * then lets the mode choose the result and whether the file stays. The tolerant one wraps it and
 * falls back to the bytes in memory only when the write failed.
 */
#include "shared/LoadResFile.h"
#include "platform/db/ByteFile.h"
#include "platform/picture/Picture.h"
#include "platform/error/ErrorNumbers.h"
#include "platform/error/OrbaError.h"
#include "resources/Resources.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcResFile, "orba.shared.resfile")

namespace {

const QString Source = QStringLiteral("LoadResFile");

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// Deletes the file when it goes out of scope, on every road out.
struct RemoveOnExit {
    // An empty path means that the file is kept.
    QString path;
    ~RemoveOnExit()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

QString ResTempFolder()
{
    QString dir = qEnvironmentVariable("TEMP");
    if (dir.isEmpty()) {
        // The system's temporary folder is shared with every user; this one is the user's alone.
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
              + QStringLiteral("/OrbaDeDizuv/tmp");
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Keeps at least one character, so "/tmp//" becomes "/tmp" and a plain "/" stays the root.
    while (dir.size() > 1 && IsSeparator(dir.back()))
        dir.chop(1);
    return QDir::toNativeSeparators(dir);
}

QVariant LoadResFile(const QString &resName, const QString &resType, const QString &ext, int mode,
                     QString *outPath)
{
    // The name takes part in a path: only names of existing resources get that far, and the
    // extension may not step into another folder either.
    for (const QChar c : ext)
        if (IsSeparator(c) || c == QChar(0))
            throw OrbaError::InvalidProcedureCall(Source, QStringLiteral("extension ") + ext);
    const QByteArray bytes = Resources::Bytes(resName, resType);
    if (bytes.isEmpty())
        throw OrbaError::ResourceNotFound(Source, resName);

    // Name GO with extension jpg gives "$GO.jpg". The type is not part of it, and a later call
    // with the same name and extension writes to the same file.
    const QString path = ResTempFolder() + QDir::separator() + QLatin1Char('$') + resName + QLatin1Char('.') + ext;
    try {
        Db::WriteFileBytes(path, bytes);
    } catch (const OrbaError &) {
        // LoadResFileTolerant falls back on this error number alone; any other would pass through
        // it to the caller.
        throw OrbaError::WriteFailed(Source, path);
    }
    if (!QFileInfo(path).isFile())
        return QVariant();

    switch (mode) {
    case ResPicture:
    case ResPictureAndPath: {
        RemoveOnExit cleanup{mode == ResPicture ? path : QString()};
        // Only this comparison trims and ignores case: "PNG " takes the png road, while the file
        // name keeps the extension as given.
        const QImage picture = ext.trimmed().toLower() == QLatin1String("png")
                                   ? Picture::LoadScaled(path, -1, -1)
                                   : Picture::LoadPicture(path);
        if (mode == ResPictureAndPath && outPath)
            *outPath = path;
        return QVariant::fromValue(picture);
    }
    case ResPath:
        return path;
    default: {
        RemoveOnExit cleanup{path};
        return bytes;
    }
    }
}

QVariant LoadResFileTolerant(const QString &resName, const QString &resType, const QString &ext, int mode,
                             QString *outPath)
{
    try {
        return LoadResFile(resName, resType, ext, mode, outPath);
    } catch (const OrbaError &e) {
        if (e.number() != ErrorNumber::WriteFailed)
            throw;
        qCWarning(lcResFile) << "temporary file not written, using the resource in memory:" << e.description();
    }
    // The failed call did not set outPath, so it is cleared here to keep an earlier value from
    // passing for a path.
    if (outPath)
        outPath->clear();
    const QByteArray bytes = Resources::Bytes(resName, resType);
    switch (mode) {
    case ResPicture:
    case ResPictureAndPath:
        return QVariant::fromValue(Picture::Decode(bytes));
    case ResPath:
        return QString();
    default:
        return bytes;
    }
}
