#include "ExtractorFixture.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Holds a write lease on a file: whoever opens it waits until the lease is given up, so the
// extractor stays at its first read for as long as the test needs.
class Lease {
public:
    explicit Lease(const QString &file) : m_fd(::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC))
    {
        m_oldIo = std::signal(SIGIO, SIG_IGN); // a broken lease is seen through F_GETLEASE
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
    }
    ~Lease()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        std::signal(SIGIO, m_oldIo);
    }
    bool held() const { return m_held; }
    bool broken() const { return ::fcntl(m_fd, F_GETLEASE) != F_WRLCK; }

private:
    int m_fd;
    bool m_held = false;
    void (*m_oldIo)(int) = nullptr;
};

// Until the extractor's parent is gone, then its orphan comes to this process to be reaped.
struct Subreaper {
    Subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

} // namespace

TEST_F(ExtractorTest, EndsWithTheProcessThatStartedIt)
{
    const QString archive = path(QStringLiteral("archives/pkg.rar"));
    ASSERT_TRUE(RarFixtures::Write(archive, RarFixtures::GoodPackage()));
    Lease lease(archive);
    if (!lease.held())
        GTEST_SKIP() << "this file system gives no leases";
    Subreaper subreaper;

    // The parent: a shell that starts the extractor and stays until it is killed.
    QProcess parent;
    parent.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("\"$0\" x -o+ -inul \"$1\" \"$2\" & echo $!; exec sleep 600"),
                  QStringLiteral(ORBA_EXTRACTOR), archive, target()});
    ASSERT_TRUE(parent.waitForReadyRead(kHangMs));
    const pid_t extractor = pid_t(parent.readLine().trimmed().toInt());
    ASSERT_GT(extractor, 0);

    // The extractor has opened the archive once the lease is broken; it waits there.
    QElapsedTimer clock;
    clock.start();
    while (!lease.broken() && clock.elapsed() < kHangMs)
        QThread::msleep(10);
    ASSERT_TRUE(lease.broken());

    parent.kill();
    ASSERT_TRUE(parent.waitForFinished(kHangMs));

    int status = 0;
    pid_t reaped = 0;
    clock.restart();
    while ((reaped = ::waitpid(extractor, &status, WNOHANG)) == 0 && clock.elapsed() < kHangMs)
        QThread::msleep(10);
    if (reaped == 0) {
        ADD_FAILURE() << "the extractor outlived its parent";
        ::kill(extractor, SIGKILL);
        ::waitpid(extractor, &status, 0);
        return;
    }
    ASSERT_EQ(reaped, extractor);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/config.xml"))) << "ended before it unpacked";
}
