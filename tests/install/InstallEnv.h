#pragma once
// One installation-class test world: a company database file, the fake host signed in on it, a
// patch folder, a temporary folder, a registry file and per-user settings of its own, and (on first
// use) the local store server serving RAR packages.
#include "install/clsAddApp.h"
#include "rarpack/RarWriter.h"
#include "support/FakeHost.h"
#include "support/ScopedEnv.h"
#include "support/StoreFixture.h"
#include "support/TempCompanyDb.h"
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class InstallEnv {
public:
    explicit InstallEnv(int dataBaseType = 0, const QString &product = QStringLiteral("PXD-01"),
                        const QString &version = QStringLiteral("12.0"), bool seeded = false);
    ~InstallEnv();

    TempCompanyDb db;
    FakeHost host;

    QString root() const { return m_root.path(); }
    QString patchDir() const { return root() + QStringLiteral("/plat"); } // AppPlatPath, no separator
    QString tempDir() const { return root() + QStringLiteral("/tmp"); } // TEMP
    QString installDir() const { return root() + QStringLiteral("/install"); } // the product's PATH
    QString tracePath() const { return root() + QStringLiteral("/trace.txt"); }
    QString appFolder(const QString &appId) const { return patchDir() + QStringLiteral("/AppService/") + appId; }

    // A new installation object on the fake host: PlatFrame, then PatchDir.
    clsAddApp &make();
    clsAddApp &add() { return make(); }
    clsAddApp *current() const { return m_add.get(); }

    // Every Completed, in order; the answer given to bTrash.
    struct Completion {
        bool ok;
        QString message;
        QString appId;
    };
    std::vector<Completion> completions;
    bool trashAnswer = false;
    // Processes events until n completions came (false on time-out).
    bool waitCompleted(size_t n = 1, int timeoutMs = 30000);

    // A catalogue row; an empty url means no download address.
    void addCatalogueApp(const QString &id, const QString &name, const QString &caption, const QString &url,
                         int group = 1, const QByteArray &image = QByteArray());
    // The config.xml of a package, in the host's format.
    static QByteArray ConfigXml(const QString &id, const QString &caption);
    // A good package: config.xml, a nested file and a file with a Chinese name.
    static std::vector<rarpack::Entry> Package(const QString &id);
    // Serves the archive under "<id>.rar" and gives its address.
    QString publish(const QString &id, const std::vector<rarpack::Entry> &entries);
    QString publishBytes(const QString &fileName, const QByteArray &bytes);
    StoreFixture &store();

    // Installs one app through the whole road and waits for its Completed.
    Completion install(const QString &appId, bool bDefaultApp = false, bool bRefreshControlForm = false);

    // Host pages refreshed ("Desktop" ...), in order.
    QStringList refreshedPages() const;

    // The registry file and the per-user settings of this world.
    void setRegistryValue(const QString &key, const QString &name, const QString &value);
    void setTraceSetting(const QString &value);

private:
    QTemporaryDir m_root;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<clsAddApp> m_add;
    ScopedEnv m_temp{"TEMP"}, m_registry{"ORBA_REGISTRY"};
    QString m_registryText;
};
