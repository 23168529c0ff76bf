// The viewer's About box: its template and the version written into the product line.
#include "CAboutDlg.h"

#include "platform/CResourceStore.h"
#include "platform/window/CDialogTemplate.h"

#include <memory>

namespace quenvale
{
CAboutDlg::CAboutDlg(const CString& versionText, CWnd* parent)
    : CDialog(kTemplateId, parent), m_versionText(versionText)
{
}

const CDialogTemplate* CAboutDlg::GetDialogTemplate()
{
    static const std::unique_ptr<CDialogTemplate> s_template = []
    {
        const char* const name = "quenvale/dialogs/131-about.json";
        const auto data = CResourceStore::Find(name);
        return data ? std::make_unique<CDialogTemplate>(CDialogTemplate::Parse(*data, name))
                    : nullptr;
    }();
    return s_template.get();
}

CString CAboutDlg::FormatProductLine(const CString& format, const CString& versionText)
{
    // Only the first two places are filled; any other "%" stands as written.
    CString line = format;
    const int first = line.Find("%s");
    if (first < 0)
        return line;
    line = line.Left(first) + versionText + line.Mid(first + 2);
    const int second = line.Find("%s", first + versionText.GetLength());
    if (second >= 0)
        line = line.Left(second) + line.Mid(second + 2);
    return line;
}

BOOL CAboutDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    SetDlgItemText(kProduct, FormatProductLine(GetDlgItemText(kProduct), m_versionText));
    return result;
}
} // namespace quenvale
