// The imported body's dialog on a body in a document: automatic axes show their step in a
// disabled edit, a fixed step must be larger than 1e-8 m, OK rebuilds the boxes at the typed
// step, and Cancel after Apply restores the body as it was.
#include "dialogs/parametric/CImportObjDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"
#include "tests/objects/parametric/ImportTestMeshes.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CImportObjLayout.h"

#include <gtest/gtest.h>

namespace
{
using ImportDlg = CImportObjDlg;

// The body is built in the test from a mesh and put into the document, with no insert command. The
// tests reach it through m_body and not by name, so renaming it in the dialog does not disturb
// them.
class CImportObjDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        m_body.Assign(new CImportObj);
        m_body->SetName("Body");
        TImportedBody body;
        // A plain block of 0.2 x 0.1 x 0.05 m, so one box can represent it exactly.
        body.triangles = importmesh::Box({0, 0, 0}, {0.2, 0.1, 0.05});
        m_body->SetBody(&body, TPoint3D(), 0, false);
        doc.GetPackageRoot()->GetInterior()->AddChild(m_body.Get());
        // The body is made the current object, as the dialog opens on the selection.
        ASSERT_EQ(doc.SetCurrentObject(m_body.Get(), true, true, true), 1);
    }
    CImportObjLayout& Layout() const { return *m_body->GetImportLayout(); }
    static std::string Text(ImportDlg& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.GetString();
    }

    ObjRefHolder<CImportObj> m_body;
};
} // namespace

TEST_F(CImportObjDlgTest, AutomaticAxesShowTheirStepInADisabledEdit)
{
    ImportDlg* dialog = Open<ImportDlg>();
    ASSERT_NE(dialog, nullptr);
    // The three axes are addressed as the x control's id plus k, so the ids must stay consecutive
    // in the order x, y, z.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(dialog->IsDlgButtonChecked(ImportDlg::IDC_AUTO_X + k), BST_CHECKED);
        EXPECT_FALSE(Enabled(*dialog, ImportDlg::IDC_STEP_X + k));
    }
    // 0.002 m, a hundredth of the body's 0.2 m along x.
    EXPECT_NEAR(dialog->GetStep(0), 0.002, 1e-15);
    EXPECT_EQ(Text(*dialog, ImportDlg::IDC_STEP_X), "0.002");
    // Unchecked, the edit takes input and starts from the automatic step.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, ImportDlg::IDC_AUTO_X));
    EXPECT_TRUE(Enabled(*dialog, ImportDlg::IDC_STEP_X));
    EXPECT_EQ(Text(*dialog, ImportDlg::IDC_STEP_X), "0.002");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Unticking was never confirmed, so the layout still has the automatic step.
    EXPECT_EQ(Layout().AutoSteps[0], 1);
}

TEST_F(CImportObjDlgTest, FixedStepMustExceedTheSmallestAndOkRebuildsTheBoxes)
{
    // A copy, since OK replaces the lines in the layout.
    const auto linesBefore = Layout().GridLines;
    ImportDlg* dialog = Open<ImportDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, ImportDlg::IDC_AUTO_X));
    m_host.ClearMessageBoxes();
    // Exactly the limit: the step must be greater than 1e-8, so equality is refused and the dialog
    // stays open for the second try.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, ImportDlg::IDC_STEP_X, "1e-8"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(LastMessage(), Expected(kGreater, 1e-8));
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, ImportDlg::IDC_STEP_X, "0.05"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty()) << LastMessage();
    EXPECT_EQ(Layout().AutoSteps[0], 0);
    EXPECT_EQ(Layout().Steps[0], 0.05);
    EXPECT_EQ(Layout().BuiltSteps.x, 0.05);
    // Only the x step was changed, so the grid lines along y must come out as before.
    EXPECT_EQ(Layout().GridLines[1], linesBefore[1]);
    ASSERT_EQ(Layout().Boxes.size(), 1u);
}

TEST_F(CImportObjDlgTest, CancelAfterApplyRestoresTheBody)
{
    const double colorBefore = Layout().Color;
    ImportDlg* dialog = Open<ImportDlg>();
    ASSERT_NE(dialog, nullptr);
    // The z axis, two after x.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, ImportDlg::IDC_AUTO_X + 2));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, ImportDlg::IDC_STEP_X + 2, "0.01"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CParametricDlgBase::IDC_NAME, "Renamed"));
    // This OK makes the state that the second dialog must return to: the new name and a fixed z
    // step of 0.01.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(m_body->GetName(), "Renamed");
    EXPECT_EQ(Layout().Steps[2], 0.01);

    dialog = Open<ImportDlg>();
    ASSERT_NE(dialog, nullptr);
    // The click ticks the box again, as z was left with a fixed step; its edit is locked at once.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, ImportDlg::IDC_AUTO_X + 2));
    EXPECT_FALSE(Enabled(*dialog, ImportDlg::IDC_STEP_X + 2));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CParametricDlgBase::IDC_NAME, "Again"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(m_body->GetName(), "Renamed");
    // Neither the automatic z step nor the name typed last has stayed: the body is as the first OK
    // left it.
    EXPECT_EQ(Layout().AutoSteps[2], 0);
    EXPECT_EQ(Layout().Steps[2], 0.01);
    EXPECT_EQ(Layout().Color, colorBefore);
}
