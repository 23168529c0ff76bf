// CGSMediumPage: the fluid type and the gas and liquid panels.
#include "dialogs/editing/CGSMediumPage.h"

#include "dialogs/editing/CGlobalSettingsDlg.h"
#include "dialogs/editing/GlobalSettingsIds.h"
#include "dialogs/properties/CPropPanelHeatTransferSBL.h"
#include "dialogs/properties/IPropDialogHost.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/MaterialProperties.h"
#include "foundation/CPieceLinearFunc.h"
#include "ui/NumericExchange.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/IUiService.h"
#include "platform/window/DDX.h"

#include <utility>

using namespace gs;

// ---- Gas ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGSPage_Gas, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CGSPage_Gas, CDlgPanelBase)
ON_BN_CLICKED(IDC_MATERIALS, OnMaterials)
END_MESSAGE_MAP()

CGSPage_Gas::CGSPage_Gas(CGlobalSettingsDlg* sheet) : m_pGSSheet(sheet)
{
    m_nIDTemplate = kGasTemplate;
}

// Fills the members only. The controls show the values after the next UpdateData(FALSE), which
// CGSMediumPage::OnInitDialog brings about by calling its base after both panels have loaded.
void CGSPage_Gas::Load(const CGlobalSettings& s)
{
    m_molecularMass = s.Gas_fMolecularMass;
    m_heatCapacity = s.Gas_fHeatCapacity;
    m_charEnergy = s.Gas_fCharEnergyK;
    m_collisionDiameter = s.Gas_fCollisionDiam;
    m_humidity = s.Gas_fRelHumidity;
    m_bMonatomic = s.Gas_bMonoatomic ? 1 : 0;
}

// Writes the members as they stand and reads no control, so an UpdateData(TRUE) must come first.
// CGSMediumPage::StoreSettings does that and calls this only when the exchange and the checks of
// both panels succeeded.
void CGSPage_Gas::Store(CGlobalSettings& s) const
{
    s.Gas_fMolecularMass = m_molecularMass;
    s.Gas_fHeatCapacity = m_heatCapacity;
    s.Gas_fCharEnergyK = m_charEnergy;
    s.Gas_fCollisionDiam = m_collisionDiameter;
    s.Gas_fRelHumidity = m_humidity;
    s.Gas_bMonoatomic = m_bMonatomic;
}

BOOL CGSPage_Gas::OnInitDialog()
{
    // Set before UpdateUnitLabels, which returns at once while the flag is false and would leave
    // the labels without their unit text.
    m_bInitialised = true;
    (void)m_labels[0].Bind(this, IDC_MOLAR_MASS_LABEL, kUnitMolecularMass, GetUnitsTable(),
                           m_pGSSheet);
    (void)m_labels[1].Bind(this, IDC_HEAT_CAPACITY_LABEL, kUnitHeatCapacity, GetUnitsTable(),
                           m_pGSSheet);
    UpdateUnitLabels();
    return CDlgPanelBase::OnInitDialog();
}

void CGSPage_Gas::UpdateUnitLabels()
{
    if (!m_bInitialised)
        return;
    // A label whose control could not be bound has no window and is skipped.
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

// Only the molar mass and the heat capacity go through the units table. The other numbers are
// exchanged as plain text and keep the same figures when the user changes units, which is why
// ValidateData checks them with kUnitNone and no table.
void CGSPage_Gas::DoDataExchange(CDataExchange* pDX)
{
    DDX_UnitDouble(pDX, IDC_MOLAR_MASS, m_molecularMass, GetUnitsTable(), kUnitMolecularMass,
                   false);
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, GetUnitsTable(), kUnitHeatCapacity,
                   false);
    DDX_Text(pDX, IDC_CHAR_ENERGY, m_charEnergy);
    DDX_Text(pDX, IDC_COLLISION_DIAMETER, m_collisionDiameter);
    DDX_Text(pDX, IDC_HUMIDITY, m_humidity);
    DDX_Check(pDX, IDC_MONATOMIC, m_bMonatomic);
}

// The checks are chained with &&, so the first one that fails ends the chain and the user gets one
// complaint at a time. Humidity is a percentage with both ends allowed: 0 and 100 pass, 100.5 does
// not. The other four values must be above zero, so a field left at its initial 0.0 is refused.
BOOL CGSPage_Gas::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    return ValidateGreater(m_molecularMass, 0.0, units, kUnitMolecularMass, this, IDC_MOLAR_MASS,
                           false) &&
           ValidateGreater(m_heatCapacity, 0.0, units, kUnitHeatCapacity, this,
                           IDC_HEAT_CAPACITY, false) &&
           ValidateGreater(m_charEnergy, 0.0, nullptr, kUnitNone, this, IDC_CHAR_ENERGY, false) &&
           ValidateGreater(m_collisionDiameter, 0.0, nullptr, kUnitNone, this,
                           IDC_COLLISION_DIAMETER, false) &&
           ValidateGreaterOrEqual(m_humidity, 0.0, nullptr, kUnitNone, this, IDC_HUMIDITY,
                                  false) &&
           ValidateLessOrEqual(m_humidity, 100.0, nullptr, kUnitNone, this, IDC_HUMIDITY, false);
}

// Hands the current values to the material picker and takes the chosen material's values back into
// the fields. Nothing reaches the settings here; that waits for Store. The humidity belongs to no
// material and stays as typed.
void CGSPage_Gas::OnMaterials()
{
    // The picker starts from these values, so a field that cannot be read or is out of range stops
    // the command before the picker opens.
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialGas material;
    material.Init(CString(), m_molecularMass, m_heatCapacity, m_bMonatomic, m_collisionDiameter,
                  m_charEnergy);
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(material, this))
        return;
    (void)UpdateData(TRUE);
    (void)material.GetDoubleProperty(kMatPropMolecularMass, &m_molecularMass);
    (void)material.GetDoubleProperty(kMatPropHeatCapacity, &m_heatCapacity);
    (void)material.GetDoubleProperty(kMatPropCollisionDiameter, &m_collisionDiameter);
    (void)material.GetDoubleProperty(kMatPropCharacteristicEnergy, &m_charEnergy);
    // Starts from the present flag, and the member is replaced only when the material reports the
    // property. Any non-zero answer becomes 1, the checked state of the box.
    int monatomic = m_bMonatomic;
    if (material.GetBoolProperty(kMatPropMonatomic, &monatomic))
        m_bMonatomic = monatomic ? 1 : 0;
    (void)UpdateData(FALSE);
}

// ---- Liquid ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGSPage_Liquid, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CGSPage_Liquid, CDlgPanelBase)
ON_BN_CLICKED(IDC_MATERIALS, OnMaterials)
END_MESSAGE_MAP()

namespace
{
constexpr unsigned int IDS_COLUMN_T = 598;
/// A liquid's density follows its expansion coefficient between these temperatures, K.
constexpr double kDensityTableLow = 293.15;
// OnMaterials divides by a term containing 80.0, which is the distance between these two limits
// (373.15 - 293.15). Changing either limit means changing that number too.
constexpr double kDensityTableHigh = 373.15;
} // namespace

// Needs a sheet that already knows its document, since GetDocument is called at once.
// CGlobalSettingsDlg sets its document pointer in the initialiser list and makes the pages in the
// constructor body, which keeps that order.
CGSPage_Liquid::CGSPage_Liquid(CGlobalSettingsDlg* sheet) : m_pGSSheet(sheet)
{
    m_nIDTemplate = kLiquidTemplate;
    IModelDocument* doc = sheet->GetDocument();
    m_viscosity.Attach(this, IDC_VISCOSITY, IDC_VISCOSITY_TABLE, doc, kUnitViscosityDynamic, 0);
    m_viscosity.EnableTable(1474, 1475, IDS_COLUMN_T, kUnitTemperature, false);
    m_conductivity.Attach(this, IDC_CONDUCTIVITY, IDC_CONDUCTIVITY_TABLE, doc,
                          kUnitThermalConductivity, 0);
    m_conductivity.EnableTable(1162, 1163, IDS_COLUMN_T, kUnitTemperature, false);
    m_density.Attach(this, IDC_DENSITY, IDC_DENSITY_TABLE, doc, kUnitDensity, 0);
    m_density.EnableTable(1476, 1477, IDS_COLUMN_T, kUnitTemperature, false);
    for (CDependentPropEdit* editor : {&m_viscosity, &m_conductivity, &m_density})
    {
        (void)AddCmdTarget(editor);
        // ValidateData looks only at single values. The points of a temperature table are left to
        // this callback, so an editor added without it would have its table unchecked by this
        // panel.
        editor->m_pfnValidatePoint = &ValidatePositiveTablePoint;
    }
}

void CGSPage_Liquid::Load(const CGlobalSettings& s)
{
    m_viscosity.m_value.Assign(s.depLiq_fDynViscosity);
    m_conductivity.m_value.Assign(s.depLiq_fConductiity);
    m_density.m_value.Assign(s.depLiq_fDensity);
    m_heatCapacity = s.Liq_fHeatCapacity;
}

// Like the gas panel's Store, this relies on an earlier successful UpdateData(TRUE): the three
// editors hold the values last exchanged, not what is being typed.
void CGSPage_Liquid::Store(CGlobalSettings& s) const
{
    s.Liq_fHeatCapacity = m_heatCapacity;
    s.depLiq_fDynViscosity.Assign(m_viscosity.m_value);
    s.depLiq_fConductiity.Assign(m_conductivity.m_value);
    s.depLiq_fDensity.Assign(m_density.m_value);
}

BOOL CGSPage_Liquid::OnInitDialog()
{
    m_bInitialised = true;
    // The loop below runs to m_labels.size(), which is 4, and indexes this list with the same
    // counter. The two must keep the same length.
    const std::pair<int, int> labels[] = {{IDC_HEAT_CAPACITY_LABEL, kUnitHeatCapacity},
                                          {IDC_VISCOSITY_LABEL, kUnitViscosityDynamic},
                                          {IDC_CONDUCTIVITY_LABEL, kUnitThermalConductivity},
                                          {IDC_DENSITY_LABEL, kUnitDensity}};
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, GetUnitsTable(),
                               m_pGSSheet);
    UpdateUnitLabels();
    for (CDependentPropEdit* editor : {&m_viscosity, &m_conductivity, &m_density})
    {
        editor->BuildMessageMap();
        editor->Enable(TRUE, FALSE);
    }
    return CDlgPanelBase::OnInitDialog();
}

void CGSPage_Liquid::UpdateUnitLabels()
{
    if (!m_bInitialised)
        return;
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

// The three editors are exchanged only once OnInitDialog has set the flag. They come before the
// heat capacity, and Fail leaves the exchange by an exception, so after a bad editor the heat
// capacity is not read and keeps its previous value.
void CGSPage_Liquid::DoDataExchange(CDataExchange* pDX)
{
    if (m_bInitialised)
        for (CDependentPropEdit* editor : {&m_viscosity, &m_conductivity, &m_density})
            if (!editor->Exchange(pDX->m_bSaveAndValidate))
                pDX->Fail();
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, GetUnitsTable(), kUnitHeatCapacity,
                   false);
}

// Stops at the first bad value. The heat capacity is checked first, then viscosity, density and
// conductivity in the order of the list.
BOOL CGSPage_Liquid::ValidateData()
{
    if (!ValidateGreater(m_heatCapacity, 0.0, GetUnitsTable(), kUnitHeatCapacity, this,
                         IDC_HEAT_CAPACITY, false))
        return FALSE;
    const std::pair<CDependentPropEdit*, int> values[] = {
        {&m_viscosity, IDC_VISCOSITY}, {&m_density, IDC_DENSITY}, {&m_conductivity, IDC_CONDUCTIVITY}};
    for (const auto& [editor, id] : values)
    {
        // A value that depends on temperature passes here whatever its single number is, because
        // the table is then what counts. Otherwise the number must be above zero: 0.001 passes, 0
        // does not.
        if (editor->m_value.IsDependent() || editor->m_value.GetIndependentValue() > 0.0)
            continue;
        AfxMessageBox(IDS_ENTER_GREATER_THAN_0, MB_ICONERROR);
        // The focus matters beyond convenience: CGSPageBase::FailAtFocus looks at the focused
        // control to decide how to end the failed exchange, and a field inside a panel makes it
        // throw without touching the last control exchanged.
        FocusDlgItem(GetSafeHwnd(), id);
        return FALSE;
    }
    return TRUE;
}

// Works like the gas panel's picker command, but the picker is given single numbers only. When a
// value is a temperature table, its independent value stands in for it.
void CGSPage_Liquid::OnMaterials()
{
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialLiquid material;
    material.Init(CString(), m_conductivity.m_value.GetIndependentValue(),
                  m_density.m_value.GetIndependentValue(), m_heatCapacity, 0.0, 0.0);
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(material, this))
        return;
    (void)UpdateData(TRUE);
    double viscosity = m_viscosity.m_value.GetIndependentValue();
    double conductivity = m_conductivity.m_value.GetIndependentValue();
    double density = m_density.m_value.GetIndependentValue();
    double beta = 0.0;
    (void)material.GetDoubleProperty(kMatPropHeatCapacity, &m_heatCapacity);
    (void)material.GetDoubleProperty(kMatPropConductivity, &conductivity);
    (void)material.GetDoubleProperty(kMatPropDensity, &density);
    (void)material.GetDoubleProperty(kMatPropDynamicViscosity, &viscosity);
    const bool hasBeta = material.GetDoubleProperty(kMatPropExpansionCoefficient, &beta);
    // The material supplies one number for viscosity and one for conductivity, so a table set
    // earlier is switched off. Otherwise the new number would be stored but the old table would
    // stay in force.
    m_viscosity.m_value.SetDependent(false);
    m_viscosity.m_value.SetIndependentValue(viscosity);
    m_conductivity.m_value.SetDependent(false);
    m_conductivity.m_value.SetIndependentValue(conductivity);
    m_density.m_value.SetIndependentValue(density);
    if (hasBeta)
    {
        // The density over temperature from the expansion coefficient, two points.
        Array<CPieceLinearFunc::TPoint> points;
        points.Add({kDensityTableLow, density});
        // Over the 80 K between the limits the volume grows by the factor 1 + 80 * beta, and the
        // density falls by the same factor. With density 1000 and beta 0.0005 the factor is 1.04,
        // and the second point is about 961.5. A beta of 0 gives two equal points, a constant
        // density.
        points.Add({kDensityTableHigh, density / (beta * 80.0 + 1.0)});
        // The function is set before the value is switched to dependent, so the switch finds the
        // new table in place. The raw pointer is handed over here and not deleted in this method.
        m_density.m_value.SetDependenceFunc(new CPieceLinearFunc(std::move(points)));
        (void)m_density.m_value.SetDependent(true);
    }
    else
        (void)m_density.m_value.SetDependent(false);
    for (CDependentPropEdit* editor : {&m_viscosity, &m_conductivity, &m_density})
        editor->Enable(TRUE, TRUE);
    (void)UpdateData(FALSE);
}

// ---- The page -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGSMediumPage, CGSPageBase)

BEGIN_MESSAGE_MAP(CGSMediumPage, CGSPageBase)
ON_BN_CLICKED(IDC_GAS, OnFluidType)
ON_BN_CLICKED(IDC_LIQUID, OnFluidType)
ON_BN_CLICKED(IDC_WATER, OnFluidType)
ON_BN_CLICKED(IDC_VACUUM, OnFluidType)
END_MESSAGE_MAP()

CGSMediumPage::CGSMediumPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet)
    : CGSPageBase(kFluidTemplate, settings, sheet),
      m_pGas(std::make_unique<CGSPage_Gas>(sheet)),
      m_pLiquid(std::make_unique<CGSPage_Liquid>(sheet))
{
}

CGSMediumPage::~CGSMediumPage() = default;

// The order counts. The panels are made first and run their own initial exchange while the gas
// members are still zero. Loading follows, and the base call then moves the loaded values and the
// fluid choice into the controls. OnFluidType comes last because it reads the radio buttons, which
// are set only by then.
BOOL CGSMediumPage::OnInitDialog()
{
    m_bInitialised = true;
    (void)m_pGas->CreateOverControl(kGasTemplate, IDC_PANEL_PLACE, this);
    (void)m_pLiquid->CreateOverControl(kLiquidTemplate, IDC_PANEL_PLACE, this);
    m_pGas->Load(*m_pSettings);
    m_pLiquid->Load(*m_pSettings);
    m_fluid = m_pSettings->nMediumType;
    UpdateUnitLabels();
    CGSPageBase::OnInitDialog();
    OnFluidType();
    return TRUE;
}

// The sheet calls this for its pages on a change of units, including pages the user has not opened
// and that have no window or panels yet. The flag lets those return; they set their labels in
// OnInitDialog.
void CGSMediumPage::UpdateUnitLabels()
{
    if (!m_bInitialised)
        return;
    m_pGas->UpdateUnitLabels();
    m_pLiquid->UpdateUnitLabels();
}

void CGSMediumPage::DoDataExchange(CDataExchange* pDX)
{
    CGSPageBase::DoDataExchange(pDX);
    // The index of the checked button, counted from IDC_GAS, is used directly as nMediumType. The
    // order of the radio buttons in the template must therefore match the fluid constants of
    // CGlobalSettings.
    DDX_Radio(pDX, IDC_GAS, m_fluid);
    DDX_Panel(pDX, *m_pGas);
    DDX_Panel(pDX, *m_pLiquid);
    // Both panels, whatever fluid is chosen: a switch back must find valid values.
    if (pDX->m_bSaveAndValidate && (!m_pGas->ValidateData() || !m_pLiquid->ValidateData()))
        FailAtFocus(pDX);
}

BOOL CGSMediumPage::StoreSettings()
{
    // Runs the whole exchange, with both panels' checks, before the first write, so a refusal
    // leaves the settings untouched.
    if (!UpdateData(TRUE))
        return FALSE;
    CGlobalSettings& s = *m_pSettings;
    s.nMediumType = m_fluid;
    const bool vacuum = m_fluid == CGlobalSettings::kVacuum;
    // Vacuum has nothing that could flow, so the flow option is cleared along with it. Choosing
    // another fluid later does not turn it back on.
    if (vacuum)
        s.bEnableFlow = 0;
    // The sheet's vacuum flag follows the stored fluid. Clicking a radio button changes only which
    // panel and page are available, not this flag.
    m_pGSSheet->SetVacuum(vacuum);
    m_pGas->Store(s);
    m_pLiquid->Store(s);
    return TRUE;
}

// Reads the buttons rather than m_fluid, which still holds the previous choice until the next
// exchange. Both panels lie over the same place, so at most one is shown; water and vacuum match
// neither test and leave the place empty.
void CGSMediumPage::OnFluidType()
{
    const int fluid = GetRadioIndex(GetSafeHwnd(), IDC_GAS);
    m_pGas->ShowWindow(fluid == CGlobalSettings::kGas ? SW_SHOW : SW_HIDE);
    m_pLiquid->ShowWindow(fluid == CGlobalSettings::kLiquid ? SW_SHOW : SW_HIDE);
    Relayout();
    m_pGSSheet->EnableFlowPage(fluid != CGlobalSettings::kVacuum);
}
