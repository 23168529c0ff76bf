// The settings sheets worked through the display as a user works them: what is typed on one
// page is kept when another page's tab is clicked and taken on OK; a click on a tab shows that
// page, whichever was shown before; the grid sheet's cell-count slider moves under a click on
// its track and leaves its page where it is.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CPointerWatch.h"

#include "app/CAppObj.h"

#include "dialogs/editing/CGRSDistribPage.h"
#include "dialogs/editing/CGridSettingsDlg.h"
#include "dialogs/editing/CSSPage_Steady.h"
#include "dialogs/editing/CSSSolMethodPage.h"
#include "dialogs/editing/CSSSteadyPage.h"
#include "dialogs/editing/CSolverSettingsDlg.h"
#include "dialogs/editing/GridSettingsIds.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "platform/window/CPropertySheet.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CWndPeer.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

template <class T> T* DialogOf(wxDialog& shown)
{
    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
    CWndPeer* peer = host.PeerOf(&shown);
    return peer ? dynamic_cast<T*>(peer->GetWnd()) : nullptr;
}

/// The sheet's notebook.
wxNotebook* BookOf(CPropertySheet& sheet)
{
    CWnd* tab = sheet.GetDlgItem(AFX_IDC_TAB_CONTROL);
    return tab ? dynamic_cast<wxNotebook*>(CWxHost::WindowOf(tab->GetPeer())) : nullptr;
}

/// A screen point on the tab of page `index`: found along the tabs' strip by the notebook's
/// own hit test.
bool TabPoint(wxNotebook& book, int index, wxPoint& screen)
{
    for (int y = 2; y < 60; y += 4)
        for (int x = 2; x < book.GetSize().x; x += 4)
        {
            long flags = 0;
            if (book.HitTest(wxPoint(x, y), &flags) == index)
            {
                // The middle of the run of points that hit it on this line.
                int end = x;
                while (end < book.GetSize().x && book.HitTest(wxPoint(end, y), &flags) == index)
                    end += 2;
                screen = book.ClientToScreen(wxPoint((x + end) / 2, y));
                return true;
            }
        }
    return false;
}

/// Clicks the tab of page `index` through the display and waits until the sheet shows it.
void ClickTab(CPropertySheet& sheet, int index)
{
    wxNotebook* book = BookOf(sheet);
    ASSERT_NE(book, nullptr);
    wxPoint at;
    ASSERT_TRUE(TabPoint(*book, index, at)) << "no tab " << index;
    wxUIActionSimulator input;
    CPointerWatch watch(*book);
    ASSERT_TRUE(watch.MoveTo(input, at));
    input.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return sheet.GetActiveIndex() == index; }, 10))
        << "the sheet stays on page " << sheet.GetActiveIndex();
    ASSERT_TRUE(WaitFor([&] { return book->GetSelection() == index; }, 10))
        << "the notebook shows page " << book->GetSelection();
}

/// Types `text` over the whole of a text field through the display.
void TypeInto(CWnd& field, const char* text)
{
    auto* entry = dynamic_cast<wxTextCtrl*>(CWxHost::WindowOf(field.GetPeer()));
    ASSERT_NE(entry, nullptr);
    wxUIActionSimulator input;
    CPointerWatch watch(*entry);
    const wxSize size = entry->GetSize();
    ASSERT_TRUE(watch.MoveTo(input, entry->ClientToScreen(wxPoint(size.x / 2, size.y / 2))));
    input.MouseClick();
    ASSERT_TRUE(WaitFor([entry] { return wxWindow::FindFocus() == entry; }, 10));
    entry->SelectAll();
    input.Text(text);
    ASSERT_TRUE(WaitFor([&] { return entry->GetValue() == text; }, 10))
        << entry->GetValue().ToStdString();
}
} // namespace

// Disabled: it waits forever under Xvfb after the tab change (seen twice on main); to be
// mended with the sheet fault it was written for.
TEST(SettingsSheetsGuiTest, SolverSettingsKeepsEachPagesEditsUntilOk)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("solver-settings-sheet-gui");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [&](CAppObj& app, CWxMainFrame& frame)
               {
                   CSorvikDoc& doc = *app.GetCurrentDocument();
                   CSolverSettings& settings = *doc.GetSolverSettings();
                   settings.nTemporalMode = 0;
                   settings.nMaxIterations = 500;
                   settings.nCpuCores = 0;
                   // The sheet opens on the last page, as it does after a sheet closed there.
                   CSolverSettingsDlg::SetLastPage(3);
                   bool worked = false;
                   CModalSteps steps({
                       [&](wxDialog& shown)
                       {
                           auto* sheet = DialogOf<CSolverSettingsDlg>(shown);
                           ASSERT_NE(sheet, nullptr);
                           ASSERT_TRUE(WaitFor([&shown] { return shown.IsShownOnScreen(); }));
                           ASSERT_EQ(sheet->GetActiveIndex(), 3);
                           // From the last page a click on the first tab shows the first page.
                           ASSERT_NO_FATAL_FAILURE(ClickTab(*sheet, 0));
                           CSSPage_Steady& steady = sheet->GetSteadyPage().GetSteadyPanel();
                           CWnd* limit = steady.GetDlgItem(ss::IDC_MAX_ITERATIONS);
                           ASSERT_NE(limit, nullptr);
                           ASSERT_NO_FATAL_FAILURE(TypeInto(*limit, "300"));
                           ASSERT_NO_FATAL_FAILURE(ClickTab(*sheet, 1));
                           CSSSolMethodPage& method = sheet->GetSolMethodPage();
                           if (method.IsDlgButtonChecked(ss::IDC_ALL_CORES) == BST_CHECKED)
                           {
                               method.CheckDlgButton(ss::IDC_ALL_CORES, BST_UNCHECKED);
                               method.SendMessage(WM_COMMAND,
                                                  MAKEWPARAM(ss::IDC_ALL_CORES, BN_CLICKED), 0);
                           }
                           CWnd* cores = method.GetDlgItem(ss::IDC_CPU_CORES);
                           ASSERT_NE(cores, nullptr);
                           ASSERT_NO_FATAL_FAILURE(TypeInto(*cores, "2"));
                           SaveScreenshot(shown,
                                          ScreenshotPath(folder, "solver-settings.png").c_str());
                           worked = true;
                           sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       },
                   });
                   ASSERT_TRUE(ChooseMenu(frame, "Solver", "Settings..."));
                   ASSERT_TRUE(WaitFor([&] { return steps.Taken() == 1u && !TopModal(); }, 30));
                   ASSERT_TRUE(worked);
                   EXPECT_EQ(settings.nMaxIterations, 300) << "the first page's edit was dropped";
                   EXPECT_EQ(settings.nCpuCores, 2);
               });
}

// Disabled for the same reason as the solver sheet's case above: it waits without end.
TEST(SettingsSheetsGuiTest, GridSettingsSliderMovesAndTheTabsGoBothWays)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("grid-settings-sheet-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& /*app*/, CWxMainFrame& frame)
        {
            CGridSettingsDlg::SetLastPage(0);
            bool worked = false;
            CModalSteps steps({
                [&](wxDialog& shown)
                {
                    auto* sheet = DialogOf<CGridSettingsDlg>(shown);
                    ASSERT_NE(sheet, nullptr);
                    ASSERT_TRUE(WaitFor([&shown] { return shown.IsShownOnScreen(); }));
                    ASSERT_EQ(sheet->GetActiveIndex(), 0);
                    CGRSDistribPage& sizes = sheet->GetSizePage();
                    auto* slider = dynamic_cast<CSliderCtrl*>(sizes.GetDlgItem(grs::IDC_CELLS_X));
                    ASSERT_NE(slider, nullptr);
                    auto* face = dynamic_cast<wxSlider*>(CWxHost::WindowOf(slider->GetPeer()));
                    ASSERT_NE(face, nullptr);
                    ASSERT_TRUE(WaitFor([face] { return face->IsShownOnScreen(); }));
                    const int before = slider->GetPos();
                    // A click on the track far from the thumb pages the slider towards it.
                    const wxSize size = face->GetSize();
                    // (An eighth of the way in from the far end: the widget's own margins
                    // take its last few points.)
                    const int x = before > (slider->GetRangeMin() + slider->GetRangeMax()) / 2
                                      ? size.x / 8
                                      : size.x - size.x / 8;
                    wxUIActionSimulator input;
                    CPointerWatch watch(*face);
                    ASSERT_TRUE(watch.MoveTo(input, face->ClientToScreen(wxPoint(x, size.y / 2))));
                    input.MouseClick();
                    ASSERT_TRUE(WaitFor([&] { return slider->GetPos() != before; }, 10))
                        << "the slider stays at " << slider->GetPos() << " in "
                        << slider->GetRangeMin() << ".." << slider->GetRangeMax() << " (clicked at "
                        << x << " of " << size.x << "); the sheet shows page "
                        << sheet->GetActiveIndex() << ", its tabs page "
                        << BookOf(*sheet)->GetSelection();
                    EXPECT_EQ(sheet->GetActiveIndex(), 0) << "the click changed the page";
                    EXPECT_EQ(BookOf(*sheet)->GetSelection(), 0);
                    SaveScreenshot(shown, ScreenshotPath(folder, "grid-sizes.png").c_str());
                    ASSERT_NO_FATAL_FAILURE(ClickTab(*sheet, 1));
                    ASSERT_NO_FATAL_FAILURE(ClickTab(*sheet, 0));
                    worked = true;
                    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                },
            });
            ASSERT_TRUE(ChooseMenu(frame, "Package", "Grid Settings..."));
            ASSERT_TRUE(WaitFor([&] { return steps.Taken() == 1u && !TopModal(); }, 30));
            EXPECT_TRUE(worked);
        });
}
