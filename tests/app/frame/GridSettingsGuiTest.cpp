// The grid settings sheet in the running program: Package > Grid Settings is enabled with a
// model and opens the sheet, whose band shows the cell counts with the digit grouping of the
// user's locale (German: dots; C: none); in grid mode the sheet has Apply, elsewhere not. The
// sheet is saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/editing/CGridSettingsDlg.h"
#include "dialogs/editing/GridSettingsIds.h"

#include "document/CSorvikDoc.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
namespace fs = std::filesystem;

/// Whether the sheet's window shows a button with the id (the framework's hidden ones aside).
bool ShowsButton(wxWindow& sheet, int id)
{
    for (wxWindow* child : sheet.GetChildren())
        if (child->GetId() == id && child->IsShown() && dynamic_cast<wxButton*>(child))
            return true;
    return false;
}

/// Opens the sheet with `command` and returns the zone's count text as shown; `check` looks at
/// the open sheet's window first.
std::string OpenAndRead(wxFrame& frame, int command, const fs::path& picture,
                        const std::function<void(wxWindow&)>& check)
{
    std::string shown;
    CModalSteps user({[&](wxDialog& dialog)
                      {
                          CGridSettingsDlg* sheet = CGridSettingsSheets::GetOpenSheet();
                          ASSERT_NE(sheet, nullptr);
                          EXPECT_EQ(CWxHost::WindowOf(sheet->GetPeer()), &dialog);
                          shown = sheet->GetZoneCountText().GetString();
                          check(dialog);
                          SaveScreenshot(dialog, picture.string().c_str());
                          sheet->PressButton(PSBTN_CANCEL);
                      }});
    ChooseCommand(frame, command);
    EXPECT_EQ(user.Taken(), 1u) << "no sheet opened";
    return shown;
}

TEST(GridSettingsGuiTest, TheSheetOpensFromItsMenuAndGroupsDigitsAsTheLocale)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("grid-settings-gui");
    const char* oldLocale = std::getenv("LC_ALL");
    const std::string keptLocale = oldLocale ? oldLocale : "";
    RunSession(
        testFolder.Path(),
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            AddMiddleBlock(*doc);
            wxMenuBar* bar = frame.GetMenuBar();
            ASSERT_NE(bar, nullptr);
            const int item = bar->FindMenuItem("Package", "Grid Settings...");
            ASSERT_NE(item, wxNOT_FOUND);
            frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            bar->UpdateMenus();
            ASSERT_TRUE(bar->IsEnabled(item));

            // Package mode, German digit grouping: the menu's sheet without Apply.
            setenv("LC_ALL", "de_DE.UTF-8", 1);
            const std::string german =
                OpenAndRead(frame, item, ScreenshotPath(testFolder.Path(), "grid-sheet-de.png"),
                            [](wxWindow& sheet)
                            {
                                EXPECT_FALSE(ShowsButton(sheet, grs::ID_GRID_APPLY));
                                EXPECT_TRUE(ShowsButton(sheet, grs::ID_GRID_RESET));
                                EXPECT_NE(sheet.FindWindow(grs::IDC_GRID_ZONES), nullptr);
                            });
            EXPECT_NE(german.find('.'), std::string::npos) << german;

            // Grid mode, the C locale: Apply is there and the digits stand plain.
            setenv("LC_ALL", "C", 1);
            ASSERT_TRUE(doc->SetDocumentMode(kModeGrid));
            Pump();
            const std::string plain = OpenAndRead(
                frame, item, ScreenshotPath(testFolder.Path(), "grid-sheet-c.png"),
                [](wxWindow& sheet) { EXPECT_TRUE(ShowsButton(sheet, grs::ID_GRID_APPLY)); });
            EXPECT_EQ(plain.find('.'), std::string::npos) << plain;
            EXPECT_EQ(plain.find(','), std::string::npos) << plain;
            std::string digitsOnly = german;
            std::erase(digitsOnly, '.');
            EXPECT_EQ(plain, digitsOnly) << "the same grid either way";
            ASSERT_TRUE(doc->SetDocumentMode(kModePackage));
        });
    if (oldLocale)
        setenv("LC_ALL", keptLocale.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
} // namespace
