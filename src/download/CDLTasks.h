#pragma once
#include "CDLTask.h"
#include "IDLTask.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QWidget;
class frmDLView;

// An ordered queue of download tasks with generated keys, a limit on concurrent downloads and
// a batch clock. Positions are 1-based. It owns the tasks that Add creates and passes their
// reports on as the two signals (connect directly: handlers read the task while it reports).
class CDLTasks : public QObject {
    Q_OBJECT
public:
    using TaskPtr = std::shared_ptr<CDLTask>;

    explicit CDLTasks(QObject *parent = nullptr);
    ~CDLTasks() override; // runs Clear

    qint16 DownloadingMaxCount() const { return m_DownloadingMaxCount; }
    void SetDownloadingMaxCount(qint16 n) { m_DownloadingMaxCount = n; }

    QString GetNewTypeKey();
    qint16 Count() const;
    TaskPtr Add(const QString &TaskKey, const QString &TypeKey, const QString &URL,
                const QString &SaveDir, const QString &Tag);
    void AddObj(const TaskPtr &task);
    TaskPtr Item(qint16 index) const; // nullptr outside 1..Count
    void Remove(qint16 index);
    void RemoveByTaskKey(const QString &key);
    void RemoveByTypeKey(const QString &key);
    void RemoveRrash();
    void Clear();
    qint16 Find(const QString &TaskKey, const QString &TypeKey) const; // -1 when none
    // The tasks in order (a copy, so removals while walking are safe).
    std::vector<TaskPtr> NewEnum() const { return m_tasks; }

    // Errors of a task's Download reach the caller.
    void StartDownload();
    bool CheckAllComplete() const;
    qint32 UseTime() const;

    static QString FormatSize(qint32 bytes);
    static QString FormatTime(qint32 ms);

    // Shows the download list window for this queue; nullptr parent shows it on its own.
    void ShowDownload(QWidget *parent);
    // The download list window of this thread, when loaded.
    static frmDLView *View();

Q_SIGNALS:
    void OnCompleted(CDLTask *task);
    void OnDownRate(CDLTask *task);

private:
    // The queue's side of IDLTask (the signals have the same names).
    class Sink : public IDLTask {
    public:
        explicit Sink(CDLTasks *q) : m_q(q) {}
        void OnCompleted(CDLTask *task) override;
        void OnDownRate(CDLTask *task) override;

    private:
        CDLTasks *m_q;
    };

    void StartNext();
    // Tasks downloading, and those whose start is under way (their Download yields before the
    // status changes): together they count against the limit.
    qint32 busyCount() const;
    QString newTaskKey();
    static QString folderForm(const QString &dir);

    std::vector<TaskPtr> m_tasks;
    std::vector<CDLTask *> m_starting;
    qint16 m_DownloadingMaxCount = 5;
    quint32 m_batchStartTick = 0, m_batchEndTick = 0;
    qint32 m_taskKeyCounter = 0, m_typeKeyCounter = 0;
    Sink m_sink{this};
    bool m_ending = false;
};
