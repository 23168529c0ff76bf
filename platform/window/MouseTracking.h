// The hover half of TrackMouseEvent: a window that asks is sent one WM_MOUSEHOVER once the
// pointer has rested on it for the hover time; moving restarts the wait, leaving ends it.
// The leave half (TME_LEAVE, WM_MOUSELEAVE) and the request record live in CWnd.h.
#pragma once

#include "platform/window/CCmdTarget.h"
#include "platform/window/CWnd.h"

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_CANCEL = 0x80000000;
/// The hover time of the system: 400 ms.
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
inline constexpr UINT kDefaultHoverTime = 400;
/// wParam: the MK_ key flags; lParam: the pointer in client coordinates.
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
/// The timer the layer runs for a hover request; a window's own timers never take this id.
inline constexpr UINT_PTR kMouseHoverTimerId = static_cast<UINT_PTR>(0xFFFF'FF01u);

/// OnMouseHover(UINT flags, CPoint point).
#define ON_WM_MOUSEHOVER() SORVIK_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)

/// The hover time a window asked for; 0 when it waits for no hover.
UINT GetPendingHoverTime(HWND window);
