// CConfirmationDlg: a notice the user can switch off with "Do not show this dialog again".
// Its flag lives in the user profile; a notice switched off ends at once without showing.
#pragma once

#include "platform/window/CDialog.h"

struct TMiscSettings;

class CConfirmationDlg : public CDialog
{
public:
    enum EKind
    {
        /// The convergence monitor copied its data to the clipboard.
        kMonitorCopy = 0,
        /// The objects manager opened for the first time.
        kObjectsManager = 1,
    };

    /// The settings are not owned and must outlive the dialog.
    CConfirmationDlg(EKind kind, TMiscSettings& settings, CWnd* pParentWnd = nullptr);

    /// 0 without showing when the notice is switched off; otherwise as the dialog ended.
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int& Flag() const;

    EKind m_kind;
    TMiscSettings& m_settings;
};
