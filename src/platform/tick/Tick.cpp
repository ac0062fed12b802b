#include "Tick.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace Tick {
namespace {

quint32 realTicks()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Start well above zero, as an uptime counter would.
    return static_cast<quint32>(timer.elapsed() + 100000);
}

std::function<quint32()> &source()
{
    // Per thread, like the rest of the host context's application state: a test's manual clock
    // never moves another thread's ticks.
    thread_local std::function<quint32()> s;
    return s;
}

} // namespace

quint32 GetTickCount()
{
    auto &s = source();
    return s ? s() : realTicks();
}

void SetSource(std::function<quint32()> s)
{
    source() = std::move(s);
}

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

ManualTicks::ManualTicks(quint32 start) : m_now(start)
{
    SetSource([this] { return m_now; });
}

ManualTicks::~ManualTicks()
{
    SetSource({});
}

} // namespace Tick
