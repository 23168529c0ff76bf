// CEvent: manual and auto reset, initial state, and waking waiters on other threads.
#include "platform/CEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Polls events with zero-length waits, which report the state without blocking, and then releases
// threads held in INFINITE waits. The single-threaded cases pin down what ends a signal: Reset for
// a manual event, the successful wait itself for an automatic one. The threaded cases count
// released waiters in an atomic and join the threads before the final count.
TEST(CEventTest, ManualResetStaysSetUntilReset)
{
    CEvent event(false, true);
    EXPECT_TRUE(event.IsManualReset());
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(CEventTest, AutoResetIsConsumedByOneWait)
{
    CEvent event;
    EXPECT_FALSE(event.IsManualReset());
    event.Set();
    event.Set(); // not counted: still one release
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(CEventTest, InitialState)
{
    for (const bool manual : {false, true})
    {
        SCOPED_TRACE(manual ? "manual reset" : "auto reset");
        CEvent set(true, manual);
        EXPECT_TRUE(set.Wait(0));
        // The first wait used up an automatic event's signal, so this one succeeds just for manual
        // reset.
        EXPECT_EQ(set.Wait(0), manual);
        CEvent unset(false, manual);
        EXPECT_FALSE(unset.Wait(0));
    }
}

TEST(CEventTest, ManualResetReleasesEveryWaiter)
{
    CEvent go(false, true);
    std::atomic<int> released = 0;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back(
            [&]
            {
                if (go.Wait(INFINITE))
                    ++released;
            });
    // This may run before some threads reach Wait; the event stays set, so latecomers pass too.
    go.Set();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released, 3);
}

TEST(CEventTest, AutoResetReleasesOneWaiterPerSet)
{
    CEvent request;
    CEvent done;
    std::atomic<int> released = 0;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back(
            [&]
            {
                ASSERT_TRUE(request.Wait(INFINITE));
                ++released;
                done.Set();
            });
    request.Set();
    ASSERT_TRUE(done.Wait(INFINITE));
    // The count rises before done is set, and the other thread needs a second Set, so exactly 1 is
    // seen here.
    EXPECT_EQ(released, 1);
    request.Set();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(request.Wait(0));
}
