// The Options sheet in the running program: Tools > Options is enabled and opens the sheet;
// a new background colour chosen on its Colors page with the colour dialog reaches the 3-D
// panel when the sheet ends with OK. The sheet's pages are saved as pictures (kept in the
// folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "app/CPrefColorsPage.h"
#include "app/CPrefDefaultPage.h"
#include "app/CPreferencesDlg.h"
#include "app/PreferencesIds.h"

#include "platform/window/CTreeCtrl.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/grid.h>
#include <wx/wx.h>

#include <dlfcn.h>

#include <string>

namespace
{
/// The user picks a colour in the toolkit's colour dialog and presses its OK: the dialog's
/// selection widget gets the colour (the dialog reads it back from there) and answers OK.
void PickColour(wxDialog& dialog, COLORREF color)
{
    struct TRgba
    {
        double red;
        double green;
        double blue;
        double alpha;
    };
    // The toolkit's older colour selection dialog: its selection widget holds the colour.
    using GetSelection = void* (*)(void* dialog);
    using SetRgba = void (*)(void* selection, const TRgba* color);
    using Respond = void (*)(void* dialog, int response);
    static constexpr int kOk = -5;
    const auto selection = reinterpret_cast<GetSelection>(
        dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection"));
    const auto set =
        reinterpret_cast<SetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba"));
    const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(respond, nullptr);
    const TRgba rgba{GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0,
                     1.0};
    set(selection(dialog.GetHandle()), &rgba);
    respond(dialog.GetHandle(), kOk);
}

/// The colour at the middle of a picture's top row: the view's background there.
COLORREF TopMiddle(const TPicture& picture)
{
    const unsigned char* p = &picture.rgb[static_cast<std::size_t>(picture.width / 2) * 3];
    return RGB(p[0], p[1], p[2]);
}

TEST(PreferencesGuiTest, ANewBackgroundColourReachesThePanelOnOk)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("preferences-gui");
    RunSession(
        testFolder.Path(),
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            C3DView* view = ActivePanel3DView(app);
            ASSERT_NE(view, nullptr);
            const COLORREF before = TopMiddle(Grab(*view));
            const COLORREF chosen = RGB(0, 128, 64);
            ASSERT_NE(before, chosen);

            wxMenuBar* bar = frame.GetMenuBar();
            ASSERT_NE(bar, nullptr);
            const int item = bar->FindMenuItem("Tools", "Options...");
            ASSERT_NE(item, wxNOT_FOUND);
            frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            bar->UpdateMenus();
            ASSERT_TRUE(bar->IsEnabled(item));

            CModalSteps steps({
                [&](wxDialog& dialog)
                {
                    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
                    CWndPeer* peer = host.PeerOf(&dialog);
                    auto* sheet = dynamic_cast<CPreferencesDlg*>(peer ? peer->GetWnd() : nullptr);
                    ASSERT_NE(sheet, nullptr);
                    for (int page = 0; page < sheet->GetPageCount(); ++page)
                    {
                        ASSERT_TRUE(sheet->SetActivePage(page));
                        Pump();
                        SaveScreenshot(dialog,
                                       ScreenshotPath(testFolder.Path(),
                                                      "options-" + std::to_string(page) + ".png")
                                           .string()
                                           .c_str());
                    }
                    // The default settings' columns share the grid's whole width.
                    auto& defaults = static_cast<CPrefDefaultPage&>(sheet->GetPage(4));
                    auto* grid =
                        dynamic_cast<wxGrid*>(CWxHost::WindowOf(defaults.GetGrid().GetPeer()));
                    ASSERT_NE(grid, nullptr);
                    ASSERT_EQ(grid->GetNumberCols(), 3);
                    CRect client;
                    defaults.GetGrid().GetClientRect(&client);
                    EXPECT_EQ(grid->GetColSize(0) + grid->GetColSize(1) + grid->GetColSize(2),
                              client.Width());
                    ASSERT_TRUE(sheet->SetActivePage(1));
                    auto& colors = static_cast<CPrefColorsPage&>(sheet->GetPage(1));
                    auto* tree = static_cast<CTreeCtrl*>(colors.GetDlgItem(pref::IDC_COLOR_TREE));
                    const HTREEITEM background = tree->GetChildItem(tree->GetRootItem());
                    ASSERT_TRUE(tree->SelectItem(background));
                    Pump();
                    ASSERT_EQ(colors.GetSelectedIndex(), 0);
                    colors.SendMessage(WM_COMMAND, MAKEWPARAM(pref::IDC_COLOR_EDIT, BN_CLICKED), 0);
                    EXPECT_EQ(colors.GetColor(0), chosen);
                    Pump();
                    SaveScreenshot(dialog,
                                   ScreenshotPath(testFolder.Path(), "options-colour-chosen.png")
                                       .string()
                                       .c_str());
                    sheet->PressButton(PSBTN_OK);
                },
                [&](wxDialog& dialog)
                {
                    ASSERT_NE(dynamic_cast<wxColourDialog*>(&dialog), nullptr);
                    PickColour(dialog, chosen);
                },
            });
            ChooseCommand(frame, item);
            EXPECT_EQ(steps.Taken(), 2u);
            Pump();
            EXPECT_EQ(TopMiddle(Grab(*view)), chosen) << "the panel kept its old background";
            // Back to the default for the next session in this profile folder.
            app.GetProfile().SetDefaults();
        });
}
} // namespace
