// The downloader against the store server on loopback: finished downloads, failures and stops,
// each with exactly one end event on the UI thread and never a finished-looking file after a fault.
#include "platform/downloader/Downloader.h"
#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Runs the event loop by hand until done() holds or ms milliseconds have passed. The downloader's
// events reach the test only while this thread processes events, so a plain sleep would never see
// them.
bool waitUntil(const std::function<bool()> &done, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    // The 10 ms cap ends a pass even when events keep arriving, so the condition and the time
    // limit are looked at again.
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition met by the very last pass still counts as success.
    return done();
}

// Delivers every event posted so far, for the checks that no more come. A run's events come only
// from its thread, which has ended once the run's end is delivered or Stop (or the next Start) has
// returned: whatever it posted is waiting by then, however slowly it ran.
void deliverPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Gives an empty array for a file that can't be opened, the same as for an empty file. The callers
// compare with non-empty content or a size above 0, so a missing file fails their checks.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records what one Downloader emits. Create it before Start, so that no event is missed; the
// counts add up over all runs of that downloader.
struct Events {
    explicit Events(Downloader &d)
        : completed(&d, &Downloader::OnDownCompleted), errors(&d, &Downloader::OnDownError),
          rates(&d, &Downloader::OnDownRate)
    {
        // Connected without a context object, so the lambda runs directly in whichever thread
        // emits the signal, and isUi sees that thread. With &= a single event from another thread
        // leaves the flag false for good.
        QObject::connect(&d, &Downloader::OnDownCompleted, [this] { onUiThread &= isUi(); });
        QObject::connect(&d, &Downloader::OnDownError, [this] { onUiThread &= isUi(); });
        QObject::connect(&d, &Downloader::OnDownRate, [this] { onUiThread &= isUi(); });
    }
    static bool isUi() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
    // Completions and errors together: waiting for "> 0" accepts either end, and the checks
    // afterwards tell which one came and that it came once.
    qsizetype ends() const { return completed.count() + errors.count(); }
    // The first argument of the first error, or an empty string when there was none.
    QString error() const { return errors.isEmpty() ? QString() : errors.first().first().toString(); }

    QSignalSpy completed;
    QSignalSpy errors;
    // Each entry holds the total size at [0], the bytes received so far at [1] and a rate at [2].
    QSignalSpy rates;
    bool onUiThread = true;
};

// Every test gets its own store server and its own empty target folder, so package names and
// server settings such as SetSlowBody don't carry over.
class DownloaderTest : public ::testing::Test {
protected:
    StoreFixture store;
    QTemporaryDir target;

    QString path(const QString &name) const { return target.filePath(name); }
    // Looks for the finished file and for the ".part" file that holds the data during a transfer.
    bool nothingLeft(const QString &name) const
    {
        return !QFile::exists(path(name)) && !QFile::exists(path(name) + QStringLiteral(".part"));
    }
};

TEST_F(DownloaderTest, DownloadsIntoTheFolderUnderTheLastSegment)
{
    // 3145733 bytes: large enough to arrive in many pieces, and the extra 5 keep it from being a
    // multiple of a round buffer size, so a lost or repeated last piece would show.
    constexpr qint64 Size = 3 * 1024 * 1024 + 5;
    const QString url = store.AddPackage(QStringLiteral("app.rar"), Size);
    Downloader d;
    Events ev(d);
    d.Prepare(url, target.path());
    // The path is settled by Prepare and can be read before Start.
    EXPECT_EQ(d.SavePath(), path(QStringLiteral("app.rar")));
    d.Start();
    ASSERT_TRUE(waitUntil([&] { return ev.ends() > 0; }));
    ASSERT_FALSE(d.Running());
    // Brings in anything still waiting, so that the counts below prove exactly one end event and
    // not merely a first one.
    deliverPosted();

    EXPECT_EQ(ev.completed.count(), 1);
    EXPECT_EQ(ev.errors.count(), 0) << ev.error().toStdString();
    EXPECT_TRUE(ev.onUiThread);
    EXPECT_EQ(readFile(d.SavePath()), StoreFixture::PackageBytes(0, Size));
    EXPECT_FALSE(QFile::exists(d.SavePath() + QStringLiteral(".part")));

    // The loop also accepts a run without any report, since a fast transfer may end before one is
    // due; the slow test below demands one.
    qint64 last = 0;
    for (const QList<QVariant> &rate : std::as_const(ev.rates)) {
        const qint64 total = rate[0].toLongLong();
        const qint64 received = rate[1].toLongLong();
        EXPECT_EQ(total, Size);
        EXPECT_GE(received, last); // cumulative
        EXPECT_LE(received, total);
        EXPECT_GE(rate[2].toInt(), 0);
        last = received;
    }
}

TEST_F(DownloaderTest, RatesComeWhileASlowDownloadRuns)
{
    const QString url = store.AddPackage(QStringLiteral("slow.rar"), 6000);
    // At this speed 6000 bytes take about 300 ms, in three steps of 2000, which leaves time for a
    // report with less than the full size.
    store.Server().SetSlowBody(20000); // 2000 bytes each 100 ms
    Downloader d;
    Events ev(d);
    d.Prepare(url, target.path());
    d.Start();
    ASSERT_TRUE(waitUntil([&] { return ev.ends() > 0; }));
    EXPECT_EQ(ev.completed.count(), 1);
    ASSERT_GE(ev.rates.count(), 1);
    EXPECT_LT(ev.rates.first()[1].toLongLong(), 6000); // a report before the end
    EXPECT_EQ(readFile(d.SavePath()).size(), 6000);
}

struct FailureCase {
    const char *name;
    // Called in the test body with that test's own store, because no server exists yet when the
    // table is built. It sets the server's fault before the download starts.
    std::function<QString(StoreFixture &)> setUp; // returns the address
    // Matched without regard to case. It must not be empty, as every string contains the empty
    // one.
    const char *inError;                          // part of the error description
    // Only printed when the folder check fails; nothing is looked up by it.
    const char *fileName;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the store and folder of DownloaderTest with a parameter, which TestWithParam alone could
// not do.
class DownloaderFailureTest : public DownloaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloaderFailureTest, OneErrorAndNoFile)
{
    const FailureCase &c = GetParam();
    const QString url = c.setUp(store);
    Downloader d;
    // The stalled case depends on this limit to end, and it has to do so before waitUntil gives up
    // after 15 seconds.
    d.SetIdleTimeout(300);
    Events ev(d);
    d.Prepare(url, target.path());
    d.Start();
    ASSERT_TRUE(waitUntil([&] { return ev.ends() > 0; }));
    ASSERT_FALSE(d.Running());
    deliverPosted();
    EXPECT_EQ(ev.errors.count(), 1);
    EXPECT_EQ(ev.completed.count(), 0);
    EXPECT_TRUE(ev.onUiThread);
    EXPECT_TRUE(ev.error().contains(QString::fromUtf8(c.inError), Qt::CaseInsensitive)) << ev.error().toStdString();
    // Stricter than nothingLeft: the whole folder must be empty, whatever name a leftover might
    // have.
    EXPECT_TRUE(QDir(target.path()).isEmpty()) << c.fileName;
}

// Each case breaks a different stage: the address itself, name lookup, connecting, the server's
// answer, and the body. Names under ".invalid" are reserved and never resolve, so that case needs
// no real host. "none.rar" was never added to the store, hence the 404.
INSTANTIATE_TEST_SUITE_P(
    Failures, DownloaderFailureTest,
    ::testing::Values(
        FailureCase{"Missing404", [](StoreFixture &s) { return s.Url(QStringLiteral("none.rar")); }, "404", "none.rar"},
        FailureCase{"DroppedMidBody",
                    [](StoreFixture &s) {
                        // The connection closes after 100000 of 300000 bytes, so the downloader
                        // must notice that the body is short and not take its end for success.
                        s.Server().SetDropAfter(100000);
                        return s.AddPackage(QStringLiteral("drop.rar"), 300000);
                    },
                    "文件没有完整收到", "drop.rar"},
        FailureCase{"Stalled",
                    [](StoreFixture &s) {
                        s.Server().SetStall(true);
                        return s.AddPackage(QStringLiteral("stall.rar"), 100);
                    },
                    "操作超时", "stall.rar"},
        FailureCase{"NameDoesNotResolve",
                    [](StoreFixture &) { return QStringLiteral("http://orba-store.invalid/packages/x.rar"); },
                    "找不到服务器的名称或地址", "x.rar"},
        FailureCase{"RefusedConnection",
                    [](StoreFixture &) {
                        return QStringLiteral("http://127.0.0.1:%1/packages/r.rar").arg(StoreFixture::ClosedLoopbackPort());
                    },
                    "无法与服务器建立连接", "r.rar"},
        FailureCase{"NoFileName", [](StoreFixture &s) { return s.BaseUrl() + QStringLiteral("/packages/"); },
                    "没有文件名", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DownloaderTest, StopEndsTheTransferQuietlyAndLeavesNoFile)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 400000);
    // 400000 bytes at this speed take about 20 seconds, so the transfer is certainly under way
    // when the first report arrives and Stop is called.
    store.Server().SetSlowBody(20000);
    Downloader d;
    Events ev(d);
    d.Prepare(url, target.path());
    d.Start();
    ASSERT_TRUE(waitUntil([&] { return ev.rates.count() > 0; }));
    d.Stop();
    EXPECT_TRUE(nothingLeft(QStringLiteral("app.rar"))); // already when Stop returns
    // Taken after Stop has returned. A report that was posted earlier and delivered only now would
    // raise the count and fail the last check.
    const qsizetype ratesAtStop = ev.rates.count();
    ASSERT_FALSE(d.Running());
    deliverPosted();
    EXPECT_EQ(ev.ends(), 0);
    EXPECT_EQ(ev.rates.count(), ratesAtStop);
}

TEST_F(DownloaderTest, StopRightAfterStartGivesNoEvent)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 1000);
    Downloader d;
    Events ev(d);
    d.Prepare(url, target.path());
    d.Start();
    // No events are processed between Start and Stop, so whatever the run had posted by then is
    // still waiting and must be dropped.
    d.Stop();
    ASSERT_FALSE(d.Running());
    deliverPosted();
    EXPECT_EQ(ev.ends() + ev.rates.count(), 0);
    EXPECT_TRUE(nothingLeft(QStringLiteral("app.rar")));
}

TEST_F(DownloaderTest, DestroyingARunningDownloaderRemovesThePartialFile)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 400000);
    store.Server().SetSlowBody(20000);
    // Held by pointers so that the test can choose the moment and the order of destruction.
    auto d = std::make_unique<Downloader>();
    auto ev = std::make_unique<Events>(*d);
    d->Prepare(url, target.path());
    d->Start();
    ASSERT_TRUE(waitUntil([&] { return ev->rates.count() > 0; }));
    // Proves that there is a partial file to remove; otherwise the check after the destruction
    // could pass without meaning anything.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("app.rar.part"))));
    ev.reset();
    d.reset();
    EXPECT_TRUE(nothingLeft(QStringLiteral("app.rar")));
    // Runs the event loop once more with the downloader gone, so an event left behind for it would
    // be noticed here.
    deliverPosted();
}

TEST_F(DownloaderTest, OneDownloaderServesRunAfterRunAndReplacesTheFile)
{
    const QString a = store.AddPackage(QStringLiteral("app.rar"), QByteArray("first"));
    Downloader d;
    Events ev(d);
    d.Prepare(a, target.path());
    d.Start();
    ASSERT_TRUE(waitUntil([&] { return ev.ends() == 1; }));
    // Replaces the package under the same name and address, so the second Start needs no new
    // Prepare.
    store.AddPackage(QStringLiteral("app.rar"), QByteArray("second run"));
    d.Start();
    // The count goes on from the first run, so the second end is the one that makes it 2.
    ASSERT_TRUE(waitUntil([&] { return ev.ends() == 2; }));
    ASSERT_FALSE(d.Running());
    deliverPosted();
    EXPECT_EQ(ev.completed.count(), 2);
    EXPECT_EQ(readFile(path(QStringLiteral("app.rar"))), QByteArray("second run"));
}

// The first run ends on the worker while its events still wait to be delivered; a new Start
// replaces it, and what it left waiting is not taken for the new run's.
TEST_F(DownloaderTest, AReplacedRunsWaitingEventsAreDropped)
{
    const QString small = store.AddPackage(QStringLiteral("small.rar"), 2000);
    const QString big = store.AddPackage(QStringLiteral("big.rar"), 400000);
    Downloader d;
    Events ev(d);
    d.Prepare(small, target.path());
    d.Start();
    // The transfer ends (its file is there); nothing is delivered while we do not process events.
    for (int waited = 0; !QFile::exists(path(QStringLiteral("small.rar"))) && waited < 60000; waited += 5)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("small.rar"))));
    // Set only now, so that the small package went through at full speed and the big one is still
    // running at the checks.
    store.Server().SetSlowBody(20000);
    d.Prepare(big, target.path());
    d.Start();
    deliverPosted(); // the first run's waiting events
    EXPECT_EQ(ev.ends(), 0);
    // The total tells the runs apart: a report left over from the first run would carry 2000.
    for (const QList<QVariant> &rate : std::as_const(ev.rates))
        EXPECT_EQ(rate[0].toLongLong(), 400000);
    d.Stop();
}

TEST_F(DownloaderTest, AFailedRunLeavesAnEarlierFileAlone)
{
    QFile old(path(QStringLiteral("app.rar")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    // Closing flushes the text to disk before the downloader comes near the file.
    old.close();
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 200000);
    store.Server().SetDropAfter(1000);
    Downloader d;
    Events ev(d);
    d.Prepare(url, target.path());
    d.Start();
    ASSERT_TRUE(waitUntil([&] { return ev.ends() > 0; }));
    EXPECT_EQ(ev.errors.count(), 1);
    // The old file survives because a run writes to ".part" and touches the final name only after
    // a complete transfer.
    EXPECT_EQ(readFile(path(QStringLiteral("app.rar"))), QByteArray("kept"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("app.rar.part"))));
}

// An address without a file name fails without any network traffic, so the error could be known
// within Start. It must still arrive through the event loop, after the caller has regained
// control.
TEST_F(DownloaderTest, EndEventsAreNeverDeliveredInsideStart)
{
    Downloader d;
    Events ev(d);
    d.Prepare(store.BaseUrl() + QStringLiteral("/packages/"), target.path());
    d.Start();
    EXPECT_EQ(ev.ends(), 0);
    ASSERT_TRUE(waitUntil([&] { return ev.ends() > 0; }));
    EXPECT_EQ(ev.errors.count(), 1);
}

struct PathCase {
    const char *name;
    const char *url;
    const char *folder;
    const char *expected;
};

class DownloaderPathTest : public ::testing::TestWithParam<PathCase> {};

// Only Prepare is called, so nothing is contacted and the folders need not exist.
TEST_P(DownloaderPathTest, SavePathIsFolderAndLastSegment)
{
    Downloader d;
    d.Prepare(QString::fromUtf8(GetParam().url), QString::fromUtf8(GetParam().folder));
    EXPECT_EQ(d.SavePath(), QDir::toNativeSeparators(QString::fromUtf8(GetParam().expected)));
}

// A backslash separates like a slash in both folder and address: "p\b.rar" gives "b.rar". An
// address ending in a slash has an empty last segment, so the path is just the folder; starting
// such a download is the NoFileName failure above.
INSTANTIATE_TEST_SUITE_P(
    Paths, DownloaderPathTest,
    ::testing::Values(PathCase{"Plain", "http://127.0.0.1:1/packages/a.rar", "/tmp/d", "/tmp/d/a.rar"},
                      PathCase{"FolderWithSeparator", "http://127.0.0.1:1/a.rar", "/tmp/d/", "/tmp/d/a.rar"},
                      PathCase{"FolderWithBackslash", "http://127.0.0.1:1/a.rar", "/tmp/d\\", "/tmp/d/a.rar"},
                      PathCase{"BackslashInAddress", "http://127.0.0.1:1/p\\b.rar", "/tmp/d", "/tmp/d/b.rar"},
                      PathCase{"AddressEndsInSlash", "http://127.0.0.1:1/p/", "/tmp/d", "/tmp/d/"},
                      PathCase{"WideName", "http://127.0.0.1:1/应用.rar", "/tmp/d", "/tmp/d/应用.rar"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Plays the first downloader with a bare file descriptor, then runs a real one against the same
// target.
TEST_F(DownloaderTest, ASecondDownloadOfTheSameFileFailsWhileTheFirstHoldsItsPart)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 1000);
    // The ".part" file of a first install of the same app, held as its downloader holds it.
    const QByteArray part = QFile::encodeName(path(QStringLiteral("app.rar.part")));
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "first", 5), 5);
    // A flock lock belongs to the open file, not to the process, so the downloader's own open of
    // this file conflicts with it even within one test program.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    Downloader d;
    Events ev(d);
    d.Prepare(url, target.path());
    d.Start();
    // The descriptor is closed, and the lock released, only after the run has ended, so the second
    // download meets the lock throughout.
    ASSERT_TRUE(waitUntil([&] { return ev.ends() > 0; }));
    ::close(fd);
    EXPECT_EQ(ev.completed.count(), 0);
    EXPECT_TRUE(ev.error().contains(QStringLiteral("另一个下载正在写入"))) << ev.error().toStdString();
    // The content must survive as well: a downloader that emptied the file on opening, before
    // trying the lock, would fail here.
    EXPECT_EQ(readFile(path(QStringLiteral("app.rar.part"))), QByteArray("first")) << "the first one's file is untouched";
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("app.rar"))));
}

} // namespace
