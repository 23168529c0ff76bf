// GetMouseKeyFlags: the mouse buttons and modifier keys held now, in the form of the flags a
// mouse message carries, for code that acts like a mouse handler without a message (the drag
// timers of the tree and list windows).
#pragma once

#include "platform/paint/GdiTypes.h"

class IMouseKeyState;

inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

/// Makes `state` (not owned; null for none) the source GetMouseKeyFlags asks.
void SetMouseKeyState(IMouseKeyState* state);
/// MK_ flags of what is held now; 0 without a registered source.
UINT GetMouseKeyFlags();
