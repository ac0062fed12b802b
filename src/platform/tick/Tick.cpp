#include "Tick.h"
#include <QCoreApplication>
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <atomic>
#include <exception>
#include <thread>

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

void RunAside(const std::function<void()> &work)
{
    if (!QAbstractEventDispatcher::instance()) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::exception_ptr error;
    QObject waker; // an event posted to it after the end wakes the loop below
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&waker, [] {}, Qt::QueuedConnection);
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // The wake-up event may still be queued: the waker's end takes it away.
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

ManualTicks::ManualTicks(quint32 start) : m_now(start)
{
    // The source keeps a pointer to this object, so the destructor has to clear it, on the same
    // thread.
    SetSource([this] { return m_now; });
}

ManualTicks::~ManualTicks()
{
    SetSource({});
}

} // namespace Tick
