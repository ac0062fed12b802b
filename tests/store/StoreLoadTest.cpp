// The store under many slow clients: each holds a connection and sends its request head one
// short line at a time; others are still answered, and a head that never ends is cut off.
#include "support/StoreFixture.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBoundMs = 60000; // generous: only a server that never answers reaches it

int connectTo(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
        return s;
    if (s >= 0)
        ::close(s);
    return -1;
}

bool sendText(int s, const std::string &text)
{
    return ::send(s, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

// Clients that trickle header lines, one line each round on every connection, until stopped.
class Tricklers {
public:
    Tricklers(int port, int count)
    {
        for (int i = 0; i < count; ++i) {
            const int s = connectTo(port);
            if (s >= 0 && sendText(s, "GET /packages/a.rar HTTP/1.1\r\nHost: 127.0.0.1\r\n"))
                m_sockets.push_back(s);
        }
        m_thread = std::thread([this] {
            for (int line = 0; !m_stop; ++line) {
                for (int s : m_sockets)
                    sendText(s, "X-Slow-" + std::to_string(line) + ": 1\r\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~Tricklers()
    {
        m_stop = true;
        m_thread.join();
        for (int s : m_sockets)
            ::close(s);
    }
    size_t size() const { return m_sockets.size(); }
    int first() const { return m_sockets.front(); }

private:
    std::vector<int> m_sockets;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A whole request on its own connection; the status line, or empty when none came within the bound.
std::string askOnce(int port, const std::string &request)
{
    const int s = connectTo(port);
    if (s < 0 || !sendText(s, request))
        return {};
    std::string got;
    QElapsedTimer clock;
    clock.start();
    while (got.find("\r\n") == std::string::npos && clock.elapsed() < kBoundMs) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[512];
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        got.append(buf, size_t(n));
    }
    ::close(s);
    return got.substr(0, got.find("\r\n"));
}

// Reads what the server sends until it closes the connection; false when it kept it past the bound.
bool closedByServer(int s)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kBoundMs) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[512];
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            return true;
    }
    return false;
}

} // namespace

TEST(StoreLoadTest, OthersAreAnsweredWhileTwoHundredClientsTrickleTheirHeads)
{
    StoreFixture store;
    store.AddPackage(QStringLiteral("a.rar"), QByteArray("package"));
    Tricklers slow(store.Server().Port(), 200);
    ASSERT_EQ(slow.size(), 200u);
    EXPECT_EQ(askOnce(store.Server().Port(), "GET /packages/a.rar HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
              "HTTP/1.1 200 OK");
}

TEST(StoreLoadTest, AHeadThatNeverEndsIsCutOffAtTheDeadline)
{
    StoreFixture store;
    store.Server().SetHeadDeadline(500);
    Tricklers slow(store.Server().Port(), 1);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_TRUE(closedByServer(slow.first())) << "each header line renewed the wait";
}
