// Whether a dialog's field is one the user sees and can change. Dialogs that check only what
// is shown ask it: a value in a panel that is not shown, or in a field switched off, then
// neither stops the dialog nor takes the focus, and keeps what it was.
#pragma once

#include "platform/window/WinTypes.h"

class CWnd;

/// Whether the user sees the dialog's control `nID` and can change it: it is enabled, and it
/// and every window it lies in, up to the top-level window, are shown and enabled. TRUE for a
/// control the dialog lacks (and for id 0), so that a check on it still runs.
BOOL IsDlgItemInUse(const CWnd* pDlg, int nID);
