/*
 * Reads the application tables through the shared CDB object and removes a user's application from
 * the desktop and the database. The SQL goes through db(), which raises when App() holds no
 * database object. GetApplications and IsUserApp trap that error, while GetAppGroups and
 * DeleteUserApp let it reach their caller.
 */
#include "modFunction.h"
#include "CDB.h"
#include "modGlobal.h"
#include "host/FuncViewInterfaces.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"

namespace {

OrbaError notSet()
{
    return OrbaError::ObjectNotSet(QString());
}

CDB &db()
{
    if (!App().oDB)
        throw notSet();
    return *App().oDB;
}

} // namespace

std::shared_ptr<Recordset> GetAppGroups()
{
    const QString sql = QStringLiteral("select distinct b.FGroupID,b.FGroupName"
                                       " from t_ap_application a"
                                       " inner join t_AP_AppGroup b"
                                       " on a.FGroupID=b.FGroupID");
    RecordsetPtr rs;
    if (!db().QueryForRead(sql, rs))
        return nullptr;
    return rs;
}

std::shared_ptr<Recordset> GetApplications(const QString &condition, const QVariantList &params)
{
    RecordsetPtr rs;
    Trap([&] {
        // The condition is joined in as SQL text, so it has to continue this Where clause, with
        // its values in params. Outside debug mode and the Access dialect, "And FGroupID=?" gives
        // "Where 1=1 And FGroupID=? And isnull(FIsTest,0) = 0" and then the order clause.
        QString sql = QStringLiteral("select * from t_ap_application Where 1=1 ");
        if (!condition.isEmpty())
            sql += condition;
        // A null FIsTest counts as 0. Access needs the iif form because its isnull takes a single
        // argument.
        if (!IsDebugMode())
            sql += IsAccessDialect() ? QStringLiteral(" And iif(isnull(FIsTest),0,FIsTest) = 0")
                                     : QStringLiteral(" And isnull(FIsTest,0) = 0 ");
        if (!IsAccessDialect())
            sql += QStringLiteral("  order by FOrderIndex ");
        RecordsetPtr got;
        if (db().QueryForRead(sql, got, params))
            rs = got;
    });
    return rs;
}

bool IsUserApp(const QString &appId)
{
    bool exists = false;
    const StepResult r = Trap([&] {
        exists = db().ExistsData(QStringLiteral("select 1 from t_AP_UserApp where FUserID=? and FAppID=?"),
                                 {GetUserID(), appId});
    });
    // CDB reports a failed query itself and answers false; this covers errors raised before it,
    // such as a missing database object.
    if (r.failed()) {
        Trap([&] {
            if (App().objTab)
                App().objTab->FireRaiseError(r.number, QString(), r.description);
        });
        return false;
    }
    return exists;
}

bool DeleteUserApp(FuncViewItem *item)
{
    const std::shared_ptr<HostTab> tab = App().objTab;
    if (!tab || !item)
        throw notSet();
    const std::shared_ptr<HostFrame> frame = tab->Frame();
    if (!frame)
        throw notSet();
    const std::shared_ptr<HostData> data = frame->Data();
    if (!data)
        throw notSet();
    // Read before the host's call: the host may refill the page and so delete the item meanwhile.
    const QVariant appId = item->Info(QStringLiteral("FID"));
    // A false answer from the host leaves the t_AP_UserApp row in place, and the result is still
    // true.
    if (!data->RemoveDeskItem(item))
        return true;
    return db().Execute(QStringLiteral("delete from t_AP_UserApp where FUserID=? and FAppID=?"), {GetUserID(), appId});
}

bool DeleteUserAppItem(FuncViewItem *item)
{
    return DeleteUserApp(item);
}
