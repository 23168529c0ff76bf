// The enclosure dialog and the numeric tools in the real program: Package > Enclosure
// Properties, Tools > Distance Toolkit, Set Reference Point and Measure open from their menus,
// and a Min X typed into the toolkit moves the current block in the 3-D view. Edit > Convert to
// Resistor Model turns a group into a resistor block, and the objects library's Synchronize
// lists an outdated copy.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CObjectsManagerFrame.h"
#include "app/frame/CObjectsManagerView.h"
#include "app/frame/CToolBars.h"
#include "app/frame/MainMenu.h"

#include "dialogs/editing/CBoxPlacementPage.h"
#include "dialogs/editing/CChangeObjectsPropertiesDlg.h"
#include "dialogs/editing/CEnclosurePropertiesDlg.h"
#include "dialogs/editing/CGroupToResistorDlg.h"
#include "dialogs/editing/CObjPlacementDlg.h"

#include "document/CSorvikDoc.h"

#include "model/library/CObjLib.h"
#include "model/library/CSorvikLibUi.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"

#include "platform/window/IWindowHost.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/wx.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace
{
namespace fs = std::filesystem;

// The enclosure dialog is modal and is answered by a callback queued beforehand. The other tools
// leave the menu call free to return, so they are fetched from the document's windows by their
// EEditTool slot and driven with messages. The block added at the start is the one the toolkit
// moves.
TEST(EditToolsGuiTest, TheToolsOpenFromTheirMenusAndTheToolkitMovesTheBlock)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("edit-tools-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            // The ids come from the menu definition, not from the frame's menu bar. The nodes stay
            // in a named variable because the listed commands are pointers to them.
            std::set<UINT> menu;
            const std::vector<TMenuNode> nodes = LoadMainMenu();
            for (const TMenuNode* item : ListMenuCommands(nodes))
                menu.insert(item->id);
            for (const int id : {ID_PACKAGE_EPROPS, ID_EDIT_OBJPLACEMENT, ID_EDIT_REFPOINT,
                                 ID_EDIT_DIST_MEASURE})
                EXPECT_TRUE(menu.count(static_cast<UINT>(id))) << id;

            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            AddMiddleBlock(*doc);
            // Child 0 is taken to be the block just added, which holds only while the interior had
            // no children before it.
            CNodeObj* block = doc->GetPackageRoot()->GetInterior()->GetChild(0);
            ASSERT_NE(block, nullptr);

            // The enclosure dialog is modal: looked at, then cancelled.
            bool looked = false;
            // Bounds the wait: each look that finds no dialog queues the next, and the 200th miss
            // reports a failure instead of queueing again.
            int tries = 0;
            // Declared before it is assigned so that the lambda can name itself when it queues
            // another look. It is captured by reference, so the variable has to outlive the queued
            // calls.
            std::function<void()> look;
            look = [&]
            {
                wxDialog* shown = TopModal();
                if (!shown)
                {
                    if (++tries < 200)
                        wxTheApp->CallAfter(look);
                    else
                        ADD_FAILURE() << "no enclosure dialog came up";
                    return;
                }
                looked = true;
                // The host leads from the wx window back to the dialog object behind it, and the
                // cast proves that this is the enclosure dialog and not some other modal. The
                // check is an EXPECT so that a mismatch still reaches EndModal; returning early
                // would leave the menu call below waiting on an open dialog.
                auto* dialog = dynamic_cast<CEnclosurePropertiesDlg*>(
                    dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get()).PeerOf(shown)->GetWnd());
                EXPECT_NE(dialog, nullptr) << shown->GetTitle();
                Pump();
                SaveScreenshot(*shown, ScreenshotPath(folder, "enclosure.png").c_str());
                shown->EndModal(IDCANCEL);
            };
            // Queued before the command is chosen, because ChooseMenu does not return while the
            // modal dialog is up. The callback runs from the dialog's own event loop.
            wxTheApp->CallAfter(look);
            EXPECT_TRUE(ChooseMenu(frame, "Package", "Enclosure Properties..."));
            EXPECT_TRUE(looked);

            // The toolkit acts on the current object, so the block is selected before the tool is
            // opened.
            ASSERT_EQ(doc->SetCurrentObject(block, true, true, true), 1);
            Pump();
            ASSERT_TRUE(ChooseMenu(frame, "Tools", "Distance Toolkit"));
            auto* toolkit =
                dynamic_cast<CObjPlacementDlg*>(doc->GetWindows().GetTool(EEditTool::placement));
            ASSERT_NE(toolkit, nullptr);
            CBoxPlacementPage* page = toolkit->GetShownPage();
            ASSERT_NE(page, nullptr);
            Shoot(*toolkit, ScreenshotPath(folder, "toolkit-before.png"));
            // Row 0 of the edits is the x axis, as the check on the translation's x below
            // confirms.
            const int minX = CBoxPlacementPage::kEdits[0][CBoxPlacementPage::kMin];
            page->SetDlgItemText(minX, "100");
            // The page hears of the new text through the message that typing would give, and then
            // of Apply. The order matters: the text has to be in the field before EN_CHANGE, and
            // the change has to be known before it is applied.
            page->SendMessage(WM_COMMAND, MAKEWPARAM(minX, EN_CHANGE), 0);
            page->SendMessage(WM_COMMAND, MAKEWPARAM(CBoxPlacementPage::kApplyCommand, BN_CLICKED),
                              0);
            Pump();
            // 100 mm from the reference point at the origin.
            EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.1, 1e-9);
            Shoot(*toolkit, ScreenshotPath(folder, "toolkit-after.png"));
            SaveScreenshot(frame, ScreenshotPath(folder, "model-moved.png").c_str());

            ASSERT_TRUE(ChooseMenu(frame, "Tools", "Set Reference Point"));
            ASSERT_NE(doc->GetWindows().GetTool(EEditTool::refPoint), nullptr);
            Shoot(*doc->GetWindows().GetTool(EEditTool::refPoint),
                  ScreenshotPath(folder, "reference-point.png"));
            ASSERT_TRUE(ChooseMenu(frame, "Tools", "Measure"));
            ASSERT_NE(doc->GetWindows().GetTool(EEditTool::measure), nullptr);
            EXPECT_TRUE(doc->GetWindows().IsMeasureActive());
            Shoot(*doc->GetWindows().GetTool(EEditTool::measure),
                  ScreenshotPath(folder, "measure.png"));

            // Once the tools are closed and the pending events handled, GetTool gives null for the
            // slot that was filled above.
            doc->GetWindows().CloseTools();
            Pump();
            EXPECT_EQ(doc->GetWindows().GetTool(EEditTool::measure), nullptr);
        });
}

/// The shown top-level window with the title; null when there is none.
wxWindow* FindShownWindow(const wxString& title)
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        // Hidden windows are passed over, so a closed dialog that still exists is not found. The
        // title must match exactly, and the first match wins if several windows share it.
        auto* top = wxDynamicCast(window, wxTopLevelWindow);
        if (top && top->IsShown() && top->GetTitle() == title)
            return top;
    }
    return nullptr;
}

// Two commands run in turn on one document: the group is converted first, then a library object
// and its differing model copy are added beside the result for Synchronize to find.
TEST(EditToolsGuiTest, ResistorConversionAndSynchronizationOpenFromTheirCommands)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("resistor-sync-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            // A group of a 5 W block on a conducting plate.
            ObjRefHolder<CGroupObj> group(new CGroupObj);
            group->SetName("Chip");
            ObjRefHolder<CCompObj> plate = CreateComponent(3, 0);
            dynamic_cast<CProps_PLT*>(plate->GetProps())->SetType(1);
            plate->SetSize(TPoint3D(0.1, 0.1, 0.0));
            group->AddChild(plate.Get());
            ObjRefHolder<CCompObj> die = CreateComponent(0, 1);
            auto* dieProps = dynamic_cast<CProps_SBL*>(die->GetProps());
            dieProps->SetType(1);
            dieProps->GetHeatSource().SetPower(5.0);
            die->SetSize(TPoint3D(0.05, 0.05, 0.01));
            // Centres the die on the plate: (0.1 - 0.05) / 2 = 0.025 in x and y. In z it starts 1
            // mm above the plate's origin.
            die->GetTransform().SetTranslation(TPoint3D(0.025, 0.025, 0.001));
            group->AddChild(die.Get());
            group->GetTransform().SetTranslation(TPoint3D(0.3, 0.3, 0.3));
            doc->GetPackageRoot()->GetInterior()->AddChild(group.Get());
            // The group was added straight to the tree, so the views are told of it here, before
            // it is made current.
            doc->NotifyUpdate(nullptr, kHintProjectLoaded | kHintTreeChanged, nullptr);
            ASSERT_EQ(doc->SetCurrentObject(group.Get(), true, true, true), 1);
            Pump();

            ASSERT_TRUE(ChooseMenu(frame, "Edit", "Convert to Resistor Model"));
            auto* converter = dynamic_cast<CGroupToResistorDlg*>(
                doc->GetWindows().GetTool(EEditTool::groupToResistor));
            ASSERT_NE(converter, nullptr);
            Shoot(*converter, ScreenshotPath(folder, "group-to-resistor.png"));
            // The radio button and OK are pressed on the wx window, while the edits are filled
            // through the dialog object, so both handles are needed.
            wxWindow* shown = CWxHost::WindowOf(converter->GetPeer());
            ASSERT_NE(shown, nullptr);
            // The custom type is chosen and its events handled before the resistances are entered,
            // so the dialog has already switched when the values arrive.
            ChooseRadio(*shown, CGroupToResistorDlg::IDC_TYPE_CUSTOM);
            Pump();
            converter->SetDlgItemText(CGroupToResistorDlg::IDC_R_BOARD, "2.5");
            converter->SetDlgItemText(CGroupToResistorDlg::IDC_R_CASE, "10");
            Shoot(*converter, ScreenshotPath(folder, "group-to-resistor-custom.png"));
            Press(*shown, IDOK);
            Pump();
            EXPECT_EQ(doc->GetWindows().GetTool(EEditTool::groupToResistor), nullptr);
            // The result is read from the current object, since the conversion makes the new block
            // current. Its name is the group's name with a suffix: "Chip" gives "Chip-2Resistor".
            CNodeObj* block = doc->GetCurrentObject();
            ASSERT_NE(block, nullptr);
            EXPECT_STREQ(block->GetName().GetString(), "Chip-2Resistor");
            const auto* resistor =
                dynamic_cast<const CProps_RES*>(block->AsCompObj()->GetProps());
            ASSERT_NE(resistor, nullptr);
            // The two resistances differ on purpose: had the board and case fields been swapped,
            // this would read 2.5 instead of 10.
            EXPECT_DOUBLE_EQ(resistor->GetResistanceJC(), 10.0);
            SaveScreenshot(frame, ScreenshotPath(folder, "model-converted.png").c_str());

            // A library object whose model copy has another size.
            CSorvikLibUi& libraryUi = app.GetObjLibUi();
            libraryUi.New();
            auto* library = dynamic_cast<CObjLib*>(libraryUi.GetLibrary());
            ASSERT_NE(library, nullptr);
            ObjRefHolder<CCompObj> original = CreateComponent(0, 1);
            original->SetName("Part");
            original->SetSize(TPoint3D(0.1, 0.1, 0.1));
            // The original needs its GUID before the clone is made, because that GUID is handed to
            // the copy below.
            AssignNewGuids(original.Get());
            library->GetContent()->AddChild(original.Get());
            ObjRefHolder<CNodeObj> copy(original->Clone());
            // The shared GUID ties the model's copy to its library object; the two then differ
            // only in their x size, 0.2 against 0.1.
            copy->SetGuid(original->GetGuid());
            copy->SetSize(TPoint3D(0.2, 0.1, 0.1));
            doc->GetPackageRoot()->GetInterior()->AddChild(copy.Get());
            app.UpdateAll(nullptr, kHintTreeChanged, nullptr);
            Pump();
            // The objects manager's Library menu: enabled, and its command (which the menu
            // hands the manager's view) opens the dialog.
            CObjectsManagerFrame* manager = frame.GetMainFrameWnd().GetObjectsManager();
            ASSERT_NE(manager, nullptr);
            CObjectsManagerView& view = manager->GetView();
            // The enabled state is probed separately because the message below goes straight to
            // the view and would not be stopped by a disabled menu item.
            EXPECT_TRUE(ProbeToolCommand(view, ID_OBJLIB_SYNCHRONIZE).enabled);
            view.SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJLIB_SYNCHRONIZE, 0), 0);
            Pump();
            EXPECT_TRUE(doc->IsSynchronizing());
            wxWindow* synchronize = FindShownWindow("Synchronize");
            ASSERT_NE(synchronize, nullptr);
            // The copies' list shows its ticks as check boxes.
            auto* copies = wxDynamicCast(
                synchronize->FindWindow(CChangeObjectsPropertiesDlg::IDC_MODEL_LIST), wxListCtrl);
            ASSERT_NE(copies, nullptr);
            // Exactly one row is expected: the resized copy. The converted resistor block is in
            // the same model but has no counterpart in the library.
            ASSERT_EQ(copies->GetItemCount(), 1);
            EXPECT_TRUE(copies->HasCheckBoxes());
            EXPECT_FALSE(copies->IsItemChecked(0));
            // The row starts unticked, so the tick seen afterwards can only come from this button.
            Press(*synchronize, CChangeObjectsPropertiesDlg::IDC_SELECT_ALL);
            Pump();
            EXPECT_TRUE(copies->IsItemChecked(0));
            SaveScreenshot(*synchronize, ScreenshotPath(folder, "synchronize.png").c_str());
            Press(*synchronize, IDCANCEL);
            Pump();
            EXPECT_FALSE(doc->IsSynchronizing());
            // Cancel ends the synchronization without applying it, even though the row was ticked:
            // the copy keeps 0.2 and does not take the library's 0.1.
            EXPECT_EQ(copy->GetSize().x, 0.2);
        });
}
} // namespace
