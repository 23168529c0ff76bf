// The plate's heat-transfer panels: conductivities in and through the plane and the power row.
#include "dialogs/properties/CPropPanelHeatTransferPLT.h"

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <utility>

using namespace thermal;

// Edits a plate's in-plane and through-plane conductivity and its power, in a plain and a power
// variant that share all the code. The isotropic box links the two conductivities: while it is
// ticked, each readable in-plane entry is copied to the through-plane value and field.
// OnInitDialog sets the box from the working values, loads the fields and then runs the box's
// handler, in that order. Saving goes through DoDataExchange, after which ValidateData checks the
// members.
IMPLEMENT_DYNAMIC(CPropPanelHeatTransferPLT, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelHeatTransferPLTPower, CPropPanelHeatTransferPLT)

BEGIN_MESSAGE_MAP(CPropPanelHeatTransferPLT, CDlgPanelBase)
    ON_BN_CLICKED(CPropPanelHeatTransferPLT::IDC_ISOTROPIC, OnIsotropic)
    ON_EN_CHANGE(CPropPanelHeatTransferPLT::IDC_IN_PLANE, OnInPlaneChange)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

namespace
{
constexpr int IDC_CONDUCTIVITY_LABEL = 10470;

// OnInitDialog runs over m_labels and uses the same index here, so this table and that array must
// keep the same length.
constexpr std::pair<int, int> kLabels[] = {
    {IDC_CONDUCTIVITY_LABEL, kUnitThermalConductivity},
    {IDC_POWER_LABEL, kUnitPower},
};

// Enabled only with heat transfer on (-1 ends a list).
constexpr int kPlainHeatTransferIds[] = {10471, 10473, 10476, 10477, 10451, 10470, 10753, -1};
// The plain list plus 10741, the IDC_DISTRIBUTE box, which DoDataExchange likewise touches for the
// power variant only.
constexpr int kPowerHeatTransferIds[] = {10471, 10473, 10476, 10477, 10451,
                                         10470, 10753, 10741, -1};
} // namespace

CPropPanelHeatTransferPLT::CPropPanelHeatTransferPLT(IModelDocument* document,
                                                     bool windowBackground)
    : CPropPanelHeatTransferPLT(document, windowBackground, false)
{
}

// The public constructor and the derived class both end here; powerVariant picks the template and
// later the id list and the exchange of the distribute box.
CPropPanelHeatTransferPLT::CPropPanelHeatTransferPLT(IModelDocument* document,
                                                     bool windowBackground, bool powerVariant)
    : CDlgPanelBase(windowBackground), m_power(*this, document, false),
      m_bPowerVariant(powerVariant)
{
    m_bHeatTransfer = TThermalSettings::Read(document).heatTransfer;
    m_nIDTemplate = powerVariant ? CPropPanelHeatTransferPLTPower::kTemplate : kTemplate;
}

CPropPanelHeatTransferPLT::~CPropPanelHeatTransferPLT() = default;

CPropPanelHeatTransferPLTPower::CPropPanelHeatTransferPLTPower(IModelDocument* document,
                                                               bool windowBackground)
    : CPropPanelHeatTransferPLT(document, windowBackground, true)
{
}

BOOL CPropPanelHeatTransferPLT::OnInitDialog()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(),
                         GetHostListener());
    m_power.SetUp();

    CDlgPanelBase::OnInitDialog();
    EnableDlgItems(GetSafeHwnd(), m_bPowerVariant ? kPowerHeatTransferIds : kPlainHeatTransferIds,
                   m_bHeatTransfer);

    // Has to precede the loading exchange, because DoDataExchange takes m_bIsotropic back from the
    // box in both directions.
    SetIsotropicFromValues();
    (void)UpdateData(FALSE);
    // Runs after EnableDlgItems, which treats the through-plane field (10476) like the rest of its
    // list; with the box ticked this call disables it again.
    OnIsotropic();

    m_power.SetUpTypeButton();
    return TRUE;
}

void CPropPanelHeatTransferPLT::SetIsotropicFromValues()
{
    // The comparison is exact: 0.3 and 0.3 tick the box, 0.3 and 0.31 clear it, and two zeros tick
    // it.
    m_bIsotropic = m_inPlane == m_throughPlane ? 1 : 0;
    CheckDlgButton(IDC_ISOTROPIC, m_bIsotropic ? BST_CHECKED : BST_UNCHECKED);
}

void CPropPanelHeatTransferPLT::OnIsotropic()
{
    m_bIsotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    EnableDlgItem(GetSafeHwnd(), IDC_THROUGH_PLANE, !m_bIsotropic && m_bHeatTransfer);
    if (m_bIsotropic)
        OnInPlaneChange();
}

void CPropPanelHeatTransferPLT::OnInPlaneChange()
{
    m_bIsotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    double inPlane = 0.0;
    // Text that does not read as a number, such as a half-typed entry, leaves both working values
    // as they were.
    if (!GetDlgItemUnitDouble(this, IDC_IN_PLANE, inPlane, GetUnitsTable(),
                              kUnitThermalConductivity, false))
        return;
    m_inPlane = inPlane;
    if (m_bIsotropic)
    {
        // With the box ticked, typing 0.3 sets the through-plane member and its field to 0.3. The
        // message map has no change entry for that field, so the write does not come back to this
        // handler.
        m_throughPlane = inPlane;
        SetDlgItemUnitDouble(this, IDC_THROUGH_PLANE, inPlane, GetUnitsTable(),
                             kUnitThermalConductivity);
    }
}

LRESULT CPropPanelHeatTransferPLT::OnCheckChanged(WPARAM wParam, LPARAM)
{
    m_power.OnCheckNotice(wParam);
    return 0;
}

void CPropPanelHeatTransferPLT::DoDataExchange(CDataExchange* pDX)
{
    if (m_bPowerVariant)
        DDX_Check(pDX, IDC_DISTRIBUTE, m_bDistributePower);
    if (!m_power.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_IN_PLANE, m_inPlane, units, kUnitThermalConductivity, false);
    DDX_UnitDouble(pDX, IDC_THROUGH_PLANE, m_throughPlane, units, kUnitThermalConductivity,
                   false);
    m_bIsotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    if (pDX->m_bSaveAndValidate)
        m_power.StorePower(CPowerEditor::EConstantRule::TransientFromConstant);
}

BOOL CPropPanelHeatTransferPLT::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Zero passes. The through-plane value is checked only when the in-plane one has passed, so
    // one call refuses one field at most.
    return ValidateGreaterOrEqual(m_inPlane, 0.0, units, kUnitThermalConductivity, this,
                                  IDC_IN_PLANE, false) &&
           ValidateGreaterOrEqual(m_throughPlane, 0.0, units, kUnitThermalConductivity, this,
                                  IDC_THROUGH_PLANE, false);
}

void CPropPanelHeatTransferPLT::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}
