// The crossflow fan's dialog and its two pages.
#include "dialogs/parametric/CCrossflowFanDlg.h"

#include "dialogs/properties/FlowDialogIds.h"

#include "objects/parametric/CCrossflowFanLayout.h"
#include "objects/parametric/CCrossflowFanObj.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_FAN.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CButton.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>

namespace
{
// Edits a crossflow fan on two pages that write to one working copy: the housing lengths to the
// layout, the operating data to the layout's fan properties. The lengths page holds a reference to
// the properties page and passes it the new outlet area while the user types, which rescales the
// velocity shown beside the flow rate. The properties page keeps a list of enabled states, so that
// marking the fan failed can disable its controls and clearing the mark can restore them.
// Validation and writing both take the lengths page first.
constexpr unsigned int kCrossflowNotNegativeId = 478;
constexpr unsigned int kCrossflowAboveZeroId = 476;
constexpr unsigned int kNoCrossflowInletId = 1461;
constexpr unsigned int kOutletAndInletAboveL2Id = 1462;
constexpr unsigned int kL7AboveL2Id = 1463;
constexpr unsigned int kL9AboveL6Id = 1464;
constexpr unsigned int kInletsTitleId = 1483;
constexpr unsigned int kPropertiesTitleId = 1484;

/// The operating block's controls whose enabled state the crossflow page remembers.
constexpr int kRememberedIds[] = {
    CFanOperatingBlock::IDC_FLOW_RATE_LABEL, CFanOperatingBlock::IDC_FLOW_RATE,
    CFanOperatingBlock::IDC_FLOW_CURVE,      CFanOperatingBlock::IDC_VELOCITY_LABEL,
    CFanOperatingBlock::IDC_VELOCITY_SHOWN,  CFanOperatingBlock::IDC_TURBULENCE_LABEL,
    CFanOperatingBlock::IDC_TURBULENCE,      CFanOperatingBlock::IDC_POWER_LABEL,
    CFanOperatingBlock::IDC_POWER,           CFanOperatingBlock::IDC_POWER_TABLE,
    CFanOperatingBlock::IDC_SPEC_FLOW_RATE,  CFanOperatingBlock::IDC_SPEC_VELOCITY,
    CFanOperatingBlock::IDC_SPEC_RESTART,    CFanOperatingBlock::IDC_VELOCITY};
} // namespace

// ---- "Properties" -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelCrossflowFanProps, CFanDialogPanel)

BEGIN_MESSAGE_MAP(CPropPanelCrossflowFanProps, CFanDialogPanel)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_FAILED, OnFailed)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_FLOW_RATE, OnFlowSpec)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_VELOCITY, OnFlowSpec)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_RESTART, OnFlowSpec)
END_MESSAGE_MAP()

CPropPanelCrossflowFanProps::CPropPanelCrossflowFanProps(CProps_FAN& fan, double outletArea,
                                                         IModelDocument* document)
    : CFanDialogPanel(kTemplate), m_fan(fan), m_block(document)
{
    // The outlet area is passed in because this page is built before the lengths page that later
    // reports changes to it.
    m_block.Attach(*this, document, fan, outletArea, 0);
}

CPropPanelCrossflowFanProps::~CPropPanelCrossflowFanProps() = default;

BOOL CPropPanelCrossflowFanProps::OnInitDialog()
{
    BindLabel(CFanOperatingBlock::IDC_TURBULENCE_LABEL, m_block.Settings().TurbulenceUnit());
    BindLabel(CFanOperatingBlock::IDC_FLOW_RATE_LABEL, flow::kUnitVolumetricFlowRate);
    BindLabel(CFanOperatingBlock::IDC_VELOCITY_LABEL, flow::kUnitVelocity);
    BindLabel(CFanOperatingBlock::IDC_POWER_LABEL, flow::kUnitPower);
    m_block.InitControls(*this, m_fan, true);
    CFanDialogPanel::OnInitDialog();
    return TRUE;
}

void CPropPanelCrossflowFanProps::DoDataExchange(CDataExchange* pDX)
{
    // A value the block cannot take ends the whole exchange, not just this page's part.
    if (!m_block.Exchange(pDX, GetUnitsTable()))
        pDX->Fail();
}

void CPropPanelCrossflowFanProps::Record(int id, bool enabled)
{
    // Updates the entry of a known control and appends one otherwise, so the list holds one state
    // per id.
    for (auto& state : m_states)
        if (state.first == id)
        {
            state.second = enabled ? 1 : 0;
            return;
        }
    m_states.emplace_back(id, enabled ? 1 : 0);
}

bool CPropPanelCrossflowFanProps::Recorded(int id) const
{
    for (const auto& state : m_states)
        if (state.first == id)
            return state.second != 0;
    return false;
}

void CPropPanelCrossflowFanProps::RememberControlStates()
{
    // Call this while the controls are not disabled by the failed mark. States taken after
    // ApplyFailedState has greyed them out would be remembered as normal, and clearing the mark
    // would not enable them again.
    m_states.clear();
    for (const int id : kRememberedIds)
        Record(id, IsDlgItemEnabled(GetSafeHwnd(), id));
}

void CPropPanelCrossflowFanProps::UpdateFlowSpecControls()
{
    const HWND page = GetSafeHwnd();
    const int flowMode = m_block.m_nFlowSpec;
    // Two controls share the velocity's role: one shows the value in mode 0, the other appears in
    // the remaining modes and can be edited in mode 1 alone.
    ShowDlgItem(page, CFanOperatingBlock::IDC_VELOCITY_SHOWN, flowMode == 0);
    ShowDlgItem(page, CFanOperatingBlock::IDC_VELOCITY, flowMode != 0);
    EnableDlgItem(page, CFanOperatingBlock::IDC_VELOCITY, flowMode == 1);
    EnableDlgItem(page, CFanOperatingBlock::IDC_FLOW_RATE, flowMode == 0);
    EnableDlgItem(page, CFanOperatingBlock::IDC_FLOW_CURVE, flowMode == 0);
    m_block.m_flowEdit.Enable(flowMode == 0 ? TRUE : FALSE, TRUE);
    // Recorded as well as applied, since ApplyFailedState sets the controls from the list and
    // would otherwise bring back the states of the previous mode.
    Record(CFanOperatingBlock::IDC_VELOCITY, flowMode == 1);
    Record(CFanOperatingBlock::IDC_FLOW_RATE, flowMode == 0);
    Record(CFanOperatingBlock::IDC_FLOW_CURVE, flowMode == 0);
}

void CPropPanelCrossflowFanProps::ApplyFailedState()
{
    const HWND page = GetSafeHwnd();
    const bool failed = m_block.m_bFailed != 0;
    // The list itself is not changed here. In mode 1 the velocity is recorded as enabled: a failed
    // fan greys it out, and clearing the mark enables it again.
    for (const auto& state : m_states)
        EnableDlgItem(page, state.first, state.second != 0 && !failed);
    if (CButton* table = m_block.m_flowEdit.GetTableButton())
        table->EnableWindow(!failed && m_block.m_nFlowSpec != 1);
    // The power table's button depends on the failed mark alone, whatever the flow mode.
    if (CButton* table = m_block.m_powerEdit.GetTableButton())
        table->EnableWindow(!failed);
}

void CPropPanelCrossflowFanProps::SetOutletArea(double area)
{
    // A tiny, infinite or NaN area has no usable reciprocal, so the last good factor stays in
    // force.
    if (!(std::fabs(area) > CFanOperatingBlock::kSmallestArea) || !std::isfinite(area))
        return;
    // Velocity is flow rate divided by area, so an area of 0.02 gives a factor of 50 and a flow
    // rate of 0.1 shows as 5. The edit handler is then run by hand, because the flow rate's own
    // text has not changed.
    m_block.m_flowEdit.SetBuddyFactor(1.0 / area);
    m_block.m_flowEdit.OnEditChange();
}

void CPropPanelCrossflowFanProps::OnFailed()
{
    // No states are recorded here: the list must keep what was enabled before the mark was set.
    m_block.TakeFailed(*this);
    ApplyFailedState();
}

void CPropPanelCrossflowFanProps::OnFlowSpec()
{
    if (!m_block.TakeFlowSpec(*this))
        return;
    // The order matters. The flow rule enables controls without looking at the failed mark, so the
    // failed state has to be applied after it.
    UpdateFlowSpecControls();
    ApplyFailedState();
}

BOOL CPropPanelCrossflowFanProps::ValidateData()
{
    return m_block.Validate(*this, GetUnitsTable()) ? TRUE : FALSE;
}

void CPropPanelCrossflowFanProps::ApplyData()
{
    m_block.Write(m_fan);
}

// ---- "Inlets/Outlet" --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelCrossflowFanInlets, CFanDialogPanel)

BEGIN_MESSAGE_MAP(CPropPanelCrossflowFanInlets, CFanDialogPanel)
    ON_EN_CHANGE(CPropPanelCrossflowFanInlets::IDC_L5, OnLengthChange)
    ON_EN_CHANGE(CPropPanelCrossflowFanInlets::IDC_L3, OnLengthChange)
    ON_EN_CHANGE(CPropPanelCrossflowFanInlets::IDC_L4, OnLengthChange)
    ON_EN_CHANGE(CPropPanelCrossflowFanInlets::IDC_L1, OnLengthChange)
END_MESSAGE_MAP()

CPropPanelCrossflowFanInlets::CPropPanelCrossflowFanInlets(CCrossflowFanLayout& layout,
                                                           CPropPanelCrossflowFanProps& props)
    : CFanDialogPanel(kTemplate), m_layout(layout), m_props(props)
{
    // L6 and L2 are the layout's z and y sizes. L1 is asked from the layout through GetL1, and
    // ApplyData puts it back as part of the x size.
    m_dL5 = layout.L5;
    m_dL9 = layout.L9;
    m_dL8 = layout.L8;
    m_dL7 = layout.L7;
    m_dL6 = layout.Size.z;
    m_dL3 = layout.L3;
    m_dL4 = layout.L4;
    m_dL2 = layout.Size.y;
    m_dL1 = layout.GetL1();
}

CPropPanelCrossflowFanInlets::~CPropPanelCrossflowFanInlets() = default;

BOOL CPropPanelCrossflowFanInlets::OnInitDialog()
{
    for (const int id : {11191, 11192, 11175, 11176, 11177, 11195, 11184, 11183, 11178})
        BindLabel(id, flow::kUnitLength);
    CFanDialogPanel::OnInitDialog();
    return TRUE;
}

void CPropPanelCrossflowFanInlets::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    const std::pair<int, double*> fields[] = {{IDC_L1, &m_dL1}, {IDC_L2, &m_dL2}, {IDC_L3, &m_dL3},
                                              {IDC_L4, &m_dL4}, {IDC_L5, &m_dL5}, {IDC_L6, &m_dL6},
                                              {IDC_L7, &m_dL7}, {IDC_L8, &m_dL8}, {IDC_L9, &m_dL9}};
    for (const auto& [id, value] : fields)
        DDX_UnitDouble(pDX, id, *value, units, flow::kUnitLength, false);
}

void CPropPanelCrossflowFanInlets::OnLengthChange()
{
    // Reads L5, L3, L4 and L1 in turn and stops at the first that does not parse: lengths read
    // before it are kept, later ones stay as they were. The area goes to the other page once all
    // four parse. With L1 = 0.4 and L5 = 0.05 it is 0.02.
    const CUnitsTable* units = GetUnitsTable();
    double l5 = 0.0, l3 = 0.0, l4 = 0.0, l1 = 0.0;
    // An L1 or L5 that does not parse leaves the factor as it was.
    if (!GetDlgItemUnitDouble(this, IDC_L5, l5, units, flow::kUnitLength, false))
        return;
    m_dL5 = l5;
    if (!GetDlgItemUnitDouble(this, IDC_L3, l3, units, flow::kUnitLength, false))
        return;
    m_dL3 = l3;
    if (!GetDlgItemUnitDouble(this, IDC_L4, l4, units, flow::kUnitLength, false))
        return;
    m_dL4 = l4;
    if (!GetDlgItemUnitDouble(this, IDC_L1, l1, units, flow::kUnitLength, false))
        return;
    m_dL1 = l1;
    m_props.SetOutletArea(GetOutletArea());
}

BOOL CPropPanelCrossflowFanInlets::Refuse(int controlId, unsigned int messageId)
{
    (void)AfxMessageBox(messageId, MB_OK | MB_ICONERROR);
    // The focus moves to the offending field after the message is closed. The result is FALSE in
    // all cases, so a check can return this call directly.
    if (CWnd* item = GetDlgItem(controlId))
        GotoDlgCtrl(item);
    return FALSE;
}

BOOL CPropPanelCrossflowFanInlets::ValidateData()
{
    // The checks run in a fixed order and the first failure is the one reported. Signs come before
    // the comparisons between lengths, and the negated tests refuse NaN too.
    const std::pair<double, int> positives[] = {{m_dL5, IDC_L5}};
    for (const auto& [value, id] : positives)
        if (!(value > 0.0))
            return Refuse(id, kCrossflowAboveZeroId);
    // These three may be zero, which means that inlet is absent; the last check asks for at least
    // one of them.
    const std::pair<double, int> notNegative[] = {
        {m_dL9, IDC_L9}, {m_dL8, IDC_L8}, {m_dL7, IDC_L7}};
    for (const auto& [value, id] : notNegative)
        if (!(value >= 0.0))
            return Refuse(id, kCrossflowNotNegativeId);
    const std::pair<double, int> lengths[] = {
        {m_dL6, IDC_L6}, {m_dL4, IDC_L4}, {m_dL3, IDC_L3}, {m_dL1, IDC_L1}, {m_dL2, IDC_L2}};
    for (const auto& [value, id] : lengths)
        if (!(value > 0.0))
            return Refuse(id, kCrossflowAboveZeroId);
    // The outlet and this inlet share the L2 side, so their sum must fit in it. With L2 = 0.1 and
    // L5 = 0.06, an L8 of 0.05 gives 0.11 and is refused, while 0.03 gives 0.09 and passes.
    if (m_dL5 + m_dL8 > m_dL2)
        return Refuse(IDC_L5, kOutletAndInletAboveL2Id);
    if (m_dL7 > m_dL2)
        return Refuse(IDC_L7, kL7AboveL2Id);
    if (m_dL9 > m_dL6)
        return Refuse(IDC_L9, kL9AboveL6Id);
    if (!(m_dL7 > 0.0 || m_dL8 > 0.0 || m_dL9 > 0.0))
        return Refuse(IDC_L7, kNoCrossflowInletId);
    return TRUE;
}

void CPropPanelCrossflowFanInlets::ApplyData()
{
    m_layout.L5 = m_dL5;
    m_layout.L9 = m_dL9;
    m_layout.L8 = m_dL8;
    m_layout.L7 = m_dL7;
    m_layout.Size.z = m_dL6;
    m_layout.L3 = m_dL3;
    m_layout.L4 = m_dL4;
    // The x size is the sum of the three lengths along it: L4 = 0.02, L3 = 0.03 and L1 = 0.4 give
    // 0.45. Changing any of them resizes the housing.
    m_layout.Size.x = m_dL4 + m_dL3 + m_dL1;
    m_layout.Size.y = m_dL2;
}

// ---- Dialog -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCrossflowFanDlg, CParametricDlgBase)

CCrossflowFanDlg::CCrossflowFanDlg(CCrossflowFanObj* object, IModelDocument* document, CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent)
{
}

CCrossflowFanDlg::~CCrossflowFanDlg() = default;

double CCrossflowFanDlg::GetOutletArea() const
{
    // Zero until the pages have been created.
    return m_inletsPage ? m_inletsPage->GetOutletArea() : 0.0;
}

BOOL CCrossflowFanDlg::OnInitDialog()
{
    // The working copy must be taken first, as the layout and fan used below belong to it and the
    // pages keep references to them.
    TakeWorkingCopy();
    auto* layout = dynamic_cast<CCrossflowFanLayout*>(GetWorkingLayout());
    CProps_FAN* fan = layout ? layout->GetFanProps() : nullptr;
    CParametricDlgBase::OnInitDialog();
    // Without fan properties there is nothing to edit: the dialog closes as cancelled and both
    // page pointers stay null, which the other methods test for.
    if (!fan)
    {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    // The properties page comes first because the lengths page takes a reference to it. The area
    // is L1 x L5, the same product the lengths page reports later.
    m_propsPage =
        std::make_unique<CPropPanelCrossflowFanProps>(*fan, layout->GetL1() * layout->L5, document);
    m_inletsPage = std::make_unique<CPropPanelCrossflowFanInlets>(*layout, *m_propsPage);
    (void)m_inletsPage->CreatePanel(CPropPanelCrossflowFanInlets::kTemplate, this);
    (void)m_propsPage->CreatePanel(CPropPanelCrossflowFanProps::kTemplate, this);
    if (m_tabs.SubclassDlgItem(IDC_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, FALSE);
        // ValidateData selects the pages by these positions, 0 for the lengths and 1 for the
        // properties, so a change of order here must be made there too.
        m_adaptor.AddPage(LoadResStringOr(kInletsTitleId, "Inlets/Outlet"), m_inletsPage.get());
        m_adaptor.AddPage(LoadResStringOr(kPropertiesTitleId, "Properties"), m_propsPage.get());
        m_adaptor.SelectPage(0);
    }
    ShowDlgItem(GetSafeHwnd(), 9, false);
    (void)UpdateData(FALSE);
    // These steps need the page windows and the data just put into them. The states are remembered
    // first, corrected for the flow mode next, and the failed mark is applied last, over a
    // complete list.
    m_propsPage->RememberControlStates();
    m_propsPage->UpdateFlowSpecControls();
    m_propsPage->ApplyFailedState();
    return TRUE;
}

void CCrossflowFanDlg::DoDataExchange(CDataExchange* pDX)
{
    // Exchanges that run before the page windows exist pass over them without effect.
    if (m_inletsPage && m_inletsPage->GetSafeHwnd())
        DDX_Panel(pDX, *m_inletsPage);
    if (m_propsPage && m_propsPage->GetSafeHwnd())
        DDX_Panel(pDX, *m_propsPage);
}

BOOL CCrossflowFanDlg::ValidateData()
{
    // The page that refused is brought to the front, so the user sees the field at fault. The
    // properties are not checked until the lengths pass.
    if (m_inletsPage && !m_inletsPage->ValidateData())
    {
        m_adaptor.SelectPage(0);
        return FALSE;
    }
    if (m_propsPage && !m_propsPage->ValidateData())
    {
        m_adaptor.SelectPage(1);
        return FALSE;
    }
    return TRUE;
}

void CCrossflowFanDlg::WriteWorkingCopy()
{
    // Both pages write to the same working copy, one to the layout and the other to its fan
    // properties.
    if (m_inletsPage)
        m_inletsPage->ApplyData();
    if (m_propsPage)
        m_propsPage->ApplyData();
}

void CCrossflowFanDlg::UpdateUnitLabels()
{
    // A page without a window has no labels to rewrite, so it is skipped.
    if (m_inletsPage && m_inletsPage->GetSafeHwnd())
        m_inletsPage->UpdateUnitLabels();
    if (m_propsPage && m_propsPage->GetSafeHwnd())
        m_propsPage->UpdateUnitLabels();
}
