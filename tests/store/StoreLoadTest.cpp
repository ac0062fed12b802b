// The store under many slow clients: each holds a connection and sends its request head one
// short line at a time; others are still answered, and a head that never ends is cut off.
#include "RawClient.h"
#include "support/StoreFixture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace RawClient;

namespace {

// Clients that trickle header lines, one line each round on every connection, until stopped.
class Tricklers {
public:
    // fill: header lines sent at once before the trickle
    Tricklers(int port, int count, const std::string &fill = std::string())
    {
        for (int i = 0; i < count; ++i) {
            const int s = ConnectTo(port);
            if (s >= 0 && SendText(s, "GET /packages/a.rar HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fill))
                m_sockets.push_back(s);
        }
        m_thread = std::thread([this] {
            for (int line = 0; !m_stop; ++line) {
                for (int s : m_sockets)
                    SendText(s, "X-Slow-" + std::to_string(line) + ": 1\r\n");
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

// The status line of a whole request on its own connection, or empty when none came.
std::string askOnce(int port, const std::string &request)
{
    const std::string got = Ask(port, request);
    return got.substr(0, got.find("\r\n"));
}

bool closedByServer(int s)
{
    std::string got;
    return ReadAnswer(s, got);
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

TEST(StoreLoadTest, AHeadWhoseFirstLinesFillEightKilobytesStillHasTheDeadline)
{
    StoreFixture store;
    store.Server().SetHeadDeadline(500);
    std::string fill;
    for (int i = 0; i < 100; ++i)
        fill += "X-Fill-" + std::to_string(1000 + i) + ": " + std::string(88, 'v') + "\r\n";
    Tricklers slow(store.Server().Port(), 1, fill);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_TRUE(closedByServer(slow.first())) << "the trickle after the first 8 KiB renewed the wait";
}
