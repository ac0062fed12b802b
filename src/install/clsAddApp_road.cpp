// The install road of one app: from AddHXApp through the download to the Completed event.
#include "InstallPaths.h"
#include "PackageStaging.h"
#include "clsAddApp.h"
#include "download/CDLTasks.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostTab.h"
#include "platform/db/Recordset.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/process/CommandLine.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/Boundary.h"
#include "shared/CDB.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <cerrno>
#include <cstring>

namespace {

const QString TraceTitle = QStringLiteral("下载网上应用");

// Carries both flags through the download queue as text, because the completion handler receives
// just the task. True and false give "IsDefaultApp=1IsRefreshControlForm=0"; onCompleted searches
// for the name with its digit, so changing the wording here breaks the search there.
QString MakeTag(bool bDefaultApp, bool bRefreshControlForm)
{
    return QStringLiteral("IsDefaultApp=") + (bDefaultApp ? QLatin1Char('1') : QLatin1Char('0'))
        + QStringLiteral("IsRefreshControlForm=") + (bRefreshControlForm ? QLatin1Char('1') : QLatin1Char('0'));
}

// The folder, or why it could not be made (empty when it is there).
QString MakeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return QString();
    errno = 0;
    if (QDir().mkdir(path))
        return QString();
    const int err = errno;
    QString text = QStringLiteral("无法创建应用的文件夹：") + QDir::toNativeSeparators(path);
    if (err != 0)
        text += QStringLiteral("（") + QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral("）");
    return text;
}

} // namespace

void clsAddApp::AddHXApp(QString &sProductID, bool bDefaultApp, bool bRefreshControlForm)
{
    // Every failure before the task is queued ends here quietly (no task, no event), except an app
    // folder that cannot be made.
    Trap([&] {
        RecordsetPtr rs;
        if (!db().QueryForRead(QStringLiteral("select FCaption,FName,FDownloadURL from t_AP_Application where FID=?"),
                               rs, QVariantList{sProductID}))
            return;
        if (!rs || rs->Eof())
            return;
        const QString caption = Variant::ToText(rs->Fields(QStringLiteral("FCaption")));
        const QString name = Variant::ToText(rs->Fields(QStringLiteral("FName")));
        const QString url = Variant::ToText(rs->Fields(QStringLiteral("FDownloadURL")));
        if (url.isEmpty())
            return;
        // The app ID names a folder: one that could climb out of "AppService" is refused.
        if (!Install::IsSafePathSegment(sProductID))
            throw OrbaError::BadFileName(QString());

        WriteAppLog(name, (bDefaultApp ? QStringLiteral("推送") : QStringLiteral("添加")) + caption, caption,
                    bRefreshControlForm ? QStringLiteral("2") : QStringLiteral("1"));
        rs->Close();

        const QString service = m_sPatchDir + QStringLiteral("AppService") + Install::Sep;
        const QString folder = service + sProductID + Install::Sep;
        // An app folder that cannot be made is a failed install the user hears of.
        QString message = MakeFolder(service);
        if (message.isEmpty())
            message = MakeFolder(folder);
        if (!message.isEmpty()) {
            traceRoadFailure(message, sProductID, MakeTag(bDefaultApp, bRefreshControlForm), url);
            bool ok = false;
            bool bTrash = false;
            QString appID = sProductID;
            Q_EMIT Completed(ok, message, appID, bTrash);
            return;
        }

        m_DLs->Add(sProductID, QString(), url, folder, MakeTag(bDefaultApp, bRefreshControlForm));
        m_DLs->StartDownload();
    });
}

void clsAddApp::m_DLs_OnDownRate(CDLTask *task)
{
    if (!task)
        return;
    Q_EMIT DownRate(task->FileSize(), task->DownSize(), task->Speed());
}

void clsAddApp::m_DLs_OnCompleted(CDLTask *task)
{
    // Called from the queue's timer: nothing may escape into Qt.
    ++m_handlerDepth;
    const QPointer<clsAddApp> self(this);
    AtBoundary(QStringLiteral("clsAddApp.m_DLs_OnCompleted"), [&] { onCompleted(task); });
    if (self)
        --m_handlerDepth;
}

void clsAddApp::refreshDesktop()
{
    if (!m_PlatFrame)
        Install::ThrowObjectNotSet();
    Install::RequirePage(*m_PlatFrame, QStringLiteral("Desktop"))->FireRefresh(true);
}

std::optional<QString> clsAddApp::unpackAndRegister(const QString &appID, const QString &tag, const QString &saveDir,
                                                    const QString &savePath, bool bShowMsg)
{
    const QPointer<clsAddApp> self(this);
    const bool unpacked = ExtractPackage(savePath, saveDir, true, bShowMsg);
    if (!self || m_released)
        return std::nullopt; // the owner released or dropped this instance while the extractor ran
    if (!unpacked)
        return QStringLiteral("解压失败!");
    if (!m_PlatFrame)
        Install::ThrowObjectNotSet();
    const QVariant registered
        = Install::RequireData(*m_PlatFrame)->SetupAppInfo(saveDir + Install::Sep + QStringLiteral("config.xml"));
    if (Variant::IsNull(registered) || !Variant::ToBool(registered))
        return QStringLiteral("安装失败!");
    // The user-app row, its desk item and the preference row are written together or not at all;
    // a write the database refuses (read-only, locked past the busy time) fails the install.
    const QString failedText = QStringLiteral("添加到我的应用时失败!");
    const auto refused = [&](const QString &why) { return failedText + QStringLiteral("\r\n") + why; };
    QString dbText;
    m_writeError.clear();
    if (!db().BeginTrans(dbText))
        return refused(dbText);
    QString errText;
    const bool added = AddUserApp(appID);
    if (!added)
        errText = failedText;
    if (!tag.contains(QLatin1String("IsRefreshControlForm=1"), Qt::CaseInsensitive))
        AddHXToDesk(appID);
    if (added)
        addTemplatePreference(appID);
    if (!m_writeError.isEmpty()) {
        db().RollbackTrans();
        return refused(m_writeError);
    }
    if (!db().CommitTrans(dbText))
        return refused(dbText);
    return errText;
}

void clsAddApp::addTemplatePreference(const QString &appID)
{
    // The app's template preference, once per user.
    writeRows(QStringLiteral("insert into t_AP_PreferApp (FUserID,FName,FIsLocal,FAppType)"
                                " select ?,a.FName,a.FIsLocal,a.FAppType from t_AP_PreferApp a"
                                " where a.FUserID=0 and a.FAppType=0 and a.FIsLocal=0"
                                " and a.FName=(select b.FName from t_AP_Application b where b.FID=?)"
                                " and not exists (select 1 from t_AP_PreferApp c where c.FUserID=?"
                                " and c.FName=a.FName and c.FAppType=0 and c.FIsLocal=0)"),
                 {userParam(), appID, userParam()});
}

void clsAddApp::traceRoadFailure(const QString &what, const QString &appID, const QString &tag, const QString &url)
{
    WriteTraceLog(TraceTitle,
                  what + QStringLiteral(":ProductID=") + appID + QStringLiteral(";Tag=") + tag + QStringLiteral(";URL=")
                      + url);
}

void clsAddApp::onCompleted(CDLTask *task)
{
    if (!task)
        return;
    // The task may go away while the extractor runs (events are processed in the wait), so the
    // road works on its own copies of the task's values.
    const std::weak_ptr<CDLTask> weakTask = task->weak_from_this();
    const QPointer<clsAddApp> self(this);
    QString appID;
    bool bTrash = false;
    bool raised = false;

    const StepResult failure = Trap([&] {
        const QString tag = task->Tag();
        const bool bShowMsg = !tag.contains(QLatin1String("IsDefaultApp=1"), Qt::CaseInsensitive);
        appID = task->TaskKey();
        const QString url = task->URL();
        const QString saveDir = task->SaveDir();
        const QString savePath = task->SavePath();
        const qint32 status = task->Status();
        const QString taskErr = task->ErrMsg();

        if (status == CDLTask::Done) {
            const std::optional<QString> installed = unpackAndRegister(appID, tag, saveDir, savePath, bShowMsg);
            if (!installed)
                return;
            QString errText = *installed;
            if (!errText.isEmpty())
                traceRoadFailure(errText, appID, tag, url);
            refreshDesktop();
            bool ok = errText.isEmpty();
            raised = true;
            Q_EMIT Completed(ok, errText, appID, bTrash);
        } else {
            traceRoadFailure(QStringLiteral("下载失败"), appID, tag, url);
            bool ok = false;
            QString message = taskErr;
            raised = true;
            Q_EMIT Completed(ok, message, appID, bTrash);
        }
    });

    if (failure.failed() && !raised && self) {
        bool ok = false;
        QString message = failure.description;
        Q_EMIT Completed(ok, message, appID, bTrash);
    }
    if (bTrash) {
        if (const auto t = weakTask.lock())
            t->SetStatus(CDLTask::Trash);
    }
}

bool clsAddApp::AddUserApp(const QString &sAppID)
{
    try {
        if (!writeRows(QStringLiteral("delete from t_AP_UserApp where FAppID=? and FUserID=?"),
                       QVariantList{sAppID, userParam()}))
            return false;
        RecordsetPtr rs;
        if (!db().QueryForRead(QStringLiteral("select top 1 a.FGroupID,b.FName,b.FCaption from t_AP_UserAppGroup a"
                                              " inner join t_AP_Application b on a.FType=b.FGroupID"
                                              " where b.FID=? and (a.FUserID=0 or a.FUserID=?)"
                                              " order by a.FUserID desc"),
                               rs, QVariantList{sAppID, userParam()}))
            return false;
        if (!rs || rs->Eof())
            return false;
        const QVariant group = rs->Fields(QStringLiteral("FGroupID"));
        rs->Close();
        return writeRows(QStringLiteral("insert into t_AP_UserApp (FUserID,FAppID,FGroupID) values (?,?,?)"),
                         QVariantList{userParam(), sAppID, group})
            && writeRows(QStringLiteral("update t_AP_Application set FCurrentDate=FUpdateDate where FID=?"),
                         QVariantList{sAppID});
    } catch (...) {
        LogCaught(QStringLiteral("clsAddApp.AddUserApp"));
        return false;
    }
}

bool clsAddApp::ExtractPackage(const QString &sArchive, const QString &sDest, bool bDelete, bool bShowMsg)
{
    try {
        if (sArchive.isEmpty() || !Install::FileExists(sArchive)) {
            if (bShowMsg)
                MsgBox::Show(QStringLiteral("需要解压的文件不存在！") + QStringLiteral("\r\n") + sArchive,
                             MsgBox::OKOnly, MsgBox::DefaultTitle);
            return false;
        }
        if (QFileInfo(sArchive).size() == 0) {
            if (bShowMsg)
                MsgBox::Show(QStringLiteral("需要解压的文件大小为0字节，无法解压！") + QStringLiteral("\r\n")
                                 + sArchive,
                             MsgBox::OKOnly, MsgBox::DefaultTitle);
            return false;
        }
        const QString extractor = Process::ExtractorPath();
        if (!Install::FileExists(extractor))
            return false;
        // The package goes into a staging folder beside the app's folder first: a damaged
        // update must not have replaced half of the installed app. Made aside, as on a busy disk
        // even a new folder can wait for the file system.
        QString staging;
        Tick::RunAside([&] { staging = Install::MakeStagingFolder(sDest); });
        if (staging.isEmpty())
            return false;
        // Started hidden with the archive and the target as their own arguments, never through a
        // shell; the wait processes pending events between polls of the exit code.
        const auto process = Process::StartHidden(
            extractor, {QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"), sArchive, staging});
        const qint32 code = Process::WaitForExitCode(*process);
        // Deleting a large package and moving its files can take long on a busy disk: that runs
        // aside while events go on being processed, as they were while the extractor ran.
        bool moved = false;
        Tick::RunAside([&] {
            // Deleted before the move, so that a package file of the archive's own name survives.
            if (bDelete && QFileInfo::exists(sArchive))
                QFile::remove(sArchive);
            // A failed unpack is no success: the extractor's exit code tells, and the app's
            // folder stays as it was.
            if (code != 0) {
                QDir(staging).removeRecursively();
                return;
            }
            moved = Install::MoveOver(staging, sDest);
        });
        return moved;
    } catch (...) {
        LogCaught(QStringLiteral("clsAddApp.ExtractPackage"));
        return false;
    }
}
