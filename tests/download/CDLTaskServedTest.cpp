// A task against answers the store does not give: a redirect to the store, a redirect that never
// ends, and a body sent in chunks without a length.
#include "DownloadFixture.h"
#include "download/CDLTask.h"
#include <QFile>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// An HTTP server on a loopback port of its own, beside the store.
class SideServer : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override
    {
        release = true;
        server.stop();
        if (listener.joinable())
            listener.join();
        StoreTest::TearDown();
    }
    QString Url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }
    // Downloads the path of this server into the target folder; true when the run completed.
    bool Run(CDLTask &task, RecordingOwner &owner, const QString &path)
    {
        task.SetDLTask(&owner);
        task.SetURL(Url(path));
        task.SetSaveDir(Target());
        task.Download();
        return WaitFor([&] { return owner.Count(QStringLiteral("completed")) == 1; });
    }

    httplib::Server server;
    int port = 0;
    std::thread listener;
    std::atomic<bool> release{false};
};

// Reports with what the list window would show while they arrive.
class TimesOwner : public RecordingOwner {
public:
    void OnDownRate(CDLTask *task) override
    {
        RecordingOwner::OnDownRate(task);
        remainTimes << task->RemainTime();
        if (onRate)
            onRate();
    }
    QList<qint32> remainTimes;
    std::function<void()> onRate;
};

} // namespace

TEST_F(SideServer, ARedirectIsFollowedAndTheFileTakesTheAddressName)
{
    const QString package = MakePackage(QStringLiteral("App1.rar"), 300 * 1024 + 7);
    const std::string location = package.toStdString();
    server.Get("/moved/Moved.rar", [&](const httplib::Request &, httplib::Response &res) {
        res.set_redirect(location, 302);
    });
    RecordingOwner owner;
    CDLTask task;
    ASSERT_TRUE(Run(task, owner, QStringLiteral("/moved/Moved.rar")));
    EXPECT_EQ(task.Status(), CDLTask::Done) << task.ErrMsg().toStdString();
    EXPECT_EQ(task.FileSize(), 300 * 1024 + 7);
    QFile file(Target() + QStringLiteral("/Moved.rar"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), PackageBytes(QStringLiteral("App1.rar")));
}

TEST_F(SideServer, ARedirectWithoutEndFailsInTheProbeWithItsOwnText)
{
    server.Get("/loop/a.rar", [](const httplib::Request &, httplib::Response &res) {
        res.set_redirect("/loop/a.rar", 302);
    });
    RecordingOwner owner;
    CDLTask task;
    ASSERT_TRUE(Run(task, owner, QStringLiteral("/loop/a.rar")));
    EXPECT_EQ(task.Status(), CDLTask::Failed);
    EXPECT_EQ(task.ErrMsg(), QStringLiteral("服务器的转向次数过多"));
    EXPECT_TRUE(NoFileNamed(Target(), QStringLiteral("a.rar")));
}

// The second half of the body goes out only after the task reported the first, so a report with
// the size not known surely comes.
TEST_F(SideServer, ABodyWithoutLengthHasNoRemainingTimeAndEndsWithTheFileSize)
{
    const QByteArray half(200 * 1024, 'h');
    server.Get("/chunked/a.rar", [&](const httplib::Request &req, httplib::Response &res) {
        res.set_header("Accept-Ranges", "bytes");
        if (req.has_header("Range")) { // the probe
            res.set_content("x", "application/octet-stream");
            return;
        }
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink &sink) {
            if (offset == 0) {
                sink.write(half.constData(), static_cast<size_t>(half.size()));
                return true;
            }
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            sink.write(half.constData(), static_cast<size_t>(half.size()));
            sink.done();
            return true;
        });
    });
    TimesOwner owner;
    owner.onRate = [&] { release = true; };
    CDLTask task;
    ASSERT_TRUE(Run(task, owner, QStringLiteral("/chunked/a.rar")));
    ASSERT_FALSE(owner.remainTimes.isEmpty());
    EXPECT_EQ(owner.reports.first().fileSize, 0) << "the server named no size";
    EXPECT_GT(owner.reports.first().downSize, 0);
    for (qint32 remain : owner.remainTimes)
        EXPECT_EQ(remain, 0);
    EXPECT_EQ(task.Status(), CDLTask::Done) << task.ErrMsg().toStdString();
    EXPECT_EQ(task.FileSize(), 2 * half.size());
    EXPECT_EQ(task.DownSize(), 2 * half.size());
    EXPECT_EQ(task.RemainTime(), 0);
}
