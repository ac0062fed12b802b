// The host's refreshes: default items and apps the user lacks, and host-integrated apps.
#include "InstallPaths.h"
#include "clsAddApp.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "platform/db/Recordset.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/CDB.h"
#include <QFileInfo>
#include <QPointer>

void clsAddApp::RefreshDefaultApp()
{
    // Any run-time error ends the refresh quietly where it happened. The refresh yields, and
    // the owner may drop or release this instance there: it ends at once then.
    const QPointer<clsAddApp> self(this);
    const auto gone = [&] { return !self || m_released; };
    Trap([&] {
        PurgeDeskItems();

        RecordsetPtr rs;
        if (!db().QueryForRead(QStringLiteral("select distinct a.FName from t_AP_PreferApp a"
                                              " where a.FAppType=0 and a.FIsLocal=1 and a.FUserID=0"
                                              " and not exists (select 1 from t_AP_PreferApp u where u.FUserID=?"
                                              " and u.FAppType=0 and u.FIsLocal=1 and u.FName=a.FName)"),
                               rs, QVariantList{userParam()}))
            return;
        const bool moduleForm = Install::IsModuleFormCode(m_sProductID);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            // A template row without a name stands for nothing: it is skipped.
            const QString name = Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FName")));
            if (name.isEmpty())
                continue;
            if (moduleForm)
                AddFuncInfoDeskItem(name);
            else
                AddFuncElementDeskItem(name);
            db().Execute(QStringLiteral("insert into t_AP_PreferApp (FUserID,FName,FIsLocal,FAppType)"
                                        " select ?,FName,FIsLocal,FAppType from t_AP_PreferApp"
                                        " where FAppType=0 and FIsLocal=1 and FUserID=0 and FName=?"),
                         QVariantList{userParam(), name});
            Tick::DoEvents();
            if (gone())
                return;
        }
        if (rs)
            rs->Close();
        ImportMainFormDeskItems();
        if (gone())
            return;
        refreshDesktop();

        RecordsetPtr apps;
        if (!db().QueryForRead(QStringLiteral("select b.FID,b.FName,b.FCaption from t_AP_Application b"
                                              " inner join t_AP_PreferApp a on a.FName=b.FName"
                                              " where a.FAppType=0 and a.FIsLocal=0 and a.FUserID=0"
                                              " and not exists (select 1 from t_AP_PreferApp u where u.FUserID=?"
                                              " and u.FAppType=0 and u.FIsLocal=0 and u.FName=a.FName)"),
                               apps, QVariantList{userParam()}))
            return;
        for (; apps && !apps->Eof(); apps->MoveNext()) {
            QString id = Variant::ToText(apps->Fields(QStringLiteral("FID")));
            // An install that cannot start reports at once; its handler may drop this instance.
            AddHXApp(id, true, false);
            if (gone())
                return;
        }
        if (apps)
            apps->Close();
    });
}

namespace {

bool IsBlank(const QVariant &v)
{
    return Variant::IsNull(v) || Variant::ToTextOrEmpty(v).isEmpty();
}

} // namespace

void clsAddApp::RefreshIOrbaApp()
{
    const QPointer<clsAddApp> self(this);
    Trap([&] {
        if (!m_PlatFrame)
            Install::ThrowObjectNotSet();
        const QString pattern = Install::RequireLogin(*m_PlatFrame)->AppPlatPath() + Install::Sep
            + QStringLiteral("AppService") + Install::Sep
            + QStringLiteral("$ProductID$") + Install::Sep + QStringLiteral("Config.XML");
        RecordsetPtr rs;
        if (!db().QueryForRead(QStringLiteral("select b.FID,b.FUpdateDate,b.FCurrentDate,b.FCaption,b.FName"
                                              " from t_AP_PreferApp a inner join t_AP_Application b on a.FName=b.FName"
                                              " where a.FAppType=1"),
                               rs))
            return;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            QString id = Variant::ToText(rs->Fields(QStringLiteral("FID")));
            const QString path = QString(pattern).replace(QStringLiteral("$ProductID$"), id, Qt::CaseSensitive);
            const QFileInfo file(path);
            // The host's file system ignores letter case; a package's "config.xml" is its "Config.XML".
            bool needed = !Install::FileExistsAnyCase(file.path(), file.fileName());
            const QVariant updated = rs->Fields(QStringLiteral("FUpdateDate"));
            const QVariant current = rs->Fields(QStringLiteral("FCurrentDate"));
            if (!needed)
                needed = IsBlank(updated) || IsBlank(current)
                    || Variant::ToDate(current).secsTo(Variant::ToDate(updated)) > 0;
            if (needed) {
                // An install that cannot start reports at once; its handler may drop this instance.
                AddHXApp(id, true, true);
                if (!self || m_released)
                    return;
            }
        }
        if (rs)
            rs->Close();
    });
}
