// The fluid region dialog's liquid and gas panels.
#include "dialogs/properties/CPropPanelRGN.h"

#include "dialogs/properties/CPropPanelCTR.h"
#include "dialogs/properties/CPropPanelHeatTransferSBL.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <utility>

using namespace thermal;

// Builds two panels that carry a fluid's values between controls and members and hold them to
// fixed limits. The constructors only record ids and, for the liquid, attach the table binders;
// OnInitDialog later ties labels and binders to the live controls. DoDataExchange then moves
// values both ways and ValidateData judges the members, so a saving exchange has to come first or
// old values are checked. The liquid panel reads the document's transient setting once, at
// construction; the gas panel needs no document.
IMPLEMENT_DYNAMIC(CPropPanelRGN_Liquid, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelRGN_Gas, CDlgPanelBase)

namespace
{
constexpr UINT IDS_GREATER_THAN_ZERO = 476;
constexpr int IDS_VISCOSITY_VS_T = 1794;
constexpr int IDS_COLUMN_MU = 1795;

// Pairs a label control with the unit it shows. The row count has to match m_labels, because
// OnInitDialog indexes this table by position without checking its end.
constexpr std::pair<int, int> kLiquidLabels[] = {{10167, kUnitViscosityDynamic},
                                                 {10201, kUnitThermalConductivity},
                                                 {10176, kUnitHeatCapacity},
                                                 {10165, kUnitDensity}};
constexpr std::pair<int, int> kGasLabels[] = {{10188, kUnitMolecularMass},
                                              {10178, kUnitHeatCapacity}};
// The heat capacity's unit label and its edit, which are enabled only for a transient run; -1
// closes the list.
constexpr int kTransientIds[] = {10176, 10175, -1};

/// A table, or a constant above 0.
BOOL CheckTableOrPositive(CDlgPanelBase* panel, const CDependentPropEdit& binder, int id)
{
    // A table passes without a look at its points, which are left to the point validator set in
    // the constructor. Of constants, 0.001 passes and 0.0 does not; NaN fails too, since it
    // compares false.
    if (binder.m_pProp->IsDependent() || binder.m_pProp->GetIndependentValue() > 0.0)
        return TRUE;
    ReportErrorAndFocus(panel, IDS_GREATER_THAN_ZERO, id);
    return FALSE;
}
} // namespace

CPropPanelRGN_Liquid::CPropPanelRGN_Liquid(IModelDocument* document)
    : CDlgPanelBase(false), m_bTransient(TThermalSettings::Read(document).transient)
{
    m_nIDTemplate = kTemplate;
    m_viscosity.Attach(this, IDC_VISCOSITY, IDC_VISCOSITY_TABLE, document, kUnitViscosityDynamic,
                       0);
    m_viscosity.EnableTable(IDS_VISCOSITY_VS_T, IDS_COLUMN_MU, IDS_COLUMN_T, kUnitTemperature,
                            false);
    m_density.Attach(this, IDC_DENSITY, IDC_DENSITY_TABLE, document, kUnitDensity, 0);
    m_density.EnableTable(IDS_DENSITY_VS_T, IDS_COLUMN_RHO, IDS_COLUMN_T, kUnitTemperature,
                          false);
    for (CDependentPropEdit* binder : {&m_viscosity, &m_density})
    {
        (void)AddCmdTarget(binder);
        binder->m_pfnValidatePoint = &ValidatePositiveTablePoint;
        // CheckTableOrPositive follows this pointer without a null test, so it must be set before
        // validation. It leads into the binder itself, so a member-wise copy of a binder would
        // still refer to the original's value.
        binder->m_pProp = &binder->m_value;
    }
}

CPropPanelRGN_Liquid::~CPropPanelRGN_Liquid() = default;

BOOL CPropPanelRGN_Liquid::OnInitDialog()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLiquidLabels[i].first, kLiquidLabels[i].second, GetUnitsTable(),
                         GetHostListener());
    EnableDlgItems(GetSafeHwnd(), kTransientIds, m_bTransient);
    for (CDependentPropEdit* binder : {&m_viscosity, &m_density})
    {
        binder->BuildMessageMap();
        binder->Enable(TRUE, FALSE);
    }
    return CDlgPanelBase::OnInitDialog();
}

void CPropPanelRGN_Liquid::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity, false);
    DDX_UnitDouble(pDX, IDC_CONDUCTIVITY, m_conductivity, units, kUnitThermalConductivity,
                   false);
    // The || stops at the first binder that refuses, so a bad viscosity leaves the density
    // unexchanged in this pass. Fail is how a binder's false result reaches the caller of
    // UpdateData.
    if (!m_viscosity.Exchange(pDX->m_bSaveAndValidate) ||
        !m_density.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
}

BOOL CPropPanelRGN_Liquid::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The && chain ends at the first failure, so one attempt stops at one field: conductivity,
    // heat capacity, viscosity, then density.
    return ValidateGreaterOrEqual(m_conductivity, 0.0, units, kUnitThermalConductivity, this,
                                  IDC_CONDUCTIVITY, false) &&
           ValidateGreater(m_heatCapacity, 0.0, units, kUnitHeatCapacity, this,
                           IDC_HEAT_CAPACITY, false) &&
           CheckTableOrPositive(this, m_viscosity, IDC_VISCOSITY) &&
           CheckTableOrPositive(this, m_density, IDC_DENSITY);
}

void CPropPanelRGN_Liquid::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

CPropPanelRGN_Gas::CPropPanelRGN_Gas() : CDlgPanelBase(false)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelRGN_Gas::~CPropPanelRGN_Gas() = default;

BOOL CPropPanelRGN_Gas::OnInitDialog()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kGasLabels[i].first, kGasLabels[i].second, GetUnitsTable(),
                         GetHostListener());
    return CDlgPanelBase::OnInitDialog();
}

void CPropPanelRGN_Gas::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Check(pDX, IDC_MONATOMIC, m_bMonatomic);
    // Diameter, energy and humidity are exchanged without a units table, so the number typed is
    // the number stored. Mass and heat capacity depend on units, matching kGasLabels.
    DDX_Text(pDX, IDC_COLLISION_DIAMETER, m_collisionDiameter);
    DDX_Text(pDX, IDC_ENERGY, m_energy);
    DDX_Text(pDX, IDC_HUMIDITY, m_humidity);
    DDX_UnitDouble(pDX, IDC_MOLECULAR_MASS, m_molecularMass, units, kUnitMolecularMass, false);
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity, false);
}

BOOL CPropPanelRGN_Gas::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Values without a unit pass a null table and unit 0. Humidity needs two tests to close its
    // range: 0 and 100 pass both, while 100.5 passes the first and is stopped by the second.
    return ValidateGreater(m_molecularMass, 0.0, units, kUnitMolecularMass, this,
                           IDC_MOLECULAR_MASS, false) &&
           ValidateGreater(m_heatCapacity, 0.0, units, kUnitHeatCapacity, this,
                           IDC_HEAT_CAPACITY, false) &&
           ValidateGreater(m_energy, 0.0, nullptr, 0, this, IDC_ENERGY, false) &&
           ValidateGreater(m_collisionDiameter, 0.0, nullptr, 0, this, IDC_COLLISION_DIAMETER,
                           false) &&
           ValidateGreaterOrEqual(m_humidity, 0.0, nullptr, 0, this, IDC_HUMIDITY, false) &&
           ValidateLessOrEqual(m_humidity, 100.0, nullptr, 0, this, IDC_HUMIDITY, false);
}

void CPropPanelRGN_Gas::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}
