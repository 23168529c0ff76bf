// The imported body's dialog on the display, with the program's "please wait" dialog behind
// the box approximation: OK with a new step rebuilds the boxes while that dialog is up, and
// returns, as one undo step.
#include "dialogs/parametric/CImportObjDlg.h"
#include "dialogs/parametric/CParametricDialogs.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CImportObjLayout.h"

#include "tests/document/EditTestSupport.h"
#include "tests/objects/parametric/ImportTestMeshes.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include "ui/CUPDialog.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "document/CDocUndo.h"
#include "document/IProgressRunner.h"

#include "platform/CStringTable.h"
#include "platform/window/CWinApp.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
using TWorker = std::function<void(IProgressReporter& progress)>;

/// The program's runner: the worker behind the "please wait" dialog, on its own thread.
class CDialogProgressRunner : public IProgressRunner
{
public:
    void Run(const CString& title, const TWorker& worker) override
    {
        ++runs;
        CUPDialog dialog(nullptr, &RunWorker, const_cast<TWorker*>(&worker), title.GetString());
        (void)dialog.DoModal();
    }
    std::atomic<int> runs{0};

private:
    class CReporter : public IProgressReporter
    {
    public:
        explicit CReporter(const CUPDialogBlock& block) : m_block(block) {}
        void ReportProgress(const CString& text, int position) override
        {
            CUPDialog::ReportProgress(m_block, text.GetString(), position);
        }
        bool IsStopRequested() const override { return m_block.bTerminate; }

    private:
        const CUPDialogBlock& m_block;
    };
    static bool RunWorker(const CUPDialogBlock& block)
    {
        CReporter reporter(block);
        (*static_cast<const TWorker*>(block.pUserData))(reporter);
        return true;
    }
};

class CImportObjDlgGuiTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        SetCurrentStringTable("sorvik");
        m_body.Assign(new CImportObj);
        m_body->SetName("Body");
        TImportedBody body;
        body.triangles = importmesh::Box({0, 0, 0}, {0.2, 0.1, 0.05});
        m_body->SetBody(&body, TPoint3D(), 0, false);
        doc.GetPackageRoot()->GetInterior()->AddChild(m_body.Get());
        ASSERT_EQ(doc.SetCurrentObject(m_body.Get(), true, true, true), 1);
    }
    void TearDown() override
    {
        if (CDialog* open = doc.GetEditDialog())
            open->DestroyWindow();
    }

    CParametricDialogs m_dialogs;
    TScopedRegistration<IParametricDialogs> m_registration{m_dialogs};
    CDialogProgressRunner m_runner;
    TScopedRegistration<IProgressRunner> m_runnerRegistration{m_runner};
    ObjRefHolder<CImportObj> m_body;
};
} // namespace

TEST_F(CImportObjDlgGuiTest, OkRebuildsTheBoxesBehindThePleaseWaitDialogAndReturns)
{
    const int records = doc.GetUndo().GetRecordCount();
    const int before = m_body->GetGeneratedCount();
    ASSERT_TRUE(doc.OnCmdMsg(32798, CN_COMMAND, nullptr, nullptr));
    auto* dialog = dynamic_cast<CImportObjDlg*>(doc.GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(*dialog));
    // Each step's label shows its unit whole ("dx (mm)", not cut before its bracket): the
    // unit and the bracket after it lie inside the label.
    for (int k = 0; k < 3; ++k)
    {
        auto* label =
            dynamic_cast<CUnitLabel*>(dialog->GetDlgItem(CImportObjDlg::IDC_STEP_LABEL_X + k));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetPrefix().str(), std::string("d") + "xyz"[k] + " (");
        EXPECT_EQ(label->GetUnitName().str(), "mm");
        EXPECT_EQ(label->GetSuffix().str(), ")");
        CRect client;
        label->GetClientRect(&client);
        const CRect unit = label->GetUnitRect();
        EXPECT_GT(unit.Width(), 0);
        // Room for the bracket: at least half the unit's width is left after it.
        EXPECT_LE(unit.right + unit.Width() / 2, client.right) << "the label is cut";
    }
    KeepPaintedPicture(*dialog, "imported-object-dialog.png");
    dialog->CheckDlgButton(CImportObjDlg::IDC_AUTO_X, BST_UNCHECKED);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CImportObjDlg::IDC_AUTO_X, BN_CLICKED), 0);
    // The step is typed in the dialog's unit of lengths (mm): 50 mm. A step typed as if in
    // metres (0.05 mm) asks for millions of boxes, which takes minutes behind the dialog.
    dialog->SetDlgItemText(CImportObjDlg::IDC_STEP_X, "50");
    wxYield();
    // OK runs the approximation behind the progress dialog; a hang here never returns.
    std::atomic<bool> returned{false};
    std::thread watchdog(
        [&]
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (!returned && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!returned)
            {
                std::fprintf(stderr, "OK did not return\n");
                std::abort();
            }
        });
    dialog->OnOK();
    returned = true;
    watchdog.join();
    EXPECT_GE(m_runner.runs, 1);
    EXPECT_EQ(doc.GetEditDialog(), nullptr);
    ASSERT_EQ(m_body->GetImportLayout()->AutoSteps[0], 0);
    EXPECT_NEAR(m_body->GetImportLayout()->Steps[0], 0.05, 1e-12);
    EXPECT_NEAR(m_body->GetImportLayout()->BuiltSteps.x, 0.05, 1e-12);
    EXPECT_EQ(m_body->GetGeneratedCount(), before);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
}
