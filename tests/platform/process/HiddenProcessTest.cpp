#include "platform/process/HiddenProcess.h"
#include "platform/error/OrbaError.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Process;

namespace {

// A child that stays until the file named by its first argument exists, then exits with code.
std::unique_ptr<HiddenProcess> startWaitingFor(const QString &flag, int code = 0)
{
    // After -c and the script, "sh" becomes $0 and the flag path $1. Passing the path as an
    // argument keeps its characters out of the script text; arg() fills in only the exit code at
    // %1.
    return StartHidden(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"),
                        QStringLiteral("while [ ! -e \"$1\" ]; do sleep 0.01; done; exit %1").arg(code),
                        QStringLiteral("sh"), flag});
}

// Opening for writing is enough to create the file, and the child tests only for existence. A
// failed ASSERT here returns from this helper, not from the calling test.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(HiddenProcess, ExitCodesComeThrough)
{
    // A Unix exit status has eight bits, so 255 is the highest. A child that kills itself by
    // signal has no exit code and is reported as CRASHED.
    struct Case { const char *name; const char *script; qint32 code; } cases[] = {
        {"success", "exit 0", 0},
        {"failure", "exit 1", 1},
        {"usage", "exit 7", 7},
        {"highest", "exit 255", 255},
        {"killed", "kill -9 $$", CRASHED},
    };
    for (const auto &c : cases) {
        auto p = StartHidden(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)});
        EXPECT_EQ(WaitForExitCode(*p), c.code) << c.name;
        EXPECT_EQ(p->GetExitCode(), c.code) << c.name << ": read again after the end";
    }
}

TEST(HiddenProcess, StillActiveUntilItEnds)
{
    QTemporaryDir dir;
    const QString flag = dir.filePath(QStringLiteral("go"));
    auto p = startWaitingFor(flag, 3);
    EXPECT_GT(p->ProcessId(), 0);
    // The child cannot end before the flag exists, so there is no race here. The second read shows
    // that asking does not change the state.
    EXPECT_EQ(p->GetExitCode(), STILL_ACTIVE);
    EXPECT_EQ(p->GetExitCode(), STILL_ACTIVE);
    touch(flag);
    EXPECT_EQ(WaitForExitCode(*p), 3);
}

TEST(HiddenProcess, EventsRunWhileWaiting)
{
    // The child ends only once the timer has fired, so the wait must process events.
    QTemporaryDir dir;
    const QString flag = dir.filePath(QStringLiteral("go"));
    auto p = startWaitingFor(flag);
    int fired = 0;
    // The lambda holds flag and fired by reference, so both must outlive the wait. Nothing else in
    // the test runs events: a wait that merely blocked would hang.
    QTimer::singleShot(20, [&] {
        ++fired;
        touch(flag);
    });
    EXPECT_EQ(WaitForExitCode(*p), 0);
    EXPECT_EQ(fired, 1);
}

TEST(HiddenProcess, NestedWaitsEachGetTheirOwnCode)
{
    // A handler run inside the outer wait starts and waits for a second process; the outer child
    // ends only after the inner wait is over.
    QTemporaryDir dir;
    const QString outerFlag = dir.filePath(QStringLiteral("outer"));
    const QString innerFlag = dir.filePath(QStringLiteral("inner"));
    auto outer = startWaitingFor(outerFlag, 4);
    // Neither child can return -100, so it would show that the handler never finished its wait.
    qint32 innerCode = -100;
    // The outer wait runs this handler, which blocks in the inner wait until the 10 ms timer
    // releases the inner child with 5. Only then is the outer flag made, and the outer child ends
    // with 4. The different codes would reveal a mix-up.
    QTimer::singleShot(0, [&] {
        auto inner = startWaitingFor(innerFlag, 5);
        QTimer::singleShot(10, [&] { touch(innerFlag); });
        innerCode = WaitForExitCode(*inner);
        touch(outerFlag);
    });
    EXPECT_EQ(WaitForExitCode(*outer), 4);
    EXPECT_EQ(innerCode, 5);
}

TEST(HiddenProcess, OutputGoesNowhereAndNeverBlocks)
{
    // Far more than a pipe holds: a child writing into an unread pipe would never end.
    auto p = StartHidden(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("head -c 4000000 /dev/zero; head -c 4000000 /dev/zero >&2")});
    // Standard output and standard error each carry 4000000 bytes, as either one left unread could
    // stall the child.
    EXPECT_EQ(WaitForExitCode(*p), 0);
}

TEST(HiddenProcess, ArgumentsReachTheProgramWhole)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const QStringList args = {QStringLiteral("a b"), QStringLiteral("\"q\" \"r\""), QStringLiteral("$(touch x); rm -rf y"),
                              QStringLiteral("中文 路径"), QString()};
    // The output path takes the place of $0, so "$@" holds just the arguments under test.
    auto p = StartHidden(QStringLiteral("/bin/sh"),
                         QStringList{QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$@\" > \"$0\""), out} + args);
    ASSERT_EQ(WaitForExitCode(*p), 0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last argument is empty and still prints its own line end. Were it dropped, the output
    // would be one newline short.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // A shell that had evaluated the third argument would have created x in the working directory.
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
}

TEST(HiddenProcess, MissingProgramRaisesFileNotFound)
{
    QTemporaryDir dir;
    for (const QString &program : {dir.filePath(QStringLiteral("nothing-here")), dir.path(), QString()}) {
        try {
            StartHidden(program, {});
            ADD_FAILURE() << "started " << program.toStdString();
        } catch (const OrbaError &e) {
            EXPECT_EQ(e.number(), ErrorNumber::FileNotFound) << program.toStdString();
        }
    }
}

TEST(HiddenProcess, DroppingARunningProcessEndsIt)
{
    QTemporaryDir dir;
    auto p = startWaitingFor(dir.filePath(QStringLiteral("never")));
    // The id has to be taken before reset destroys the object.
    const qint64 pid = p->ProcessId();
    p.reset();
    // On Linux a killed child keeps its /proc entry until its parent has collected it, so the
    // child must be both ended and collected by the time reset returns.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1/cmdline").arg(pid)));
}
