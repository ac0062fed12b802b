/*
 * Reads string values from an INI-style registry file and keeps per-application settings through
 * QSettings. ReadValue opens and parses the registry file afresh at each call, so nothing is
 * cached and edits to the file show at the next read. The settings functions each build a
 * short-lived QSettings on the path from settingsFile, which follows the folder override held in
 * settingsFolder. Changing that folder therefore affects the next settings call, but not where the
 * registry file is looked for.
 */
#include "Registry.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace Registry {
namespace {

QString normalizedKey(QString key)
{
    // Brings the caller's path and the section headers to one form before they are compared: "
    // A/B// " becomes "A\B".
    key = key.trimmed();
    key.replace(u'/', u'\\');
    while (key.endsWith(u'\\'))
        key.chop(1);
    return key;
}

QString &settingsFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString RegistryFilePath()
{
    const QString env = qEnvironmentVariable("ORBA_REGISTRY");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/OrbaDeDizuv/registry.ini");
}

QString RegistryReader::ReadValue(const QString &keyPath, const QString &valueName, const QString &defaultValue) const
{
    QFile file(RegistryFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    const QString text = QString::fromUtf8(file.readAll());
    const QString wantedKey = normalizedKey(keyPath);
    const QString wantedName = valueName.trimmed();
    bool inKey = false;
    bool found = false;
    QString value;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Set anew at each header, so a key split over two sections of the same name is still
            // read in full.
            inKey = normalizedKey(line.mid(1, line.size() - 2)).compare(wantedKey, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inKey)
            continue;
        const int eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed().compare(wantedName, Qt::CaseInsensitive) != 0)
            continue;
        QString v = line.mid(eq + 1).trimmed();
        // The size check leaves a lone quote as it is, since that one character both starts and
        // ends the text.
        if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
            v = v.mid(1, v.size() - 2);
        value = v;
        found = true;
    }
    // found tells an empty value from a missing one: "PATH=" yields an empty string, not the
    // default.
    return found ? value : defaultValue;
}

QString ReadValue(const QString &keyPath, const QString &valueName, const QString &defaultValue)
{
    return RegistryReader().ReadValue(keyPath, valueName, defaultValue);
}

static QString settingsFile(const QString &application)
{
    const QString folder = settingsFolder();
    if (!folder.isEmpty())
        return QDir(folder).filePath(application + QStringLiteral(".ini"));
    // This object is built only to learn the path QSettings picks for the user scope.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("OrbaDeDizuv"), application)
        .fileName();
}

static QString settingsKey(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    QSettings s(settingsFile(application), QSettings::IniFormat);
    return s.value(settingsKey(section, key), defaultValue).toString();
}

void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &value)
{
    QSettings s(settingsFile(application), QSettings::IniFormat);
    s.setValue(settingsKey(section, key), value);
    s.sync();
}

void DeleteSetting(const QString &application, const QString &section, const QString &key)
{
    QSettings s(settingsFile(application), QSettings::IniFormat);
    s.remove(settingsKey(section, key));
    s.sync();
}

void SetUserSettingsFolder(const QString &folder)
{
    settingsFolder() = folder;
}

} // namespace Registry
