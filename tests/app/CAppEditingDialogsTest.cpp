// The editing dialogs through the program's own routes: Tools > Materials and the notes of the
// current object open their dialogs, a solid block's Material... button picks a material into
// the block as one undo step, and the function dialog's probe Select... button fills the path.
#include "AppTestSupport.h"

#include "dialogs/editing/CEditMaterialsDlg.h"
#include "dialogs/editing/CObjNotesDlg.h"
#include "dialogs/editing/CProbeCollectDlg.h"
#include "dialogs/editing/CSelectMaterialDlg.h"
#include "dialogs/properties/CLinearFuncDlg.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "document/CDocUndo.h"
#include "document/CSorvikDoc.h"

#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CNodeNotes.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/CInteriorObj.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"

#include "tests/platform/TempFolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{
// Drives the editing dialogs of an application started on a headless host in a temporary folder. A
// modal dialog holds up its caller, so a test gives the host a handler through OnModal before the
// step that opens the dialog, and the handler works the controls and ends the dialog with a click.
// What a handler sees leaves it in locals captured by reference, which are checked after the modal
// call returns. The properties dialog is the exception: it stays open beside the test, which
// fetches it from the document.
class CAppEditingDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        // The host is installed before the application starts and removed only after the
        // application is destroyed, so start-up and shutdown both run on it.
        m_host.Install();
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_testFolder.Path()));
        ASSERT_TRUE(m_app->InitInstance());
        m_doc = m_app->GetCurrentDocument();
        ASSERT_NE(m_doc, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so there may be no application to close.
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        m_host.Uninstall();
    }
    /// A new component of the kind in the interior, made current.
    CCompObj* Insert(int kind, int geometry, const char* name)
    {
        // The holder gives up its reference on return. The raw pointer handed back is good only as
        // long as the document keeps the node.
        ObjRefHolder<CCompObj> made = CreateComponent(kind, geometry);
        made->SetName(name);
        m_doc->InsertNode(made.Get(), true);
        return made.Get();
    }
    // Sends the id along the application's command route as a menu choice would; true when a
    // target handled it.
    bool Route(UINT id) { return m_app->GetCommandRoute().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-editing-dialogs"};
    std::unique_ptr<CAppObj> m_app;
    // Borrowed from m_app, so not to be used once TearDown has reset that.
    CSorvikDoc* m_doc = nullptr;
};
} // namespace

TEST_F(CAppEditingDialogsTest, MaterialsAndNotesOpenFromTheirCommands)
{
    EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_TOOLS_MATERIALS).m_enabled);
    std::string root;
    UINT opened = 0;
    m_host.OnModal(
        [&](CDialog& d)
        {
            opened = d.GetTemplateId();
            // With any other dialog the cast gives null and `root` stays empty, so the comparison
            // below fails without a crash.
            if (auto* library = dynamic_cast<CEditMaterialsDlg*>(&d))
                root = library->GetTree().GetItemText(library->GetStandardRoot()).GetString();
            CHeadlessHost::Click(d, IDCANCEL);
        });
    EXPECT_TRUE(Route(ID_TOOLS_MATERIALS));
    EXPECT_EQ(opened, CEditMaterialsDlg::IDD);
    EXPECT_EQ(root, "Standard Materials");

    CCompObj* block = Insert(PROPS_SBL, GEOM_BOX, "Block");
    EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_EDIT_OBJNOTES).m_enabled);
    // Reset so that the id left by the materials dialog cannot pass for the notes dialog.
    opened = 0;
    m_host.OnModal(
        [&](CDialog& d)
        {
            opened = d.GetTemplateId();
            CHeadlessHost::Type(d, CObjNotesDlg::IDC_TEXT, "Checked\nby hand");
            CHeadlessHost::Click(d, IDOK);
        });
    EXPECT_TRUE(Route(ID_EDIT_OBJNOTES));
    EXPECT_EQ(opened, CObjNotesDlg::IDD);
    ASSERT_NE(block->GetNotes(), nullptr);
    EXPECT_EQ(block->GetNotes()->GetText(), "Checked\nby hand");
}

TEST_F(CAppEditingDialogsTest, ASolidBlocksMaterialPickFillsItsValuesInOneUndoStep)
{
    CCompObj* block = Insert(PROPS_SBL, GEOM_BOX, "Block");
    auto* props = dynamic_cast<CProps_SBL*>(block->GetProps());
    ASSERT_NE(props, nullptr);
    props->SetType(SOLID_CONDUCTING);
    // Taken after the insertion and the direct SetType, so only what the dialogs do is counted.
    const int before = m_doc->GetUndo().GetIndex();
    // This command returns with the properties dialog still open, which is why no modal handler is
    // set for it.
    ASSERT_TRUE(m_doc->OnCmdMsg(ID_EDIT_PROPERTIES, CN_COMMAND, nullptr, nullptr));
    CDialog* dialog = m_doc->GetEditDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetDlgItem(thermal::IDC_MATERIAL), nullptr);
    EXPECT_TRUE(dialog->GetDlgItem(thermal::IDC_MATERIAL)->IsWindowEnabled());
    // No page has this number, so the check for page 0 fails if the handler never gets as far as
    // reading it.
    int page = -1;
    m_host.OnModal(
        [&](CDialog& d)
        {
            // Casting to a reference throws if a dialog of another type opens.
            auto& picker = dynamic_cast<CSelectMaterialDlg&>(d);
            auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CSelectMaterialDlg::IDC_MATERIAL));
            const int item = combo->FindStringExact(-1, "Aluminum 2014-O");
            ASSERT_GE(item, 0);
            ASSERT_TRUE(CHeadlessHost::Select(d, CSelectMaterialDlg::IDC_MATERIAL, item));
            page = picker.GetShownPage();
            CHeadlessHost::Click(d, IDOK);
        });
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, thermal::IDC_MATERIAL));
    EXPECT_EQ(page, 0) << "the solid page";
    // The picker is already closed; this OK ends the properties dialog itself. The block's values
    // and the undo index are read only after both.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(props->GetConductivity(0), 193.0);
    // Index 2 is read as well as 0, to show that the pick fills more than the first conductivity
    // entry.
    EXPECT_EQ(props->GetConductivity(2), 193.0);
    EXPECT_EQ(props->GetDensity().GetIndependentValue(), 2800.0);
    EXPECT_EQ(props->GetHeatCapacity().GetIndependentValue(), 880.0);
    // Conductivity, density and heat capacity all changed, yet the index may rise by just one, so
    // a single undo covers the whole pick.
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), before + 1);
}

TEST_F(CAppEditingDialogsTest, TheFunctionDialogsProbeSelectFillsThePath)
{
    ObjRefHolder<CCompObj> probe = CreateComponent(PROPS_MPO, GEOM_BOX);
    probe->SetName("Probe");
    // Put into the tree directly, not through Insert, because the test needs the probe only as
    // something to be listed.
    m_doc->GetPackageRoot()->GetInterior()->AddChild(probe.Get());
    ObjRefHolder<CPieceLinearFunc> func;
    func.Assign(new CPieceLinearFunc);
    ObjRefHolder<CPieceLinearFunc::CEditor> editor;
    editor.Assign(new CPieceLinearFunc::CEditorSortByArgument);
    // The editor gets its function before the dialog is built on it. Function, editor and source
    // are declared ahead of the dialog and so outlive it.
    editor->SetFunc(func.Get());
    CDependentPropObjImpl source;
    CLinearFuncDlg dialog(nullptr, editor.Get(), &source);
    dialog.SetColumns("Power", "T1 - T2", 19, "Power", 14, false);
    std::string path;
    bool enabled = false;
    m_host.OnModal(
        [&](CDialog& d)
        {
            enabled = d.GetDlgItem(CLinearFuncDlg::IDC_T1_SELECT)->IsWindowEnabled();
            // A second handler, set from inside the first: the Select button opens the picker on
            // top of the function dialog, and its click returns only when the picker has ended.
            m_host.OnModal(
                [&](CDialog& picker)
                {
                    CListCtrl& list = dynamic_cast<CProbeCollectDlg&>(picker).GetList();
                    // The probe added above must be the only row, so row 0 is certain to be it.
                    ASSERT_EQ(list.GetItemCount(), 1);
                    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                    CHeadlessHost::Click(picker, IDOK);
                });
            CHeadlessHost::Click(d, CLinearFuncDlg::IDC_T1_SELECT);
            // Read after the picker has closed but before Cancel, while the function dialog's
            // controls still exist.
            path = d.GetDlgItemText(CLinearFuncDlg::IDC_T1_PATH).GetString();
            CHeadlessHost::Click(d, IDCANCEL);
        });
    (void)dialog.DoModal();
    EXPECT_TRUE(enabled);
    // The path starts below the package root: the interior first, then the probe by the name given
    // to it above.
    EXPECT_EQ(path, "/Interior/Probe");
}
