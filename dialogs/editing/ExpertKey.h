// The key that shows a settings dialog's expert fields: Ctrl+Shift+H.
#pragma once

#include "platform/window/CWnd.h"

/// A key-down of H while Shift and Ctrl are held.
inline bool IsExpertKeyMessage(const MSG* pMsg)
{
    return pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'H' || pMsg->wParam == 'h') &&
           GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0;
}
