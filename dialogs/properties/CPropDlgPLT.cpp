// The plate's dialog: mode and panels, face values, tilt, material pick and caption.
#include "dialogs/properties/CPropDlgPLT.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/FlowSettings.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalModePanels.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/props/CProps_PLT.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <utility>

using namespace thermal;

// Carries a plate's thermal settings from its property set into members and three panels, and back
// again on apply, and turns the tilt angle into the component's shape and size. OnInitDialog loads
// the members before the base class fills the fields; DoDataExchange moves values between members
// and controls, ValidateData checks them and ApplyData writes them to the set. The mode index
// decides which panel is shown and whether the caption carries a material name. The state kept at
// opening serves two ends: RevertData restores from it, and the change tests compare with it to
// decide which notices go out.
IMPLEMENT_DYNAMIC(CPropDlgPLT, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgPLT, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgPLT::IDC_ENABLE_EMISSIVITY, OnEmissivityCheck)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
    ON_CBN_SELCHANGE(CPropDlgPLT::IDC_MODE, OnModeChange)
END_MESSAGE_MAP()

namespace
{
constexpr int IDC_ROUGHNESS_PLUS_LABEL = 10461;
constexpr int IDC_ROUGHNESS_MINUS_LABEL = 10459;
constexpr int IDC_ANGLE_LABEL = 11563;
constexpr int IDC_SOLAR_LABEL = 11240;

// Rows pair by index with m_labels: OnInitDialog binds label i to row i, so this table and that
// array must keep the same length.
constexpr std::pair<int, int> kLabels[] = {
    {IDC_ROUGHNESS_PLUS_LABEL, kUnitSurfaceRoughness},
    {IDC_ROUGHNESS_MINUS_LABEL, kUnitSurfaceRoughness},
    {IDC_ANGLE_LABEL, flow::kUnitAngle},
};

// Control lists (-1 ends a list).
constexpr int kEmissivityIds[] = {10376, 10377, 10374, 10375, -1};
constexpr int kRoughnessIds[] = {10460, 10461, 10458, 10459, -1};
constexpr int kSolarIds[] = {11241, 11240, -1};

// Property indices of the picked materials.
constexpr int kPropConductivityX = 2;
// The Y conductivity is not read from a picked solid, because the plate uses one in-plane value
// for both x and y.
constexpr int kPropConductivityZ = 4;
constexpr int kPropEmissivity = 13;
constexpr int kPropAbsorptivity = 14;

/// A tilt of a right angle or more stands the plate on its edge: refused.
constexpr double kMaxTilt = 1.5707963267948966;

// A plain range test: it holds only while the three modes have consecutive values, with the fixed
// temperature lowest and the cold plate highest.
bool IsValidMode(int mode)
{
    return mode >= SOLID_FIXED_TEMPERATURE && mode <= SOLID_COLD_PLATE;
}
} // namespace

// The conduction panel's variant is settled here, once: a non-null distributePower gives the panel
// with the power-distribution state. The rest of the dialog works through the base panel type and
// asks IsPowerVariant only to choose the template. The pointer is kept and written by ApplyData,
// so the caller's int must outlive the dialog.
CPropDlgPLT::CPropDlgPLT(CProps_PLT& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent, int* distributePower)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pComponent(component), m_pModelDocument(document),
      m_pDistributePower(distributePower), m_temperature(document, false),
      m_coldPlate(document, false)
{
    if (distributePower)
    {
        m_pHeatTransfer = std::make_unique<CPropPanelHeatTransferPLTPower>(document, false);
        m_pHeatTransfer->m_bDistributePower = *distributePower;
    }
    else
        m_pHeatTransfer = std::make_unique<CPropPanelHeatTransferPLT>(document, false);
    if (m_pComponent)
    {
        // Held from the start because ApplyTilt may replace the component's geometry, and
        // RevertData needs this same object to put back.
        m_originalShape = ObjRefHolder<CCompGeom>(m_pComponent->GetGeometry());
        m_originalSize = m_pComponent->GetSize();
    }
}

CPropDlgPLT::~CPropDlgPLT() = default;

// The x extent plays no part. A size of y = 3 and z = 4 gives atan2(4, 3), about 0.927 radians or
// 53.13 degrees; a flat plate with z = 0 and a positive y gives 0.
double CPropDlgPLT::TiltOfSize(const TPoint3D& size)
{
    return std::atan2(size.z, size.y);
}

// The order matters: members and panel values are loaded first, the panels are created next, and
// only then does the base class run. The steps after it, such as reading the angle back and
// enabling controls, need filled fields and existing windows.
BOOL CPropDlgPLT::OnInitDialog()
{
    const TFlowSettings flow = TFlowSettings::Read(m_pModelDocument);
    m_settings = flow.thermal;
    m_bRoughness = flow.wallRoughness;

    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(), this);
    // A mode outside the three (a damaged file) shows the conduction panel; OK stores it.
    m_nMode = IsValidMode(m_props.GetType()) ? m_props.GetType() : SOLID_CONDUCTING;

    CPropPanelHeatTransferPLT& panel = *m_pHeatTransfer;
    panel.m_inPlane = m_props.GetConductivity(0);
    panel.m_throughPlane = m_props.GetConductivity(2);
    panel.m_power.Load(m_props.GetHeatSource());

    m_roughnessPlus = m_props.GetRoughnessPlus();
    m_roughnessMinus = m_props.GetRoughnessMinus();
    m_temperature.m_binder.m_value.Assign(m_props.GetFixedTemperature());
    // The binder points at its own m_value, not at the set's property, so edits stay in the dialog
    // until ApplyData assigns them back.
    m_temperature.m_binder.m_pProp = &m_temperature.m_binder.m_value;
    // Without the advanced radiation model the switch counts as on, whatever the set holds.
    // ApplyData then leaves the set's own switch alone.
    m_bEmissivityEnabled = !m_settings.advancedRadiation || m_props.IsEmissivityEnabled() ? 1 : 0;
    m_emissivityPlus = m_props.GetEmissivityPlus();
    m_emissivityMinus = m_props.GetEmissivityMinus();
    m_solarAbsorptivity = m_props.GetSolarAbsorptivity();
    m_angle = m_pComponent ? TiltOfSize(m_pComponent->GetSize()) : 0.0;
    m_coldPlate.m_inletTemperature = m_props.GetCoolantTemperature();
    m_coldPlate.m_resistance = m_props.GetCoolingResistance();
    m_coldPlate.m_flowRate = m_props.GetCoolantFlowRate();

    (void)panel.CreateOverControl(panel.IsPowerVariant() ? CPropPanelHeatTransferPLTPower::kTemplate
                                                         : CPropPanelHeatTransferPLT::kTemplate,
                                  IDC_PLACEHOLDER, this);
    (void)m_temperature.CreateOverControl(CPropPanelTemperature::kTemplate, IDC_PLACEHOLDER,
                                          this);
    (void)m_coldPlate.CreateOverControl(CPropPanelColdPlate::kTemplate, IDC_PLACEHOLDER, this);

    m_caption = LoadKindName(PROPS_PLT);
    EnableDlgItem(GetSafeHwnd(), IDC_MODE, m_settings.heatTransfer);
    // The baseline for EmissivityChanged, taken once the switch has been adjusted for the
    // radiation settings, so that adjustment alone does not count as a change.
    m_initialEmissivityPlus = m_emissivityPlus;
    m_initialEmissivityMinus = m_emissivityMinus;
    m_bInitialEmissivityEnabled = m_bEmissivityEnabled;

    CPropDlgBase::OnInitDialog();
    // What the field shows, read back as OK will read it.
    m_appliedAngle = m_angle;
    (void)GetDlgItemUnitDouble(this, IDC_ANGLE, m_appliedAngle, GetUnitsTable(),
                               flow::kUnitAngle, false);
    RefreshCaption();
    ShowModePanel();
    OnEmissivityCheck();
    EnableDlgItems(GetSafeHwnd(), kRoughnessIds, m_bRoughness);
    EnableDlgItems(GetSafeHwnd(), kSolarIds, m_settings.solar);
    // Without a component there is nothing to tilt.
    EnableDlgItem(GetSafeHwnd(), IDC_ANGLE, m_pComponent != nullptr);
    EnableDlgItem(GetSafeHwnd(), IDC_ANGLE_LABEL, m_pComponent != nullptr);
    EnableDlgItem(GetSafeHwnd(), IDC_MATERIAL,
                  TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
    return TRUE;
}

void CPropDlgPLT::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_CBIndex(pDX, IDC_MODE, m_nMode);
    DDX_UnitDouble(pDX, IDC_ROUGHNESS_PLUS, m_roughnessPlus, units, kUnitSurfaceRoughness, false);
    DDX_UnitDouble(pDX, IDC_ROUGHNESS_MINUS, m_roughnessMinus, units, kUnitSurfaceRoughness,
                   false);
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_bEmissivityEnabled);
    DDX_Double(pDX, IDC_EMISSIVITY_PLUS, m_emissivityPlus, false);
    DDX_Double(pDX, IDC_EMISSIVITY_MINUS, m_emissivityMinus, false);
    DDX_Double(pDX, IDC_SOLAR, m_solarAbsorptivity, false);
    DDX_UnitDouble(pDX, IDC_ANGLE, m_angle, units, flow::kUnitAngle, false);
    // All three panels are exchanged, not just the shown one, so what was typed in a panel
    // survives a change of mode. The window tests skip a panel that has not been created.
    if (m_pHeatTransfer->GetSafeHwnd())
        DDX_Panel(pDX, *m_pHeatTransfer);
    if (m_temperature.GetSafeHwnd())
        DDX_Panel(pDX, m_temperature);
    if (m_coldPlate.GetSafeHwnd())
        DDX_Panel(pDX, m_coldPlate);
}

// Made afresh on each call and holding plain pointers to this dialog's own panels, so the result
// must not outlive the dialog.
TThermalModePanels CPropDlgPLT::ModePanels()
{
    return {&m_temperature, m_pHeatTransfer.get(), &m_coldPlate};
}

CDlgPanelBase* CPropDlgPLT::GetShownPanel()
{
    return ModePanels().Of(m_nMode);
}

void CPropDlgPLT::ShowModePanel()
{
    ModePanels().Show(m_nMode);
}

// The helper's result goes back into the member because ValidateData, ApplyData and
// EmissivityChanged read the member, not the check box.
void CPropDlgPLT::OnEmissivityCheck()
{
    m_bEmissivityEnabled =
        UpdateEmissivityControls(*this, m_settings, IDC_ENABLE_EMISSIVITY, kEmissivityIds);
}

// A mode change counts only if all the fields pass. The panel and caption follow the new mode on
// success; otherwise the old panel stays.
void CPropDlgPLT::OnModeChange()
{
    // Saved before UpdateData, which overwrites m_nMode with the combo box's new selection.
    const int old = m_nMode;
    if (UpdateData(TRUE) && ValidateData())
    {
        ShowModePanel();
        RefreshCaption();
        return;
    }
    // Putting the old index back and refreshing the fields returns the combo box to the mode whose
    // panel is still showing.
    m_nMode = old;
    (void)UpdateData(FALSE);
}

// Stops at the first value that fails. Emissivity, solar absorptivity and roughness are checked
// only where the settings make them count, so a stored value in a field of no effect cannot block
// OK.
BOOL CPropDlgPLT::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    if (m_settings.radiation && (m_bEmissivityEnabled || !m_settings.advancedRadiation))
    {
        // Both limits are excluded for each face: 0.9 passes, while 0 and 1 are refused. The solar
        // absorptivity below accepts both ends.
        for (const auto& [value, id] : {std::pair{m_emissivityPlus, IDC_EMISSIVITY_PLUS},
                                        std::pair{m_emissivityMinus, IDC_EMISSIVITY_MINUS}})
            if (!ValidateGreater(value, 0.0, nullptr, 0, this, id, false) ||
                !ValidateLess(value, 1.0, nullptr, 0, this, id, false))
                return FALSE;
    }
    if (m_settings.solar &&
        (!ValidateGreaterOrEqual(m_solarAbsorptivity, 0.0, nullptr, 0, this, IDC_SOLAR, false) ||
         !ValidateLessOrEqual(m_solarAbsorptivity, 1.0, nullptr, 0, this, IDC_SOLAR, false)))
        return FALSE;
    if (m_bRoughness &&
        (!ValidateGreaterOrEqual(m_roughnessPlus, 0.0, units, kUnitSurfaceRoughness, this,
                                 IDC_ROUGHNESS_PLUS, false) ||
         !ValidateGreaterOrEqual(m_roughnessMinus, 0.0, units, kUnitSurfaceRoughness, this,
                                 IDC_ROUGHNESS_MINUS, false)))
        return FALSE;
    // Hidden panels are checked too, since ApplyData stores the values of all three whatever the
    // mode.
    if (!m_pHeatTransfer->ValidateData() || !m_temperature.ValidateData() ||
        !m_coldPlate.ValidateData())
        return FALSE;
    // Zero is allowed and means flat. Staying below a right angle keeps the cosine in ApplyTilt
    // positive, so a plate with any length keeps a y extent above zero.
    return ValidateGreaterOrEqual(m_angle, 0.0, units, flow::kUnitAngle, this, IDC_ANGLE,
                                  false) &&
           ValidateLess(m_angle, kMaxTilt, units, flow::kUnitAngle, this, IDC_ANGLE, false);
}

void CPropDlgPLT::UpdateUnitLabels()
{
    // A label without a window is skipped, so this may be called before OnInitDialog has bound
    // them.
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
    m_pHeatTransfer->UpdateUnitLabels();
    m_temperature.UpdateUnitLabels();
    m_coldPlate.UpdateUnitLabels();
}

void CPropDlgPLT::ApplyData()
{
    // The combo box has an item for every mode; a mode that is none of them is never stored.
    if (IsValidMode(m_nMode))
        m_props.SetType(m_nMode);
    m_props.SetRoughnessPlus(m_roughnessPlus);
    m_props.SetRoughnessMinus(m_roughnessMinus);
    const CPropPanelHeatTransferPLT& panel = *m_pHeatTransfer;
    // The in-plane value fills both the x and y conductivities; OnInitDialog reads back only
    // components 0 and 2, so a set with a different y value loses it here.
    m_props.SetConductivity(panel.m_inPlane, panel.m_inPlane, panel.m_throughPlane);
    m_props.GetHeatSource().CopyFrom(panel.m_power.GetHeatSource());

    m_props.SetCoolantTemperature(m_coldPlate.m_inletTemperature);
    m_props.SetCoolingResistance(m_coldPlate.m_resistance);
    m_props.SetCoolantFlowRate(m_coldPlate.m_flowRate);
    m_props.GetFixedTemperature().Assign(m_temperature.m_binder.m_value);
    // Written only under the advanced model: otherwise the member was forced to 1 on loading, and
    // storing it would wipe out a switch the set holds as off.
    if (m_settings.advancedRadiation)
        m_props.SetEmissivityEnabled(m_bEmissivityEnabled);
    m_props.SetEmissivityPlus(m_emissivityPlus);
    m_props.SetEmissivityMinus(m_emissivityMinus);
    m_props.SetSolarAbsorptivity(m_solarAbsorptivity);
    if (m_pDistributePower)
        *m_pDistributePower = panel.m_bDistributePower;
    ApplyTilt();
}

// Turns the plate about x while keeping its length across the tilt, so repeated changes of angle
// neither stretch nor shrink it. It does nothing without a component or a geometry.
void CPropDlgPLT::ApplyTilt()
{
    if (!m_pComponent || !m_pComponent->GetGeometry())
        return;
    // The field shows the angle rounded: an angle not edited since it was shown (or last
    // applied) must not reshape the plate by that rounding.
    if (m_angle == m_appliedAngle)
        return;
    // Remembered at once, so a second Apply with the same angle leaves the component untouched.
    m_appliedAngle = m_angle;
    const TPoint3D size = m_pComponent->GetSize();
    // The length along the slope, whatever the present tilt. With y = 0.3 and z = 0.4 it is 0.5;
    // an angle of 30 degrees then gives y = 0.433 and z = 0.25, and going back to 0 gives y = 0.5
    // and z = 0.
    const double length = std::hypot(size.y, size.z);
    if (m_angle > 0.0)
    {
        // Only a flat rectangle needs a new shape; a plate that is already a baffle keeps its
        // geometry and just gets the new size.
        if (m_pComponent->GetGeometry()->GetGeomCode() == GEOM_RECT)
        {
            if (CCompGeom* baffle = CreateCompGeom(GEOM_BAFFLE))
                m_pComponent->SetGeometry(baffle);
        }
        m_pComponent->SetSize(
            TPoint3D{size.x, length * std::cos(m_angle), length * std::sin(m_angle)});
        return;
    }
    // Laid back flat: the tilted plate becomes the flat rectangle it was made from.
    if (m_pComponent->GetGeometry()->GetGeomCode() == GEOM_BAFFLE)
    {
        if (CCompGeom* rect = CreateCompGeom(GEOM_RECT))
            m_pComponent->SetGeometry(rect);
    }
    m_pComponent->SetSize(TPoint3D{size.x, length, 0.0});
}

// Has work to do only after an Apply, since until then the edits live in the dialog's members.
// Shape and size are touched only if they differ from those at opening.
void CPropDlgPLT::RevertData()
{
    if (!IsApplied())
        return;
    m_saved.Restore();
    if (m_pComponent && GeometryChanged())
    {
        m_pComponent->SetGeometry(m_originalShape.Get());
        m_pComponent->SetSize(m_originalSize);
    }
}

bool CPropDlgPLT::EmissivityChanged() const
{
    return m_emissivityPlus != m_initialEmissivityPlus ||
           m_emissivityMinus != m_initialEmissivityMinus ||
           m_bEmissivityEnabled != m_bInitialEmissivityEnabled;
}

// Shapes are compared by address, not by kind. A plate tilted, applied, then laid flat and applied
// again has a newly made rectangle, so it counts as changed even when its size is the same as
// before.
bool CPropDlgPLT::GeometryChanged() const
{
    if (!m_pComponent)
        return false;
    const TPoint3D size = m_pComponent->GetSize();
    return m_pComponent->GetGeometry() != m_originalShape.Get() || size.x != m_originalSize.x ||
           size.y != m_originalSize.y || size.z != m_originalSize.z;
}

// Notices go out on commit only, ahead of the base class's own ending; a cancelled edit sends none
// from here. GetObjectEditHints reports the same two conditions as combined bits.
void CPropDlgPLT::EndObjectEdit(BOOL commit)
{
    if (commit && EmissivityChanged())
        TRegistry<IPropDialogHost>::Get().UpdateAll(kHintElementsStale);
    if (commit && GeometryChanged())
        SendObjectEditHints(m_pModelDocument, m_pComponent, kHintMoved);
    CPropDlgBase::EndObjectEdit(commit);
}

std::uint64_t CPropDlgPLT::GetObjectEditHints() const
{
    return (EmissivityChanged() ? kHintElementsStale : 0) | (GeometryChanged() ? kHintMoved : 0);
}

// Returns early until the caption text is loaded and the window exists. The name stays empty in
// the other two modes; in conduction mode a set of conductivities that matches no solid shows the
// text for unknown.
void CPropDlgPLT::RefreshCaption()
{
    if (m_caption.IsEmpty() || !GetSafeHwnd())
        return;
    CString name;
    if (m_nMode == SOLID_CONDUCTING)
    {
        const CPropPanelHeatTransferPLT& panel = *m_pHeatTransfer;
        // Density and heat capacity 0: only the conductivities are compared.
        name = TRegistry<IPropDialogHost>::Get().FindSolidName(
            panel.m_inPlane, panel.m_inPlane, panel.m_throughPlane, 0.0, 0.0);
        if (name.IsEmpty())
            name = LoadResString(IDS_UNKNOWN);
    }
    SetCaptionWithName(*this, m_caption, name);
}

// Current entries must pass validation first, as they seed the solid and surface given to the
// picker. Only the parts reported as chosen are copied back, so picking just a surface leaves the
// conductivities alone.
void CPropDlgPLT::OnMaterial()
{
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CPropPanelHeatTransferPLT& panel = *m_pHeatTransfer;
    CMaterialSolid solid;
    solid.Init(CString(), panel.m_inPlane, panel.m_inPlane, panel.m_throughPlane, 0.0, 0.0,
               kMaterialCategoryOthers);
    CMaterialSurface surface;
    // The picker's surface holds a single emissivity, so the plus face stands for both.
    surface.Init(CString(), m_emissivityPlus, m_solarAbsorptivity);
    bool solidChosen = false;
    bool surfaceChosen = false;
    if (!TRegistry<IPropDialogHost>::Get().PickMaterialAndSurface(solid, surface, solidChosen,
                                                                  surfaceChosen, this))
        return;
    (void)UpdateData(TRUE);
    if (solidChosen)
    {
        (void)solid.GetDoubleProperty(kPropConductivityX, &panel.m_inPlane);
        (void)solid.GetDoubleProperty(kPropConductivityZ, &panel.m_throughPlane);
        // Called while the new pair is in the members but not yet in the fields; ApplyIsotropic
        // follows once the fields have been refreshed.
        panel.SetIsotropicFromValues();
    }
    if (surfaceChosen)
    {
        (void)surface.GetDoubleProperty(kPropEmissivity, &m_emissivityPlus);
        // One picked surface covers both faces: an emissivity of 0.8 replaces the minus face's
        // value too, even if the two differed.
        m_emissivityMinus = m_emissivityPlus;
        (void)surface.GetDoubleProperty(kPropAbsorptivity, &m_solarAbsorptivity);
    }
    (void)UpdateData(FALSE);
    if (solidChosen)
        panel.ApplyIsotropic();
    RefreshCaption();
}
