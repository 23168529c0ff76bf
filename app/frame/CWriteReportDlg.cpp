// CWriteReportDlg: the filter of both report formats, the starting type and the extension
// added to a name typed without one.
#include "app/frame/CWriteReportDlg.h"

#include "app/frame/AppDialogIds.h"

#include "platform/CStringTable.h"

CWriteReportDlg::CWriteReportDlg(const CString& fileName, int format, CWnd* pParentWnd)
    : CFileDialog(FALSE, DefaultExtensionOf(format == 1 ? 2 : 1), fileName.GetString(),
                  OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  LoadResString(IDS_REPORT_FILTER).GetString(), pParentWnd)
{
    m_ofn.nFilterIndex = format == 1 ? 2 : 1;
}

const char* CWriteReportDlg::DefaultExtensionOf(DWORD filterIndex)
{
    return filterIndex == 2 ? "xml" : "htm";
}

int CWriteReportDlg::GetReportFormat() const
{
    switch (m_ofn.nFilterIndex)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return -1;
    }
}

CString CWriteReportDlg::GetDefaultExtension(DWORD filterIndex) const
{
    return DefaultExtensionOf(filterIndex);
}
