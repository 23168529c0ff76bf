// The data-centre dialogs in the program's own main window: a rack inserted from the menu, its
// dialog opened by Properties, a server with a heat load added and applied (the rack is built
// anew in the views), Undo giving the old rack back; then the Room dialog from its menu item,
// a raised floor set and OK: the floor is in the model. With SORVIK_SCREENSHOT set, the
// dialogs and the model are kept as pictures there.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/datacenter/CRackDlg.h"
#include "dialogs/datacenter/CRoomDlg.h"
#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CRoomSettings.h"

#include "document/CDocUndo.h"
#include "document/CSorvikDoc.h"

#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/window/IWindowHost.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <filesystem>
#include <functional>

namespace
{
namespace fs = std::filesystem;

// Drives one session through two edits in sequence, with the document as the state shared by the
// dialogs and the checks. The search takes the first rack among the interior's direct children and
// gives null when there is none, so it serves both to fetch the inserted rack and to fetch it
// again after Undo. Rack edits go through the servers page's edit handlers, then Apply, OK and
// Undo, compared by generated part count and undo record count. The room dialog is handled by a
// callback queued before its menu command, because a modal dialog keeps control until it is
// closed.
CRack* FindRack(CSorvikDoc& doc)
{
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    for (int i = 0; i < interior->GetChildCount(); ++i)
        if (auto* rack = dynamic_cast<CRack*>(interior->GetChild(i)))
            return rack;
    return nullptr;
}

TEST(DataCenterDialogsGuiTest, RackServerAppliedAndUndoneThenARaisedFloor)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("datacenter-dialogs-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            ASSERT_TRUE(ChooseMenu(frame, "Components", "Rack"));
            Pump();
            CRack* rack = FindRack(*doc);
            ASSERT_NE(rack, nullptr);
            // Both numbers are baselines taken before the dialog opens: the part count must differ
            // after Apply and return after Undo, and the record count must grow by exactly one.
            const int partsBefore = rack->GetGeneratedCount();
            const int records = doc->GetUndo().GetRecordCount();

            // The rack is made the current object first, since the dialog is then fetched as the
            // document's edit dialog for that object.
            ASSERT_EQ(doc->SetCurrentObject(rack, true, true, true), 1);
            ASSERT_TRUE(ClickPropertiesButton(frame));
            Pump();
            auto* dialog = dynamic_cast<CRackDlg*>(doc->GetEditDialog());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Rack");
            dialog->GetAdaptor().SelectPage(2);
            Pump();
            CPropPanelRackServers& servers = dialog->GetServersPage();
            // The whole rack becomes a 1 m server taking 0.2 m³/s and giving 2 kW.
            servers.OnComboEditEnd(CPropPanelRackServers::COL_TYPE, 0, RackServer::TYPE_SERVER);
            // The texts go to row 0 as a user would type them, with the height in millimetres:
            // 1000 stands for the 1 m server.
            servers.OnTextEditEnd(CPropPanelRackServers::COL_HEIGHT, 0, "1000");
            servers.OnTextEditEnd(CPropPanelRackServers::COL_FLOW, 0, "0.2");
            servers.OnTextEditEnd(CPropPanelRackServers::COL_HEAT, 0, "2000");
            Pump();
            Shoot(*dialog, ScreenshotPath(folder, "rack-servers.png"));
            SaveScreenshot(frame, ScreenshotPath(folder, "rack-before.png").c_str());
            // Apply leaves the dialog open, so the layout can be read from the rack before OK
            // closes it.
            dialog->OnApply();
            Pump();
            const auto* layout = dynamic_cast<const CRackLayout*>(rack->GetLayout());
            ASSERT_NE(layout, nullptr);
            ASSERT_EQ(layout->Servers.GetCount(), 1);
            EXPECT_EQ(layout->Servers[0].HeatLoad, 2000.0);
            EXPECT_NE(rack->GetGeneratedCount(), partsBefore);
            SaveScreenshot(frame, ScreenshotPath(folder, "rack-applied.png").c_str());
            dialog->OnOK();
            Pump();
            EXPECT_EQ(doc->GetEditDialog(), nullptr);
            // Apply followed by OK counts as one edit: with 3 records before, 4 are expected, and
            // the single Undo below takes back the whole change.
            EXPECT_EQ(doc->GetUndo().GetRecordCount(), records + 1);
            doc->GetUndo().OnEditUndo();
            Pump();
            // The rack is looked up afresh because Undo may put another object in the tree; the
            // earlier pointer is not used from here on.
            CRack* restored = FindRack(*doc);
            ASSERT_NE(restored, nullptr);
            EXPECT_EQ(restored->GetGeneratedCount(), partsBefore);
            SaveScreenshot(frame, ScreenshotPath(folder, "rack-undone.png").c_str());

            // The room dialog is modal: the raised floor set and accepted from inside it.
            bool looked = false;
            int tries = 0;
            // Declared before it is assigned so that the lambda can queue itself again by name. It
            // captures by reference, so these locals must outlive every queued call.
            std::function<void()> look;
            look = [&]
            {
                wxDialog* shown = TopModal();
                if (!shown)
                {
                    // Each miss queues another look, which lets pending events run in between; the
                    // 200th miss records a failure and stops the chain.
                    if (++tries < 200)
                        wxTheApp->CallAfter(look);
                    else
                        ADD_FAILURE() << "no room dialog came up";
                    return;
                }
                looked = true;
                // The toolkit knows only its own dialog, so the host maps it back to the layer's
                // window, whose pages and handlers are needed here.
                auto* room = dynamic_cast<CRoomDlg*>(
                    dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get()).PeerOf(shown)->GetWnd());
                ASSERT_NE(room, nullptr) << shown->GetTitle();
                CPropPanelRoomGeom& page = room->GetGeometryPage();
                // Without a raised floor its fields are greyed on the screen, as the drop
                // ceiling's are.
                for (const int id : {dc::IDC_FLOOR_HEIGHT, dc::IDC_TILE_SIZE, dc::IDC_FLOOR_LEAKAGE,
                                     dc::IDC_CEILING_HEIGHT, dc::IDC_CEILING_LEAKAGE})
                {
                    const wxWindow* field = shown->FindWindow(id);
                    ASSERT_NE(field, nullptr) << id;
                    // IsThisEnabled reads the field's own state, so a disabled parent would not
                    // make this check pass.
                    EXPECT_FALSE(field->IsThisEnabled()) << id;
                }
                Pump();
                SaveScreenshot(*shown, ScreenshotPath(folder, "room-no-floor.png").c_str());
                page.CheckDlgButton(dc::IDC_RAISED_FLOOR, BST_CHECKED);
                // Setting the check mark does not by itself notify the page as a click does, so
                // the click is sent separately, before the height is entered.
                page.SendMessage(WM_COMMAND, MAKEWPARAM(dc::IDC_RAISED_FLOOR, BN_CLICKED), 0);
                page.SetDlgItemText(dc::IDC_FLOOR_HEIGHT, "600");
                Pump();
                SaveScreenshot(*shown, ScreenshotPath(folder, "room.png").c_str());
                // OK ends the modal loop, which lets the test go on past the menu command.
                room->OnOK();
            };
            wxTheApp->CallAfter(look);
            ASSERT_TRUE(ChooseMenu(frame, "Components", "Room..."));
            Pump();
            EXPECT_TRUE(looked);
            const auto* settings = dynamic_cast<const CRoomSettings*>(doc->GetRoomSettings());
            ASSERT_NE(settings, nullptr);
            EXPECT_EQ(settings->RaisedFloor, 1);
            // The 600 typed in millimetres is stored as 0.6 m; the tolerance allows for rounding
            // in the conversion.
            EXPECT_NEAR(settings->FloorHeight, 0.6, 1e-12);
            bool floor = false;
            CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
            for (int i = 0; i < interior->GetChildCount(); ++i)
                floor = floor || interior->GetChild(i)->GetName() == "Floor";
            EXPECT_TRUE(floor);
            SaveScreenshot(frame, ScreenshotPath(folder, "room-floor.png").c_str());
        });
}
} // namespace
