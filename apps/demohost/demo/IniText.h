#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The plain INI text of the demo host's files: "[section]" lines, then "name=value" lines; ";" or
// "#" starts a comment line. Values are taken as they stand (no quoting or escapes), so a section
// may be a registry key path with backslashes.
class IniText {
public:
    using Values = QList<QPair<QString, QString>>;

    static IniText Read(const QString &path, bool *ok = nullptr);
    static IniText Parse(const QString &text);
    bool Write(const QString &path, const QString &headerComment = {}) const;

    // Section and value names compare without regard to case. A missing value gives def.
    QString Value(const QString &section, const QString &name, const QString &def = {}) const;
    void SetValue(const QString &section, const QString &name, const QString &value);
    QStringList Sections() const;

private:
    QList<QPair<QString, Values>> m_sections;
};
