// GetMouseKeyFlags: the mouse buttons and modifier keys held now, in the form of the flags a
// mouse message carries, for code that acts like a mouse handler without a message (the drag
// timers of the tree and list windows).
#pragma once

#include "platform/window/WindowMessages.h"

/// MK_ flags of what is held now: as the registered IMouseKeyState reports it, or without one
/// as the window host does (the toolkit's mouse state; nothing on the headless host).
UINT GetMouseKeyFlags();
