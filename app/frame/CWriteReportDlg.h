// CWriteReportDlg: the save dialog of the project report. It offers the two report formats
// as its two file types, starts on the format of the report settings, and keeps the default
// extension in step with the type chosen.
#pragma once

#include "platform/window/CFileDialog.h"

class CWriteReportDlg : public CFileDialog
{
public:
    /// `format` is the report settings' format: 0 HTML, 1 XML.
    CWriteReportDlg(const CString& fileName, int format, CWnd* pParentWnd = nullptr);

    /// 0 HTML for the first file type, 1 XML for the second, -1 for any other.
    int GetReportFormat() const;
    /// The default extension of a file type: "htm" for 1, "xml" for 2.
    static const char* DefaultExtensionOf(DWORD filterIndex);

protected:
    CString GetDefaultExtension(DWORD filterIndex) const override;
};
