// What the main window's GUI tests share: one program session with the real main window on
// the toolkit, the pumping of its events, and a screen capture of a window.
#pragma once

#include "tests/app/AppTestSupport.h"

#include "CWxMainFrame.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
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

/// Saves what the screen shows of the window now as a PNG file. Call it from an event
/// handler only without pumping. The toolkit's screen context stops later windows from
/// reaching the captures of the same process, so a process captures once.
inline void CaptureWindow(const wxWindow& window, const char* path)
{
    wxScreenDC screen;
    const wxRect rect = window.GetScreenRect();
    wxBitmap bitmap(rect.GetSize());
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(bitmap.SaveFile(path, wxBITMAP_TYPE_PNG));
}

/// Brings the window up, lets it paint and saves what the screen shows of it.
inline void SaveScreenshot(wxWindow& window, const char* path)
{
    window.Raise();
    Pump();
    CaptureWindow(window, path);
}
