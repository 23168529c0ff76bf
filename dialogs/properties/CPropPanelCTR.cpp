// The contact resistance dialog's panels.
#include "dialogs/properties/CPropPanelCTR.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/NumericExchange.h"

#include "foundation/ResMsg.h"
#include "foundation/dialogs/DialogUtils.h"

using namespace thermal;

// Each panel keeps its values in public working members, which its exchange moves to and from the
// edit fields through the host's units table. OnInitDialog binds a unit label beside each value,
// and UpdateUnitLabels refreshes those labels when the units change. The leads and interface
// panels refuse negative values; their ValidateData looks at the members, not the fields, so a
// saving exchange has to run first. The air gap panel has no values and adds only its template.
IMPLEMENT_DYNAMIC(CPropPanelCTR_Leads, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelCTR_Interface, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelCTR_Res, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelCTR_Air, CDlgPanelBase)

namespace
{
constexpr UINT IDS_NOT_NEGATIVE = 478;
constexpr int IDC_AREA_LABEL = 10910;
constexpr int IDC_CONDUCTIVITY_LABEL = 10470;
constexpr int IDC_RESISTIVITY_LABEL = 10908;

/// The panels' own check: a value below 0 (or not a number) is refused on its field.
BOOL CheckNotNegative(CWnd* panel, double value, int id)
{
    // Asked as a passing test because any comparison with NaN is false: 0.0 passes, while -0.5 and
    // NaN both fall through to the error.
    if (value >= 0.0)
        return TRUE;
    ReportErrorAndFocus(panel, IDS_NOT_NEGATIVE, id);
    return FALSE;
}
} // namespace

void ReportErrorAndFocus(CWnd* dialog, unsigned int messageId, int id)
{
    ResMsgError(dialog, messageId);
    // Only the focus move depends on a window; the message above is requested either way.
    if (dialog && dialog->GetSafeHwnd())
        FocusDlgItem(dialog->GetSafeHwnd(), id);
}

CPropPanelCTR_Leads::CPropPanelCTR_Leads() : CDlgPanelBase(false)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelCTR_Leads::~CPropPanelCTR_Leads() = default;

BOOL CPropPanelCTR_Leads::OnInitDialog()
{
    m_labels[0].Bind(this, IDC_AREA_LABEL, kUnitArea, GetUnitsTable(), GetHostListener());
    m_labels[1].Bind(this, IDC_CONDUCTIVITY_LABEL, kUnitThermalConductivity, GetUnitsTable(),
                     GetHostListener());
    return CDlgPanelBase::OnInitDialog();
}

void CPropPanelCTR_Leads::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // Each field names the same unit kind as its label in OnInitDialog. If the two differ, the
    // label shows a unit the number is not converted with.
    DDX_UnitDouble(pDX, IDC_AREA, m_area, units, kUnitArea, true);
    DDX_UnitDouble(pDX, IDC_CONDUCTIVITY, m_conductivity, units, kUnitThermalConductivity, false);
}

BOOL CPropPanelCTR_Leads::ValidateData()
{
    // The && stops at the first refusal, so one message appears at a time: with area -1 and
    // conductivity -2 only the area is reported.
    return CheckNotNegative(this, m_area, IDC_AREA) &&
           CheckNotNegative(this, m_conductivity, IDC_CONDUCTIVITY);
}

void CPropPanelCTR_Leads::UpdateUnitLabels()
{
    // The handle test lets this run before OnInitDialog has bound the labels.
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

CPropPanelCTR_Interface::CPropPanelCTR_Interface() : CDlgPanelBase(false)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelCTR_Interface::~CPropPanelCTR_Interface() = default;

BOOL CPropPanelCTR_Interface::OnInitDialog()
{
    m_label.Bind(this, IDC_CONDUCTIVITY_LABEL, kUnitThermalConductivity, GetUnitsTable(),
                 GetHostListener());
    return CDlgPanelBase::OnInitDialog();
}

void CPropPanelCTR_Interface::DoDataExchange(CDataExchange* pDX)
{
    DDX_UnitDouble(pDX, IDC_CONDUCTIVITY, m_conductivity, GetUnitsTable(),
                   kUnitThermalConductivity, false);
}

BOOL CPropPanelCTR_Interface::ValidateData()
{
    // Id 10471 is also the conductivity field of the leads panel; passing `this` sends the focus
    // to the field on this panel.
    return CheckNotNegative(this, m_conductivity, IDC_CONDUCTIVITY);
}

void CPropPanelCTR_Interface::UpdateUnitLabels()
{
    if (m_label.GetSafeHwnd())
        m_label.UpdateUnit();
}

CPropPanelCTR_Res::CPropPanelCTR_Res() : CDlgPanelBase(false)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelCTR_Res::~CPropPanelCTR_Res() = default;

BOOL CPropPanelCTR_Res::OnInitDialog()
{
    m_label.Bind(this, IDC_RESISTIVITY_LABEL, kUnitResistivity, GetUnitsTable(),
                 GetHostListener());
    return CDlgPanelBase::OnInitDialog();
}

void CPropPanelCTR_Res::DoDataExchange(CDataExchange* pDX)
{
    DDX_UnitDouble(pDX, IDC_RESISTIVITY, m_resistivity, GetUnitsTable(), kUnitResistivity, false);
}

void CPropPanelCTR_Res::UpdateUnitLabels()
{
    if (m_label.GetSafeHwnd())
        m_label.UpdateUnit();
}

CPropPanelCTR_Air::CPropPanelCTR_Air() : CDlgPanelBase(false)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelCTR_Air::~CPropPanelCTR_Air() = default;
