// The DXF import options dialog.
#include "exchange/artwork/dialog/CDXFOptionsDlg.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Carries the import method between m_method and a radio group, as the zero-based position of the
// checked button.
CDXFOptionsDlg::CDXFOptionsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDXFOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_LAYERS, m_method);
}
