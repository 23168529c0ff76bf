// Local solver runs started headless through the document's run: the solver programs found
// beside the program, the run list and console output the solver is handed, the monitor data
// fed by the watcher while the solver runs and after it ended, the thread count only in the
// solver's environment, and the failures that start nothing. The solvers are small scripts of
// the test's own that write monitor records as the solver does; one test runs the stand-in.
#include "THeadlessAppTest.h"
#include "tests/app/DrivenFlowCase.h"
#include "tests/platform/CScopedEnvironment.h"

#include "tests/platform/TempFolder.h"
#include "tests/solver/MonitorRecordBytes.h"

#include "solver/run/CIterationLogBase.h"

#include "grid/solverinput/SolverTextFormat.h"
#include "solver/run/CMonitorData.h"
#include "solver/run/CRunPreparation.h"
#include "solver/run/CSolverRun.h"

#include "dialogs/editing/CSSListingPage.h"
#include "dialogs/editing/CSSPage_Steady.h"
#include "dialogs/editing/CSSPage_Transient.h"
#include "dialogs/editing/CSSSteadyPage.h"
#include "dialogs/editing/CSolverSettingsDlg.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CProjectSettings.h"
#include "document/DocumentParts.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "app/CSupportZip.h"

#include "external/solver/input/CTaskFileReader.h"

#include "foundation/CommandIds.h"

#include "platform/CHandOverServer.h"
#include "platform/CScriptedUiService.h"
#include "platform/window/CCmdTarget.h"

#include "tests/platform/window/CProbeCmdUI.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace monitor_bytes;

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The paths a hand-over server of the test was given, from its thread.
class CReceivedFiles
{
public:
    CHandOverServer::TOpenHandler Handler()
    {
        return [this](const std::string& path)
        {
            std::lock_guard lock(m_mutex);
            m_paths.push_back(path);
        };
    }
    std::vector<std::string> Get()
    {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

/// A running viewer of the test's own: its socket lies in a runtime folder of the test, which
/// the environment names while the object lives; the files it was handed are kept.
struct CTestViewer
{
    explicit CTestViewer(const fs::path& folder)
        : runtime(MakeRuntime(folder / "runtime")), environment("XDG_RUNTIME_DIR", runtime.c_str()),
          server(GetViewerSocketPath(), received.Handler())
    {
    }
    static fs::path MakeRuntime(const fs::path& path)
    {
        fs::create_directories(path);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
        return path;
    }

    const fs::path runtime;
    CScopedEnvironment environment;
    CReceivedFiles received;
    CHandOverServer server;
};

/// A path of 300 characters with blanks in every part.
std::string LongPathWithBlanks(const fs::path& folder)
{
    std::string path = (folder / "a run with blanks").string() + "/";
    while (path.size() < 296)
        path += "long name ";
    path.resize(296);
    return path + ".plt";
}

/// The application started with its solver programs in a folder of the test's choosing.
class CSolverApp : public CAppObj
{
public:
    explicit CSolverApp(TAppObjOptions options) : CAppObj(WithPrograms(std::move(options))) {}
    /// The programs' folder of the next application made; empty: beside the test program.
    static inline fs::path s_programs;

    void OnSolverEnded(WPARAM wParam, LPARAM lParam) override
    {
        m_ends.push_back({wParam, lParam});
        CAppObj::OnSolverEnded(wParam, lParam);
    }
    /// The ends heard, with their values.
    std::vector<std::pair<WPARAM, LPARAM>> m_ends;

    BOOL IsBatchRunning() const override { return m_batch ? TRUE : FALSE; }
    void OnBatchCaseEnded(int index, BOOL converged, const CString& statusLine,
                          LPARAM event) override
    {
        m_batchEnds.push_back({index, converged != FALSE, statusLine, event});
    }
    /// A batch runs: ended cases go to it.
    bool m_batch = false;
    struct TBatchEnd
    {
        int index;
        bool converged;
        CString status;
        LPARAM event;
    };
    std::vector<TBatchEnd> m_batchEnds;

private:
    static TAppObjOptions WithPrograms(TAppObjOptions options)
    {
        options.programFolder = s_programs;
        return options;
    }
};

class CAppObjSolverTest : public THeadlessAppTest<CSolverApp>
{
protected:
    CAppObjSolverTest() : THeadlessAppTest("app-solver") {}

    void SetUp() override
    {
        m_programs = m_programsFolder.Path();
        CSolverApp::s_programs = m_programs;
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
        CSorvikDoc& doc = Doc();
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
        block->SetName("Block");
        // A block of a size the model check accepts (a new one has none yet).
        block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
        doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
    }
    void TearDown() override
    {
        m_ui.reset();
        THeadlessAppTest::TearDown();
        CSolverApp::s_programs.clear();
    }

    CSorvikDoc& Doc() { return *m_app->GetDocument(); }
    CMonitorData& Monitor() { return *dynamic_cast<CMonitorData*>(Doc().GetMonitorData()); }
    fs::path RunFolder() const { return m_app->GetTempFolder().GetString(); }
    int StoredRecords()
    {
        CMonitorData& monitor = Monitor();
        CSingleLock lock(&monitor.GetMutex(), true);
        return monitor.GetLogCount() ? monitor.GetLog(monitor.GetLogCount() - 1)->GetCount() : 0;
    }

    /// Both solver programs as one script; `body` runs in the run folder.
    void MakeSolvers(const std::string& body)
    {
        for (const char* name : {"Solver", "Solver8"})
        {
            const fs::path path = m_programs / name;
            WriteFile(path, "#!/bin/sh\n" + body);
            fs::permissions(path, fs::perms::owner_all);
        }
    }

    /// Runs the user-interface thread's queue until `done` holds or ten seconds pass.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (m_host.WaitForPending(50))
                m_host.RunPending();
        }
        return true;
    }

    /// Starts the document's run and waits for its end; false when either did not happen.
    bool RunToEnd()
    {
        if (CRunPreparation::RunSolver(Doc(), 0, nullptr) != 1)
            return false;
        return PumpUntil([this] { return !m_app->m_ends.empty(); });
    }

    /// A viewer program that writes its arguments, one a line, into "viewer-args" beside it.
    void MakeFakeViewer()
    {
        const fs::path path = m_programs / "quenvale";
        WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                            (m_programs / "viewer-args.part").string() + "'\nmv '" +
                            (m_programs / "viewer-args.part").string() + "' '" +
                            (m_programs / "viewer-args").string() + "'\n");
        fs::permissions(path, fs::perms::owner_all);
    }
    /// What the fake viewer was started with; nothing when it was not started in five seconds.
    std::optional<std::string> ViewerArguments(int waitMs = 5000)
    {
        const fs::path args = m_programs / "viewer-args";
        for (int waited = 0; !fs::exists(args) && waited < waitMs; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!fs::exists(args))
            return std::nullopt;
        return ReadFile(args);
    }
    bool Command(UINT id) { return m_app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
    /// A solver that writes its process id into "pid" and runs until the test makes "go".
    fs::path MakeWaitingSolvers(const std::string& before = "")
    {
        const fs::path go = m_programs / "go";
        MakeSolvers(before + "echo $$ > '" + (m_programs / "pid").string() + "'\nwhile [ ! -e '" +
                    go.string() + "' ]; do sleep 0.05; done\nexit 0\n");
        m_app->GetPrograms().Find();
        return go;
    }
    pid_t SolverPid()
    {
        const fs::path path = m_programs / "pid";
        for (int waited = 0; ReadFile(path).empty() && waited < 5000; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return static_cast<pid_t>(std::atoi(ReadFile(path).c_str()));
    }

    TempFolder m_programsFolder{"app-solver-programs"};
    fs::path m_programs;
    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
};

} // namespace

TEST_F(CAppObjSolverTest, ProgramsAreFoundOnlyWhenBothArePresent)
{
    EXPECT_FALSE(m_app->GetPrograms().HasSolverPrograms());
    MakeSolvers("exit 0\n");
    fs::remove(m_programs / "Solver8");
    m_app->GetPrograms().Find();
    EXPECT_EQ(m_app->GetPrograms().GetSolverPath(), (m_programs / "Solver").c_str());
    EXPECT_TRUE(m_app->GetPrograms().GetSolver8Path().IsEmpty());
    EXPECT_FALSE(m_app->GetPrograms().HasSolverPrograms());
    MakeSolvers("exit 0\n");
    m_app->GetPrograms().Find();
    EXPECT_TRUE(m_app->GetPrograms().HasSolverPrograms());
}

TEST_F(CAppObjSolverTest, SolverGetsTheRunListTheThreadsAndTheWarningFirst)
{
    MakeSolvers("echo \"threads=$OMP_NUM_THREADS wait=$OMP_WAIT_POLICY args=$*\"\n"
                "cat > stdin.copy\n"
                "echo 'to the errors' >&2\nexit 0\n");
    m_app->GetPrograms().Find();
    const char* before = std::getenv("OMP_NUM_THREADS");
    const std::optional<std::string> own =
        before ? std::optional<std::string>(before) : std::nullopt;
    const CScopedEnvironment noPolicy("OMP_WAIT_POLICY", nullptr);
    Doc().GetSolverSettings()->nCpuCores = 3;
    Doc().GetProjectSettings()->SetMinObjectSize(2e-6);
    ASSERT_TRUE(RunToEnd());

    const std::string console = ReadFile(RunFolder() / "output.dat");
    EXPECT_EQ(console.rfind(" >>> Warning! Minimum Allowed Object Size has non-default value "
                            "(2e-06).\n\nthreads=3 wait=PASSIVE args=-p" +
                                std::to_string(getpid()) + "\n",
                            0),
              0U)
        << console;
    EXPECT_NE(console.find("to the errors"), std::string::npos);
    const std::string list = ReadFile(RunFolder() / "stdin.copy");
    EXPECT_EQ(list, ReadFile(RunFolder() / "batch.dat"));
    EXPECT_EQ(list.rfind((RunFolder() / "grid.dat").string() + "\r\n", 0), 0U);
    // The variable was the solver's alone.
    const char* after = std::getenv("OMP_NUM_THREADS");
    EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, own);
    // Only the end of the run was reported, with the solver's last line.
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Solver Terminated:\nto the errors");
}

TEST_F(CAppObjSolverTest, TaskFileTakesTheOptionsLowestTemperatureAndNoHistoryLocally)
{
    MakeSolvers("exit 0\n");
    m_app->GetPrograms().Find();
    const struct
    {
        const char* name;
        bool batch;
        double minimum;
    } cases[] = {
        {"single run, the default", false, 213.15},
        {"single run, the options' own", false, 250.5},
        {"local batch", true, 198.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_app->m_batch = c.batch;
        m_app->GetProfile().m_defaults.m_fMinAllowedTemperature = c.minimum;
        m_app->m_ends.clear();
        m_boxes.Reset();
        m_boxes.QueueAnswers({IDOK});
        ASSERT_TRUE(RunToEnd());
        const std::string task = ReadFile(RunFolder() / "task.dat");
        EXPECT_NE(task.find("\n" + FormatRealLine(c.minimum, "T_minimum")), std::string::npos)
            << task;
        EXPECT_NE(task.find("       F               Full_History\n"), std::string::npos) << task;
    }
}

TEST_F(CAppObjSolverTest, DefaultMinimumSizeWritesNoWarning)
{
    MakeSolvers("echo solver\nexit 0\n");
    m_app->GetPrograms().Find();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ReadFile(RunFolder() / "output.dat"), "solver\n");
}

TEST_F(CAppObjSolverTest, RecordsArriveWhileTheSolverRunsAndTheLastOnesAfterItsEnd)
{
    // The first record is there at once; the rest only when the test lets the solver go on,
    // the last ones immediately before the solver ends.
    const fs::path go = m_programs / "go";
    WriteBytes(m_programs / "first",
               Record(-1, 0, {0.5F, 0, 0, 0, 0}) + Record(1, 1, {1.F, 1.F, 1.F, 1.F, 1.F}));
    Bytes rest;
    for (int i = 2; i <= 40; ++i)
        rest = rest + Record(i, 1, {0.5F, 0.5F, 0.5F, 0.5F, 0.5F}, {{1.F, 2.F, 3.F}});
    WriteBytes(m_programs / "rest", rest);
    MakeSolvers("cat '" + (m_programs / "first").string() + "' > residuals.dat\nwhile [ ! -e '" +
                go.string() + "' ]; do sleep 0.05; done\ncat '" + (m_programs / "rest").string() +
                "' >> residuals.dat\nexit 0\n");
    m_app->GetPrograms().Find();

    ASSERT_EQ(CRunPreparation::RunSolver(Doc(), 0, nullptr), 1);
    EXPECT_TRUE(m_app->IsSolverRunning());
    Doc().SetModifiedFlag(FALSE);
    EXPECT_TRUE(PumpUntil([this] { return StoredRecords() == 1; }));
    EXPECT_TRUE(m_app->IsSolverRunning());
    EXPECT_TRUE(PumpUntil([this] { return Doc().IsModified() != FALSE; }));
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), 1);

    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    EXPECT_EQ(m_app->m_ends, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
    EXPECT_FALSE(m_app->IsSolverRunning());
    EXPECT_FALSE(Monitor().IsInitialising());
    EXPECT_EQ(StoredRecords(), 40);
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), 0) << "no solver, no equation";

    // The file read again on this thread (as at the end of a remote run) stores nothing new,
    // and its newest record tells the application the temperature equation is solved.
    m_app->GetSolverRuns().ReadSolverMonitorFile();
    EXPECT_EQ(StoredRecords(), 40);
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), 1);
    // The block is not monitored: the record's one entry is Min's.
    double value = 0;
    EXPECT_TRUE(Monitor().GetProbeValue(Monitor().GetMinProbe(), 2, value));
    EXPECT_EQ(value, 3.0);
}

TEST_F(CAppObjSolverTest, NewProjectDuringARunFreesNothingUnderTheWatcher)
{
    const fs::path go = m_programs / "go";
    WriteBytes(m_programs / "records",
               Record(1, 0, {1.F, 1.F, 1.F, 1.F, 1.F}) + Record(2, 0, {1.F, 1.F, 1.F, 1.F, 1.F}));
    MakeSolvers("while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\ncat '" +
                (m_programs / "records").string() + "' > residuals.dat\nexit 0\n");
    m_app->GetPrograms().Find();
    ASSERT_EQ(CRunPreparation::RunSolver(Doc(), 0, nullptr), 1);
    // The document's contents are replaced: the run's monitor data goes with them.
    Doc().InitNewDocument();
    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    EXPECT_EQ(Monitor().GetLogCount(), 0);
}

TEST_F(CAppObjSolverTest, SaveDuringARunLeavesTheRunMarksOutOfTheFile)
{
    auto* block =
        static_cast<CCompObj*>(Doc().GetPackageRoot()->GetInterior()->FindChildByName("Block"));
    static_cast<CProps_SBL*>(block->GetProps())->SetExtraFlag(1);
    const fs::path go = m_programs / "go";
    MakeSolvers("while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\nexit 0\n");
    m_app->GetPrograms().Find();
    ASSERT_EQ(CRunPreparation::RunSolver(Doc(), 0, nullptr), 1);
    ASSERT_EQ(block->GetFlags() & CMonitorData::kRunMarkFlags, CMonitorData::kRunMarkFlags);

    const fs::path saved = m_folder / "during.hcc";
    ASSERT_TRUE(Doc().OnSaveDocument(saved.c_str()));
    EXPECT_EQ(block->GetFlags() & CMonitorData::kRunMarkFlags, CMonitorData::kRunMarkFlags)
        << "marked again after the save";
    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    EXPECT_EQ(block->GetFlags() & CMonitorData::kRunMarkFlags, 0U);

    CSorvikDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(saved.c_str()));
    const CNodeObj* stored = reopened.GetPackageRoot()->GetInterior()->FindChildByName("Block");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetFlags() & CMonitorData::kRunMarkFlags, 0U);
}

TEST_F(CAppObjSolverTest, FailuresStartNothing)
{
    // No solver program: nothing can be created.
    EXPECT_EQ(m_app->GetSolverRuns().StartSolver(Doc()), 0);
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Unable to run Solver.");
    EXPECT_FALSE(m_app->IsSolverRunning());
    EXPECT_EQ(Monitor().GetLogCount(), 0);
}

TEST_F(CAppObjSolverTest, SecondStartWhileOneRunsSaysWhyItRefuses)
{
    const fs::path go = MakeWaitingSolvers();
    ASSERT_EQ(CRunPreparation::RunSolver(Doc(), 0, nullptr), 1);
    const pid_t first = SolverPid();
    ASSERT_GT(first, 0);
    EXPECT_EQ(m_app->GetSolverRuns().StartSolver(Doc()), 0);
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text,
              "A Solver run of this program is going on: only one runs at a time.\nStop it or "
              "wait for its end before starting another.");
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_TRUE(m_app->IsSolverRunning()) << "the running one goes on";
    EXPECT_EQ(SolverPid(), first);

    m_boxes.QueueAnswers({IDOK});
    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    EXPECT_EQ(m_app->m_ends.size(), 1U);
}

TEST_F(CAppObjSolverTest, RunFolderThatCannotBeWrittenStartsNothing)
{
    MakeSolvers("echo started > '" + (m_programs / "started").string() + "'\n");
    m_app->GetPrograms().Find();
    // The run folder is gone (the system's temporary folder was cleaned under the program).
    fs::remove_all(RunFolder());
    EXPECT_EQ(m_app->GetSolverRuns().StartSolver(Doc()), 0);
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text,
              "Unable to initialize Solver data.\nTry to restart Sorvik and run Solver again");
    EXPECT_FALSE(fs::exists(m_programs / "started"));
    EXPECT_EQ(Monitor().GetLogCount(), 0);
}

TEST_F(CAppObjSolverTest, RunCopyBesideTheProjectUnlessTheProfileSaysNo)
{
    MakeSolvers("exit 0\n");
    m_app->GetPrograms().Find();
    const fs::path project = m_folder / "box.hcc";
    ASSERT_TRUE(Doc().OnSaveDocument(project.c_str()));
    Doc().SetPathName(project.c_str(), FALSE);
    // The solver sees the copy; the end of the run takes it into the support package.
    MakeSolvers("test -f '" + (m_folder / "box.Solver.hcc").string() + "' && echo copy-seen\n");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ReadFile(RunFolder() / "output.dat"), "copy-seen\n");
    EXPECT_EQ(Doc().GetRunState().GetSolverCopyPath(), (m_folder / "box.Solver.hcc").c_str());
    EXPECT_EQ(Doc().GetPathName(), project.c_str());

    m_app->GetProfile().m_misc.bNoRunCopy = 1;
    m_app->m_ends.clear();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ReadFile(RunFolder() / "output.dat"), "");
    EXPECT_EQ(Doc().GetRunState().GetSolverCopyPath(), project.c_str());
    EXPECT_TRUE(fs::exists(project)) << "the project itself is never taken away";
}

namespace
{
const std::string kConverged = ">>>>>  Case converged";
const std::string kViewOffer = "\nDo you wish to view computed results?";
const std::string kDivergedReport =
    "Case diverged.\n\n1. Check your model for setup errors: blocked Fans, Fan flow rates, heat "
    "source values.\n\n2. Review the results file in Quenvale for extreme temperatures, "
    "velocities, etc. to help you with locating problem areas.\n\nIf neither helps, email "
    "<FileName>-support.zip to support@orvo-research.example for troubleshooting.";
} // namespace

TEST_F(CAppObjSolverTest, StatusLineGivesTheReportItsIconAndTheOffer)
{
    const struct
    {
        const char* name;
        std::string output;
        int writesPlot;
        std::string text;
        unsigned int icon;
        bool offer;
    } cases[] = {
        {"converged, two empty lines", "  10  T 1e-3\r\n" + kConverged + "\r\n\r\n", 1,
         "Solution converged.", MB_ICONINFORMATION, true},
        {"converged, no plot file", kConverged + "\n", 0, "Solution converged.", MB_ICONINFORMATION,
         false},
        {"time reached", ">>>>>  Assigned time was reached\n", 1, "Solution converged.",
         MB_ICONINFORMATION, true},
        {"diverged never offers", "1\n>>>>>  Case diverged.\r\n\x1a", 1, kDivergedReport,
         MB_ICONERROR, false},
        {"terminated by user, bare CR", "1\r>>>>>  Terminated by user", 1,
         "Solver terminated by user.", MB_ICONWARNING, true},
        {"maximum iterations", ">>>>>  Not converged: Max iterations reached\n\x1a\x1a", 1,
         "The specified Maximum Number of Iterations was reached. Case is not converged.",
         MB_ICONWARNING, true},
        {"empty output", "", 1, "Solver Terminated:\n", MB_ICONINFORMATION, false},
        {"aborted: the last line", "  10  T 1e-3\n  11  T 1e-4\n", 1,
         "Solver Terminated:\n11  T 1e-4", MB_ICONINFORMATION, false},
        {"long output, status in the tail", std::string(3000, '-') + "\n" + kConverged + "\n", 1,
         "Solution converged.", MB_ICONINFORMATION, true},
        {"status line cut by the tail", kConverged + std::string(1100, '.') + "\n", 1,
         "Solver Terminated:\n" + std::string(1023, '.'), MB_ICONINFORMATION, false},
    };
    const fs::path output = m_programs / "output";
    MakeSolvers("cat '" + output.string() + "'\n");
    m_app->GetPrograms().Find();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(output, c.output);
        Doc().GetSolverSettings()->bSavePlot = c.writesPlot;
        m_app->m_ends.clear();
        m_boxes.Reset();
        m_boxes.QueueAnswers({IDNO});
        ASSERT_TRUE(RunToEnd());
        ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
        const CScriptedUiService::TBox& box = m_boxes.GetBoxes()[0];
        EXPECT_EQ(box.text, c.offer ? c.text + kViewOffer : c.text);
        EXPECT_EQ(box.type & MB_TYPEMASK, c.offer ? MB_YESNO : MB_OK);
        EXPECT_EQ(box.type & MB_ICONMASK, c.icon);
    }
}

TEST_F(CAppObjSolverTest, UnreadableOutputIsNotConvergedAndTheBatchGoesOn)
{
    m_app->m_batch = true;
    // The solver's console output becomes a folder, so that nothing can read it; the solver
    // solved the temperature equation.
    WriteBytes(m_programs / "records", Record(1, 1, {1.F, 1.F, 1.F, 1.F, 1.F}));
    MakeSolvers("cat '" + (m_programs / "records").string() +
                "' > residuals.dat\nrm -f output.dat\nmkdir output.dat\n");
    m_app->GetPrograms().Find();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(m_app->m_batchEnds.size(), 1U);
    EXPECT_FALSE(m_app->m_batchEnds[0].converged);
    EXPECT_EQ(m_app->m_batchEnds[0].status, "");
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << "a batch is not held up by a question";
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), 0);

    // The next case of the batch converges.
    fs::remove_all(RunFolder() / "output.dat");
    MakeSolvers("echo '" + kConverged + "'\n");
    m_app->m_ends.clear();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(m_app->m_batchEnds.size(), 2U);
    EXPECT_TRUE(m_app->m_batchEnds[1].converged);
    EXPECT_EQ(m_app->m_batchEnds[1].status, kConverged.c_str());
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}

TEST_F(CAppObjSolverTest, RunCopyTakesTheHistoryIntoThePackageAndLeavesTheDisk)
{
    WriteBytes(m_programs / "records",
               Record(1, 0, {1.F, 1.F, 1.F, 1.F, 1.F}) + Record(2, 0, {.5F, .5F, .5F, .5F, .5F}));
    MakeSolvers("cat '" + (m_programs / "records").string() + "' > residuals.dat\n");
    m_app->GetPrograms().Find();
    const fs::path project = m_folder / "box.hcc";
    ASSERT_TRUE(Doc().OnSaveDocument(project.c_str()));
    Doc().SetPathName(project.c_str(), FALSE);
    m_app->SetCurrentDocument(&Doc());
    ASSERT_TRUE(RunToEnd());

    const fs::path copy = m_folder / "box.Solver.hcc";
    EXPECT_FALSE(fs::exists(copy));
    CSupportZip package((m_folder / "box-support.zip").c_str());
    ASSERT_EQ(package.Extract(copy.c_str()), CSupportZip::EExtract::extracted);
    // A project reads no history back, but the copy carries it: it was saved as the
    // project was at the start, and grew by the run's records.
    CSorvikDoc stored;
    EXPECT_TRUE(stored.ReadFromFile(copy.c_str()));
    EXPECT_GT(fs::file_size(copy), fs::file_size(project));
    // The console output went into the package too.
    const fs::path console = m_folder / "output.dat";
    EXPECT_EQ(package.Extract(console.c_str()), CSupportZip::EExtract::extracted);
}

TEST_F(CAppObjSolverTest, UntitledProjectKeepsItsRunFilesInTheRunFolder)
{
    ASSERT_TRUE(Doc().IsUntitled());
    MakeSolvers("cp batch.dat '" + (m_programs / "list").string() + "'\n");
    m_app->GetPrograms().Find();
    ASSERT_TRUE(RunToEnd());

    // The copy was made in the run folder and is gone with the run.
    const fs::path copy = Doc().GetRunState().GetSolverCopyPath().str();
    EXPECT_EQ(copy.parent_path(), RunFolder().parent_path());
    EXPECT_EQ(copy.filename(), "Untitled.Solver.hcc");
    EXPECT_FALSE(fs::exists(copy));
    // Lines 4 to 7 of the run list: the restart, field, listing and plot files.
    std::istringstream list(ReadFile(m_programs / "list"));
    std::string line;
    for (int i = 1; i <= 7 && std::getline(list, line); ++i)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (i >= 4)
        {
            SCOPED_TRACE(line);
            EXPECT_EQ(fs::path(line).parent_path(), RunFolder().parent_path());
        }
    }
    EXPECT_EQ(fs::path(m_app->GetSolverRuns().GetRun().GetPlotPath().str()).parent_path(),
              RunFolder().parent_path());
}

TEST_F(CAppObjSolverTest, RequestsReachTheRunningSolverWhole)
{
    // Without a solver the switch only turns the flag; nothing is written, nothing enabled.
    EXPECT_FALSE(ProbeCommand(*m_app, ID_SOLVER_ABORT).m_enabled);
    EXPECT_FALSE(ProbeCommand(*m_app, ID_SOLVER_OUTPLOTFILE).m_enabled);
    EXPECT_FALSE(ProbeCommand(*m_app, ID_SOLVER_TEQUATION).m_enabled);
    EXPECT_TRUE(Command(ID_SOLVER_TEQUATION));
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), 1);
    EXPECT_TRUE(Command(ID_SOLVER_TEQUATION));
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), 0);
    EXPECT_FALSE(fs::exists(RunFolder() / "stop.dat"));

    WriteBytes(m_programs / "records", Record(1, 1, {1.F, 1.F, 1.F, 1.F, 1.F}));
    const fs::path go =
        MakeWaitingSolvers("cat '" + (m_programs / "records").string() + "' > residuals.dat\n");
    ASSERT_EQ(CRunPreparation::RunSolver(Doc(), 0, nullptr), 1);
    ASSERT_TRUE(
        PumpUntil([this] { return m_app->GetSolverRuns().GetRun().GetTemperatureFlag() == 1; }));
    const fs::path stop = RunFolder() / "stop.dat";
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetStopPath(), stop.c_str());
    EXPECT_TRUE(ProbeCommand(*m_app, ID_SOLVER_ABORT).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_SOLVER_OUTPLOTFILE).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_SOLVER_TEQUATION).m_enabled);

    const struct
    {
        UINT command;
        int answer;
        const char* bytes;
        int flagAfter;
    } steps[] = {
        {ID_SOLVER_OUTPLOTFILE, 0, "FTT", 1},
        {ID_SOLVER_TEQUATION, 0, "FFF", 0},
        {ID_SOLVER_OUTPLOTFILE, 0, "FTF", 0},
        // Stop asks first: No leaves the last request as it was.
        {ID_SOLVER_STOP, IDNO, "FTF", 0},
        {ID_SOLVER_TEQUATION, 0, "FFT", 1},
        {ID_SOLVER_STOP, IDYES, "TFT", 1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.bytes);
        if (step.answer)
            m_boxes.QueueAnswers({step.answer});
        EXPECT_TRUE(Command(step.command));
        EXPECT_EQ(ReadFile(stop), step.bytes);
        // The watcher reads the monitor file again on the request's change of the folder:
        // the solver's old record does not undo the switch.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), step.flagAfter);
    }
    ASSERT_EQ(m_boxes.GetBoxes().size(), 2U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Terminate Solver on next iteration?");

    m_boxes.QueueAnswers({IDOK});
    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetTemperatureFlag(), 0);
    EXPECT_EQ(m_app->RequestSolverStop(), 0) << "no solver, no request";
    EXPECT_FALSE(ProbeCommand(*m_app, ID_SOLVER_OUTPLOTFILE).m_enabled);
}

TEST_F(CAppObjSolverTest, AbortEndsTheSolverAndTheEndIsReported)
{
    MakeSolvers("echo 'last words'\nexec sleep 30\n");
    m_app->GetPrograms().Find();
    ASSERT_EQ(CRunPreparation::RunSolver(Doc(), 0, nullptr), 1);
    ASSERT_TRUE(PumpUntil([this] { return !ReadFile(RunFolder() / "output.dat").empty(); }));
    m_boxes.QueueAnswers({IDNO});
    EXPECT_TRUE(Command(ID_SOLVER_ABORT));
    EXPECT_TRUE(m_app->IsSolverRunning()) << "No aborts nothing";
    m_boxes.QueueAnswers({IDYES});
    EXPECT_TRUE(Command(ID_SOLVER_ABORT));
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 3U);
    EXPECT_EQ(m_boxes.GetBoxes()[1].text, "Abort Solver without saving results?");
    EXPECT_EQ(m_boxes.GetBoxes()[2].text, "Solver Terminated:\nlast words");
}

TEST_F(CAppObjSolverTest, SolverKilledOrCrashedIsToldByItsSignal)
{
    const struct
    {
        const char* signal;
        std::string text;
    } cases[] = {
        {"TERM", "Solver Terminated:\nThe solver was killed by signal SIGTERM.\nIts last line: "
                 "15 T 7.2e-03"},
        {"SEGV", "Solver Terminated:\nThe solver crashed (SIGSEGV).\nIts last line: 15 T 7.2e-03"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.signal);
        MakeSolvers(std::string("echo '15 T 7.2e-03'\nkill -") + c.signal + " $$\n");
        m_app->GetPrograms().Find();
        m_app->m_ends.clear();
        m_boxes.Reset();
        ASSERT_TRUE(RunToEnd());
        ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
        EXPECT_EQ(m_boxes.GetBoxes()[0].text, c.text);
        EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_ICONMASK, MB_ICONERROR);
        EXPECT_FALSE(m_app->GetSolverRuns().GetLastEnd().converged);
    }
}

TEST_F(CAppObjSolverTest, YieldLowersEveryThreadAndComesBackWhenAllowed)
{
    // Without a solver the mode is kept for the next start.
    EXPECT_EQ(ProbeCommand(*m_app, ID_SOLVER_SETPRIORITY).m_check, 0);
    EXPECT_TRUE(Command(ID_SOLVER_SETPRIORITY));
    EXPECT_EQ(ProbeCommand(*m_app, ID_SOLVER_SETPRIORITY).m_check, 1);
    EXPECT_TRUE(Command(ID_SOLVER_SETPRIORITY));
    EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetSolverPriority(), 0);

    const fs::path go = MakeWaitingSolvers();
    ASSERT_EQ(CRunPreparation::RunSolver(Doc(), 0, nullptr), 1);
    const pid_t pid = SolverPid();
    ASSERT_GT(pid, 0);
    const int own = ::getpriority(PRIO_PROCESS, 0);
    EXPECT_TRUE(Command(ID_SOLVER_SETPRIORITY));
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 19);
    EXPECT_EQ(ProbeCommand(*m_app, ID_SOLVER_SETPRIORITY).m_check, 1);

    EXPECT_TRUE(Command(ID_SOLVER_SETPRIORITY));
    if (::geteuid() == 0)
    {
        // The superuser may raise it again.
        EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 0);
        EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetSolverPriority(), 0);
        EXPECT_TRUE(m_boxes.GetBoxes().empty());
    }
    else
    {
        // A plain user may not: the solver goes on yielding, and the user is told.
        EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 19);
        EXPECT_EQ(m_app->GetSolverRuns().GetRun().GetSolverPriority(), 1);
        ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
        EXPECT_EQ(m_boxes.GetBoxes()[0].text,
                  "The system does not let the Solver's priority be raised again.\nThe Solver "
                  "goes on at the reduced priority.");
    }
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), own) << "the modeller keeps its own";
    m_boxes.QueueAnswers({IDOK});
    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
}

TEST_F(CAppObjSolverTest, RunningViewerTakesEveryFileAndNothingIsStarted)
{
    MakeFakeViewer();
    m_app->GetPrograms().Find();
    CTestViewer viewer(m_folder);
    ASSERT_TRUE(viewer.server.IsListening()) << viewer.server.GetError();
    CReceivedFiles& received = viewer.received;

    const std::string longPath = LongPathWithBlanks(m_folder);
    EXPECT_TRUE(m_app->GetPrograms().StartViewer("/results/first.plt"));
    EXPECT_TRUE(m_app->GetPrograms().StartViewer(longPath.c_str()));

    // The results of a converged run, offered and taken.
    MakeSolvers("echo '" + kConverged + "'\n");
    m_app->GetPrograms().Find();
    const fs::path project = m_folder / "box.hcc";
    ASSERT_TRUE(Doc().OnSaveDocument(project.c_str()));
    Doc().SetPathName(project.c_str(), FALSE);
    Doc().GetSolverSettings()->bSavePlot = 1;
    m_boxes.QueueAnswers({IDYES});
    ASSERT_TRUE(RunToEnd());
    const std::string plot = m_app->GetSolverRuns().GetRun().GetPlotPath().str();
    EXPECT_EQ(received.Get(), (std::vector<std::string>{"/results/first.plt", longPath, plot}));

    // The document's Start viewer is there only with a plot file to show.
    EXPECT_FALSE(ProbeCommand(Doc(), ID_TOOLS_QUENVALE).m_enabled);
    WriteFile(plot, "plot");
    EXPECT_TRUE(ProbeCommand(Doc(), ID_TOOLS_QUENVALE).m_enabled);
    EXPECT_TRUE(Doc().OnCmdMsg(ID_TOOLS_QUENVALE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(received.Get().size(), 4U);
    EXPECT_EQ(received.Get().back(), plot);
    EXPECT_FALSE(ViewerArguments(300)) << "no viewer was started";
}

TEST_F(CAppObjSolverTest, UntitledProjectViewsTheResultsItsRunWrote)
{
    ASSERT_TRUE(Doc().IsUntitled());
    CTestViewer viewer(m_folder);
    ASSERT_TRUE(viewer.server.IsListening()) << viewer.server.GetError();
    CReceivedFiles& received = viewer.received;
    // The solver writes the plot file the run list names (its seventh line).
    MakeSolvers("plot=$(sed -n 7p batch.dat | tr -d '\\r')\nprintf plot > \"$plot\"\necho '" +
                kConverged + "'\n");
    m_app->GetPrograms().Find();
    Doc().GetSolverSettings()->bSavePlot = 1;
    EXPECT_FALSE(ProbeCommand(Doc(), ID_TOOLS_QUENVALE).m_enabled) << "no run, no results";

    m_boxes.QueueAnswers({IDNO});
    ASSERT_TRUE(RunToEnd());
    const fs::path plot = m_app->GetSolverRuns().GetRun().GetPlotPath().str();
    ASSERT_EQ(plot.parent_path(), RunFolder().parent_path());
    ASSERT_TRUE(fs::is_regular_file(plot));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_TYPEMASK, MB_YESNO) << "the end offered them";

    // The document's command finds them where the offer did, and hands them over.
    EXPECT_EQ(Doc().GetViewerPlotPath(), plot.c_str());
    EXPECT_TRUE(ProbeCommand(Doc(), ID_TOOLS_QUENVALE).m_enabled);
    EXPECT_TRUE(Doc().OnCmdMsg(ID_TOOLS_QUENVALE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(received.Get(), std::vector<std::string>{plot.string()});

    // A new project does not show the last one's results.
    Doc().InitNewDocument();
    ASSERT_TRUE(Doc().IsUntitled());
    EXPECT_TRUE(fs::is_regular_file(plot));
    EXPECT_TRUE(Doc().GetViewerPlotPath().IsEmpty());
    EXPECT_FALSE(ProbeCommand(Doc(), ID_TOOLS_QUENVALE).m_enabled);
}

TEST_F(CAppObjSolverTest, WithoutAViewerOneIsStartedWithTheWholePath)
{
    MakeFakeViewer();
    m_app->GetPrograms().Find();
    CScopedEnvironment environment("XDG_RUNTIME_DIR", nullptr);
    std::string error;
    if (SendOpenCommand(GetViewerSocketPath(), "/probe.plt", std::chrono::milliseconds(500), error))
        GTEST_SKIP() << "a viewer of this user runs at " << GetViewerSocketPath();
    const std::string longPath = LongPathWithBlanks(m_folder);
    EXPECT_TRUE(m_app->GetPrograms().StartViewer(longPath.c_str()));
    EXPECT_EQ(ViewerArguments(), longPath + "\n");
    EXPECT_TRUE(m_boxes.GetBoxes().empty());

    // No viewer program either: the user is told.
    fs::remove(m_programs / "quenvale");
    EXPECT_FALSE(m_app->GetPrograms().StartViewer(longPath.c_str()));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text,
              "Unable to start Quenvale.\nMake sure that quenvale is in the same directory as "
              "sorvik");
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(CAppObjSolverTest, HandOverThatFailsStartsANewViewer)
{
    MakeFakeViewer();
    m_app->GetPrograms().Find();
    const fs::path runtime = m_folder / "runtime";
    fs::create_directories(runtime);
    CScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.c_str());
    // Something listens at the viewer's socket but closes every connection unanswered.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = GetViewerSocketPath().string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    std::thread closer(
        [listener]
        {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client >= 0)
                ::close(client);
        });
    EXPECT_TRUE(m_app->GetPrograms().StartViewer("/results/box.plt"));
    closer.join();
    ::close(listener);
    EXPECT_EQ(ViewerArguments(), "/results/box.plt\n");
}

TEST_F(CAppObjSolverTest, MarduneWithoutItsProgramSaysSo)
{
    m_app->GetPrograms().Find();
    EXPECT_EQ(m_app->GetPrograms().GetMardunePath(), (m_programs / "mardune").c_str());
    EXPECT_EQ(m_app->GetPrograms().GetViewerPath(), (m_programs / "quenvale").c_str());
    EXPECT_TRUE(ProbeCommand(*m_app, ID_TOOLS_MARDUNE).m_enabled);
    EXPECT_TRUE(Command(ID_TOOLS_MARDUNE));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Unable to start Mardune");
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_ICONMASK, MB_ICONERROR);
}

namespace
{
/// Beside the test program: the stand-in solvers of the build.
class CAppObjStandInSolverTest : public THeadlessAppTest<>
{
protected:
    CAppObjStandInSolverTest() : THeadlessAppTest("app-stand-in-solver") {}
    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
    }
    void TearDown() override
    {
        m_ui.reset();
        THeadlessAppTest::TearDown();
    }

    /// The application's project with a solid block "Block" in its interior, on one thread
    /// (threads that spin for each other crawl on a machine busy with other work).
    CSorvikDoc& DocWithBlock()
    {
        CSorvikDoc& doc = *m_app->GetDocument();
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
        block->SetName("Block");
        // A block of a size the model check accepts (a new one has none yet).
        block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
        doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
        doc.GetSolverSettings()->nCpuCores = 1;
        return doc;
    }

    /// A one-block flow case that only a stop ends (driven air, a precision never reached,
    /// more iterations than any test waits for), its plot saved.
    void MakeCaseToStop(CSorvikDoc& doc)
    {
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
        block->SetName("Block");
        doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
        MakeDrivenFlowCase(doc, *block);
        doc.GetSolverSettings()->nMaxIterations = 100000;
        doc.GetSolverSettings()->nCpuCores = 1;
        doc.GetSolverSettings()->bSavePlot = 1;
    }

    /// True once the running solver has logged the iterations a case makes before a test
    /// stops it. The run must not have ended by then: its console output has no status line.
    bool ReachedTheStop(CMonitorData& monitor)
    {
        {
            CSingleLock lock(&monitor.GetMutex(), true);
            if (monitor.GetLogCount() == 0 || monitor.GetLog(0)->GetCount() < kIterationsBeforeStop)
                return false;
        }
        const CSolverRun& run = m_app->GetSolverRuns().GetRun();
        std::ifstream file(run.GetOutputPath().GetString());
        std::ostringstream output;
        output << file.rdbuf();
        EXPECT_NE(output.str().find("  T "), std::string::npos) << "no iteration told yet";
        EXPECT_EQ(output.str().find(">>>>>"), std::string::npos) << output.str();
        EXPECT_TRUE(m_app->IsSolverRunning()) << "ended before the request";
        return true;
    }

    /// Runs the posted tasks until `count` boxes have been shown, for at most 30 s: the run's
    /// end reaches the application as a task the watcher's thread posts, which can come just
    /// after the solver is seen to have stopped.
    void RunPendingUntilBoxes(std::size_t count)
    {
        m_host.RunPending();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_boxes.GetBoxes().size() < count && std::chrono::steady_clock::now() < end)
            if (m_host.WaitForPending(50))
                m_host.RunPending();
    }

    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
};
} // namespace

TEST_F(CAppObjStandInSolverTest, SmallModelRunFillsTheMonitorData)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = DocWithBlock();
    // A few iterations are enough to see records arrive during the run and after it.
    doc.GetSolverSettings()->nMaxIterations = 15;
    auto& monitor = *dynamic_cast<CMonitorData*>(doc.GetMonitorData());
    // The end offers the results in the viewer: no viewer is started for a test.
    m_boxes.QueueAnswers({IDNO});
    ASSERT_EQ(CRunPreparation::RunSolver(doc, 0, nullptr), 1);
    int seenWhileRunning = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (m_app->IsSolverRunning() && std::chrono::steady_clock::now() < end)
    {
        if (m_host.WaitForPending(50))
            m_host.RunPending();
        CSingleLock lock(&monitor.GetMutex(), true);
        if (monitor.GetLogCount() > 0)
            seenWhileRunning = std::max(seenWhileRunning, monitor.GetLog(0)->GetCount());
    }
    RunPendingUntilBoxes(1);
    EXPECT_FALSE(m_app->IsSolverRunning());
    EXPECT_GT(seenWhileRunning, 0);
    ASSERT_EQ(monitor.GetLogCount(), 1);
    EXPECT_GE(monitor.GetLog(0)->GetCount(), seenWhileRunning);
    EXPECT_EQ(std::getenv("OMP_NUM_THREADS"), nullptr);
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(m_boxes.GetBoxes()[0].answer, IDNO);
}

// The run's report is written before the solver starts, with every section, and travels
// in the plot file byte for byte.
TEST_F(CAppObjStandInSolverTest, RunReportTravelsInThePlotFile)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = DocWithBlock();
    doc.GetSolverSettings()->nMaxIterations = 5;
    doc.GetSolverSettings()->bSavePlot = 1;
    m_boxes.QueueAnswers({IDNO});
    ASSERT_EQ(CRunPreparation::RunSolver(doc, 0, nullptr), 1);
    const fs::path folder = m_app->GetTempFolder().GetString();
    const fs::path report = folder / "rep.dat";
    // Written before the start: there while the solver runs.
    EXPECT_TRUE(fs::exists(report));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (m_app->IsSolverRunning() && std::chrono::steady_clock::now() < end)
        if (m_host.WaitForPending(50))
            m_host.RunPending();
    RunPendingUntilBoxes(1);
    ASSERT_FALSE(m_app->IsSolverRunning());
    const std::string html = ReadFile(report);
    ASSERT_EQ(html.rfind("<html>\n", 0), 0U) << html.substr(0, 40);
    // The solver's copy has every object, whatever the user chose, and the flag is back.
    EXPECT_NE(html.find("\n<!--BEGIN SORVIK COMPONENT [/Interior/Block]-->\n"), std::string::npos);
    EXPECT_FALSE(doc.GetProjectSettings()->GetReportSettings()->m_bIncludeAll);
    const std::string plot = ReadFile(m_app->GetSolverRuns().GetRun().GetPlotPath().str());
    ASSERT_FALSE(plot.empty());
    // The block: its length, then the report's bytes.
    const auto length = static_cast<std::uint32_t>(html.size());
    std::string carried(reinterpret_cast<const char*>(&length), sizeof length);
    carried += html;
    EXPECT_NE(plot.find(carried), std::string::npos);
}

TEST_F(CAppObjStandInSolverTest, StopRequestEndsTheRunAsTerminatedByUser)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = *m_app->GetDocument();
    MakeCaseToStop(doc);
    auto& monitor = *dynamic_cast<CMonitorData*>(doc.GetMonitorData());
    ASSERT_EQ(CRunPreparation::RunSolver(doc, 0, nullptr), 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    bool requested = false;
    while (m_app->IsSolverRunning() && std::chrono::steady_clock::now() < end)
    {
        if (m_host.WaitForPending(50))
            m_host.RunPending();
        if (!requested && ReachedTheStop(monitor))
        {
            m_boxes.QueueAnswers({IDNO});
            ASSERT_EQ(m_app->RequestSolverStop(), 1);
            requested = true;
        }
    }
    RunPendingUntilBoxes(1);
    ASSERT_TRUE(requested);
    ASSERT_FALSE(m_app->IsSolverRunning());
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Solver terminated by user." + kViewOffer);
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_TYPEMASK, MB_YESNO);
}

TEST_F(CAppObjStandInSolverTest, RunNoButtonStartedIsStoppedByStartStopWithItsResults)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = *m_app->GetDocument();
    MakeCaseToStop(doc);
    auto& monitor = *dynamic_cast<CMonitorData*>(doc.GetMonitorData());
    // As a batch or a study starts it: no button shows the running picture.
    ASSERT_EQ(CRunPreparation::RunSolver(doc, 0, nullptr), 1);
    ASSERT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot), -1);
    EXPECT_TRUE(ProbeCommand(doc, ID_SOLVER_START).m_enabled);
    EXPECT_TRUE(ProbeCommand(doc, ID_SOLVER_RESTART).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_SOLVER_ABORT).m_enabled);
    const fs::path plot = m_app->GetSolverRuns().GetRun().GetPlotPath().str();
    ASSERT_FALSE(fs::exists(plot));

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    bool requested = false;
    while (m_app->IsSolverRunning() && std::chrono::steady_clock::now() < end)
    {
        if (m_host.WaitForPending(50))
            m_host.RunPending();
        if (!requested && ReachedTheStop(monitor))
        {
            // What the document's Start/Stop posts while a run goes: the stop question.
            m_boxes.QueueAnswers({IDYES, IDNO});
            ASSERT_TRUE(m_app->OnCmdMsg(ID_SOLVER_STOP, CN_COMMAND, nullptr, nullptr));
            requested = true;
        }
    }
    RunPendingUntilBoxes(2);
    ASSERT_TRUE(requested);
    ASSERT_FALSE(m_app->IsSolverRunning());
    ASSERT_EQ(m_boxes.GetBoxes().size(), 2U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Terminate Solver on next iteration?");
    EXPECT_EQ(m_boxes.GetBoxes()[1].text, "Solver terminated by user." + kViewOffer);
    // A stopped run saves its results.
    EXPECT_TRUE(fs::is_regular_file(plot)) << plot;
}

// Settings made in the solver settings sheet reach the solver: a steady run of at most 7
// iterations (a precision it never reaches) writes them into the task file and the stand-in
// stops after the seventh with the maximum-iterations line; a transient setting writes its
// output times in order.
TEST_F(CAppObjStandInSolverTest, SolverSettingsSheetDecidesTheRun)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = DocWithBlock();
    doc.GetSolverSettings()->nTemporalMode = 1;
    doc.SetModifiedFlag(FALSE);
    auto runSheet = [&](const std::function<void(CSolverSettingsDlg&)>& script)
    {
        bool ran = false;
        m_host.OnModal(
            [&](CDialog& dialog)
            {
                auto* sheet = dynamic_cast<CSolverSettingsDlg*>(&dialog);
                ASSERT_NE(sheet, nullptr);
                ran = true;
                script(*sheet);
                CHeadlessHost::Click(*sheet, IDOK);
            });
        ASSERT_TRUE(doc.OnCmdMsg(ID_SOLVER_SETTINGS, CN_COMMAND, nullptr, nullptr));
        ASSERT_TRUE(ran) << "the command ran no sheet";
    };
    runSheet(
        [](CSolverSettingsDlg& sheet)
        {
            CHeadlessHost::Click(sheet.GetSteadyPage(), ss::IDC_STEADY);
            CSSPage_Steady& steady = sheet.GetSteadyPage().GetSteadyPanel();
            EXPECT_TRUE(CHeadlessHost::Type(steady, ss::IDC_MAX_ITERATIONS, "7"));
            EXPECT_TRUE(CHeadlessHost::Type(steady, ss::IDC_CONVERGENCE, "0"));
        });
    EXPECT_TRUE(doc.IsModified());

    auto& monitor = *dynamic_cast<CMonitorData*>(doc.GetMonitorData());
    m_boxes.QueueAnswers({IDNO});
    ASSERT_EQ(CRunPreparation::RunSolver(doc, 0, nullptr), 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (m_app->IsSolverRunning() && std::chrono::steady_clock::now() < end)
        if (m_host.WaitForPending(50))
            m_host.RunPending();
    RunPendingUntilBoxes(1);
    ASSERT_FALSE(m_app->IsSolverRunning());
    const std::filesystem::path folder = m_app->GetTempFolder().GetString();
    const solver::TTaskSettings task = solver::CTaskFileReader::ReadFile(folder / "task.dat");
    EXPECT_TRUE(task.steady);
    EXPECT_EQ(task.maxIterations, 7);
    std::ifstream file(folder / "output.dat");
    std::ostringstream output;
    output << file.rdbuf();
    EXPECT_NE(output.str().find(">>>>>  Not converged: Max iterations reached"), std::string::npos)
        << output.str();
    {
        CSingleLock lock(&monitor.GetMutex(), true);
        ASSERT_EQ(monitor.GetLogCount(), 1);
        EXPECT_EQ(monitor.GetLog(0)->GetCount(), 7);
    }

    // Transient, with output times typed out of order: the task file has them sorted.
    runSheet(
        [](CSolverSettingsDlg& sheet)
        {
            CHeadlessHost::Click(sheet.GetSteadyPage(), ss::IDC_TRANSIENT);
            CSSPage_Transient& transient = sheet.GetSteadyPage().GetTransientPanel();
            EXPECT_TRUE(CHeadlessHost::Type(transient, ss::IDC_INTERVAL, "2"));
            for (const char* time : {"1.5", "0.5", "1"})
            {
                ASSERT_TRUE(transient.GetGrid().GotoCell(0, transient.GetTimes().GetCount()));
                ASSERT_TRUE(transient.CommitTime(time, transient.GetGrid().GetCurrentRow()));
            }
        });
    auto* grids = dynamic_cast<IGridsPart*>(doc.GetGridsPart());
    ASSERT_NE(grids, nullptr);
    TempFolder input("solver-settings-input");
    TSolverInputPaths paths;
    paths.task = (input.Path() / "task.dat").string();
    paths.elements = (input.Path() / "elements.dat").string();
    paths.grid = (input.Path() / "grid.dat").string();
    paths.model = (input.Path() / "zuv.dat").string();
    paths.stub = (input.Path() / "sbdstub.dat").string();
    paths.block = (input.Path() / "sbdblock.dat").string();
    TSolverInputResult result;
    ASSERT_TRUE(grids->WriteSolverInput(paths, TSolverInputOptions(), result));
    const solver::TTaskSettings transient = solver::CTaskFileReader::ReadFile(paths.task);
    EXPECT_FALSE(transient.steady);
    EXPECT_EQ(transient.outputTimes, (std::vector<double>{0.5, 1.0, 1.5}));
}

// The listing page counts the planes of the project's grid: planes beyond it leave the
// settings as the page opens; a typed plane goes to its sorted place and the field moves on
// to the next free one; planes outside the grid are refused with the limit.
TEST_F(CAppObjStandInSolverTest, ListingPlanesFollowTheGrid)
{
    CSorvikDoc& doc = DocWithBlock();
    CSolverSettings& settings = *doc.GetSolverSettings();
    for (int plane : {1, 2, 5, 100000})
        settings.ListPlanesX.Add(plane);
    int count = 0;
    m_host.OnModal(
        [&](CDialog& dialog)
        {
            auto& sheet = dynamic_cast<CSolverSettingsDlg&>(dialog);
            ASSERT_TRUE(sheet.AddHiddenPages());
            ASSERT_TRUE(sheet.SetActivePage(6));
            CSSListingPage& page = sheet.GetListingPage();
            count = page.GetPlaneCount(0);
            ASSERT_GE(count, 6) << "a grid of a few cells along X";
            EXPECT_EQ(std::vector<int>(settings.ListPlanesX.begin(), settings.ListPlanesX.end()),
                      (std::vector<int>{1, 2, 5}))
                << "the plane beyond the grid left the settings at once";
            EXPECT_EQ(page.GetDlgItemText(ss::IDC_AXIS_X),
                      CString(("&X - " + std::to_string(count) + " Planes").c_str()));
            if (page.IsDlgButtonChecked(ss::IDC_SAVE_FILE) != BST_CHECKED)
                CHeadlessHost::Click(page, ss::IDC_SAVE_FILE);
            CHeadlessHost::Click(page, ss::IDC_LIST_PLANES);
            EXPECT_TRUE(page.GetDlgItem(ss::IDC_PLANE_ADD)->IsWindowEnabled());
            const struct
            {
                int typed;
                std::vector<int> planes;
                std::string field;
            } adds[] = {
                {3, {1, 2, 3, 5}, "4"}, {4, {1, 2, 3, 4, 5}, "6"}, {2, {1, 2, 3, 4, 5}, "2"}};
            for (const auto& add : adds)
            {
                SCOPED_TRACE(add.typed);
                CHeadlessHost::Type(page, ss::IDC_PLANE, std::to_string(add.typed).c_str());
                CHeadlessHost::Click(page, ss::IDC_PLANE_ADD);
                const Array<int>& planes = page.GetPlanes(0);
                EXPECT_EQ(std::vector<int>(planes.begin(), planes.end()), add.planes);
                EXPECT_EQ(page.GetDlgItemText(ss::IDC_PLANE), add.field.c_str());
            }
            m_boxes.Reset();
            for (const auto& [typed, message] :
                 {std::pair{std::string("0"),
                            std::string("Please enter a number greater than or equal to 1.")},
                  std::pair{std::to_string(count + 1),
                            "Please enter a number less than or equal to " + std::to_string(count) +
                                "."}})
            {
                CHeadlessHost::Type(page, ss::IDC_PLANE, typed.c_str());
                CHeadlessHost::Click(page, ss::IDC_PLANE_ADD);
                ASSERT_FALSE(m_boxes.GetBoxes().empty());
                EXPECT_EQ(m_boxes.GetBoxes().back().text, message.c_str());
            }
            EXPECT_EQ(page.GetPlanes(0).GetCount(), 5) << "refused planes add nothing";
            CHeadlessHost::Click(sheet, IDOK);
        });
    ASSERT_TRUE(doc.OnCmdMsg(ID_SOLVER_SETTINGS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<int>(settings.ListPlanesX.begin(), settings.ListPlanesX.end()),
              (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(settings.nListingType, 1);
}
