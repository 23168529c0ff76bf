// The layer dialog of the board editor: the two ways to give a layer's conductivity, the mix
// from the metal percentage and the checks on OK.
#include "dialogs/pcb/CPcbLayerDlg.h"

#include "dialogs/pcb/PcbDialogSupport.h"

#include "objects/pcb/CPcbBoardProps.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Edits one board layer through the dialog's own members, so that the layer itself is written only
// in OnOK. OnInitDialog copies the layer into the members and the base call shows them; OnOK runs
// the exchange the other way and copies them back. The checked radio button decides which fields
// are enabled. In the metal mode the layer's conductivity is a result: a change in one of its
// three inputs recomputes the field, and OK reads the value back from that field.
BEGIN_MESSAGE_MAP(CPcbLayerDlg, CDialog)
ON_BN_CLICKED(CPcbLayerDlg::IDC_MANUAL, OnMethod)
ON_BN_CLICKED(CPcbLayerDlg::IDC_FROM_METAL, OnMethod)
ON_EN_CHANGE(CPcbLayerDlg::IDC_METAL_PERCENT, OnMixChanged)
ON_EN_CHANGE(CPcbLayerDlg::IDC_K_METAL, OnMixChanged)
ON_EN_CHANGE(CPcbLayerDlg::IDC_K_NON_METAL, OnMixChanged)
ON_BN_CLICKED(CPcbLayerDlg::IDC_K_LAYER_MATERIALS, OnLayerMaterials)
ON_BN_CLICKED(CPcbLayerDlg::IDC_K_NON_METAL_MATERIALS, OnNonMetalMaterials)
ON_BN_CLICKED(CPcbLayerDlg::IDC_K_METAL_MATERIALS, OnMetalMaterials)
END_MESSAGE_MAP()

CPcbLayerDlg::CPcbLayerDlg(CPcbBoardLayer* layer, CWnd* parent)
    : CDialog(IDD, parent), m_pLayer(layer),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CPcbLayerDlg::~CPcbLayerDlg() = default;

BOOL CPcbLayerDlg::OnInitDialog()
{
    FormatUnitCaption(*this, IDC_THICKNESS_CAPTION, m_pUnits, kPcbUnitLength);
    FormatUnitCaption(*this, IDC_K_LAYER_CAPTION, m_pUnits, kPcbUnitConductivity);
    FormatUnitCaption(*this, IDC_K_NON_METAL_CAPTION, m_pUnits, kPcbUnitConductivity);
    FormatUnitCaption(*this, IDC_K_METAL_CAPTION, m_pUnits, kPcbUnitConductivity);
    // The members must be filled before the base call, which moves them into the fields through
    // DoDataExchange. A MetalFraction of 0.35 is shown as 35 percent.
    if (m_pLayer)
    {
        // A stored method other than 0 or 1 leaves m_method at 0, the manual mode.
        if (m_pLayer->Method == 0 || m_pLayer->Method == 1)
            m_method = m_pLayer->Method;
        m_thickness = m_pLayer->Thickness;
        m_k = m_pLayer->K;
        m_percent = m_pLayer->MetalFraction * 100.0;
        m_kMetal = m_pLayer->KMetal;
        m_kNonMetal = m_pLayer->KNonMetal;
    }
    const BOOL result = CDialog::OnInitDialog();
    // Has to follow the base call, because it takes the mode from the radio buttons that the call
    // has just set.
    EnableByMethod();
    return result;
}

void CPcbLayerDlg::EnableByMethod()
{
    // The buttons are the source here, not m_method, which is brought into line with them. With
    // neither button checked the mode is manual.
    m_method = GetCheckedRadioButton(IDC_MANUAL, IDC_FROM_METAL) == IDC_FROM_METAL ? 1 : 0;
    const bool manual = m_method == 0;
    for (const int id : {IDC_K_LAYER, IDC_K_LAYER_MATERIALS})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(manual);
    for (const int id : {IDC_K_NON_METAL, IDC_K_NON_METAL_MATERIALS, IDC_K_METAL,
                         IDC_K_METAL_MATERIALS, IDC_METAL_PERCENT})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(!manual);
    if (!manual)
        UpdateLayerConductivity();
}

void CPcbLayerDlg::OnMethod()
{
    EnableByMethod();
}

void CPcbLayerDlg::OnMixChanged()
{
    // In the manual mode the layer field holds the user's own value, which a mix must not
    // overwrite.
    if (GetCheckedRadioButton(IDC_MANUAL, IDC_FROM_METAL) == IDC_FROM_METAL)
        UpdateLayerConductivity();
}

void CPcbLayerDlg::UpdateLayerConductivity()
{
    double kMetal = 0.0;
    double kNonMetal = 0.0;
    double percent = 0.0;
    if (!GetDlgItemUnitDouble(this, IDC_K_METAL, kMetal, m_pUnits, kPcbUnitConductivity, false) ||
        !GetDlgItemUnitDouble(this, IDC_K_NON_METAL, kNonMetal, m_pUnits, kPcbUnitConductivity,
                              false) ||
        !GetDlgItemDouble(this, IDC_METAL_PERCENT, percent, false))
        return;
    // A percentage of exactly 0 or 100 still gives a mix, but a conductivity of 0 does not. On
    // return the field keeps its last value while the user is typing.
    if (kMetal <= 0.0 || kNonMetal <= 0.0 || percent < 0.0 || percent > 100.0)
        return;
    SetDlgItemUnitDouble(this, IDC_K_LAYER, CPcbBoardLayer::MixConductivity(percent, kMetal, kNonMetal),
                         m_pUnits, kPcbUnitConductivity);
}

void CPcbLayerDlg::OnMaterials(int fieldId)
{
    double value = 0.0;
    // A layer's conductivity must be positive: zero is refused here.
    if (!GetDlgItemUnitDouble(this, fieldId, value, m_pUnits, kPcbUnitConductivity, false) ||
        value <= 0.0)
    {
        WarnAndFocusItem(GetSafeHwnd(), kPcbConductivityId, fieldId, true);
        return;
    }
    (void)PickSolidConductivity(*this, fieldId, m_pUnits, value);
}

void CPcbLayerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_MANUAL, m_method);
    DDX_Double(pDX, IDC_METAL_PERCENT, m_percent, false);
    // The percentage is checked in both modes, since OnOK stores it in both.
    DDV_MinMaxDouble(pDX, m_percent, 0.0, 100.0);
    DDX_UnitDouble(pDX, IDC_THICKNESS, m_thickness, m_pUnits, kPcbUnitLength, false);
    DDX_UnitDouble(pDX, IDC_K_LAYER, m_k, m_pUnits, kPcbUnitConductivity, false);
    DDX_UnitDouble(pDX, IDC_K_METAL, m_kMetal, m_pUnits, kPcbUnitConductivity, false);
    DDX_UnitDouble(pDX, IDC_K_NON_METAL, m_kNonMetal, m_pUnits, kPcbUnitConductivity, false);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (m_thickness <= 0.0)
        DDX_FailCtrl(pDX, IDC_THICKNESS, kPcbThicknessId);
    // Only the inputs of the chosen mode have to be positive, so a metal conductivity of 0 does
    // not block a layer entered by hand.
    if (m_method == 0)
    {
        if (m_k <= 0.0)
            DDX_FailCtrl(pDX, IDC_K_LAYER, kPcbConductivityId);
    }
    else
    {
        if (m_kMetal <= 0.0)
            DDX_FailCtrl(pDX, IDC_K_METAL, kPcbConductivityId);
        if (m_kNonMetal <= 0.0)
            DDX_FailCtrl(pDX, IDC_K_NON_METAL, kPcbConductivityId);
    }
}

void CPcbLayerDlg::OnOK()
{
    // When a check fails the dialog stays open and the layer is untouched.
    if (!UpdateData(TRUE))
        return;
    if (m_pLayer)
    {
        // The values of both modes are stored whichever is chosen, so a later change of mode
        // starts from them. 35 percent goes back as 0.35.
        m_pLayer->Method = m_method;
        m_pLayer->Thickness = m_thickness;
        m_pLayer->K = m_k;
        m_pLayer->MetalFraction = m_percent / 100.0;
        m_pLayer->KMetal = m_kMetal;
        m_pLayer->KNonMetal = m_kNonMetal;
    }
    EndDialog(IDOK);
}
