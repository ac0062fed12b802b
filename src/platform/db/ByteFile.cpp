#include "ByteFile.h"
#include "platform/error/OrbaError.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace Db {

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw OrbaError::FileNotFound(QString(), QStringLiteral("%1 (%2)").arg(path, f.errorString()));
    return f.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    // A fresh private file beside the name, renamed over it: an existing name is never opened for
    // writing, so a link planted there (the temporary folder is shared) is replaced, not followed.
    const QFileInfo info(path);
    QTemporaryFile f(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const bool written = f.open() && f.write(bytes) == bytes.size() && f.flush();
    const QString error = f.errorString();
    f.close();
    if (!written || std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw OrbaError::PathNotFound(QString(), QStringLiteral("%1 (%2)").arg(path, written ? qt_error_string() : error));
    f.setAutoRemove(false);
}

} // namespace Db
