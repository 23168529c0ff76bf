// Display tests of dialogs on the wxWidgets back end: bringing a dialog up on the screen before
// the test works it through the display.
#pragma once

#include "platform/window/CWnd.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/window.h>

/// Shows the dialog on top of the others and waits until the display shows it. Call it
/// inside ASSERT_NO_FATAL_FAILURE.
inline void ShowOnScreen(CWnd& dlg)
{
    dlg.ShowWindow(SW_SHOW);
    wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
    ASSERT_TRUE(top);
    top->Raise();
    ASSERT_TRUE(WaitFor([top] { return top->IsShownOnScreen(); }));
}

/// Expects a panel laid over a placeholder of its page to be shown whole: at least its own
/// least size (what its controls need now), and inside the page.
inline void ExpectShownWhole(const wxWindow& panel)
{
    const wxRect rect = panel.GetRect();
    wxSize needed = panel.GetEffectiveMinSize();
    if (wxSizer* sizer = panel.GetSizer())
        needed.IncTo(sizer->GetMinSize());
    EXPECT_GE(rect.width, needed.x) << "the panel is cut";
    EXPECT_GE(rect.height, needed.y) << "the panel is cut";
    const wxSize page = panel.GetParent()->GetClientSize();
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.GetRight(), page.x - 1) << "the panel runs past its page";
    EXPECT_LE(rect.GetBottom(), page.y - 1) << "the panel runs past its page";
}

/// Keeps a picture of the window under `name` when pictures are asked for (SORVIK_SCREENSHOT),
/// after the event loop has painted what changed.
inline void KeepPaintedPicture(CWnd& window, const char* name)
{
    wxWindow* shown = CWxHost::WindowOf(window.GetPeer());
    shown->Refresh();
    shown->Update();
    for (int i = 0; i < 10; ++i)
        wxYield();
    if (const auto shot = KeptPicturePath(name))
        CaptureWindow(*shown, shot->c_str());
}
