// The local back end of the solver starters: a run in the task folder with the run list as its
// input and the console appended to, the end told once to the sink from the watcher, busy while
// it runs, the refusals that start nothing, and the files in and out of the task folder.
#include "solver/run/CLocalSolverStarter.h"

#include "solver/run/SolverServerSettings.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// The ends told, from the watcher's thread.
class CRecordingSink : public ISolverEvents
{
public:
    void OnSolverEvent(int code) override
    {
        std::lock_guard lock(m_mutex);
        m_codes.push_back(code);
        m_told.notify_all();
    }
    /// The codes told once the first came, or none after ten seconds.
    std::vector<int> WaitForEnd()
    {
        std::unique_lock lock(m_mutex);
        m_told.wait_for(lock, std::chrono::seconds(10), [this] { return !m_codes.empty(); });
        return m_codes;
    }
    std::vector<int> Codes()
    {
        std::lock_guard lock(m_mutex);
        return m_codes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_told;
    std::vector<int> m_codes;
};

class CLocalSolverStarterTest : public ::testing::Test
{
protected:
    /// A solver script beside the task folder; `body` runs in the task folder.
    CString MakeSolver(const std::string& body)
    {
        const std::string path = m_programs / "Solver";
        WriteTextFile(path, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
        return path.c_str();
    }

    TempFolder m_task{"local-starter-task"};
    TempFolder m_programs{"local-starter-programs"};
    TempFolder m_elsewhere{"local-starter-elsewhere"};
};
} // namespace

TEST_F(CLocalSolverStarterTest, RunsInTheTaskFolderAndTellsTheEndOnce)
{
    const std::string go = m_programs / "go";
    const CString solver = MakeSolver("echo \"in=$(pwd) args=$* env=$SOLVER_TEST\"\ncat\n"
                                      "while [ ! -e '" +
                                      go + "' ]; do sleep 0.05; done\n");
    WriteTextFile(m_task / "batch.dat", "the run list\n");
    WriteTextFile(m_task / "output.dat", "head line\n");
    // A task folder named with its separator is the same folder.
    CLocalSolverStarter starter((m_task.Path().string() + "/").c_str());
    EXPECT_EQ(starter.GetTaskFolder(), m_task.Path().c_str());
    std::atomic<int> held{0};
    TLocalSolverStart options;
    options.arguments = {"-p1"};
    options.environment = {{"SOLVER_TEST", "seen"}};
    options.monitorFile = "residuals.dat";
    options.held = [&held]
    {
        ++held;
        return std::shared_ptr<CMonitorFeed>();
    };
    starter.SetStartOptions(options);
    CRecordingSink sink;
    ASSERT_EQ(starter.Start(solver, "batch.dat", "output.dat", 1, &sink), 0)
        << starter.GetErrorText(kServerErrorStart);
    EXPECT_EQ(held.load(), 1);
    EXPECT_EQ(starter.IsBusy(), 1);
    EXPECT_EQ(starter.Start(solver, "batch.dat", "output.dat", 1, &sink), kServerErrorBusy)
        << "one run at a time";
    EXPECT_EQ(held.load(), 1);
    EXPECT_TRUE(sink.Codes().empty());

    WriteTextFile(go, "");
    EXPECT_EQ(sink.WaitForEnd(), std::vector<int>{0});
    EXPECT_EQ(starter.IsBusy(), 0);
    EXPECT_EQ(starter.Finish(), 0);
    EXPECT_EQ(ReadTextFile(m_task / "output.dat"),
              "head line\nin=" + m_task.Path().string() + " args=-p1 env=seen\nthe run list\n");
    EXPECT_EQ(sink.Codes(), std::vector<int>{0});
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    CString name;
    EXPECT_EQ(starter.GetServerName(name), 0);
    EXPECT_EQ(name, host);
}

TEST_F(CLocalSolverStarterTest, ProgramThatCannotStartStartsNothing)
{
    const struct
    {
        const char* name;
        CString program;
    } cases[] = {
        {"no program found", ""},
        {"program missing", (m_programs / "missing").c_str()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLocalSolverStarter starter(m_task.Path().c_str());
        bool held = false;
        TLocalSolverStart options;
        options.held = [&held]
        {
            held = true;
            return std::shared_ptr<CMonitorFeed>();
        };
        starter.SetStartOptions(options);
        CRecordingSink sink;
        const int code = starter.Start(c.program, "batch.dat", "output.dat", 1, &sink);
        EXPECT_EQ(code, kServerErrorStart);
        EXPECT_FALSE(starter.GetErrorText(code).empty());
        EXPECT_FALSE(held);
        EXPECT_EQ(starter.IsBusy(), 0);
        EXPECT_TRUE(sink.Codes().empty());
    }
}

TEST_F(CLocalSolverStarterTest, FilesGoInAndOutOfTheTaskFolderWhole)
{
    CLocalSolverStarter starter(m_task.Path().c_str());
    WriteTextFile(m_elsewhere / "grid.dat", "grid");
    WriteTextFile(m_task / "task.dat", "already there");
    // A file of the task folder itself stays what it is.
    EXPECT_EQ(starter.PutFiles({(m_elsewhere / "grid.dat").c_str(), (m_task / "task.dat").c_str()}),
              0);
    EXPECT_EQ(ReadTextFile(m_task / "grid.dat"), "grid");
    EXPECT_EQ(ReadTextFile(m_task / "task.dat"), "already there");

    WriteTextFile(m_task / "stop.dat", "TFT-and-more");
    EXPECT_EQ(starter.WriteTaskFile("stop.dat", "TF"), 0);
    EXPECT_EQ(ReadTextFile(m_task / "stop.dat"), "TF");

    EXPECT_EQ(starter.GetFiles({"grid.dat", "stop.dat"}, m_elsewhere.Path().c_str()), 0);
    EXPECT_EQ(ReadTextFile(m_elsewhere / "stop.dat"), "TF");
    const int missing = starter.GetFiles({"task.plt"}, m_elsewhere.Path().c_str());
    EXPECT_EQ(missing, kServerErrorTransfer);
    EXPECT_NE(starter.GetErrorText(missing).find("task.plt"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_elsewhere / "task.plt"));
    EXPECT_EQ(starter.PutFiles({(m_elsewhere / "absent").c_str()}), kServerErrorTransfer);
}
