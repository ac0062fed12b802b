#pragma once
#include <QtGlobal>
#include <functional>

// A 32-bit millisecond tick counter, like the platform's own, from a source that tests replace.
namespace Tick {

quint32 GetTickCount();

// Replaces the source; an empty function restores the real clock.
void SetSource(std::function<quint32()> source);

// Processes pending events of the UI thread (a yield to the message loop).
void DoEvents();

// Runs work on a thread of its own while this thread goes on processing its events (handlers may
// run inside, nested waits included); returns when work has ended. An exception of work is
// raised here. work must touch nothing that those handlers use.
void RunAside(const std::function<void()> &work);

// A tick source that tests drive by hand; installs itself while alive.
class ManualTicks {
public:
    explicit ManualTicks(quint32 start = 1000);
    ~ManualTicks();
    ManualTicks(const ManualTicks &) = delete;
    ManualTicks &operator=(const ManualTicks &) = delete;
    void Advance(quint32 ms) { m_now += ms; }
    void Set(quint32 now) { m_now = now; }
    quint32 Now() const { return m_now; }

private:
    quint32 m_now;
};

} // namespace Tick
