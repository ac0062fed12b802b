#pragma once
#include <httplib.h>
#include <atomic>

// The HTTP library's server with our own reading of each request head: a connection whose head
// has not arrived in full within the deadline is closed, however steadily it trickles lines (the
// library's own time-out is renewed by every line read); and a Range in a unit other than bytes
// is taken out of the head, since HTTP has it ignored while the library would refuse it (416).
class HeadDeadlineServer : public httplib::Server {
public:
    HeadDeadlineServer(const std::atomic<bool> &stopping, const std::atomic<int> &deadlineMs)
        : m_stopping(stopping), m_deadlineMs(deadlineMs)
    {
    }

private:
    bool process_and_close_socket(socket_t sock) override;

    const std::atomic<bool> &m_stopping;
    const std::atomic<int> &m_deadlineMs;
};
