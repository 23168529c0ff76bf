// Starts the toolkit for a GUI test program. The toolkit can be started only once in a process:
// a second start after a clean-up fails or leaves dangling state, so every suite of a program
// shares one start, and the process's exit releases it.
#pragma once

#include "platform/window/CWinApp.h"
#include "platform/wx/CWxApp.h"

#include <wx/wx.h>

#include <memory>

/// Starts the toolkit with an application object the first time it is called; later calls
/// answer what the first start gave.
inline bool StartWxForTests()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "sorvik_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new CWxApp(std::make_unique<CWinApp>("GUI test")));
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}
