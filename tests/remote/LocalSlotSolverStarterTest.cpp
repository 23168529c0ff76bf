// This computer's slots as solver servers: the slot names the settings allow, a tiny run of
// the stand-in solver in a slot's task folder through the landed starter program (busy while
// its folder's lock is held, the stop request, the results fetched), and the search that lists
// the slots. No daemon is needed.
#include "tests/platform/CScopedEnvironment.h"
#include "tests/platform/TempFolder.h"
#include "tests/remote/RemoteTestRun.h"

#include "solver/run/CLocalSlotSolverStarter.h"
#include "solver/run/SolverServerSettings.h"
#include "solver/run/SolverServers.h"
#include "solver/run/SolverStopRequest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

// Points the process-wide server settings at a temporary folder for the length of each test, so
// slots, locks and results stay out of the real task folder. The run tests take one path: create
// the starter for a slot name, put files from "up" into the slot's task folder, start, wait on the
// sink, then finish; the first of them also fetches the results into "down".
class LocalSlotSolverStarterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything is replaced, because TearDown puts this copy back for whatever
        // test runs next in the process.
        m_previous = GetSolverServerSettings();
        m_local = m_temp.Path();
        fs::create_directories(m_local / "up");
        fs::create_directories(m_local / "down");
        TSolverServerSettings settings;
        // Nothing creates this file, so the search finds no ssh servers and its result holds the
        // slots alone.
        settings.sshConfig = (m_local / "no_ssh_config").c_str();
        settings.localStarterProgram = SORVIK_STARTER_PROGRAM;
        settings.localTaskFolder = (m_local / "slots").c_str();
        // With three slots local:3 is the last name accepted and local:4 the first refused.
        settings.localSlots = 3;
        SetSolverServerSettings(settings);
    }
    void TearDown() override { SetSolverServerSettings(m_previous); }

    // A failure here is recorded but does not end the test, so the result has to be checked for
    // null before it is used.
    std::unique_ptr<ISolverStarter> Create(const char* name)
    {
        std::unique_ptr<ISolverStarter> starter;
        std::string reason;
        EXPECT_EQ(CreateRemoteSolverStarter(name, starter, &reason), 0) << reason;
        return starter;
    }

    TempFolder m_temp{"local-slots"};
    fs::path m_local;
    TSolverServerSettings m_previous;
};

TEST_F(LocalSlotSolverStarterTest, OnlyTheSlotsOfTheSettingsAreServers)
{
    struct TCase
    {
        const char* name;
        int code;
    } cases[] = {
        {"local:1", 0},
        {"local:3", 0},
        {"local:4", kServerErrorNoAnswer}, // beyond the setting
        {"local:0", kServerErrorNoAnswer},
        {"local:01", kServerErrorNoAnswer}, // one name for one slot
        {"local:-1", kServerErrorNoAnswer},
        {"local:x", kServerErrorNoAnswer},
        {"local:", kServerErrorNoAnswer},
        {"local:1/../2", kServerErrorNoAnswer},
        {"locale:1", kServerErrorUnknownKind},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ISolverStarter> starter;
        std::string reason;
        EXPECT_EQ(CreateRemoteSolverStarter(c.name, starter, &reason), c.code) << reason;
        // The pointer is filled exactly when the code is 0: local:3 yields a starter, local:4
        // leaves it null.
        EXPECT_EQ(starter != nullptr, c.code == 0);
    }
    std::unique_ptr<ISolverStarter> slot = Create("local:2");
    ASSERT_NE(slot, nullptr);
    // The slot's number names its folder under localTaskFolder, and creating the starter is enough
    // to make that folder.
    EXPECT_EQ(fs::path(slot->GetTaskFolder().str()), m_local / "slots/slot-2");
    EXPECT_TRUE(fs::is_directory(m_local / "slots/slot-2"));
    // The slots' folder is this user's alone.
    EXPECT_EQ(fs::status(m_local / "slots").permissions() & fs::perms::all, fs::perms::owner_all);

    // Without its starter program a slot cannot run anything.
    TSolverServerSettings settings = GetSolverServerSettings();
    // Only the program path changes, so local:1, accepted above, now fails for this reason alone,
    // and the reason text names the missing program.
    settings.localStarterProgram = (m_local / "no-starter").c_str();
    SetSolverServerSettings(settings);
    std::unique_ptr<ISolverStarter> none;
    std::string reason;
    EXPECT_EQ(CreateRemoteSolverStarter("local:1", none, &reason), kServerErrorNoStarter);
    EXPECT_NE(reason.find("no-starter"), std::string::npos) << reason;
}

TEST_F(LocalSlotSolverStarterTest, TinyRunGoesThroughTheSlotAndComesBack)
{
    std::unique_ptr<ISolverStarter> starter = Create("local:1");
    ASSERT_NE(starter, nullptr);
    const std::string folder = starter->GetTaskFolder().str();
    ASSERT_EQ(starter->PutFiles(WriteTinyHeatCase(m_local / "up")), 0);
    ASSERT_EQ(starter->WriteTaskFile("batch.dat", RunListIn(folder)), 0);
    EXPECT_EQ(ReadText(fs::path(folder) / "batch.dat"), RunListIn(folder));
    EXPECT_EQ(starter->IsBusy(), 0);

    // While anybody holds the folder's lock (as a running start does) the slot is busy and a
    // start is refused; the other slots stay free.
    {
        // O_CREAT is needed because no start has run in this slot yet. A flock belongs to the open
        // file description, so this one conflicts with the starter's own attempt even within the
        // same process.
        const int lock =
            ::open((fs::path(folder) / "starter.lock").c_str(), O_RDWR | O_CREAT, 0644);
        // LOCK_NB makes the test fail at once instead of hanging if the lock is already taken.
        ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        EXPECT_NE(starter->IsBusy(), 0);
        CEndSink refused;
        EXPECT_EQ(starter->Start("solver.exe", "batch.dat", "output.dat", 1, &refused),
                  kServerErrorBusy);
        EXPECT_EQ(Create("local:2")->IsBusy(), 0);
        ::close(lock);
        // A refused start reports no end to its sink; the returned code is the only answer.
        EXPECT_EQ(refused.Count(), 0);
    }

    CEndSink sink;
    ASSERT_EQ(starter->Start("solver.exe", "batch.dat", "output.dat", 1, &sink), 0)
        << starter->GetErrorText(kServerErrorStart);
    // An empty value means no end arrived within the limit, which is different from an end with
    // code 0.
    const std::optional<int> code = sink.WaitForEnd(240);
    ASSERT_TRUE(code.has_value());
    // A positive code is the normal end of this run; 0 is what a stopped run gives in the next
    // test.
    EXPECT_GT(*code, 0) << ReadText(fs::path(folder) / "output.dat");
    EXPECT_EQ(starter->Finish(), 0);
    EXPECT_EQ(starter->IsBusy(), 0);
    ASSERT_EQ(starter->GetFiles({"task.plt", "output.dat"}, (m_local / "down").c_str()), 0);
    EXPECT_FALSE(ReadText(m_local / "down/task.plt").empty());
    EXPECT_EQ(ReadText(m_local / "down/task.plt"), ReadText(fs::path(folder) / "task.plt"));
    // Counted last, so a second end reported during Finish or the fetch would show up too.
    EXPECT_EQ(sink.Count(), 1);
}

TEST_F(LocalSlotSolverStarterTest, AStopRequestInTheSlotEndsTheRunUnconverged)
{
    std::unique_ptr<ISolverStarter> starter = Create("local:3");
    ASSERT_NE(starter, nullptr);
    const std::string folder = starter->GetTaskFolder().str();
    ASSERT_EQ(starter->PutFiles(WriteTinyHeatCase(m_local / "up")), 0);
    ASSERT_EQ(starter->WriteTaskFile("batch.dat", RunListIn(folder)), 0);
    // Written before the start, so the request is already waiting when the solver runs and the
    // outcome does not depend on timing.
    ASSERT_EQ(starter->WriteTaskFile(SolverStopRequest::kFileName,
                                     SolverStopRequest::RemoteStop().Format()),
              0);
    CEndSink sink;
    ASSERT_EQ(starter->Start("solver.exe", "batch.dat", "output.dat", 1, &sink), 0);
    const std::optional<int> code = sink.WaitForEnd(240);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << ReadText(fs::path(folder) / "output.dat");
    EXPECT_EQ(starter->Finish(), 0);
}

TEST_F(LocalSlotSolverStarterTest, MissingFilesFailAndLeaveNothingHalfDone)
{
    std::unique_ptr<ISolverStarter> starter = Create("local:2");
    ASSERT_NE(starter, nullptr);
    const fs::path folder = starter->GetTaskFolder().str();
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // GetFiles reads it.
    std::ofstream(folder / "task.lst") << "new";
    std::ofstream(m_local / "down/task.lst") << "old";
    // The first name exists and the second does not, so the call fails although one file could
    // have been copied.
    const int code =
        starter->GetFiles({"task.lst", "no-such-file.dat"}, (m_local / "down").c_str());
    EXPECT_EQ(code, kServerErrorTransfer);
    EXPECT_NE(starter->GetErrorText(code).find("no-such-file.dat"), std::string::npos);
    // A fetch is all or nothing: the earlier copy keeps its text even though the slot held a newer
    // one.
    EXPECT_EQ(ReadText(m_local / "down/task.lst"), "old");
    EXPECT_FALSE(fs::exists(m_local / "down/task.lst.part"));
    EXPECT_EQ(starter->PutFiles({(m_local / "up/missing.dat").c_str()}), kServerErrorTransfer);
}

TEST_F(LocalSlotSolverStarterTest, TheSearchListsTheSlotsAfterTheNetworkServers)
{
    // Keeps a cluster configured on the test machine from adding names to the search.
    CScopedEnvironment noCluster("SLURM_CONF", (m_local / "no_slurm.conf").c_str());
    // The stale entry shows that the search replaces the list and does not append to it.
    std::vector<CString> names = {"ssh:old"};
    ASSERT_TRUE(FindSolverServers(names));
    EXPECT_EQ(names, (std::vector<CString>{"local:1", "local:2", "local:3"}));

    // Slot count from the processors and the solver's threads, never below one.
    TSolverServerSettings settings = GetSolverServerSettings();
    settings.localSlots = kDefaultLocalSlots;
    // 1 << 20 is 1048576 threads for one solver, far more than the processors, so the count would
    // fall to 0 without the lower bound of one.
    settings.solverThreads = 1 << 20;
    EXPECT_EQ(GetLocalSlotCount(settings), 1);
    settings.solverThreads = 1;
    // The exact count depends on the machine, so only the lower bound can be checked.
    EXPECT_GE(GetLocalSlotCount(settings), 1);

    // No slots and nothing else to search: the search fails.
    settings.localSlots = 0;
    // GetLocalSlotCount took the settings as an argument, but the calls below read the installed
    // ones.
    SetSolverServerSettings(settings);
    EXPECT_TRUE(ListLocalSlots().empty());
    names = {"ssh:old"};
    EXPECT_FALSE(FindSolverServers(names));
    // A failed search empties the list too, so a caller that wants to keep its old names must hold
    // its own copy.
    EXPECT_TRUE(names.empty());
}

} // namespace
