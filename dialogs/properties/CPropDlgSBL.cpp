// The solid block's dialog: mode and panels, surface values, material pick and caption.
#include "dialogs/properties/CPropDlgSBL.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalModePanels.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"

#include "platform/CStringTable.h"
#include "platform/window/DDX.h"
#include "platform/window/FieldInUse.h"

using namespace thermal;

// Edits a solid block in one of three modes (fixed temperature, conduction, cold plate), with one
// panel for each over a common placeholder. OnInitDialog copies the property set into the panels
// and members, and ApplyData writes all of them back, including the panels of the modes not
// chosen. Between the two, DoDataExchange and ValidateData look at the visible panel only, so a
// mode change has to pass the old panel's checks before ShowModePanel swaps it. The caption names
// the solid that matches the conduction values shown. The emissivity and its switch are compared
// with their starting values to decide whether the host must be told.
IMPLEMENT_DYNAMIC(CPropDlgSBL, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgSBL, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgSBL::IDC_ENABLE_EMISSIVITY, OnEmissivityCheck)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
    ON_CBN_SELCHANGE(CPropDlgSBL::IDC_MODE, OnModeChange)
END_MESSAGE_MAP()

namespace
{
// Needs the enumeration to keep the fixed temperature first and the cold plate last, with the
// other mode between them.
bool IsValidMode(int mode)
{
    return mode >= SOLID_FIXED_TEMPERATURE && mode <= SOLID_COLD_PLATE;
}

/// Whether the panel is the one the dialog shows (the dialog itself may not be on screen).
bool IsPanelShown(const CWnd& panel)
{
    // Reads the panel's own style bit. IsWindowVisible would also require the parents to be
    // visible, and would report the panel hidden while the dialog is not yet on screen.
    return panel.GetSafeHwnd() && (panel.GetStyle() & WS_VISIBLE) != 0;
}

/// The field's value as shown now, else the constant of the binder's slot.
double ShownConstant(const CDependentPropEdit& binder, const CWnd& panel, int id, int unit,
                     const CUnitsTable* units)
{
    // The starting value survives if the field's text cannot be read, because the result of the
    // read is ignored. The binder's m_pProp must already be set, which OnInitDialog does before
    // the first RefreshCaption.
    double value = binder.m_pProp->GetIndependentValue();
    if (panel.GetSafeHwnd())
        (void)GetDlgItemUnitDouble(&panel, id, value, units, unit, false);
    return value;
}
} // namespace

CPropDlgSBL::CPropDlgSBL(CProps_SBL& props, IModelDocument* document, CWnd* parent,
                         int* distributePower, bool importedBody)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pModelDocument(document), m_pDistributePower(distributePower),
      m_bImportedBody(importedBody), m_temperature(document, false), m_coldPlate(document, false)
{
    // A non-null pointer selects the power variant of the conduction panel. The flag is read here
    // and written in ApplyData, so the caller's variable must outlive the dialog.
    if (distributePower)
    {
        m_pHeatTransfer =
            std::make_unique<CPropPanelHeatTransferSBLPower>(document, this, false);
        m_pHeatTransfer->m_bDistributePower = *distributePower;
    }
    else
        m_pHeatTransfer = std::make_unique<CPropPanelHeatTransferSBL>(document, this, false);
}

CPropDlgSBL::~CPropDlgSBL() = default;

BOOL CPropDlgSBL::OnInitDialog()
{
    // Comes first: the mode box, the emissivity switch and the solar fields below all depend on
    // these settings.
    m_settings = TThermalSettings::Read(m_pModelDocument);
    EnableDlgItem(GetSafeHwnd(), IDC_MODE, m_settings.heatTransfer);
    // A mode outside the three (a damaged file) shows the conduction panel; OK stores it.
    m_nMode = IsValidMode(m_props.GetType()) ? m_props.GetType() : SOLID_CONDUCTING;

    CPropPanelHeatTransferSBL& panel = *m_pHeatTransfer;
    panel.m_kx = m_props.GetConductivity(0);
    panel.m_ky = m_props.GetConductivity(1);
    panel.m_kz = m_props.GetConductivity(2);
    panel.m_initialTemperature = m_props.GetInitialTemperature();
    panel.m_maxTemperature = m_props.GetMaxTemperature();
    panel.m_power.Load(m_props.GetHeatSource());
    // The conductivity's constant is kx: the copy the panel edits starts so.
    panel.m_conductivity.m_value.Assign(m_props.GetConductivityTable());
    // Has to follow the Assign above, which would overwrite the constant again.
    panel.m_conductivity.m_value.SetValue(panel.m_kx);
    panel.m_density.m_value.Assign(m_props.GetDensity());
    panel.m_heatCapacity.m_value.Assign(m_props.GetHeatCapacity());
    // Each binder is pointed at its own copy, so that editing changes the copy and the set stays
    // as it was until ApplyData.
    for (CDependentPropEdit* binder : {&panel.m_conductivity, &panel.m_density,
                                       &panel.m_heatCapacity})
        binder->m_pProp = &binder->m_value;
    m_temperature.m_binder.m_value.Assign(m_props.GetFixedTemperature());
    m_temperature.m_binder.m_pProp = &m_temperature.m_binder.m_value;

    // Without advanced radiation the switch counts as on, whatever the set holds. ApplyData does
    // not store it in that case, so the set's own flag is kept.
    m_bEmissivityEnabled = !m_settings.advancedRadiation || m_props.IsEmissivityEnabled() ? 1 : 0;
    m_emissivity = m_props.GetEmissivity();
    m_solarAbsorptivity = m_props.GetSolarAbsorptivity();
    m_coldPlate.m_inletTemperature = m_props.GetCoolantTemperature();
    m_coldPlate.m_resistance = m_props.GetCoolingResistance();
    m_coldPlate.m_flowRate = m_props.GetCoolantFlowRate();

    (void)panel.CreateOverControl(panel.GetTemplateIdOfVariant(), IDC_PLACEHOLDER, this);
    (void)m_temperature.CreateOverControl(CPropPanelTemperature::kTemplate, IDC_PLACEHOLDER,
                                          this);
    (void)m_coldPlate.CreateOverControl(CPropPanelColdPlate::kTemplate, IDC_PLACEHOLDER, this);

    m_caption = LoadKindName(PROPS_SBL);
    // Taken after the switch has been adjusted above; taken from the raw set, the adjustment alone
    // would look like a change made by the user.
    m_initialEmissivity = m_emissivity;
    m_bInitialEmissivityEnabled = m_bEmissivityEnabled;

    // Works here because the kind name has just been loaded; with an empty m_caption the call
    // would return at once.
    RefreshCaption();
    CPropDlgBase::OnInitDialog();
    ShowModePanel();
    if (m_bImportedBody)
        panel.LockIsotropic();
    // Called by hand to bring the emissivity field and its label in line with the switch at
    // opening, as no click has happened yet.
    OnEmissivityCheck();
    EnableDlgItem(GetSafeHwnd(), IDC_SOLAR, m_settings.solar);
    EnableDlgItem(GetSafeHwnd(), IDC_SOLAR_LABEL, m_settings.solar);
    EnableDlgItem(GetSafeHwnd(), IDC_MATERIAL,
                  TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
    return TRUE;
}

void CPropDlgSBL::DoDataExchange(CDataExchange* pDX)
{
    // What the user cannot see or change (a field switched off, a panel of another mode)
    // keeps its value: what it shows is not read back.
    const bool saving = pDX->m_bSaveAndValidate;
    DDX_CBIndex(pDX, IDC_MODE, m_nMode);
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_bEmissivityEnabled);
    // Filling the controls covers every field; the restriction applies to reading back. With the
    // switch off, m_emissivity keeps its last value even if the greyed field shows other text.
    if (!saving || IsDlgItemInUse(this, IDC_EMISSIVITY))
        DDX_Double(pDX, IDC_EMISSIVITY, m_emissivity, false);
    if (!saving || IsDlgItemInUse(this, IDC_SOLAR))
        DDX_Double(pDX, IDC_SOLAR, m_solarAbsorptivity, false);
    for (CDlgPanelBase* panel : {static_cast<CDlgPanelBase*>(m_pHeatTransfer.get()),
                                 static_cast<CDlgPanelBase*>(&m_temperature),
                                 static_cast<CDlgPanelBase*>(&m_coldPlate)})
        if (panel->GetSafeHwnd() && (!saving || IsPanelShown(*panel)))
            DDX_Panel(pDX, *panel);
}

TThermalModePanels CPropDlgSBL::ModePanels()
{
    // Built anew at each call from pointers to panels the dialog owns, so the result must not be
    // kept beyond the dialog's life.
    return {&m_temperature, m_pHeatTransfer.get(), &m_coldPlate};
}

CDlgPanelBase* CPropDlgSBL::GetShownPanel()
{
    return ModePanels().Of(m_nMode);
}

void CPropDlgSBL::ShowModePanel()
{
    ModePanels().Show(m_nMode);
}

void CPropDlgSBL::OnEmissivityCheck()
{
    static constexpr int kEmissivityIds[] = {IDC_EMISSIVITY, IDC_EMISSIVITY_LABEL, -1};
    // The helper returns the new state of the switch, which ValidateData and EmissivityChanged
    // then use.
    m_bEmissivityEnabled =
        UpdateEmissivityControls(*this, m_settings, IDC_ENABLE_EMISSIVITY, kEmissivityIds);
}

void CPropDlgSBL::OnModeChange()
{
    // Remembered before UpdateData, which replaces m_nMode by the new choice in the box.
    const int old = m_nMode;
    // The old mode's panel is still the visible one here, so its values are what gets read and
    // checked. Going from conduction to the cold plate therefore fails if a conduction value is
    // bad.
    if (UpdateData(TRUE) && ValidateData())
    {
        ShowModePanel();
        RefreshCaption();
        return;
    }
    // Restores the mode, and the UpdateData after it puts the box and the fields back to what the
    // members hold.
    m_nMode = old;
    (void)UpdateData(FALSE);
}

BOOL CPropDlgSBL::ValidateData()
{
    // With advanced radiation the value counts only while its switch is on; without it, whenever
    // radiation is on. An emissivity of 0 with the switch off does not stop OK.
    if (m_settings.radiation && (m_bEmissivityEnabled || !m_settings.advancedRadiation))
    {
        if (!ValidateGreater(m_emissivity, 0.0, nullptr, 0, this, IDC_EMISSIVITY, false) ||
            !ValidateLess(m_emissivity, 1.0, nullptr, 0, this, IDC_EMISSIVITY, false))
            return FALSE;
    }
    if (m_settings.solar)
    {
        // Both ends are allowed, unlike the emissivity above: 0 and 1 pass here and fail there.
        if (!ValidateGreaterOrEqual(m_solarAbsorptivity, 0.0, nullptr, 0, this, IDC_SOLAR,
                                    false) ||
            !ValidateLessOrEqual(m_solarAbsorptivity, 1.0, nullptr, 0, this, IDC_SOLAR, false))
            return FALSE;
    }
    // Only the panel shown is checked: a value in a panel the user cannot see stops nothing.
    for (CDlgPanelBase* panel : {static_cast<CDlgPanelBase*>(&m_temperature),
                                 static_cast<CDlgPanelBase*>(&m_coldPlate),
                                 static_cast<CDlgPanelBase*>(m_pHeatTransfer.get())})
        if (IsPanelShown(*panel) && !panel->ValidateData())
            return FALSE;
    return TRUE;
}

void CPropDlgSBL::UpdateUnitLabels()
{
    m_pHeatTransfer->UpdateUnitLabels();
    m_temperature.UpdateUnitLabels();
    m_coldPlate.UpdateUnitLabels();
}

void CPropDlgSBL::ApplyData()
{
    // The combo box has an item for every mode; a mode that is none of them is never stored.
    if (IsValidMode(m_nMode))
        m_props.SetType(m_nMode);
    // All three panels are stored whatever the mode; hidden ones hold the values they were loaded
    // with or last showed, so a later change of mode finds them again.
    const CPropPanelHeatTransferSBL& panel = *m_pHeatTransfer;
    m_props.SetConductivity(panel.m_kx, panel.m_ky, panel.m_kz);
    m_props.SetInitialTemperature(panel.m_initialTemperature);
    // The power variant leaves the set's maximum temperature untouched.
    if (!panel.IsPowerVariant())
        m_props.SetMaxTemperature(panel.m_maxTemperature);
    m_props.GetHeatSource().CopyFrom(panel.m_power.GetHeatSource());
    m_props.GetConductivityTable().Assign(panel.m_conductivity.m_value);
    m_props.GetDensity().Assign(panel.m_density.m_value);
    m_props.GetHeatCapacity().Assign(panel.m_heatCapacity.m_value);
    // Repeated after the Assign, which brings the slot's own constant along: the table's constant
    // must equal the kx stored above.
    m_props.GetConductivityTable().SetValue(panel.m_kx);

    m_props.SetCoolantTemperature(m_coldPlate.m_inletTemperature);
    m_props.SetCoolingResistance(m_coldPlate.m_resistance);
    m_props.SetCoolantFlowRate(m_coldPlate.m_flowRate);
    m_props.GetFixedTemperature().Assign(m_temperature.m_binder.m_value);

    // Without advanced radiation m_bEmissivityEnabled started as 1 regardless of the set, and
    // storing it would lose the flag the set holds.
    if (m_settings.advancedRadiation)
        m_props.SetEmissivityEnabled(m_bEmissivityEnabled);
    m_props.SetEmissivity(m_emissivity);
    m_props.SetSolarAbsorptivity(m_solarAbsorptivity);
    if (m_pDistributePower)
        *m_pDistributePower = panel.m_bDistributePower;
}

bool CPropDlgSBL::EmissivityChanged() const
{
    // Compares with the values at opening, so changing the emissivity from 0.8 to 0.9 and back to
    // 0.8 counts as no change.
    return m_emissivity != m_initialEmissivity ||
           m_bEmissivityEnabled != m_bInitialEmissivityEnabled;
}

void CPropDlgSBL::EndObjectEdit(BOOL commit)
{
    // A cancelled edit sends no notice, even if the members differ. The host is told before the
    // base class ends the edit.
    if (commit && EmissivityChanged())
        TRegistry<IPropDialogHost>::Get().UpdateAll(kHintElementsStale);
    CPropDlgBase::EndObjectEdit(commit);
}

std::uint64_t CPropDlgSBL::GetObjectEditHints() const
{
    // Reports the condition that EndObjectEdit acts on, but without looking at a commit.
    return EmissivityChanged() ? kHintElementsStale : 0;
}

void CPropDlgSBL::RefreshCaption()
{
    if (m_caption.IsEmpty() || !GetSafeHwnd())
        return;
    const CPropPanelHeatTransferSBL& panel = *m_pHeatTransfer;
    // While the panel has a window its check box is the truth, since the slot may lag behind a
    // click; before that the slot decides.
    const bool table = panel.GetSafeHwnd()
                           ? panel.IsDlgButtonChecked(CPropPanelHeatTransferSBL::IDC_K_TABLE) ==
                                 BST_CHECKED
                           : panel.m_conductivity.m_value.IsDependent();
    CString name;
    // A name is looked up for conduction with constant conductivity only: a table has no single
    // value to match, and the other modes do not show the conduction panel.
    if (!table && m_nMode == SOLID_CONDUCTING)
    {
        double k[3];
        // Takes the conductivities as displayed, like the two constants below, so the caption can
        // follow typing that has not been exchanged yet.
        panel.GetShownConductivity(k);
        const CUnitsTable* units = GetUnitsTable();
        const double density =
            ShownConstant(panel.m_density, panel, IDC_DENSITY, kUnitDensity, units);
        const double heatCapacity =
            ShownConstant(panel.m_heatCapacity, panel, CPropPanelHeatTransferSBL::IDC_HEAT_CAPACITY,
                          kUnitHeatCapacity, units);
        name = TRegistry<IPropDialogHost>::Get().FindSolidName(k[0], k[1], k[2], density,
                                                               heatCapacity);
        // The lookup ran but found no solid with these five values, and the caption says so
        // instead of leaving the name out.
        if (name.IsEmpty())
            name = LoadResString(IDS_UNKNOWN);
    }
    SetCaptionWithName(*this, m_caption, name);
}

void CPropDlgSBL::OnMaterial()
{
    // The picker starts from the current input, so a bad value must be corrected first.
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    // The surface values belong to the dialog and not to the panel, so they are passed along. The
    // caption is refreshed only when the panel reports a pick.
    if (m_pHeatTransfer->PickMaterial(*this, m_emissivity, m_solarAbsorptivity, true))
        RefreshCaption();
}

void CPropDlgSBL::RevertData()
{
    // Without an earlier Apply the set still holds its original values, and cancelling needs no
    // restore.
    if (IsApplied())
        m_saved.Restore();
}
