// Desk items of apps and of host functions, and the function list per product.
#include "DeskInfo.h"
#include "InstallPaths.h"
#include "clsAddApp.h"
#include "host/HostFrame.h"
#include "platform/db/ByteFile.h"
#include "platform/db/Recordset.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "resources/Resources.h"
#include "shared/Boundary.h"
#include "shared/CDB.h"
#include "shared/LoadResFile.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDeskPicture, "orba.install.desk")

namespace {

// Writes rows of t_AP_DeskItem for installed apps and for host functions, and builds the SQL that
// lists the functions of the current product. Both builders follow the same path: look up the
// source rows, delete the user's item of the same name, choose a picture, let DeskInfo compose the
// info text, then append a row with the next free index. The append goes through this query, which
// matches no row and so yields only the columns for AddNew. Failures end as a false result, not as
// an exception for the usual error types.
const QString EmptyDeskItems = QStringLiteral("select * from t_AP_DeskItem where 0=1");

// The app's picture as a file for the host; a temporary folder that takes no file leaves the path
// empty, and the item still carries the picture's bytes.
void writeDeskPicture(QString &path, const QByteArray &bytes)
{
    try {
        Db::WriteFileBytes(path, bytes);
    } catch (const OrbaError &e) {
        qCWarning(lcDeskPicture) << "desk picture not written:" << e.description();
        path.clear();
    }
}

} // namespace

bool clsAddApp::AddHXToDesk(const QString &sProductID)
{
    if (sProductID.trimmed().isEmpty())
        return false;
    RecordsetPtr rs;
    RecordsetPtr add;
    try {
        // Each ID is its own bound value.
        const QStringList ids = sProductID.split(QStringLiteral("','"));
        QStringList marks;
        QVariantList params{userParam()};
        for (const QString &id : ids) {
            marks << QStringLiteral("?");
            params << id;
        }
        if (!readRows(QStringLiteral("select a.* from t_AP_Application a inner join t_AP_UserApp b"
                                     " on a.FID=b.FAppID where b.FUserID=? and a.FID in (")
                          + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                      params, rs))
            return false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString fid = Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FID")));
            QString itemName = Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FName")));
            if (itemName.isEmpty())
                itemName = fid;
            deleteDeskItem(itemName);

            QString imagePath;
            QByteArray picture;
            const QVariant image = rs->Fields(QStringLiteral("FImage"));
            if (Variant::IsNull(image)) {
                imagePath = LoadResFileTolerant(QStringLiteral("Default"), QStringLiteral("CUSTOM"),
                                                QStringLiteral("ico"), ResPath)
                                .toString();
                picture = imagePath.isEmpty() ? Resources::Bytes(QStringLiteral("Default"), QStringLiteral("CUSTOM"))
                                              : Db::ReadFileBytes(imagePath);
            } else {
                // The ID becomes part of a file name in the temporary folder.
                if (!Install::IsSafePathSegment(fid))
                    throw OrbaError::BadFileName(QString());
                imagePath = ResTempFolder() + Install::Sep + QStringLiteral("$HXTemp") + fid + QStringLiteral(".bmp");
                picture = Variant::ToBytes(image);
                writeDeskPicture(imagePath, picture);
            }

            const QString info = DeskInfo::AppForm(*rs, imagePath);
            if (!db().Query(EmptyDeskItems, add, Db::adOpenStatic, Db::adLockOptimistic))
                return false;
            add->AddNew();
            add->SetField(QStringLiteral("FUserID"), userParam());
            add->SetField(QStringLiteral("FName"), itemName);
            add->SetField(QStringLiteral("FCaption"), rs->Fields(QStringLiteral("FCaption")));
            add->SetField(QStringLiteral("FFuncID"), itemName);
            add->SetField(QStringLiteral("FInfo"), info);
            add->SetField(QStringLiteral("FOpenAction"), rs->Fields(QStringLiteral("FOpenAction")));
            add->SetField(QStringLiteral("FOpenParam"), rs->Fields(QStringLiteral("FOpenParam")));
            add->SetField(QStringLiteral("FImage"), picture);
            add->SetField(QStringLiteral("FIndex"), GetNextDeskIndex());
            try {
                add->Update();
            } catch (const OrbaError &e) {
                noteWriteFailure(e.description());
                throw;
            }
        }
        rs->Close();
        if (add)
            add->Close();
        return true;
    } catch (...) {
        LogCaught(QStringLiteral("clsAddApp.AddHXToDesk"));
        return false;
    }
}

QString clsAddApp::GetFuncListSQL(QVariantList *params) const
{
    static const QString crlf = QStringLiteral("\r\n");
    const QString code = m_sProductID.toUpper();
    if (!Install::IsModuleFormCode(code))
        return QStringLiteral("select b.*,c.FHelpFile") + crlf
            + QStringLiteral(" from t_MF_FuncElement b,t_MF_SubModule c") + crlf
            + QStringLiteral(" where c.FID=b.FOrbaSubID") + crlf;

    const bool retail = code == Orba::RetailProductCode;
    const int appType = Install::ModuleAppType(code);
    if (params)
        params->append(userParam());
    const QString type = QString::number(appType);
    return QStringLiteral(
               "select distinct b.FIndex,d.FFuncID as FID,0 as FSubFuncID,d.*,a.FHelpFile,c.FName as ShortcutName")
        + crlf + QStringLiteral(" from t_MF_SubModule a") + crlf
        + QStringLiteral(" inner join t_MF_ModuleFunc b on a.FModuleID=b.FModuleID and a.FAppType=") + type
        + QStringLiteral(" and b.FAppType=") + type + crlf
        + QStringLiteral(" inner join t_MF_FuncInfo d on d.FFuncID=b.FFuncID")
        + (retail ? QString() : QStringLiteral(" and d.FFuncID not in (11,12,13)")) + crlf
        + QStringLiteral(" left join (select FName from t_AP_DeskItem where FUserID=?) c"
                         " on c.FName=isnull(d.FName,d.FFuncID)")
        + crlf;
}

bool clsAddApp::AddFuncElementDeskItem(const QString &sName)
{
    return addFuncDeskItem(sName, false);
}

bool clsAddApp::AddFuncInfoDeskItem(const QString &sName)
{
    return addFuncDeskItem(sName, true);
}

bool clsAddApp::addFuncDeskItem(const QString &sName, bool moduleForm)
{
    RecordsetPtr rs;
    RecordsetPtr add;
    try {
        if (sName.trimmed().isEmpty())
            return false;
        // The lookup is written in the SQL Server dialect only; the Access dialect has no such statement.
        if (IsAccessDialect())
            return false;
        QVariantList params;
        const QString list = GetFuncListSQL(&params);
        params << sName;
        if (!readRows(QStringLiteral("select * from (") + list
                          + QStringLiteral(") V where isnull(FName,cast(FID as varchar(30)))=?"),
                      params, rs))
            return false;
        if (!db().Query(EmptyDeskItems, add, Db::adOpenStatic, Db::adLockOptimistic))
            return false;
        const QString iconColumn = moduleForm ? QStringLiteral("FImage") : QStringLiteral("FOrbaIMG");
        const QString captionColumn = moduleForm ? QStringLiteral("FCaption") : QStringLiteral("FOrbaCaption");
        for (; !rs->Eof(); rs->MoveNext()) {
            deleteDeskItem(sName);

            QString icon;
            const QString iconName = Variant::ToTextOrEmpty(rs->Fields(iconColumn));
            if (!iconName.isEmpty()) {
                icon = m_sPicPath + iconName + QStringLiteral(".ico");
                if (!Install::FileExists(icon))
                    icon.clear();
            }
            if (icon.isEmpty())
                icon = LoadResFileTolerant(QStringLiteral("Bill"), QStringLiteral("CUSTOM"), QStringLiteral("ico"),
                                           ResPath)
                           .toString();

            const QString info = moduleForm ? DeskInfo::ModuleForm(*rs, icon) : DeskInfo::ElementForm(*rs, icon);
            add->AddNew();
            add->SetField(QStringLiteral("FUserID"), userParam());
            add->SetField(QStringLiteral("FName"), sName);
            add->SetField(QStringLiteral("FCaption"), rs->Fields(captionColumn));
            add->SetField(QStringLiteral("FFuncID"), QString(QLatin1String("")));
            add->SetField(QStringLiteral("FInfo"), info);
            add->SetField(QStringLiteral("FOpenAction"), 0);
            add->SetField(QStringLiteral("FOpenParam"), QString(QLatin1String("")));
            if (Install::FileExists(icon))
                add->SetField(QStringLiteral("FImage"), Db::ReadFileBytes(icon));
            else if (icon.isEmpty()) // no temporary file of the default icon: its bytes still go in
                add->SetField(QStringLiteral("FImage"), Resources::Bytes(QStringLiteral("Bill"), QStringLiteral("CUSTOM")));
            add->SetField(QStringLiteral("FIndex"), GetNextDeskIndex());
            add->Update();
        }
        rs->Close();
        add->Close();
        return true;
    } catch (const OrbaError &e) {
        if (m_PlatFrame)
            Trap([&] { m_PlatFrame->FireRaiseError(e.number(), QString(), e.description()); });
        return false;
    } catch (const std::exception &e) {
        if (m_PlatFrame)
            Trap([&] { m_PlatFrame->FireRaiseError(ErrorNumber::InvalidProcedureCall, QString(), QString::fromLocal8Bit(e.what())); });
        return false;
    }
}
