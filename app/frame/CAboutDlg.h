// CAboutDlg: the About box: the program's name in its title, and the versions of the
// modeller, the solver and the viewer with the word size of the system below them.
#pragma once

#include "platform/window/CDialog.h"

class CAboutDlg : public CDialog
{
public:
    /// `versions` is the application's version text (one line per program, each ending with
    /// a line break); `b64Bit` chooses the word size the last line names.
    CAboutDlg(const CString& appName, const CString& versions, BOOL b64Bit,
              CWnd* pParentWnd = nullptr);

    /// The versions box's text: the version lines and "Detected %d-bit OS".
    static CString FormatVersionsText(const CString& versions, BOOL b64Bit);

protected:
    BOOL OnInitDialog() override;

private:
    CString m_appName;
    CString m_versions;
    BOOL m_b64Bit;
};
