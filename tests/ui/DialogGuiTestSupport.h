// Display tests of dialogs on the wxWidgets back end: bringing a dialog up on the screen before
// the test works it through the display.
#pragma once

#include "platform/window/CWnd.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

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
