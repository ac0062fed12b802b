/*
 * Looks up compiled-in files by type and name and hands them out as bytes, images or name lists.
 * PathOf is the gate for single look-ups: it normalizes both parts, registers the resource data
 * and returns an empty path when there is no such file. Bytes and Exists build on it, and Picture
 * decodes what Bytes returns.
 */
#include "resources/Resources.h"
#include "platform/picture/Picture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one. The static local
// makes the registration run once, on first use.
static void InitOnce()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(orba_resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace Resources {

namespace {

// The stored path of a resource; names that could step outside their type are refused.
QString PathOf(const QString &name, const QString &type)
{
    const QString n = name.trimmed().toUpper();
    const QString t = type.trimmed().toUpper();
    for (const QString &part : {n, t}) {
        if (part.isEmpty() || part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\'))
            || part.contains(QLatin1Char('.')) || part.contains(QLatin1Char(':')))
            return QString();
    }
    InitOnce();
    // Stored names are upper-cased, so an exact look-up matches without regard to case.
    const QString path = QStringLiteral(":/orba/%1/%2").arg(t, n);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QByteArray Bytes(const QString &name, const QString &type)
{
    const QString path = PathOf(name, type);
    if (path.isEmpty())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool Exists(const QString &name, const QString &type)
{
    return !PathOf(name, type).isEmpty();
}

QImage Picture(const QString &name, const QString &type)
{
    return Picture::Decode(Bytes(name, type));
}

QStringList Names(const QString &type)
{
    const QString t = type.trimmed().toUpper();
    if (t.isEmpty() || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('.')))
        return {};
    // The listing does not go through PathOf, so the resources must be registered here as well.
    InitOnce();
    QStringList names = QDir(QStringLiteral(":/orba/") + t).entryList(QDir::Files, QDir::Name);
    return names;
}

} // namespace Resources
