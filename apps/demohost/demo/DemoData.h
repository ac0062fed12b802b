#pragma once
#include "host/HostData.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class SqlConnection;

// The demo host's data service. Desk items live in the company database's t_AP_DeskItem (one row
// per user and name); the usage log, the reported actions and the registered apps live in the
// host's own database file of the workspace.
class DemoData : public HostData {
public:
    DemoData(const QString &companyDbPath, const QString &hostDbPath, const QString &userId);
    ~DemoData() override;

    // Puts the item on the user's desktop page as a whole new row, replacing the user's row of
    // the same name. False when the item has no name or the database fails.
    bool AddDeskItem(FuncViewItem *item) override;
    // Takes the item off: True once the user has no desk item of that name (also when there was
    // none); False only when the database fails.
    bool RemoveDeskItem(FuncViewItem *item) override;
    void WriteAppLog(const QString &funcKey, const QString &logText, const QVariant &visitPos) override;
    void ReportAction(const QString &funcCode, const QString &actionText) override;
    // Registers the app of an unpacked package's config.xml (AppConfig.h); False for a missing or
    // malformed file.
    QVariant SetupAppInfo(const QString &configPath) override;

    struct LogEntry { QDateTime time; QString userId, funcKey, text, visitPos; };
    struct Action { QDateTime time; QString userId, funcCode, text; };
    struct RegisteredApp { QString id, caption, version, entry, folder, configPath; QDateTime time; };
    struct DeskItem { QString name, caption, info, openParam; qint32 openAction = 0; QByteArray image; };
    // The user's desk items in their order on the page.
    QList<DeskItem> DeskItems() const;
    QList<LogEntry> UsageLog() const;
    QList<Action> Actions() const;
    QList<RegisteredApp> RegisteredApps() const;
    // The registered app of that ID; an empty id when there is none.
    RegisteredApp FindApp(const QString &appId) const;

    // The FInfo text of an item: its Info values of the desk-item keys, "key=value" joined by "|".
    static QString InfoText(const FuncViewItem &item);
    QString lastError() const { return m_lastError; }
    QString userId() const { return m_userId; }

private:
    bool openAll() const;
    bool fail(const QString &what, const QString &error) const;

    std::unique_ptr<SqlConnection> m_company;
    std::unique_ptr<SqlConnection> m_host;
    QString m_userId;
    mutable QString m_lastError;
    mutable bool m_ready = false;
};
