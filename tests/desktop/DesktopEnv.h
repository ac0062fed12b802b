#pragma once
// One desktop test world: the seeded company database, the fake host signed in on it (its frame
// and its "Desktop" page real widgets), a temporary folder, a registry file with the product's
// installation folder, and the shared state as the desktop's entry sets it.
#include "support/FakeHost.h"
#include "support/MsgBoxRecorder.h"
#include "support/ScopedEnv.h"
#include "support/TempCompanyDb.h"
#include <QString>
#include <QTemporaryDir>
#include <memory>

class MyApp;

class DesktopEnv {
public:
    explicit DesktopEnv(const QString &product = QStringLiteral("PXD-01"),
                        const QString &version = QStringLiteral("12.0"), int dataBaseType = 0);
    ~DesktopEnv();
    DesktopEnv(const DesktopEnv &) = delete;
    DesktopEnv &operator=(const DesktopEnv &) = delete;

    TempCompanyDb db;
    FakeHost host;

    QString root() const { return m_root.path(); }
    QString tempDir() const { return root() + QStringLiteral("/tmp"); }         // TEMP
    QString installDir() const { return root() + QStringLiteral("/install"); } // the product's PATH
    QString iconDir() const { return installDir() + QStringLiteral("/Graphics/MainForm/"); }

    void setRegistryValue(const QString &key, const QString &name, const QString &value);
    // Writes an icon file into the icon folder for each name ("<name>.ico"), as the host installs them.
    void writeIcons(const QStringList &names);
    // Signs the host in as another product or version (before make).
    void setProduct(const QString &product, const QString &version = QStringLiteral("12.0"));

    // A desktop control of w x h pixels on the world's host, its icon folder set, initialised.
    MyApp &make(int w = 800, int h = 600, bool initialize = true);
    MyApp *desktop() const { return m_desktop.get(); }
    void dropDesktop() { m_desktop.reset(); }

    // The host's error reports, "number|source|description" each.
    QStringList errors() const;

private:
    QTemporaryDir m_root;
    std::unique_ptr<MyApp> m_desktop;
    ScopedEnv m_temp{"TEMP"}, m_registry{"ORBA_REGISTRY"};
    QString m_registryText;
};
