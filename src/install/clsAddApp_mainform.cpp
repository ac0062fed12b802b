// Keeping the user's host desktop tidy: the purge of stale desk items and the import of the
// functions the user placed on the host's main form.
#include "DeskInfo.h"
#include "InstallPaths.h"
#include "clsAddApp.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "platform/db/Recordset.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/Boundary.h"
#include "shared/CDB.h"
#include "shared/LoadResFile.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include <QFile>
#include <QPointer>
#include <QSet>

namespace {

// Removes desk items that no longer stand for a host page, a listed function or one of the user's
// apps, and copies functions from the host's main form to the desk. The purge compares item names
// with a set of names to keep, in one statement for SQL Server and step by step for Access. The
// import uses rows of t_AP_PreferApp as its memory, so a function it has already handled is not
// brought in again. Both treat the boss-report item separately, and both need the database and
// login values from SetPlatFrame.
const QString BossName = QStringLiteral("OrbaBOSSRpt");
// These names survive the purge in both dialects, although no function or app stands behind them.
const QStringList HostPages{QStringLiteral("SeqBook"),
                            QStringLiteral("BaseInfo"),
                            QStringLiteral("Report"),
                            QStringLiteral("PendingRemind"),
                            QStringLiteral("Warning"),
                            QStringLiteral("Schedule"),
                            BossName};

// Gives 'SeqBook','BaseInfo' and so on for an SQL "in" list. The names are put in as literals
// without escaping, so a name added to HostPages must not contain a single quote.
QString HostPageList()
{
    QStringList quoted;
    for (const QString &p : HostPages)
        quoted << QLatin1Char('\'') + p + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

// One desk item of the import; the function ID and the picture are written only when given.
struct DeskItemRow {
    QString name;
    QVariant caption;
    QVariant funcID;
    QVariant image;
    QString info = QStringLiteral(""); // empty text, never null
    qint32 openAction = 0;
    qint32 index = 0;
};

void appendDeskItem(Recordset &add, const QVariant &userID, const DeskItemRow &row)
{
    add.AddNew();
    add.SetField(QStringLiteral("FUserID"), userID);
    if (row.funcID.isValid())
        add.SetField(QStringLiteral("FFuncID"), row.funcID);
    add.SetField(QStringLiteral("FName"), row.name);
    add.SetField(QStringLiteral("FCaption"), row.caption);
    add.SetField(QStringLiteral("FInfo"), row.info);
    add.SetField(QStringLiteral("FOpenAction"), row.openAction);
    add.SetField(QStringLiteral("FOpenParam"), QStringLiteral(""));
    add.SetField(QStringLiteral("FIndex"), row.index);
    if (row.image.isValid())
        add.SetField(QStringLiteral("FImage"), row.image);
    add.Update();
}

QByteArray BossPicture()
{
    return LoadResFileTolerant(QStringLiteral("BOSSREPORT"), QStringLiteral("CUSTOM"), QStringLiteral("png"), ResBytes)
        .toByteArray();
}

// Only a null name falls back to the ID: null with FID 205 gives "205", while an empty name stays
// empty. This matches the isnull expression in the SQL Server purge.
QString NameOf(const Recordset &rs, const QString &nameColumn, const QString &idColumn)
{
    const QVariant name = rs.Fields(nameColumn);
    return Variant::IsNull(name) ? Variant::ToTextOrEmpty(rs.Fields(idColumn)) : Variant::ToTextOrEmpty(name);
}

} // namespace

void clsAddApp::purgeByNames(const QString &list, const QVariantList &listParams)
{
    // Written without derived tables: the names to keep are gathered here, each stale item
    // is deleted by its bound name.
    QSet<QString> keep(HostPages.begin(), HostPages.end());
    RecordsetPtr rs;
    QString funcs;
    QVariantList params;
    if (Install::IsModuleFormCode(m_sProductID)) {
        const QString code = m_sProductID.toUpper();
        const QString type = QString::number(Install::ModuleAppType(code));
        funcs = QStringLiteral("select d.FFuncID as FID,d.FName from (t_MF_SubModule a inner join t_MF_ModuleFunc b"
                               " on a.FModuleID=b.FModuleID) inner join t_MF_FuncInfo d on d.FFuncID=b.FFuncID"
                               " where a.FAppType=")
            + type + QStringLiteral(" and b.FAppType=") + type
            + (code == Orba::RetailProductCode ? QString() : QStringLiteral(" and d.FFuncID not in (11,12,13)"));
    } else {
        funcs = list;
        params = listParams;
    }
    if (db().QueryForRead(funcs, rs, params) && rs) {
        for (; !rs->Eof(); rs->MoveNext())
            keep.insert(NameOf(*rs, QStringLiteral("FName"), QStringLiteral("FID")));
        rs->Close();
    } else {
        return; // without the function list nothing can be told stale
    }
    if (db().QueryForRead(QStringLiteral("select a.FID,a.FName from t_AP_Application a,t_AP_UserApp b"
                                         " where b.FAppID=a.FID and b.FUserID=?"),
                          rs, QVariantList{userParam()})
        && rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            QString name = Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FName")));
            keep.insert(name.isEmpty() ? Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FID"))) : name);
        }
        rs->Close();
    } else {
        return;
    }
    QStringList stale;
    if (db().QueryForRead(QStringLiteral("select distinct FName from t_AP_DeskItem where FUserID=?"), rs,
                          QVariantList{userParam()})
        && rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant name = rs->Fields(QStringLiteral("FName"));
            if (!Variant::IsNull(name) && !keep.contains(Variant::ToTextOrEmpty(name)))
                stale << Variant::ToTextOrEmpty(name);
        }
        rs->Close();
    }
    for (const QString &name : stale)
        deleteDeskItem(name);
}

void clsAddApp::PurgeDeskItems()
{
    QVariantList listParams;
    const QString list = GetFuncListSQL(&listParams);

    if (!IsAccessDialect()) {
        QVariantList params{userParam()};
        params << listParams << userParam();
        db().Execute(QStringLiteral("delete from t_AP_DeskItem where FUserID=? and FName not in (") + HostPageList()
                         + QStringLiteral(") and FName not in (select isnull(FName,cast(FID as varchar(30))) from (")
                         + list
                         + QStringLiteral(") V union select isnull(nullif(a.FName,''),a.FID) from t_AP_Application a,"
                                          "t_AP_UserApp b where b.FAppID=a.FID and b.FUserID=?)"),
                     params);
    } else {
        purgeByNames(list, listParams);
    }

    // The boss-report item of the advanced variant gets its picture back.
    if (App().ProductID != Orba::AdvancedProductCode)
        return;
    if (!m_PlatFrame)
        Install::ThrowObjectNotSet();
    if (Variant::Val(Install::RequireLogin(*m_PlatFrame)->ProductVersion()) < 12.1)
        return;
    RecordsetPtr boss;
    if (!db().Query(QStringLiteral("select * from t_AP_DeskItem where FUserID=? and FName=?"), boss, Db::adOpenStatic,
                    Db::adLockOptimistic, QVariantList{userParam(), BossName}))
        return;
    if (boss && !boss->Eof() && !Variant::ToTextOrEmpty(boss->Fields(QStringLiteral("FOpenParam"))).isEmpty()) {
        boss->SetField(QStringLiteral("FOpenParam"), QStringLiteral(""));
        boss->SetField(QStringLiteral("FImage"), BossPicture());
        boss->Update();
        refreshDesktop();
    }
    if (boss)
        boss->Close();
}

void clsAddApp::ImportMainFormDeskItems()
{
    try {
        if (m_sProductID.compare(Orba::AdvancedProductCode, Qt::CaseInsensitive) != 0)
            return;
        if (!m_PlatFrame)
            Install::ThrowObjectNotSet();
        const QString iconFolder = m_sProductID == Orba::AdvancedProductCode
            ? GetProductPath(Install::RequireLogin(*m_PlatFrame)->ProductVersion()) + QStringLiteral("Graphics")
                + Install::Sep + QStringLiteral("MainForm") + Install::Sep
            : QString();

        RecordsetPtr add;
        if (!db().Query(QStringLiteral("select * from t_AP_DeskItem where 0=1"), add, Db::adOpenStatic,
                        Db::adLockOptimistic))
            return;
        const auto preferred = [&](const QString &name) {
            return db().ExistsData(QStringLiteral("select 1 from t_AP_PreferApp where FAppType=0 and FIsLocal=1"
                                                  " and FUserID=? and FName=?"),
                                   QVariantList{userParam(), name});
        };
        const auto onDesk = [&](const QString &name) {
            return db().ExistsData(QStringLiteral("select 1 from t_AP_DeskItem where FUserID=? and FName=?"),
                                   QVariantList{userParam(), name});
        };
        const auto givePreference = [&](const QString &name) {
            db().Execute(
                QStringLiteral("insert into t_AP_PreferApp (FUserID,FName,FIsLocal,FAppType) values (?,?,1,0)"),
                QVariantList{userParam(), name});
        };

        if (!preferred(BossName) && !onDesk(BossName)) {
            DeskItemRow boss;
            boss.name = BossName;
            boss.caption = QStringLiteral("老板报表");
            boss.funcID = QStringLiteral("");
            boss.openAction = 2;
            boss.image = BossPicture();
            appendDeskItem(*add, userParam(), boss);
            givePreference(BossName);
        }

        RecordsetPtr rs;
        if (!db().QueryForRead(
                QStringLiteral("select a.FLeftRatio,a.FTopRatio,b.*,c.FHelpFile"
                               " from ((t_MF_TableItem a inner join t_MF_FuncElement b on a.FID=b.FID)"
                               " inner join t_MF_SubModule c on c.FID=b.FOrbaSubID)"
                               " inner join (select FName,max(FID) as FMaxID from t_MF_FuncElement group by FName) v"
                               " on b.FName=v.FName and b.FID=v.FMaxID"
                               " where a.FUserID=? and b.FDetailFuncType=0 and b.FOrbaSubID<>10"
                               " order by b.FName"),
                rs, QVariantList{userParam()}))
            return;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString name = NameOf(*rs, QStringLiteral("FName"), QStringLiteral("FID"));
            if (preferred(name) || onDesk(name))
                continue;
            QString icon;
            const QVariant img = rs->Fields(QStringLiteral("FOrbaIMG"));
            if (!Variant::IsNull(img))
                icon = iconFolder + Variant::ToTextOrEmpty(img) + QStringLiteral(".ico");
            if (Variant::IsNull(img) || !Install::FileExists(icon))
                icon = iconFolder + QStringLiteral("BTN_BASE_COMATTR.ico");
            const bool haveIcon = Install::FileExists(icon);
            if (!haveIcon) {
                // The box waits for the user; the owner may drop or release this instance meanwhile.
                const QPointer<clsAddApp> self(this);
                MsgBox::Show(QStringLiteral("没有找到图片：") + icon, MsgBox::OKOnly, MsgBox::DefaultTitle);
                if (!self || m_released)
                    return;
            }

            const QString info = QStringLiteral("FID=") + Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FID")))
                + QLatin1Char('|') + DeskInfo::ElementForm(*rs, icon);
            DeskItemRow item;
            item.name = name;
            item.caption = rs->Fields(QStringLiteral("FOrbaCaption"));
            item.info = info;
            if (haveIcon) {
                QFile f(icon);
                if (!f.open(QIODevice::ReadOnly))
                    throw OrbaError::FileNotFound(QString(), f.errorString());
                item.image = f.readAll();
            }
            item.index = GetNextDeskIndex();
            appendDeskItem(*add, userParam(), item);
            givePreference(name);
        }
        if (rs)
            rs->Close();
        add->Close();
    } catch (...) {
        LogCaught(QStringLiteral("clsAddApp.ImportMainFormDeskItems"));
        // Items and rows written so far stay.
    }
}
