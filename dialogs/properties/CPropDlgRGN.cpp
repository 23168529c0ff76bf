// The fluid region's dialog.
#include "dialogs/properties/CPropDlgRGN.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/props/CProps_RGN.h"

#include "platform/window/DDX.h"

#include <cmath>

using namespace thermal;

// Edits a fluid region whose fluid is a liquid, water or a gas, with one panel for the liquid and
// one for the gas over the same placeholder. Both panels are loaded, exchanged, checked and stored
// whatever the fluid, so switching the type loses neither group of values; ShowFluid merely
// decides which is visible. OnFluidType accepts a new type once the current input passes, and puts
// the old one back otherwise. OnMaterial seeds a material from the shown panel, lets the host's
// picker change it and copies the result back, building a density table through
// SetDensityFromExpansion when there is an expansion coefficient. The property set changes only in
// ApplyData and RevertData.
IMPLEMENT_DYNAMIC(CPropDlgRGN, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgRGN, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgRGN::IDC_LIQUID, OnFluidType)
    ON_BN_CLICKED(CPropDlgRGN::IDC_WATER, OnFluidType)
    ON_BN_CLICKED(CPropDlgRGN::IDC_GAS, OnFluidType)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
END_MESSAGE_MAP()

namespace
{
// These are also the radio indices counted from IDC_LIQUID, as DDX_Radio maps them, and the values
// stored as the fluid type, so the order must match the buttons.
constexpr int kFluidLiquid = 0;
constexpr int kFluidWater = 1;
constexpr int kFluidGas = 2;
constexpr int IDC_INITIAL_LABEL = 11350;

// Property indices of the picked materials.
constexpr int kPropConductivity = 1;
// Shared by both materials: OnMaterial reads the heat capacity with this index from a liquid and
// from a gas.
constexpr int kPropHeatCapacity = 5;
constexpr int kPropDensity = 6;
constexpr int kPropCollisionDiameter = 7;
constexpr int kPropEnergy = 8;
constexpr int kPropMonatomic = 9;
constexpr int kPropMolecularMass = 10;
constexpr int kPropViscosity = 11;
constexpr int kPropExpansion = 12;

// Relies on the three fluid numbers being consecutive. It turns down -1, the index of a radio
// group with nothing ticked.
bool IsValidFluid(int type)
{
    return type >= kFluidLiquid && type <= kFluidGas;
}
} // namespace

CPropDlgRGN::CPropDlgRGN(CProps_RGN& props, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pModelDocument(document), m_liquid(document)
{
}

CPropDlgRGN::~CPropDlgRGN() = default;

void CPropDlgRGN::SetDensityFromExpansion(CDependentPropImpl& density, double rho,
                                          const double* beta)
{
    // With beta = 0.0002 the divisor is 1 + 80 * 0.0002 = 1.016, so a rho of 1000 falls to about
    // 984.3 at the upper temperature.
    const double divisor = beta ? 1.0 + (kExpansionHighTemperature - kExpansionLowTemperature) *
                                            *beta
                                : 0.0;
    const double upper = rho / divisor;
    // Written as a negated comparison so that a divisor that is no number is caught along with
    // zero and negative ones: beta = -0.02 gives 1 - 1.6 = -0.6 and so a constant density.
    if (!beta || !(divisor > 0.0) || !std::isfinite(upper))
    {
        // Switches off a table left from an earlier material, which would otherwise stay in force
        // over the new constant.
        density.SetDependent(false);
        density.SetValue(rho);
        return;
    }
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({kExpansionLowTemperature, rho});
    points.Add({kExpansionHighTemperature, upper});
    // The plain value is set next to the table, because OnMaterial later passes the slot's
    // independent value to the picker as the liquid's density.
    density.SetValue(rho);
    density.SetDependenceFunc(new CPieceLinearFunc(std::move(points)));
    (void)density.SetDependent(true);
}

BOOL CPropDlgRGN::OnInitDialog()
{
    (void)m_liquid.CreateOverControl(CPropPanelRGN_Liquid::kTemplate, IDC_PANEL_PLACE, this);
    (void)m_gas.CreateOverControl(CPropPanelRGN_Gas::kTemplate, IDC_PANEL_PLACE, this);

    // A fluid outside the three (a damaged file) shows the liquid; OK stores that.
    m_nFluidType = IsValidFluid(m_props.GetFluidType()) ? m_props.GetFluidType() : kFluidLiquid;
    // Both panels are filled whatever the fluid, since ValidateData and ApplyData use both.
    // Viscosity and density go into slots owned by the panel, so edits do not reach the set before
    // ApplyData.
    m_liquid.m_conductivity = m_props.GetConductivity();
    m_liquid.m_heatCapacity = m_props.GetHeatCapacity();
    m_liquid.m_viscosity.m_value.Assign(m_props.GetDynamicViscosity());
    m_liquid.m_density.m_value.Assign(m_props.GetDensity());
    m_gas.m_molecularMass = m_props.GetMolecularMass();
    m_gas.m_heatCapacity = m_props.GetGasHeatCapacity();
    m_gas.m_energy = m_props.GetCharacteristicEnergy();
    m_gas.m_collisionDiameter = m_props.GetCollisionDiameter();
    m_gas.m_bMonatomic = m_props.GetMonatomic() ? 1 : 0;
    m_gas.m_humidity = m_props.GetRelativeHumidity();
    m_initialTemperature = m_props.GetInitialTemperature();

    m_label.Bind(this, IDC_INITIAL_LABEL, kUnitTemperature, GetUnitsTable(), this);
    UpdateUnitLabels();
    CPropDlgBase::OnInitDialog();
    // Comes after the type has been settled above, as it picks the visible panel from
    // m_nFluidType.
    ShowFluid();
    const bool transient = TThermalSettings::Read(m_pModelDocument).transient;
    // A starting value is of use in a transient run only; its label is switched along with it.
    EnableDlgItem(GetSafeHwnd(), IDC_INITIAL, transient);
    EnableDlgItem(GetSafeHwnd(), IDC_INITIAL_LABEL, transient);
    return TRUE;
}

void CPropDlgRGN::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_LIQUID, m_nFluidType);
    DDX_UnitDouble(pDX, IDC_INITIAL, m_initialTemperature, GetUnitsTable(), kUnitTemperature,
                   false);
    // The results of creating the panels are ignored in OnInitDialog, so a panel may have no
    // window; its values then stay as loaded.
    if (m_liquid.GetSafeHwnd())
        DDX_Panel(pDX, m_liquid);
    if (m_gas.GetSafeHwnd())
        DDX_Panel(pDX, m_gas);
}

void CPropDlgRGN::ShowFluid()
{
    // For water both panels are hidden, as neither type matches.
    if (m_liquid.GetSafeHwnd())
        m_liquid.ShowWindow(m_nFluidType == kFluidLiquid ? SW_SHOW : SW_HIDE);
    if (m_gas.GetSafeHwnd())
        m_gas.ShowWindow(m_nFluidType == kFluidGas ? SW_SHOW : SW_HIDE);
    // Water has no values to fill, so the button is off for it, and also when the host offers no
    // picker.
    EnableDlgItem(GetSafeHwnd(), IDC_MATERIAL,
                  m_nFluidType != kFluidWater &&
                      TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
}

void CPropDlgRGN::OnFluidType()
{
    // Must be read before UpdateData, which overwrites m_nFluidType with the button just clicked.
    const int old = m_nFluidType;
    if (!UpdateData(TRUE) || !ValidateData() || !IsValidFluid(m_nFluidType))
    {
        m_nFluidType = old;
        // Moves the radio mark back without a full UpdateData(FALSE), so the text the user typed
        // in the other fields remains to be corrected.
        SetRadioIndex(GetSafeHwnd(), IDC_LIQUID, old);
        return;
    }
    ShowFluid();
}

BOOL CPropDlgRGN::ValidateData()
{
    return ValidateGreater(m_initialTemperature, 0.0, GetUnitsTable(), kUnitTemperature, this,
                           IDC_INITIAL, false) &&
           m_liquid.ValidateData() && m_gas.ValidateData();
}

void CPropDlgRGN::UpdateUnitLabels()
{
    m_liquid.UpdateUnitLabels();
    m_gas.UpdateUnitLabels();
    if (m_label.GetSafeHwnd())
        m_label.UpdateUnit();
}

void CPropDlgRGN::ApplyData()
{
    // A type outside the three leaves the stored one unchanged; the other values are written in
    // any case.
    if (IsValidFluid(m_nFluidType))
        m_props.SetFluidType(m_nFluidType);
    m_props.SetConductivity(m_liquid.m_conductivity);
    m_props.SetHeatCapacity(m_liquid.m_heatCapacity);
    m_props.GetDynamicViscosity().Assign(m_liquid.m_viscosity.m_value);
    m_props.GetDensity().Assign(m_liquid.m_density.m_value);
    m_props.SetMolecularMass(m_gas.m_molecularMass);
    m_props.SetGasHeatCapacity(m_gas.m_heatCapacity);
    m_props.SetCharacteristicEnergy(m_gas.m_energy);
    m_props.SetCollisionDiameter(m_gas.m_collisionDiameter);
    m_props.SetMonatomic(m_gas.m_bMonatomic);
    m_props.SetRelativeHumidity(m_gas.m_humidity);
    m_props.SetInitialTemperature(m_initialTemperature);
}

void CPropDlgRGN::RevertData()
{
    if (IsApplied())
        m_saved.Restore();
}

void CPropDlgRGN::OnMaterial()
{
    // The fields are read and checked first because their values become the starting material
    // handed to the picker.
    if (m_nFluidType == kFluidWater || !UpdateData(TRUE) || !ValidateData())
        return;
    IPropDialogHost& host = TRegistry<IPropDialogHost>::Get();
    if (m_nFluidType == kFluidLiquid)
    {
        CMaterialLiquid liquid;
        // A material holds one density, so only the constant of the slot is passed on, not its
        // table.
        liquid.Init(CString(), m_liquid.m_conductivity,
                    m_liquid.m_density.m_value.GetIndependentValue(), m_liquid.m_heatCapacity,
                    0.0, 0.0);
        // Cancelling the picker leaves the panel as it was. After a pick the fields are read once
        // more before the properties overwrite the members, and the UpdateData at the end shows
        // the result.
        if (!host.PickMaterial(liquid, this))
            return;
        (void)UpdateData(TRUE);
        (void)liquid.GetDoubleProperty(kPropConductivity, &m_liquid.m_conductivity);
        (void)liquid.GetDoubleProperty(kPropHeatCapacity, &m_liquid.m_heatCapacity);
        double value = 0.0;
        // A material without a viscosity keeps the one in the panel. One that has it replaces any
        // temperature table by a constant.
        if (liquid.GetDoubleProperty(kPropViscosity, &value))
        {
            m_liquid.m_viscosity.m_value.SetDependent(false);
            m_liquid.m_viscosity.m_value.SetValue(value);
        }
        double rho = 0.0;
        if (liquid.GetDoubleProperty(kPropDensity, &rho))
        {
            // The coefficient is optional: a null pointer tells the helper to store a constant
            // density.
            double beta = 0.0;
            const bool hasBeta = liquid.GetDoubleProperty(kPropExpansion, &beta);
            SetDensityFromExpansion(m_liquid.m_density.m_value, rho, hasBeta ? &beta : nullptr);
        }
        // Viscosity and density were changed in their slots, not through their controls, so both
        // binders are updated before the fields are rewritten.
        for (CDependentPropEdit* binder : {&m_liquid.m_viscosity, &m_liquid.m_density})
            binder->Enable(TRUE, TRUE);
    }
    else
    {
        CMaterialGas gas;
        // Same course as for the liquid, but with plain numbers and one flag: there are no tables
        // to switch off and no binders to update.
        gas.Init(CString(), m_gas.m_molecularMass, m_gas.m_heatCapacity, m_gas.m_bMonatomic,
                 m_gas.m_collisionDiameter, m_gas.m_energy);
        if (!host.PickMaterial(gas, this))
            return;
        (void)UpdateData(TRUE);
        (void)gas.GetDoubleProperty(kPropMolecularMass, &m_gas.m_molecularMass);
        (void)gas.GetDoubleProperty(kPropHeatCapacity, &m_gas.m_heatCapacity);
        (void)gas.GetDoubleProperty(kPropCollisionDiameter, &m_gas.m_collisionDiameter);
        (void)gas.GetDoubleProperty(kPropEnergy, &m_gas.m_energy);
        (void)gas.GetBoolProperty(kPropMonatomic, &m_gas.m_bMonatomic);
    }
    (void)UpdateData(FALSE);
}
