#include "PackageStaging.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace Install {
namespace {

bool isRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// Takes away whatever is at path, a link itself and not what it points to.
bool clear(const QString &path)
{
    const QFileInfo info(path);
    if (isRealFolder(info))
        return QDir(path).removeRecursively();
    return !(info.exists() || info.isSymLink()) || QFile::remove(path);
}

// rename(2) replaces a file or a link at the new name in one step; QFile::rename would refuse.
bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool merge(const QString &from, const QString &to)
{
    bool ok = true;
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        const QString target = to + QLatin1Char('/') + e.fileName();
        const QFileInfo there(target);
        if (isRealFolder(e) && isRealFolder(there)) {
            ok = merge(e.filePath(), target) && ok;
            continue;
        }
        if (isRealFolder(there) || (isRealFolder(e) && there.isSymLink()))
            ok = clear(target) && ok;
        ok = renameOver(e.filePath(), target) && ok;
    }
    return ok;
}

} // namespace

QString MakeStagingFolder(const QString &dest)
{
    const QFileInfo info(QDir::cleanPath(dest));
    if (!QDir().mkpath(info.absolutePath()))
        return QString();
    QTemporaryDir staging(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".unpack-XXXXXX"));
    if (!staging.isValid())
        return QString();
    staging.setAutoRemove(false);
    return staging.path();
}

bool MoveOver(const QString &staging, const QString &dest)
{
    const QString to = QDir::cleanPath(dest);
    const QFileInfo there(to);
    bool ok = true;
    if (!isRealFolder(there)) {
        ok = clear(to) && QDir().mkpath(to);
    }
    ok = ok && merge(staging, to);
    QDir(staging).removeRecursively();
    return ok;
}

} // namespace Install
