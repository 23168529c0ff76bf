// The cold plate's dialog.
#include "dialogs/properties/CPropDlgCPL.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/props/CProps_CPL.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/DDX.h"

#include <utility>

using namespace thermal;

// Edits a cold plate's property set through a working copy. The constructor loads the members from
// the set, DoDataExchange moves them to and from the controls, ValidateData checks them, and
// ApplyData writes them back. The coolant choice steers the rest: UpdateCoolant locks and fills
// density and heat capacity for water and glycol, and leaves them open for a custom coolant.
// Picking a material turns the coolant into a custom one. RevertData restores the copy saved at
// construction.
IMPLEMENT_DYNAMIC(CPropDlgCPL, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgCPL, CPropDlgBase)
    ON_CBN_SELCHANGE(CPropDlgCPL::IDC_COOLANT, OnCoolantChange)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
END_MESSAGE_MAP()

namespace
{
// Pairs of label control and unit. OnInitDialog indexes this table by the size of m_labels, so the
// two must keep the same length.
constexpr std::pair<int, int> kLabels[] = {{11344, kUnitResistivity},
                                           {10717, kUnitVolumetricFlowRate},
                                           {11465, kUnitTemperature},
                                           {10364, kUnitDensity},
                                           {11418, kUnitHeatCapacity}};

// Property numbers that OnMaterial passes to GetDoubleProperty to read the picked liquid.
constexpr int kPropHeatCapacity = 5;
constexpr int kPropDensity = 6;

bool IsFixedCoolant(int coolant)
{
    return coolant == COOLANT_WATER || coolant == COOLANT_GLYCOL;
}
} // namespace

CPropDlgCPL::CPropDlgCPL(CProps_CPL& props, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_resistivity(props.GetThermalResistivity()),
      m_nCoolant(props.GetCoolant()), m_flowRate(props.GetCoolantFlowRate()),
      m_inlet(props.GetCoolantTemperature()), m_density(props.GetCoolantDensity()),
      m_heatCapacity(props.GetCoolantHeatCapacity())
{
    // The coolant doubles as the combo box index, so a stored value outside the list is edited as
    // custom.
    if (m_nCoolant < COOLANT_WATER || m_nCoolant > COOLANT_CUSTOM)
        m_nCoolant = COOLANT_CUSTOM;
}

CPropDlgCPL::~CPropDlgCPL() = default;

BOOL CPropDlgCPL::OnInitDialog()
{
    SetWindowText(LoadKindName(m_props.GetTypeCode()));
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(), this);
    // Also runs for a custom coolant, so it relies on the call leaving both numbers alone in that
    // case.
    CProps_CPL::GetCoolantProperties(m_nCoolant, m_density, m_heatCapacity);
    EnableDlgItem(GetSafeHwnd(), IDC_MATERIAL,
                  TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
    CPropDlgBase::OnInitDialog();
    // Has to follow the base initialisation, because it reads the selection back from the combo
    // box.
    UpdateCoolant();
    return TRUE;
}

void CPropDlgCPL::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_RESISTIVITY, m_resistivity, units, kUnitResistivity, false);
    DDX_CBIndex(pDX, IDC_COOLANT, m_nCoolant);
    DDX_UnitDouble(pDX, IDC_FLOW_RATE, m_flowRate, units, kUnitVolumetricFlowRate, false);
    DDX_UnitDouble(pDX, IDC_INLET, m_inlet, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_DENSITY, m_density, units, kUnitDensity, false);
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity, false);
}

// Asks the combo box rather than m_nCoolant, since a selection change arrives before any data
// exchange has updated the member. With nothing selected CB_GETCURSEL gives -1, which counts as
// custom.
void CPropDlgCPL::UpdateCoolant()
{
    const int coolant = static_cast<int>(
        GetDlgItem(IDC_COOLANT) ? GetDlgItem(IDC_COOLANT)->SendMessage(CB_GETCURSEL, 0, 0)
                                : m_nCoolant);
    const bool custom = !IsFixedCoolant(coolant);
    EnableDlgItem(GetSafeHwnd(), IDC_DENSITY, custom);
    EnableDlgItem(GetSafeHwnd(), IDC_HEAT_CAPACITY, custom);
    // The fields keep the numbers they show: going from water to custom starts from water's
    // density and heat capacity.
    if (custom)
        return;
    double density = 0.0;
    double heatCapacity = 0.0;
    CProps_CPL::GetCoolantProperties(coolant, density, heatCapacity);
    SetDlgItemUnitDouble(this, IDC_DENSITY, density, GetUnitsTable(), kUnitDensity);
    SetDlgItemUnitDouble(this, IDC_HEAT_CAPACITY, heatCapacity, GetUnitsTable(),
                         kUnitHeatCapacity);
}

void CPropDlgCPL::OnCoolantChange()
{
    UpdateCoolant();
}

// Tests the members, not the controls, so UpdateData(TRUE) must come first. The chain stops at the
// first value refused.
BOOL CPropDlgCPL::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    return ValidateGreater(m_resistivity, 0.0, units, kUnitResistivity, this, IDC_RESISTIVITY,
                           false) &&
           ValidateGreater(m_density, 0.0, units, kUnitDensity, this, IDC_DENSITY, false) &&
           ValidateGreater(m_heatCapacity, 0.0, units, kUnitHeatCapacity, this,
                           IDC_HEAT_CAPACITY, false) &&
           ValidateGreater(m_flowRate, 0.0, units, kUnitVolumetricFlowRate, this, IDC_FLOW_RATE,
                           false) &&
           ValidateGreater(m_inlet, 0.0, units, kUnitTemperature, this, IDC_INLET, false);
}

void CPropDlgCPL::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();
}

void CPropDlgCPL::ApplyData()
{
    m_props.SetCoolant(m_nCoolant);
    // For water and glycol this replaces what came through the edit fields, so the set gets the
    // coolant's own numbers and not their displayed text.
    CProps_CPL::GetCoolantProperties(m_nCoolant, m_density, m_heatCapacity);
    m_props.SetThermalResistivity(m_resistivity);
    m_props.SetCoolantFlowRate(m_flowRate);
    m_props.SetCoolantDensity(m_density);
    m_props.SetCoolantHeatCapacity(m_heatCapacity);
    m_props.SetCoolantTemperature(m_inlet);
}

void CPropDlgCPL::OnMaterial()
{
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialLiquid liquid;
    liquid.Init(CString(), kMaterialValueNotSet, m_density, m_heatCapacity, kMaterialValueNotSet,
                kMaterialValueNotSet);
    // A cancelled pick leaves the coolant and its numbers as they were.
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(liquid, this))
        return;
    (void)UpdateData(TRUE);
    (void)liquid.GetDoubleProperty(kPropHeatCapacity, &m_heatCapacity);
    (void)liquid.GetDoubleProperty(kPropDensity, &m_density);
    // Set after the second UpdateData(TRUE), which would otherwise put the combo box's old
    // selection back. UpdateData(FALSE) then moves the combo box to custom, and only after that
    // can UpdateCoolant read it and unlock the two fields.
    m_nCoolant = COOLANT_CUSTOM;
    (void)UpdateData(FALSE);
    UpdateCoolant();
}

void CPropDlgCPL::RevertData()
{
    // The set is written only by ApplyData, so before an Apply there is nothing to undo.
    if (IsApplied())
        m_saved.Restore();
}
