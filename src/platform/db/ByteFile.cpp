#include "ByteFile.h"
#include "platform/error/OrbaError.h"
#include <QFile>
#include <QSaveFile>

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
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw OrbaError::PathNotFound(QString(), QStringLiteral("%1 (%2)").arg(path, f.errorString()));
}

} // namespace Db
