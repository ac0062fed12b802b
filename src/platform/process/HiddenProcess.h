#pragma once
#include <QProcess>
#include <QStringList>
#include <memory>

namespace Process {

// The exit code a running process reports, as the platform's exit-code query gives it.
constexpr qint32 STILL_ACTIVE = 259;
// The exit code of a process that a signal ended.
constexpr qint32 CRASHED = -1;

// A started program with no window and no console: its input is empty and its output goes
// nowhere, so it can never block on a full pipe. Destroying a running one ends it.
class HiddenProcess {
public:
    HiddenProcess();
    ~HiddenProcess();
    HiddenProcess(const HiddenProcess &) = delete;
    HiddenProcess &operator=(const HiddenProcess &) = delete;

    // STILL_ACTIVE while it runs, then its exit code. Never waits.
    qint32 GetExitCode();
    qint64 ProcessId() const { return m_process.processId(); }

private:
    friend std::unique_ptr<HiddenProcess> StartHidden(const QString &, const QStringList &);
    friend qint32 WaitForExitCode(HiddenProcess &);
    QProcess m_process;
};

// Starts program with these arguments, each passed as it is: no shell reads them. Raises
// OrbaError FileNotFound when the program cannot be started.
std::unique_ptr<HiddenProcess> StartHidden(const QString &program, const QStringList &arguments);

// Reads the exit code again and again, processing pending events between two reads (handlers may
// run inside, nested waits included), until the process has ended; gives its exit code.
qint32 WaitForExitCode(HiddenProcess &process);

} // namespace Process
