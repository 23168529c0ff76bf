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
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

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

} // namespace
