// The flow source's dialog.
#include "dialogs/properties/CPropDlgFSR.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/RangeValidation.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_FSR.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/window/CButton.h"
#include "platform/window/DDX.h"

using namespace flow;

// Edits the property set of a flow source or sink through member copies: OnInitDialog loads them,
// DoDataExchange moves them between members and controls, ValidateData checks them and ApplyData
// writes them back. The flow settings read from the document at construction decide which fields
// are exchanged, checked and enabled. OnEnableEmissivity and OnFlowKind answer the user's clicks
// and also run once at the end of initialisation. The emissivity state found on opening is kept,
// so that a committed edit can announce a change to it.
IMPLEMENT_DYNAMIC(CPropDlgFSR, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgFSR, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgFSR::IDC_ENABLE_EMISSIVITY, OnEnableEmissivity)
    ON_CBN_SELCHANGE(CPropDlgFSR::IDC_FLOW_KIND, OnFlowKind)
END_MESSAGE_MAP()

namespace
{
constexpr int kUnitMassFlowRate = 11;

// Each of these id lists ends with -1, which is no control id; a new id goes before it.
constexpr int kTurbulenceIds[] = {CPropDlgFSR::IDC_TURBULENCE_LABEL, CPropDlgFSR::IDC_TURBULENCE,
                                  -1};
constexpr int kSolarIds[] = {CPropDlgFSR::IDC_SOLAR_ABSORPTIVITY,
                             CPropDlgFSR::IDC_SOLAR_ABSORPTIVITY_LABEL, -1};
constexpr int kEmissivityIds[] = {CPropDlgFSR::IDC_EMISSIVITY, CPropDlgFSR::IDC_EMISSIVITY_LABEL,
                                  -1};
constexpr int kAmbientIds[] = {CPropDlgFSR::IDC_TEMPERATURE_LABEL, CPropDlgFSR::IDC_TEMPERATURE,
                               -1};
} // namespace

CPropDlgFSR::CPropDlgFSR(CProps_FSR& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_pComponent(component), m_pModelDocument(document),
      m_settings(TFlowSettings::Read(document))
{
    m_ambientTemperature.Attach(this, IDC_TEMPERATURE, IDC_TEMPERATURE_TABLE, document,
                                kUnitTemperature, 0);
    // Only a transient model offers the temperature over time; otherwise the field stays a plain
    // constant.
    if (m_settings.thermal.transient)
        m_ambientTemperature.EnableTable(IDS_TRANSIENT_TEMPERATURE, IDS_COLUMN_T,
                                         IDS_COLUMN_TIME, kUnitTime, false);
    (void)AddCmdTarget(&m_ambientTemperature);
}

CPropDlgFSR::~CPropDlgFSR() = default;

BOOL CPropDlgFSR::OnInitDialog()
{
    // The rows pair with m_labels by index and the loop runs to the size of m_labels, so a label
    // added there needs a row here.
    const std::pair<int, int> labels[] = {
        {IDC_TEMPERATURE_LABEL, kUnitTemperature},
        {IDC_TURBULENCE_LABEL, m_settings.TurbulenceUnit()},
        {IDC_MASS_FLOW_RATE_LABEL, kUnitMassFlowRate},
    };
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, GetUnitsTable(), this);

    m_dMassFlowRate = m_props.GetMassFlowRate();
    // Without advanced radiation there is no choice to make: the flag is forced to 1, and the
    // emissivity row then depends on radiation alone.
    m_bEmissivityEnabled =
        m_settings.thermal.advancedRadiation ? m_props.GetEmissivityEnabled() : 1;
    m_dEmissivity = m_props.GetEmissivity();
    m_dSolarAbsorptivity = m_props.GetSolarAbsorptivity();

    // The binder works on its own copy of the temperature, so the property set stays unchanged
    // until ApplyData assigns the copy back.
    m_ambientTemperature.m_value.Assign(m_props.GetAmbientTemperature());
    m_ambientTemperature.m_pProp = &m_ambientTemperature.m_value;
    m_ambientTemperature.BuildMessageMap();
    m_ambientTemperature.Enable(m_settings.thermal.heatTransfer ? TRUE : FALSE, FALSE);
    // The set keeps two turbulence values, one for the dimensionless form; ApplyData must pick by
    // the same flag, or it would overwrite the other one.
    m_dTurbulence = m_settings.dimensionlessTurbulence ? m_props.GetTurbulenceModel1()
                                                       : m_props.GetTurbulence();

    const TPoint3D& direction = m_props.GetFlowDirection();
    m_direction.m_x = direction.x;
    m_direction.m_y = direction.y;
    m_direction.m_z = direction.z;
    (void)m_direction.CreateOverControl(CDirectionVectorPanel::kTemplateId,
                                        IDC_DIRECTION_PLACEHOLDER, this);

    SetWindowText(LoadKindName(PROPS_FSR));
    // Taken after the flag may have been forced to 1, so that the forcing alone does not count as
    // a change in GetObjectEditHints.
    m_dInitialEmissivity = m_dEmissivity;
    m_bInitialEmissivityEnabled = m_bEmissivityEnabled;
    m_nFlowKind = m_props.GetSink() == FLOW_SINK ? 1 : 0;

    // The members must be loaded before this call, which fills the controls from them. The two
    // handlers come after it because they read the check box and the combo box back.
    CPropDlgBase::OnInitDialog();
    OnEnableEmissivity();
    OnFlowKind();
    const HWND dialog = GetSafeHwnd();
    // These two rows depend only on settings that stay fixed while the dialog is open, so setting
    // them once is enough.
    EnableDlgItems(dialog, kTurbulenceIds, m_settings.turbulentFlow);
    EnableDlgItems(dialog, kSolarIds, m_settings.thermal.solar);
    return TRUE;
}

void CPropDlgFSR::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_bEmissivityEnabled);
    DDX_Panel(pDX, m_direction);
    if (!m_ambientTemperature.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    m_settings.ExchangeTurbulence(pDX, IDC_TURBULENCE, m_dTurbulence, units);
    DDX_UnitDouble(pDX, IDC_MASS_FLOW_RATE, m_dMassFlowRate, units, kUnitMassFlowRate, false);
    // With radiation off the field is neither filled nor read, so m_dEmissivity keeps the loaded
    // value and ApplyData writes the same number back.
    if (m_settings.thermal.radiation)
        DDX_Double(pDX, IDC_EMISSIVITY, m_dEmissivity, false);
    DDX_Double(pDX, IDC_SOLAR_ABSORPTIVITY, m_dSolarAbsorptivity, false);
    DDX_CBIndex(pDX, IDC_FLOW_KIND, m_nFlowKind);
}

BOOL CPropDlgFSR::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The emissivity is checked only where it is in use: with advanced radiation on and the box
    // cleared, the number is not tested.
    if (m_settings.thermal.radiation &&
        (m_bEmissivityEnabled || !m_settings.thermal.advancedRadiation) &&
        !ValidateOpenRange(m_dEmissivity, 0.0, 1.0, nullptr, kUnitNone, this, IDC_EMISSIVITY,
                           false))
        return FALSE;
    if (m_settings.thermal.solar &&
        !ValidateRangeWithUnits(m_dSolarAbsorptivity, 0.0, 1.0, nullptr, kUnitNone, this,
                                IDC_SOLAR_ABSORPTIVITY, false))
        return FALSE;
    if (!ValidateGreaterOrEqual(m_dMassFlowRate, 0.0, units, kUnitMassFlowRate, this,
                                IDC_MASS_FLOW_RATE, false))
        return FALSE;
    // The smallest value stands for the whole entry, so a table is held to the same lower limit as
    // a constant.
    if (!ValidateGreaterOrEqual(m_ambientTemperature.GetSmallestValue(), 0.0, units,
                                kUnitTemperature, this, IDC_TEMPERATURE, false))
        return FALSE;
    if (m_settings.turbulentFlow &&
        !m_settings.ValidateTurbulence(m_dTurbulence, units, this, IDC_TURBULENCE))
        return FALSE;
    // A direction of length zero cannot be made a unit vector: stored, it would be NaN.
    TPoint3D direction{m_direction.m_x, m_direction.m_y, m_direction.m_z};
    // Written as a negated comparison so that a NaN length is refused too. Only the local copy is
    // normalised; the panel keeps the numbers as typed.
    if (!(direction.Normalize() > 0.0))
    {
        WarnAndFocusItem(m_direction.GetSafeHwnd(), IDS_ZERO_DIRECTION,
                         CDirectionVectorPanel::kXEdit, true);
        return FALSE;
    }
    return TRUE;
}

void CPropDlgFSR::UpdateUnitLabels()
{
    // The window checks let this run before the panel and the labels have been created.
    if (m_direction.GetSafeHwnd())
        m_direction.UpdateUnitLabels();
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CPropDlgFSR::ApplyData()
{
    // Normalised again because ValidateData changed only its own copy, and it has already refused
    // a zero length. For example, (3, 0, 4) is stored as (0.6, 0, 0.8).
    TPoint3D direction{m_direction.m_x, m_direction.m_y, m_direction.m_z};
    (void)direction.Normalize();
    m_props.SetFlowDirection(direction);
    m_props.SetMassFlowRate(m_dMassFlowRate);
    m_props.GetAmbientTemperature().Assign(m_ambientTemperature.m_value);
    m_props.SetSink(m_nFlowKind == 1 ? FLOW_SINK : FLOW_SOURCE);
    if (m_settings.dimensionlessTurbulence)
        m_props.SetTurbulenceModel1(m_dTurbulence);
    else
        m_props.SetTurbulence(m_dTurbulence);
    // Without advanced radiation the member holds the forced 1, which must not replace the choice
    // stored in the set.
    if (m_settings.thermal.advancedRadiation)
        m_props.SetEmissivityEnabled(m_bEmissivityEnabled);
    m_props.SetEmissivity(m_dEmissivity);
    m_props.SetSolarAbsorptivity(m_dSolarAbsorptivity);
}

void CPropDlgFSR::OnEnableEmissivity()
{
    const bool radiation = m_settings.thermal.radiation;
    // The box is read only with radiation on; otherwise the flag keeps its loaded value.
    if (radiation)
        m_bEmissivityEnabled = IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED ? 1 : 0;
    const HWND dialog = GetSafeHwnd();
    EnableDlgItem(dialog, IDC_ENABLE_EMISSIVITY,
                  radiation && m_settings.thermal.advancedRadiation);
    EnableDlgItems(dialog, kEmissivityIds, radiation && m_bEmissivityEnabled);
}

void CPropDlgFSR::OnFlowKind()
{
    // Index 1 is the sink. Anything else, including the -1 of an empty selection, counts as a
    // source.
    if (CWnd* kind = GetDlgItem(IDC_FLOW_KIND))
        m_nFlowKind = kind->SendMessage(CB_GETCURSEL, 0, 0) == 1 ? 1 : 0;
    const bool source = m_nFlowKind == 0;
    const bool heat = m_settings.thermal.heatTransfer;
    const HWND dialog = GetSafeHwnd();
    EnableDlgItems(dialog, kAmbientIds, heat && source);
    // The table button needs all three conditions: heat transfer, a source and a transient model.
    // Switching to a sink therefore disables it along with the temperature row.
    const bool table = heat && source && m_settings.thermal.transient;
    EnableDlgItem(dialog, IDC_TEMPERATURE_TABLE, table);
    if (CButton* button = m_ambientTemperature.GetTableButton())
        button->EnableWindow(table ? TRUE : FALSE);
}

std::uint64_t CPropDlgFSR::GetObjectEditHints() const
{
    // Compares with the state on opening, so a value changed and then put back gives no hint.
    // Edits to the other fields do not count.
    return m_dEmissivity != m_dInitialEmissivity ||
                   m_bEmissivityEnabled != m_bInitialEmissivityEnabled
               ? kHintElementsStale
               : 0;
}

void CPropDlgFSR::EndObjectEdit(BOOL commit)
{
    // A cancelled edit sends nothing, and the base class ends the edit in either case.
    if (commit && GetObjectEditHints() != 0)
        SendObjectEditHints(m_pModelDocument, m_pComponent, GetObjectEditHints());
    CPropDlgBase::EndObjectEdit(commit);
}
