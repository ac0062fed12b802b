#include "AppConfig.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

bool isInsidePackage(const QString &entry)
{
    if (entry.startsWith(QLatin1Char('/')) || entry.startsWith(QLatin1Char('\\')) || QDir::isAbsolutePath(entry))
        return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(entry).hasMatch())
        return false;
    const QStringList parts = entry.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

bool AppConfig::Read(const QString &path, AppConfig *out, QString *why)
{
    QFile f(path);
    if (!f.exists())
        return fail(why, QStringLiteral("no such file"));
    if (!f.open(QIODevice::ReadOnly))
        return fail(why, f.errorString());

    QXmlStreamReader xml(&f);
    if (!xml.readNextStartElement())
        return fail(why, xml.hasError() ? xml.errorString() : QStringLiteral("no root element"));
    if (xml.qualifiedName() != QLatin1String("app"))
        return fail(why, QStringLiteral("the root element is not \"app\""));

    AppConfig c;
    const QXmlStreamAttributes attrs = xml.attributes();
    c.id = attrs.value(QLatin1String("id")).toString().trimmed();
    c.caption = attrs.value(QLatin1String("caption")).toString().trimmed();
    c.version = attrs.value(QLatin1String("version")).toString().trimmed();
    bool haveEntry = false;
    while (xml.readNextStartElement()) {
        if (xml.qualifiedName() == QLatin1String("entry") && !haveEntry) {
            c.entry = xml.readElementText().trimmed();
            haveEntry = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    // Read to the end so that anything malformed after the root shows too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return fail(why, xml.errorString());
    if (c.id.isEmpty())
        return fail(why, QStringLiteral("the app has no id"));
    if (c.caption.isEmpty())
        return fail(why, QStringLiteral("the app has no caption"));
    if (!c.entry.isEmpty() && !isInsidePackage(c.entry))
        return fail(why, QStringLiteral("the entry is not a path inside the package"));
    if (out)
        *out = c;
    return true;
}

QByteArray AppConfig::ToXml() const
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><app id=\"%1\" caption=\"%2\" version=\"%3\">")
                       .arg(id.toHtmlEscaped(), caption.toHtmlEscaped(), version.toHtmlEscaped());
    if (!entry.isEmpty())
        text += QStringLiteral("<entry>") + entry.toHtmlEscaped() + QStringLiteral("</entry>");
    return (text + QStringLiteral("</app>")).toUtf8();
}
