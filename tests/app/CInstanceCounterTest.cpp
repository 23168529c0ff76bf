// CInstanceCounter: the count of running copies in a shared block of a unique name per test:
// a second copy sees 2, the end takes one off, a count left too high is repaired by the
// system's number of running copies, and a lock left by a copy that died is taken over.
#include "app/CInstanceCounter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

namespace
{
CString UniqueBlockName()
{
    static std::atomic<int> serial{0};
    return FormatString("SorvikTest-%d-%d", static_cast<int>(getpid()), serial++);
}

TEST(CInstanceCounterTest, BlockNamesAndSizes)
{
    EXPECT_STREQ(kSorvikSharedBlockName, "Sorvik-Shared-Data");
    EXPECT_EQ(kSorvikSharedBlockSize, 8);
    EXPECT_STREQ(kQuenvaleSharedBlockName, "Quenvale-Shared-Data");
    EXPECT_EQ(kQuenvaleSharedBlockSize, 4);
}

TEST(CInstanceCounterTest, CorrectionRule)
{
    const struct
    {
        int counted;
        std::optional<int> running;
        int expected;
    } cases[] = {
        {1, std::nullopt, 1}, // no snapshot: plain increment
        {1, 0, 1},            // an empty snapshot says nothing
        {2, 2, 2},
        {5, 2, 2}, // crashed copies left the count too high
        {1, 3, 3}, // copies started under another block state
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.counted);
        EXPECT_EQ(CInstanceCounter::CorrectedCount(c.counted, c.running), c.expected);
    }
}

TEST(CInstanceCounterTest, SecondCopySeesTwoAndEndsCountDown)
{
    const CString name = UniqueBlockName();
    CInstanceCounter first(name, kSorvikSharedBlockSize);
    CInstanceCounter second(name, kSorvikSharedBlockSize);
    ASSERT_TRUE(first.CountStart(1)) << first.GetError().GetString();
    EXPECT_EQ(first.GetCount(), 1);
    ASSERT_TRUE(second.CountStart(2));
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(second.GetCount(), 2);
    // The solver-run counter is shared too.
    EXPECT_EQ(first.AddSolverRuns(1), 1);
    EXPECT_EQ(second.AddSolverRuns(1), 2);
    second.CountEnd();
    EXPECT_FALSE(second.IsCounted());
    EXPECT_EQ(first.GetCount(), 1);
    second.CountEnd(); // harmless twice
    EXPECT_EQ(first.GetCount(), 1);
}

TEST(CInstanceCounterTest, StaleCountIsRepairedBySnapshot)
{
    const CString name = UniqueBlockName();
    CInstanceCounter first(name, kSorvikSharedBlockSize);
    ASSERT_TRUE(first.CountStart(std::nullopt));
    CSharedCounter crashed;
    ASSERT_TRUE(crashed.Open(name, kSorvikSharedBlockSize));
    crashed.Add(0, 3); // three copies that died without counting down
    EXPECT_EQ(first.GetCount(), 5);

    CInstanceCounter next(name, kSorvikSharedBlockSize);
    ASSERT_TRUE(next.CountStart(2));
    EXPECT_EQ(next.GetCount(), 2);
}

TEST(CInstanceCounterTest, NoSnapshotCountsPlainly)
{
    const CString name = UniqueBlockName();
    CInstanceCounter first(name, kSorvikSharedBlockSize);
    CInstanceCounter second(name, kSorvikSharedBlockSize);
    ASSERT_TRUE(first.CountStart(std::nullopt));
    ASSERT_TRUE(second.CountStart(0));
    EXPECT_EQ(second.GetCount(), 2);
}

TEST(CInstanceCounterTest, LockOfACopyThatDiedIsTakenOver)
{
    const CString name = UniqueBlockName();
    CInstanceCounter first(name, kSorvikSharedBlockSize);
    ASSERT_TRUE(first.CountStart(1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A copy that starts, takes the lock and dies holding it.
        auto* counter = new CSharedCounter;
        if (!counter->Open(name, kSorvikSharedBlockSize))
            _exit(2);
        new CSharedCounter::CLock(*counter);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The dead copy's count stays until the next start repairs it; the lock does not block.
    CInstanceCounter next(name, kSorvikSharedBlockSize);
    ASSERT_TRUE(next.CountStart(2));
    EXPECT_EQ(next.GetCount(), 2);
    next.CountEnd();
    EXPECT_EQ(first.GetCount(), 1);
    // The dead copy stays attached, so the block outlives the test unless removed here.
    shm_unlink(CSharedCounter::SharedName(name));
}

TEST(CInstanceCounterTest, ABlockLeftByACopyThatDiedGoesWithTheLastCopy)
{
    const CString name = UniqueBlockName();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A copy that starts and dies without counting down.
        auto* counter = new CInstanceCounter(name, kSorvikSharedBlockSize);
        _exit(counter->CountStart(1) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The next start is the only copy running; when it ends, the block goes.
    {
        CInstanceCounter next(name, kSorvikSharedBlockSize);
        ASSERT_TRUE(next.CountStart(1));
        EXPECT_EQ(next.GetCount(), 1);
    }
    const int fd = shm_open(CSharedCounter::SharedName(name), O_RDWR, 0600);
    EXPECT_LT(fd, 0) << "the block outlived the last copy";
    if (fd >= 0)
    {
        close(fd);
        shm_unlink(CSharedCounter::SharedName(name));
    }
}

TEST(CInstanceCounterTest, BlockOfAnotherSizeIsRefused)
{
    const CString name = UniqueBlockName();
    CInstanceCounter viewer(name, kQuenvaleSharedBlockSize);
    ASSERT_TRUE(viewer.CountStart(1));
    CInstanceCounter modeller(name, kSorvikSharedBlockSize);
    EXPECT_FALSE(modeller.CountStart(1));
    EXPECT_FALSE(modeller.GetError().IsEmpty());
    EXPECT_EQ(modeller.GetCount(), 0);
    EXPECT_EQ(viewer.GetCount(), 1);
}
} // namespace
