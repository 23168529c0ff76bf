// The solver settings sheet in the running program: Solver > Settings runs it modally, output
// times typed into the transient panel's grid appear sorted, the hidden pages join as tabs of
// the open sheet, and OK ends it with the document modified. With SORVIK_SCREENSHOT set, the
// sheet is kept in that folder for a look.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include "dialogs/editing/CSSPage_Steady.h"
#include "dialogs/editing/CSSPage_Transient.h"
#include "dialogs/editing/CSSSteadyPage.h"
#include "dialogs/editing/CSolverSettingsDlg.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "platform/window/CPropertySheet.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include <string>
#include <vector>

namespace
{
/// Types a time as the user would: the typed character opens the cell's editor, Enter ends
/// it.
void TypeTime(CSSPage_Transient& panel, const std::string& text)
{
    // Into the empty last row, which adds a time (a row with a time would be replaced).
    ASSERT_TRUE(panel.GetGrid().GotoCell(0, panel.GetTimes().GetCount()));
    const CString first(text.substr(0, 1));
    panel.StartCellEdit(&first);
    CInPlaceTextBox* editor = panel.GetEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetWindowText(CString(text));
    editor->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    Pump();
}
} // namespace

TEST(SolverSettingsGuiTest, SettingsOpenTheSheetAndTypedTimesAppearSorted)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("solver-settings-gui");
    CMainFrameGuiSession session;
    session.Start(testFolder.Path());
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(FALSE);

    CWxMainFrame* frame = session.GetFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int item = bar->FindMenuItem("Solver", "Settings...");
    ASSERT_NE(item, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ASSERT_TRUE(bar->IsEnabled(item));

    std::vector<std::string> shown;
    int tabs = 0;
    bool acted = false;
    // The sheet is modal: the test acts from inside its loop.
    wxTheApp->CallAfter(
        [&]
        {
            acted = true;
            auto* sheet =
                dynamic_cast<CSolverSettingsDlg*>(doc->GetWindows().GetSolverSettingsDlg());
            ASSERT_NE(sheet, nullptr) << "the command ran no sheet";
            wxWindow* window = CWxHost::WindowOf(sheet->GetPeer());
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->IsShown());
            EXPECT_EQ(window->GetLabel(), "Solver Settings");
            wxWindow* page = CWxHost::WindowOf(sheet->GetSteadyPage().GetPeer());
            ASSERT_NE(page, nullptr);
            wxWindow* steadyPanel =
                CWxHost::WindowOf(sheet->GetSteadyPage().GetSteadyPanel().GetPeer());
            ASSERT_NE(steadyPanel, nullptr);
            EXPECT_TRUE(steadyPanel->IsShown());
            // The notebook gives its page the sheet's size once the display has allotted it.
            (void)WaitFor(
                [&] { return steadyPanel->GetRect().GetRight() < page->GetClientSize().x; }, 5);
            ExpectShownWhole(*steadyPanel);
            const wxRect steadyRect = steadyPanel->GetRect();
            ChooseRadio(*page, ss::IDC_TRANSIENT);
            Pump();
            CSSPage_Transient& panel = sheet->GetSteadyPage().GetTransientPanel();
            wxWindow* shownPanel = CWxHost::WindowOf(panel.GetPeer());
            ASSERT_NE(shownPanel, nullptr);
            EXPECT_TRUE(shownPanel->IsShown());
            EXPECT_FALSE(steadyPanel->IsShown());
            // The two panels share one place: no band above the transient one, nothing cut.
            EXPECT_EQ(shownPanel->GetRect(), steadyRect);
            ExpectShownWhole(*shownPanel);
            for (const char* time : {"0.75", "0.25", "0.5"})
                TypeTime(panel, time);
            for (int row = 0; row < panel.GetGrid().GetNumberRows(); ++row)
                shown.emplace_back(panel.GetGrid().QuickGetText(0, row).GetString());
            (void)sheet->AddHiddenPages();
            Pump();
            if (auto* notebook = wxDynamicCast(window->FindWindow(AFX_IDC_TAB_CONTROL), wxNotebook))
                tabs = static_cast<int>(notebook->GetPageCount());
            SaveScreenshot(
                *window, ScreenshotPath(testFolder.Path(), "solver-settings.png").string().c_str());
            Press(*window, IDOK);
        });
    ChooseCommand(*frame, item);
    Pump();
    EXPECT_TRUE(acted);
    EXPECT_EQ(doc->GetWindows().GetSolverSettingsDlg(), nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.25", "0.5", "0.75", ""}));
    EXPECT_EQ(tabs, 7);
    EXPECT_TRUE(doc->IsModified());
    const CSolverSettings& settings = *doc->GetSolverSettings();
    EXPECT_EQ(std::vector<double>(settings.OutputTimes.begin(), settings.OutputTimes.end()),
              (std::vector<double>{0.25, 0.5, 0.75}));
    session.Finish();
}
