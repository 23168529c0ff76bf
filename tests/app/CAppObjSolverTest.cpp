// Local solver runs started headless through the document's run: the solver programs found
// beside the program, the run list and console output the solver is handed, the monitor data
// fed by the watcher while the solver runs and after it ended, the thread count only in the
// solver's environment, and the failures that start nothing. The solvers are small scripts of
// the test's own that write monitor records as the solver does; one test runs the stand-in.
#include "THeadlessAppTest.h"

#include "tests/solver/MonitorRecordBytes.h"

#include "solver/CIterationLogBase.h"
#include "solver/CMonitorData.h"

#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CScriptedUiService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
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
        m_programs = MakeTestFolder("app-solver-programs");
        CSolverApp::s_programs = m_programs;
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
        CSorvikDoc& doc = Doc();
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
        block->SetName("Block");
        doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
    }
    void TearDown() override
    {
        m_ui.reset();
        THeadlessAppTest::TearDown();
        CSolverApp::s_programs.clear();
        fs::remove_all(m_programs);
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
        if (Doc().RunSolver(0, nullptr) != 1)
            return false;
        return PumpUntil([this] { return !m_app->m_ends.empty(); });
    }

    fs::path m_programs;
    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
};

} // namespace

TEST_F(CAppObjSolverTest, ProgramsAreFoundOnlyWhenBothArePresent)
{
    EXPECT_FALSE(m_app->HasSolverPrograms());
    MakeSolvers("exit 0\n");
    fs::remove(m_programs / "Solver8");
    m_app->FindCompanionPrograms();
    EXPECT_EQ(m_app->GetSolverProgramPath(), (m_programs / "Solver").c_str());
    EXPECT_TRUE(m_app->GetSolver8ProgramPath().IsEmpty());
    EXPECT_FALSE(m_app->HasSolverPrograms());
    MakeSolvers("exit 0\n");
    m_app->FindCompanionPrograms();
    EXPECT_TRUE(m_app->HasSolverPrograms());
}

TEST_F(CAppObjSolverTest, SolverGetsTheRunListTheThreadsAndTheWarningFirst)
{
    MakeSolvers("echo \"threads=$OMP_NUM_THREADS args=$*\"\ncat > stdin.copy\n"
                "echo 'to the errors' >&2\nexit 0\n");
    m_app->FindCompanionPrograms();
    const char* before = std::getenv("OMP_NUM_THREADS");
    const std::optional<std::string> own = before ? std::optional<std::string>(before)
                                                  : std::nullopt;
    Doc().GetSolverSettings()->nCpuCores = 3;
    Doc().GetProjectSettings()->SetMinObjectSize(2e-6);
    ASSERT_TRUE(RunToEnd());

    const std::string console = ReadFile(RunFolder() / "output.dat");
    EXPECT_EQ(console.rfind(" >>> Warning! Minimum Allowed Object Size has non-default value "
                            "(2e-06).\n\nthreads=3 args=-p" +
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
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}

TEST_F(CAppObjSolverTest, DefaultMinimumSizeWritesNoWarning)
{
    MakeSolvers("echo solver\nexit 0\n");
    m_app->FindCompanionPrograms();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ReadFile(RunFolder() / "output.dat"), "solver\n");
}

TEST_F(CAppObjSolverTest, RecordsArriveWhileTheSolverRunsAndTheLastOnesAfterItsEnd)
{
    // The first record is there at once; the rest only when the test lets the solver go on,
    // the last ones immediately before the solver ends.
    const fs::path go = m_programs / "go";
    WriteBytes(m_programs / "first", Record(-1, 0, {0.5F, 0, 0, 0, 0}) +
                                         Record(1, 1, {1.F, 1.F, 1.F, 1.F, 1.F}));
    Bytes rest;
    for (int i = 2; i <= 40; ++i)
        rest = rest + Record(i, 1, {0.5F, 0.5F, 0.5F, 0.5F, 0.5F}, {{1.F, 2.F, 3.F}});
    WriteBytes(m_programs / "rest", rest);
    MakeSolvers("cat '" + (m_programs / "first").string() +
                "' > residuals.dat\nwhile [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\ncat '" +
                (m_programs / "rest").string() + "' >> residuals.dat\nexit 0\n");
    m_app->FindCompanionPrograms();

    ASSERT_EQ(Doc().RunSolver(0, nullptr), 1);
    EXPECT_TRUE(m_app->IsSolverRunning());
    Doc().SetModifiedFlag(FALSE);
    EXPECT_TRUE(PumpUntil([this] { return StoredRecords() == 1; }));
    EXPECT_TRUE(m_app->IsSolverRunning());
    EXPECT_TRUE(PumpUntil([this] { return Doc().IsModified() != FALSE; }));
    EXPECT_EQ(m_app->GetSolverTemperatureFlag(), 1);

    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    EXPECT_EQ(m_app->m_ends, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
    EXPECT_FALSE(m_app->IsSolverRunning());
    EXPECT_FALSE(Monitor().IsInitialising());
    EXPECT_EQ(StoredRecords(), 40);
    EXPECT_EQ(m_app->GetSolverTemperatureFlag(), 0) << "no solver, no equation";

    // The file read again on this thread (as at the end of a remote run) stores nothing new.
    m_app->ReadSolverMonitorFile();
    EXPECT_EQ(StoredRecords(), 40);
    // The block is not monitored: the record's one entry is Min's.
    double value = 0;
    EXPECT_TRUE(Monitor().GetProbeValue(Monitor().GetMinProbe(), 2, value));
    EXPECT_EQ(value, 3.0);
}

TEST_F(CAppObjSolverTest, NewProjectDuringARunFreesNothingUnderTheWatcher)
{
    const fs::path go = m_programs / "go";
    WriteBytes(m_programs / "records", Record(1, 0, {1.F, 1.F, 1.F, 1.F, 1.F}) +
                                           Record(2, 0, {1.F, 1.F, 1.F, 1.F, 1.F}));
    MakeSolvers("while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\ncat '" +
                (m_programs / "records").string() + "' > residuals.dat\nexit 0\n");
    m_app->FindCompanionPrograms();
    ASSERT_EQ(Doc().RunSolver(0, nullptr), 1);
    // The document's contents are replaced: the run's monitor data goes with them.
    Doc().InitNewDocument();
    WriteFile(go, "");
    ASSERT_TRUE(PumpUntil([this] { return !m_app->m_ends.empty(); }));
    EXPECT_EQ(Monitor().GetLogCount(), 0);
}

TEST_F(CAppObjSolverTest, SaveDuringARunLeavesTheRunMarksOutOfTheFile)
{
    auto* block = static_cast<CCompObj*>(
        Doc().GetPackageRoot()->GetInterior()->FindChildByName("Block"));
    static_cast<CProps_SBL*>(block->GetProps())->SetExtraFlag(1);
    const fs::path go = m_programs / "go";
    MakeSolvers("while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\nexit 0\n");
    m_app->FindCompanionPrograms();
    ASSERT_EQ(Doc().RunSolver(0, nullptr), 1);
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
    EXPECT_EQ(m_app->StartSolver(Doc()), 0);
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Unable to run Solver.");
    EXPECT_FALSE(m_app->IsSolverRunning());
    EXPECT_EQ(Monitor().GetLogCount(), 0);
}

TEST_F(CAppObjSolverTest, RunFolderThatCannotBeWrittenStartsNothing)
{
    MakeSolvers("echo started > '" + (m_programs / "started").string() + "'\n");
    m_app->FindCompanionPrograms();
    // The run folder is gone (the system's temporary folder was cleaned under the program).
    fs::remove_all(RunFolder());
    EXPECT_EQ(m_app->StartSolver(Doc()), 0);
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text,
              "Unable to initialize Solver data.\nTry to restart Sorvik and run Solver again");
    EXPECT_FALSE(fs::exists(m_programs / "started"));
    EXPECT_EQ(Monitor().GetLogCount(), 0);
}

TEST_F(CAppObjSolverTest, RunCopyBesideTheProjectUnlessTheProfileSaysNo)
{
    MakeSolvers("exit 0\n");
    m_app->FindCompanionPrograms();
    const fs::path project = m_folder / "box.hcc";
    ASSERT_TRUE(Doc().OnSaveDocument(project.c_str()));
    Doc().SetPathName(project.c_str(), FALSE);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(fs::exists(m_folder / "box.Solver.hcc"));
    EXPECT_EQ(Doc().GetSolverCopyPath(), (m_folder / "box.Solver.hcc").c_str());
    EXPECT_EQ(Doc().GetPathName(), project.c_str());
}

namespace
{
/// Beside the test program: the stand-in solvers of the build.
class CAppObjStandInSolverTest : public THeadlessAppTest<>
{
protected:
    CAppObjStandInSolverTest() : THeadlessAppTest("app-stand-in-solver") {}
};
} // namespace

TEST_F(CAppObjStandInSolverTest, SmallModelRunFillsTheMonitorData)
{
    ASSERT_TRUE(m_app->HasSolverPrograms());
    CSorvikDoc& doc = *m_app->GetDocument();
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
    block->SetName("Block");
    doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
    // A few iterations are enough to see records arrive during the run and after it.
    doc.GetSolverSettings()->nMaxIterations = 15;
    auto& monitor = *dynamic_cast<CMonitorData*>(doc.GetMonitorData());
    ASSERT_EQ(doc.RunSolver(0, nullptr), 1);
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
    m_host.RunPending();
    EXPECT_FALSE(m_app->IsSolverRunning());
    EXPECT_GT(seenWhileRunning, 0);
    ASSERT_EQ(monitor.GetLogCount(), 1);
    EXPECT_GE(monitor.GetLog(0)->GetCount(), seenWhileRunning);
    EXPECT_EQ(std::getenv("OMP_NUM_THREADS"), nullptr);
}
