// GetMouseKeyFlags: the mouse buttons and modifier keys held now, in the form of the flags a
// mouse message carries, for code that acts like a mouse handler without a message (the drag
// timers of the tree and list windows).
#pragma once

#include "platform/window/WindowMessages.h"

/// MK_ flags of what is held now, as the window host sees it (the toolkit's mouse state;
/// what the headless host is told).
UINT GetMouseKeyFlags();
