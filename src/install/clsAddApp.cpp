// The installation class itself: set-up, queue, usage log, trace log, desk index, life cycle.
#include "clsAddApp.h"
#include "InstallPaths.h"
#include "download/CDLTasks.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "platform/db/Recordset.h"
#include "platform/registry/Registry.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/Boundary.h"
#include "shared/CDB.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>

// Keeps the state that the installing and desk-item methods rely on: the host frame, the database
// object, the login values and the download queue. SetPlatFrame comes first, because db() raises
// until it has opened a connection, and userParam, readRows and deleteDeskItem build on db() and
// the stored user ID. The queue's reports are connected directly, so their handlers run inside the
// queue's own call. ReleaseAddApp takes all of this down in a fixed order, and the destructor runs
// it again without harm.
clsAddApp::clsAddApp(QObject *parent) : QObject(parent), m_DLs(std::make_unique<CDLTasks>())
{
    connect(m_DLs.get(), &CDLTasks::OnCompleted, this, &clsAddApp::m_DLs_OnCompleted, Qt::DirectConnection);
    connect(m_DLs.get(), &CDLTasks::OnDownRate, this, &clsAddApp::m_DLs_OnDownRate, Qt::DirectConnection);
}

clsAddApp::~clsAddApp()
{
    ReleaseAddApp();
}

// Raises the object-not-set error until SetPlatFrame has seen a non-empty connection string, and
// again once ReleaseAddApp has dropped the object.
CDB &clsAddApp::db() const
{
    if (!m_DB)
        Install::ThrowObjectNotSet();
    return *m_DB;
}

QVariant clsAddApp::userParam() const
{
    // FUserID is a whole number; a text that is not one is still bound, never pasted.
    bool ok = false;
    // " 12 " is bound as the number 12, while "A12" is bound as the unchanged text.
    const qlonglong id = m_sUserID.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(m_sUserID);
}

// On true the recordset stands on its first row and the caller has to close it. False does not
// tell a failed query from an empty one.
bool clsAddApp::readRows(const QString &statement, const QVariantList &params, RecordsetPtr &rs)
{
    if (!db().QueryForRead(statement, rs, params) || !rs)
        return false;
    if (rs->Eof()) {
        rs->Close();
        return false;
    }
    return true;
}

void clsAddApp::deleteDeskItem(const QString &name)
{
    writeRows(QStringLiteral("delete from t_AP_DeskItem where FUserID=? and FName=?"), QVariantList{userParam(), name});
}

bool clsAddApp::writeRows(const QString &statement, const QVariantList &params)
{
    RecordsetPtr rs;
    qint32 affected = 0;
    QString errText;
    if (db().Execute(statement, rs, affected, -1, errText, params))
        return true;
    noteWriteFailure(errText);
    return false;
}

void clsAddApp::noteWriteFailure(const QString &text)
{
    if (m_writeError.isEmpty())
        m_writeError = text.isEmpty() ? QStringLiteral("Error") : text;
}

void clsAddApp::SetPlatFrame(const std::shared_ptr<HostFrame> &frame)
{
    m_PlatFrame = frame;
    if (!frame)
        return;
    const std::shared_ptr<HostLogin> login = Install::RequireLogin(*frame);
    const QString connectString = login->ConnectString();
    if (connectString.isEmpty())
        return;
    if (!m_DB) {
        m_DB = std::make_shared<CDB>();
        m_DB->SetTabInfo(App().objTab);
        m_DB->OpenConn(connectString);
    }
    m_sUserID = login->ClientUserID();
    m_sProductID = login->ProductID();
    m_sProductVersion = login->ProductVersion();
    App().ProductID = m_sProductID;

    static const QString graphics
        = QStringLiteral("Graphics") + Install::Sep + QStringLiteral("MainForm") + Install::Sep;
    if (m_sProductID == Orba::AdvancedProductCode) {
        m_sPicPath = GetProductPath(login->ProductVersion()) + graphics;
    } else if (Install::IsTradeLineCode(m_sProductID, Qt::CaseSensitive)) {
        m_sPicPath
            = Registry::ReadValue(GetEditionRegKey(m_sProductID), Orba::RegValuePath, QString()) + Install::Sep
              + graphics;
    } else if (m_sProductID == Orba::RetailProductCode) {
        m_sPicPath = Registry::ReadValue(Orba::RetailProductRegKey, Orba::RegValuePath, QString()) + Install::Sep
                     + graphics;
    }
}

void clsAddApp::SetPatchDir(const QString &dir)
{
    m_sPatchDir = dir;
    if (!m_sPatchDir.isEmpty() && !Install::EndsWithSeparator(m_sPatchDir))
        m_sPatchDir += Install::Sep;
    if (!m_sPatchDir.isEmpty() && !QFileInfo(m_sPatchDir).isDir() && !QDir().mkdir(m_sPatchDir))
        throw OrbaError::PathNotFound(QString());
}

bool clsAddApp::IsFree() const
{
    // After ReleaseAddApp there is no queue, which counts as free.
    return !m_DLs || m_DLs->CheckAllComplete();
}

void clsAddApp::Cancel()
{
    Trap([this] {
        if (m_DLs)
            m_DLs->Clear();
    });
}

bool clsAddApp::WriteAppLog(const QString &sFuncID, const QString &sLogDesc, const QString &sCaption,
                            const QString &sVisitPos)
{
    try {
        const bool exists = db().ExistsData(QStringLiteral("select 1 from t_AP_LogFunction where FFunctionID=?"),
                                            QVariantList{sFuncID});
        if (!sCaption.isEmpty() && !exists) {
            db().Execute(QStringLiteral("insert into t_AP_LogFunction (FFunctionID,FName,FNeedSend) values (?,?,1)"),
                         QVariantList{sFuncID, sCaption});
        }
        if (!m_PlatFrame)
            Install::ThrowObjectNotSet();
        Install::RequireData(*m_PlatFrame)->WriteAppLog(sFuncID, sLogDesc, sVisitPos);
        return true;
    } catch (const OrbaError &e) {
        throw OrbaError(e.number(), QStringLiteral("clsAddApp.WriteAppLog"), e.description());
    }
}

QString clsAddApp::TraceFilePath()
{
    const QString set
        = Registry::GetSetting(Orba::TraceSettingApp, Orba::TraceSettingSection, Orba::TraceFileSettingKey);
    if (!set.isEmpty())
        return set;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    return dir + Install::Sep + QStringLiteral("OrbaDeDizuv") + Install::Sep + Orba::TraceFileDefaultName;
}

void clsAddApp::WriteTraceLog(const QString &sTitle, const QString &sText)
{
    if (GetTraceSetting().isEmpty())
        return;
    const QString path = TraceFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw OrbaError::PathNotFound(QString(), f.errorString());
    QStringEncoder toLocal(QStringEncoder::System);
    const QByteArray line = toLocal(sTitle + QLatin1Char(',') + sText + QStringLiteral("\r\n"));
    if (f.write(line) != line.size())
        throw OrbaError::PathNotFound(QString(), f.errorString());
    f.close();
}

qint32 clsAddApp::GetNextDeskIndex()
{
    try {
        RecordsetPtr rs;
        if (!db().Query(QStringLiteral("select max(FIndex) as FMaxIndex from t_AP_DeskItem where FUserID=?"), rs,
                        Db::adOpenStatic, Db::adLockReadOnly, QVariantList{userParam()}))
            return 0;
        if (!rs)
            return 0;
        double next = 1;
        if (!rs->Eof())
            next = Variant::Val(Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FMaxIndex")))) + 1;
        rs->Close();
        // Past the whole-number range the conversion overflows, which counts as any other error.
        return Variant::ToLong(next);
    } catch (...) {
        LogCaught(QStringLiteral("clsAddApp.GetNextDeskIndex"));
        return 0;
    }
}

void clsAddApp::ReleaseAddApp()
{
    if (m_released)
        return;
    // Set before any work, so a second call, such as the destructor's after the tile's, returns at
    // once.
    m_released = true;
    Cancel();
    Trap([this] {
        if (!m_DLs)
            return;
        // Cut first, so that no report of the queue can reach this object while it is being taken
        // down.
        m_DLs->disconnect(this);
        // Inside one of the queue's own reports the queue is still on the call stack: it goes
        // once that report has returned.
        if (m_handlerDepth > 0)
            m_DLs.release()->deleteLater();
        else
            m_DLs.reset();
    });
    m_PlatFrame.reset();
    Trap([this] {
        if (m_DB)
            m_DB->CloseConn();
        m_DB.reset();
    });
}
