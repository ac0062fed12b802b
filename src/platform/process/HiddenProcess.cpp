#include "HiddenProcess.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace Process {
namespace {
// Short enough that events keep flowing while we wait, long enough not to spin.
constexpr int kPollSliceMs = 5;
} // namespace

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
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(-1);
    }
}

qint32 HiddenProcess::GetExitCode()
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(kPollSliceMs))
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
    while (code == STILL_ACTIVE) {
        Tick::DoEvents();
        code = process.GetExitCode();
    }
    return code;
}

} // namespace Process
