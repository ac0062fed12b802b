#pragma once
// For tests that check that a download report does not come: waits until the tasks have nothing
// left to report instead of for a while. A task is quiet when no report waits for its timer, the
// timer is stopped and its downloader has no run on, with the events posted so far delivered;
// from then on it reports nothing, however slowly this machine runs. A task that is gone is quiet.
// Header only: the programs that use it link the download library, the support library does not.
#include "download/CDLTask.h"
#include "download/CDLTasks.h"
#include "platform/downloader/Downloader.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

namespace QuietTasks {

using Tasks = std::vector<std::weak_ptr<CDLTask>>;

// The queue's tasks, to wait on after the queue dropped them or was dropped itself.
inline Tasks Of(const CDLTasks &queue)
{
    Tasks tasks;
    for (qint16 i = 1; i <= queue.Count(); ++i)
        tasks.push_back(queue.Item(i));
    return tasks;
}

inline bool IsQuiet(const CDLTask &task)
{
    if (!task.PendingEvents().isEmpty())
        return false;
    for (const QTimer *timer : task.findChildren<QTimer *>())
        if (timer->isActive())
            return false;
    const Downloader *downloader = task.findChild<Downloader *>();
    return !downloader || !downloader->Running();
}

// Processes events until every task is quiet; false when that took longer than timeoutMs.
inline bool Wait(const Tasks &tasks, int timeoutMs = 30000)
{
    return QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents();
            for (const auto &weak : tasks)
                if (const auto task = weak.lock(); task && !IsQuiet(*task))
                    return false;
            return true;
        },
        timeoutMs);
}

inline bool Wait(const std::shared_ptr<CDLTask> &task, int timeoutMs = 30000)
{
    return Wait(Tasks{task}, timeoutMs);
}

inline bool Wait(const CDLTasks &queue, int timeoutMs = 30000)
{
    return Wait(Of(queue), timeoutMs);
}

} // namespace QuietTasks
