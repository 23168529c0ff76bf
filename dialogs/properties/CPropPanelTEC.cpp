// The thermoelectric cooler dialog's pages.
#include "dialogs/properties/CPropPanelTEC.h"

#include "dialogs/properties/CPropPanelCTR.h"
#include "dialogs/properties/CPropPanelHeatTransferSBL.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <utility>

using namespace thermal;

// Takes each page through one cycle: the constructor prepares any table binders, OnInitDialog
// binds labels and controls, and DoDataExchange and ValidateData then move and judge the values.
// Helpers in the unnamed namespace hold the shared wiring and the above-zero tests. What is
// enabled follows the drive mode on one page, the radiation and solar settings on another and the
// transient setting on the last. Those settings are copied at construction, so a later change in
// the document does not reach an open page.
IMPLEMENT_DYNAMIC(CPropPanelTEC_Model, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelTEC_Main, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelTEC_Elements, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CPropPanelTEC_Model, CDlgPanelBase)
    ON_BN_CLICKED(CPropPanelTEC_Model::IDC_BY_TEMPERATURE, OnModeClicked)
    ON_BN_CLICKED(CPropPanelTEC_Model::IDC_BY_CURRENT, OnModeClicked)
    ON_BN_CLICKED(CPropPanelTEC_Model::IDC_BY_VOLTAGE, OnModeClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropPanelTEC_Main, CDlgPanelBase)
    ON_BN_CLICKED(CPropPanelTEC_Main::IDC_ENABLE_EMISSIVITY, OnEmissivityCheck)
END_MESSAGE_MAP()

namespace
{
constexpr UINT IDS_GREATER_THAN_ZERO = 476;
constexpr UINT IDS_CONDUCTIVITY_NOT_POSITIVE = 1815;
constexpr int IDS_RESISTIVITY_VS_T = 1812;
constexpr int IDS_SEEBECK_VS_T = 1813;
constexpr int IDS_COLUMN_SEEBECK = 1814;

constexpr std::pair<int, int> kModelLabels[] = {
    {11049, kUnitTemperature}, {11050, kUnitCurrent}, {11064, kUnitVoltage}};
constexpr std::pair<int, int> kMainLabels[] = {{10977, kUnitLength},
                                               {10979, kUnitElectricalResistivity},
                                               {10980, kUnitSeebeckCoefficient},
                                               {11000, kUnitCurrent}};
constexpr std::pair<int, int> kElementLabels[] = {
    {10470, kUnitThermalConductivity}, {10364, kUnitDensity}, {10399, kUnitHeatCapacity}};
// Density and heat capacity, each with its unit label, are enabled only for a transient run; -1
// closes the list.
constexpr int kTransientIds[] = {10364, 10363, 10399, 10398, -1};

// N is deduced from the label array and the id table together, so a table with a missing or extra
// row fails to compile instead of being read past its end.
template <std::size_t N>
void BindLabels(std::array<CUnitLabel, N>& labels, const std::pair<int, int> (&ids)[N],
                CDlgPanelBase& panel)
{
    for (std::size_t i = 0; i < N; ++i)
        labels[i].Bind(&panel, ids[i].first, ids[i].second, panel.GetUnitsTable(),
                       panel.GetHostListener());
}

template <std::size_t N> void UpdateLabels(std::array<CUnitLabel, N>& labels)
{
    // A label that is not yet bound has no window and is passed over, so a unit change may arrive
    // before OnInitDialog.
    for (CUnitLabel& label : labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

/// A value above 0, else string 476 on the field.
BOOL CheckPositive(CDlgPanelBase* panel, double value, int id)
{
    if (value > 0.0)
        return TRUE;
    ReportErrorAndFocus(panel, IDS_GREATER_THAN_ZERO, id);
    return FALSE;
}

// Shows no message, so the caller can choose one. A table is accepted without its points being
// read; those are the point validator's task.
bool IsTableOrPositive(const CDependentPropEdit& binder)
{
    return binder.m_pProp->IsDependent() || binder.m_pProp->GetIndependentValue() > 0.0;
}

// Runs from the page constructors, so it works with ids alone and leaves the controls to
// OnInitDialog. m_pProp has to be set here because IsTableOrPositive follows it without a null
// test. The panel receives the binder's address, so the binder must live as long as the panel, as
// a member does.
void ReadyBinder(CDlgPanelBase& panel, CDependentPropEdit& binder, int editId, int checkId,
                 IModelDocument* document, int unit, int titleId, int columnId)
{
    binder.Attach(&panel, editId, checkId, document, unit, 0);
    binder.EnableTable(titleId, columnId, IDS_COLUMN_T, kUnitTemperature, false);
    binder.m_pfnValidatePoint = &ValidatePositiveTablePoint;
    binder.m_pProp = &binder.m_value;
    (void)panel.AddCmdTarget(&binder);
}
} // namespace

// ---- Requirements ---------------------------------------------------------------------------

CPropPanelTEC_Model::CPropPanelTEC_Model() : CDlgPanelBase(true)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelTEC_Model::~CPropPanelTEC_Model() = default;

BOOL CPropPanelTEC_Model::OnInitDialog()
{
    BindLabels(m_labels, kModelLabels, *this);
    CDlgPanelBase::OnInitDialog();
    (void)UpdateData(FALSE);
    UpdateMode();
    return TRUE;
}

void CPropPanelTEC_Model::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // Exchanged first, so a click on a radio button brings m_nMode up to date even if one of the
    // numbers below cannot be read.
    DDX_Radio(pDX, IDC_BY_TEMPERATURE, m_nMode);
    DDX_UnitDouble(pDX, IDC_TEMPERATURE, m_coldSideTemperature, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_CURRENT, m_current, units, kUnitCurrent, false);
    DDX_UnitDouble(pDX, IDC_VOLTAGE, m_voltage, units, kUnitVoltage, false);
}

void CPropPanelTEC_Model::UpdateMode()
{
    // The order matches the radio group as DDX_Radio counts it: 0 temperature, 1 current, 2
    // voltage. With m_nMode 1 the current edit alone is enabled; with -1, no button chosen, none
    // is.
    const int edits[] = {IDC_TEMPERATURE, IDC_CURRENT, IDC_VOLTAGE};
    for (int i = 0; i < 3; ++i)
        EnableDlgItem(GetSafeHwnd(), edits[i], m_nMode == i);
}

// All three radio buttons land here. The choice is pulled from the controls before UpdateMode
// reads m_nMode; the other way round, the edits would follow the previous choice.
void CPropPanelTEC_Model::OnModeClicked()
{
    (void)UpdateData(TRUE);
    UpdateMode();
}

BOOL CPropPanelTEC_Model::ValidateData()
{
    return ValidateGreater(m_coldSideTemperature, 0.0, GetUnitsTable(), kUnitTemperature, this,
                           IDC_TEMPERATURE, false);
}

void CPropPanelTEC_Model::UpdateUnitLabels()
{
    UpdateLabels(m_labels);
}

// ---- TEC settings ---------------------------------------------------------------------------

CPropPanelTEC_Main::CPropPanelTEC_Main(IModelDocument* document, const TThermalSettings& settings)
    : CDlgPanelBase(true), m_settings(settings)
{
    m_nIDTemplate = kTemplate;
    ReadyBinder(*this, m_resistivity, IDC_RESISTIVITY, IDC_RESISTIVITY_TABLE, document,
                kUnitElectricalResistivity, IDS_RESISTIVITY_VS_T, IDS_COLUMN_RHO);
    ReadyBinder(*this, m_seebeck, IDC_SEEBECK, IDC_SEEBECK_TABLE, document,
                kUnitSeebeckCoefficient, IDS_SEEBECK_VS_T, IDS_COLUMN_SEEBECK);
}

CPropPanelTEC_Main::~CPropPanelTEC_Main() = default;

BOOL CPropPanelTEC_Main::OnInitDialog()
{
    BindLabels(m_labels, kMainLabels, *this);
    for (CDependentPropEdit* binder : {&m_resistivity, &m_seebeck})
    {
        binder->BuildMessageMap();
        binder->Enable(TRUE, FALSE);
    }
    if (m_spin.SubclassDlgItem(IDC_COUPLES_SPIN, this))
    {
        m_spin.SetBuddy(GetDlgItem(IDC_COUPLES));
        // A Windows up-down control starts with a range of 100 to 0, in which the up arrow counts
        // down. Setting 1 to 1000 makes it count up.
        m_spin.SetRange32(kMinCouples, kMaxCouples);
    }
    CDlgPanelBase::OnInitDialog();
    (void)UpdateData(FALSE);
    // Has to follow UpdateData(FALSE), because it reads the check box itself. Run earlier, with
    // radiation on, it would overwrite the stored m_bEmissivityEnabled with whatever state the box
    // had before the exchange.
    OnEmissivityCheck();
    // The solar field and control 11240 depend on a setting that is fixed while the page is open,
    // so they are set once here and need no handler.
    EnableDlgItem(GetSafeHwnd(), IDC_SOLAR, m_settings.solar);
    EnableDlgItem(GetSafeHwnd(), 11240, m_settings.solar);
    return TRUE;
}

void CPropPanelTEC_Main::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Text(pDX, IDC_COUPLES, m_nCouples);
    DDX_UnitDouble(pDX, IDC_G_FACTOR, m_gFactor, units, kUnitLength, false);
    if (!m_resistivity.Exchange(pDX->m_bSaveAndValidate) ||
        !m_seebeck.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    DDX_UnitDouble(pDX, IDC_MAX_CURRENT, m_maxCurrent, units, kUnitCurrent, false);
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_bEmissivityEnabled);
    DDX_Double(pDX, IDC_EMISSIVITY, m_emissivity, false);
    DDX_Double(pDX, IDC_SOLAR, m_solarAbsorptivity, false);
}

void CPropPanelTEC_Main::OnEmissivityCheck()
{
    if (m_settings.radiation)
    {
        // Reads this one box instead of calling UpdateData, so half-typed numbers in other fields
        // cause no error on a click.
        m_bEmissivityEnabled = IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED ? 1 : 0;
        EnableDlgItem(GetSafeHwnd(), IDC_ENABLE_EMISSIVITY, m_settings.advancedRadiation);
    }
    else
    {
        // Counted as clear without radiation; the stored state is kept for when it is on.
        EnableDlgItem(GetSafeHwnd(), IDC_ENABLE_EMISSIVITY, false);
    }
    // The box can stay checked while radiation is off. In that case inUse is false, and the
    // emissivity edit and control 10378 are disabled despite the check.
    const bool inUse =
        m_settings.radiation && IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED;
    EnableDlgItem(GetSafeHwnd(), IDC_EMISSIVITY, inUse);
    EnableDlgItem(GetSafeHwnd(), 10378, inUse);
}

BOOL CPropPanelTEC_Main::ValidateData()
{
    if (!CheckPositive(this, m_nCouples, IDC_COUPLES) ||
        !CheckPositive(this, m_gFactor, IDC_G_FACTOR))
        return FALSE;
    // The 0.0 is there to fail: CheckPositive then reports string 476 on the field and returns
    // FALSE.
    if (!IsTableOrPositive(m_seebeck))
        return CheckPositive(this, 0.0, IDC_SEEBECK);
    if (!IsTableOrPositive(m_resistivity))
        return CheckPositive(this, 0.0, IDC_RESISTIVITY);
    if (!CheckPositive(this, m_maxCurrent, IDC_MAX_CURRENT))
        return FALSE;
    // With radiation on, a set box calls for this check, and so does the lack of advanced
    // radiation, where the user cannot change the box. Both ends are excluded: 0.95 passes, 0 and
    // 1 do not.
    if (m_settings.radiation && (m_bEmissivityEnabled || !m_settings.advancedRadiation) &&
        (!ValidateGreater(m_emissivity, 0.0, nullptr, 0, this, IDC_EMISSIVITY, false) ||
         !ValidateLess(m_emissivity, 1.0, nullptr, 0, this, IDC_EMISSIVITY, false)))
        return FALSE;
    // Both ends are included here, so 0 and 1 pass; with solar off the value is not looked at.
    if (m_settings.solar &&
        (!ValidateGreaterOrEqual(m_solarAbsorptivity, 0.0, nullptr, 0, this, IDC_SOLAR, false) ||
         !ValidateLessOrEqual(m_solarAbsorptivity, 1.0, nullptr, 0, this, IDC_SOLAR, false)))
        return FALSE;
    return TRUE;
}

void CPropPanelTEC_Main::UpdateUnitLabels()
{
    UpdateLabels(m_labels);
}

// ---- TEC elements ---------------------------------------------------------------------------

CPropPanelTEC_Elements::CPropPanelTEC_Elements(IModelDocument* document,
                                               const TThermalSettings& settings)
    : CDlgPanelBase(true), m_bTransient(settings.transient)
{
    m_nIDTemplate = kTemplate;
    ReadyBinder(*this, m_conductivity, IDC_CONDUCTIVITY, IDC_CONDUCTIVITY_TABLE, document,
                kUnitThermalConductivity, IDS_CONDUCTIVITY_VS_T, IDS_COLUMN_K);
}

CPropPanelTEC_Elements::~CPropPanelTEC_Elements() = default;

BOOL CPropPanelTEC_Elements::OnInitDialog()
{
    BindLabels(m_labels, kElementLabels, *this);
    m_conductivity.BuildMessageMap();
    m_conductivity.Enable(TRUE, FALSE);
    CDlgPanelBase::OnInitDialog();
    EnableDlgItems(GetSafeHwnd(), kTransientIds, m_bTransient);
    return TRUE;
}

void CPropPanelTEC_Elements::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    if (!m_conductivity.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    DDX_UnitDouble(pDX, IDC_DENSITY, m_density, units, kUnitDensity, false);
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity, false);
}

BOOL CPropPanelTEC_Elements::ValidateData()
{
    // The negated >= refuses NaN along with negative values, while 0.0 passes.
    if (!(m_density >= 0.0))
        return CheckPositive(this, 0.0, IDC_DENSITY);
    if (!(m_heatCapacity >= 0.0))
        return CheckPositive(this, 0.0, IDC_HEAT_CAPACITY);
    if (IsTableOrPositive(m_conductivity))
        return TRUE;
    // CheckPositive is tied to string 476, so the conductivity, which has a message of its own, is
    // reported directly.
    ReportErrorAndFocus(this, IDS_CONDUCTIVITY_NOT_POSITIVE, IDC_CONDUCTIVITY);
    return FALSE;
}

void CPropPanelTEC_Elements::UpdateUnitLabels()
{
    UpdateLabels(m_labels);
}
