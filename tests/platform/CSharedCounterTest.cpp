// CSharedCounter: counting within one process and across processes started together, the
// block's lifetime, refused sizes and names, and a lock left by a killed process.
#include "platform/CSharedCounter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace
{
// Runs `body` in a forked child, which ends with its result as exit code.
pid_t Fork(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

int ExitCodeOf(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool BlockExists(const CString& baseName)
{
    const int fd = shm_open(CSharedCounter::SharedName(baseName), O_RDONLY, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// A blocking read of one byte; false at end of file.
bool ReadByte(int fd)
{
    char byte = 0;
    return read(fd, &byte, 1) == 1;
}
} // namespace

class CSharedCounterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Never the real programs' blocks: a name of this test process only.
        m_name = FormatString("SorvikTest-%d-%s", static_cast<int>(getpid()),
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { shm_unlink(CSharedCounter::SharedName(m_name)); }

    CString m_name;
};

TEST_F(CSharedCounterTest, NameCarriesTheUser)
{
    EXPECT_EQ(CSharedCounter::SharedName("Sorvik-Shared-Data"),
              FormatString("/Sorvik-Shared-Data-%u", static_cast<unsigned>(geteuid())));
}

TEST_F(CSharedCounterTest, OpenCountsCloseUncountsAndTheLastRemovesTheBlock)
{
    CSharedCounter first, second;
    ASSERT_TRUE(first.Open(m_name, 8)) << first.GetError();
    EXPECT_TRUE(first.IsOpen());
    EXPECT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.GetValue(1), 0);
    ASSERT_TRUE(second.Open(m_name, 8)) << second.GetError();
    EXPECT_EQ(first.GetCount(), 2);

    // The second counter is shared too.
    EXPECT_EQ(second.Add(1, 1), 1);
    EXPECT_EQ(first.Add(1, 1), 2);
    EXPECT_EQ(second.GetValue(1), 2);
    {
        CSharedCounter::CLock lock(first);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_FALSE(lock.TookOverAbandoned());
        lock.Set(1, lock.Get(1) - 2);
    }
    EXPECT_EQ(second.GetValue(1), 0);

    // A count corrected below the number of openers does not remove the block while it is
    // still open somewhere.
    {
        CSharedCounter::CLock lock(first);
        lock.Set(0, 1);
    }
    second.Close();
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(first.GetCount(), 0);
    EXPECT_TRUE(BlockExists(m_name));
    first.Close();
    first.Close();
    EXPECT_FALSE(BlockExists(m_name));

    // A new block starts from zeros.
    ASSERT_TRUE(first.Open(m_name, 8));
    first.Add(1, 7);
    first.Close();
    ASSERT_TRUE(first.Open(m_name, 8));
    EXPECT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.GetValue(1), 0);
}

TEST_F(CSharedCounterTest, RefusesBadSizesAndNames)
{
    struct Case
    {
        CString name;
        int size;
        const char* reason;
    } cases[] = {
        {m_name, 0, "size"},    {m_name, 2, "size"}, {m_name, 6, "size"},
        {m_name, 8192, "size"}, {"", 4, "name"},     {"a/b", 4, "name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.size);
        CSharedCounter counter;
        EXPECT_FALSE(counter.Open(c.name, c.size));
        EXPECT_FALSE(counter.IsOpen());
        EXPECT_NE(counter.GetError().Find(c.reason), -1) << counter.GetError();
    }
}

TEST_F(CSharedCounterTest, BlockOfAnotherSizeIsRefused)
{
    CSharedCounter modeller, other;
    ASSERT_TRUE(modeller.Open(m_name, 8));
    EXPECT_FALSE(other.Open(m_name, 4));
    EXPECT_NE(other.GetError().Find("another size"), -1) << other.GetError();
    EXPECT_EQ(modeller.GetCount(), 1);
}

TEST_F(CSharedCounterTest, ProcessesStartingTogetherAreEachCountedOnce)
{
    constexpr int kChildren = 6;
    int go[2], ready[2], release[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kChildren; ++i)
        children.push_back(Fork(
            [&]
            {
                close(go[1]);
                close(release[1]);
                ReadByte(go[0]); // all start at once, when the parent closes the pipe
                CSharedCounter counter;
                if (!counter.Open(m_name, 8))
                    return 1;
                counter.Add(1, 1);
                if (write(ready[1], "r", 1) != 1)
                    return 2;
                ReadByte(release[0]);
                counter.Close();
                return 0;
            }));
    close(go[0]);
    close(go[1]);
    close(release[0]);
    close(ready[1]);
    for (int i = 0; i < kChildren; ++i)
        ASSERT_TRUE(ReadByte(ready[0]));

    CSharedCounter counter;
    ASSERT_TRUE(counter.Open(m_name, 8)) << counter.GetError();
    EXPECT_EQ(counter.GetCount(), kChildren + 1);
    EXPECT_EQ(counter.GetValue(1), kChildren);

    close(release[1]);
    for (const pid_t child : children)
        EXPECT_EQ(ExitCodeOf(child), 0);
    close(ready[0]);
    EXPECT_EQ(counter.GetCount(), 1);
    counter.Close();
    EXPECT_FALSE(BlockExists(m_name));
}

TEST_F(CSharedCounterTest, LockOfAKilledHolderIsTakenOver)
{
    CSharedCounter counter;
    ASSERT_TRUE(counter.Open(m_name, 4)) << counter.GetError();
    int locked[2], never[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(never), 0);
    const pid_t child = Fork(
        [&]
        {
            CSharedCounter own;
            if (!own.Open(m_name, 4))
                return 1;
            CSharedCounter::CLock lock(own);
            if (write(locked[1], "L", 1) != 1)
                return 2;
            ReadByte(never[0]); // holds the lock until killed
            return 3;
        });
    close(locked[1]);
    ASSERT_TRUE(ReadByte(locked[0]));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    {
        CSharedCounter::CLock lock(counter);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.TookOverAbandoned());
        // The killed process never uncounted itself.
        EXPECT_EQ(lock.Get(0), 2);
        lock.Set(0, 1);
    }
    // The lock works as usual afterwards.
    CSharedCounter::CLock again(counter);
    EXPECT_TRUE(again.IsLocked());
    EXPECT_FALSE(again.TookOverAbandoned());
    close(locked[0]);
    close(never[0]);
    close(never[1]);
}
