// The board editor's report page: the summary rebuilt on activation, and the copy command.
#include "dialogs/pcb/CPcbReportPage.h"

#include "dialogs/pcb/CPcbLayoutDlg.h"

#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"
#include "objects/pcb/PcbReport.h"

#include "ui/IDialogServices.h"

#include "platform/window/WindowMessages.h"

// Turns the working layout held by the sheet into report text, which OnSetActive puts in a rich
// edit control, so a layout change made while the page is showing appears at its next activation.
BEGIN_MESSAGE_MAP(CPcbReportPage, CPropertyPage)
ON_BN_CLICKED(CPcbReportPage::IDC_COPY, OnCopy)
END_MESSAGE_MAP()

CPcbReportPage::CPcbReportPage(CPcbLayoutDlg& sheet)
    : CPropertyPage(IDD), m_sheet(sheet),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CPcbReportPage::~CPcbReportPage() = default;

CString CPcbReportPage::BuildReport() const
{
    const CPcbLayout* layout = m_sheet.GetWorkingLayout();
    // The object is optional, since its name is merely left empty, but without a layout or a units
    // table the report is an empty string, which OnSetActive then shows as it is.
    if (!layout || !m_pUnits)
        return CString();
    const CPcbObj* object = m_sheet.GetObject();
    return BuildPcbReport(object ? object->GetName() : CString(), *layout, *m_pUnits);
}

BOOL CPcbReportPage::OnInitDialog()
{
    (void)m_report.SubclassDlgItem(IDC_REPORT, this);
    return CPropertyPage::OnInitDialog();
}

BOOL CPcbReportPage::OnSetActive()
{
    if (m_report.GetSafeHwnd())
    {
        m_report.SetRtf(BuildReport());
        m_report.SetFocus();
    }
    return CPropertyPage::OnSetActive();
}

void CPcbReportPage::OnCopy()
{
    if (m_report.GetSafeHwnd())
        (void)m_report.Copy();
}
