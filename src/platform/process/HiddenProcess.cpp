#include "HiddenProcess.h"
#include "platform/error/OrbaError.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace Process {
namespace {
// The end of the process is an event of its own that wakes the wait; this only backs it up.
constexpr int kBackstopMs = 50;
} // namespace

// These settings take effect when the process starts, so they are made here, before StartHidden
// calls start().
HiddenProcess::HiddenProcess()
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    m_process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->flags |= CREATE_NO_WINDOW;
    });
#endif
}

HiddenProcess::~HiddenProcess()
{
    // After the kill the destructor waits without limit, so it blocks until the process is really
    // gone.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(-1);
    }
}

qint32 HiddenProcess::GetExitCode()
{
    // A zero wait only looks whether the process has ended: the caller's thread never blocks here.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0))
        return STILL_ACTIVE;
    return m_process.exitStatus() == QProcess::CrashExit ? CRASHED : m_process.exitCode();
}

std::unique_ptr<HiddenProcess> StartHidden(const QString &program, const QStringList &arguments)
{
    auto p = std::make_unique<HiddenProcess>();
    p->m_process.start(program, arguments, QIODevice::NotOpen);
    if (!p->m_process.waitForStarted(-1))
        throw OrbaError::FileNotFound(QStringLiteral("Shell"));
    return p;
}

qint32 WaitForExitCode(HiddenProcess &process)
{
    qint32 code = process.GetExitCode();
    if (code != STILL_ACTIVE)
        return code;
    if (!QAbstractEventDispatcher::instance()) {
        // No event loop on this thread: nothing to process, so just wait for the end.
        process.m_process.waitForFinished(-1);
        return process.GetExitCode();
    }
    // Between two reads the thread sleeps in its event loop until something happens (the
    // process's end included), instead of blocking in a poll with events waiting.
    QTimer backstop;
    backstop.start(kBackstopMs);
    while (code == STILL_ACTIVE) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        code = process.GetExitCode();
    }
    return code;
}

} // namespace Process
