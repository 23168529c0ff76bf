// What the main window's GUI tests share: one program session with the real main window on
// the toolkit, the pumping of its events, and a screen capture of a window.
#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/platform/wx/WxTestApp.h"

#include "CWxMainFrame.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>
#include <functional>

/// Lets the toolkit deliver what is pending, a few rounds.
inline void Pump()
{
    for (int i = 0; i < 20; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

/// Runs one program session: start-up (its options first passed to `adjust`), the main
/// window, `act` on it, close and exit.
inline void RunSession(const std::filesystem::path& folder,
                       const std::function<void(CAppObj&, CWxMainFrame&)>& act,
                       const std::function<void(TAppObjOptions&)>& adjust = {})
{
    TAppObjOptions options = TestAppOptions(folder);
    if (adjust)
        adjust(options);
    CWxMainFrame* frame = nullptr;
    options.createMainWindow = [&frame](CAppObj& app)
    {
        frame = new CWxMainFrame(app);
        frame->Show();
        return TRUE;
    };
    CAppObj app(options);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(frame, nullptr);
    Pump();
    act(app, *frame);
    EXPECT_TRUE(frame->Close());
    Pump();
    EXPECT_EQ(app.ExitInstance(), 0);
}

/// Brings the window up, lets it paint and saves what the screen shows of it.
inline void SaveScreenshot(wxWindow& window, const char* path)
{
    window.Raise();
    Pump();
    CaptureWindow(window, path);
}
