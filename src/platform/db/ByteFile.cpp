#include "ByteFile.h"
#include "platform/error/OrbaError.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Db {
namespace {

// A private regular file of ours (not a link) is at path and holds these bytes already.
bool alreadyHolds(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0
                && st.st_size == bytes.size();
    if (same) {
        QFile f;
        same = f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && f.readAll() == bytes;
    }
    ::close(fd);
    return same;
#else
    Q_UNUSED(path);
    Q_UNUSED(bytes);
    return false;
#endif
}

} // namespace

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
    // The same bytes are not written again: a rename over a file makes the file system flush the
    // new one, which on a busy disk holds the caller (the user-interface thread) up.
    if (alreadyHolds(path, bytes))
        return;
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
