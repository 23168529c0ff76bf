// CFolderPickerDialog: chooses a folder.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

// Keeps one folder as both the starting point and the result, so the getters return the
// constructor's folder until DoModal succeeds.
class CWnd;

class CFolderPickerDialog
{
public:
    explicit CFolderPickerDialog(const char* lpszFolder = nullptr, DWORD dwFlags = 0,
                                 CWnd* pParentWnd = nullptr);
    virtual ~CFolderPickerDialog() = default;

    /// IDOK with the chosen folder, or IDCANCEL.
    virtual int DoModal();
    CString GetPathName() const { return m_strFolder; }
    CString GetFolderPath() const { return m_strFolder; }
    void SetTitle(const CString& title) { m_strTitle = title; }

private:
    CString m_strFolder;
    CString m_strTitle;
    // Not owned; DoModal asks it for its peer, so it must still exist then.
    CWnd* m_pParentWnd;
};
