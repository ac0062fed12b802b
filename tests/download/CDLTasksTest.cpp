/*
 * Exercises the download queue as a plain list whose tasks are not started, as a scheduler running
 * against the local store, and as the source of the shared list window; the two formatters are
 * checked from tables. The run tests start the queue, then pump events with WaitFor until
 * QueueEvents or a handler of their own has seen the expected reports. To end a transfer at a
 * chosen moment, a test stops the task's Downloader and emits its signal by hand. Some tests
 * collect the tasks before the queue is cleared or destroyed, because QuietTasks must still wait
 * for them afterwards.
 */
#include "DownloadFixture.h"
#include "support/QuietTasks.h"
#include "support/StoreFixture.h"
#include "download/CDLTasks.h"
#include "download/frmDLView.h"
#include "platform/tick/Tick.h"
#include "platform/units/Units.h"
#include <QCoreApplication>
#include <algorithm>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Records the queue's two events with the task's key and status at that moment.
struct QueueEvents {
    // Both lambdas hold this object's address and stay connected as long as q exists, so an
    // instance must not be copied or moved once it is built.
    explicit QueueEvents(CDLTasks &q)
    {
        // Key and status are joined into text at once, for example "t2:3", because a later handler
        // may change or remove the task.
        QObject::connect(&q, &CDLTasks::OnCompleted, &q, [this](CDLTask *t) {
            completed << t->TaskKey() + QLatin1Char(':') + QString::number(t->Status());
        });
        QObject::connect(&q, &CDLTasks::OnDownRate, &q, [this](CDLTask *t) { rates << t->TaskKey(); });
    }
    QStringList completed, rates;
};

// Lists the status numbers in queue order. In the expected lists 0 is waiting, 1 downloading, 3
// done and 4 failed.
QList<qint32> statuses(const CDLTasks &q)
{
    QList<qint32> s;
    for (const auto &t : q.NewEnum())
        s << t->Status();
    return s;
}

// The list tests use this address only as text to store and compare; none of them starts a
// download.
const QString kUrl = QStringLiteral("http://127.0.0.1:9/packages/App1.rar");

} // namespace

// ---- keys and the list ----

TEST(CDLTasksList, KeysCountFromOneAndAGivenKeyStillAdvances)
{
    CDLTasks q;
    EXPECT_EQ(q.GetNewTypeKey(), QStringLiteral("A_1"));
    EXPECT_EQ(q.GetNewTypeKey(), QStringLiteral("A_2"));
    // Type keys and task keys count separately: two A_ keys are already out, yet the first task
    // key is B_1. The second Add brings its own key but still uses up number 2, so the third task
    // becomes B_3.
    EXPECT_EQ(q.Add("", "", kUrl + "1", "/srv/a", "")->TaskKey(), QStringLiteral("B_1"));
    EXPECT_EQ(q.Add("App7", "", kUrl + "2", "/srv/a", "")->TaskKey(), QStringLiteral("App7"));
    EXPECT_EQ(q.Add("", "", kUrl + "3", "/srv/a", "")->TaskKey(), QStringLiteral("B_3"));
    EXPECT_EQ(q.Count(), 3);
}

struct KeyCase {
    const char *name;
    QStringList given;     // the TaskKey of each Add in turn, "" for none
    QStringList taskKeys;  // the keys the tasks got
};

TEST(CDLTasksList, GeneratedKeysInTurn)
{
    const KeyCase cases[] = {
        {"two without a key", {"", ""}, {"B_1", "B_2"}},
        {"a given key first", {"App1", ""}, {"App1", "B_2"}},
    };
    for (const KeyCase &c : cases) {
        CDLTasks q;
        QStringList got;
        // The index makes each address different. With the same address and folder, Add would hand
        // back the first task instead of making a new one.
        for (int i = 0; i < c.given.size(); ++i)
            got << q.Add(c.given[i], "", kUrl + QString::number(i), "/srv/a", "")->TaskKey();
        EXPECT_EQ(got, c.taskKeys) << c.name;
    }
}

TEST(CDLTasksList, AddKeepsWhatItIsGiven)
{
    CDLTasks q;
    auto t = q.Add("App1", "A_9", kUrl, "/srv/apps/App1/", "IsDefaultApp=0IsRefreshControlForm=0");
    EXPECT_EQ(t->TaskKey(), QStringLiteral("App1"));
    EXPECT_EQ(t->TypeKey(), QStringLiteral("A_9"));
    EXPECT_EQ(t->URL(), kUrl);
    // The slash at the end of the given folder is dropped, so later comparisons of folders do not
    // depend on it.
    EXPECT_EQ(t->SaveDir(), QStringLiteral("/srv/apps/App1"));
    EXPECT_EQ(t->Tag(), QStringLiteral("IsDefaultApp=0IsRefreshControlForm=0"));
    EXPECT_EQ(t->Status(), CDLTask::Waiting);
    EXPECT_EQ(q.Item(1), t);
}

TEST(CDLTasksList, AddingTheSameAddressAndFolderAgainResetsTheFirstTask)
{
    CDLTasks q;
    auto first = q.Add("App1", "A_1", kUrl, "/srv/apps/App1", "one");
    // Failed is set by hand so that the return to Waiting below can be seen.
    first->SetStatus(CDLTask::Failed);
    // The address differs only in case, the folder in case and in a slash at its end, and both
    // still count as the same. The new keys and tag are ignored: the old task keeps its own and
    // only its status is reset.
    auto again = q.Add("Other", "A_2", kUrl.toUpper(), "/SRV/apps/App1/", "two");
    EXPECT_EQ(again, first);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_EQ(first->Status(), CDLTask::Waiting);
    EXPECT_EQ(first->TaskKey(), QStringLiteral("App1"));
    EXPECT_EQ(first->TypeKey(), QStringLiteral("A_1"));
    EXPECT_EQ(first->Tag(), QStringLiteral("one"));
    // Another folder is another task.
    EXPECT_NE(q.Add("App1", "", kUrl, "/srv/apps/App2", ""), first);
    EXPECT_EQ(q.Count(), 2);
}

TEST(CDLTasksList, EmptyFolderMatchesTheTemporaryFolder)
{
    CDLTasks q;
    auto first = q.Add("", "", kUrl, "", "");
    // An empty folder stands for the temporary one, so naming that folder outright finds the task
    // already there.
    EXPECT_EQ(q.Add("", "", kUrl, CDLTask::GetTempDir(), ""), first);
    EXPECT_EQ(q.Count(), 1);
}

TEST(CDLTasksList, ItemAndRemoveOutsideTheListDoNothing)
{
    CDLTasks q;
    q.Add("a", "", kUrl + "a", "/x", "");
    EXPECT_EQ(q.Item(0), nullptr);
    EXPECT_EQ(q.Item(2), nullptr);
    EXPECT_EQ(q.Item(-1), nullptr);
    // Positions run from 1 to Count, so with one task both 0 and 2 are outside and must leave the
    // list alone.
    q.Remove(0);
    q.Remove(2);
    EXPECT_EQ(q.Count(), 1);
    q.Remove(1);
    EXPECT_EQ(q.Count(), 0);
}

TEST(CDLTasksList, FindComparesKeysWithoutRegardToCase)
{
    CDLTasks q;
    q.Add("App1", "A_1", kUrl + "1", "/x", "");
    q.Add("App2", "A_2", kUrl + "2", "/x", "");
    q.Add("App2", "A_3", kUrl + "3", "/x", "");
    // An empty type key leaves only the task key to match. App2 stands at positions 2 and 3, and
    // the first is returned.
    EXPECT_EQ(q.Find("app2", ""), 2);
    // With both keys given, both must match the same task: position 2 has the right task key but
    // type A_2, so the search goes on to 3.
    EXPECT_EQ(q.Find("APP2", "a_3"), 3);
    // App1 and A_2 both occur, but on different tasks, which is no match.
    EXPECT_EQ(q.Find("App1", "A_2"), -1);
    EXPECT_EQ(q.Find("App2", "A_9"), -1);
    EXPECT_EQ(q.Find("none", ""), -1);
}

TEST(CDLTasksList, RemovesByKeyTakeTheFirstMatchOnly)
{
    CDLTasks q;
    auto a = q.Add("K1", "T1", kUrl + "1", "/x", "");
    // The addresses differ, so the repeated key K1 does not fold the two tasks into one; Add does
    // not compare keys.
    auto b = q.Add("K1", "T2", kUrl + "2", "/x", "");
    auto c = q.Add("K3", "T2", kUrl + "3", "/x", "");
    // Of a and b, both K1, only a goes. The type key removal below likewise takes b and leaves c,
    // although both are T2.
    q.RemoveByTaskKey("k1");
    EXPECT_EQ(q.NewEnum(), (std::vector<CDLTasks::TaskPtr>{b, c}));
    q.RemoveByTypeKey("t2");
    EXPECT_EQ(q.NewEnum(), (std::vector<CDLTasks::TaskPtr>{c}));
    q.RemoveByTaskKey("none");
    q.RemoveByTypeKey("none");
    EXPECT_EQ(q.Count(), 1);
}

TEST(CDLTasksList, RemoveRrashTakesOnlyTrash)
{
    CDLTasks q;
    auto a = q.Add("a", "", kUrl + "a", "/x", "");
    auto b = q.Add("b", "", kUrl + "b", "/x", "");
    auto c = q.Add("c", "", kUrl + "c", "/x", "");
    auto d = q.Add("d", "", kUrl + "d", "/x", "");
    // The trash tasks stand first and third, so the removal has to go on past a kept task, and the
    // order of the kept ones is checked too. A finished task is not trash and stays.
    a->SetStatus(CDLTask::Trash);
    c->SetStatus(CDLTask::Trash);
    d->SetStatus(CDLTask::Done);
    q.RemoveRrash();
    EXPECT_EQ(q.NewEnum(), (std::vector<CDLTasks::TaskPtr>{b, d}));
}

TEST(CDLTasksList, ClearEmptiesTheList)
{
    CDLTasks q;
    q.Add("a", "", kUrl + "a", "/x", "");
    q.Add("b", "", kUrl + "b", "/x", "");
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
}

TEST(CDLTasksList, CheckAllCompleteLooksOnlyForDownloadingTasks)
{
    CDLTasks q;
    EXPECT_TRUE(q.CheckAllComplete());
    auto a = q.Add("a", "", kUrl + "a", "/x", "");
    q.Add("b", "", kUrl + "b", "/x", "");
    // Waiting tasks do not count as unfinished: the answer is true with two of them, just as for
    // the empty list.
    EXPECT_TRUE(q.CheckAllComplete());
    for (qint32 s : {CDLTask::Done, CDLTask::Failed, CDLTask::Trash}) {
        a->SetStatus(s);
        EXPECT_TRUE(q.CheckAllComplete()) << s;
    }
    a->SetStatus(CDLTask::Downloading);
    EXPECT_FALSE(q.CheckAllComplete());
    // No transfer stands behind the status set by hand, so it is put back before the queue is
    // destroyed.
    a->SetStatus(CDLTask::Waiting);
}

TEST(CDLTasksList, AddObjAppendsWithoutTakingOwnership)
{
    CDLTasks q;
    auto own = std::make_shared<CDLTask>();
    RecordingOwner owner;
    // The owner is set before the task is handed over, so the last check would show if AddObj put
    // the queue in its place, which would redirect the task's reports.
    own->SetDLTask(&owner);
    q.AddObj(own);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_EQ(own->DLTask(), &owner);
}

// ---- formatters ----

struct SizeCase {
    // Bytes in the FormatSize table, milliseconds in the FormatTime table.
    qint32 n;
    const char *text;
};

TEST(CDLTasksFormat, FormatSize)
{
    // A unit changes only above its limit: 1024 stays in bytes and 1025 becomes 1.00KB, while
    // 1048576 is still 1024.00KB. Two decimals are kept and a half rounds up, as 1152 / 1024 =
    // 1.125 gives 1.13. The largest qint32 is just under 2048MB and rounds to it.
    const SizeCase cases[] = {
        {0, "0B"},           {1024, "1024B"},        {1025, "1.00KB"},           {1536, "1.50KB"},
        {1152, "1.13KB"},    {1048576, "1024.00KB"}, {1048577, "1.00MB"},        {5767168, "5.50MB"},
        {-7, "-7B"},         {0x7fffffff, "2048.00MB"},
    };
    for (const SizeCase &c : cases)
        EXPECT_EQ(CDLTasks::FormatSize(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(CDLTasksFormat, FormatTime)
{
    // 3723004 is 1 hour, 2 minutes, 3 seconds and 4 milliseconds. Whole days are dropped, so
    // 86400000 reads as zero and 90061001, which is 25 hours and a little more, shows hour 01. A
    // negative value carries its sign into the milliseconds field.
    const SizeCase cases[] = {
        {0, "00:00:00.000"},        {7, "00:00:00.007"},         {999, "00:00:00.999"},
        {1000, "00:00:01.000"},     {3723004, "01:02:03.004"},   {86400000, "00:00:00.000"},
        {90061001, "01:01:01.001"}, {86399999, "23:59:59.999"},  {-5, "00:00:00.-005"},
    };
    for (const SizeCase &c : cases)
        EXPECT_EQ(CDLTasks::FormatTime(c.n), QString::fromLatin1(c.text)) << c.n;
}

// ---- the queue running against the store ----

using CDLTasksRun = StoreTest;

TEST_F(CDLTasksRun, SevenTasksStartFiveAndEachCompletionStartsTheNext)
{
    // Slow bodies keep every transfer running; the test ends them through their own downloaders.
    Store().SetSlowBody(64 * 1024);
    CDLTasks q;
    QueueEvents events(q);
    for (int i = 1; i <= 7; ++i)
        q.Add(QStringLiteral("t%1").arg(i), "", MakePackage(QStringLiteral("p%1.rar").arg(i), 4 * 1024 * 1024),
              Target(), "");
    EXPECT_EQ(q.DownloadingMaxCount(), 5);
    q.StartDownload();
    // The first five tasks are already marked as downloading when StartDownload returns, without
    // any wait for events.
    EXPECT_EQ(statuses(q), (QList<qint32>{1, 1, 1, 1, 1, 0, 0}));
    EXPECT_FALSE(q.CheckAllComplete());

    // Item counts from 1, so this ends t2. The downloader is stopped first, so the real transfer
    // cannot add an end of its own to the one played here.
    Q_EMIT StoppedDownloader(*q.Item(2))->OnDownCompleted();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 1; }));
    EXPECT_EQ(events.completed, QStringList{"t2:3"});
    // The freed place goes to t6, the first waiting task in list order; t7 still waits because
    // five are running again.
    EXPECT_EQ(statuses(q), (QList<qint32>{1, 3, 1, 1, 1, 1, 0}));

    // A failure frees a place just as a completion does, so t7 starts now.
    Q_EMIT StoppedDownloader(*q.Item(1))->OnDownError(QString());
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 2; }));
    EXPECT_EQ(events.completed.last(), QStringLiteral("t1:4"));
    EXPECT_EQ(statuses(q), (QList<qint32>{4, 3, 1, 1, 1, 1, 1}));

    // Taken before Clear, since afterwards the queue can no longer name the tasks that still have
    // to come to rest.
    const auto tasks = QuietTasks::Of(q);
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    ASSERT_TRUE(QuietTasks::Wait(tasks));
    EXPECT_EQ(events.completed.size(), 2); // removed tasks report nothing more
    // This includes p2.rar: t2 was reported as done, but its end was only played, so no finished
    // file may appear.
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(NoFileNamed(Target(), QStringLiteral("p%1.rar").arg(i))) << i;
}

TEST_F(CDLTasksRun, ACompletionDuringTheStartPassNeverPassesTheLimit)
{
    // The refused first task ends at once; slow bodies make each probe take longer than the task's
    // report timer, so that report and the pass it runs come while the outer pass still starts
    // the others, one of them between its preparation and its start.
    Store().SetSlowBody(64 * 1024);
    CDLTasks q;
    QueueEvents events(q);
    q.Add(QStringLiteral("refused"), "",
          QStringLiteral("http://127.0.0.1:%1/packages/r.rar").arg(StoreFixture::ClosedLoopbackPort()), Target(), "");
    for (int i = 2; i <= 7; ++i)
        q.Add(QStringLiteral("t%1").arg(i), "", MakePackage(QStringLiteral("p%1.rar").arg(i), 4 * 1024 * 1024),
              Target(), "");
    const auto downloading = [&q] {
        const QList<qint32> s = statuses(q);
        return static_cast<int>(std::count(s.begin(), s.end(), 1));
    };
    // The highest number of tasks seen downloading at the same time; a brief excess would not show
    // in the final statuses.
    int most = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { most = std::max(most, downloading()); });
    // With an interval of zero the timer fires on each turn of the event loop, including the turns
    // taken inside StartDownload while it probes the store. It must therefore be running before
    // that call.
    watch.start(0);
    q.StartDownload();
    ASSERT_TRUE(WaitFor([&] { return !events.completed.isEmpty(); }));
    // Then every downloading task reports its progress again: a start that was still to come
    // would have come by then.
    const qsizetype ratesBefore = events.rates.size();
    ASSERT_TRUE(WaitFor([&] {
        const QStringList later = events.rates.mid(ratesBefore);
        // t2 to t6 are the five that fill the limit; t7 has to stay waiting and so sends no report
        // to wait for.
        for (int i = 2; i <= 6; ++i)
            if (!later.contains(QStringLiteral("t%1").arg(i)))
                return false;
        return true;
    }));
    most = std::max(most, downloading());
    EXPECT_EQ(events.completed.first(), QStringLiteral("refused:4"));
    // Exact on purpose: 6 would mean that the nested pass and the outer one together went over the
    // limit, and 4 that the refused task's place was not used again.
    EXPECT_EQ(most, 5);
    EXPECT_EQ(statuses(q), (QList<qint32>{4, 1, 1, 1, 1, 1, 0}));
    q.Clear();
}

TEST_F(CDLTasksRun, TasksDownloadForReal)
{
    CDLTasks q;
    QueueEvents events(q);
    for (int i = 1; i <= 7; ++i)
        q.Add("", "", MakePackage(QStringLiteral("p%1.rar").arg(i), 100 * 1024 * i), Target(), "");
    q.StartDownload();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 7; }));
    // The seven reports may arrive before the tasks have come to rest. Waiting here and counting
    // again shows that no task reports twice.
    ASSERT_TRUE(QuietTasks::Wait(q));
    EXPECT_EQ(events.completed.size(), 7);
    EXPECT_EQ(statuses(q), (QList<qint32>{3, 3, 3, 3, 3, 3, 3}));
    for (int i = 1; i <= 7; ++i) {
        // Each package has its own size, from 102400 bytes for p1.rar to 716800 for p7.rar, so a
        // mix-up between tasks would show as a wrong length.
        EXPECT_EQ(QFileInfo(Target() + QStringLiteral("/p%1.rar").arg(i)).size(), 100 * 1024 * i) << i;
        EXPECT_EQ(q.Item(i)->DownSize(), 100 * 1024 * i) << i;
    }
    EXPECT_GT(q.UseTime(), 0);
}

TEST_F(CDLTasksRun, AtMostTheLimitStartsEveryWaitingTask)
{
    Store().SetSlowBody(64 * 1024);
    CDLTasks q;
    for (int i = 1; i <= 3; ++i)
        q.Add("", "", MakePackage(QStringLiteral("p%1.rar").arg(i), 4 * 1024 * 1024), Target(), "");
    q.StartDownload();
    // Three tasks are below the limit of five, so one pass starts them all and leaves two places
    // free.
    EXPECT_EQ(statuses(q), (QList<qint32>{1, 1, 1}));
}

TEST_F(CDLTasksRun, NoLimitStartsNothing)
{
    CDLTasks q;
    q.Add("", "", MakePackage("p1.rar", 1024), Target(), "");
    // The package exists and the task is waiting, so the limit alone keeps it from starting. A
    // negative limit acts like zero, not like no limit.
    for (qint16 limit : {qint16(0), qint16(-1)}) {
        q.SetDownloadingMaxCount(limit);
        q.StartDownload();
        EXPECT_EQ(statuses(q), (QList<qint32>{0})) << limit;
    }
}

TEST_F(CDLTasksRun, AFailedTaskReportsOnceAndTheNextWaitingOneStarts)
{
    CDLTasks q;
    // With one place, the second task can start only after the first has ended, which fixes the
    // order of the reports.
    q.SetDownloadingMaxCount(1);
    QueueEvents events(q);
    q.Add("bad", "", Store().PackageUrl("missing.rar"), Target(), "");
    q.Add("good", "", MakePackage("good.rar", 200 * 1024), Target(), "");
    q.StartDownload();
    EXPECT_EQ(statuses(q), (QList<qint32>{4, 0})); // the failed probe counts in that pass
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 2; }));
    ASSERT_TRUE(QuietTasks::Wait(q));
    // The good task gets its turn from the pass that follows the failed task's report; the test
    // does not call StartDownload again.
    EXPECT_EQ(events.completed, (QStringList{"bad:4", "good:3"}));
    EXPECT_EQ(q.Item(1)->ErrMsg(), QStringLiteral("文件不存在!"));
    EXPECT_TRUE(q.CheckAllComplete());
    EXPECT_TRUE(NoFileNamed(Target(), "missing.rar"));
}

TEST_F(CDLTasksRun, ADroppedConnectionFailsAndTheQueueGoesOn)
{
    CDLTasks q;
    q.SetDownloadingMaxCount(1);
    QueueEvents events(q);
    q.Add("dropped", "", MakePackage("dropped.rar", 300 * 1024), Target(), "");
    q.Add("next", "", MakePackage("next.rar", 1000), Target(), "");
    // The cut comes after 51200 bytes: dropped.rar with 307200 is broken off, while next.rar with
    // 1000 stays below it and completes.
    Store().SetDropAfter(50 * 1024);
    q.StartDownload();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 2; }));
    ASSERT_TRUE(QuietTasks::Wait(q));
    EXPECT_EQ(events.completed, (QStringList{"dropped:4", "next:3"}));
    // The text differs from the one for a missing file, so a transfer that broke off can be told
    // from one that never began.
    EXPECT_EQ(q.Item(1)->ErrMsg(), QStringLiteral("下载失败!"));
    EXPECT_TRUE(NoFileNamed(Target(), "dropped.rar"));
    EXPECT_TRUE(QFileInfo(Target() + "/next.rar").isFile());
}

TEST_F(CDLTasksRun, ReAddingAFailedTaskRetriesIt)
{
    CDLTasks q;
    QueueEvents events(q);
    // The address is asked for before the package exists, so the first attempt must fail;
    // MakePackage puts the file there only after that.
    const QString url = Store().PackageUrl("late.rar");
    q.Add("late", "", url, Target(), "");
    q.StartDownload();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 1; }));
    EXPECT_EQ(events.completed, QStringList{"late:4"});
    MakePackage("late.rar", 4000);
    q.StartDownload(); // a failed task is not started again by the queue
    EXPECT_EQ(statuses(q), (QList<qint32>{4}));
    // The added slash still leads to the same task, so this Add resets it instead of appending a
    // second one. The empty key does not replace "late", as the last report shows.
    q.Add("", "", url, Target() + "/", "");
    EXPECT_EQ(statuses(q), (QList<qint32>{0}));
    q.StartDownload();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 2; }));
    EXPECT_EQ(events.completed.last(), QStringLiteral("late:3"));
}

TEST_F(CDLTasksRun, HandlersMayRemoveTheReportingTask)
{
    CDLTasks q;
    // Connected before the handler below. Qt calls slots in the order of their connection, so key
    // and status are recorded before the task is turned into trash.
    QueueEvents events(q);
    QObject::connect(&q, &CDLTasks::OnCompleted, &q, [&q](CDLTask *t) {
        t->SetStatus(CDLTask::Trash);
        // This takes the reporting task off the list while the queue is still emitting its signal.
        // The second report shows that the queue carries on with the other task.
        q.RemoveRrash();
    });
    q.Add("a", "", MakePackage("a.rar", 3000), Target(), "");
    q.Add("b", "", MakePackage("b.rar", 3000), Target(), "");
    q.StartDownload();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 2; }));
    EXPECT_EQ(q.Count(), 0);
}

TEST_F(CDLTasksRun, AHandlerMayEndTheQueueItself)
{
    auto q = std::make_unique<CDLTasks>();
    QStringList seen;
    QObject::connect(q.get(), &CDLTasks::OnCompleted, q.get(), [&](CDLTask *t) {
        // The key is stored before the reset, while the task is certain to be there; resetting the
        // queue destroys the sender in the middle of its own signal.
        seen << t->TaskKey();
        q.reset();
    });
    q->Add("a", "", MakePackage("a.rar", 3000), Target(), "");
    q->Add("b", "", MakePackage("b.rar", 5000), Target(), "");
    // Collected while the queue exists, as q is null by the time the wait below needs them.
    const auto tasks = QuietTasks::Of(*q);
    q->StartDownload();
    ASSERT_TRUE(WaitFor([&] { return !q; }));
    ASSERT_TRUE(QuietTasks::Wait(tasks));
    // Both tasks run at once and either may end first, so the number of reports is checked and not
    // the key.
    EXPECT_EQ(seen.size(), 1); // nothing is reported by a queue that is ending
}

// Starting the next task yields; what runs meanwhile (here a posted call) may end the queue.
TEST_F(CDLTasksRun, TheQueueMayEndWhileItStartsTheNextTask)
{
    auto q = std::make_unique<CDLTasks>();
    // One place means that b starts only as a result of a's completion, which is the moment this
    // test needs.
    q->SetDownloadingMaxCount(1);
    // The posted calls are tied to this object, so one still pending when the test returns is
    // dropped and cannot touch locals that are gone.
    QObject context;
    QStringList seen;
    QObject::connect(q.get(), &CDLTasks::OnCompleted, q.get(), [&](CDLTask *t) {
        seen << t->TaskKey();
        // Posted and not called directly: the handler returns first, the queue goes on to start b,
        // and the reset runs when that start lets events through.
        QTimer::singleShot(0, &context, [&] { q.reset(); });
    });
    q->Add("a", "", MakePackage("a.rar", 3000), Target(), "");
    q->Add("b", "", MakePackage("b.rar", 3000), Target(), "");
    q->Add("c", "", MakePackage("c.rar", 3000), Target(), "");
    const auto tasks = QuietTasks::Of(*q);
    q->StartDownload();
    ASSERT_TRUE(WaitFor([&] { return !q; }));
    ASSERT_TRUE(QuietTasks::Wait(tasks));
    // b was being started when the queue ended, so neither it nor c may report.
    EXPECT_EQ(seen, QStringList{"a"});
    EXPECT_TRUE(NoFileNamed(Target(), "b.rar"));
}

// Releasing a task yields too; the queue may end meanwhile and the removal stops there.
TEST_F(CDLTasksRun, TheQueueMayEndWhileItRemovesATask)
{
    auto q = std::make_unique<CDLTasks>();
    QueueEvents events(*q);
    q->Add("a", "", MakePackage("a.rar", 3000), Target(), "");
    q->Add("b", "", MakePackage("b.rar", 3000), Target(), "");
    q->StartDownload();
    // Both downloads are over before the removal, so only the release of the tasks is left to let
    // events in.
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 2; }));
    QObject context;
    QTimer::singleShot(0, &context, [&] { q.reset(); });
    // q becomes null while Clear is still running, so the call is made through a plain pointer.
    // After Clear returns, that pointer must not be used.
    CDLTasks *raw = q.get();
    raw->Clear();
    // No events are processed between the posting and this line except inside Clear, so an empty q
    // proves that the queue ended during that call.
    EXPECT_FALSE(q);
}

TEST_F(CDLTasksRun, UseTimeIsTheBatchClockOrTheLongestTask)
{
    // Replaces the clock, starting at 10000, before the queue reads it. Time then moves only
    // through Advance, and exact values can be expected.
    Tick::ManualTicks ticks(10000);
    Store().SetSlowBody(64 * 1024);
    CDLTasks q;
    QueueEvents events(q);
    auto a = q.Add("a", "", MakePackage("a.rar", 4 * 1024 * 1024), Target(), "");
    auto b = q.Add("b", "", MakePackage("b.rar", 4 * 1024 * 1024), Target(), "");
    q.StartDownload();
    EXPECT_EQ(q.UseTime(), 0);
    // Play the end of the first task through its own downloader.
    Downloader *d = StoppedDownloader(*a);
    ASSERT_NE(d, nullptr);
    ticks.Advance(1000);
    Q_EMIT d->OnDownCompleted();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 1; }));
    // The first completion sets the batch clock going from the start: 11000 - 10000 = 1000.
    EXPECT_EQ(q.UseTime(), 1000);
    ticks.Advance(3000); // b is still running
    // No further report is needed for the value to grow; with b running the time is taken at the
    // call: 14000 - 10000 = 4000.
    EXPECT_EQ(q.UseTime(), 4000);
    q.StartDownload(); // a new batch: nothing finished yet
    EXPECT_EQ(q.UseTime(), 0);
}

// ---- the list window ----

TEST(CDLTasksShow, WithoutParentShowsOneWindowForTheQueue)
{
    CDLTasks q;
    q.ShowDownload(nullptr);
    frmDLView *view = CDLTasks::View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isWindow());
    EXPECT_EQ(view->DLs(), &q);
    CDLTasks other;
    other.ShowDownload(nullptr);
    // The window is shared by all queues: a second ShowDownload keeps the same one and only points
    // it at the other queue.
    EXPECT_EQ(CDLTasks::View(), view);
    EXPECT_EQ(view->DLs(), &other);
    view->close();
    Tick::DoEvents();
    // Qt does not carry out deferred deletions in ordinary event processing at this level, so they
    // are sent explicitly. Without this the closed window would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CDLTasks::View(), nullptr);
}

TEST(CDLTasksShow, WithParentCentresTheWindowInIt)
{
    QWidget parent;
    parent.resize(900, 700);
    parent.show();
    CDLTasks q;
    q.ShowDownload(&parent);
    frmDLView *view = CDLTasks::View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &parent);
    EXPECT_TRUE(view->isVisible());
    // Taken with the frame, since the window is centred in the parent's outer size.
    const QSize outer = parent.frameGeometry().size();
    // The halving is done in whole twips before the change back to pixels, so that the rounding
    // agrees. If a pixel were 15 twips, an outer width of 900 and a window of 673 would give
    // (13500 - 10095) / 2 = 1702.
    const int left = (Units::PixelsToTwips(outer.width()) - Units::PixelsToTwips(view->width())) / 2;
    const int top = (Units::PixelsToTwips(outer.height()) - Units::PixelsToTwips(view->height())) / 2;
    EXPECT_EQ(view->pos(), QPoint(Units::TwipsToPixels(left), Units::TwipsToPixels(top)));
    // q is declared after parent and would be destroyed first. Deleting the window here ends it
    // before the queue it shows, and also takes it out of the parent's children.
    delete view;
}

TEST_F(CDLTasksRun, TheShownWindowFollowsTheQueue)
{
    CDLTasks q;
    QueueEvents events(q);
    q.Add("App1", "", MakePackage("App1.rar", 2000), Target(), "");
    q.ShowDownload(nullptr);
    frmDLView *view = CDLTasks::View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->LV()->topLevelItemCount(), 1);
    EXPECT_EQ(view->LV()->topLevelItem(0)->text(frmDLView::ColProgress), QStringLiteral("0%"));
    // Added after the window was filled, so this row has to come from a refresh while the queue
    // runs.
    q.Add("App2", "", MakePackage("App2.rar", 3000), Target(), "");
    q.StartDownload();
    ASSERT_TRUE(WaitFor([&] { return events.completed.size() == 2; }));
    ASSERT_EQ(view->LV()->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(view->LV()->topLevelItem(i)->text(frmDLView::ColProgress), QStringLiteral("100%")) << i;
    // Without a parent nothing else deletes this window, and it has to go before the queue does.
    delete view;
}
