#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

class CDB;
class CDLTask;
class CDLTasks;
class HostFrame;
class Recordset;

// Installs apps for the signed-in user: logs the use, downloads the package through its own
// queue, unpacks it with the outside extractor, hands it to the host and writes the user-app row,
// the desk item and the preference row. Also builds desk items and refreshes default and
// host-integrated apps. Owns its own database object and download queue.
//
// Set-up: PlatFrame, then PatchDir, then the other members. Everything runs on the UI thread.
class clsAddApp : public QObject {
    Q_OBJECT
public:
    explicit clsAddApp(QObject *parent = nullptr);
    ~clsAddApp() override; // runs ReleaseAddApp

    // The download queue (the tile removes its own task from it).
    CDLTasks *DLs() const { return m_DLs.get(); }

    // Keeps the frame and, when its login carries a connection string, reads the login values;
    // the first such assignment opens this instance's database object. Errors reach the caller.
    void SetPlatFrame(const std::shared_ptr<HostFrame> &frame);
    std::shared_ptr<HostFrame> PlatFrame() const { return m_PlatFrame; }

    // The install root; one trailing separator is added and the last folder level created.
    // Errors reach the caller (the value is stored first).
    void SetPatchDir(const QString &dir);
    QString PatchDir() const { return m_sPatchDir; }

    // True when no task of the queue is downloading.
    bool IsFree() const;

    // Queues the app's package; the outcome comes only as Completed: when a task was queued, or at once
    // when the app's folder cannot be made.
    void AddHXApp(QString &sProductID, bool bDefaultApp = false, bool bRefreshControlForm = false);
    void RefreshDefaultApp();
    // Stops and removes every download; never fails.
    void Cancel();
    // One app ID, or several joined by "','". True when every named app of the user got its item.
    bool AddHXToDesk(const QString &sProductID);
    bool WriteAppLog(const QString &sFuncID, const QString &sLogDesc, const QString &sCaption = QString(),
                     const QString &sVisitPos = QString());
    void RefreshIOrbaApp();

    // Called by the tile before it drops its instance; never fails.
    void ReleaseAddApp();

    // Used inside the library (and by its tests).
    void WriteTraceLog(const QString &sTitle, const QString &sText);
    qint32 GetNextDeskIndex();
    bool AddUserApp(const QString &sAppID);
    bool ExtractPackage(const QString &sArchive, const QString &sDest, bool bDelete, bool bShowMsg);
    // The function list of the instance's product; its bound values are appended to params.
    QString GetFuncListSQL(QVariantList *params = nullptr) const;
    bool AddFuncElementDeskItem(const QString &sName);
    bool AddFuncInfoDeskItem(const QString &sName);
    void PurgeDeskItems();
    void ImportMainFormDeskItems();

    QString UserID() const { return m_sUserID; }
    QString ProductID() const { return m_sProductID; }
    QString ProductVersion() const { return m_sProductVersion; }
    QString PicPath() const { return m_sPicPath; }
    CDB *Database() const { return m_DB.get(); }

    // Where trace lines go: the setting "TraceFile" beside the trace switch, else a file in the
    // user's data folder.
    static QString TraceFilePath();

Q_SIGNALS:
    // Connect directly: a handler that sets bTrash has the finished task marked for removal.
    void Completed(bool &bSuccessed, QString &sErrMsg, QString &sProductID, bool &bTrash);
    void DownRate(qint32 FileSize, qint32 DownSize, qint32 Speed);

private:
    void m_DLs_OnCompleted(CDLTask *task);
    void m_DLs_OnDownRate(CDLTask *task);
    void onCompleted(CDLTask *task);
    // The steps of a finished download: unpack and register (the first failure's text, empty when
    // all went well; nothing when the instance went away while the extractor ran), the template
    // preference, and the trace line of a failure.
    std::optional<QString> unpackAndRegister(const QString &appID, const QString &tag, const QString &saveDir,
                                             const QString &savePath, bool bShowMsg);
    void addTemplatePreference(const QString &appID);
    void traceRoadFailure(const QString &what, const QString &appID, const QString &tag, const QString &url);
    bool addFuncDeskItem(const QString &sName, bool moduleForm);
    void refreshDesktop();
    CDB &db() const; // raises when no database object was opened
    QVariant userParam() const;
    // True when the query ran and gave at least one row; an empty result is closed.
    bool readRows(const QString &statement, const QVariantList &params, std::shared_ptr<Recordset> &rs);
    void deleteDeskItem(const QString &name);
    // One write of the install road; a failure keeps the database's text in m_writeError (the first
    // one counts) and answers False.
    bool writeRows(const QString &statement, const QVariantList &params);
    void noteWriteFailure(const QString &text);
    // The purge of the Access dialect: names gathered here, each stale item deleted by name.
    void purgeByNames(const QString &list, const QVariantList &listParams);

    std::unique_ptr<CDLTasks> m_DLs;
    std::shared_ptr<CDB> m_DB;
    std::shared_ptr<HostFrame> m_PlatFrame;
    QString m_sUserID;
    QString m_sProductID;
    QString m_sProductVersion;
    QString m_sPatchDir;
    QString m_sPicPath;
    bool m_released = false;
    QString m_writeError;
    int m_handlerDepth = 0; // completion reports of the queue running on the stack
};
