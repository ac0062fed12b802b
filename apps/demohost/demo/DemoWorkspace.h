#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class DemoFrame;

// The demo host's workspace folder:
//   company.db     the company database (schema and demo data)
//   host.db        the host's own records: usage log, reported actions, registered apps
//   registry.ini   the registry values the library reads (found through ORBA_REGISTRY)
//   login.ini      the signed-in user
//   store.ini      the local store's port, chosen when the workspace is made
//   AppPlat/       the app platform folder (AppPlatPath), with AppService/ for unpacked apps
//   Install/       the product's installation folder, with Graphics/MainForm/ icons
class DemoWorkspace {
public:
    explicit DemoWorkspace(QString dir);

    static QString DefaultDir();
    static QStringList ProductCodes();
    static QString DefaultProduct() { return QStringLiteral("PXD-01"); }
    static QString DefaultVersion(const QString &product);
    static QString DefaultUserId() { return QStringLiteral("1"); }

    // Makes what is missing and reuses what exists. An empty product keeps the login's product
    // (the default one for a new workspace); a product other than the login's rewrites the login
    // and the registry file for it. Each line of *report says what was made or reused, and where.
    bool Make(const QString &product, QStringList *report, QString *error);
    // Points the library's registry reader at this workspace (ORBA_REGISTRY).
    void ApplyEnvironment() const;
    // The demo host's objects on this workspace.
    std::shared_ptr<DemoFrame> OpenHost() const;

    QString dir() const { return m_dir; }
    QString companyDbPath() const;
    QString hostDbPath() const;
    QString registryPath() const;
    QString loginPath() const;
    QString storePath() const;
    // The local store's port, recorded when the workspace was made; 0 when none is recorded.
    quint16 storePort() const;
    QString appPlatPath() const;   // ends with the separator
    QString appServicePath() const;
    QString installPath() const;   // no trailing separator
    // The product's folder for the icons: Install, or its advanced-variant subfolder.
    QString productFolder(const QString &product, const QString &version) const;

private:
    bool makeFolders(const QString &product, const QString &version, QStringList *report, QString *error) const;
    bool writeRegistry(const QString &product, QString *error) const;
    bool writeIcons(const QString &folder) const;
    bool makeCompanyDb(QStringList *report, QString *error) const;

    QString m_dir;
};
