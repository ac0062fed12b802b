#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class Downloader;
class IDLTask;
class QTimer;

// One file download: probes the address, drives a Downloader and reports to its owner
// through IDLTask, one report per 100 ms tick, never from inside the downloader's own events.
class CDLTask : public QObject, public std::enable_shared_from_this<CDLTask> {
    Q_OBJECT
public:
    // Where a task stands; the numbers are the host's (2 is not used).
    enum TaskStatus : qint32 { Waiting = 0, Downloading = 1, Done = 3, Failed = 4, Trash = 5 };
    Q_ENUM(TaskStatus)
    enum : qint32 { EventCompleted = 0, EventRate = 1 };
    static constexpr int TickInterval = 100;

    CDLTask();
    ~CDLTask() override;

    void SetDLTask(IDLTask *owner) { m_owner = owner; }
    IDLTask *DLTask() const { return m_owner; }

    QString TaskKey() const { return m_TaskKey; }
    void SetTaskKey(const QString &key) { m_TaskKey = key; }
    QString TypeKey() const { return m_TypeKey; }
    void SetTypeKey(const QString &key) { m_TypeKey = key; }
    QString URL() const { return m_URL; }
    void SetURL(const QString &url) { m_URL = url; }
    QString SaveDir() const { return m_SaveDir; }
    // Stores the folder less one trailing separator ("\" counts as one too).
    void SetSaveDir(const QString &dir) { m_SaveDir = SaveDirForm(dir); }
    static QString SaveDirForm(const QString &dir);
    QString SavePath() const;
    QString FileName() const;
    qint32 Status() const { return m_Status; }
    void SetStatus(qint32 status) { m_Status = status; }
    QString ErrMsg() const { return m_ErrMsg; }
    qint32 FileSize() const { return m_FileSize; }
    qint32 DownSize() const { return m_DownSize; }
    qint32 Speed() const { return m_Speed; }
    QString Tag() const { return m_Tag; }
    void SetTag(const QString &tag) { m_Tag = tag; }

    // Starts a run. Errors of the downloader or the file system reach the caller.
    void Download();
    // Stops the run and drops the reports still waiting.
    void Cancel();
    qint32 UseTime();
    qint32 RemainTime(); // 0 while nothing was received or the size is not known
    bool InternetConnected(QString &errorText, const QString &address);

    // For the queue: cancel and drop the timer and the downloader.
    void ReleaseTask();
    // TEMP when set, else the system's temporary folder; ends in a separator.
    static QString GetTempDir();

    // Reports waiting for the timer (tests look at them).
    QList<qint32> PendingEvents() const { return m_events; }

private:
    void onDownCompleted();
    void onDownError(const QString &description);
    void onDownRate(qint64 totalSize, qint64 received, qint32 speed);
    void onTimer();
    void completeRun(bool success, const QString &errorText);
    void queueEvent(qint32 code);
    void refreshLastTick();
    qint32 elapsed() const;

    QString m_TaskKey, m_TypeKey, m_URL, m_SaveDir, m_Tag, m_ErrMsg;
    qint32 m_Status = Waiting;
    qint32 m_FileSize = 0, m_DownSize = 0, m_Speed = 0;
    quint32 m_startTick = 0, m_lastTick = 0;
    QList<qint32> m_events;
    IDLTask *m_owner = nullptr;
    QPointer<Downloader> m_downloader; // a child of the task, made on the first download
    QPointer<QTimer> m_timer;
};
