// The desktop window: the handle that stands for the screen and every window outside the
// program. A window of the layer never has it; a capture that a window outside the program
// takes is reported as taken by it.
#pragma once

#include "platform/window/WinTypes.h"

HWND GetDesktopWindow();
