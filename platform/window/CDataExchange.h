// CDataExchange: one transfer between a dialog's member fields and its controls, in one
// direction. Exchange helpers prepare the control they work on; when a field fails, Fail
// focuses that control (selecting an edit's text) and ends the exchange with CUserException,
// which UpdateData turns into FALSE, so the dialog stays open on the offending field.
#pragma once

#include "platform/window/WinTypes.h"

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    /// The control's handle, remembered as the one a failure focuses. A control the dialog
    /// does not have is a fault of the program and throws std::logic_error.
    HWND PrepareCtrl(int nIDC);
    /// As PrepareCtrl, and a failure also selects the edit's text.
    HWND PrepareEditCtrl(int nIDC);
    /// Focuses the prepared control and throws CUserException.
    [[noreturn]] void Fail();

    /// The control a failure would focus (0 before any was prepared).
    int GetLastControlId() const { return m_idLastControl; }

private:
    int m_idLastControl = 0;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};
