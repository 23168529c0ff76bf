// CMutex and CSingleLock: re-entry by the holder, exclusion of other threads with time-outs,
// and release by the scoped lock.
#include "platform/CMutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Whether another thread can take the mutex right now.
bool FreeForOthers(CMutex& mutex)
{
    bool taken = false;
    std::thread other(
        [&]
        {
            taken = mutex.Lock(0);
            if (taken)
                mutex.Unlock();
        });
    other.join();
    return taken;
}
} // namespace

TEST(CMutexTest, HolderMayLockAgain)
{
    CMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock(0));
    mutex.Unlock();
    EXPECT_FALSE(FreeForOthers(mutex));
    mutex.Unlock();
    EXPECT_TRUE(FreeForOthers(mutex));
}

TEST(CMutexTest, OtherThreadWaitsUntilReleased)
{
    CMutex mutex;
    CSingleLock lock(&mutex, true);
    ASSERT_TRUE(lock.IsLocked());
    bool taken = false;
    std::thread other(
        [&]
        {
            taken = mutex.Lock(INFINITE);
            mutex.Unlock();
        });
    lock.Unlock();
    other.join();
    EXPECT_TRUE(taken);
}

TEST(CMutexTest, SingleLockHoldsForItsScope)
{
    CMutex mutex;
    {
        CSingleLock lock(&mutex);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(FreeForOthers(mutex));
        ASSERT_TRUE(lock.Lock());
        ASSERT_TRUE(lock.Lock()); // already held: not taken twice
        EXPECT_FALSE(FreeForOthers(mutex));
        lock.Unlock();
        EXPECT_TRUE(FreeForOthers(mutex));
        ASSERT_TRUE(lock.Lock(0));
    }
    EXPECT_TRUE(FreeForOthers(mutex));
}
