// The porous volume resistance dialog's heat tab: heat mode, sub-panels, surface values.
#include "dialogs/properties/CPropPanelPVR2_Heat.h"

#include "dialogs/properties/CPropDlgPVR2.h"
#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/RangeValidation.h"
#include "dialogs/properties/ThermalModePanels.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_PVR.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace flow;

// Edits how a porous volume exchanges heat, together with its open area, emissivity and solar
// absorptivity. The constructor copies the property set into the members and into three
// sub-panels, then SelectPanel chooses the current one from the heat mode first and the flow model
// second. Changing the mode in the combo box runs that choice again and refreshes the window. Data
// exchange covers every sub-panel that has a window, while ValidateData and ApplyData turn to the
// current one. The surface values belong to this panel itself and are stored whichever sub-panel
// is current.
IMPLEMENT_DYNAMIC(CPropPanelPVR2_Heat, CPropPanelPVR2)

BEGIN_MESSAGE_MAP(CPropPanelPVR2_Heat, CPropPanelPVR2)
    ON_CBN_SELCHANGE(CPropPanelPVR2_Heat::IDC_HEAT_MODE, OnHeatModeChange)
    ON_BN_CLICKED(CPropPanelPVR2_Heat::IDC_ENABLE_EMISSIVITY, OnEmissivityCheck)
END_MESSAGE_MAP()

namespace
{
// Lists (-1 ends a list).
constexpr int kPercentIds[] = {10446, 10447, 11156, -1};
constexpr int kSolarIds[] = {11241, 11240, -1};
constexpr int kEmissivityIds[] = {10373, 10378, -1};

constexpr double kPercent = 100.0;
constexpr double kRatioPerPercent = 0.01;

} // namespace

CPropPanelPVR2_Heat::CPropPanelPVR2_Heat(CProps_PVR& props, IModelDocument* document,
                                         CPropDlgPVR2& dialog)
    : CPropPanelPVR2(props, kTemplate), m_pDocument(document), m_dialog(dialog),
      m_settings(TThermalSettings::Read(document)), m_temperature(document, false),
      m_conjugate(document, nullptr, false), m_filterHeat(document)
{
    // Loading comes first because SelectPanel reads m_nHeatMode, which LoadFromProps sets.
    LoadFromProps();
    SelectPanel(props.Values().type, false);
}

CPropPanelPVR2_Heat::~CPropPanelPVR2_Heat() = default;

void CPropPanelPVR2_Heat::LoadFromProps()
{
    CProps_PVR::TValues& values = m_props.Values();
    // The table's value is matched to the x conductivity before the table is copied into the
    // conduction panel below, so the two agree when the panel opens.
    values.conductivityTable.SetValue(values.conductivity[0]);

    m_conjugate.m_kx = values.conductivity[0];
    m_conjugate.m_ky = values.conductivity[1];
    m_conjugate.m_kz = values.conductivity[2];
    m_conjugate.m_initialTemperature = values.initialTemperature;
    m_conjugate.m_maxTemperature = kMaxTemperature;
    m_conjugate.m_power.Load(m_props.GetHeatSource());
    m_conjugate.m_density.m_value.Assign(values.density);
    m_conjugate.m_heatCapacity.m_value.Assign(values.heatCapacity);
    m_conjugate.m_conductivity.m_value.Assign(values.conductivityTable);
    // Each binder edits its own copy, not the set, until ApplyData assigns the copy back.
    for (CDependentPropEdit* binder :
         {&m_conjugate.m_conductivity, &m_conjugate.m_density, &m_conjugate.m_heatCapacity})
        binder->m_pProp = &binder->m_value;

    m_temperature.m_binder.m_value.Assign(values.fixedTemperature);
    m_temperature.m_binder.m_pProp = &m_temperature.m_binder.m_value;

    // The initial temperature and the heat source are loaded into both this panel and the
    // conduction panel, because either may become current. ApplyData takes them from the current
    // one, so the two copies are not kept in step.
    m_filterHeat.m_initialTemperature = values.initialTemperature;
    m_filterHeat.m_power.Load(m_props.GetHeatSource());

    // A stored type that is not the fixed temperature is shown as conducting, and ApplyData then
    // stores that.
    m_nHeatMode = values.thermalType == CProps_PVR::THERMAL_FIXED_TEMPERATURE
                      ? CProps_PVR::THERMAL_FIXED_TEMPERATURE
                      : CProps_PVR::THERMAL_CONDUCTING;
    // Without advanced radiation the switch counts as on, whatever the set holds; otherwise the
    // stored switch decides.
    m_bEmissivityEnabled = !m_settings.advancedRadiation || values.emissivityEnabled ? 1 : 0;
    m_dEmissivity = values.emissivity;
    m_dSolarAbsorptivity = values.solarAbsorptivity;
    m_dPercent = PercentOfModel(values.type);
}

// Each flow model keeps its own open-area ratio, and a number that is neither custom model reads
// the library's. A ratio of 0.4 is shown as 40.
double CPropPanelPVR2_Heat::PercentOfModel(int flowModel) const
{
    const CProps_PVR::TValues& values = m_props.Values();
    switch (flowModel)
    {
    case CProps_PVR::TYPE_CUSTOM_FILTER:
        return kPercent * values.customOpenRatio;
    case CProps_PVR::TYPE_COEFFICIENTS:
        return kPercent * values.expertOpenRatio;
    default:
        return kPercent * values.libOpenRatio;
    }
}

BOOL CPropPanelPVR2_Heat::OnInitDialog()
{
    (void)m_conjugate.CreateOverControl(CPropPanelHeatTransferSBL::kTemplate, IDC_PLACEHOLDER,
                                        this);
    (void)m_temperature.CreateOverControl(CPropPanelTemperature::kTemplate, IDC_PLACEHOLDER,
                                          this);
    (void)m_filterHeat.CreateOverControl(CPropPanelHeatTransferFiltersPVR::kTemplate,
                                         IDC_PLACEHOLDER, this);
    EnableDlgItem(GetSafeHwnd(), IDC_HEAT_MODE, m_settings.heatTransfer);
    for (CDlgPanelBase* panel : {static_cast<CDlgPanelBase*>(&m_conjugate),
                                 static_cast<CDlgPanelBase*>(&m_temperature),
                                 static_cast<CDlgPanelBase*>(&m_filterHeat)})
        if (panel->GetSafeHwnd())
            panel->ShowWindow(panel == m_pCurrent ? SW_SHOW : SW_HIDE);
    // The open area of a library filter comes from the media table, so its row is hidden and
    // disabled for that model. The model is asked from the dialog, not read from the set.
    const bool percent = m_dialog.GetFlowModel() != CProps_PVR::TYPE_LIBRARY_FILTER;
    ShowDlgItems(GetSafeHwnd(), kPercentIds, percent);
    EnableDlgItems(GetSafeHwnd(), kPercentIds, percent);
    EnableDlgItems(GetSafeHwnd(), kSolarIds, m_settings.solar);
    CPropPanelPVR2::OnInitDialog();
    (void)UpdateData(FALSE);
    // Runs after UpdateData, when the box already shows the loaded state.
    OnEmissivityCheck();
    return TRUE;
}

void CPropPanelPVR2_Heat::DoDataExchange(CDataExchange* pDX)
{
    // Hidden sub-panels are exchanged as well, so their entries outlast a change of mode or model.
    for (CDlgPanelBase* panel : {static_cast<CDlgPanelBase*>(&m_temperature),
                                 static_cast<CDlgPanelBase*>(&m_conjugate),
                                 static_cast<CDlgPanelBase*>(&m_filterHeat)})
        if (panel->GetSafeHwnd())
            DDX_Panel(pDX, *panel);
    DDX_CBIndex(pDX, IDC_HEAT_MODE, m_nHeatMode);
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_bEmissivityEnabled);
    DDX_Double(pDX, IDC_EMISSIVITY, m_dEmissivity, false);
    DDX_Double(pDX, IDC_PERCENT, m_dPercent, false);
    DDX_Double(pDX, IDC_SOLAR, m_dSolarAbsorptivity, false);
}

void CPropPanelPVR2_Heat::OnEmissivityCheck()
{
    m_bEmissivityEnabled =
        UpdateEmissivityControls(*this, m_settings, IDC_ENABLE_EMISSIVITY, kEmissivityIds);
}

void CPropPanelPVR2_Heat::SelectPanel(int flowModel, bool refresh)
{
    // A fixed temperature overrides the flow model. Conduction needs the reduced panel for a
    // library filter and the full one for the custom models.
    if (m_nHeatMode == CProps_PVR::THERMAL_FIXED_TEMPERATURE)
        m_pCurrent = &m_temperature;
    else if (flowModel == CProps_PVR::TYPE_LIBRARY_FILTER)
        m_pCurrent = &m_filterHeat;
    else
        m_pCurrent = &m_conjugate;
    if (!refresh)
        return;
    for (CDlgPanelBase* panel : {static_cast<CDlgPanelBase*>(&m_conjugate),
                                 static_cast<CDlgPanelBase*>(&m_temperature),
                                 static_cast<CDlgPanelBase*>(&m_filterHeat)})
        if (panel->GetSafeHwnd())
            panel->ShowWindow(panel == m_pCurrent ? SW_SHOW : SW_HIDE);
    // The ratio of the newly chosen model is read from the set. The edit field is written
    // directly, which spares a full UpdateData that would rewrite the other fields too.
    m_dPercent = PercentOfModel(flowModel);
    if (GetSafeHwnd())
    {
        SetDlgItemDouble(this, IDC_PERCENT, m_dPercent);
        const bool percent = flowModel != CProps_PVR::TYPE_LIBRARY_FILTER;
        ShowDlgItems(GetSafeHwnd(), kPercentIds, percent);
        EnableDlgItems(GetSafeHwnd(), kPercentIds, percent);
    }
}

void CPropPanelPVR2_Heat::OnHeatModeChange()
{
    // The list position is used as the thermal type itself, so the entries must stand in the order
    // of those constants. CB_GETCURSEL gives -1 without a selection, and such a value changes
    // nothing.
    const int selected = static_cast<int>(SendDlgItemMessage(IDC_HEAT_MODE, CB_GETCURSEL, 0, 0));
    if (selected != CProps_PVR::THERMAL_FIXED_TEMPERATURE &&
        selected != CProps_PVR::THERMAL_CONDUCTING)
        return;
    m_nHeatMode = selected;
    // The mode has to be stored first, since SelectPanel reads it. The material button is updated
    // last, when IsConjugateCurrent already answers for the new sub-panel.
    SelectPanel(m_dialog.GetFlowModel(), true);
    m_dialog.UpdateMaterialButton();
}

BOOL CPropPanelPVR2_Heat::ValidateData()
{
    // Only values that the calculation settings use are checked, so a disabled field cannot block
    // the dialog. The emissivity counts if radiation is on and either its switch is set or
    // advanced radiation is off.
    if (m_settings.radiation && (m_bEmissivityEnabled || !m_settings.advancedRadiation) &&
        !ValidateOpenRange(m_dEmissivity, 0.0, 1.0, nullptr, kUnitNone, this, IDC_EMISSIVITY,
                           false))
        return FALSE;
    if (m_settings.solar &&
        (!ValidateGreaterOrEqual(m_dSolarAbsorptivity, 0.0, nullptr, 0, this, IDC_SOLAR, false) ||
         !ValidateLessOrEqual(m_dSolarAbsorptivity, 1.0, nullptr, 0, this, IDC_SOLAR, false)))
        return FALSE;
    // For a library filter the percent field is hidden, so a value the user cannot see or correct
    // is not checked.
    if (m_dialog.GetFlowModel() != CProps_PVR::TYPE_LIBRARY_FILTER &&
        !ValidateOpenRange(m_dPercent, 0.0, kPercent, nullptr, kUnitNone, this, IDC_PERCENT,
                           false))
        return FALSE;
    return m_pCurrent ? m_pCurrent->ValidateData() : TRUE;
}

void CPropPanelPVR2_Heat::UpdateUnitLabels()
{
    m_temperature.UpdateUnitLabels();
    m_conjugate.UpdateUnitLabels();
    m_filterHeat.UpdateUnitLabels();
}

void CPropPanelPVR2_Heat::ApplyData()
{
    CProps_PVR::TValues& values = m_props.Values();
    // One sub-panel writes its values and the others' entries are dropped. With the reduced filter
    // panel, conductivity, density and heat capacity stay as the set has them.
    if (m_pCurrent == &m_conjugate)
    {
        values.conductivity[0] = m_conjugate.m_kx;
        values.conductivity[1] = m_conjugate.m_ky;
        values.conductivity[2] = m_conjugate.m_kz;
        values.density.Assign(m_conjugate.m_density.m_value);
        values.heatCapacity.Assign(m_conjugate.m_heatCapacity.m_value);
        values.conductivityTable.Assign(m_conjugate.m_conductivity.m_value);
        // The x conductivity has the last word over the value that came with the assigned table,
        // as it does in LoadFromProps.
        values.conductivityTable.SetValue(values.conductivity[0]);
        values.initialTemperature = m_conjugate.m_initialTemperature;
        m_props.GetHeatSource().CopyFrom(m_conjugate.m_power.GetHeatSource());
    }
    else if (m_pCurrent == &m_temperature)
        values.fixedTemperature.Assign(m_temperature.m_binder.m_value);
    else if (m_pCurrent == &m_filterHeat)
    {
        values.initialTemperature = m_filterHeat.m_initialTemperature;
        m_props.GetHeatSource().CopyFrom(m_filterHeat.m_power.GetHeatSource());
    }
    values.thermalType = m_nHeatMode;
    // Without advanced radiation m_bEmissivityEnabled was forced to 1 on loading, so it is not
    // stored and the set keeps its own switch.
    if (m_settings.advancedRadiation)
        values.emissivityEnabled = m_bEmissivityEnabled;
    values.emissivity = m_dEmissivity;
    values.solarAbsorptivity = m_dSolarAbsorptivity;
    // The model is taken from the set here, not from the dialog, so values.type must already hold
    // the chosen model when this runs. An entry of 40 is stored as 0.4; for a library filter no
    // ratio is written.
    if (values.type == CProps_PVR::TYPE_CUSTOM_FILTER)
        values.customOpenRatio = m_dPercent * kRatioPerPercent;
    else if (values.type == CProps_PVR::TYPE_COEFFICIENTS)
        values.expertOpenRatio = m_dPercent * kRatioPerPercent;
}

void CPropPanelPVR2_Heat::OnMaterial()
{
    // The order matters: UpdateData brings the typed values into the members, and only then can
    // ValidateData judge them. If either fails, no material is picked.
    if (!IsConjugateCurrent() || !UpdateData(TRUE) || !ValidateData())
        return;
    // A steady run has no use for density and heat capacity: they stay as they are.
    (void)m_conjugate.PickMaterial(*this, m_dEmissivity, m_dSolarAbsorptivity,
                                   m_settings.transient);
}
