// A parametric study's cases on solver servers of the test's daemons: two at once on srv1 and
// srv2 of the sshd fixture, one at a time on the one-node cluster. Every case's results come
// back into the study's run folder and its answer into the case map.
#include "tests/platform/CScopedEnvironment.h"
#include "tests/remote/RemoteTestRun.h"
#include "tests/app/THeadlessAppTest.h"

#include "studies/CCmdParameter.h"
#include "studies/COptCenter.h"

#include "solver/run/CSolverRunControl.h"
#include "solver/run/SolverServerSettings.h"
#include "solver/run/SolverStopRequest.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CScriptedUiService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

/// Holds this process's first sftp client to a host as soon as it shows (the transfer stands
/// still) until it is let go, at the latest after a time-out; or kills it, so that its
/// transfer fails.
class CHeldTransfer
{
public:
    CHeldTransfer(std::string host, std::chrono::seconds limit)
        : m_thread([this, host = std::move(host), limit] { Run(host, limit); })
    {
    }
    ~CHeldTransfer()
    {
        Release();
        m_thread.join();
    }
    CHeldTransfer(const CHeldTransfer&) = delete;
    CHeldTransfer& operator=(const CHeldTransfer&) = delete;

    /// True while a client is held: caught, and neither let go nor timed out.
    bool IsHolding()
    {
        std::lock_guard lock(m_mutex);
        return m_pid != 0 && !m_released;
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }
    /// Ends the held client: its transfer fails.
    bool Kill()
    {
        std::lock_guard lock(m_mutex);
        return m_pid != 0 && !m_released && ::kill(m_pid, SIGKILL) == 0;
    }

private:
    void Run(const std::string& host, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        CHeldSolvers held;
        std::unique_lock lock(m_mutex);
        while (!m_released && std::chrono::steady_clock::now() < end)
        {
            if (const pid_t pid = LocalClient("sftp", host, ""); pid != 0 && held.Hold(pid))
            {
                m_pid = pid;
                m_changed.wait_until(lock, end, [this] { return m_released; });
                break;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(2));
        }
        m_released = true;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    pid_t m_pid = 0;
    bool m_released = false;
    std::thread m_thread;
};

class RemoteStudyTest : public THeadlessAppTest<>
{
protected:
    RemoteStudyTest() : THeadlessAppTest("remote-study") {}
    void SetUp() override {}
    void TearDown() override
    {
        if (!m_app)
            return;
        m_block = nullptr;
        if (m_parameter)
            m_parameter->Release();
        m_ui.reset();
        m_settings.reset();
        m_cluster.reset();
        THeadlessAppTest::TearDown();
    }
    void StartApplication()
    {
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
    }

    /// A saved project whose block moves along x through `count` cases of a parametric study
    /// that asks for its highest temperature; the study runs its cases on servers.
    COptCenter* MakeStudy(int count)
    {
        CSorvikDoc& doc = *m_app->GetCurrentDocument();
        doc.SetModifiedFlag(FALSE);
        doc.OnNewDocument();
        m_block = CreateComponent(PROPS_SBL, GEOM_BOX);
        m_block->SetName("Block");
        m_block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        m_block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
        doc.GetPackageRoot()->GetInterior()->AddChild(m_block.Get());
        doc.GetSolverSettings()->nMaxIterations = 30;
        doc.GetSolverSettings()->nCpuCores = 1;
        doc.GetSolverSettings()->bSavePlot = 1;
        doc.GetGlobalSettingsObject()->bEnableFlow = 0;
        const fs::path project = m_folder / "remote.hcc";
        if (!doc.OnSaveDocument(project.c_str()))
            return nullptr;
        doc.SetPathName(project.c_str(), FALSE);
        auto* study = dynamic_cast<COptCenter*>(doc.GetOptCenter());
        if (!study)
            return nullptr;
        m_parameter = new CCmdParameter;
        m_parameter->AddRef();
        m_parameter->name = "X";
        m_parameter->type = 9;
        for (int i = 0; i < count; ++i)
            m_parameter->AddValue(0.1 + 0.1 * i);
        COptCaseInstance* row = study->InsertCaseDefinition(-1, nullptr);
        row->SetObject(m_block.Get());
        row->SetProperty(0);
        row->SetParameter(m_parameter);
        CObjFuncInstance* objective = study->InsertObjFunc(-1, nullptr);
        objective->object = m_block.Get();
        objective->function = 1;
        COptSetupTextLog log;
        study->Setup(log);
        study->SetUseServers(true);
        return study->GetCaseCount() == count ? study : nullptr;
    }

    static int CountStarted(const COptCenter& study)
    {
        int started = 0;
        for (int i = 0; i < study.GetCaseCount(); ++i)
            started += study.GetCase(i)->status == COptCenterCase::kStarted ? 1 : 0;
        return started;
    }

    /// Runs the study to its end; the most cases that ran at once, or -1 when it did not end.
    int RunToTheEnd(COptCenter& study, int seconds)
    {
        study.Start();
        int most = CountStarted(study);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_app->IsOptimizerRunning())
        {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            most = std::max(most, CountStarted(study));
            if (m_host.WaitForPending(50))
                m_host.RunPending();
        }
        m_host.RunPending();
        return most;
    }

    /// Pumps the application's pending calls until `done` or `seconds` passed.
    bool PumpUntil(const std::function<bool()>& done, int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (m_host.WaitForPending(20))
                m_host.RunPending();
        }
        return true;
    }

    /// Starts a study of four cases on srv1 and srv2 with srv1's first transfer held; true
    /// once the case on srv2 has gone up, run and come back while the one on srv1 is still
    /// held on its way up.
    void StartWithTheFirstUploadHeld(COptCenter& study, CHeldTransfer& held)
    {
        study.Start();
        ASSERT_EQ(study.GetCase(0)->runLocation, "ssh:srv1");
        ASSERT_EQ(study.GetCase(1)->runLocation, "ssh:srv2");
        ASSERT_TRUE(PumpUntil(
            [&] { return study.GetCase(1)->status != COptCenterCase::kStarted; }, 60));
        EXPECT_TRUE(held.IsHolding())
            << "the case on srv1 was not held on its way up while srv2's case ran";
        EXPECT_EQ(study.GetCase(1)->status, COptCenterCase::kFinished);
        EXPECT_EQ(study.GetCase(0)->status, COptCenterCase::kStarted);
    }

    void ExpectEveryCaseBack(const COptCenter& study)
    {
        const double ambient = m_app->GetCurrentDocument()->GetGlobalSettingsObject()->fTemperature;
        const fs::path folder = m_folder / "remote-Optimization";
        for (int i = 0; i < study.GetCaseCount(); ++i)
        {
            SCOPED_TRACE(i);
            const COptCenterCase& item = *study.GetCase(i);
            EXPECT_EQ(item.status, COptCenterCase::kFinished);
            ASSERT_EQ(item.functions.size(), 1u);
            EXPECT_NEAR(item.functions[0]->value, ambient, 0.5);
            const std::string name = "Case-" + std::to_string(i + 1);
            EXPECT_TRUE(fs::exists(folder / (name + ".fld")));
            EXPECT_TRUE(fs::exists(folder / (name + ".plt")));
        }
        EXPECT_EQ(m_app->GetSolverRuns().GetStudyRuns().GetRunningCount(), 0);
        ASSERT_FALSE(m_boxes.GetBoxes().empty());
        EXPECT_EQ(m_boxes.GetBoxes().back().text, "Optimization completed");
    }

    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
    std::optional<CScopedEnvironment> m_cluster;
    std::optional<CScopedServerSettings> m_settings;
    CCmdParameter* m_parameter = nullptr;
    ObjRefHolder<CCompObj> m_block;
};

TEST_F(RemoteStudyTest, SixCasesRunTwoAtOnceOnTwoSshServers)
{
    const fs::path fixture = FixtureFolder("SORVIK_TEST_SSH");
    if (fixture.empty())
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    StartApplication();
    m_cluster.emplace("SLURM_CONF", (fixture / "no_slurm.conf").c_str());
    m_settings.emplace(WriteServersConfig(fixture, "study_config", {"srv1", "srv2"}));
    COptCenter* study = MakeStudy(6);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(RunToTheEnd(*study, 240), 2);
    EXPECT_EQ(m_app->GetBatchQueue().GetSolverServers(),
              (std::vector<CString>{"ssh:srv1", "ssh:srv2"}));
    ExpectEveryCaseBack(*study);
}

TEST_F(RemoteStudyTest, OneNodeClusterRunsTheStudyOneCaseAtATime)
{
    const fs::path slurm = FixtureFolder("SORVIK_TEST_SLURM");
    if (slurm.empty())
        GTEST_SKIP() << "no Slurm fixture (SORVIK_TEST_SLURM)";
    StartApplication();
    m_settings.emplace(m_folder / "no_ssh_config");
    TSolverServerSettings settings = GetSolverServerSettings();
    settings.slurmSharedFolder = (m_folder / "shared").c_str();
    SetSolverServerSettings(settings);
    COptCenter* study = MakeStudy(3);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(RunToTheEnd(*study, 240), 1);
    ExpectEveryCaseBack(*study);
}

TEST_F(RemoteStudyTest, AStopReachesACaseStillOnItsWayUpWhileTheOtherServersCaseRuns)
{
    const fs::path fixture = FixtureFolder("SORVIK_TEST_SSH");
    if (fixture.empty())
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    StartApplication();
    m_cluster.emplace("SLURM_CONF", (fixture / "no_slurm.conf").c_str());
    m_settings.emplace(WriteServersConfig(fixture, "study_config", {"srv1", "srv2"}));
    COptCenter* study = MakeStudy(4);
    ASSERT_NE(study, nullptr);
    const fs::path task = fixture / "home" / "SorvikTask" / "srv1";
    std::error_code ignored;
    fs::remove(task / "stop.dat", ignored);
    fs::remove(task / "output.dat", ignored);

    CHeldTransfer held("srv1", std::chrono::seconds(30));
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstUploadHeld(*study, held));
    // The case on srv1 has not started its solver yet: the request waits for it. Its files
    // then go up with a request that asks nothing, which must not stand for the stop.
    study->Stop();
    held.Release();
    ASSERT_TRUE(PumpUntil([&] { return !m_app->IsOptimizerRunning(); }, 120));
    m_host.RunPending();
    // Either the solver took the request, or it had ended before and the request is there.
    const std::string output = ReadText(task / "output.dat");
    EXPECT_TRUE(output.find("Terminated by user") != std::string::npos ||
                ReadText(task / "stop.dat") == SolverStopRequest::RemoteStop().Format())
        << output;
    EXPECT_NE(study->GetCase(0)->status, COptCenterCase::kStarted);
    EXPECT_EQ(study->GetCase(3)->status, COptCenterCase::kWaiting) << "started after the stop";
    EXPECT_EQ(m_app->GetSolverRuns().GetStudyRuns().GetRunningCount(), 0);
}

TEST_F(RemoteStudyTest, AFailedUploadFailsItsCaseAndTheStudyGoesOn)
{
    const fs::path fixture = FixtureFolder("SORVIK_TEST_SSH");
    if (fixture.empty())
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    StartApplication();
    m_cluster.emplace("SLURM_CONF", (fixture / "no_slurm.conf").c_str());
    m_settings.emplace(WriteServersConfig(fixture, "study_config", {"srv1", "srv2"}));
    COptCenter* study = MakeStudy(4);
    ASSERT_NE(study, nullptr);

    CHeldTransfer held("srv1", std::chrono::seconds(30));
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstUploadHeld(*study, held));
    ASSERT_TRUE(held.Kill());
    ASSERT_TRUE(PumpUntil([&] { return !m_app->IsOptimizerRunning(); }, 120));
    m_host.RunPending();
    const COptCenterCase& failed = *study->GetCase(0);
    EXPECT_EQ(failed.status, COptCenterCase::kFailed);
    EXPECT_EQ(failed.runLocation, "Servers busy");
    for (int i = 1; i < study->GetCaseCount(); ++i)
        EXPECT_EQ(study->GetCase(i)->status, COptCenterCase::kFinished) << i;
    EXPECT_EQ(m_app->GetSolverRuns().GetStudyRuns().GetRunningCount(), 0);
    ASSERT_FALSE(m_boxes.GetBoxes().empty());
    EXPECT_EQ(m_boxes.GetBoxes().back().text, "Optimization completed");
}

} // namespace
