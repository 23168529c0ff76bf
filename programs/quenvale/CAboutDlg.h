// The viewer's About box: the program's name with its version. The modeller has an About box
// of the same name; this one lives in the viewer's namespace.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"

namespace quenvale
{
class CAboutDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 131;
    static constexpr int kIcon = 100;
    static constexpr int kProduct = 1028;

    /// `versionText` is the program's version as the application formats it.
    explicit CAboutDlg(const CString& versionText, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    /// The product line: the template's "Quenvale %s %s" with the version and an empty text.
    static CString FormatProductLine(const CString& format, const CString& versionText);

protected:
    const CDialogTemplate* GetDialogTemplate() override;

private:
    CString m_versionText;
};
} // namespace quenvale
