// The batch queue's network runner over the test's real servers: small heat-only projects run
// on the sshd fixture's two hosts side by side and on the one-node cluster one after another,
// their results come back beside the projects, the queue's states follow each step, Stop
// reaches every running case through its own task folder, and a batch that finds no free
// server waits with its cases instead of calling itself completed.
#include "tests/platform/CScopedEnvironment.h"
#include "tests/remote/RemoteTestRun.h"

#include "tests/app/DrivenFlowCase.h"
#include "tests/app/THeadlessAppTest.h"

#include "solver/CBatchProcDlg.h"
#include "solver/run/BatchDialogIds.h"
#include "solver/run/CBatchList.h"
#include "solver/run/SolverServerSettings.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/CScriptedUiService.h"

#include "tests/platform/window/CProbeCmdUI.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

constexpr const char* kCompleted = "Batch job has been completed";
constexpr const char* kNoFreeServer = "Could not find available servers";

/// The states of the queue's cases, "0" waiting to "3" failed, one character a case.
using TStates = std::string;

class NetworkBatchTest : public THeadlessAppTest<>
{
protected:
    NetworkBatchTest() : THeadlessAppTest("network-batch") {}

    /// Starts the application with the sshd fixture's hosts (after a host that does not
    /// answer) as the only servers; false (skipped) without the fixture.
    bool StartWithSshServers(const std::vector<std::string>& hosts)
    {
        m_fixture = FixtureFolder("SORVIK_TEST_SSH");
        if (m_fixture.empty())
            return false;
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
        // No cluster is asked: only the configuration's hosts are servers.
        m_cluster.emplace("SLURM_CONF", (m_fixture / "no_slurm.conf").c_str());
        m_settings.emplace(WriteServersConfig(m_fixture, "batch_config", hosts));
        return true;
    }
    /// Starts the application with this computer's `slots` slots as the only servers.
    void StartWithLocalSlots(int slots)
    {
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
        m_cluster.emplace("SLURM_CONF", (m_folder / "no_slurm.conf").c_str());
        m_settings.emplace(m_folder / "no_ssh_config");
        TSolverServerSettings settings = GetSolverServerSettings();
        settings.localSlots = slots;
        settings.localStarterProgram = SORVIK_STARTER_PROGRAM;
        settings.localTaskFolder = (m_folder / "slots").c_str();
        SetSolverServerSettings(settings);
    }
    void SetUp() override {}
    void TearDown() override
    {
        if (!m_app)
            return;
        // A batch the test left running gives its servers back before the next test.
        if (m_app->IsBatchRunning())
        {
            m_app->OnCmdMsg(ID_BATCH_ABORT, CN_COMMAND, nullptr, nullptr);
            RequestStopAndPump();
        }
        m_ui.reset();
        m_settings.reset();
        m_cluster.reset();
        THeadlessAppTest::TearDown();
    }

    CSorvikDoc& Doc() { return *m_app->GetCurrentDocument(); }
    CBatchList& Queue() { return m_app->GetBatchQueue().GetBatchList(); }
    bool Command(UINT id) { return m_app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.GetBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
    TStates States()
    {
        TStates states;
        for (int i = 0; i < Queue().GetCount(); ++i)
            states += static_cast<char>('0' + Queue().GetItem(i)->state);
        return states;
    }

    /// A one-block project of heat transfer alone, saved as `name` in the test's folder and
    /// put at the end of the queue. With `flow` the air flows as well, driven: the block
    /// heats it and the new project's gravity lifts it. Its precision is never reached, nor
    /// its iterations: the solver iterates until it is stopped.
    fs::path AddProject(const std::string& name, bool flow = false)
    {
        CSorvikDoc& doc = Doc();
        doc.SetModifiedFlag(FALSE);
        doc.OnNewDocument();
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
        block->SetName("Block");
        // A block of a size the model check accepts (a new one has none yet).
        block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
        doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
        doc.GetSolverSettings()->nMaxIterations = flow ? 100000 : 200;
        doc.GetSolverSettings()->nCpuCores = 1;
        doc.GetSolverSettings()->bSavePlot = 1;
        doc.GetGlobalSettingsObject()->bEnableFlow = 0;
        if (flow)
            MakeDrivenFlowCase(doc, *block);
        const fs::path path = m_folder / (name + ".hcc");
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        doc.SetPathName(path.c_str(), FALSE);
        Queue().InsertItem(Queue().GetCount(), new BatchItem(path.c_str()));
        return path;
    }

    /// Opens the batch dialog with the Network option ticked and starts the batch.
    CBatchProcDlg* StartNetworkBatch()
    {
        EXPECT_TRUE(Command(ID_BATCH_CONFIG));
        auto* dialog = dynamic_cast<CBatchProcDlg*>(m_app->GetBatchQueue().GetBatchDialog());
        if (!dialog)
            return nullptr;
        dialog->CheckDlgButton(ID_BATCH_NETWORK, BST_CHECKED);
        EXPECT_TRUE(Command(ID_BATCH_START));
        return dialog;
    }

    /// Runs the user-interface thread's queue until `done` holds or `seconds` pass; each
    /// change of the queue's states is recorded.
    bool PumpUntil(const std::function<bool()>& done, int seconds = 120)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        Record();
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (m_host.WaitForPending(50))
                m_host.RunPending();
            Record();
        }
        return true;
    }
    bool PumpUntilBatchEnds(int seconds = 120)
    {
        return PumpUntil([this] { return !m_app->IsBatchRunning(); }, seconds);
    }
    void Record()
    {
        const TStates states = States();
        if (m_steps.empty() || m_steps.back() != states)
            m_steps.push_back(states);
    }
    /// Stops whatever runs and waits for the batch to end.
    void RequestStopAndPump()
    {
        (void)m_app->RequestSolverStop();
        (void)PumpUntilBatchEnds();
    }

    /// Holds the solvers of srv1 and srv2, each once it has made the iterations a case makes
    /// before a test stops it; neither may have ended by then. The test removed the servers'
    /// earlier output before its batch.
    void HoldSolversBeforeTheStop(CHeldSolvers& held)
    {
        const fs::path tasks = m_fixture / "home" / "SorvikTask";
        for (const char* host : {"srv1", "srv2"})
        {
            SCOPED_TRACE(host);
            ASSERT_TRUE(
                PumpUntil([&] { return SolverReached(tasks / host, kIterationsBeforeStop); }, 60));
            ASSERT_TRUE(held.Hold(RunningSolver(tasks / host)))
                << ReadSolverOutput(tasks / host).text;
            const TSolverOutput said = ReadSolverOutput(tasks / host);
            EXPECT_EQ(said.status, "") << said.text;
        }
    }

    fs::path m_fixture;
    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
    std::optional<CScopedEnvironment> m_cluster;
    std::optional<CScopedServerSettings> m_settings;
    std::vector<TStates> m_steps;
};

} // namespace

TEST_F(NetworkBatchTest, ThreeCasesOnTwoServersRunTwoAtOnceAndComeBackBesideTheirProjects)
{
    if (!StartWithSshServers({"srv1", "srv2"}))
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    std::vector<fs::path> projects;
    for (const char* name : {"first", "second", "third"})
        projects.push_back(AddProject(name));

    CBatchProcDlg* dialog = StartNetworkBatch();
    ASSERT_NE(dialog, nullptr);
    // The host that does not answer is not among the servers.
    EXPECT_EQ(m_app->GetBatchQueue().GetSolverServers(),
              (std::vector<CString>{"ssh:srv1", "ssh:srv2"}));
    // The first two cases went to the two servers at once; the third waits for one of them.
    ASSERT_TRUE(m_app->IsBatchRunning());
    EXPECT_EQ(States(), "110") << Queue().GetItem(0)->message.GetString()
                               << Queue().GetItem(1)->message.GetString();
    EXPECT_EQ(Queue().GetItem(0)->serverName, "ssh:srv1");
    EXPECT_EQ(Queue().GetItem(1)->serverName, "ssh:srv2");
    EXPECT_EQ(Queue().GetCurrent(), 1);
    // While the batch runs on servers, there is no local solver to yield or to plot.
    EXPECT_FALSE(ProbeCommand(*m_app, ID_SOLVER_SETPRIORITY).m_enabled);
    EXPECT_FALSE(ProbeCommand(*m_app, ID_BATCH_NETWORK).m_enabled);
    EXPECT_FALSE(ProbeCommand(*m_app, ID_SOLVER_SELECT_SERVER).m_enabled);

    ASSERT_TRUE(PumpUntilBatchEnds());
    // Each step: never more than two cases at once, the third only after one of the first
    // two was done, all done in the end.
    bool thirdStarted = false;
    for (const TStates& step : m_steps)
    {
        SCOPED_TRACE(step);
        EXPECT_LE(std::count(step.begin(), step.end(), '1'), 2);
        EXPECT_EQ(step.find('3'), std::string::npos);
        if (step[2] != '0' && !thirdStarted)
        {
            thirdStarted = true;
            EXPECT_TRUE(step[0] == '2' || step[1] == '2');
        }
    }
    EXPECT_TRUE(thirdStarted);
    EXPECT_EQ(States(), "222");
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const BatchItem& item = *Queue().GetItem(i);
        EXPECT_EQ(item.starter, nullptr);
        EXPECT_GT(item.runTimeMs, 0);
        for (const char* extension : {".fld", ".plt"})
        {
            const fs::path result =
                fs::path(projects[static_cast<std::size_t>(i)]).replace_extension(extension);
            EXPECT_TRUE(fs::is_regular_file(result)) << result;
        }
    }
    EXPECT_TRUE(Queue().GetItem(2)->serverName == "ssh:srv1" ||
                Queue().GetItem(2)->serverName == "ssh:srv2");
    // The cases of a network batch keep their whole history.
    for (const char* host : {"srv1", "srv2"})
    {
        const std::string task = ReadText(m_fixture / "home" / "SorvikTask" / host / "task.dat");
        EXPECT_NE(task.find("       T               Full_History\n"), std::string::npos)
            << host << "\n"
            << task;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{kCompleted});
    // The dialog tells where and how long the selected case ran.
    const std::string done = dialog->GetStatusLine(2).GetFullText().GetString();
    EXPECT_EQ(done.rfind("Successfully completed at ssh:srv", 0), 0U) << done;
    EXPECT_TRUE(ProbeCommand(*m_app, ID_BATCH_NETWORK).m_enabled);
}

TEST_F(NetworkBatchTest, FiveCasesOnThreeLocalSlotsRunThreeAtOnceWithoutAnyDaemon)
{
    StartWithLocalSlots(3);
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    std::vector<fs::path> projects;
    for (const char* name : {"one", "two", "three", "four", "five"})
        projects.push_back(AddProject(name));

    CBatchProcDlg* dialog = StartNetworkBatch();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(m_app->GetBatchQueue().GetSolverServers(),
              (std::vector<CString>{"local:1", "local:2", "local:3"}));
    ASSERT_TRUE(m_app->IsBatchRunning());
    EXPECT_EQ(States(), "11100") << Queue().GetItem(0)->message.GetString();
    ASSERT_TRUE(PumpUntilBatchEnds());
    for (const TStates& step : m_steps)
    {
        SCOPED_TRACE(step);
        EXPECT_LE(std::count(step.begin(), step.end(), '1'), 3);
        EXPECT_EQ(step.find('3'), std::string::npos);
    }
    EXPECT_EQ(States(), "22222");
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const BatchItem& item = *Queue().GetItem(i);
        EXPECT_EQ(item.starter, nullptr);
        EXPECT_GT(item.runTimeMs, 0);
        EXPECT_EQ(item.serverName.str().rfind("local:", 0), 0u) << item.serverName.str();
        for (const char* extension : {".fld", ".plt"})
        {
            const fs::path result =
                fs::path(projects[static_cast<std::size_t>(i)]).replace_extension(extension);
            EXPECT_TRUE(fs::is_regular_file(result)) << result;
        }
    }
    // Each slot ran in its own task folder under the slots' folder.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(
            fs::is_regular_file(m_folder / "slots" / ("slot-" + std::to_string(n)) / "output.dat"))
            << n;
    EXPECT_EQ(Messages(), std::vector<std::string>{kCompleted});
}

TEST_F(NetworkBatchTest, NoEarlierCasesResultsComeBackFromLocalSlots)
{
    StartWithLocalSlots(1);
    const fs::path first = AddProject("first");
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_TRUE(PumpUntilBatchEnds());
    ASSERT_EQ(States(), "2");
    const fs::path slot = m_folder / "slots" / "slot-1";
    ASSERT_TRUE(fs::is_regular_file(slot / "task.plt"));
    ASSERT_TRUE(fs::is_regular_file(fs::path(first).replace_extension(".plt")));

    // The next case's solver breaks off at once, before it writes anything: the same starter
    // beside a solver that only fails.
    const fs::path broken = m_folder / "broken";
    fs::create_directories(broken);
    fs::copy_file(SORVIK_STARTER_PROGRAM, broken / "solver-starter");
    {
        std::ofstream solver(broken / "solver");
        solver << "#!/bin/sh\necho 'the solver broke off' \nexit 3\n";
    }
    fs::permissions(broken / "solver", fs::perms::owner_all);
    TSolverServerSettings settings = GetSolverServerSettings();
    settings.localStarterProgram = (broken / "solver-starter").c_str();
    SetSolverServerSettings(settings);
    dynamic_cast<CBatchProcDlg*>(m_app->GetBatchQueue().GetBatchDialog())->EndDialog(IDCANCEL);
    Queue().RemoveItem(0);
    const fs::path second = AddProject("second");
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_TRUE(PumpUntilBatchEnds());
    EXPECT_EQ(States(), "3");
    // Neither the first case's picture of the fields nor its restart field is this case's.
    for (const char* extension : {".plt", ".fld"})
        EXPECT_FALSE(fs::exists(fs::path(second).replace_extension(extension))) << extension;
    EXPECT_FALSE(fs::exists(slot / "task.plt"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(first).replace_extension(".plt")));
}

TEST_F(NetworkBatchTest, StopWritesTheRequestIntoEachRunningTaskFolderAndStartsNothingMore)
{
    if (!StartWithSshServers({"srv1", "srv2"}))
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    const fs::path tasks = m_fixture / "home" / "SorvikTask";
    std::error_code error;
    for (const char* host : {"srv1", "srv2"})
        fs::remove(tasks / host / "output.dat", error);
    for (const char* name : {"long1", "long2", "never"})
        AddProject(name, true);
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_EQ(States(), "110");

    // Each solver is held, some iterations into its case, while the request is written, so
    // that the request is still there to read. Neither has ended before it: their air is
    // driven, and neither has converged.
    CHeldSolvers held;
    ASSERT_NO_FATAL_FAILURE(HoldSolversBeforeTheStop(held));
    ASSERT_EQ(States(), "110") << "both cases still run";
    bool asked = false;
    m_host.OnModal(
        [&](CDialog& dialog)
        {
            asked = true;
            EXPECT_TRUE(CHeadlessHost::Click(dialog, kStopBatchStop));
        });
    ASSERT_TRUE(Command(ID_BATCH_STOP));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m_app->GetBatchQueue().IsBatchStopped());
    // Both cases count as running until their ends are handled: each folder has the request.
    for (const char* host : {"srv1", "srv2"})
        EXPECT_EQ(ReadText(tasks / host / "stop.dat"), "TF") << host;
    held.Release();

    ASSERT_TRUE(PumpUntilBatchEnds());
    // Both stopped after their iteration; the third never started.
    EXPECT_EQ(Queue().GetItem(2)->state, BatchItem::kWaiting);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const BatchItem& item = *Queue().GetItem(i);
        EXPECT_EQ(item.state, BatchItem::kFailed);
        EXPECT_EQ(item.message, ">>>>>  Terminated by user");
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{kCompleted});
}

// A case's solver may end on its server well before the case's end is read here (the end
// comes back through the ssh client the starter waits on). Meanwhile the server says it is
// idle; it stays the case's all the same, or a next case would run in its task folder and the
// first case's end would be read from the next one's output.
TEST_F(NetworkBatchTest, AServerStaysWithItsCaseUntilTheCasesEndIsRead)
{
    if (!StartWithSshServers({"srv1", "srv2"}))
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    const fs::path tasks = m_fixture / "home" / "SorvikTask";
    std::error_code error;
    for (const char* host : {"srv1", "srv2"})
        fs::remove(tasks / host / "output.dat", error);
    AddProject("long1", true);
    AddProject("long2", true);
    AddProject("next");
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_EQ(States(), "110");
    ASSERT_EQ(Queue().GetItem(0)->serverName, "ssh:srv1");

    CHeldSolvers held;
    ASSERT_NO_FATAL_FAILURE(HoldSolversBeforeTheStop(held));
    // The end of the first case is kept from coming back: its ssh client is held.
    CHeldSolvers heldClient;
    ASSERT_TRUE(heldClient.Hold(LocalSshClient("srv1", " start ")));
    // As "Skip to the next project" does.
    ASSERT_EQ(m_app->RequestSolverStop(), 1);
    held.Release();
    // The first case's solver stopped on srv1, which is idle now; then the second case ends
    // here and the runner looks for a server for the third.
    ASSERT_TRUE(PumpUntil([&] { return !ReadSolverOutput(tasks / "srv1").status.empty(); }, 60));
    ASSERT_TRUE(PumpUntil([&] { return States().substr(1) != "10"; }, 60)) << States();
    EXPECT_EQ(States(), "131");
    EXPECT_EQ(Queue().GetItem(2)->serverName, "ssh:srv2");
    heldClient.Release();

    ASSERT_TRUE(PumpUntilBatchEnds());
    EXPECT_EQ(States(), "332");
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Queue().GetItem(i)->message, ">>>>>  Terminated by user");
    }
}

TEST_F(NetworkBatchTest, WithoutAFreeServerTheCasesWaitAndContinueTakesThemUp)
{
    if (!StartWithSshServers({"srv1"}))
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    AddProject("waiting");
    AddProject("later");
    // Another run holds the only server's task folder.
    const fs::path task = m_fixture / "home" / "SorvikTask" / "srv1";
    fs::create_directories(task);
    const int lock = ::open((task / "starter.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ::close(lock);
    // Nothing started, the user was told, and the batch is not called completed.
    EXPECT_FALSE(m_app->IsBatchRunning());
    EXPECT_EQ(States(), "00");
    EXPECT_EQ(Messages(), std::vector<std::string>{kNoFreeServer});
    // The runner stands before the first waiting case: Continue starts it now.
    EXPECT_EQ(Queue().GetCurrent(), -1);
    ASSERT_TRUE(Command(ID_BATCH_CONTINUE));
    EXPECT_EQ(States(), "10");
    ASSERT_TRUE(PumpUntilBatchEnds());
    EXPECT_EQ(States(), "22");
    EXPECT_EQ(Messages(), (std::vector<std::string>{kNoFreeServer, kCompleted}));
}

TEST_F(NetworkBatchTest, EachCaseTakesItsStatusFromItsOwnTaskFolder)
{
    if (!StartWithSshServers({"srv1", "srv2"}))
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    // The first case is cut off before it settles; the second, beside it, converges.
    AddProject("cut");
    AddProject("settled");
    ASSERT_TRUE(Doc().OnOpenDocument((m_folder / "cut.hcc").c_str()));
    Doc().GetSolverSettings()->nMaxIterations = 1;
    ASSERT_TRUE(Doc().OnSaveDocument((m_folder / "cut.hcc").c_str()));
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_EQ(States(), "11");
    ASSERT_TRUE(PumpUntilBatchEnds());
    EXPECT_EQ(States(), "32");
    EXPECT_EQ(Queue().GetItem(0)->message, ">>>>>  Not converged: Max iterations reached");
    EXPECT_EQ(Queue().GetItem(0)->runTimeMs, 0);
    EXPECT_GT(Queue().GetItem(1)->runTimeMs, 0);
}

TEST_F(NetworkBatchTest, FailingFinishFailsTheCaseLetsTheStarterGoAndTheBatchEnds)
{
    if (!StartWithSshServers({"srv1"}))
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    AddProject("lost");
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_EQ(States(), "1");
    // The server can no longer be reached once its run is under way: nothing comes back, and
    // the end of the run cannot be tidied up there.
    std::string config = ReadText(m_fixture / "batch_config");
    config = std::regex_replace(config, std::regex("Port [0-9]+"), "Port 1");
    std::ofstream(m_fixture / "lost_config") << config;
    m_settings->UseConfig(m_fixture / "lost_config");
    ASSERT_TRUE(PumpUntilBatchEnds());
    const BatchItem& item = *Queue().GetItem(0);
    EXPECT_EQ(item.state, BatchItem::kFailed);
    EXPECT_EQ(item.message.str().rfind("[Finish]", 0), 0U) << item.message.GetString();
    EXPECT_EQ(item.starter, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{kCompleted});
}

TEST_F(NetworkBatchTest, RemovingACaseBeforeTheRunningOneKeepsItsEndWithIt)
{
    if (!StartWithSshServers({"srv1"}))
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    AddProject("gone");
    // The second case runs until it is stopped, so that it is still running however late
    // this thread sees the first one's end.
    const fs::path kept = AddProject("kept", true);
    AddProject("other");
    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_EQ(States(), "100");
    // The first case ended and the second runs on the one server: the first is removed, as
    // the dialog's Remove does while one case runs.
    ASSERT_TRUE(PumpUntil([this] { return States() == "210"; })) << States();
    Queue().RemoveItem(0);
    EXPECT_EQ(Queue().GetCurrent(), 0);
    // As "Skip to the next project" does.
    ASSERT_EQ(m_app->RequestSolverStop(), 1);
    ASSERT_TRUE(PumpUntilBatchEnds());
    // The running case's end found it at its new place.
    EXPECT_EQ(States(), "32");
    EXPECT_EQ(Queue().GetItem(0)->projectPath, kept.c_str());
    EXPECT_EQ(Queue().GetItem(0)->message, ">>>>>  Terminated by user");
    EXPECT_EQ(Messages(), std::vector<std::string>{kCompleted});
}

TEST_F(NetworkBatchTest, OneNodeClusterRunsTheBatchToItsEnd)
{
    const fs::path slurm = FixtureFolder("SORVIK_TEST_SLURM");
    if (slurm.empty())
        GTEST_SKIP() << "no Slurm fixture (SORVIK_TEST_SLURM)";
    THeadlessAppTest::SetUp();
    m_ui.emplace(m_boxes);
    // Only the cluster's node is a server: no secure-shell configuration.
    m_settings.emplace(m_folder / "no_ssh_config");
    TSolverServerSettings settings = GetSolverServerSettings();
    settings.slurmSharedFolder = (m_folder / "shared").c_str();
    SetSolverServerSettings(settings);
    std::vector<fs::path> projects;
    for (const char* name : {"first", "second", "third"})
        projects.push_back(AddProject(name));

    ASSERT_NE(StartNetworkBatch(), nullptr);
    ASSERT_EQ(m_app->GetBatchQueue().GetSolverServers().size(), 1U);
    EXPECT_EQ(
        std::string(m_app->GetBatchQueue().GetSolverServers()[0].GetString()).rfind("slurm:", 0),
        0U);
    EXPECT_EQ(States(), "100") << Queue().GetItem(0)->message.GetString();
    ASSERT_TRUE(PumpUntilBatchEnds(240));
    EXPECT_EQ(States(), "222") << Queue().GetItem(0)->message.GetString() << " | "
                               << Queue().GetItem(1)->message.GetString() << " | "
                               << Queue().GetItem(2)->message.GetString();
    for (const TStates& step : m_steps)
        EXPECT_LE(std::count(step.begin(), step.end(), '1'), 1) << step;
    for (const fs::path& project : projects)
        EXPECT_TRUE(fs::is_regular_file(fs::path(project).replace_extension(".fld"))) << project;
    EXPECT_EQ(Messages(), std::vector<std::string>{kCompleted});
}
