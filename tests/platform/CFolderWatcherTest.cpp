// CFolderWatcher: changes of every kind are seen and coalesced, a stop ends waits from another
// thread, and an unwatchable or vanished folder falls back to time-outs.
#include "platform/CFolderWatcher.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

using EWaitResult = CFolderWatcher::EWaitResult;

// Generous: a change is seen at once; the limit only keeps a failing test from hanging.
constexpr int kLongWait = 10000;

// The fixture is built anew for each test, so no test sees changes made in another's folder.
class CFolderWatcherTest : public ::testing::Test
{
protected:
    TempFolder m_folder;
};

TEST_F(CFolderWatcherTest, SeesEveryKindOfChange)
{
    struct Case
    {
        const char* name;
        // Runs before the watcher starts, so its effects must not be reported; `change` runs after
        // the start and must be.
        std::function<void()> prepare;
        std::function<void()> change;
    } cases[] = {
        {"create", [] {}, [&] { WriteTextFile(m_folder / "residuals.dat", "x"); }},
        {"append", [&] { WriteTextFile(m_folder / "residuals.dat", "x"); },
         [&] { std::ofstream(m_folder / "residuals.dat", std::ios::app) << "more"; }},
        {"delete", [&] { WriteTextFile(m_folder / "stop.dat", "TF"); },
         [&] { std::filesystem::remove(m_folder / "stop.dat"); }},
        {"rename", [&] { WriteTextFile(m_folder / "a.tmp", "x"); },
         [&] { std::filesystem::rename(m_folder / "a.tmp", m_folder / "a.dat"); }},
        {"new folder", [] {}, [&] { std::filesystem::create_directory(m_folder / "sub"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so it is made afresh; otherwise "append" would begin with
        // the file that "create" left.
        std::filesystem::remove_all(m_folder.Path());
        std::filesystem::create_directory(m_folder.Path());
        c.prepare();
        CFolderWatcher watcher;
        ASSERT_TRUE(watcher.Start(m_folder.Path().c_str())) << watcher.GetError();
        EXPECT_TRUE(watcher.IsWatching());
        // Nothing is pending yet, which shows that the set-up went unreported and that the next
        // result comes from the change alone.
        EXPECT_EQ(watcher.Wait(0), EWaitResult::Timeout);
        c.change();
        EXPECT_EQ(watcher.Wait(kLongWait), EWaitResult::Changed);
        // Everything queued so far counted as that one change.
        EXPECT_EQ(watcher.Wait(0), EWaitResult::Timeout);
    }
}

TEST_F(CFolderWatcherTest, StopEndsAWaitOnAnotherThread)
{
    CFolderWatcher watcher;
    ASSERT_TRUE(watcher.Start(m_folder.Path().c_str())) << watcher.GetError();
    // Starts as a value the test does not expect, so Stopped can come just from the waiter. It is
    // read after the join, which makes the plain variable enough.
    EWaitResult result = EWaitResult::Timeout;
    std::thread waiter([&] { result = watcher.Wait(INFINITE); });
    // May come before the other thread has entered Wait; as the stop persists, the wait ends in
    // either order.
    watcher.Stop();
    waiter.join();
    EXPECT_EQ(result, EWaitResult::Stopped);
    // The stop wins over pending changes and stays until the next start.
    WriteTextFile(m_folder / "residuals.dat", "x");
    EXPECT_EQ(watcher.Wait(0), EWaitResult::Stopped);
    ASSERT_TRUE(watcher.Start(m_folder.Path().c_str()));
    // Restarting clears the stop and does not report the file written before it.
    EXPECT_EQ(watcher.Wait(0), EWaitResult::Timeout);
}

TEST_F(CFolderWatcherTest, UnwatchableFolderOnlyTimesOut)
{
    const std::string missing = m_folder / "none";
    CFolderWatcher watcher;
    EXPECT_FALSE(watcher.Start(missing.c_str()));
    // Find gives -1 when the text is absent, so the message must contain the folder's path.
    EXPECT_NE(watcher.GetError().Find(missing.c_str()), -1) << watcher.GetError();
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_EQ(watcher.Wait(0), EWaitResult::Timeout);

    EWaitResult result = EWaitResult::Timeout;
    // Even with no folder to watch, an endless wait must block until Stop and not return Timeout.
    std::thread waiter([&] { result = watcher.Wait(INFINITE); });
    watcher.Stop();
    waiter.join();
    EXPECT_EQ(result, EWaitResult::Stopped);
}

TEST_F(CFolderWatcherTest, VanishedFolderEndsTheWatch)
{
    const std::string run = m_folder / "run";
    std::filesystem::create_directory(run);
    CFolderWatcher watcher;
    ASSERT_TRUE(watcher.Start(run.c_str())) << watcher.GetError();
    std::filesystem::remove(run);
    // Removing the watched folder itself counts as one last change; after it the watcher behaves
    // like one that could not start.
    EXPECT_EQ(watcher.Wait(kLongWait), EWaitResult::Changed);
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_EQ(watcher.Wait(0), EWaitResult::Timeout);
}
