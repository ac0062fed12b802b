#include "CDLTasks.h"
#include "DownloadLog.h"
#include "frmDLView.h"
#include "platform/tick/Tick.h"
#include "platform/units/Units.h"
#include "platform/error/OrbaError.h"
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A later tick than the other, with the 32-bit counter's wrap taken into account.
bool laterThan(quint32 a, quint32 b)
{
    // With a = 5 and b = 4294967280 the difference is 21, so a is later. This holds as long as the
    // two ticks are less than half the counter's range apart.
    return static_cast<qint32>(a - b) > 0;
}

// The next key of a counter that wraps to 1 after the largest 32-bit number.
QString nextKey(qint32 &counter, const char *prefix)
{
    // The limit is tested before adding, because overflowing a signed number is undefined.
    counter = counter == std::numeric_limits<qint32>::max() ? 1 : counter + 1;
    return QLatin1String(prefix) + QString::number(counter);
}

} // namespace

CDLTasks::CDLTasks(QObject *parent) : QObject(parent) {}

CDLTasks::~CDLTasks()
{
    // Releasing tasks yields; a report arriving meanwhile must not reach handlers of a queue
    // that is going away, nor start further downloads.
    m_ending = true;
    // This silences the queue's own signals, while m_ending makes the sink return before it starts
    // another task.
    blockSignals(true);
    Clear();
}

QString CDLTasks::GetNewTypeKey()
{
    return nextKey(m_typeKeyCounter, "A_");
}

QString CDLTasks::newTaskKey()
{
    return nextKey(m_taskKeyCounter, "B_");
}

qint16 CDLTasks::Count() const
{
    // Positions and counts are 16-bit, so the list has to stay within 32767 tasks.
    return static_cast<qint16>(m_tasks.size());
}

QString CDLTasks::folderForm(const QString &dir)
{
    // An empty folder stands for the temporary one, so both spellings compare as equal in Add.
    return CDLTask::SaveDirForm(dir.isEmpty() ? CDLTask::GetTempDir() : dir);
}

CDLTasks::TaskPtr CDLTasks::Add(const QString &TaskKey, const QString &TypeKey, const QString &URL,
                                const QString &SaveDir, const QString &Tag)
{
    const QString folder = folderForm(SaveDir);
    for (const TaskPtr &task : m_tasks) {
        // A task with the same address and folder, ignoring case, is stopped and reused. It keeps
        // its old keys and tag; those passed in are not applied.
        if (sameText(task->URL(), URL) && sameText(folderForm(task->SaveDir()), folder)) {
            task->Cancel();
            task->SetStatus(CDLTask::Waiting);
            return task;
        }
    }
    // A number is drawn even when the caller brings a key, so generated keys can have gaps: B_1, a
    // caller's own key, then B_3.
    const QString generated = newTaskKey();
    auto task = std::make_shared<CDLTask>();
    task->SetTaskKey(TaskKey.isEmpty() ? generated : TaskKey);
    task->SetTypeKey(TypeKey);
    task->SetURL(URL);
    task->SetSaveDir(SaveDir);
    task->SetTag(Tag);
    task->SetDLTask(&m_sink);
    m_tasks.push_back(task);
    return task;
}

// Unlike Add, this leaves the task's owner as it is; without the queue's sink as owner, its
// completion does not start the next task.
void CDLTasks::AddObj(const TaskPtr &task)
{
    if (task)
        m_tasks.push_back(task);
}

CDLTasks::TaskPtr CDLTasks::Item(qint16 index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return m_tasks[static_cast<size_t>(index - 1)];
}

void CDLTasks::Remove(qint16 index)
{
    if (index < 1 || index > Count())
        return;
    // This copy keeps the task alive through the release, even if a handler takes it off the list
    // meanwhile.
    const TaskPtr task = m_tasks[static_cast<size_t>(index - 1)];
    const QPointer<CDLTasks> guard(this);
    task->ReleaseTask();
    // Releasing yields, and a handler run meanwhile may have changed the list or ended the queue.
    if (!guard)
        return;
    // The index may be out of date after the yield, so the task is looked up again by its pointer.
    const auto at = std::find(m_tasks.begin(), m_tasks.end(), task);
    if (at != m_tasks.end())
        m_tasks.erase(at);
}

void CDLTasks::RemoveByTaskKey(const QString &key)
{
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        if (sameText(m_tasks[i]->TaskKey(), key)) {
            Remove(static_cast<qint16>(i + 1));
            // Stops at the first match; the release may have changed the list, so the loop's index
            // no longer holds.
            return;
        }
    }
}

void CDLTasks::RemoveByTypeKey(const QString &key)
{
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        if (sameText(m_tasks[i]->TypeKey(), key)) {
            Remove(static_cast<qint16>(i + 1));
            return;
        }
    }
}

void CDLTasks::RemoveRrash()
{
    const QPointer<CDLTasks> guard(this);
    // Goes from the end so that a removal does not shift the positions still to be visited. Item
    // gives null if the list has become shorter meanwhile.
    for (qint16 i = Count(); guard && i >= 1; --i) {
        const TaskPtr task = Item(i);
        if (task && task->Status() == CDLTask::Trash)
            Remove(i);
    }
}

void CDLTasks::Clear()
{
    const QPointer<CDLTasks> guard(this);
    for (qint16 i = Count(); guard && i >= 1; --i) {
        // A failing release must not stop the others. Its task stays on the list, because Remove
        // erases it only after the release.
        const StepResult r = Trap([this, i] { Remove(i); });
        if (r.failed())
            qCWarning(lcDownload) << "Clear:" << r.description;
    }
}

qint16 CDLTasks::Find(const QString &TaskKey, const QString &TypeKey) const
{
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        const CDLTask &t = *m_tasks[i];
        // An empty TypeKey means the task key alone decides; otherwise both have to match. No
        // match gives -1, not 0.
        const bool match = TypeKey.isEmpty()
                               ? sameText(t.TaskKey(), TaskKey)
                               : sameText(t.TypeKey(), TypeKey) && sameText(t.TaskKey(), TaskKey);
        if (match)
            return static_cast<qint16>(i + 1);
    }
    return -1;
}

qint32 CDLTasks::busyCount() const
{
    return static_cast<qint32>(std::count_if(m_tasks.begin(), m_tasks.end(), [this](const TaskPtr &t) {
        return t->Status() == CDLTask::Downloading
            || std::find(m_starting.begin(), m_starting.end(), t.get()) != m_starting.end();
    }));
}

void CDLTasks::StartNext()
{
    // Each Download yields, and a completion that arrives meanwhile runs a pass of its own: the
    // limit is counted again before every start, and a task already starting is not started twice.
    // Walk a copy and skip tasks removed meanwhile; what runs during a yield may also end the queue.
    qint32 count = 0;
    if (Count() > m_DownloadingMaxCount) {
        count = busyCount();
        if (count >= m_DownloadingMaxCount)
            return;
    }
    const QPointer<CDLTasks> guard(this);
    const std::vector<TaskPtr> snapshot = m_tasks;
    for (const TaskPtr &task : snapshot) {
        // A start in this pass counts even when it failed at once, as the pass has always counted.
        if (count >= m_DownloadingMaxCount || busyCount() >= m_DownloadingMaxCount)
            return;
        if (std::find(m_tasks.begin(), m_tasks.end(), task) == m_tasks.end())
            continue;
        if (task->Status() != CDLTask::Waiting
            || std::find(m_starting.begin(), m_starting.end(), task.get()) != m_starting.end())
            continue;
        m_starting.push_back(task.get());
        struct Started {
            const QPointer<CDLTasks> &queue;
            CDLTask *task;
            ~Started()
            {
                if (queue)
                    queue->m_starting.erase(std::remove(queue->m_starting.begin(), queue->m_starting.end(), task),
                                            queue->m_starting.end());
            }
        } started{guard, task.get()};
        task->Download();
        if (!guard)
            return;
        ++count;
    }
}

void CDLTasks::StartDownload()
{
    const QPointer<CDLTasks> guard(this);
    StartNext();
    if (!guard)
        return;
    m_batchEndTick = 0;
    // Read after StartNext, so the checks and yields of starting are not part of the batch's span.
    m_batchStartTick = Tick::GetTickCount();
}

// Only running downloads count: waiting, failed or trashed tasks do not prevent true, and an empty
// list gives true.
bool CDLTasks::CheckAllComplete() const
{
    return std::none_of(m_tasks.begin(), m_tasks.end(),
                        [](const TaskPtr &t) { return t->Status() == CDLTask::Downloading; });
}

qint32 CDLTasks::UseTime() const
{
    if (!laterThan(m_batchEndTick, m_batchStartTick))
        return 0;
    qint32 longest = static_cast<qint32>(m_batchEndTick - m_batchStartTick);
    // A single task may have taken longer than the batch's own span; 4000 for the batch and 5200
    // for one task give 5200.
    for (const TaskPtr &t : m_tasks)
        longest = std::max(longest, t->UseTime());
    return longest;
}

void CDLTasks::Sink::OnCompleted(CDLTask *task)
{
    if (m_q->m_ending)
        return;
    const QPointer<CDLTasks> guard(m_q);
    // Stamped before the signal so that a handler asking for UseTime already sees this completion.
    m_q->m_batchEndTick = Tick::GetTickCount();
    Q_EMIT m_q->OnCompleted(task);
    // A handler may have deleted the queue. The next tasks start only after the handlers, which
    // can thus still add or remove some.
    if (guard)
        m_q->StartNext();
}

void CDLTasks::Sink::OnDownRate(CDLTask *task)
{
    if (m_q->m_ending)
        return;
    Q_EMIT m_q->OnDownRate(task);
}

frmDLView *CDLTasks::View()
{
    return frmDLView::Instance();
}

void CDLTasks::ShowDownload(QWidget *parent)
{
    frmDLView *view = frmDLView::Instance();
    if (!view)
        view = new frmDLView;
    view->SetDLs(this);
    if (!parent) {
        view->show();
        return;
    }
    const QSize outer = parent->frameGeometry().size();
    const int widthTwips = Units::PixelsToTwips(outer.width());
    const int heightTwips = Units::PixelsToTwips(outer.height());
    view->setParent(parent);
    // Placed just above the parent's top edge, so showing it does not flash it at its old
    // position. setParent hides a widget, hence the show that follows.
    view->move(view->x(), -view->height());
    view->show();
    // Centres the view on the parent's outer size, frame included: a 400 pixel view in a 1000
    // pixel parent starts about 300 pixels in. A view wider than its parent gets a negative
    // position.
    const int left = (widthTwips - Units::PixelsToTwips(view->width())) / 2;
    const int top = (heightTwips - Units::PixelsToTwips(view->height())) / 2;
    view->move(Units::TwipsToPixels(left), Units::TwipsToPixels(top));
}
