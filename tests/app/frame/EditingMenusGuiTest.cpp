// The editing dialogs in the running program, each opened from the main window's menus as the
// user opens them: Edit > Clone, Edit > Find Object, Edit > Transform Local Triad, File >
// Properties, and File > Import > Power File with a file chosen in the open dialog, whose rows
// the Imported Data list shows and OK sets; then the selection's Properties through the
// program's command route (the objects manager's and the views' shortcut menus send it). With
// SORVIK_SCREENSHOT set, every dialog is kept as a picture in that folder.
#include "tests/app/frame/DialogCloser.h"
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxFileChooserDriver.h"

#include "document/CSorvikDoc.h"

#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CommandIds.h"
#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/wx.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
namespace fs = std::filesystem;

constexpr int kPlateKind = 3;
constexpr int kBaffleShape = 2;

double PowerOf(const CCompObj& node)
{
    TObjRef<IDependentPropConst> power;
    if (!node.GetProps()->GetHeatPowerProp(power) || !power)
        return -1.0;
    return power->GetIndependentValue();
}

TEST(EditingMenusGuiTest, EditingDialogsOpenFromTheirMenus)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("editing-menus-gui");
    const fs::path folder = testFolder.Path();
    const fs::path powers = folder / "powers.csv";
    std::ofstream(powers) << "Heater,5\nNothing like it,2\n";

    CDialogCloser closer;
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            AddMiddleBlock(*doc);
            CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
            auto* heater = dynamic_cast<CCompObj*>(interior->GetChild(0));
            ASSERT_NE(heater, nullptr);
            heater->SetName("Heater");
            ASSERT_EQ(doc->SetCurrentObject(heater, true, true, true), 1);
            Pump();

            const struct
            {
                const char* menu;
                const char* item;
                const char* title;
                int button;
                int control;
                const char* picture;
            } dialogs[] = {
                {"Edit", "Clone", "Clone Object", IDCANCEL, 10060, "menus-clone.png"},
                {"Edit", "Find Object...", "Find Object", IDCANCEL, 10101, "menus-find-object.png"},
                {"Edit", "Transform Local Triad", "Transform Local Triad", IDCANCEL, 11368,
                 "menus-local-triad.png"},
                {"File", "Properties...", "Project Properties", IDCANCEL, 10073,
                 "menus-project-properties.png"},
            };
            for (const auto& d : dialogs)
            {
                SCOPED_TRACE(d.item);
                bool looked = false;
                closer.Expect(d.title, d.button,
                              [&](wxDialog& dialog)
                              {
                                  looked = true;
                                  EXPECT_NE(dialog.FindWindow(d.control), nullptr);
                                  Capture(dialog, d.picture);
                              });
                ASSERT_TRUE(ChooseMenu(frame, d.menu, d.item));
                EXPECT_TRUE(looked);
                EXPECT_TRUE(closer.Done());
            }

            // File > Import > Power File: the file typed into the open dialog, the rows shown
            // (the unknown name in red), OK sets the matched power.
            const TChooserDriver driver;
            ASSERT_NE(driver.setFilename, nullptr);
            CFileDialogHook hook;
            bool chosen = false;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            std::function<void()> choose = [&]
            {
                if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
                {
                    if (!GaveUpOn(hook, deadline))
                        wxTheApp->CallAfter(choose);
                    return;
                }
                chosen = driver.setFilename(hook.dialog->GetHandle(), powers.c_str()) != 0;
                Pump();
                driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
            };
            closer.Expect("Imported Data", IDOK,
                          [](wxDialog& dialog)
                          {
                              auto* grid = wxDynamicCast(dialog.FindWindow(11558), wxGrid);
                              ASSERT_NE(grid, nullptr);
                              ASSERT_EQ(grid->GetNumberRows(), 2);
                              EXPECT_EQ(grid->GetCellValue(0, 0), "Heater");
                              EXPECT_EQ(grid->GetCellTextColour(1, 0), *wxRED);
                              Capture(dialog, "menus-imported-data.png");
                          });
            wxTheApp->CallAfter(choose);
            ASSERT_TRUE(ChooseMenu(frame, "File", "Power File..."));
            EXPECT_TRUE(chosen);
            EXPECT_TRUE(closer.Done());
            heater = dynamic_cast<CCompObj*>(interior->GetChild(0));
            ASSERT_NE(heater, nullptr);
            EXPECT_EQ(PowerOf(*heater), 5.0);

            // The selection's Properties: a block and a plate give the list of kinds.
            ObjRefHolder<CCompObj> plate = CreateComponent(kPlateKind, kBaffleShape);
            plate->SetName("Plate");
            plate->SetSize(TPoint3D(0.1, 0.1, 0.0));
            interior->AddChild(plate.Get());
            heater->ModifyFlags(NODE_SELECTED, 0);
            plate->ModifyFlags(NODE_SELECTED, 0);
            doc->NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
            Pump();
            closer.Expect("Multiple selected components", IDCANCEL,
                          [](wxDialog& dialog)
                          {
                              auto* list = wxDynamicCast(dialog.FindWindow(10508), wxListBox);
                              if (list)
                              {
                                  EXPECT_EQ(list->GetCount(), 2u);
                              }
                              Capture(dialog, "menus-selected-properties.png");
                          });
            EXPECT_TRUE(app.GetCommandRoute().OnCmdMsg(ID_EDIT_SEL_PROPERTIES, CN_COMMAND, nullptr,
                                                       nullptr));
            EXPECT_TRUE(closer.Done());
        });
    EXPECT_TRUE(closer.Done());
}
} // namespace
