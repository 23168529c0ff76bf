// CThread: the cooperative stop, waiting for the end, restarting, and exceptions kept on the
// worker's side.
#include "platform/CThread.h"

#include "platform/CEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Small lambdas run on a worker while the test thread checks what the CThread reports before,
// during and after the run. Where state is checked mid-run, a CEvent first holds the test or the
// body at a known point, so the answer does not depend on scheduling. Results that a body writes
// into captured locals are read after the worker has ended.
TEST(CThreadTest, ProcedureRunsUntilAskedToStop)
{
    CThread thread;
    CEvent started;
    int polls = 0;
    ASSERT_TRUE(thread.Start(
        [&](CThread& self)
        {
            started.Set();
            while (!self.WaitForStop(10))
                ++polls;
        }));
    ASSERT_TRUE(started.Wait(INFINITE));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsStopRequested());
    EXPECT_FALSE(thread.Wait(0));
    thread.RequestStop();
    EXPECT_TRUE(thread.IsStopRequested());
    ASSERT_TRUE(thread.Wait(INFINITE));
    EXPECT_FALSE(thread.IsRunning());
    thread.Join();
    EXPECT_TRUE(thread.GetFailure().IsEmpty());
}

TEST(CThreadTest, DestructionStopsAndJoins)
{
    // Declared outside the inner block because the worker writes it while `thread` is being
    // destroyed.
    bool stopped = false;
    {
        CThread thread;
        CEvent started;
        ASSERT_TRUE(thread.Start(
            [&](CThread& self)
            {
                started.Set();
                // Nothing here calls RequestStop, so this endless wait can return true only
                // through the destructor's own stop request.
                stopped = self.WaitForStop(INFINITE);
            }));
        ASSERT_TRUE(started.Wait(INFINITE));
    }
    EXPECT_TRUE(stopped);
}

TEST(CThreadTest, StartsAgainOnlyAfterTheEnd)
{
    CThread thread;
    CEvent release;
    int runs = 0;
    const auto body = [&](CThread&)
    {
        ++runs;
        ASSERT_TRUE(release.Wait(INFINITE));
    };
    ASSERT_TRUE(thread.Start(body));
    // Refused for certain, not by luck: the first body cannot end before `release` is set.
    EXPECT_FALSE(thread.Start(body));
    release.Set();
    ASSERT_TRUE(thread.Wait());
    // A new run starts with a clear stop request.
    thread.RequestStop();
    ASSERT_TRUE(thread.Start(body));
    EXPECT_FALSE(thread.IsStopRequested());
    release.Set();
    thread.Join();
    // Two, not three: the refused Start never ran the body.
    EXPECT_EQ(runs, 2);
}

TEST(CThreadTest, ExceptionEndsTheProcedureButNotTheProgram)
{
    CThread thread;
    ASSERT_TRUE(thread.Start([](CThread&) { throw std::runtime_error("monitor file damaged"); }));
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetFailure(), "monitor file damaged");
}

TEST(CThreadTest, JoinWithoutStartIsHarmless)
{
    CThread thread;
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.Wait(0));
    EXPECT_FALSE(thread.WaitForStop(0));
}
