#pragma once
// Test helpers for the INI-backed registry and the per-user settings.
#include "platform/registry/Registry.h"
#include <QFile>
#include <QTemporaryDir>

// Points ORBA_REGISTRY at a file with the given text for the life of the object.
class RegistryFile {
public:
    explicit RegistryFile(const QByteArray &text = QByteArray())
    {
        m_hadOld = qEnvironmentVariableIsSet("ORBA_REGISTRY");
        m_old = qgetenv("ORBA_REGISTRY");
        m_path = m_dir.filePath(QStringLiteral("registry.ini"));
        write(text);
        qputenv("ORBA_REGISTRY", m_path.toUtf8());
    }
    ~RegistryFile()
    {
        if (m_hadOld)
            qputenv("ORBA_REGISTRY", m_old);
        else
            qunsetenv("ORBA_REGISTRY");
    }
    RegistryFile(const RegistryFile &) = delete;
    RegistryFile &operator=(const RegistryFile &) = delete;

    void write(const QByteArray &text) const
    {
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text);
    }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_old;
    bool m_hadOld = false;
};

// Keeps the per-user settings in a temporary folder for the life of the object.
class UserSettingsFolder {
public:
    UserSettingsFolder() { Registry::SetUserSettingsFolder(m_dir.path()); }
    ~UserSettingsFolder() { Registry::SetUserSettingsFolder(QString()); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
