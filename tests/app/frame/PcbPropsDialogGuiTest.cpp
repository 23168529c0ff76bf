// The PCB object's property dialog in the running program: a PCB created from the menu, the
// Properties command opens "Printed Circuit Board"; a layer is added, a coverage typed and
// applied; then a package is put on the board from the menu, and undo takes back the package
// and then the dialog's edit. The dialog and the window are saved as pictures (kept in the
// folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/pcb/CNewPcbPropsDlg.h"

#include "document/CSorvikDoc.h"

#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbObj.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>

namespace
{
/// The PCB object below the model's interior, found again after an undo made new objects.
CNewPcbObj* FindPcb(CSorvikDoc& doc)
{
    CGroupObj* root = doc.GetModelRoot();
    for (int i = 0; root && i < root->GetChildCount(); ++i)
    {
        CNodeObj* child = root->GetChild(i);
        if (child && child->AsNewPcbObj())
            return child->AsNewPcbObj();
        if (CGroupObj* group = child ? child->AsGroupObj() : nullptr)
            for (int j = 0; j < group->GetChildCount(); ++j)
                if (CNodeObj* inner = group->GetChild(j); inner && inner->AsNewPcbObj())
                    return inner->AsNewPcbObj();
    }
    return nullptr;
}

TEST(PcbPropsDialogGuiTest, PropertiesOpensTheBoardDialogAndItsEditUndoes)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("pcb-props-gui");
    const std::filesystem::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(ChooseMenu(*frame, "Components", "Create PCB"));
    CNewPcbObj* pcb = doc->GetCurrentObject() ? doc->GetCurrentObject()->AsNewPcbObj() : nullptr;
    ASSERT_NE(pcb, nullptr);
    ASSERT_EQ(pcb->GetLayerCount(), 4);

    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* dialog = dynamic_cast<CNewPcbPropsDlg*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    wxWindow* panel = CWxHost::WindowOf(dialog->GetLayersPanel().GetPeer());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetLabel(), "Printed Circuit Board");

    Press(*panel, CPropPanelPCB_Layers::IDC_ADD_LAYER);
    Pump();
    ASSERT_EQ(pcb->GetLayerCount(), 5);
    ASSERT_TRUE(dialog->GetLayersPanel().EditLayerCell(4, CPropPanelPCB_Layers::kCoverage, "35"));
    Press(*window, CPropDlgBase::kApplyCommand);
    Pump();
    EXPECT_DOUBLE_EQ(pcb->GetLayer(4)->m_dCoverage, 35.0);
    SaveScreenshot(*window, ScreenshotPath(folder, "pcb-properties.png").c_str());
    dialog->SelectPage(1);
    Pump();
    SaveScreenshot(*window, ScreenshotPath(folder, "pcb-components-page.png").c_str());
    dialog->SelectPage(0);
    Press(*window, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    ASSERT_EQ(doc->GetEditDialog(), nullptr);

    ASSERT_TRUE(ChooseMenu(*frame, "Components", "Add IC Package"));
    Pump();
    CNodeObj* package = doc->GetCurrentObject();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetParent(), pcb);
    SaveScreenshot(*frame, ScreenshotPath(folder, "pcb-properties-package.png").c_str());

    // Undo takes back the package, then the dialog's edit: four layers again.
    ASSERT_TRUE(ChooseMenu(*frame, "Edit", "Undo"));
    Pump();
    pcb = FindPcb(*doc);
    ASSERT_NE(pcb, nullptr);
    EXPECT_EQ(pcb->GetChildCount(), 1);
    EXPECT_EQ(pcb->GetLayerCount(), 5);
    ASSERT_TRUE(ChooseMenu(*frame, "Edit", "Undo"));
    Pump();
    pcb = FindPcb(*doc);
    ASSERT_NE(pcb, nullptr);
    EXPECT_EQ(pcb->GetLayerCount(), 4);
    session.Finish();
}
} // namespace
