// The cooling pipe's dialog.
#include "dialogs/properties/CPropDlgCLP.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/materials/CMaterialLiquid.h"
#include "model/IModelDocument.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/props/CProps_CLP.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CNodeObj.h"

#include "platform/window/DDX.h"

#include <cmath>
#include <utility>

using namespace thermal;

// Edits a cooling pipe's coolant data and end temperatures in member copies of the property set.
// The flow rate is the stored quantity; the velocity is derived from it through a factor fixed in
// the constructor, and the two change handlers keep both fields in step as the user types.
// ApplyData writes the members to the set once the base class has saved and validated them, and
// RevertData restores the opening state if Apply was used. The material pick changes the members
// and fields alone, so it too waits for ApplyData.
IMPLEMENT_DYNAMIC(CPropDlgCLP, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgCLP, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgCLP::IDC_INLET_ON, OnInletOn)
    ON_BN_CLICKED(CPropDlgCLP::IDC_OUTLET_ON, OnOutletOn)
    ON_EN_CHANGE(CPropDlgCLP::IDC_FLOW_RATE, OnFlowRateChange)
    ON_EN_CHANGE(CPropDlgCLP::IDC_VELOCITY, OnVelocityChange)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
END_MESSAGE_MAP()

namespace
{
// Entry i belongs to m_labels[i], and OnInitDialog indexes this table up to the size of that
// array. A label added or removed here needs the array's size of 7 changed with it.
constexpr std::pair<int, int> kLabels[] = {
    {10455, kUnitVolumetricFlowRate}, {10496, kUnitVelocity},
    {10364, kUnitDensity},            {10399, kUnitHeatCapacity},
    {10470, kUnitThermalConductivity}, {10480, kUnitTemperature},
    {10482, kUnitTemperature}};

// These indices are passed to the liquid's GetDoubleProperty and have to agree with its numbering.
constexpr int kPropConductivity = 1;
constexpr int kPropHeatCapacity = 5;
constexpr int kPropDensity = 6;
} // namespace

// The cast gives null for a document that takes no object edits, and the base then falls back to
// the active one. m_saved is built from the set here, before anything can be applied to it.
CPropDlgCLP::CPropDlgCLP(CProps_CLP& props, CNodeObj* component, IModelDocument* document,
                         CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_flowRate(props.GetFlowRate()), m_density(props.GetDensity()),
      m_heatCapacity(props.GetHeatCapacity()), m_conductivity(props.GetConductivity()),
      m_inlet(props.GetInletTemperature()), m_outlet(props.GetOutletTemperature()),
      m_bInletOn(props.GetInletTemperatureOn()), m_bOutletOn(props.GetOutletTemperatureOn())
{
    if (component)
    {
        const TPoint3D size = component->GetSize();
        // A section of 0.02 by 0.01 has an area of 0.0002 and a factor of 5000, so a flow rate of
        // 0.001 gives a velocity of 5. The finiteness test also keeps out areas so small that the
        // reciprocal overflows, such as 1e-310.
        const double area = size.x * size.y;
        // A pipe without a cross-section has no mean velocity: the factor stays 1 and the
        // two fields are not coupled through a division by zero.
        if (area > 0.0 && std::isfinite(1.0 / area))
            m_velocityFactor = 1.0 / area;
    }
    m_velocity = m_flowRate * m_velocityFactor;
}

CPropDlgCLP::~CPropDlgCLP() = default;

BOOL CPropDlgCLP::OnInitDialog()
{
    // The labels are bound before the base call, which updates their units.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(), this);
    SetWindowText(LoadKindName(m_props.GetTypeCode()));
    EnableDlgItem(GetSafeHwnd(), IDC_MATERIAL,
                  TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
    return CPropDlgBase::OnInitDialog();
}

void CPropDlgCLP::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_FLOW_RATE, m_flowRate, units, kUnitVolumetricFlowRate, false);
    // The velocity is written on loading and not read on saving, so the flow rate field alone
    // decides what is stored.
    if (!pDX->m_bSaveAndValidate)
    {
        m_velocity = m_flowRate * m_velocityFactor;
        SetDlgItemUnitDouble(this, IDC_VELOCITY, m_velocity, units, kUnitVelocity);
    }
    DDX_UnitDouble(pDX, IDC_DENSITY, m_density, units, kUnitDensity, false);
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity, false);
    DDX_UnitDouble(pDX, IDC_CONDUCTIVITY, m_conductivity, units, kUnitThermalConductivity, false);
    DDX_UnitDouble(pDX, IDC_INLET, m_inlet, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_OUTLET, m_outlet, units, kUnitTemperature, false);
    DDX_Check(pDX, IDC_INLET_ON, m_bInletOn);
    DDX_Check(pDX, IDC_OUTLET_ON, m_bOutletOn);
}

void CPropDlgCLP::OnInletOn()
{
    // Reads the button itself, because m_bInletOn holds the old state until the next save.
    const bool on = IsDlgButtonChecked(IDC_INLET_ON) == BST_CHECKED;
    EnableDlgItem(GetSafeHwnd(), IDC_INLET_LABEL, on);
    EnableDlgItem(GetSafeHwnd(), IDC_INLET, on);
}

void CPropDlgCLP::OnOutletOn()
{
    const bool on = IsDlgButtonChecked(IDC_OUTLET_ON) == BST_CHECKED;
    EnableDlgItem(GetSafeHwnd(), IDC_OUTLET_LABEL, on);
    EnableDlgItem(GetSafeHwnd(), IDC_OUTLET, on);
}

void CPropDlgCLP::OnFlowRateChange()
{
    // Writing to an edit control raises its change notice as well. Without the focus test the two
    // handlers would keep rewriting each other's field, including the one being typed in.
    if (!IsFocusedDlgItem(GetSafeHwnd(), IDC_FLOW_RATE))
        return;
    double flowRate = 0.0;
    // Text that does not read as a number, as can happen halfway through typing, leaves the
    // velocity as it was.
    if (GetDlgItemUnitDouble(this, IDC_FLOW_RATE, flowRate, GetUnitsTable(),
                             kUnitVolumetricFlowRate, false))
        SetDlgItemUnitDouble(this, IDC_VELOCITY, flowRate * m_velocityFactor, GetUnitsTable(),
                             kUnitVelocity);
}

void CPropDlgCLP::OnVelocityChange()
{
    if (!IsFocusedDlgItem(GetSafeHwnd(), IDC_VELOCITY))
        return;
    double velocity = 0.0;
    // The inverse of the step in OnFlowRateChange: with a factor of 5000, a velocity of 5 gives a
    // flow rate of 0.001. The result lands in the flow rate field, from which the next save takes
    // it.
    if (GetDlgItemUnitDouble(this, IDC_VELOCITY, velocity, GetUnitsTable(), kUnitVelocity,
                             false))
        SetDlgItemUnitDouble(this, IDC_FLOW_RATE, velocity / m_velocityFactor, GetUnitsTable(),
                             kUnitVolumetricFlowRate);
}

BOOL CPropDlgCLP::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The chain stops at the first value that fails, so later fields are not checked until it is
    // corrected. Both temperatures are checked whether or not their boxes are ticked.
    return ValidateGreaterOrEqual(m_flowRate, 0.0, units, kUnitVolumetricFlowRate, this,
                                  IDC_FLOW_RATE, false) &&
           ValidateGreater(m_heatCapacity, 0.0, units, kUnitHeatCapacity, this,
                           IDC_HEAT_CAPACITY, false) &&
           ValidateGreater(m_density, 0.0, units, kUnitDensity, this, IDC_DENSITY, false) &&
           ValidateGreater(m_conductivity, 0.0, units, kUnitThermalConductivity, this,
                           IDC_CONDUCTIVITY, false) &&
           ValidateGreater(m_inlet, 0.0, units, kUnitTemperature, this, IDC_INLET, false) &&
           ValidateGreater(m_outlet, 0.0, units, kUnitTemperature, this, IDC_OUTLET, false);
}

void CPropDlgCLP::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();
}

void CPropDlgCLP::ApplyData()
{
    m_props.SetFlowRate(m_flowRate);
    m_props.SetDensity(m_density);
    m_props.SetHeatCapacity(m_heatCapacity);
    m_props.SetConductivity(m_conductivity);
    m_props.SetInletTemperature(m_inlet);
    m_props.SetOutletTemperature(m_outlet);
    m_props.SetInletTemperatureOn(m_bInletOn);
    m_props.SetOutletTemperatureOn(m_bOutletOn);
}

void CPropDlgCLP::OnMaterial()
{
    // Fields that fail to read or validate stop the pick, since the liquid handed to the picker is
    // built from them.
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialLiquid liquid;
    // The liquid starts with the dialog's current values and no name; the last two properties have
    // no field here and are marked as not set.
    liquid.Init(CString(), m_conductivity, m_density, m_heatCapacity, kMaterialValueNotSet,
                kMaterialValueNotSet);
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(liquid, this))
        return;
    (void)UpdateData(TRUE);
    (void)liquid.GetDoubleProperty(kPropConductivity, &m_conductivity);
    (void)liquid.GetDoubleProperty(kPropHeatCapacity, &m_heatCapacity);
    (void)liquid.GetDoubleProperty(kPropDensity, &m_density);
    (void)UpdateData(FALSE);
}

void CPropDlgCLP::RevertData()
{
    // Before the first Apply the dialog has written nothing to the set, so there is nothing to
    // undo.
    if (IsApplied())
        m_saved.Restore();
}
