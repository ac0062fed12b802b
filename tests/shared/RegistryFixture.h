#pragma once
// Test helpers for the INI-backed registry and the per-user settings.
#include "platform/registry/Registry.h"
#include "support/ScopedEnv.h"
#include <QFile>
#include <QTemporaryDir>

// Points ORBA_REGISTRY at a file with the given text for the life of the object.
class RegistryFile {
public:
    explicit RegistryFile(const QByteArray &text = QByteArray())
    {
        m_path = m_dir.filePath(QStringLiteral("registry.ini"));
        write(text);
        m_env.Set(m_path);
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
    ScopedEnv m_env{"ORBA_REGISTRY"};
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
