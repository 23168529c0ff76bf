// The dialog of both fan kinds.
#include "dialogs/properties/CPropDlgFANx.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/RangeValidation.h"

#include "document/CSorvikDoc.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/CTransform.h"
#include "foundation/CommandIds.h"
#include "foundation/TMatrix3x3.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_EFN.h"
#include "model/props/CProps_FAN.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/DDX.h"

#include <cmath>

using namespace flow;

// Edits an interior fan or an enclosure fan in one dialog: the cast pointer m_pEnclosureFan
// decides whether the outside-air fields or the power field are in use. The flow field m_flow
// holds one of four flow types, and SetFlowType and StoreFlowSlot move its content from and to the
// matching slot in the property set. Flow rate and velocity are tied through the face area, while
// the direction and the fan's placement decide whether the gauge pressure can be edited. Handlers
// update the state and then call UpdateControls, or UpdateGaugePressureState for direction
// changes. As a document listener the dialog also follows a component that is being moved.
IMPLEMENT_DYNAMIC(CPropDlgFANx, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgFANx, CPropDlgBase)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
    ON_BN_CLICKED(CPropDlgFANx::IDC_FLOW_TYPE, OnFlowTypeButton)
    ON_BN_CLICKED(CPropDlgFANx::IDC_FAILED, OnFailed)
    ON_BN_CLICKED(CPropDlgFANx::IDC_SPEC_FLOW_RATE, OnFlowSpec)
    ON_BN_CLICKED(CPropDlgFANx::IDC_SPEC_VELOCITY, OnFlowSpec)
    ON_BN_CLICKED(CPropDlgFANx::IDC_SPEC_RESTART, OnFlowSpec)
    ON_BN_CLICKED(CPropDlgFANx::IDC_REVERSE, OnReverse)
    ON_BN_CLICKED(CPropDlgFANx::IDC_SOLAR, OnSolarCheck)
    ON_CBN_SELCHANGE(CPropDlgFANx::IDC_DIRECTION, OnDirection)
    ON_EN_CHANGE(CPropDlgFANx::IDC_VELOCITY, OnVelocityChange)
END_MESSAGE_MAP()

namespace
{
// Direction lengths, direction components and tilt angles up to this size count as zero.
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kHalfPi = 1.5707963267948966;

constexpr int kUnitAngularVelocity = 2;

constexpr int IDS_FAN_CURVE = 358;
constexpr int IDS_FLOW_DP_CURVE = 1808;
constexpr int IDS_FLOW_T_CURVE = 1809;
constexpr int IDS_FLOW_TRANSIENT = 1810;
constexpr int IDS_FORWARD = 1989;
constexpr int IDS_BACKWARD = 1990;
constexpr int IDS_OLD_FLOW_DIRECTION = 1977;

// These values double as positions in the radio group, because DoDataExchange hands m_nFlowSpec to
// DDX_Radio, which counts the buttons from 0.
constexpr int kSpecFlowRate = CProps_FANx::FLOW_INPUT_RATE;
constexpr int kSpecVelocity = CProps_FANx::FLOW_INPUT_VELOCITY;
constexpr int kSpecRestart = CProps_FANx::FLOW_INPUT_RESTART;

/// Per flow type: the curve box's caption and the table's argument column and unit.
struct TFlowTypeRow
{
    int captionId;
    int argumentColumnId;
    int argumentUnit;
};
// The flow type is the index into this table, so the rows must stay in the order of the type
// numbers. SetFlowType brings the type into 0 to 3 before it looks here.
constexpr TFlowTypeRow kFlowTypes[] = {
    {IDS_CONSTANT, IDS_COLUMN_DP, kUnitPressure},
    {IDS_FLOW_DP_CURVE, IDS_COLUMN_DP, kUnitPressure},
    {IDS_FLOW_T_CURVE, IDS_COLUMN_DT, kUnitTemperature},
    {IDS_FLOW_TRANSIENT, IDS_COLUMN_TIME, kUnitTime},
};

// These controls all go grey when the fan is marked as failed. The list mixes controls of both fan
// kinds, so enabling it as a whole also turns on ones that the current fan does not use;
// UpdateControls has to narrow it down afterwards.
constexpr int kFailedIds[] = {
    CPropDlgFANx::IDC_REVERSE,          CPropDlgFANx::IDC_HEAT_GROUP,
    CPropDlgFANx::IDC_AMBIENT_GROUP,    CPropDlgFANx::IDC_FLOW_GROUP,
    CPropDlgFANx::IDC_FLOW_RATE_LABEL,  CPropDlgFANx::IDC_FLOW_RATE,
    CPropDlgFANx::IDC_FLOW_CURVE,       CPropDlgFANx::IDC_VELOCITY_LABEL,
    CPropDlgFANx::IDC_VELOCITY_SHOWN,   CPropDlgFANx::IDC_ANGULAR_VELOCITY_LABEL,
    CPropDlgFANx::IDC_ANGULAR_VELOCITY, CPropDlgFANx::IDC_SLIP_FACTOR_LABEL,
    CPropDlgFANx::IDC_SLIP_FACTOR,      CPropDlgFANx::IDC_TURBULENCE_LABEL,
    CPropDlgFANx::IDC_TURBULENCE,       CPropDlgFANx::IDC_TEMPERATURE_LABEL,
    CPropDlgFANx::IDC_TEMPERATURE,      CPropDlgFANx::IDC_TEMPERATURE_TABLE,
    CPropDlgFANx::IDC_GAUGE_PRESSURE_LABEL, CPropDlgFANx::IDC_GAUGE_PRESSURE,
    CPropDlgFANx::IDC_GAUGE_PRESSURE_TABLE, CPropDlgFANx::IDC_POWER_LABEL,
    CPropDlgFANx::IDC_POWER,            CPropDlgFANx::IDC_POWER_TABLE,
    CPropDlgFANx::IDC_SPEC_FLOW_RATE,   CPropDlgFANx::IDC_SPEC_VELOCITY,
    CPropDlgFANx::IDC_SPEC_RESTART,     CPropDlgFANx::IDC_VELOCITY,
    CPropDlgFANx::IDC_SOLAR_ABSORPTIVITY_LABEL, CPropDlgFANx::IDC_SOLAR_ABSORPTIVITY,
    CPropDlgFANx::IDC_DIRECTION_LABEL,  CPropDlgFANx::IDC_DIRECTION,
    CPropDlgFANx::IDC_FLOW_TYPE,        -1};
constexpr int kAmbientIds[] = {
    CPropDlgFANx::IDC_AMBIENT_GROUP,      CPropDlgFANx::IDC_GAUGE_PRESSURE_LABEL,
    CPropDlgFANx::IDC_GAUGE_PRESSURE,     CPropDlgFANx::IDC_GAUGE_PRESSURE_TABLE,
    CPropDlgFANx::IDC_TEMPERATURE_LABEL,  CPropDlgFANx::IDC_TEMPERATURE,
    CPropDlgFANx::IDC_TEMPERATURE_TABLE,  -1};
constexpr int kPowerIds[] = {CPropDlgFANx::IDC_POWER_LABEL, CPropDlgFANx::IDC_POWER,
                             CPropDlgFANx::IDC_POWER_TABLE, -1};
constexpr int kTurbulenceIds[] = {CPropDlgFANx::IDC_TURBULENCE_LABEL,
                                  CPropDlgFANx::IDC_TURBULENCE, -1};
constexpr int kSolarIds[] = {CPropDlgFANx::IDC_SOLAR_ABSORPTIVITY_LABEL,
                             CPropDlgFANx::IDC_SOLAR_ABSORPTIVITY, -1};
constexpr int kTiltIds[] = {CPropDlgFANx::IDC_TILT, CPropDlgFANx::IDC_TILT_LABEL, -1};

double Length(const TPoint3D& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

int Sign(double value)
{
    // Zero gives 0, as does a value that is not a number, since both comparisons fail for it.
    return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
}
} // namespace

// At most one of the two cast pointers is set for a plain fan kind, and the code branches on the
// enclosure one. The property set is saved before anything else touches it, because opening the
// dialog can already write to the set.
CPropDlgFANx::CPropDlgFANx(CProps_FANx& props, CCompObj* component, IModelDocument* document,
                           CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_pFan(dynamic_cast<CProps_FAN*>(&props)),
      m_pEnclosureFan(dynamic_cast<CProps_EFN*>(&props)), m_pComponent(component),
      m_pModelDocument(document), m_saved(props), m_settings(TFlowSettings::Read(document))
{
    const CProps_FANx::TValues& values = props.Values();
    m_flow.Attach(this, IDC_FLOW_RATE, IDC_FLOW_CURVE, document, kUnitVolumetricFlowRate, 1);
    // The area must be known before BuddyFactor is called below, because it divides by it.
    m_dArea = ComputeFaceArea();
    // The velocity shown beside the flow rate needs a real face and a direction with a length. For
    // a library object, or a zero direction, the flow field works without that companion.
    if (component && Length(values.m_flowDirection) > kEpsilon)
    {
        m_flow.EnableBuddy(IDC_VELOCITY_SHOWN, IDS_COLUMN_V, kUnitVelocity, BuddyFactor(), true);
        // The callback receives just the owner window, so it casts back to this dialog. An edited
        // flow can change sign, and with it the state of the gauge pressure field.
        m_flow.m_pfnOnChange = [](CWnd* owner)
        {
            if (auto* dialog = dynamic_cast<CPropDlgFANx*>(owner))
                dialog->UpdateGaugePressureState();
        };
    }
    // This is a starting setup with a pressure argument; SetFlowType replaces column and unit once
    // the stored type is read.
    m_flow.EnableTable(IDS_FAN_CURVE, IDS_COLUMN_Q, IDS_COLUMN_DP, kUnitPressure, true);
    (void)AddCmdTarget(&m_flow);
    m_flow.m_bAltitudeAvailable = TRUE;
    m_flow.m_dAltitudeFactor = props.GetAltitudeFactor(document);
    m_flow.m_bAltitudeAdjusted = values.m_bAltitudeAdjusted ? 1 : 0;

    // The outside-air fields are attached for an enclosure fan only and the power field for the
    // other kind. Later code must keep to the same split, or it would use a field that has no
    // controls.
    if (m_pEnclosureFan)
    {
        m_gaugePressure.Attach(this, IDC_GAUGE_PRESSURE, IDC_GAUGE_PRESSURE_TABLE, document,
                               kUnitPressure, 0);
        m_ambientTemperature.Attach(this, IDC_TEMPERATURE, IDC_TEMPERATURE_TABLE, document,
                                    kUnitTemperature, 0);
        if (m_settings.thermal.transient)
        {
            m_gaugePressure.EnableTable(IDS_TRANSIENT_PRESSURE, IDS_COLUMN_P, IDS_COLUMN_TIME,
                                        kUnitTime, false);
            m_ambientTemperature.EnableTable(IDS_TRANSIENT_TEMPERATURE, IDS_COLUMN_T,
                                             IDS_COLUMN_TIME, kUnitTime, false);
        }
        (void)AddCmdTarget(&m_gaugePressure);
        (void)AddCmdTarget(&m_ambientTemperature);
    }
    else
    {
        m_power.Attach(this, IDC_POWER, IDC_POWER_TABLE, document, kUnitPower, 0);
        if (m_settings.thermal.transient)
            m_power.EnableTable(IDS_TRANSIENT_POWER, IDS_COLUMN_POWER, IDS_COLUMN_TIME, kUnitTime,
                                false);
        (void)AddCmdTarget(&m_power);
    }
    m_nFlowSpec = values.m_nFlowSpec;
    // A stored value outside the known range opens as a flow rate, so that one of the radio
    // buttons is selected.
    if (m_nFlowSpec < kSpecFlowRate || m_nFlowSpec > kSpecRestart)
        m_nFlowSpec = kSpecFlowRate;
    m_pListenedDoc = dynamic_cast<CSorvikDoc*>(document);
    if (m_pListenedDoc)
        (void)m_pListenedDoc->AddListener(this);
}

CPropDlgFANx::~CPropDlgFANx()
{
    // The document may outlive the dialog, so the listener has to be taken off before this object
    // is gone.
    if (m_pListenedDoc)
        (void)m_pListenedDoc->RemoveListener(this);
}

double CPropDlgFANx::ComputeFaceArea() const
{
    // Without a component (a library object) the face is taken as 1 m^2, as the flow
    // pages do, so that a velocity still gives a defined flow rate.
    const CCompGeom* shape = m_pComponent ? m_pComponent->GetGeometry() : nullptr;
    if (!shape)
        return 1.0;
    // Half of the surface area counts as the face: a shape with a surface of 0.5 has a face of
    // 0.25. Zero, negative or infinite results are replaced by 1, since BuddyFactor divides by
    // this number.
    const double area = 0.5 * shape->GetSurfaceArea();
    return std::isfinite(area) && area > 0.0 ? area : 1.0;
}

double CPropDlgFANx::BuddyFactor() const
{
    // Velocity is flow divided by area and by the length of the direction vector. With an area of
    // 0.25 and a unit vector the factor is 4, so a flow of 0.5 shows a velocity of 2. A zero
    // vector gives 0 in place of a division by zero.
    const double length = Length(m_props.Values().m_flowDirection);
    return length > kEpsilon ? 1.0 / m_dArea / length : 0.0;
}

// Returns a slot in the property set itself, not a copy, so assigning to the result changes the
// set at once. The constant and the pressure curve share m_flowDp, which is why they fall together
// in the default case.
CDependentPropImpl& CPropDlgFANx::FlowSlot(int type) const
{
    CProps_FANx::TValues& values = m_props.Values();
    switch (type)
    {
    case CProps_FANx::FLOW_SPEC_TEMPERATURE:
        return values.m_flowT;
    case CProps_FANx::FLOW_SPEC_TIME:
        return values.m_flowTransient;
    default:
        return values.m_flowDp;
    }
}

void CPropDlgFANx::StoreFlowSlot()
{
    // The slot is chosen by m_nFlowType, so this must be called while that still names the type
    // being left. The temperature type is edited in m_objValue and the others in m_value, matching
    // the choice in SetFlowType.
    CProps_FANx::TValues& values = m_props.Values();
    if (m_nFlowType == CProps_FANx::FLOW_SPEC_TEMPERATURE)
        values.m_flowT.Assign(m_flow.m_objValue);
    else
        FlowSlot(m_nFlowType).Assign(m_flow.m_value);
}

// Loads the field from the slot of m_nFlowType and sets up the table for it. Unsaved edits in the
// field are overwritten, so callers that want to keep them call StoreFlowSlot first.
void CPropDlgFANx::SetFlowType(bool initial)
{
    // An unknown stored type becomes a constant, which also keeps the table lookup below within
    // its four rows.
    if (m_nFlowType < 0 || m_nFlowType > 3)
        m_nFlowType = CProps_FANx::FLOW_SPEC_CONSTANT;
    const TFlowTypeRow& row = kFlowTypes[m_nFlowType];
    m_flow.EnableTable(IDS_FAN_CURVE, IDS_COLUMN_Q, row.argumentColumnId, row.argumentUnit, true);
    const bool constant = m_nFlowType == CProps_FANx::FLOW_SPEC_CONSTANT;
    if (constant)
    {
        // This writes to the property set while the dialog is still open, even on opening. A
        // cancelled edit therefore depends on RevertData to bring back the saved set.
        CDependentPropImpl& flow = m_props.Values().m_flowDp;
        flow.SetIndependentValue(flow.GetIndependentValue());
        // The ticked "Constant" box only names the type: a save must not make the constant a
        // table.
        m_flow.m_bTableAllowed = false;
    }
    if (m_nFlowType == CProps_FANx::FLOW_SPEC_TEMPERATURE)
    {
        // m_pProp must follow the copy that was just filled, because the exchange and the sign
        // test in UpdateGaugePressureState go through that pointer.
        m_flow.m_objValue.Assign(m_props.Values().m_flowT);
        m_flow.m_pProp = &m_flow.m_objValue;
    }
    else
    {
        m_flow.m_value.Assign(FlowSlot(m_nFlowType));
        m_flow.m_pProp = &m_flow.m_value;
    }
    // The part above works on data alone; everything below needs the controls.
    if (!GetSafeHwnd())
        return;
    // On opening, the first exchange comes with the base class's OnInitDialog. Later type changes
    // have to load the field here.
    if (!initial)
        (void)m_flow.Exchange(FALSE);
    SetDlgItemText(IDC_FLOW_CURVE, LoadResString(static_cast<unsigned>(row.captionId)));
    // This has to come after the exchange, which clears the tick when it loads a constant.
    if (constant)
    {
        CheckDlgButton(IDC_FLOW_CURVE, BST_CHECKED);
        EnableDlgItem(GetSafeHwnd(), IDC_FLOW_CURVE, false);
    }
}

void CPropDlgFANx::ClickCurveBox(bool checked)
{
    // Setting a check mark from code sends no click notification, so the field's click handler is
    // called by hand.
    CheckDlgButton(IDC_FLOW_CURVE, checked ? BST_CHECKED : BST_UNCHECKED);
    m_flow.OnCheckClicked();
}

BOOL CPropDlgFANx::OnInitDialog()
{
    const HWND dialog = GetSafeHwnd();
    // The editable velocity field takes the placement of the read-only one, so the two can stand
    // in for each other.
    CopyDlgItemPlacement(dialog, IDC_VELOCITY_SHOWN, IDC_VELOCITY);
    const std::pair<int, int> labels[] = {
        {IDC_ANGULAR_VELOCITY_LABEL, kUnitAngularVelocity},
        {IDC_TEMPERATURE_LABEL, kUnitTemperature},
        {IDC_GAUGE_PRESSURE_LABEL, kUnitPressure},
        {IDC_TURBULENCE_LABEL, m_settings.TurbulenceUnit()},
        {IDC_FLOW_RATE_LABEL, kUnitVolumetricFlowRate},
        {IDC_VELOCITY_LABEL, kUnitVelocity},
        {IDC_POWER_LABEL, kUnitPower},
        {IDC_TILT_LABEL, kUnitAngle},
    };
    // The table above needs at least as many rows as m_labels has elements.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, GetUnitsTable(), this);

    const CProps_FANx::TValues& values = m_props.Values();
    m_dAngularVelocity = values.m_dAngularVelocity;
    m_dSlipFactor = values.m_dSlipFactor;
    m_dVelocity = values.m_dVelocity;
    // One field stands for two stored values, turbulent intensity or viscosity, and the settings
    // decide which. ApplyData repeats this choice and leaves the other value alone.
    m_dTurbulence =
        m_settings.dimensionlessTurbulence ? values.m_dTurbIntensity : values.m_dTurbViscosity;
    m_dSolarAbsorptivity = values.m_dSolarAbsorptivity;
    m_bFailed = values.m_bFailed ? 1 : 0;
    m_nFlowType = values.m_nFlowType;
    // Index 0 is forward, for a positive z. A z of 0 or below opens as backward.
    m_nDirectionIndex = values.m_flowDirection.z > 0.0 ? 0 : 1;

    if (m_directionCombo.SubclassDlgItem(IDC_DIRECTION, this))
    {
        m_directionCombo.ResetContent();
        (void)m_directionCombo.InsertString(0, LoadResString(IDS_FORWARD));
        (void)m_directionCombo.InsertString(1, LoadResString(IDS_BACKWARD));
        (void)m_directionCombo.SetCurSel(m_nDirectionIndex);
    }
    if (m_pComponent)
    {
        // The tilt is not stored but derived from the component's y and z size: 3 and 4 give
        // atan2(4, 3), about 0.927 radians or 53 degrees. A flat fan, with z equal to 0, has a
        // tilt of 0.
        const TPoint3D size = m_pComponent->GetSize();
        m_dTilt = std::atan2(size.z, size.y);
    }

    m_flow.BuildMessageMap();
    // This must precede the base call below, whose exchange needs the type and the value that
    // m_pProp points to.
    SetFlowType(true);

    if (m_pEnclosureFan)
    {
        // The dialog edits copies of the pressure and temperature, which ApplyData assigns back.
        m_gaugePressure.m_value.Assign(m_pEnclosureFan->GetGaugePressure());
        m_gaugePressure.m_pProp = &m_gaugePressure.m_value;
        m_ambientTemperature.m_value.Assign(m_pEnclosureFan->GetAmbientTemperature());
        m_ambientTemperature.m_pProp = &m_ambientTemperature.m_value;
        m_gaugePressure.BuildMessageMap();
        m_ambientTemperature.BuildMessageMap();
        m_bSolar = m_pEnclosureFan->GetSolarEnabled() ? 1 : 0;
    }
    else
    {
        // A set that is neither fan kind has no power to load, so the field keeps its initial
        // value.
        if (m_pFan)
            m_power.m_value.Assign(m_pFan->GetPower());
        m_power.m_pProp = &m_power.m_value;
        m_power.BuildMessageMap();
        m_power.Enable(m_settings.thermal.heatTransfer ? TRUE : FALSE, FALSE);
        // The interior fan stores no solar switch: its absorptivity follows the solar row.
        m_bSolar = 1;
    }

    // The title is looked up by type code, so each fan kind shows its own name.
    SetWindowText(LoadKindName(m_props.GetTypeCode()));
    CPropDlgBase::OnInitDialog();

    if (!m_pEnclosureFan)
    {
        // The outside air belongs to the enclosure fan only; the layout closes the gap.
        ShowDlgItems(dialog, kAmbientIds, false);
        EnableDlgItems(dialog, kAmbientIds, false);
    }
    else
    {
        ShowDlgItems(dialog, kPowerIds, false);
        ShowDlgItem(dialog, IDC_HEAT_GROUP, false);
    }

    // The order matters: the signs and the flow rate have to be current when UpdateControls
    // decides about the gauge pressure.
    UpdateOrientationSigns();
    UpdateFlowFromVelocity();
    UpdateControls();
    EnableSolarRows();
    if (m_typeButton.SubclassDlgItem(IDC_FLOW_TYPE, this))
    {
        m_typeButton.SetType(FooButton::kDropDown);
        m_typeButton.SetBitmap(IDB_TYPE_ARROW, RGB(255, 0, 255));
        m_typeButton.SetTextStyle(FooButton::kNoText);
    }

    // The dialog can express only the directions plus and minus z, and ApplyData would flatten any
    // other to one of them. A fan with (0, 0, -1) opens, while one with (0.6, 0, 0.8) is reported
    // and the dialog cancelled.
    if (std::fabs(values.m_flowDirection.x) > kEpsilon ||
        std::fabs(values.m_flowDirection.y) > kEpsilon)
    {
        (void)AfxMessageBox(IDS_OLD_FLOW_DIRECTION, MB_OK);
        OnCancel();
        return FALSE;
    }
    return TRUE;
}

void CPropDlgFANx::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Check(pDX, IDC_FAILED, m_bFailed);
    DDX_Radio(pDX, IDC_SPEC_FLOW_RATE, m_nFlowSpec);
    DDX_CBIndex(pDX, IDC_DIRECTION, m_nDirectionIndex);
    // Fail throws, so a bad flow entry ends the exchange and the fields below keep their former
    // members.
    if (!m_flow.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    if (!pDX->m_bSaveAndValidate && m_nFlowType == CProps_FANx::FLOW_SPEC_CONSTANT)
    {
        // Loading unticks the box; for a constant it names the type, ticked and disabled.
        CheckDlgButton(IDC_FLOW_CURVE, BST_CHECKED);
        EnableDlgItem(GetSafeHwnd(), IDC_FLOW_CURVE, false);
    }
    // Only the fields attached in the constructor may be exchanged, hence the same split by fan
    // kind.
    if (m_pEnclosureFan)
    {
        if (!m_ambientTemperature.Exchange(pDX->m_bSaveAndValidate) ||
            !m_gaugePressure.Exchange(pDX->m_bSaveAndValidate))
            pDX->Fail();
    }
    else if (!m_power.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    m_settings.ExchangeTurbulence(pDX, IDC_TURBULENCE, m_dTurbulence, units);
    DDX_UnitDouble(pDX, IDC_ANGULAR_VELOCITY, m_dAngularVelocity, units, kUnitAngularVelocity,
                   false);
    DDX_UnitDouble(pDX, IDC_VELOCITY, m_dVelocity, units, kUnitVelocity, false);
    DDX_UnitDouble(pDX, IDC_TILT, m_dTilt, units, kUnitAngle, false);
    DDX_Double(pDX, IDC_SLIP_FACTOR, m_dSlipFactor, false);
    DDX_Double(pDX, IDC_SOLAR_ABSORPTIVITY, m_dSolarAbsorptivity, false);
    DDX_Check(pDX, IDC_SOLAR, m_bSolar);
}

BOOL CPropDlgFANx::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    if (m_pEnclosureFan)
    {
        // The gauge pressure must lie above minus the reference pressure so that the absolute
        // pressure is positive: with a reference of 100000, a table that dips to -100000 is
        // refused. One test of the smallest value covers the whole table.
        if (!ValidateGreater(m_gaugePressure.GetSmallestValue(), -m_settings.referencePressure, units,
                             kUnitPressure, this, IDC_GAUGE_PRESSURE, false))
            return FALSE;
        if (m_settings.thermal.heatTransfer &&
            !ValidateGreaterOrEqual(m_ambientTemperature.GetSmallestValue(), 0.0, units,
                                    kUnitTemperature, this, IDC_TEMPERATURE, false))
            return FALSE;
    }
    if (m_settings.turbulence &&
        !m_settings.ValidateTurbulence(m_dTurbulence, units, this, IDC_TURBULENCE))
        return FALSE;
    if (!m_pEnclosureFan && !ValidateGreaterOrEqual(m_power.GetSmallestValue(), 0.0, units, kUnitPower,
                                                    this, IDC_POWER, false))
        return FALSE;
    // The slip factor matters here only for a fan without tilt; a leaning fan skips the test.
    if (std::fabs(m_dTilt) <= kEpsilon &&
        !ValidateRangeWithUnits(m_dSlipFactor, 0.0, 100.0, nullptr, kUnitNone, this,
                                IDC_SLIP_FACTOR, false))
        return FALSE;
    if (m_settings.thermal.solar &&
        !ValidateRangeWithUnits(m_dSolarAbsorptivity, 0.0, 1.0, nullptr, kUnitNone, this,
                                IDC_SOLAR_ABSORPTIVITY, false))
        return FALSE;
    // An interior fan may lean from 0 up to, but not including, a right angle. At a right angle
    // ApplyData would shrink its y size to practically nothing.
    if (!m_pEnclosureFan &&
        (!ValidateGreaterOrEqual(m_dTilt, 0.0, units, kUnitAngle, this, IDC_TILT, true) ||
         !ValidateLess(m_dTilt, kHalfPi, units, kUnitAngle, this, IDC_TILT, true)))
        return FALSE;
    return TRUE;
}

void CPropDlgFANx::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CPropDlgFANx::ApplyData()
{
    CProps_FANx::TValues& values = m_props.Values();
    // The type and its slot are written together, so the stored type always has the matching flow
    // beside it.
    values.m_nFlowType = m_nFlowType;
    StoreFlowSlot();
    values.m_dAngularVelocity = m_dAngularVelocity;
    values.m_dSlipFactor = m_dSlipFactor;
    if (m_settings.dimensionlessTurbulence)
        values.m_dTurbIntensity = m_dTurbulence;
    else
        values.m_dTurbViscosity = m_dTurbulence;
    if (m_pEnclosureFan)
    {
        m_pEnclosureFan->GetAmbientTemperature().Assign(m_ambientTemperature.m_value);
        m_pEnclosureFan->GetGaugePressure().Assign(m_gaugePressure.m_value);
        m_pEnclosureFan->SetSolarEnabled(m_bSolar);
    }
    else if (m_pFan)
    {
        m_pFan->GetPower().Assign(m_power.m_value);
    }
    values.m_bFailed = IsDlgButtonChecked(IDC_FAILED) == BST_CHECKED ? 1 : 0;
    values.m_nFlowSpec = m_nFlowSpec;
    values.m_dVelocity = m_dVelocity;
    // The adjustment is stored only if it was available as well as ticked.
    values.m_bAltitudeAdjusted = m_flow.m_bAltitudeAvailable && m_flow.m_bAltitudeAdjusted ? 1 : 0;
    values.m_dSolarAbsorptivity = m_dSolarAbsorptivity;
    // The list index becomes a unit vector again: 1 gives -1 along z, and any other index,
    // including no selection, gives +1.
    values.m_flowDirection = TPoint3D{0.0, 0.0, m_nDirectionIndex == 1 ? -1.0 : 1.0};

    if (m_pFan && m_pComponent && m_dTilt > 0.0)
    {
        // The size is read before the geometry may be replaced, so the new size is worked out from
        // the old one.
        const TPoint3D size = m_pComponent->GetSize();
        const CCompGeom* shape = m_pComponent->GetGeometry();
        if (shape && shape->GetGeomCode() == GEOM_RECT)
        {
            // A rectangle cannot lean: the fan becomes a baffle of the same face.
            if (CCompGeom* baffle = CreateCompGeom(GEOM_BAFFLE))
                m_pComponent->SetGeometry(baffle);
        }
        // The slanted length is kept and split anew by the angle. A fan with y 3 and z 4 has a
        // length of 5; tilted to 30 degrees it becomes about 4.33 in y and 2.5 in z.
        const double length = std::sqrt(size.y * size.y + size.z * size.z);
        m_pComponent->SetSize(
            TPoint3D{size.x, std::cos(m_dTilt) * length, std::sin(m_dTilt) * length});
        // EndObjectEdit relies on this flag to tell the document about the new shape.
        m_bGeometryChanged = true;
    }
}

void CPropDlgFANx::EndObjectEdit(BOOL commit)
{
    // The hint is sent on commit only, and before the base class closes the edit.
    if (commit && m_bGeometryChanged)
        SendObjectEditHints(m_pModelDocument, m_pComponent, GetObjectEditHints());
    CPropDlgBase::EndObjectEdit(commit);
}

std::uint64_t CPropDlgFANx::GetObjectEditHints() const
{
    return m_bGeometryChanged ? kHintMoved : 0;
}

void CPropDlgFANx::RevertData()
{
    // Undoes more than ApplyData: changing the flow type or the curve box writes flow slots while
    // the dialog is open, and the copy from the constructor brings those back too.
    m_saved.Restore();
}

LRESULT CPropDlgFANx::OnCheckChanged(WPARAM wParam, LPARAM)
{
    // Other table boxes in the dialog may send the same message; only the flow curve's box affects
    // the flow type.
    if (static_cast<int>(wParam) != IDC_FLOW_CURVE)
        return 0;
    UpdateFlowFromVelocity();
    if (m_nFlowType == CProps_FANx::FLOW_SPEC_CONSTANT)
    {
        // For a constant the box is just a caption, so SetFlowType puts its tick and disabled
        // state back.
        SetFlowType(false);
        return 0;
    }
    // The field is stored first, so the test below sees what the click left behind. If no table
    // remains in the slot, the type drops to constant, as a curve type without a curve would have
    // nothing to look up.
    StoreFlowSlot();
    if (!FlowSlot(m_nFlowType).IsDependent())
    {
        m_nFlowType = CProps_FANx::FLOW_SPEC_CONSTANT;
        SetFlowType(false);
    }
    UpdateControls();
    return 0;
}

void CPropDlgFANx::OnFlowTypeButton()
{
    const UINT chosen = TRegistry<IPropDialogHost>::Get().TrackTypeMenu(
        IPropDialogHost::ETypeMenu::FlowRate, m_nFlowType, m_settings.thermal.transient ? 1 : 0,
        &m_typeButton);
    // Zero means that the menu was closed without a choice, and nothing has been changed up to
    // here.
    if (chosen == 0)
        return;
    // What was typed for the old type is kept in its slot.
    double typed = 0.0;
    // If the text cannot be read as a number, the property keeps its last good value.
    if (GetDlgItemUnitDouble(this, IDC_FLOW_RATE, typed, GetUnitsTable(),
                             kUnitVolumetricFlowRate, false))
        m_flow.m_pProp->SetValue(typed);
    switch (chosen)
    {
    case ID_FLOW_CONSTANT:
        // A table is taken off through the box's own click handling before the slot is stored.
        // Storing first would carry the table into the slot.
        if (m_flow.m_bTableAllowed)
            ClickCurveBox(false);
        StoreFlowSlot();
        m_nFlowType = CProps_FANx::FLOW_SPEC_CONSTANT;
        SetFlowType(false);
        break;
    case ID_FLOW_DP_CURVE:
    case ID_FLOW_T_CURVE:
    case ID_FLOW_TRANSIENT:
        // Must run before m_nFlowType changes, or the old type's flow would land in the new type's
        // slot.
        StoreFlowSlot();
        m_nFlowType = chosen == ID_FLOW_DP_CURVE   ? CProps_FANx::FLOW_SPEC_CURVE
                      : chosen == ID_FLOW_T_CURVE ? CProps_FANx::FLOW_SPEC_TEMPERATURE
                                                  : CProps_FANx::FLOW_SPEC_TIME;
        SetFlowType(false);
        // The curve box was disabled if the old type was a constant, so the controls are refreshed
        // before the box is clicked for the user.
        UpdateControls();
        ClickCurveBox(true);
        // The table editor was cancelled: no table, so back to a constant.
        if (IsDlgButtonChecked(IDC_FLOW_CURVE) != BST_CHECKED)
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

void CPropDlgFANx::OnFailed()
{
    m_bFailed = IsDlgButtonChecked(IDC_FAILED) == BST_CHECKED ? 1 : 0;
    UpdateControls();
}

void CPropDlgFANx::OnFlowSpec()
{
    // The buttons are read one by one to leave unfinished numbers in other fields alone. Clicking
    // the selected button again ends below, so it does not overwrite a typed velocity.
    int spec = m_nFlowSpec;
    if (IsDlgButtonChecked(IDC_SPEC_FLOW_RATE) == BST_CHECKED)
        spec = kSpecFlowRate;
    else if (IsDlgButtonChecked(IDC_SPEC_VELOCITY) == BST_CHECKED)
        spec = kSpecVelocity;
    else if (IsDlgButtonChecked(IDC_SPEC_RESTART) == BST_CHECKED)
        spec = kSpecRestart;
    if (spec == m_nFlowSpec)
        return;
    m_nFlowSpec = spec;
    if (m_nFlowSpec == kSpecVelocity)
    {
        // Switching to velocity starts from the velocity on show, which keeps the flow the same: 2
        // over a face of 0.25 gives back 0.5. The copy must come before UpdateFlowFromVelocity,
        // which would otherwise compute the flow from the old velocity entry.
        double shown = 0.0;
        if (GetDlgItemUnitDouble(this, IDC_VELOCITY_SHOWN, shown, GetUnitsTable(), kUnitVelocity,
                                 false))
            SetDlgItemUnitDouble(this, IDC_VELOCITY, shown, GetUnitsTable(), kUnitVelocity);
    }
    UpdateFlowFromVelocity();
    UpdateControls();
}

void CPropDlgFANx::OnDirection()
{
    m_nDirectionIndex = m_directionCombo.GetCurSel();
    UpdateGaugePressureState();
}

void CPropDlgFANx::OnReverse()
{
    // Selecting an entry from code sends no change notification, so OnDirection does not run and
    // the gauge pressure is updated here.
    m_nDirectionIndex = m_nDirectionIndex == 0 ? 1 : 0;
    (void)m_directionCombo.SetCurSel(m_nDirectionIndex);
    UpdateGaugePressureState();
}

void CPropDlgFANx::OnVelocityChange()
{
    // Runs on every keystroke. With another flow specification the first call returns at once, and
    // the second still refreshes the pressure field.
    UpdateFlowFromVelocity();
    UpdateGaugePressureState();
}

void CPropDlgFANx::OnSolarCheck()
{
    m_bSolar = IsDlgButtonChecked(IDC_SOLAR) == BST_CHECKED ? 1 : 0;
    EnableSolarRows();
}

void CPropDlgFANx::EnableSolarRows()
{
    const HWND dialog = GetSafeHwnd();
    const bool failed = m_bFailed != 0;
    // A failed fan keeps its absorptivity row disabled whatever the solar box says.
    EnableDlgItems(dialog, kSolarIds, !failed && m_settings.thermal.solar && m_bSolar);
    EnableDlgItem(dialog, IDC_SOLAR, m_settings.thermal.solar);
}

void CPropDlgFANx::UpdateFlowFromVelocity()
{
    // Only a specified velocity drives the flow rate; in the other cases the field keeps its own
    // value.
    if (m_nFlowSpec != kSpecVelocity || !GetSafeHwnd())
        return;
    double velocity = 0.0;
    // Text that is no number yet, such as a lone minus sign, leaves the last flow rate in place. A
    // velocity of 2 through a face of 0.25 gives 0.5.
    if (GetDlgItemUnitDouble(this, IDC_VELOCITY, velocity, GetUnitsTable(), kUnitVelocity, false))
        SetDlgItemUnitDouble(this, IDC_FLOW_RATE, velocity * m_dArea, GetUnitsTable(),
                             kUnitVolumetricFlowRate);
}

void CPropDlgFANx::UpdateControls()
{
    const HWND dialog = GetSafeHwnd();
    if (!dialog)
        return;
    // The steps go from broad to narrow: everything is enabled first, then the rules below switch
    // single rows off, and a failed fan has the whole list disabled at the very end. Moving this
    // call down would undo those rules.
    if (!m_bFailed)
        EnableDlgItems(dialog, kFailedIds, true);
    UpdateGaugePressureState();
    if (!m_pEnclosureFan)
    {
        // The broad pass above has just enabled the outside-air controls too, so an interior fan
        // has to put them away again.
        ShowDlgItems(dialog, kAmbientIds, false);
        EnableDlgItems(dialog, kAmbientIds, false);
        m_power.Enable(m_settings.thermal.heatTransfer ? TRUE : FALSE, TRUE);
        EnableDlgItem(dialog, IDC_POWER_LABEL, m_settings.thermal.heatTransfer);
    }
    EnableDlgItems(dialog, kTurbulenceIds, m_settings.turbulence);
    EnableDlgItems(dialog, kSolarIds, m_settings.thermal.solar);

    // The flow field, its curve box and the type button are usable only when a flow rate is
    // specified; the restart choice locks the velocity field as well.
    const bool flowRate = m_nFlowSpec == kSpecFlowRate;
    m_flow.Enable(flowRate ? TRUE : FALSE, TRUE);
    // The two velocity fields share one place: one is shown at a time, with or without a
    // component.
    ShowDlgItem(dialog, IDC_VELOCITY_SHOWN, flowRate);
    ShowDlgItem(dialog, IDC_VELOCITY, !flowRate);
    EnableDlgItem(dialog, IDC_VELOCITY, m_nFlowSpec == kSpecVelocity);
    EnableDlgItem(dialog, IDC_FLOW_CURVE,
                  flowRate && m_nFlowType != CProps_FANx::FLOW_SPEC_CONSTANT);
    EnableDlgItem(dialog, IDC_FLOW_TYPE, flowRate);
    EnableDlgItem(dialog, IDC_VELOCITY_SHOWN, false);

    // Tilt applies to interior fans only; ApplyData likewise ignores it for an enclosure fan.
    if (m_pEnclosureFan)
        EnableDlgItems(dialog, kTiltIds, false);
    if (m_bFailed)
        EnableDlgItems(dialog, kFailedIds, false);
    else
        EnableSolarRows();
}

void CPropDlgFANx::UpdateGaugePressureState()
{
    const HWND dialog = GetSafeHwnd();
    if (!m_pEnclosureFan || !dialog)
        return;
    ShowDlgItems(dialog, kPowerIds, false);
    EnableDlgItems(dialog, kPowerIds, false);
    const bool heat = m_settings.thermal.heatTransfer;
    EnableDlgItem(dialog, IDC_TEMPERATURE_LABEL, heat);
    EnableDlgItem(dialog, IDC_TEMPERATURE, heat);
    EnableDlgItem(dialog, IDC_TEMPERATURE_TABLE, heat && m_settings.thermal.transient);

    // The field is open when the signs of flow, direction, enclosure side and axis multiply to a
    // positive number. A flow of 0 fails the test, whereas a table opens the field in any
    // direction.
    int sign = 0;
    bool curve = false;
    if (m_nFlowSpec == kSpecVelocity)
    {
        double velocity = 0.0;
        if (GetDlgItemUnitDouble(this, IDC_VELOCITY, velocity, GetUnitsTable(), kUnitVelocity,
                                 false))
            sign = Sign(velocity);
    }
    else
    {
        double typed = 0.0;
        // The typed flow is put into the edited property so that its sign can be asked there. An
        // unreadable entry leaves the previous sign in force.
        if (GetDlgItemUnitDouble(this, IDC_FLOW_RATE, typed, GetUnitsTable(),
                                 kUnitVolumetricFlowRate, false))
            m_flow.m_pProp->SetValue(typed);
        const IDependentProp& flow = *m_flow.m_pProp;
        sign = flow.GetValueSign();
        if (sign == 0 && flow.IsDependent())
            sign = 1;
        curve = flow.IsDependent();
    }
    // A backward fan turns the sign round. For example, a positive flow set to backward gives -1,
    // and with a side sign of -1 and an axis sign of 1 the product is 1, so the pressure is
    // enabled.
    const int directed = m_nDirectionIndex == 0 ? sign : -sign;
    const bool enable = directed * m_nSideSign * m_nAxisSign > 0 || curve;
    EnableDlgItem(dialog, IDC_GAUGE_PRESSURE_LABEL, enable);
    m_gaugePressure.Enable(enable ? TRUE : FALSE, TRUE);
    // Comes after the Enable call above so that the table box ends up disabled in a steady run,
    // where there is no table over time.
    if (!m_settings.thermal.transient)
        EnableDlgItem(dialog, IDC_GAUGE_PRESSURE_TABLE, false);
}

void CPropDlgFANx::UpdateOrientationSigns()
{
    // Both signs start at 1, which is also the answer for a library object or a component that
    // cannot be placed relative to the model root.
    m_nAxisSign = 1;
    m_nSideSign = 1;
    if (!m_pComponent)
        return;
    CTransform placement;
    const CNodeObj* root = m_pModelDocument ? m_pModelDocument->GetModelRoot() : nullptr;
    if (root && GetRelativeTransform(placement, m_pComponent, root))
    {
        TMatrix3x3 rotation;
        placement.GetRotationMatrix(rotation);
        // The last entry of this row that is not zero sets the sign, so a row of (0, 0, -1) gives
        // -1.
        for (const double entry : rotation.m[2])
            if (entry != 0.0)
                m_nAxisSign = entry > 0.0 ? 1 : -1;
    }
    const CNodeObj* side = FindAncestorOfClass(m_pComponent, RUNTIME_CLASS(CESideObj));
    const CGroupObj* enclosure = side ? side->GetParent() : nullptr;
    // Sides with an odd position among the enclosure's branches get the opposite sign: position 3
    // gives -1 and position 2 gives 1. A fan that is not under a side keeps 1.
    if (enclosure && enclosure->IndexOfBranch(side) % 2 == 1)
        m_nSideSign = -1;
}

void CPropDlgFANx::OnUpdate(const void*, std::uint64_t hints, CObject*)
{
    // The dialog listens from its construction on, so a notice can arrive before the window
    // exists. Changes other than movement do not affect the face or the orientation.
    if (!(hints & kHintMoving) || !GetSafeHwnd())
        return;
    // Everything below depends on the new area or on the signs, so these are recomputed ahead of
    // the flow rate and the gauge pressure state.
    m_dArea = ComputeFaceArea();
    // The buddy shows flow / area: with the new face it needs the new factor.
    if (m_flow.m_bBuddy)
        m_flow.SetBuddyFactor(BuddyFactor());
    UpdateOrientationSigns();
    UpdateFlowFromVelocity();
    UpdateGaugePressureState();
    EnableSolarRows();
}
