// The batch queue run by the application on the headless host: a local batch of small
// projects through the stand-in solver from start to its end, the pre-run check's refusals,
// the queue's file commands and their failures, and the dialog's Close.
#include "THeadlessAppTest.h"

#include "solver/CBatchProcDlg.h"
#include "solver/run/CBatchList.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/CFileReplacement.h"
#include "platform/CScriptedUiService.h"
#include "platform/window/CCmdTarget.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kCompleted = "Batch job has been completed";

class CAppObjBatchTest : public THeadlessAppTest<>
{
protected:
    CAppObjBatchTest() : THeadlessAppTest("app-batch") {}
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

    /// A one-block project of heat transfer alone saved as `name` in the test's folder.
    fs::path MakeProject(const std::string& name, int iterations = 200)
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
        doc.GetSolverSettings()->nMaxIterations = iterations;
        doc.GetSolverSettings()->nCpuCores = 1;
        doc.GetGlobalSettingsObject()->bEnableFlow = 0;
        const fs::path path = m_folder / (name + ".hcc");
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        doc.SetPathName(path.c_str(), FALSE);
        return path;
    }
    void Enqueue(const fs::path& project)
    {
        Queue().InsertItem(Queue().GetCount(), new BatchItem(project.c_str()));
    }

    /// Runs the user-interface thread's queue until the batch is over or four minutes pass.
    bool PumpUntilBatchEnds()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        while (m_app->IsBatchRunning())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (m_host.WaitForPending(50))
                m_host.RunPending();
        }
        m_host.RunPending();
        return true;
    }

    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
};
} // namespace

TEST_F(CAppObjBatchTest, LocalBatchRunsEveryCaseToItsEndBesideItsProject)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    std::vector<fs::path> projects;
    for (const char* name : {"first", "second", "third"})
        projects.push_back(MakeProject(name));
    for (const fs::path& project : projects)
        Enqueue(project);

    ASSERT_TRUE(Command(ID_BATCH_CONFIG));
    auto* dialog = dynamic_cast<CBatchProcDlg*>(m_app->GetBatchQueue().GetBatchDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Command(ID_BATCH_START));
    EXPECT_TRUE(m_app->IsBatchRunning());
    EXPECT_EQ(Queue().GetItem(0)->state, BatchItem::kRunning);
    EXPECT_EQ(dialog->GetStatusLine(2).GetFullText(), "Running");
    ASSERT_TRUE(PumpUntilBatchEnds());

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const BatchItem& item = *Queue().GetItem(i);
        EXPECT_EQ(item.state, BatchItem::kDone) << item.message.GetString();
        // The results lie beside the project.
        const fs::path fld =
            fs::path(projects[static_cast<std::size_t>(i)]).replace_extension(".fld");
        EXPECT_TRUE(fs::exists(fld)) << fld;
    }
    EXPECT_EQ(Queue().GetCurrent(), 2);
    EXPECT_EQ(Messages(), std::vector<std::string>{kCompleted});
    EXPECT_EQ(dialog->GetStatusLine(2).GetFullText(), "Successfully completed");
    // Nothing runs any more: the cases may go again.
    EXPECT_TRUE(dialog->GetDlgItem(10022)->IsWindowEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(10023)->IsWindowEnabled());
    // Continue after the last case starts nothing, silently.
    ASSERT_TRUE(Command(ID_BATCH_CONTINUE));
    EXPECT_FALSE(m_app->IsBatchRunning());
    EXPECT_EQ(Messages().size(), 1U);
}

TEST_F(CAppObjBatchTest, EmptyQueueStartsNothingAndSaysNothing)
{
    ASSERT_TRUE(Command(ID_BATCH_START));
    EXPECT_FALSE(m_app->IsBatchRunning());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CAppObjBatchTest, MissingProjectStopsTheCheckBeforeAnyCaseRuns)
{
    Enqueue(MakeProject("there"));
    Enqueue(m_folder / "missing.hcc");
    ASSERT_TRUE(Command(ID_BATCH_START));
    EXPECT_FALSE(m_app->IsBatchRunning());
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0],
              "Unable to locate project file '" + (m_folder / "missing.hcc").string() + "'");
    EXPECT_EQ(Queue().GetItem(0)->state, BatchItem::kWaiting);
}

TEST_F(CAppObjBatchTest, MissingRestartFileAsksAndNoKeepsTheBatchFromStarting)
{
    Enqueue(MakeProject("restarted"));
    Queue().GetItem(0)->restart = 1;
    m_boxes.QueueAnswers({IDNO});
    ASSERT_TRUE(Command(ID_BATCH_START));
    EXPECT_FALSE(m_app->IsBatchRunning());
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(Queue().GetItem(0)->ready, 0);
}

TEST_F(CAppObjBatchTest, ProjectThatCannotBeReadIsPassedOverAndTheBatchEnds)
{
    const fs::path broken = m_folder / "broken.hcc";
    std::ofstream(broken) << "not a project";
    Enqueue(broken);
    ASSERT_TRUE(Command(ID_BATCH_START));
    // The check could not open it: not ready, still waiting, and nothing ran.
    EXPECT_EQ(Queue().GetItem(0)->ready, 0);
    EXPECT_EQ(Queue().GetItem(0)->state, BatchItem::kWaiting);
    EXPECT_FALSE(m_app->IsBatchRunning());
    for (const std::string& text : Messages())
        EXPECT_NE(text, kCompleted);
}

TEST_F(CAppObjBatchTest, QueueFileFailuresAreReportedAndLoseNothing)
{
    Enqueue(m_folder / "a.hcc");
    // Save As to a folder that does not exist: the queue keeps its changes, the user is told.
    const fs::path unwritable = m_folder / "no" / "queue.sbf";
    m_host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            request.paths = {unwritable.c_str()};
            return true;
        });
    ASSERT_TRUE(Command(ID_BATCH_SAVEAS));
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0],
              "The batch queue file '" + unwritable.string() + "' could not be written.");
    EXPECT_TRUE(Queue().IsModified());
    EXPECT_TRUE(Queue().GetPath().IsEmpty());

    // Save As to a good place, then Save again there.
    const fs::path good = m_folder / "queue.sbf";
    m_host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            request.paths = {good.c_str()};
            return true;
        });
    ASSERT_TRUE(Command(ID_BATCH_SAVEAS));
    EXPECT_FALSE(Queue().IsModified());
    EXPECT_EQ(Queue().GetPath(), good.c_str());

    // A file that is not a queue: reported, the queue left empty.
    const fs::path broken = m_folder / "broken.sbf";
    std::ofstream(broken) << "xy";
    m_host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            request.paths = {broken.c_str()};
            return true;
        });
    ASSERT_TRUE(Command(ID_BATCH_OPEN));
    ASSERT_EQ(Messages().size(), 2U);
    EXPECT_EQ(Messages()[1], "The batch queue file '" + broken.string() + "' could not be read.");
    EXPECT_EQ(Queue().GetCount(), 0);

    // The good file opens again with its case.
    m_host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            request.paths = {good.c_str()};
            return true;
        });
    ASSERT_TRUE(Command(ID_BATCH_OPEN));
    ASSERT_EQ(Queue().GetCount(), 1);
    EXPECT_EQ(Queue().GetItem(0)->projectPath, (m_folder / "a.hcc").c_str());
}

TEST_F(CAppObjBatchTest, CloseKeepsTheDialogWhileTheSaveFailsOrIsCancelled)
{
    ASSERT_TRUE(Command(ID_BATCH_CONFIG));
    auto* dialog = dynamic_cast<CBatchProcDlg*>(m_app->GetBatchQueue().GetBatchDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_app->GetBatchQueue().IsBatchDialogOpen());
    Enqueue(m_folder / "a.hcc");

    // Yes, then the save prompt cancelled: the dialog stays.
    m_boxes.QueueAnswers({IDYES});
    m_host.OnFileDialog([](CFileDialogRequest&) { return false; });
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(m_app->GetBatchQueue().GetBatchDialog(), dialog);

    // Yes, then a save that fails: the dialog stays.
    m_boxes.QueueAnswers({IDYES, IDOK});
    m_host.OnFileDialog(
        [this](CFileDialogRequest& request)
        {
            request.paths = {(m_folder / "no" / "q.sbf").c_str()};
            return true;
        });
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(m_app->GetBatchQueue().GetBatchDialog(), dialog);

    // Cancel keeps it; No closes it and the application forgets it.
    m_boxes.QueueAnswers({IDCANCEL});
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(m_app->GetBatchQueue().GetBatchDialog(), dialog);
    m_boxes.QueueAnswers({IDNO});
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(m_app->GetBatchQueue().GetBatchDialog(), nullptr);
    EXPECT_FALSE(m_app->GetBatchQueue().IsBatchDialogOpen());
}
