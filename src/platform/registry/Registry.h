#pragma once
#include <QString>

// Read-only registry of the host's installation, kept in an INI-style text file.
//
// File: the path in the environment variable ORBA_REGISTRY, else "registry.ini" in the
// "OrbaDeDizuv" folder of the user's config folder (~/.config/OrbaDeDizuv/registry.ini).
// Format (UTF-8):
//   ; a comment line (also '#')
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Velmora\OrbaPRODUCT]
//   PATH=/opt/host/
//   isDebug=1
// A section is a full key path with the hive spelled out; section and value names are compared
// without regard to case (a trailing backslash of the section does not count). A value is the
// text after the first '=', surrounding blanks trimmed; double quotes around it are dropped.
// Only string values exist. When a name occurs twice in a key, the later line wins.
namespace Registry {

QString RegistryFilePath();

class RegistryReader {
public:
    // The value, or defaultValue when the file, the key or the value is missing.
    QString ReadValue(const QString &keyPath, const QString &valueName, const QString &defaultValue) const;
};

// A new reader for each call, as callers expect.
QString ReadValue(const QString &keyPath, const QString &valueName, const QString &defaultValue = QString());

// Per-user application settings (application / section / key), in user scope:
// ~/.config/OrbaDeDizuv/<application>.ini, group <section>. Tests point them elsewhere.
QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &value);
void DeleteSetting(const QString &application, const QString &section, const QString &key);

// Keeps the per-user settings in this folder instead (one "<application>.ini" each); empty restores.
void SetUserSettingsFolder(const QString &folder);

} // namespace Registry
