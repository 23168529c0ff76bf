// The commands that open a window, chosen as the user chooses them in the running program: each
// window comes up on the screen, and once it is closed the program takes every command again
// (New and Open are offered, the Solver menu is whole). A window made hidden held its command
// open with nothing to close it by, and the program stayed half locked.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/platform/TempFolder.h"

#include "app/CAppObj.h"
#include "app/frame/CToolBars.h"

#include "solver/CBatchProcDlg.h"
#include "solver/run/CBatchQueueRun.h"

#include "foundation/CommandIds.h"

#include "document/CSorvikDoc.h"

#include "platform/window/CPropertySheet.h"
#include "platform/window/CWnd.h"
#include "platform/window/CWndPeer.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// Whether the layer window is on the screen.
bool OnScreen(CWnd* window)
{
    wxWindow* shown = window ? CWxHost::WindowOf(window->GetPeer()) : nullptr;
    return shown && shown->IsShownOnScreen();
}

/// The commands a user reaches everywhere: offered once no window holds the program.
void ExpectCommandsFree(CAppObj& app)
{
    for (const UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_SOLVER_SETTINGS, ID_VIEW_OPTCENTER})
        EXPECT_TRUE(ProbeToolCommand(app.GetCommandRoute(), id).enabled) << "command " << id;
}

/// Closes a modal dialog of the layer (Cancel) or of the toolkit.
void CloseModal(wxDialog& shown)
{
    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
    if (CWndPeer* peer = host.PeerOf(&shown))
        peer->GetWnd()->SendMessage(WM_COMMAND, IDCANCEL);
    else
        shown.EndModal(wxID_CANCEL);
}

TEST(CommandWindowsGuiTest, EquipmentPropertiesComeUpAndGiveTheProgramBack)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("command-windows-properties-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            for (const char* item : {"CRAC", "Cooling Device", "Rack", "Tile", "Hollow Box"})
            {
                SCOPED_TRACE(item);
                ASSERT_TRUE(ChooseMenu(frame, "Components", item));
                ASSERT_TRUE(WaitFor([doc] { return doc->GetCurrentObject() != nullptr; }));
                ASSERT_TRUE(ClickPropertiesButton(frame));
                CDialog* dialog = nullptr;
                ASSERT_TRUE(WaitFor(
                    [&]
                    {
                        dialog = doc->GetEditDialog();
                        return OnScreen(dialog);
                    },
                    10))
                    << (dialog ? "the dialog is not on the screen" : "no dialog");
                Shoot(*dialog, ScreenshotPath(folder, (std::string(item) + ".png").c_str()));
                dialog->SendMessage(WM_COMMAND, IDCANCEL);
                ASSERT_TRUE(WaitFor([doc] { return doc->GetEditDialog() == nullptr; }, 10));
                ExpectCommandsFree(app);
                EXPECT_TRUE(ProbeToolCommand(app.GetCommandRoute(), ID_EDIT_PROPERTIES).enabled)
                    << "Properties is not offered again";
            }
        });
}

TEST(CommandWindowsGuiTest, EveryWindowOfTheMenusComesUpAndGivesTheProgramBack)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("command-windows-menus-gui");
    const fs::path folder = testFolder.Path();
    struct TItem
    {
        const char* menu;
        const char* item;
    };
    // Modal windows first, each closed from inside its own loop; then the modeless ones.
    const TItem modal[] = {
        {"Package", "Grid Settings..."}, {"Package", "Enclosure Properties..."},
        {"Solver", "Settings..."},       {"Solver", "Parameterization..."},
        {"Tools", "Materials..."},       {"Tools", "IC Packages..."},
        {"Tools", "Units Setup..."},     {"Tools", "Options..."},
        {"Components", "Room..."},       {"Help", "About Sorvik..."},
    };
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            for (const TItem& item : modal)
            {
                SCOPED_TRACE(std::string(item.menu) + " > " + item.item);
                bool seen = false;
                CModalSteps steps({
                    [&](wxDialog& shown)
                    {
                        seen = WaitFor([&shown] { return shown.IsShownOnScreen(); }, 10);
                        CloseModal(shown);
                    },
                });
                ASSERT_TRUE(ChooseMenu(frame, item.menu, item.item));
                ASSERT_TRUE(WaitFor([&] { return steps.Taken() == 1u && !TopModal(); }, 20));
                EXPECT_TRUE(seen) << "the window was never on the screen";
                ExpectCommandsFree(app);
            }

            // The optimiser's sheet is modeless: it holds the Solver commands while it is
            // open, and gives them back when it closes.
            ASSERT_TRUE(ChooseMenu(frame, "Solver", "Tunewell..."));
            ASSERT_TRUE(WaitFor([&] { return OnScreen(app.GetOptCenterDlg()); }, 10))
                << (app.GetOptCenterDlg() ? "the sheet is not on the screen" : "no sheet");
            app.GetOptCenterDlg()->SendMessage(WM_CLOSE);
            ASSERT_TRUE(WaitFor([&] { return app.GetOptCenterDlg() == nullptr; }, 10));
            ExpectCommandsFree(app);

            // So is the batch list: it holds nothing else.
            ASSERT_TRUE(ChooseMenu(frame, "Solver", "Batch Processing..."));
            const auto batchDialog = [&]
            { return dynamic_cast<CBatchProcDlg*>(app.GetBatchQueue().GetBatchDialog()); };
            ASSERT_TRUE(WaitFor([&] { return OnScreen(batchDialog()); }, 10));
            batchDialog()->SendMessage(WM_COMMAND, IDCANCEL);
            ASSERT_TRUE(WaitFor([&] { return !app.GetBatchQueue().IsBatchDialogOpen(); }, 10));
            ExpectCommandsFree(app);

            // The global settings sheet is modeless too.
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_TRUE(ChooseMenu(frame, "Package", "Global Settings..."));
            ASSERT_TRUE(
                WaitFor([&] { return OnScreen(doc->GetWindows().GetGlobalSettingsDlg()); }, 10));
            doc->GetWindows().GetGlobalSettingsDlg()->SendMessage(WM_COMMAND, IDCANCEL);
            ASSERT_TRUE(
                WaitFor([&] { return doc->GetWindows().GetGlobalSettingsDlg() == nullptr; }, 10));
            ExpectCommandsFree(app);
        });
}
} // namespace
