// CPcbReportPage: the "Report" page of the board editor: the summary of the board being
// edited, built anew from the working layout each time the page becomes active, shown
// read-only, and "&Copy" to put it on the clipboard.
#pragma once

#include "platform/window/CPropertyPage.h"
#include "platform/window/CRichEditCtrl.h"

class CPcbLayoutDlg;
class CUnitsTable;

class CPcbReportPage : public CPropertyPage
{
public:
    static constexpr UINT IDD = 4308;
    static constexpr int IDC_REPORT = 12400;
    static constexpr int IDC_COPY = 12311;

    explicit CPcbReportPage(CPcbLayoutDlg& sheet);
    ~CPcbReportPage() override;

    CRichEditCtrl& GetReportCtrl() { return m_report; }
    /// The summary of the sheet's working layout as it stands.
    CString BuildReport() const;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void OnCopy();

    DECLARE_MESSAGE_MAP()

private:
    CPcbLayoutDlg& m_sheet;
    const CUnitsTable* m_pUnits;
    CRichEditCtrl m_report;
};
