// CNoticeDlg: a notice with a "Do not show this dialog again" box. The flag it keeps (1: show,
// 0: switched off) belongs to the caller, who stores it in the profile; a notice switched off
// ends at once without showing.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"

class CNoticeDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 335;
    static constexpr int kText = 11520;
    static constexpr int kDoNotShow = 10967;

    /// `show` is not owned and must outlive the dialog.
    CNoticeDlg(const CString& text, int& show, CWnd* parent = nullptr);

    /// 0 without showing when the notice is switched off; otherwise as the dialog ended.
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_text;
    int& m_show;
};
