// WM_RANGECHANGED: how a two-thumb range slider tells its parent that its range changed.
#pragma once

#include "platform/window/WindowMessages.h"

/// wParam: the slider's id; lParam: RANGECHANGED_FINAL or RANGECHANGED_DRAGGING. The parent
/// reads the range back from the slider.
inline constexpr UINT WM_RANGECHANGED = WM_USER + 101;
/// The change is done (a release, a key, a double click, a cancelled drag).
inline constexpr LPARAM RANGECHANGED_FINAL = 1;
/// A drag goes on.
inline constexpr LPARAM RANGECHANGED_DRAGGING = 2;
