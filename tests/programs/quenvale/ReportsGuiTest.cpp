// The project report and Find Object in the real program: Reports/Project Report with its
// dialog and the toolkit's file chooser writes the merged HTML (parsed by xmllint) and the 3-D
// picture beside it (read by PIL); Ctrl+F opens Find Object, whose Find lists the block and
// whose pick makes it the current object. Screenshots are kept to be looked at.
// The GL headers before the X server's, whose macros (None) they would meet.
#include "CWxFloatingFrame.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "tests/platform/wx/WxFileChooserDriver.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/document/ReportModel.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManNode.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

namespace reports_gui
{
using namespace quenvale_gui;
using namespace plotfile_test;

// A small report with an empty component section for the block. "Max Temperature" and the value
// 9.5, which the first test looks for, do not occur here, so finding them in the output shows that
// results were merged in. The block's path must match the one the test adds as a report item, and
// the image name the picture it checks.
const char* const kReport =
    "<html><head><title>project</title></head><body>\n<!--SORVIK REPORT VERSION 1-->\n"
    "<h1>Project</h1>\n<p>Total Power (W) : 0</p>\n"
    "<!--BEGIN SORVIK COMPONENT [/Interior/Block-A]-->\n<h2>Block-A</h2>\n"
    "<!--BEGIN QUENVALE COMPONENT [/Interior/Block-A]-->\n"
    "<!--END QUENVALE COMPONENT [/Interior/Block-A]-->\n"
    "<!--END SORVIK COMPONENT [/Interior/Block-A]-->\n"
    "<!-- Begin Section [3D Screenshot]-->\n<p><img src=\"report-3d.png\" alt=\"3-D\"></p>\n"
    "<!-- End Section -->\n</body></html>\n";

// The fixture for both tests. Each test calls Start itself, inside ASSERT_NO_FATAL_FAILURE,
// because a failed ASSERT in a helper returns from that helper only.
class CReportsGuiTest : public CViewerGuiTest
{
protected:
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartOn(ReportModelOf(kReport, 1)));
        m_view = CreateModelFrame(*m_frame).view;
        ASSERT_TRUE(m_view);
        ASSERT_TRUE(WaitFor(
            [&]
            {
                // Pending events are handled between checks, so the new frame can be laid out and
                // get its scene while the test waits.
                wxYield();
                return m_view->HasScene() && m_view->GetClientWidth() > 100;
            },
            10));
    }

    /// Every `period` ms until it answers true or `seconds` pass, `act` runs on the open modal
    /// dialog of the title.
    static void WhenDialogShows(wxTimer& timer, const wxString& title,
                                std::function<bool(wxDialog&)> act)
    {
        // A modal dialog blocks the code that opened it but still serves timer events, which is
        // how a test reaches into it. The handler holds the timer by reference, and `act` may
        // refer to the test's locals, so these must outlive the ticking.
        timer.Bind(wxEVT_TIMER,
                   [&timer, title, act](wxTimerEvent&)
                   {
                       for (wxWindow* window : wxTopLevelWindows)
                           if (auto* dialog = dynamic_cast<wxDialog*>(window);
                               dialog && dialog->IsModal() && dialog->GetTitle() == title &&
                               dialog->IsShownOnScreen())
                           {
                               // False means "call me again on the next tick", which lets `act`
                               // work through a dialog in several steps.
                               if (act(*dialog))
                                   timer.Stop();
                               return;
                           }
                   });
        timer.Start(100);
    }
    // Runs the button's handlers directly, without pointer or focus, and returns when they are
    // done. An id the dialog lacks is passed over silently, so the caller notices only by the
    // missing effect.
    static void Press(wxWindow& dialog, int id)
    {
        wxWindow* button = dialog.FindWindow(id);
        if (!button)
            return;
        wxCommandEvent press(wxEVT_BUTTON, id);
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
    }

    CPlot3DViewScene* m_view = nullptr;
};

TEST_F(CReportsGuiTest, ProjectReportWritesTheHtmlAndItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const TChooserDriver driver;
    ASSERT_TRUE(driver.setName);
    CFileDialogHook hook;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool answered = false;
    // Queues itself again until the chooser is on the screen or GaveUpOn says to stop. It is a
    // std::function because the lambda has to name itself to be queued again.
    std::function<void()> answer = [&]
    {
        if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
        {
            if (!GaveUpOn(hook, deadline))
                wxTheApp->CallAfter(answer);
            return;
        }
        // Folder and name are set before the accept response, which ends the choice with whatever
        // is set by then.
        driver.setFolder(hook.dialog->GetHandle(), m_folder.Path().c_str());
        driver.setName(hook.dialog->GetHandle(), "project.htm");
        driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
        answered = true;
    };
    wxTimer timer;
    bool shown = false;
    WhenDialogShows(timer, "Project Report",
                    [&](wxDialog& dialog)
                    {
                        shown = true;
                        SaveWholeScreen(
                            ScreenshotPath(m_folder.Path(), "project-report.ppm").string());
                        // Queued before OK is pressed: Press returns only after the button's
                        // handlers, so a chooser opened by them would already be waiting for its
                        // answer.
                        wxTheApp->CallAfter(answer);
                        Press(dialog, IDOK);
                        return true;
                    });
    // The dialog lists the objects chosen before; the block's results go in.
    m_viewer->GetDocument()->GetReportPart().AddReportItem("/Interior/Block-A");
    (void)m_frame->RunCommand(kProjectReportCommand);
    // The two flags tell the stages apart: without `shown` the report dialog never came up, and
    // with `shown` alone the chooser was never answered.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(answered);
    const std::filesystem::path report = m_folder.Path() / "project.htm";
    ASSERT_TRUE(std::filesystem::exists(report));
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Max Temperature"), std::string::npos);
    EXPECT_NE(text.str().find("<span class=\"value\">9.5</span>"), std::string::npos);
    // Zero means that the shell ran xmllint and that it succeeded; a missing xmllint fails the
    // test too.
    EXPECT_EQ(std::system(("xmllint --html --noout " + report.string() + " 2>/dev/null").c_str()),
              0);
    const std::string picture = (m_folder.Path() / "report-3d.png").string();
    // The size is width by height. A missing or unreadable picture raises an exception in Python,
    // which also ends with a nonzero status.
    EXPECT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; import sys; "
                           "sys.exit(0 if Image.open('" +
                           picture + "').size == (600, 776) else 1)\"")
                              .c_str()),
              0);
    // With an error code the copy does not throw, so failing to keep the screenshot does not fail
    // the test.
    std::error_code ignored;
    std::filesystem::copy_file(picture, ScreenshotPath(m_folder.Path(), "report-3d.png"),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

TEST_F(CReportsGuiTest, CtrlFFindsTheBlockAndMakesItCurrent)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CPlot3DDoc* doc = m_viewer->GetDocument();
    wxTimer timer;
    // Counts the ticks that found both controls. Tick 0 types the name and presses Find, tick 1
    // reads and selects, tick 2 takes the screenshot and closes, leaving 3, which ends the wait
    // for `stage > 2`.
    int stage = 0;
    std::size_t found = 0;
    WhenDialogShows(timer, "Find Object",
                    [&](wxDialog& dialog)
                    {
                        auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1453));
                        auto* list = dynamic_cast<wxListCtrl*>(dialog.FindWindow(1461));
                        // Leaves `stage` as it is, so the same step is tried on the next tick.
                        if (!text || !list)
                            return false;
                        switch (stage++)
                        {
                        case 0:
                            text->SetValue("Block-A");
                            Press(dialog, 1462);
                            return false;
                        case 1:
                            // Read one tick after Find was pressed, which gives the dialog time to
                            // fill the list. An empty list gives 0 and fails the count check at
                            // the end.
                            found = static_cast<std::size_t>(list->GetItemCount());
                            list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                            return false;
                        default:
                            SaveWholeScreen(
                                ScreenshotPath(m_folder.Path(), "find-object.ppm").string());
                            // Closed by Cancel, so the current object checked below has to come
                            // from selecting the row, not from confirming the dialog.
                            Press(dialog, IDCANCEL);
                            return true;
                        }
                    });
    // The key goes to the main window, whose menu carries the accelerator: without a window
    // manager the window under the pointer has the keyboard.
    wxUIActionSimulator keys;
    const wxRect main = m_frame->GetScreenRect();
    keys.MouseMove(main.x + main.width / 2, main.y + main.height / 2);
    m_frame->Raise();
    m_frame->SetFocus();
    // At least 200 ms of event handling (20 rounds of 10 ms), so that the pointer move, the raise
    // and the focus change take effect before the key is sent.
    for (int i = 0; i < 20; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
    // Only queued here; the key goes out once the wait below handles events. If the dialog opens
    // inside that wxYield, the call returns after the dialog closes, and meanwhile the timer does
    // the steps.
    wxTheApp->CallAfter([&] { keys.Char('F', wxMOD_CONTROL); });
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return stage > 2;
        },
        20));
    EXPECT_EQ(found, 1u);
    // An ASSERT, since the next line dereferences the object.
    ASSERT_TRUE(doc->GetCurrentObject());
    EXPECT_EQ(doc->GetCurrentObject()->GetName(), "Block-A");
}
} // namespace reports_gui
