/*
 * Turns INI text into an ordered list of sections, each with ordered name=value pairs, and turns
 * that list back into text. Parsing stores its entries through SetValue, so loaded and hand-set
 * values obey one rule: a repeated name, in any case, replaces the earlier value in place. Comment
 * lines and blank lines are dropped on reading, so reading and writing a file again loses them.
 */
#include "IniText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

IniText IniText::Read(const QString &path, bool *ok)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    // A file that cannot be opened gives an empty object, just as an empty file does; *ok tells
    // them apart.
    return opened ? Parse(QString::fromUtf8(f.readAll())) : IniText();
}

IniText IniText::Parse(const QString &text)
{
    IniText ini;
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // Left in place, a byte order mark would hide the "[" of a first header, and its entries
        // would fall under the unnamed section.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // -1 is a line without "=", 0 one without a name; both are skipped. "a=b=c" splits at the
        // first sign into a and b=c.
        if (eq <= 0)
            continue;
        ini.SetValue(section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return ini;
}

bool IniText::Write(const QString &path, const QString &headerComment) const
{
    QString text;
    for (const QString &line : headerComment.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += QStringLiteral("; ") + line + QLatin1Char('\n');
    for (const auto &[section, values] : m_sections) {
        text += QLatin1Char('[') + section + QStringLiteral("]\n");
        for (const auto &[name, value] : values)
            text += name + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    // The old file stays until commit() replaces it, and commit() fails if an earlier write
    // failed.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

QString IniText::Value(const QString &section, const QString &name, const QString &def) const
{
    for (const auto &[s, values] : m_sections) {
        if (s.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto &[n, v] : values)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
    }
    return def;
}

void IniText::SetValue(const QString &section, const QString &name, const QString &value)
{
    // Values never span lines: a line break would start a new entry of the file.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (auto &[s, values] : m_sections) {
        if (s.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (auto &[n, v] : values) {
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                v = clean;
                return;
            }
        }
        values.append({name, clean});
        return;
    }
    m_sections.append({section, Values{{name, clean}}});
}

QStringList IniText::Sections() const
{
    QStringList names;
    for (const auto &s : m_sections)
        names.append(s.first);
    return names;
}
