// CXyPlotIntermediateDlg: the count's edit with its spin and range check.
#include "viewer/dialogs/CXyPlotIntermediateDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"


CXyPlotIntermediateDlg::CXyPlotIntermediateDlg(int count, CWnd* parent)
    : CDialog(kTemplateId, parent), m_count(count)
{
}

const CDialogTemplate* CXyPlotIntermediateDlg::GetDialogTemplate()
{
    // The viewer's own template, kept apart from the modeller's numbers.
    return FindViewerDialogTemplate("quenvale/dialogs/167-xy-intermediate-points.json");
}

BOOL CXyPlotIntermediateDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (m_spin.SubclassDlgItem(kCountSpin, this))
        m_spin.SetRange32(0, kMaxCount);
    return result;
}

void CXyPlotIntermediateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCountEdit, m_count);
    DDV_MinMaxInt(pDX, m_count, 0, kMaxCount);
}
