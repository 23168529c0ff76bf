// The axial fan's dialog and its two pages.
#include "dialogs/parametric/CFanHubShroudDlg.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/PickLibraryObject.h"
#include "dialogs/properties/RangeValidation.h"

#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/CFanHubShroudObj.h"

#include "document/CSorvikDoc.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/library/CObjLib.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSolid.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_PLT.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace
{
constexpr int kUnitAngularVelocity = 2;
constexpr int kUnitConductivity = 20;
constexpr int kFanCurveId = 358;
/// The material property that is the thermal conductivity.
constexpr int kMaterialConductivityProperty = 2;
constexpr double kHalfPi = 1.5707963267948966;
// The spacing of doubles just above 1.0. OnInitDialog lets an x or y direction component up to
// this size pass as rounding noise and refuses to open the dialog for a larger one.
constexpr double kLegacyDirection = 2.220446049250313e-16;

/// Per flow type: the check box's caption and the table's argument column and unit.
struct TAxialFlowType
{
    unsigned int captionId;
    int argumentColumnId;
    int argumentUnit;
};
// Indexed directly by the flow type, so the row order must match the FLOW_SPEC values and the 0 to
// 3 guard in SetFlowType must match the row count. Type 3, for example, picks the last row, with
// the time column and the time unit.
constexpr TAxialFlowType kAxialFlowTypes[] = {
    {1773, flow::IDS_COLUMN_DP, flow::kUnitPressure},
    {1808, flow::IDS_COLUMN_DP, flow::kUnitPressure},
    {1809, flow::IDS_COLUMN_DT, flow::kUnitTemperature},
    {1810, flow::IDS_COLUMN_TIME, flow::kUnitTime},
};

/// While the axial fan has failed: the flow inputs with their labels and the direction.
constexpr int kAxialFailedIds[] = {
    CFanOperatingBlock::IDC_SPEC_FLOW_RATE, CFanOperatingBlock::IDC_FLOW_RATE_LABEL,
    CFanOperatingBlock::IDC_SPEC_VELOCITY,  CFanOperatingBlock::IDC_VELOCITY_LABEL,
    CFanOperatingBlock::IDC_SPEC_RESTART,   CPropPanelFanHubLayout::IDC_DIRECTION_LABEL,
    CPropPanelFanHubLayout::IDC_DIRECTION,  -1};
constexpr int kSwirlIds[] = {CPropPanelFanHubLayout::IDC_ANGULAR_VELOCITY_LABEL,
                             CPropPanelFanHubLayout::IDC_ANGULAR_VELOCITY,
                             CPropPanelFanHubLayout::IDC_SLIP_FACTOR_LABEL,
                             CPropPanelFanHubLayout::IDC_SLIP_FACTOR, -1};
constexpr int kAxialSolarIds[] = {CPropPanelFanHubLayout::IDC_SOLAR,
                                  CPropPanelFanHubLayout::IDC_SOLAR_LABEL, -1};
constexpr int kInclinedIds[] = {CPropPanelFanHubShroud::IDC_ANGLE_LABEL,
                                CPropPanelFanHubShroud::IDC_ANGLE, -1};
constexpr int kHubShroudIds[] = {CPropPanelFanHubShroud::IDC_SHROUD_DEPTH_LABEL,
                                 CPropPanelFanHubShroud::IDC_SHROUD_DEPTH,
                                 CPropPanelFanHubShroud::IDC_SHROUD_CONDUCTIVITY_LABEL,
                                 CPropPanelFanHubShroud::IDC_SHROUD_CONDUCTIVITY,
                                 CPropPanelFanHubShroud::IDC_SHROUD_MATERIAL,
                                 CPropPanelFanHubShroud::IDC_HUB_DIAMETER_LABEL,
                                 CPropPanelFanHubShroud::IDC_HUB_DIAMETER,
                                 CPropPanelFanHubShroud::IDC_HUB_CONDUCTIVITY_LABEL,
                                 CPropPanelFanHubShroud::IDC_HUB_CONDUCTIVITY,
                                 CPropPanelFanHubShroud::IDC_HUB_MATERIAL,
                                 -1};

/// A plate set's first in-plane conductivity; 0 for another kind.
double PlateConductivity(const CModelProps* props)
{
    // The cast also gives null for a null pointer, so a layout without hub or shroud properties
    // reads as 0.
    const auto* plate = dynamic_cast<const CProps_PLT*>(props);
    return plate ? plate->GetConductivity(0) : 0.0;
}

void SetIsotropic(CModelProps* props, double conductivity)
{
    // One value goes to all three directions, as the page has a single field per part. Properties
    // of another kind are left as they are.
    if (auto* plate = dynamic_cast<CProps_PLT*>(props))
        plate->SetConductivity(conductivity, conductivity, conductivity);
}
} // namespace

// ---- Pages ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFanHubShroudPanel, CFanDialogPanel)

CFanHubShroudPanel::CFanHubShroudPanel(UINT templateId, CFanHubShroudDlg& owner)
    : CFanDialogPanel(templateId), m_owner(owner)
{
}

CFanHubShroudPanel::~CFanHubShroudPanel() = default;

CFanHubShroudLayout* CFanHubShroudPanel::Working() const
{
    // Asked of the dialog at each call and not cached. It can be null, so callers test it first.
    return m_owner.Working();
}

IMPLEMENT_DYNAMIC(CPropPanelFanHubLayout, CFanHubShroudPanel)

BEGIN_MESSAGE_MAP(CPropPanelFanHubLayout, CFanHubShroudPanel)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCurveChanged)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_FAILED, OnFailed)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_FLOW_RATE, OnFlowSpec)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_VELOCITY, OnFlowSpec)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_RESTART, OnFlowSpec)
    ON_BN_CLICKED(CPropPanelFanHubLayout::IDC_FLOW_TYPE, OnFlowTypeMenu)
    ON_EN_CHANGE(CFanOperatingBlock::IDC_VELOCITY, OnVelocityEdit)
END_MESSAGE_MAP()

CPropPanelFanHubLayout::CPropPanelFanHubLayout(CFanHubShroudDlg& owner, CProps_FAN& fan,
                                               IModelDocument* document)
    : CFanHubShroudPanel(kTemplate, owner), m_fan(fan), m_block(document)
{
    const CFanHubShroudLayout* layout = Working();
    // Without a working layout the block starts with a flow area of 0.
    m_block.Attach(*this, document, fan, layout ? layout->GetFlowArea() : 0.0, 1);
    const CProps_FANx::TValues& values = fan.Values();
    // Only the sign of z matters, and zero counts as the second entry: z = 0.5 gives index 0, z =
    // 0 gives index 1. ApplyData writes the index back as exactly 1.0 or -1.0.
    m_nDirection = values.m_flowDirection.z <= 0.0 ? 1 : 0;
    m_dAngularVelocity = values.m_dAngularVelocity;
    m_dSlipFactor = values.m_dSlipFactor;
    m_dSolarAbsorptivity = values.m_dSolarAbsorptivity;
    m_nFlowType = values.m_nFlowType;
    m_bSolar = m_block.Settings().thermal.heatTransfer && m_block.Settings().thermal.solar ? 1 : 0;
    // Another kind of document gives null; the page then works without hearing of moves and
    // resizes, and the destructor has nothing to undo.
    m_pListenedDoc = dynamic_cast<CSorvikDoc*>(document);
    if (m_pListenedDoc)
        (void)m_pListenedDoc->AddListener(this);
}

CPropPanelFanHubLayout::~CPropPanelFanHubLayout()
{
    // The document was given a pointer to this page, so it has to be taken back before the page
    // goes away.
    if (m_pListenedDoc)
        (void)m_pListenedDoc->RemoveListener(this);
}

CDependentPropImpl& CPropPanelFanHubLayout::FlowSlot(int type) const
{
    // The constant and the pressure curve share m_flowDp. The temperature curve is held in
    // m_flowT, which is not reachable through this return type, so callers must branch on that
    // type before calling.
    CProps_FANx::TValues& values = m_fan.Values();
    return type == CProps_FANx::FLOW_SPEC_TIME ? values.m_flowTransient : values.m_flowDp;
}

void CPropPanelFanHubLayout::StoreFlowSlot()
{
    // The reverse of the copy in SetFlowType: the temperature type uses the editor's m_objValue,
    // the others its m_value. The slot is chosen by the current m_nFlowType, so call this before
    // changing the type, or the old value lands in the new type's slot.
    if (m_nFlowType == CProps_FANx::FLOW_SPEC_TEMPERATURE)
        m_fan.Values().m_flowT.Assign(m_block.m_flowEdit.m_objValue);
    else
        FlowSlot(m_nFlowType).Assign(m_block.m_flowEdit.m_value);
}

void CPropPanelFanHubLayout::SetFlowType(bool first)
{
    // Protects the table lookup below: a stored type such as 7 or -1 is treated as constant.
    if (m_nFlowType < 0 || m_nFlowType > 3)
        m_nFlowType = CProps_FANx::FLOW_SPEC_CONSTANT;
    const TAxialFlowType& row = kAxialFlowTypes[m_nFlowType];
    CDependentPropEdit& flow = m_block.m_flowEdit;
    flow.EnableTable(kFanCurveId, flow::IDS_COLUMN_Q, row.argumentColumnId, row.argumentUnit, true);
    const bool constant = m_nFlowType == CProps_FANx::FLOW_SPEC_CONSTANT;
    if (constant)
    {
        // Done before the slot is copied into the editor below, so the editor starts from the slot
        // as this call leaves it.
        CDependentPropImpl& slot = m_fan.Values().m_flowDp;
        slot.SetIndependentValue(slot.GetIndependentValue());
    }
    if (m_nFlowType == CProps_FANx::FLOW_SPEC_TEMPERATURE)
    {
        flow.m_objValue.Assign(m_fan.Values().m_flowT);
        // The editor works on its own copy, and m_pProp must point at the member that was just
        // filled. The fan's slot stays unchanged until StoreFlowSlot copies the value back.
        flow.m_pProp = &flow.m_objValue;
    }
    else
    {
        flow.m_value.Assign(FlowSlot(m_nFlowType));
        flow.m_pProp = &flow.m_value;
    }
    // The type and the editor's value are already set at this point; the rest needs the controls,
    // which do not exist before the page is created.
    if (!GetSafeHwnd())
        return;
    if (!first)
        (void)flow.Exchange(FALSE);
    SetDlgItemText(CFanOperatingBlock::IDC_FLOW_CURVE, LoadResString(row.captionId));
    if (constant)
    {
        // For a constant the box stays checked but disabled, so a curve can be started only
        // through the type menu, which enables the box again.
        CheckDlgButton(CFanOperatingBlock::IDC_FLOW_CURVE, BST_CHECKED);
        EnableDlgItem(GetSafeHwnd(), CFanOperatingBlock::IDC_FLOW_CURVE, false);
    }
}

BOOL CPropPanelFanHubLayout::OnInitDialog()
{
    // The labels are bound before the base class's OnInitDialog runs, because that call refreshes
    // those already in the list. A label bound after it would not get this first refresh.
    BindLabel(IDC_ANGULAR_VELOCITY_LABEL, kUnitAngularVelocity);
    BindLabel(CFanOperatingBlock::IDC_TURBULENCE_LABEL, m_block.Settings().TurbulenceUnit());
    BindLabel(CFanOperatingBlock::IDC_FLOW_RATE_LABEL, flow::kUnitVolumetricFlowRate);
    BindLabel(CFanOperatingBlock::IDC_VELOCITY_LABEL, flow::kUnitVelocity);
    BindLabel(CFanOperatingBlock::IDC_POWER_LABEL, flow::kUnitPower);
    m_block.InitControls(*this, m_fan, false);
    if (m_directionCombo.SubclassDlgItem(IDC_DIRECTION, this))
    {
        // The entry order carries the meaning of m_nDirection: index 0 is written as z = 1.0 and
        // index 1 as z = -1.0. Swapping the two strings would reverse what the user picks.
        m_directionCombo.ResetContent();
        (void)m_directionCombo.InsertString(0, LoadResString(1989));
        (void)m_directionCombo.InsertString(1, LoadResString(1990));
        (void)m_directionCombo.SetCurSel(m_nDirection);
    }
    SetFlowType(true);
    UpdateControls();
    CFanHubShroudPanel::OnInitDialog();
    if (m_typeButton.SubclassDlgItem(IDC_FLOW_TYPE, this))
    {
        m_typeButton.SetType(FooButton::kDropDown);
        m_typeButton.SetBitmap(flow::IDB_TYPE_ARROW, RGB(255, 0, 255));
        m_typeButton.SetTextStyle(FooButton::kNoText);
    }
    return TRUE;
}

void CPropPanelFanHubLayout::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_CBIndex(pDX, IDC_DIRECTION, m_nDirection);
    // On loading, the editor is refilled from the fan's slot before the block shows it. An edit
    // not yet passed through StoreFlowSlot is therefore replaced, while the slot filled by
    // TakeLibraryFan comes into view here.
    if (!pDX->m_bSaveAndValidate)
        SetFlowType(false);
    // A refused block input fails the whole exchange, so the values below are not taken from the
    // controls either.
    if (!m_block.Exchange(pDX, units))
        pDX->Fail();
    DDX_UnitDouble(pDX, IDC_ANGULAR_VELOCITY, m_dAngularVelocity, units, kUnitAngularVelocity,
                   false);
    DDX_Double(pDX, IDC_SLIP_FACTOR, m_dSlipFactor, false);
    DDX_Double(pDX, IDC_SOLAR, m_dSolarAbsorptivity, false);
    // SetFlowType has set this state before the block's exchange; setting it again afterwards
    // keeps the box checked and disabled whatever that exchange did to it.
    if (!pDX->m_bSaveAndValidate && m_nFlowType == CProps_FANx::FLOW_SPEC_CONSTANT)
    {
        CheckDlgButton(CFanOperatingBlock::IDC_FLOW_CURVE, BST_CHECKED);
        EnableDlgItem(GetSafeHwnd(), CFanOperatingBlock::IDC_FLOW_CURVE, false);
    }
}

void CPropPanelFanHubLayout::UpdateControls()
{
    if (!GetSafeHwnd())
        return;
    const HWND page = GetSafeHwnd();
    const bool failed = m_block.m_bFailed != 0;
    // The block applies its general rules first. The calls after it narrow them for the axial fan,
    // so this order has to stay.
    m_block.UpdateControls(*this, kAxialFailedIds);
    // The type menu belongs to the flow rate input, which is flow spec 0; with velocity or restart
    // input there is no type to choose.
    EnableDlgItem(page, IDC_FLOW_TYPE, m_block.m_nFlowSpec == 0);
    if (m_nFlowType == CProps_FANx::FLOW_SPEC_CONSTANT)
        EnableDlgItem(page, CFanOperatingBlock::IDC_FLOW_CURVE, false);
    EnableDlgItems(page, kAxialSolarIds, !failed && m_bSolar);
    const TPoint3D& direction = m_fan.Values().m_flowDirection;
    // Swirl needs a flow exactly along z, so the test is against 0.0 without a tolerance.
    m_bSwirlApplies = direction.x == 0.0 && direction.y == 0.0 ? 1 : 0;
    if (m_bSwirlApplies)
    {
        EnableDlgItems(page, kSwirlIds, !failed);
    }
    else
    {
        // The text is cleared as well as disabled, because the next saving exchange reads the box:
        // m_dAngularVelocity then becomes 0.
        SetDlgItemText(IDC_ANGULAR_VELOCITY, "0");
        EnableDlgItems(page, kSwirlIds, false);
    }
}

BOOL CPropPanelFanHubLayout::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    if (!m_block.Validate(*this, units))
        return FALSE;
    // The slip factor is held to 0 to 100 and the solar absorptivity to 0 to 1, but each only when
    // its quantity applies. Otherwise an old value in a field that is out of use could block the
    // dialog.
    if (m_bSwirlApplies && !ValidateRangeWithUnits(m_dSlipFactor, 0.0, 100.0, nullptr,
                                                   flow::kUnitNone, this, IDC_SLIP_FACTOR, false))
        return FALSE;
    if (m_bSolar && !ValidateRangeWithUnits(m_dSolarAbsorptivity, 0.0, 1.0, nullptr,
                                            flow::kUnitNone, this, IDC_SOLAR, false))
        return FALSE;
    return TRUE;
}

void CPropPanelFanHubLayout::ApplyData()
{
    CProps_FANx::TValues& values = m_fan.Values();
    // The block writes the rate and its constant-or-curve type; the axial fan keeps its menu's
    // type and the slot of that type.
    const CDependentPropImpl keptDp(values.m_flowDp);
    // The order matters. The block's Write may replace m_flowDp and the type, so both are put back
    // first. StoreFlowSlot comes last because the constant and pressure types store into m_flowDp
    // as well; run earlier, its value would be overwritten by the kept copy. For a temperature or
    // time type the kept m_flowDp simply survives.
    m_block.Write(m_fan);
    values.m_flowDp.Assign(keptDp);
    values.m_nFlowType = m_nFlowType;
    StoreFlowSlot();
    values.m_dAngularVelocity = m_dAngularVelocity;
    values.m_dSlipFactor = m_dSlipFactor;
    values.m_dSolarAbsorptivity = m_dSolarAbsorptivity;
    values.m_flowDirection.z = m_nDirection == 0 ? 1.0 : -1.0;
}

void CPropPanelFanHubLayout::OnUpdate(const void* /*sender*/, std::uint64_t hints,
                                      CObject* /*object*/)
{
    // Other hints leave the flow area alone, so they are ignored.
    if (hints & kHintMoving)
        OnVelocityChange();
}

void CPropPanelFanHubLayout::OnVelocityChange()
{
    const CFanHubShroudLayout* layout = Working();
    if (layout)
        m_block.OnVelocityChange(*this, layout->GetFlowArea(), GetUnitsTable());
}

void CPropPanelFanHubLayout::OnVelocityEdit()
{
    // Windows also sends the change notification for text set by code, so the velocity that
    // OnFlowSpec fills in brings the flow rate up to date without a further call.
    OnVelocityChange();
}

void CPropPanelFanHubLayout::Reverse()
{
    // Both the member and the combo box change, since the next saving exchange reads the index
    // from the combo box and would restore the old direction. The fan itself is changed only by
    // ApplyData.
    m_nDirection = m_nDirection == 0 ? 1 : 0;
    if (m_directionCombo.GetSafeHwnd())
        (void)m_directionCombo.SetCurSel(m_nDirection);
}

void CPropPanelFanHubLayout::TakeLibraryFan(const CProps_FAN& fan)
{
    // Goes straight into the fan's slot, not the editor, because SetFlowType copies the slot into
    // the editor during the next loading exchange. The caller therefore has to run
    // UpdateData(FALSE) and then UpdateControls.
    m_fan.Values().m_flowDp.Assign(fan.Values().m_flowDp);
    m_nFlowType = fan.Values().m_nFlowType;
    m_block.m_powerEdit.m_value.Assign(fan.GetPower());
    // Points the power editor at its own value, so that what it shows is the library fan's power
    // copied on the line before.
    m_block.m_powerEdit.m_pProp = &m_block.m_powerEdit.m_value;
    m_block.m_nFlowSpec = 0;
    m_dAngularVelocity = fan.Values().m_dAngularVelocity;
}

void CPropPanelFanHubLayout::OnFailed()
{
    m_block.TakeFailed(*this);
    UpdateControls();
}

void CPropPanelFanHubLayout::OnFlowSpec()
{
    // Read before TakeFlowSpec, which updates m_nFlowSpec. The copy below needs to know that the
    // user came from the flow rate input; from another input the velocity field keeps its text.
    const int before = m_block.m_nFlowSpec;
    if (!m_block.TakeFlowSpec(*this))
        return;
    if (m_block.m_nFlowSpec == CProps_FANx::FLOW_INPUT_VELOCITY && before == 0)
    {
        // The velocity input starts from the velocity shown beside the flow rate.
        double shown = 0.0;
        if (GetDlgItemUnitDouble(this, CFanOperatingBlock::IDC_VELOCITY_SHOWN, shown,
                                 GetUnitsTable(), flow::kUnitVelocity, false))
            SetDlgItemUnitDouble(this, CFanOperatingBlock::IDC_VELOCITY, shown, GetUnitsTable(),
                                 flow::kUnitVelocity);
    }
    UpdateControls();
}

void CPropPanelFanHubLayout::ClickCurveBox(bool checked)
{
    // Setting a check box by code sends no click notification, so the editor's click handler is
    // called by hand to do what a user's click would do.
    CheckDlgButton(CFanOperatingBlock::IDC_FLOW_CURVE, checked ? BST_CHECKED : BST_UNCHECKED);
    m_block.m_flowEdit.OnCheckClicked();
}

void CPropPanelFanHubLayout::OnFlowTypeMenu()
{
    const UINT chosen = TRegistry<IPropDialogHost>::Get().TrackTypeMenu(
        IPropDialogHost::ETypeMenu::FlowRate, m_nFlowType,
        m_block.Settings().thermal.transient ? 1 : 0, &m_typeButton);
    // Zero means that the menu was closed without a choice, so nothing is stored or switched.
    if (chosen == 0)
        return;
    switch (chosen)
    {
    case ID_FLOW_CONSTANT:
        ClickCurveBox(false);
        // Stored while m_nFlowType still names the old type, and only then switched to constant.
        StoreFlowSlot();
        m_nFlowType = CProps_FANx::FLOW_SPEC_CONSTANT;
        SetFlowType(false);
        break;
    case ID_FLOW_DP_CURVE:
    case ID_FLOW_T_CURVE:
    case ID_FLOW_TRANSIENT:
        // Saves the value of the type being left first. Going from the pressure curve to the time
        // table, the editor's value goes to m_flowDp, then SetFlowType loads m_flowTransient.
        StoreFlowSlot();
        m_nFlowType = chosen == ID_FLOW_DP_CURVE  ? CProps_FANx::FLOW_SPEC_CURVE
                      : chosen == ID_FLOW_T_CURVE ? CProps_FANx::FLOW_SPEC_TEMPERATURE
                                                  : CProps_FANx::FLOW_SPEC_TIME;
        SetFlowType(false);
        // The constant type leaves the box disabled, so it is enabled before the simulated click.
        // SetFlowType has already given the editor the new type's columns and unit, which the
        // table opened by that click needs.
        EnableDlgItem(GetSafeHwnd(), CFanOperatingBlock::IDC_FLOW_CURVE, true);
        ClickCurveBox(true);
        // A table editor cancelled leaves the type at Constant.
        if (IsDlgButtonChecked(CFanOperatingBlock::IDC_FLOW_CURVE) != BST_CHECKED)
        {
            m_nFlowType = CProps_FANx::FLOW_SPEC_CONSTANT;
            SetFlowType(false);
        }
        break;
    default:
        return;
    }
    UpdateControls();
}

LRESULT CPropPanelFanHubLayout::OnCurveChanged(WPARAM wParam, LPARAM /*lParam*/)
{
    // The message can come from another property editor on the page; only the flow curve's box
    // concerns the flow type.
    if (static_cast<int>(wParam) != CFanOperatingBlock::IDC_FLOW_CURVE)
        return 0;
    // The edited curve is written to the fan at once, before Apply. RevertData accounts for this
    // by comparing the working layout with the saved one.
    StoreFlowSlot();
    const bool dependent = m_nFlowType == CProps_FANx::FLOW_SPEC_TEMPERATURE
                               ? m_fan.Values().m_flowT.IsDependent()
                               : FlowSlot(m_nFlowType).IsDependent();
    // A type without a table cannot stay selected: unchecking the box on a temperature curve
    // leaves m_flowT independent, so the type falls back to constant.
    if (m_nFlowType == CProps_FANx::FLOW_SPEC_CONSTANT || !dependent)
    {
        m_nFlowType = CProps_FANx::FLOW_SPEC_CONSTANT;
        SetFlowType(false);
    }
    return 0;
}

IMPLEMENT_DYNAMIC(CPropPanelFanHubShroud, CFanHubShroudPanel)

BEGIN_MESSAGE_MAP(CPropPanelFanHubShroud, CFanHubShroudPanel)
    ON_BN_CLICKED(CPropPanelFanHubShroud::IDC_INCLINED, OnInclinedFan)
    ON_BN_CLICKED(CPropPanelFanHubShroud::IDC_HUB_MATERIAL, OnHubMaterial)
    ON_BN_CLICKED(CPropPanelFanHubShroud::IDC_SHROUD_MATERIAL, OnShroudMaterial)
END_MESSAGE_MAP()

CPropPanelFanHubShroud::CPropPanelFanHubShroud(CFanHubShroudDlg& owner)
    : CFanHubShroudPanel(kTemplate, owner)
{
    // With no working layout the members keep their zero defaults. The fan sizes have no field
    // here; they serve only as the limit for the hub diameter.
    if (const CFanHubShroudLayout* layout = Working())
    {
        m_dFanSizeX = layout->FanSizeX;
        m_dFanSizeY = layout->FanSizeY;
        m_dAngle = layout->Angle;
        m_dHubDiameter = layout->HubDiameter;
        m_dShroudDepth = layout->ShroudDepth;
        m_bInclined = layout->Inclined ? 1 : 0;
        m_dHubConductivity = PlateConductivity(layout->HubProps.Get());
        m_dShroudConductivity = PlateConductivity(layout->ShroudProps.Get());
    }
}

CPropPanelFanHubShroud::~CPropPanelFanHubShroud() = default;

BOOL CPropPanelFanHubShroud::OnInitDialog()
{
    BindLabel(IDC_HUB_DIAMETER_LABEL, flow::kUnitLength);
    BindLabel(IDC_HUB_CONDUCTIVITY_LABEL, kUnitConductivity);
    BindLabel(IDC_SHROUD_DEPTH_LABEL, flow::kUnitLength);
    BindLabel(IDC_SHROUD_CONDUCTIVITY_LABEL, kUnitConductivity);
    BindLabel(IDC_ANGLE_LABEL, flow::kUnitAngle);
    CFanHubShroudPanel::OnInitDialog();
    (void)UpdateData(FALSE);
    // Has to follow the UpdateData(FALSE) above, because it reads the inclined state back from the
    // check box and would otherwise see the box before it was filled.
    UpdateInclinedControls();
    return TRUE;
}

void CPropPanelFanHubShroud::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_HUB_DIAMETER, m_dHubDiameter, units, flow::kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_SHROUD_DEPTH, m_dShroudDepth, units, flow::kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_HUB_CONDUCTIVITY, m_dHubConductivity, units, kUnitConductivity, false);
    DDX_UnitDouble(pDX, IDC_SHROUD_CONDUCTIVITY, m_dShroudConductivity, units, kUnitConductivity,
                   false);
    DDX_UnitDouble(pDX, IDC_ANGLE, m_dAngle, units, flow::kUnitAngle, false);
    DDX_Check(pDX, IDC_INCLINED, m_bInclined);
}

void CPropPanelFanHubShroud::UpdateInclinedControls()
{
    // Reads just this box instead of running a full exchange, so a half-typed number elsewhere on
    // the page does not get in the way of the click.
    m_bInclined = IsDlgButtonChecked(IDC_INCLINED) == BST_CHECKED ? 1 : 0;
    // The two groups exclude each other: an inclined fan has an angle, a straight one has a hub
    // and a shroud.
    EnableDlgItems(GetSafeHwnd(), kInclinedIds, m_bInclined != 0);
    EnableDlgItems(GetSafeHwnd(), kHubShroudIds, m_bInclined == 0);
}

void CPropPanelFanHubShroud::OnInclinedFan()
{
    UpdateInclinedControls();
}

BOOL CPropPanelFanHubShroud::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The chain stops at the first failed check, so the user gets one complaint at a time. The hub
    // must fit the smaller side: a fan of 0.04 by 0.05 accepts a hub diameter up to 0.04. The
    // angle is held in radians and must stay below a quarter turn, 1.5708.
    return ValidateGreaterOrEqual(m_dHubConductivity, 0.0, units, kUnitConductivity, this,
                                  IDC_HUB_CONDUCTIVITY, false) &&
           ValidateGreaterOrEqual(m_dShroudConductivity, 0.0, units, kUnitConductivity, this,
                                  IDC_SHROUD_CONDUCTIVITY, false) &&
           ValidateGreaterOrEqual(m_dHubDiameter, 0.0, units, flow::kUnitLength, this,
                                  IDC_HUB_DIAMETER, false) &&
           ValidateGreaterOrEqual(m_dShroudDepth, 0.0, units, flow::kUnitLength, this,
                                  IDC_SHROUD_DEPTH, false) &&
           ValidateLessOrEqual(m_dHubDiameter, std::min(m_dFanSizeX, m_dFanSizeY), units,
                               flow::kUnitLength, this, IDC_HUB_DIAMETER, false) &&
           ValidateGreaterOrEqual(m_dAngle, 0.0, units, flow::kUnitAngle, this, IDC_ANGLE, true) &&
           ValidateLess(m_dAngle, kHalfPi, units, flow::kUnitAngle, this, IDC_ANGLE, true);
}

void CPropPanelFanHubShroud::ApplyData()
{
    CFanHubShroudLayout* layout = Working();
    if (!layout)
        return;
    layout->Angle = m_dAngle;
    layout->HubDiameter = m_dHubDiameter;
    layout->ShroudDepth = m_dShroudDepth;
    layout->Inclined = m_bInclined;
    // The conductivities belong to the hub's and the shroud's own properties, not to the layout's
    // fields, so they are written separately.
    SetIsotropic(layout->HubProps.Get(), m_dHubConductivity);
    SetIsotropic(layout->ShroudProps.Get(), m_dShroudConductivity);
}

void CPropPanelFanHubShroud::PickConductivity(double& conductivity)
{
    // Takes the typed values first, for two reasons: the reference is one of this page's members
    // and is now current, and the UpdateData(FALSE) at the end rewrites all fields, which would
    // lose entries not yet read.
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialSolid solid;
    // A temporary material carries the present conductivity into the picker, the same in all three
    // directions.
    solid.Init(CString(), conductivity, conductivity, conductivity, 0.0, 0.0,
               kMaterialCategoryOthers);
    // A cancelled picker leaves the conductivity and the fields unchanged.
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(solid, this))
        return;
    (void)solid.GetDoubleProperty(kMaterialConductivityProperty, &conductivity);
    (void)UpdateData(FALSE);
}

void CPropPanelFanHubShroud::OnHubMaterial()
{
    PickConductivity(m_dHubConductivity);
}

void CPropPanelFanHubShroud::OnShroudMaterial()
{
    PickConductivity(m_dShroudConductivity);
}

// ---- Dialog -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFanHubShroudDlg, CParametricDlgBase)

BEGIN_MESSAGE_MAP(CFanHubShroudDlg, CParametricDlgBase)
    ON_BN_CLICKED(CFanHubShroudDlg::IDC_REVERSE, OnReverse)
    ON_BN_CLICKED(CFanHubShroudDlg::IDC_LIBRARY, OnLibrary)
END_MESSAGE_MAP()

CFanHubShroudDlg::CFanHubShroudDlg(CFanHubShroudObj* object, IModelDocument* document, CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent)
{
}

CFanHubShroudDlg::~CFanHubShroudDlg() = default;

CString CFanHubShroudDlg::GetLibraryPath()
{
    const CString folder = TRegistry<IPropDialogHost>::Get().GetLibraryFolder();
    // An empty result tells OnInitDialog to keep the library button disabled.
    if (folder.IsEmpty())
        return CString();
    return CString((std::filesystem::path(folder.GetString()) / kLibraryFileName).string());
}

CFanHubShroudLayout* CFanHubShroudDlg::Working() const
{
    return dynamic_cast<CFanHubShroudLayout*>(GetWorkingLayout());
}

BOOL CFanHubShroudDlg::OnInitDialog()
{
    // The working copy comes first, as the layout read on the next lines and by both page
    // constructors is that copy.
    TakeWorkingCopy();
    CFanHubShroudLayout* layout = Working();
    CProps_FAN* fan = layout ? layout->GetFanProps() : nullptr;
    CParametricDlgBase::OnInitDialog();
    if (!layout || !fan)
    {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    const TPoint3D& direction = fan->Values().m_flowDirection;
    // The dialog can express only a flow along z, so a fan with a sideways component gets a
    // message and the dialog is cancelled before a page is made.
    if (std::fabs(direction.x) > kLegacyDirection || std::fabs(direction.y) > kLegacyDirection)
    {
        (void)AfxMessageBox(kOldFlowDirectionId, MB_OK);
        OnCancel();
        return FALSE;
    }
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    // The page keeps a reference to this fan, so the working layout's fan object must stay in
    // place while the page exists.
    m_layoutPage = std::make_unique<CPropPanelFanHubLayout>(*this, *fan, document);
    m_shroudPage = std::make_unique<CPropPanelFanHubShroud>(*this);
    (void)m_layoutPage->CreatePanel(CPropPanelFanHubLayout::kTemplate, this);
    (void)m_shroudPage->CreatePanel(CPropPanelFanHubShroud::kTemplate, this);
    if (m_tabs.SubclassDlgItem(IDC_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, FALSE);
        // ValidateData selects pages by number, so this order, Layout as 0 and the other as 1,
        // must match it.
        m_adaptor.AddPage(CString("Layout"), m_layoutPage.get());
        m_adaptor.AddPage(CString("Angle, Shroud, Hub"), m_shroudPage.get());
        m_adaptor.SelectPage(0);
    }
    std::error_code error;
    const CString library = GetLibraryPath();
    // The button needs a library path, an existing file and an available picker. With the error
    // code overload a file that cannot be queried counts as absent and raises no exception.
    EnableDlgItem(GetSafeHwnd(), IDC_LIBRARY,
                  !library.IsEmpty() &&
                      std::filesystem::is_regular_file(library.GetString(), error) &&
                      TRegistry<IPropDialogHost>::Get().HasObjectPicker());
    (void)UpdateData(FALSE);
    return TRUE;
}

void CFanHubShroudDlg::DoDataExchange(CDataExchange* pDX)
{
    // The pages are made only after the base initialisation, so an exchange that runs earlier
    // passes over them.
    if (m_layoutPage && m_layoutPage->GetSafeHwnd())
        DDX_Panel(pDX, *m_layoutPage);
    if (m_shroudPage && m_shroudPage->GetSafeHwnd())
        DDX_Panel(pDX, *m_shroudPage);
}

BOOL CFanHubShroudDlg::ValidateData()
{
    if (m_layoutPage && !m_layoutPage->ValidateData())
    {
        // The failing page is brought to the front, since the rejected field may be on the hidden
        // one.
        m_adaptor.SelectPage(0);
        return FALSE;
    }
    if (m_shroudPage && !m_shroudPage->ValidateData())
    {
        m_adaptor.SelectPage(1);
        return FALSE;
    }
    return TRUE;
}

void CFanHubShroudDlg::WriteWorkingCopy()
{
    if (m_layoutPage)
        m_layoutPage->ApplyData();
    if (m_shroudPage)
        m_shroudPage->ApplyData();
}

void CFanHubShroudDlg::ApplyData()
{
    // The base class goes first: the flow area is read from the working layout, which must already
    // hold the applied values.
    CParametricDlgBase::ApplyData();
    // The area follows the new hub diameter.
    if (m_layoutPage)
        m_layoutPage->OnVelocityChange();
}

void CFanHubShroudDlg::RevertData()
{
    const CObjLayout* working = GetWorkingLayout();
    const CObjLayout* saved = GetSavedLayout();
    // The flow type written at once, or a size taken from the library, changed the working
    // copy without Apply: the object is rebuilt from the saved layout.
    if (!IsLayoutApplied() && working && saved && working->IsDifferent(*saved))
        SetLayoutApplied();
    CParametricDlgBase::RevertData();
}

void CFanHubShroudDlg::UpdateUnitLabels()
{
    if (m_layoutPage && m_layoutPage->GetSafeHwnd())
        m_layoutPage->UpdateUnitLabels();
    if (m_shroudPage && m_shroudPage->GetSafeHwnd())
        m_shroudPage->UpdateUnitLabels();
}

void CFanHubShroudDlg::OnReverse()
{
    if (m_layoutPage)
        m_layoutPage->Reverse();
}

void CFanHubShroudDlg::OnLibrary()
{
    // Declared outside the pick and kept to the end of the method, because the picked fan is still
    // read for its size and name after the pages have taken their values.
    CObjLib library(nullptr);
    const auto* fan =
        dynamic_cast<const CFanHubShroudObj*>(PickLibraryObject(library, GetLibraryPath(), this));
    const CFanHubShroudLayout* source = fan ? fan->GetFanLayout() : nullptr;
    const CProps_FAN* props = source ? source->GetFanProps() : nullptr;
    // A cancelled pick or an object other than an axial fan ends here, before anything has been
    // changed.
    if (!props || !m_layoutPage || !m_shroudPage || !GetObject())
        return;
    m_layoutPage->TakeLibraryFan(*props);
    m_shroudPage->m_dHubDiameter = source->HubDiameter;
    m_shroudPage->m_dShroudDepth = source->ShroudDepth;
    (void)UpdateData(FALSE);
    m_layoutPage->UpdateControls();
    GetObject()->SetSize(fan->GetSize());
    // Read again after SetSize so that the hub limit follows the new size before OnApply. If a
    // 0.04 fan takes a library fan of 0.06 with a 0.05 hub, the old limit would reject the hub, as
    // 0.05 exceeds 0.04.
    m_shroudPage->m_dFanSizeX = Working() ? Working()->FanSizeX : 0.0;
    m_shroudPage->m_dFanSizeY = Working() ? Working()->FanSizeY : 0.0;
    m_strName = fan->GetName();
    OnApply();
}
