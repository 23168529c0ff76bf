// GUI test of the application's dialogs on the toolkit: in one program session each opens
// from its command (or its start-up step) with its controls, is captured where asked, and is
// closed by its own button; the splash shows its picture and goes by its timer.
#include "tests/app/frame/DialogCloser.h"
#include "tests/app/frame/MainFrameGuiSession.h"

#include "app/frame/AppDialogIds.h"
#include "app/frame/CConfirmationDlg.h"
#include "app/frame/CSplashWnd.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/CommandIds.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// A picture for the splash: a dark field with a light band.
void AddSplashPicture()
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 480, 360));
    dc.SelectObject(&picture);
    dc.FillSolidRect(CRect(0, 0, 480, 360), RGB(20, 40, 90));
    dc.FillSolidRect(CRect(0, 150, 480, 210), RGB(230, 230, 240));
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
    AddResourceBitmap(IDB_SPLASH, picture);
}

/// Records the size of the splash when it is shown: the splash goes by its timer, which a slow
/// (instrumented) start can outlast before the first dialog opens.
class CSplashShowFilter : public wxEventFilter
{
public:
    CSplashShowFilter() { wxEvtHandler::AddFilter(this); }
    ~CSplashShowFilter() override { wxEvtHandler::RemoveFilter(this); }
    CSplashShowFilter(const CSplashShowFilter&) = delete;
    CSplashShowFilter& operator=(const CSplashShowFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
            CSplashWnd::GetInstance())
        {
            wxWindow* splash = CWxHost::WindowOf(CSplashWnd::GetInstance()->GetPeer());
            if (splash && event.GetEventObject() == splash)
                m_shownSize = splash->GetSize();
        }
        return Event_Skip;
    }

    /// The splash's size when it was shown; the default size when it was not.
    wxSize m_shownSize;
};

TEST(AppDialogsGuiTest, EachDialogOpensFromItsCommandAndCloses)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("app-dialogs-gui");
    const fs::path folder = testFolder.Path();
    const fs::path tips = folder / "TipOfTheDay.txt";
    std::ofstream(tips) << "Ctrl+Tab moves the focus to the next panel of the view area.\n"
                           "Configure Panels chooses how many views the window shows.\n";
    AddSplashPicture();

    CDialogCloser closer;
    const CSplashShowFilter splashShow;
    wxSize splashBeforeTip;
    // The start shows the splash and then the tip of the day (the profile's default) over the
    // new main window; the splash may still be up.
    closer.Expect("Tip of the Day", IDOK,
                  [&](wxDialog& dialog)
                  {
                      EXPECT_NE(dialog.FindWindow(IDC_TIP_PANEL), nullptr);
                      EXPECT_NE(dialog.FindWindow(IDC_TIP_NEXT), nullptr);
                      EXPECT_NE(dialog.FindWindow(IDC_TIP_STARTUP), nullptr);
                      splashBeforeTip = splashShow.m_shownSize;
                      if (CSplashWnd::GetInstance())
                      {
                          wxWindow* splash =
                              CWxHost::WindowOf(CSplashWnd::GetInstance()->GetPeer());
                          ASSERT_NE(splash, nullptr);
                          EXPECT_TRUE(splash->IsShown());
                      }
                  });

    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            // The splash ends by its own timer.
            EXPECT_TRUE(WaitFor([] { return CSplashWnd::GetInstance() == nullptr; }, 30));

            closer.Expect("About Sorvik", IDOK,
                          [](wxDialog& dialog)
                          {
                              auto* versions =
                                  wxDynamicCast(dialog.FindWindow(IDC_ABOUT_VERSIONS), wxTextCtrl);
                              ASSERT_NE(versions, nullptr);
                              EXPECT_TRUE(versions->GetValue().EndsWith("Detected 64-bit OS"));
                          });
            frame.ProcessCommand(frame.WxIdOf(ID_APP_ABOUT));

            closer.Expect("Configure Panels", IDCANCEL,
                          [](wxDialog& dialog)
                          {
                              for (int id = IDC_PANEL_TYPE1; id < IDC_PANEL_TYPE1 + 4; ++id)
                                  EXPECT_NE(wxDynamicCast(dialog.FindWindow(id), wxChoice), nullptr)
                                      << id;
                              EXPECT_NE(dialog.FindWindow(IDC_PANEL_LAYOUTS), nullptr);
                              EXPECT_NE(dialog.FindWindow(IDC_PANEL_RESTORE_DEFAULT), nullptr);
                              EXPECT_NE(dialog.FindWindow(IDC_PANEL_SAVE_DEFAULT), nullptr);
                          });
            frame.ProcessCommand(frame.WxIdOf(ID_CONFIGURE_PANELS));

            // Toolbars: ten rows, the rest gone and the gap closed; Configure opens the first
            // toolbar's configuration over it.
            closer.Expect("Toolbars", kToolbarConfigureIds[0],
                          [](wxDialog& dialog)
                          {
                              wxWindow* last = dialog.FindWindow(IDC_TOOLBAR_CHECK1 + 9);
                              ASSERT_NE(last, nullptr);
                              EXPECT_EQ(dialog.FindWindow(IDC_TOOLBAR_CHECK1 + 10), nullptr);
                              EXPECT_EQ(dialog.FindWindow(kToolbarConfigureIds[10]), nullptr);
                              wxWindow* close = dialog.FindWindow(IDOK);
                              ASSERT_NE(close, nullptr);
                              const int gap = close->GetPosition().y - last->GetRect().GetBottom();
                              EXPECT_GT(gap, 0);
                              EXPECT_LT(gap, 3 * last->GetSize().y + 20);
                          });
            closer.Expect("Main Toolbar Configuration", IDCANCEL,
                          [](wxDialog& dialog)
                          {
                              EXPECT_NE(dialog.FindWindow(IDC_TOOLBAR_BUTTONS), nullptr);
                              EXPECT_NE(dialog.FindWindow(IDC_TOOLBAR_RESET), nullptr);
                          });
            closer.Expect("Toolbars", IDOK);
            frame.ProcessCommand(frame.WxIdOf(ID_VIEW_TOOLBARS));

            // From Help, with the tip file there, the tip dialog steps on and closes.
            closer.Expect("Tip of the Day", IDOK);
            frame.ProcessCommand(frame.WxIdOf(ID_HELP_TIP));

            // The objects manager's notice, until switched off.
            closer.Expect("Sorvik", IDOK,
                          [](wxDialog& dialog)
                          {
                              EXPECT_NE(dialog.FindWindow(IDC_NOTICE_DONT_SHOW), nullptr);
                              EXPECT_NE(dialog.FindWindow(IDC_NOTICE_TEXT), nullptr);
                          });
            CConfirmationDlg notice(CConfirmationDlg::kObjectsManager, app.GetMiscSettings(),
                                    &frame.GetMainFrameWnd());
            EXPECT_EQ(notice.DoModal(), IDOK);

            EXPECT_TRUE(closer.Done());
            EXPECT_EQ(app.GetProfile().m_misc.nNextTip, 0) << "two tips, two shown";
        },
        [&](TAppObjOptions& options) { options.tipFile = tips; });

    EXPECT_TRUE(closer.Done());
    EXPECT_EQ(splashBeforeTip, wxSize(480, 360)) << "the splash shows its picture first";
    AddResourceBitmap(IDB_SPLASH, CBitmap());
    CSplashWnd::EnableSplashScreen(FALSE);
}
/// One session that opens one dialog from its command and captures it.
void CaptureFromCommand(UINT command, const wxString& title, int close, const char* name)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("app-dialogs-shot");
    const fs::path folder = testFolder.Path();
    const fs::path tips = folder / "TipOfTheDay.txt";
    CDialogCloser closer;
    RunSession(
        folder,
        [&](CAppObj&, CWxMainFrame& frame)
        {
            // The tips come after the start, which therefore showed none.
            std::ofstream(tips) << "Configure Panels chooses how many views the window shows "
                                   "and which side of the model each of them looks at.\n";
            closer.Expect(title, close, [name](wxDialog& dialog) { Capture(dialog, name); });
            frame.ProcessCommand(frame.WxIdOf(command));
            EXPECT_TRUE(closer.Done());
        },
        [&](TAppObjOptions& options) { options.tipFile = tips; });
}

TEST(AppDialogsGuiTest, CaptureAbout)
{
    CaptureFromCommand(ID_APP_ABOUT, "About Sorvik", IDOK, "appdlgs-about.png");
}

TEST(AppDialogsGuiTest, CaptureConfigurePanels)
{
    CaptureFromCommand(ID_CONFIGURE_PANELS, "Configure Panels", IDCANCEL,
                       "appdlgs-configure-panels.png");
}

TEST(AppDialogsGuiTest, CaptureToolbars)
{
    CaptureFromCommand(ID_VIEW_TOOLBARS, "Toolbars", IDOK, "appdlgs-toolbars.png");
}

TEST(AppDialogsGuiTest, CaptureTipOfTheDay)
{
    CaptureFromCommand(ID_HELP_TIP, "Tip of the Day", IDOK, "appdlgs-tip-of-the-day.png");
}
} // namespace
