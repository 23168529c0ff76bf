// CNameConflictDlg: asks for another name when the one given is taken. It proposes a free name
// made from the taken one with a number suffix ("-%d", or "%d" in the plain suffix mode) and
// never closes with OK on a name the checker refuses.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"

class INameChecker;

class CNameConflictDlg : public CDialog
{
public:
    static constexpr UINT IDD = 211;
    static constexpr int IDC_LABEL = 10269;
    static constexpr int IDC_NAME = 10268;
    /// String shown for a name of the wrong form.
    static constexpr UINT kInvalidNameText = 502;

    /// `suffixMode` 0 proposes "Name-1", any other value "Name1".
    CNameConflictDlg(const INameChecker& checker, CWnd* pParent, int suffixMode);

    /// 1 with `outName` = `name` when the checker finds the name free (no dialog); otherwise
    /// asks with the "-%d" suffix: 2 with the accepted name, 0 when the user cancelled.
    [[nodiscard]] static int ResolveName(const INameChecker& checker, const char* name,
                                         CString& outName, CWnd* pParent);

    /// Set before DoModal: the name that is taken. The typed name replaces it on each OK.
    CString m_strConflictName;
    /// The proposal shown in the edit; after IDOK the accepted name.
    CString m_strNewName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    /// A free name made from `name` in the dialog's suffix form.
    CString Propose(const CString& name) const;
    /// The label's format filled with the conflicting name.
    void ShowLabel();

    const INameChecker& m_checker;
    int m_nSuffixMode;
    CString m_strFormat;
};
