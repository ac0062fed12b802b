#include "DownloadFixture.h"
#include "support/QuietTasks.h"
#include "download/CDLTask.h"
#include "shared/LoadResFile.h"
#include "platform/tick/Tick.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// These are compared whole with the task's messages, so each character counts, including the plain
// exclamation mark in three of them and the full-width one in the last.
const QString kNoFolder = QStringLiteral("不存在的存储目录!");
const QString kNotFound = QStringLiteral("文件不存在!");
const QString kFailed = QStringLiteral("下载失败!");
const QString kNoNetwork = QStringLiteral("连接网络失败，请稍后再试！");

// The probe's own fixed texts; the request object's descriptions are none of them.
bool isFixedProbeText(const QString &t)
{
    return t == kNotFound || t == QStringLiteral("连接网络超时，请稍后再试！")
           || t == QStringLiteral("网速太慢，请稍后再试！");
}

// Builds a task that is ready to run but not started. The owner is handed over as a plain pointer,
// so the tests keep it alive longer than the task.
std::shared_ptr<CDLTask> makeTask(IDLTask *owner, const QString &url, const QString &dir)
{
    auto task = std::make_shared<CDLTask>();
    task->SetDLTask(owner);
    task->SetURL(url);
    task->SetSaveDir(dir);
    return task;
}

} // namespace

// ---- names and folders ----

struct DirCase {
    const char *name;
    QString written;
    QString stored;
};

TEST(CDLTaskNames, SaveDirDropsOneTrailingSeparator)
{
    const DirCase cases[] = {
        {"plain", "/srv/apps", "/srv/apps"},
        {"one slash", "/srv/apps/", "/srv/apps"},
        {"two slashes keep one", "/srv/apps//", "/srv/apps/"},
        {"backslash taken as separator", "/srv/apps\\", "/srv/apps"},
        {"two backslashes keep one", "/srv\\apps\\\\", "/srv/apps/"},
        {"empty", "", ""},
    };
    for (const DirCase &c : cases) {
        CDLTask task;
        task.SetSaveDir(c.written);
        EXPECT_EQ(task.SaveDir(), c.stored) << c.name;
    }
}

struct NameCase {
    const char *name;
    QString url;
    QString fileName;
};

TEST(CDLTaskNames, FileNameIsTheTextAfterTheLastSlashOrBackslash)
{
    const NameCase cases[] = {
        {"address", "http://127.0.0.1:1/packages/App1.rar", "App1.rar"},
        {"backslash later than slash", "http://127.0.0.1:1/packages\\b.rar", "b.rar"},
        {"slash later than backslash", "http://h/x\\y/z.rar", "z.rar"},
        {"ends in slash", "http://127.0.0.1:1/packages/", ""},
        {"no separator", "App1.rar", ""},
    };
    for (const NameCase &c : cases) {
        CDLTask task;
        task.SetURL(c.url);
        EXPECT_EQ(task.FileName(), c.fileName) << c.name;
    }
}

TEST(CDLTaskNames, SavePathJoinsFolderAndFileName)
{
    CDLTask task;
    task.SetSaveDir(QStringLiteral("/srv/apps/"));
    task.SetURL(QStringLiteral("http://h/p/App1.rar"));
    EXPECT_EQ(task.SavePath(), QStringLiteral("/srv/apps/App1.rar"));
    // The path follows the current address, so changing the URL alone changes it. An address
    // without a file name leaves just the folder and its separator.
    task.SetURL(QStringLiteral("http://h/p/"));
    EXPECT_EQ(task.SavePath(), QStringLiteral("/srv/apps/"));
}

TEST(CDLTaskNames, TempDirIsTempWhenSetElseTheUsersOwn)
{
    ScopedEnv temp("TEMP");
    temp.Set(QStringLiteral("/var/tmp/orba"));
    EXPECT_EQ(CDLTask::GetTempDir(), QStringLiteral("/var/tmp/orba/"));
    temp.Set(QStringLiteral("/var/tmp/orba/"));
    EXPECT_EQ(CDLTask::GetTempDir(), QStringLiteral("/var/tmp/orba/"));
    temp.Unset();
    EXPECT_EQ(CDLTask::GetTempDir(), ResTempFolder() + QDir::separator());
    EXPECT_NE(CDLTask::GetTempDir(), QDir::toNativeSeparators(QDir::tempPath()) + QDir::separator());
}

// ---- runs against the store ----

using CDLTaskRun = StoreTest;

TEST_F(CDLTaskRun, DownloadsAFileAndReportsOneCompletion)
{
    const QString url = MakePackage(QStringLiteral("App1.rar"), 700 * 1024 + 3);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target() + QStringLiteral("/"));
    task->Download();
    EXPECT_EQ(task->Status(), CDLTask::Downloading);
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; }));
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_EQ(owner.Count(QStringLiteral("completed")), 1);
    EXPECT_EQ(owner.reports.last().kind, QStringLiteral("completed"));

    EXPECT_EQ(task->Status(), CDLTask::Done);
    EXPECT_EQ(task->ErrMsg(), QString());
    EXPECT_EQ(task->FileSize(), 700 * 1024 + 3);
    EXPECT_EQ(task->DownSize(), task->FileSize());
    EXPECT_EQ(task->SavePath(), Target() + QStringLiteral("/App1.rar"));
    QFile file(task->SavePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == PackageBytes(QStringLiteral("App1.rar")));
    EXPECT_GE(task->UseTime(), 0);
}

TEST_F(CDLTaskRun, ReplacesAFileAlreadyAtTheTarget)
{
    const QString url = MakePackage(QStringLiteral("App1.rar"), 5000);
    QFile old(Target() + QStringLiteral("/App1.rar"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is the longer one. Writing 5000 bytes over it without cutting it off would
    // leave 90000 and fail the size check.
    old.write(QByteArray(90000, 'x'));
    old.close();
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target());
    task->Download();
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; }));
    EXPECT_EQ(task->Status(), CDLTask::Done);
    EXPECT_EQ(QFileInfo(task->SavePath()).size(), 5000);
}

TEST_F(CDLTaskRun, EmptyFolderMeansTheTemporaryFolder)
{
    ScopedEnv temp("TEMP");
    // Points the temporary folder at the test's own target, so the file can be looked for there.
    temp.Set(Target());
    const QString url = MakePackage(QStringLiteral("App2.rar"), 2048);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, QString());
    task->Download();
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; }));
    // The default folder keeps the trailing separator that SetSaveDir would have dropped.
    EXPECT_EQ(task->SaveDir(), Target() + QStringLiteral("/"));
    EXPECT_EQ(task->Status(), CDLTask::Done);
    EXPECT_TRUE(QFileInfo(Target() + QStringLiteral("/App2.rar")).isFile());
}

TEST_F(CDLTaskRun, MissingFolderFailsWithoutDownloading)
{
    const QString url = MakePackage(QStringLiteral("App1.rar"), 2048);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target() + QStringLiteral("/no/such/folder"));
    task->Download();
    EXPECT_EQ(task->Status(), CDLTask::Failed);
    EXPECT_EQ(task->ErrMsg(), kNoFolder);
    ASSERT_TRUE(WaitFor([&] { return owner.reports.size() == 1; }));
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_EQ(owner.Kinds(), QStringList{QStringLiteral("completed")});
    EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("/no")));
}

struct ProbeCase {
    const char *name;
    std::function<QString(StoreTest &)> url; // sets the store up, returns the address
    QString message;                          // empty: the request object's own description
};

class ProbeFailures : public StoreTest, public ::testing::WithParamInterface<int> {
public:
    // The addresses are functions, not strings, because they need the store of the running test.
    // Naming the tests calls this too, but reads only the names, so no address function runs
    // there.
    static std::vector<ProbeCase> Cases()
    {
        return {
            {"unresolvable name", [](StoreTest &) { return QStringLiteral("http://orba-store.invalid/packages/a.rar"); }, QString()},
            {"refused connection", [](StoreTest &) { return StoreTest::RefusedUrl(); }, QString()},
            {"missing file", [](StoreTest &t) { return t.Store().PackageUrl(QStringLiteral("none.rar")); }, kNotFound},
            {"error page with status 200",
             [](StoreTest &t) {
                 t.Store().SetErrorPage200(true);
                 return t.Store().PackageUrl(QStringLiteral("a.rar"));
             },
             kNotFound},
        };
    }
};

TEST_P(ProbeFailures, EndInStatusFourWithTheProbesTextOnce)
{
    const ProbeCase c = Cases()[GetParam()];
    MakePackage(QStringLiteral("a.rar"), 4096);
    RecordingOwner owner;
    auto task = makeTask(&owner, c.url(*this), Target());
    task->Download();
    EXPECT_EQ(task->Status(), CDLTask::Failed) << c.name;
    if (c.message.isEmpty()) {
        EXPECT_FALSE(task->ErrMsg().isEmpty()) << c.name;
        EXPECT_FALSE(isFixedProbeText(task->ErrMsg())) << c.name << task->ErrMsg().toStdString();
    } else {
        EXPECT_EQ(task->ErrMsg(), c.message) << c.name;
    }
    ASSERT_TRUE(WaitFor([&] { return !owner.reports.isEmpty(); })) << c.name;
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_EQ(owner.Kinds(), QStringList{QStringLiteral("completed")}) << c.name;
    EXPECT_EQ(owner.reports[0].status, CDLTask::Failed);
    EXPECT_TRUE(NoFileNamed(Target(), task->FileName())) << c.name;
}

// The range must match the number of entries in Cases: a fifth entry would not run, and with only
// three the last index would read past the end. GoogleTest allows no spaces in test names, hence
// the underscores.
INSTANTIATE_TEST_SUITE_P(Addresses, ProbeFailures, ::testing::Range(0, 4), [](const auto &info) {
    std::string n = ProbeFailures::Cases()[info.param].name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

TEST_F(CDLTaskRun, StalledServerFailsInTheProbe)
{
    const QString url = MakePackage(QStringLiteral("a.rar"), 4096);
    Store().SetStall(true);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target());
    task->Download();
    EXPECT_EQ(task->Status(), CDLTask::Failed);
    EXPECT_FALSE(task->ErrMsg().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !owner.reports.isEmpty(); }));
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_EQ(owner.Kinds(), QStringList{QStringLiteral("completed")});
    EXPECT_TRUE(NoFileNamed(Target(), QStringLiteral("a.rar")));
    Store().SetStall(false);
}

TEST_F(CDLTaskRun, ConnectionDroppedMidBodyFailsOnceAndLeavesNoFile)
{
    const QString url = MakePackage(QStringLiteral("a.rar"), 400 * 1024);
    Store().SetDropAfter(100 * 1024);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target());
    task->Download();
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; }));
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_EQ(owner.Count(QStringLiteral("completed")), 1);
    EXPECT_EQ(task->Status(), CDLTask::Failed);
    EXPECT_EQ(task->ErrMsg(), kFailed);
    EXPECT_LT(task->DownSize(), 400 * 1024); // a failed run keeps the bytes received
    EXPECT_TRUE(NoFileNamed(Target(), QStringLiteral("a.rar")));
}

TEST_F(CDLTaskRun, CancelStopsTheRunAndDropsItsReports)
{
    const QString url = MakePackage(QStringLiteral("a.rar"), 2 * 1024 * 1024);
    Store().SetSlowBody(64 * 1024);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target());
    task->Download();
    ASSERT_EQ(task->Status(), CDLTask::Downloading);
    task->Cancel();
    EXPECT_EQ(task->Status(), CDLTask::Waiting);
    EXPECT_TRUE(task->PendingEvents().isEmpty());
    const auto before = owner.reports.size();
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_EQ(owner.reports.size(), before);
    EXPECT_TRUE(NoFileNamed(Target(), QStringLiteral("a.rar")));
}

TEST_F(CDLTaskRun, ACancelledTaskDownloadsAgainWithTheSameDownloader)
{
    const QString url = MakePackage(QStringLiteral("a.rar"), 1024 * 1024);
    Store().SetSlowBody(64 * 1024);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target());
    task->Download();
    Downloader *first = task->findChild<Downloader *>();
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("rate")) >= 1; })); // the first run is under way
    task->Cancel();
    owner.reports.clear();
    Store().SetSlowBody(0);
    task->Download();
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; }));
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_EQ(owner.Count(QStringLiteral("completed")), 1);
    EXPECT_EQ(task->findChild<Downloader *>(), first);
    EXPECT_EQ(task->Status(), CDLTask::Done);
    QFile file(task->SavePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == PackageBytes(QStringLiteral("a.rar")));
}

TEST_F(CDLTaskRun, AFinishedTaskDownloadsAgain)
{
    const QString url = MakePackage(QStringLiteral("a.rar"), 3000);
    RecordingOwner owner;
    auto task = makeTask(&owner, url, Target());
    task->Download();
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; }));
    // Shows that Download starts from this status too, not just from waiting.
    task->SetStatus(CDLTask::Trash);
    // The same name now has another size, so 6000 proves that the file was fetched again.
    MakePackage(QStringLiteral("a.rar"), 6000);
    task->Download();
    // The reports were not cleared, so the second run's completion brings the count to two.
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 2; }));
    EXPECT_EQ(task->Status(), CDLTask::Done);
    EXPECT_EQ(task->FileSize(), 6000);
    EXPECT_EQ(QFileInfo(task->SavePath()).size(), 6000);
}

TEST_F(CDLTaskRun, EmptyAddressChecksTheNetworkFirst)
{
    ScopedEnv domain("ORBA_SERVICE_DOMAIN");
    // Fields 0 to 2 between the slashes are the scheme, an empty field and the host with its port,
    // so the path is cut off.
    domain.Set(RefusedUrl().section(QLatin1Char('/'), 0, 2));
    RecordingOwner owner;
    auto task = makeTask(&owner, QString(), Target());
    task->Download();
    EXPECT_EQ(task->Status(), CDLTask::Failed);
    EXPECT_EQ(task->ErrMsg(), kNoNetwork);
    ASSERT_TRUE(WaitFor([&] { return owner.reports.size() == 1; }));
}

// ---- reports played through the task's own (stopped) downloader ----

class CDLTaskReports : public StoreTest {
protected:
    void SetUp() override
    {
        // The base class must be set up first, as the next lines use its store.
        StoreTest::SetUp();
        // A slow body keeps the real transfer from ending before the test stops it.
        Store().SetSlowBody(16 * 1024);
        url = MakePackage(QStringLiteral("a.rar"), 4 * 1024 * 1024);
    }
    // Starts the run at the current tick and silences the real transfer.
    Downloader *Start(CDLTask &task)
    {
        task.Download();
        EXPECT_EQ(task.Status(), CDLTask::Downloading);
        // The stop comes before the drain, since a running transfer could go on adding reports.
        // The downloader is still the task's own, so signals emitted on it reach the task by its
        // usual connections.
        Downloader *d = StoppedDownloader(task);
        EXPECT_NE(d, nullptr);
        // Let reports of the real transfer sent before the stop drain, then start clean.
        WaitFor([&] { return task.PendingEvents().isEmpty(); });
        owner.reports.clear();
        return d;
    }
    QString url;
    RecordingOwner owner;
};

struct BurstCase {
    const char *name;
    QList<qint32> codes; // 1 rate, 0 completion, played within one tick
    QStringList callbacks;
};

TEST_F(CDLTaskReports, BurstsCollapseButACompletionIsNeverMerged)
{
    const BurstCase cases[] = {
        {"three rates then completion", {1, 1, 1, 0}, {"rate", "completed"}},
        {"codes further back stay", {1, 0, 1}, {"rate", "completed", "rate"}},
        {"completion alone", {0}, {"completed"}},
    };
    for (const BurstCase &c : cases) {
        auto task = makeTask(&owner, url, Target());
        Downloader *d = Start(*task);
        for (qint32 code : c.codes) {
            if (code == 1)
                Q_EMIT d->OnDownRate(1000, 100, 0);
            else
                Q_EMIT d->OnDownCompleted();
        }
        EXPECT_EQ(task->PendingEvents(), c.codes) << c.name;
        ASSERT_TRUE(WaitFor([&] { return owner.reports.size() >= c.callbacks.size(); })) << c.name;
        ASSERT_TRUE(QuietTasks::Wait(task)) << c.name;
        EXPECT_EQ(owner.Kinds(), c.callbacks) << c.name;
        // One callback a tick: the first report leaves the rest waiting.
        if (c.callbacks.size() > 1) {
            EXPECT_FALSE(owner.reports[0].pending.isEmpty()) << c.name;
        }
        task->ReleaseTask();
    }
}

TEST_F(CDLTaskReports, ErrorEventFailsTheRun)
{
    auto task = makeTask(&owner, url, Target());
    Downloader *d = Start(*task);
    // Gives the failed run something to keep: 300 of 1000 bytes stay readable afterwards.
    Q_EMIT d->OnDownRate(1000, 300, 0);
    // The downloader's text is not passed on; the task reports its own generic message.
    Q_EMIT d->OnDownError(QStringLiteral("Connection reset"));
    ASSERT_TRUE(WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; }));
    EXPECT_EQ(task->Status(), CDLTask::Failed);
    EXPECT_EQ(task->ErrMsg(), kFailed);
    EXPECT_EQ(task->DownSize(), 300);
    EXPECT_EQ(task->FileSize(), 1000);
}

TEST_F(CDLTaskReports, DownloadWhileDownloadingChangesNothing)
{
    auto task = makeTask(&owner, url, Target());
    Downloader *d = Start(*task);
    // Marks the running state with values that a restart would lose: the sizes, the speed of 7 and
    // the one waiting code.
    Q_EMIT d->OnDownRate(100, 50, 7);
    task->Download();
    EXPECT_EQ(task->Status(), CDLTask::Downloading);
    EXPECT_EQ(task->FileSize(), 100);
    EXPECT_EQ(task->DownSize(), 50);
    EXPECT_EQ(task->Speed(), 7);
    EXPECT_EQ(task->PendingEvents(), QList<qint32>{1});
    EXPECT_EQ(task->findChild<Downloader *>(), d);
}

struct SpeedCase {
    const char *name;
    quint32 elapsedMs;
    qint64 total, received;
    // With 0 the speed is worked out from the bytes received and the time elapsed.
    qint32 givenSpeed;
    qint32 speed; // -1: unchanged
    qint32 remain;
};

TEST_F(CDLTaskReports, SpeedsAndTimesFollowTheTick)
{
    const SpeedCase cases[] = {
        {"1 MB in 2 s", 2000, 4194304, 1048576, 0, 524288, 6000},
        {"quarter after 1 s", 1000, 100, 25, 0, 25, 3000},
        {"half rounds down to even", 2000, 100, 5, 0, 2, 38000},
        {"half rounds up to even", 2000, 100, 7, 0, 4, 26571},
        {"given speed is taken", 2000, 100, 50, 1234, 1234, 2000},
        {"nothing received keeps speed", 2000, 100, 0, 0, -1, 0},
        {"size not known has no remaining time", 2000, 0, 5000, 0, 2500, 0},
        {"fast loopback holds at the top", 1, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff, 0},
    };
    for (const SpeedCase &c : cases) {
        Tick::ManualTicks ticks(50000);
        auto task = makeTask(&owner, url, Target());
        Downloader *d = Start(*task);
        ticks.Advance(c.elapsedMs);
        const qint32 before = task->Speed();
        Q_EMIT d->OnDownRate(c.total, c.received, c.givenSpeed);
        EXPECT_EQ(task->FileSize(), c.total) << c.name;
        EXPECT_EQ(task->DownSize(), c.received) << c.name;
        EXPECT_EQ(task->Speed(), c.speed == -1 ? before : c.speed) << c.name;
        EXPECT_EQ(task->UseTime(), static_cast<qint32>(c.elapsedMs)) << c.name;
        EXPECT_EQ(task->RemainTime(), c.remain) << c.name;
        task->ReleaseTask();
    }
}

TEST_F(CDLTaskReports, UseTimeRunsOnlyWhileDownloading)
{
    Tick::ManualTicks ticks(50000);
    auto task = makeTask(&owner, url, Target());
    Downloader *d = Start(*task);
    ticks.Advance(1500);
    EXPECT_EQ(task->UseTime(), 1500);
    Q_EMIT d->OnDownRate(1000, 1000, 0);
    Q_EMIT d->OnDownCompleted();
    // Time passing after the end must not count: the run stays at 1500 and does not grow to 5500.
    ticks.Advance(4000);
    EXPECT_EQ(task->UseTime(), 1500);
}

TEST_F(CDLTaskReports, CompletionTakesTheSizeOfTheFileFoundAndItsSpeed)
{
    Tick::ManualTicks ticks(50000);
    auto task = makeTask(&owner, url, Target());
    Downloader *d = Start(*task);
    // Puts a file where the completion looks for one. No rate was played, so the sizes expected
    // below can come only from this file.
    QFile file(task->SavePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3001, 'z'));
    file.close();
    ticks.Advance(2000);
    Q_EMIT d->OnDownCompleted();
    EXPECT_EQ(task->Status(), CDLTask::Done);
    EXPECT_EQ(task->FileSize(), 3001);
    EXPECT_EQ(task->DownSize(), 3001);
    EXPECT_EQ(task->Speed(), 1500); // 1500.5: the half goes to the even neighbour
    EXPECT_EQ(task->ErrMsg(), QString());
}

TEST_F(CDLTaskReports, CompletionInTheStartTickHasNoSpeed)
{
    Tick::ManualTicks ticks(50000);
    auto task = makeTask(&owner, url, Target());
    Downloader *d = Start(*task);
    // The run ends here by an error in its first tick. With 0 ms elapsed and no bytes received,
    // both the speed and the remaining time would divide by zero, and 0 is expected for each.
    Q_EMIT d->OnDownError(QString());
    EXPECT_EQ(task->Speed(), 0);
    EXPECT_EQ(task->UseTime(), 0);
    EXPECT_EQ(task->RemainTime(), 0);
}

TEST_F(CDLTaskReports, ReleaseEndsAllReports)
{
    auto task = makeTask(&owner, url, Target());
    Downloader *d = Start(*task);
    Q_EMIT d->OnDownRate(1000, 100, 0);
    task->ReleaseTask();
    EXPECT_EQ(task->findChild<Downloader *>(), nullptr);
    ASSERT_TRUE(QuietTasks::Wait(task));
    EXPECT_TRUE(owner.reports.isEmpty());
    EXPECT_EQ(task->Status(), CDLTask::Waiting);
}
