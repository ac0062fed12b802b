#include "DemoData.h"
#include "AppConfig.h"

#include "host/FuncViewInterfaces.h"
#include "demohost/db/SqlConnection.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>

namespace {

// Keys of the desk-item forms in their order: app form, main-form element, element and module
// forms. An item carries the keys of its own form only.
const QStringList kInfoKeys = {
    QStringLiteral("FID"), QStringLiteral("FProductCode"), QStringLiteral("FDownloadURL"),
    QStringLiteral("FOpenAction"), QStringLiteral("FOpenParam"), QStringLiteral("FOrbaIndex"),
    QStringLiteral("FDetailFuncID"), QStringLiteral("FSubFuncID"), QStringLiteral("FClassName"),
    QStringLiteral("FFuncType"), QStringLiteral("FClassParam"), QStringLiteral("FFuncName"),
    QStringLiteral("FHelpTitle"), QStringLiteral("FProjectID"), QStringLiteral("FHelpFile"),
    QStringLiteral("ImagePath"), QStringLiteral("FCanRunInInit")};

const char *kHostSchema[] = {
    "create table if not exists h_UsageLog (FLogID integer primary key, FTime text, FUserID text,"
    " FFuncKey text, FLogText text, FVisitPos text)",
    "create table if not exists h_Action (FActionID integer primary key, FTime text, FUserID text,"
    " FFuncCode text, FActionText text)",
    "create table if not exists h_App (FAppID text primary key not null, FCaption text, FVersion text,"
    " FEntry text, FFolder text, FConfigPath text, FTime text)",
};

QString now() { return QDateTime::currentDateTime().toString(Qt::ISODate); }

QString itemName(const FuncViewItem &item)
{
    const QString name = item.Name().trimmed();
    return name.isEmpty() ? item.Key().trimmed() : name;
}

QByteArray itemPicture(const FuncViewItem &item)
{
    // An app item's picture is the app's own; its ImagePath names only the default icon.
    const QImage picture = item.Picture();
    if (!picture.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }
    const QString imagePath = item.Info(QStringLiteral("ImagePath")).toString();
    if (!imagePath.isEmpty()) {
        QFile f(imagePath);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
    }
    return {};
}

} // namespace

DemoData::DemoData(const QString &companyDbPath, const QString &hostDbPath, const QString &userId)
    : m_company(std::make_unique<SqlConnection>(companyDbPath))
    , m_host(std::make_unique<SqlConnection>(hostDbPath))
    , m_userId(userId)
{
}

DemoData::~DemoData() = default;

bool DemoData::fail(const QString &what, const QString &error) const
{
    m_lastError = what + QStringLiteral(": ") + error;
    std::fprintf(stderr, "orba-host: %s\n", qPrintable(m_lastError));
    return false;
}

bool DemoData::openAll() const
{
    if (m_ready)
        return true;
    QString error;
    if (!m_company->open(&error))
        return fail(QStringLiteral("company database"), error);
    if (!m_host->open(&error))
        return fail(QStringLiteral("host database"), error);
    for (const char *sql : kHostSchema)
        if (!m_host->exec(QString::fromLatin1(sql), {}, &error))
            return fail(QStringLiteral("host database"), error);
    m_ready = true;
    return true;
}

QString DemoData::InfoText(const FuncViewItem &item)
{
    QStringList pairs;
    for (const QString &key : kInfoKeys) {
        const QVariant v = item.Info(key);
        if (v.isValid())
            pairs.append(key + QLatin1Char('=') + v.toString());
    }
    return pairs.join(QLatin1Char('|'));
}

bool DemoData::AddDeskItem(FuncViewItem *item)
{
    if (!item || itemName(*item).isEmpty() || !openAll())
        return false;
    const QString name = itemName(*item);
    // App items carry their code; host functions and pages have an empty FFuncID.
    const bool isApp = item->Info(QStringLiteral("FProductCode")).isValid();
    QString error;
    QSqlDatabase db = m_company->db();
    db.transaction();
    const bool ok =
        m_company->exec(QStringLiteral("delete from t_AP_DeskItem where FUserID = ? and FName = ?"), {m_userId, name}, &error)
        && m_company->exec(QStringLiteral("insert into t_AP_DeskItem (FUserID, FFuncID, FName, FCaption, FInfo,"
                                          " FOpenAction, FOpenParam, FImage, FIndex)"
                                          " values (?, ?, ?, ?, ?, ?, ?, ?,"
                                          " (select ifnull(max(FIndex), 0) + 1 from t_AP_DeskItem where FUserID = ?))"),
                           {m_userId, isApp ? name : QString(), name, item->Caption(), InfoText(*item),
                            item->Info(QStringLiteral("FOpenAction")).toInt(),
                            item->Info(QStringLiteral("FOpenParam")).toString(), itemPicture(*item), m_userId},
                           &error);
    if (!ok) {
        db.rollback();
        return fail(QStringLiteral("AddDeskItem"), error);
    }
    if (!db.commit())
        return fail(QStringLiteral("AddDeskItem"), QStringLiteral("commit failed"));
    return true;
}

bool DemoData::RemoveDeskItem(FuncViewItem *item)
{
    if (!item || itemName(*item).isEmpty() || !openAll())
        return false;
    QString error;
    if (!m_company->exec(QStringLiteral("delete from t_AP_DeskItem where FUserID = ? and FName = ?"),
                         {m_userId, itemName(*item)}, &error))
        return fail(QStringLiteral("RemoveDeskItem"), error);
    return true;
}

void DemoData::WriteAppLog(const QString &funcKey, const QString &logText, const QVariant &visitPos)
{
    QString error;
    if (openAll()
        && !m_host->exec(QStringLiteral("insert into h_UsageLog (FTime, FUserID, FFuncKey, FLogText, FVisitPos)"
                                        " values (?, ?, ?, ?, ?)"),
                         {now(), m_userId, funcKey, logText, visitPos.toString()}, &error))
        fail(QStringLiteral("WriteAppLog"), error);
}

void DemoData::ReportAction(const QString &funcCode, const QString &actionText)
{
    QString error;
    if (openAll()
        && !m_host->exec(QStringLiteral("insert into h_Action (FTime, FUserID, FFuncCode, FActionText) values (?, ?, ?, ?)"),
                         {now(), m_userId, funcCode, actionText}, &error))
        fail(QStringLiteral("ReportAction"), error);
}

QVariant DemoData::SetupAppInfo(const QString &configPath)
{
    AppConfig config;
    QString why;
    if (!AppConfig::Read(configPath, &config, &why)) {
        fail(QStringLiteral("SetupAppInfo ") + configPath, why);
        return false;
    }
    // The package lies in the folder of the app being installed; one that claims another app's ID
    // would take over that app's registration.
    const QString folderId = QFileInfo(configPath).absoluteDir().dirName();
    if (config.id != folderId) {
        fail(QStringLiteral("SetupAppInfo ") + configPath,
             QStringLiteral("the package says it is app %1, not app %2").arg(config.id, folderId));
        return false;
    }
    if (!openAll())
        return false;
    QString error;
    if (!m_host->exec(QStringLiteral("insert or replace into h_App (FAppID, FCaption, FVersion, FEntry, FFolder,"
                                     " FConfigPath, FTime) values (?, ?, ?, ?, ?, ?, ?)"),
                      {config.id, config.caption, config.version, config.entry,
                       QFileInfo(configPath).absolutePath(), QFileInfo(configPath).absoluteFilePath(), now()},
                      &error)) {
        fail(QStringLiteral("SetupAppInfo"), error);
        return false;
    }
    return true;
}

QList<DemoData::LogEntry> DemoData::UsageLog() const
{
    QList<LogEntry> entries;
    if (!openAll())
        return entries;
    QSqlQuery q(m_host->db());
    if (m_host->run(q, QStringLiteral("select FTime, FUserID, FFuncKey, FLogText, FVisitPos from h_UsageLog order by FLogID")))
        while (q.next())
            entries.append({QDateTime::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toString(),
                            q.value(2).toString(), q.value(3).toString(), q.value(4).toString()});
    return entries;
}

QList<DemoData::Action> DemoData::Actions() const
{
    QList<Action> actions;
    if (!openAll())
        return actions;
    QSqlQuery q(m_host->db());
    if (m_host->run(q, QStringLiteral("select FTime, FUserID, FFuncCode, FActionText from h_Action order by FActionID")))
        while (q.next())
            actions.append({QDateTime::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toString(),
                            q.value(2).toString(), q.value(3).toString()});
    return actions;
}

QList<DemoData::RegisteredApp> DemoData::RegisteredApps() const
{
    QList<RegisteredApp> apps;
    if (!openAll())
        return apps;
    QSqlQuery q(m_host->db());
    if (m_host->run(q, QStringLiteral("select FAppID, FCaption, FVersion, FEntry, FFolder, FConfigPath, FTime from h_App order by FAppID")))
        while (q.next())
            apps.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString(),
                         QDateTime::fromString(q.value(6).toString(), Qt::ISODate)});
    return apps;
}

QList<DemoData::DeskItem> DemoData::DeskItems() const
{
    QList<DeskItem> items;
    if (!openAll())
        return items;
    QSqlQuery q(m_company->db());
    if (m_company->run(q, QStringLiteral("select FName, FCaption, FInfo, FOpenParam, FOpenAction, FImage from t_AP_DeskItem"
                                         " where FUserID = ? order by FIndex, FItemID"),
                       {m_userId}))
        while (q.next())
            items.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toInt(), q.value(5).toByteArray()});
    return items;
}

DemoData::RegisteredApp DemoData::FindApp(const QString &appId) const
{
    for (const RegisteredApp &app : RegisteredApps())
        if (app.id == appId)
            return app;
    return {};
}
