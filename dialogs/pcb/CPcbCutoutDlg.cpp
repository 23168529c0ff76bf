// The cut-out dialog of the board editor: a working copy of the cut-out's values, checked and
// stored on OK.
#include "dialogs/pcb/CPcbCutoutDlg.h"

#include "dialogs/pcb/PcbDialogSupport.h"

#include "objects/pcb/CPcbBoardGeom.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Edits one cut-out through member copies, so cancelling leaves it as it was. OnInitDialog loads
// the copies, DoDataExchange carries them to and from the controls, and OnOK writes them back. The
// cut-out is held by plain pointer and must outlive the dialog; when it is null, the fields start
// at zero and nothing is stored.
CPcbCutoutDlg::CPcbCutoutDlg(CPcbBoardCutout_Rect* cutout, CWnd* parent)
    : CDialog(IDD, parent), m_pCutout(cutout),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CPcbCutoutDlg::~CPcbCutoutDlg() = default;

BOOL CPcbCutoutDlg::OnInitDialog()
{
    FormatUnitCaption(*this, IDC_POSITION, m_pUnits, kPcbUnitLength);
    if (m_pCutout)
    {
        m_strName = m_pCutout->Name;
        m_xMin = m_pCutout->MinX;
        m_xMax = m_pCutout->MaxX;
        m_yMin = m_pCutout->MinY;
        m_yMax = m_pCutout->MaxY;
    }
    // The base call fills the controls from the members, so they must be loaded first.
    return CDialog::OnInitDialog();
}

void CPcbCutoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const TPcbRectFields extent{IDC_XMIN, IDC_XMAX, IDC_YMIN, IDC_YMAX,
                                m_xMin,   m_xMax,   m_yMin,   m_yMax};
    DDX_Text(pDX, IDC_NAME, m_strName);
    ExchangeRect(pDX, extent, m_pUnits);
    if (!pDX->m_bSaveAndValidate)
        return;
    CheckRect(pDX, extent);
    if (m_strName.IsEmpty())
        DDX_FailCtrl(pDX, IDC_NAME, kPcbValidNameId);
}

void CPcbCutoutDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pCutout)
    {
        m_pCutout->Name = m_strName;
        m_pCutout->MinX = m_xMin;
        m_pCutout->MaxX = m_xMax;
        m_pCutout->MinY = m_yMin;
        m_pCutout->MaxY = m_yMax;
    }
    // Ends the dialog directly, since the base OnOK would run the data exchange a second time.
    EndDialog(IDOK);
}
