#include "platform/tick/Tick.h"
#include <QTimer>
#include <atomic>
#include <thread>
#include <stdexcept>
#include <gtest/gtest.h>

TEST(RunAside, EventsRunWhileTheWorkRuns)
{
    // The work ends only once a timer of this thread has fired, so the wait must process events.
    std::atomic<bool> fired{false};
    QTimer::singleShot(0, [&] { fired = true; });
    bool ended = false;
    Tick::RunAside([&] {
        while (!fired)
            std::this_thread::yield();
        ended = true;
    });
    EXPECT_TRUE(ended);
}

TEST(RunAside, NestedWaitsEachEndWithTheirWork)
{
    // A handler run inside the outer wait waits for work of its own; the outer work ends only
    // after the inner wait is over.
    std::atomic<bool> innerOver{false};
    bool innerEnded = false;
    QTimer::singleShot(0, [&] {
        Tick::RunAside([&] { innerEnded = true; });
        innerOver = true;
    });
    Tick::RunAside([&] {
        while (!innerOver)
            std::this_thread::yield();
    });
    EXPECT_TRUE(innerEnded);
}

TEST(RunAside, AnExceptionOfTheWorkIsRaisedHere)
{
    EXPECT_THROW(Tick::RunAside([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
}
