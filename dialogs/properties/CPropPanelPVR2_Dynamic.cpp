// The porous volume resistance dialog's flow tab and its three sub-panels.
#include "dialogs/properties/CPropPanelPVR2_Dynamic.h"

#include "dialogs/properties/CustomFlowInput.h"
#include "model/props/FilterMediaTable.h"
#include "dialogs/properties/FlowDialogIds.h"

#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/props/CProps_PVR.h"
#include "model/tree/CNodeObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cmath>

using namespace flow;

// Edits the three ways of giving a porous volume's flow resistance on one dialog tab. A container
// panel creates three sub-panels over the same placeholder and points m_pCurrent at the one for
// the selected flow model. Each sub-panel copies its values from the shared property set in its
// constructor, exchanges them with its controls and writes them back in ApplyData. The sub-panels
// that have a window all take part in data exchange, but checks and writes go to the current one
// alone. Validation looks at members, not controls, so a saving data exchange has to come before
// ValidateData and ApplyData.
IMPLEMENT_DYNAMIC(CPropPanelPVR2_Dynamic, CPropPanelPVR2)
IMPLEMENT_DYNAMIC(CPropPanelPVR2_Dynamic_UAF, CPropPanelPVR2)
IMPLEMENT_DYNAMIC(CPropPanelPVR2_Dynamic_CF, CPropPanelPVR2)
IMPLEMENT_DYNAMIC(CPropPanelPVR2_Dynamic_Expert, CPropPanelPVR2)

BEGIN_MESSAGE_MAP(CPropPanelPVR2_Dynamic_UAF, CPropPanelPVR2)
    ON_CBN_SELCHANGE(CPropPanelPVR2_Dynamic_UAF::IDC_FILTER, OnFilterChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropPanelPVR2_Dynamic_CF, CPropPanelPVR2)
    ON_BN_CLICKED(CPropPanelPVR2_Dynamic_CF::IDC_MODE_FLOW_RATE, OnModeRadio)
    ON_BN_CLICKED(CPropPanelPVR2_Dynamic_CF::IDC_MODE_VELOCITY, OnModeRadio)
    ON_BN_CLICKED(CPropPanelPVR2_Dynamic_CF::IDC_DIRECTION_X, OnFlowDirRadio)
    ON_BN_CLICKED(CPropPanelPVR2_Dynamic_CF::IDC_DIRECTION_Y, OnFlowDirRadio)
    ON_BN_CLICKED(CPropPanelPVR2_Dynamic_CF::IDC_DIRECTION_Z, OnFlowDirRadio)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCurveChanged)
END_MESSAGE_MAP()

namespace
{
constexpr int kModeFlowRate = kCustomFlowByFlowRate;
constexpr int kModeVelocity = kCustomFlowByVelocity;
using TCF = CPropPanelPVR2_Dynamic_CF;
// The initializer is positional: the order must follow the fields of TCustomFlowIds, and two
// swapped ids would still compile.
constexpr TCustomFlowIds kIds = {TCF::IDC_FLOW_RATE_LABEL, TCF::IDC_FLOW_RATE,
                                 TCF::IDC_FLOW_RATE_CURVE, TCF::IDC_VELOCITY_LABEL,
                                 TCF::IDC_VELOCITY,        TCF::IDC_PRESSURE_DROP_LABEL,
                                 TCF::IDC_PRESSURE_DROP};
constexpr int IDS_POROUS_VOLUME_CURVE = 1537;
/// The filter's own density and heat capacity, which the library does not list.
constexpr double kFilterDensity = 70.0;
constexpr double kFilterHeatCapacity = 1045.0;

/// A stored index outside the table (a damaged file) shows the first medium.
int ValidRow(int row)
{
    return row >= 0 && row < kFilterMediaCount ? row : 0;
}

// DDX_Radio gives -1 when no button of the group is ticked; that and any other index outside 0 to
// 2 becomes 0, the x axis.
int ValidAxis(int axis)
{
    return axis >= 0 && axis <= 2 ? axis : 0;
}
} // namespace

// ---- UAF filter --------------------------------------------------------------------------

CPropPanelPVR2_Dynamic_UAF::CPropPanelPVR2_Dynamic_UAF(CProps_PVR& props)
    : CPropPanelPVR2(props, kTemplate)
{
    m_nDirection = ValidAxis(props.Values().libFlowAxis);
    m_nFilterIndex = ValidRow(props.Values().libFilter);
    // Loads the row's thickness and conductivity at once, so GetThickness works before the panel
    // has a window.
    TakeRow(m_nFilterIndex);
}

// Caches the two row values that are needed outside the table lookup: the thickness for
// GetFilterThickness and the conductivity for ApplyData. It must run after each change of
// m_nFilterIndex, or both would still describe the previous medium.
void CPropPanelPVR2_Dynamic_UAF::TakeRow(int row)
{
    const TFilterMedium& medium = FilterMediaTable[ValidRow(row)];
    m_dThickness = medium.thickness;
    m_dConductivity = medium.conductivity;
}

BOOL CPropPanelPVR2_Dynamic_UAF::OnInitDialog()
{
    // An already attached list box is not subclassed a second time. The list is filled before the
    // base class call, because an index can only be selected once its entry exists.
    if (m_filterList.GetSafeHwnd() || m_filterList.SubclassDlgItem(IDC_FILTER, this))
    {
        m_filterList.ResetContent();
        // Entries go in by table order, and the list position is later used directly as the row of
        // FilterMediaTable. A sorted combo box would break that match.
        for (const TFilterMedium& medium : FilterMediaTable)
            (void)m_filterList.AddString(LoadResString(static_cast<unsigned>(medium.nameId)));
        (void)m_filterList.SetCurSel(m_nFilterIndex);
    }
    return CPropPanelPVR2::OnInitDialog();
}

void CPropPanelPVR2_Dynamic_UAF::OnFilterChange()
{
    if (!m_filterList.GetSafeHwnd())
        return;
    // GetCurSel gives -1 without a selection, which ValidRow turns into row 0.
    m_nFilterIndex = ValidRow(m_filterList.GetCurSel());
    TakeRow(m_nFilterIndex);
}

void CPropPanelPVR2_Dynamic_UAF::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_FILTER, m_nFilterIndex);
    DDX_Radio(pDX, IDC_DIRECTION_X, m_nDirection);
    if (pDX->m_bSaveAndValidate)
    {
        // The exchange may leave -1 in either index, so both are brought into range before TakeRow
        // and ApplyData use them as subscripts.
        m_nFilterIndex = ValidRow(m_nFilterIndex);
        m_nDirection = ValidAxis(m_nDirection);
        TakeRow(m_nFilterIndex);
    }
}

void CPropPanelPVR2_Dynamic_UAF::ApplyData()
{
    CProps_PVR::TValues& values = m_props.Values();
    // The row is used without a check here because the constructor, OnFilterChange and the saving
    // exchange each pass it through ValidRow.
    const TFilterMedium& medium = FilterMediaTable[m_nFilterIndex];
    values.libFilter = m_nFilterIndex;
    values.libVelocity = medium.velocity;
    values.libPressureDrop = medium.pressureDrop;
    values.libOpenRatio = medium.openRatio;
    values.libFlowAxis = m_nDirection;
    // The library lists one conductivity per medium, so all directions get the same value. With a
    // library filter the heat tab does not edit conductivity, density or heat capacity; they come
    // from here.
    for (double& k : values.conductivity)
        k = m_dConductivity;
    values.density.SetIndependentValue(kFilterDensity);
    values.heatCapacity.SetIndependentValue(kFilterHeatCapacity);
}

// ---- Custom filter -----------------------------------------------------------------------

double CPropPanelPVR2_Dynamic_CF::GetCrossSection(const IModelDocument* document, int axis)
{
    // A null document falls back to the active one. If that is no CSorvikDoc or has no current
    // object, the area is 1, so velocity and flow rate are numerically equal.
    if (!document)
        document = GetActiveSorvikDoc();
    const auto* doc = dynamic_cast<const CSorvikDoc*>(document);
    const CNodeObj* current = doc ? doc->GetCurrentObject() : nullptr;
    if (!current)
        return 1.0;
    const TPoint3D size = current->GetSize();
    // Each entry is the product of the two extents across the flow. For a size of 0.2 x 0.3 x 0.1
    // the sections are 0.03 for x, 0.02 for y and 0.06 for z.
    const double sections[3] = {size.y * size.z, size.x * size.z, size.x * size.y};
    const double area = sections[ValidAxis(axis)];
    // A section without area would make every velocity infinite.
    return std::isfinite(area) && area > 0.0 ? area : 1.0;
}

CPropPanelPVR2_Dynamic_CF::CPropPanelPVR2_Dynamic_CF(CProps_PVR& props, IModelDocument* document)
    : CPropPanelPVR2(props, kTemplate), m_pDocument(document)
{
    const CProps_PVR::TValues& values = props.Values();
    // A mode that is neither (a damaged file) shows the flow rate; OK stores that.
    m_nMode = values.customInput == kModeVelocity ? kModeVelocity : kModeFlowRate;
    m_dVelocity = values.customVelocity;
    m_dPressureDrop = values.customPressureDrop;
    m_nDirection = ValidAxis(values.customFlowAxis);
    m_flowRate.Attach(this, IDC_FLOW_RATE, IDC_FLOW_RATE_CURVE, document, kUnitVolumetricFlowRate,
                      1);
    // The velocity field is tied to the flow rate by the factor 1 / area. With an area of 0.02 the
    // factor is 50, so a flow rate of 0.1 corresponds to a velocity of 5. The direction has to be
    // set before this, since it selects the area.
    m_flowRate.EnableBuddy(IDC_VELOCITY, IDS_COLUMN_V, kUnitVelocity,
                           1.0 / GetCrossSection(document, m_nDirection), true);
    m_flowRate.EnableTable(IDS_POROUS_VOLUME_CURVE, IDS_COLUMN_Q, IDS_COLUMN_DP, kUnitPressure,
                           true);
    (void)AddCmdTarget(&m_flowRate);
    // The binder edits its own copy of the flow rate, and the set gets it back only in ApplyData.
    // m_pProp points into this very object, so the panel must not be copied or moved in memory.
    m_flowRate.m_value.Assign(values.customFlowRate);
    m_flowRate.m_pProp = &m_flowRate.m_value;
}

BOOL CPropPanelPVR2_Dynamic_CF::OnInitDialog()
{
    // These three pairs use up the three label slots of the base class; a fourth label needs a
    // larger array there.
    BindLabels({{IDC_FLOW_RATE_LABEL, kUnitVolumetricFlowRate},
                {IDC_VELOCITY_LABEL, kUnitVelocity},
                {IDC_PRESSURE_DROP_LABEL, kUnitPressure}});
    m_flowRate.BuildMessageMap();
    return CPropPanelPVR2::OnInitDialog();
}

void CPropPanelPVR2_Dynamic_CF::DoDataExchange(CDataExchange* pDX)
{
    // The mode is exchanged first because ExchangeCustomFlow is given m_nMode together with the
    // values.
    DDX_Radio(pDX, IDC_MODE_FLOW_RATE, m_nMode);
    ExchangeCustomFlow(pDX, *this, m_flowRate, kIds, m_nMode, m_dVelocity, m_dPressureDrop);
    DDX_Radio(pDX, IDC_DIRECTION_X, m_nDirection);
    if (pDX->m_bSaveAndValidate)
        m_nDirection = ValidAxis(m_nDirection);
    else
        UpdateModeControls();
}

void CPropPanelPVR2_Dynamic_CF::UpdateModeControls()
{
    EnableCustomFlowControls(*this, m_flowRate, kIds, m_nMode);
}

void CPropPanelPVR2_Dynamic_CF::OnModeRadio()
{
    // Both radio buttons lead here. A click on the mode already in force ends early and leaves the
    // controls alone.
    const int mode =
        IsDlgButtonChecked(IDC_MODE_FLOW_RATE) == BST_CHECKED ? kModeFlowRate : kModeVelocity;
    if (mode == m_nMode)
        return;
    m_nMode = mode;
    UpdateModeControls();
}

void CPropPanelPVR2_Dynamic_CF::OnFlowDirRadio()
{
    const int ids[3] = {IDC_DIRECTION_X, IDC_DIRECTION_Y, IDC_DIRECTION_Z};
    for (int axis = 0; axis < 3; ++axis)
        if (IsDlgButtonChecked(ids[axis]) == BST_CHECKED)
            m_nDirection = axis;
    // A new direction means a new section and so a new factor. It is set before OnEditChange, so
    // that the binder handles the change with the factor of the new axis, for example 50 instead
    // of 33.3 when the area goes from 0.03 to 0.02.
    m_flowRate.SetBuddyFactor(1.0 / GetCrossSection(m_pDocument, m_nDirection));
    m_flowRate.OnEditChange();
}

LRESULT CPropPanelPVR2_Dynamic_CF::OnCurveChanged(WPARAM, LPARAM)
{
    OnCustomFlowCurveChanged(*this, m_flowRate, kIds);
    return 0;
}

BOOL CPropPanelPVR2_Dynamic_CF::ValidateData()
{
    return ValidateCustomFlow(*this, m_flowRate, kIds, m_nMode, m_dVelocity, m_dPressureDrop,
                              true);
}

void CPropPanelPVR2_Dynamic_CF::ApplyData()
{
    // Only the custom filter's fields are written; the library row and the coefficients in the set
    // keep their values.
    CProps_PVR::TValues& values = m_props.Values();
    values.customInput = m_nMode;
    values.customFlowRate.Assign(m_flowRate.m_value);
    values.customVelocity = m_dVelocity;
    values.customPressureDrop = m_dPressureDrop;
    values.customFlowAxis = m_nDirection;
}

// ---- Custom coefficients -----------------------------------------------------------------

CPropPanelPVR2_Dynamic_Expert::CPropPanelPVR2_Dynamic_Expert(CProps_PVR& props)
    : CPropPanelPVR2(props, kTemplate)
{
    m_dInertialResistance = props.Values().inertialResistance;
    m_dPermeability = props.Values().permeability;
}

BOOL CPropPanelPVR2_Dynamic_Expert::OnInitDialog()
{
    // 10406 and 10425 are the unit labels beside the two edit fields, each one above the id of its
    // field.
    BindLabels({{10406, kUnitInertialResistance}, {10425, kUnitPermeability}});
    return CPropPanelPVR2::OnInitDialog();
}

void CPropPanelPVR2_Dynamic_Expert::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_INERTIAL, m_dInertialResistance, units, kUnitInertialResistance,
                   false);
    DDX_UnitDouble(pDX, IDC_PERMEABILITY, m_dPermeability, units, kUnitPermeability, false);
}

BOOL CPropPanelPVR2_Dynamic_Expert::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Zero is accepted for the inertial resistance but not for the permeability. The && stops at
    // the first failure, so the second field is not checked until the first one passes.
    return ValidateGreaterOrEqual(m_dInertialResistance, 0.0, units, kUnitInertialResistance,
                                  this, IDC_INERTIAL, false) &&
           ValidateGreater(m_dPermeability, 0.0, units, kUnitPermeability, this,
                           IDC_PERMEABILITY, false);
}

void CPropPanelPVR2_Dynamic_Expert::ApplyData()
{
    m_props.Values().inertialResistance = m_dInertialResistance;
    m_props.Values().permeability = m_dPermeability;
}

// ---- The flow tab ------------------------------------------------------------------------

CPropPanelPVR2_Dynamic::CPropPanelPVR2_Dynamic(CProps_PVR& props, IModelDocument* document)
    : CPropPanelPVR2(props, kTemplate), m_uaf(props), m_customFilter(props, document),
      m_custom(props)
{
    // No window exists yet, so this only sets the current panel; OnInitDialog does the showing.
    SelectPanel(props.Values().type, false);
}

CPropPanelPVR2_Dynamic::~CPropPanelPVR2_Dynamic() = default;

BOOL CPropPanelPVR2_Dynamic::OnInitDialog()
{
    (void)m_uaf.CreateOverControl(CPropPanelPVR2_Dynamic_UAF::kTemplate, IDC_PLACEHOLDER, this);
    (void)m_customFilter.CreateOverControl(CPropPanelPVR2_Dynamic_CF::kTemplate, IDC_PLACEHOLDER,
                                           this);
    (void)m_custom.CreateOverControl(CPropPanelPVR2_Dynamic_Expert::kTemplate, IDC_PLACEHOLDER,
                                     this);
    // The sub-panels overlap on one placeholder, so exactly the current one may be visible. The
    // casts give the braced list a single element type, which the loop needs to deduce it.
    for (CPropPanelPVR2* panel : {static_cast<CPropPanelPVR2*>(&m_uaf),
                                  static_cast<CPropPanelPVR2*>(&m_customFilter),
                                  static_cast<CPropPanelPVR2*>(&m_custom)})
        if (panel->GetSafeHwnd())
            panel->ShowWindow(panel == m_pCurrent ? SW_SHOW : SW_HIDE);
    CPropPanelPVR2::OnInitDialog();
    (void)UpdateData(FALSE);
    return TRUE;
}

void CPropPanelPVR2_Dynamic::DoDataExchange(CDataExchange* pDX)
{
    // Hidden sub-panels are exchanged too, so that what was typed for one model is kept while
    // another one is selected. A sub-panel whose window could not be created is skipped.
    for (CPropPanelPVR2* panel : {static_cast<CPropPanelPVR2*>(&m_uaf),
                                  static_cast<CPropPanelPVR2*>(&m_customFilter),
                                  static_cast<CPropPanelPVR2*>(&m_custom)})
        if (panel->GetSafeHwnd())
            DDX_Panel(pDX, *panel);
}

void CPropPanelPVR2_Dynamic::SelectPanel(int model, bool show)
{
    // The array order is the numbering of the flow models: 0 library, 1 custom filter, 2
    // coefficients. Any other number leaves no current panel: all are hidden, ValidateData returns
    // TRUE and ApplyData writes nothing.
    CPropPanelPVR2* panels[3] = {&m_uaf, &m_customFilter, &m_custom};
    m_pCurrent = model >= 0 && model <= 2 ? panels[model] : nullptr;
    if (!show)
        return;
    for (CPropPanelPVR2* panel : panels)
        if (panel->GetSafeHwnd())
            panel->ShowWindow(panel == m_pCurrent ? SW_SHOW : SW_HIDE);
}

BOOL CPropPanelPVR2_Dynamic::GetFilterThickness(double& thickness) const
{
    // On FALSE the caller's thickness is left untouched.
    if (m_pCurrent != &m_uaf)
        return FALSE;
    thickness = m_uaf.GetThickness();
    return TRUE;
}

BOOL CPropPanelPVR2_Dynamic::ValidateData()
{
    return m_pCurrent ? m_pCurrent->ValidateData() : TRUE;
}

void CPropPanelPVR2_Dynamic::ApplyData()
{
    if (m_pCurrent)
        m_pCurrent->ApplyData();
}

void CPropPanelPVR2_Dynamic::UpdateUnitLabels()
{
    // Hidden panels are updated as well, so their labels are right when a model change shows them.
    m_uaf.UpdateUnitLabels();
    m_customFilter.UpdateUnitLabels();
    m_custom.UpdateUnitLabels();
}
