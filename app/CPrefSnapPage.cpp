// CPrefSnapPage: snapping switches, steps and radius.
#include "app/CPrefSnapPage.h"

#include "app/CAppProfile.h"
#include "app/PreferencesIds.h"

#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"
#include "ui/TFlagScope.h"

// Edits the snapping switches, kept in the profile, and the steps and radius, kept in the project
// settings of the document. The radius is stored as a fraction of the model's largest dimension
// and shown both as a length and as a percentage; typing in one edit rewrites the other. A flag
// and a focus test keep these rewrites from setting each other off. The range checks run while the
// controls are read, so a refused value stops OK before anything is stored.
IMPLEMENT_DYNAMIC(CPrefSnapPage, CPrefUtilPage)

BEGIN_MESSAGE_MAP(CPrefSnapPage, CPrefUtilPage)
    ON_BN_CLICKED(pref::IDC_SHOW_SNAP_GRID, OnSwitch)
    ON_BN_CLICKED(pref::IDC_SNAP_TO_GRID, OnSwitch)
    ON_BN_CLICKED(pref::IDC_SAME_STEP, OnSwitch)
    ON_BN_CLICKED(pref::IDC_SHOW_ANCHOR_LINES, OnSwitch)
    ON_BN_CLICKED(pref::IDC_SNAP_TO_ANCHOR_LINES, OnSwitch)
    ON_EN_CHANGE(pref::IDC_SNAP_RADIUS, OnRadiusChange)
    ON_EN_CHANGE(pref::IDC_SNAP_PERCENT, OnPercentChange)
    ON_EN_CHANGE(pref::IDC_STEP_X, OnStepXChange)
END_MESSAGE_MAP()

namespace
{
// Indexed by axis, so the order must match m_step. The lists below are passed on without a count
// and end in -1 instead.
constexpr int kStepIds[3] = {pref::IDC_STEP_X, pref::IDC_STEP_Y, pref::IDC_STEP_Z};
constexpr int kGridControls[] = {pref::IDC_SAME_STEP, pref::IDC_STEP_X_LABEL, pref::IDC_STEP_X, -1};
constexpr int kOtherStepControls[] = {pref::IDC_STEP_Y_LABEL, pref::IDC_STEP_Y,
                                      pref::IDC_STEP_Z_LABEL, pref::IDC_STEP_Z, -1};
constexpr int kRadiusControls[] = {pref::IDC_SNAP_RADIUS_LABEL, pref::IDC_SNAP_RADIUS,
                                   pref::IDC_SNAP_PERCENT_LABEL, pref::IDC_SNAP_PERCENT, -1};
} // namespace

CPrefSnapPage::CPrefSnapPage(CAppProfile* profile, CSorvikDoc* document)
    : CPrefUtilPage(pref::kSnapTemplate, profile, document),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
    LoadFromProfile();
}

// Gives 0 without a document, which callers must expect before dividing by it.
double CPrefSnapPage::LargestDimension() const
{
    return m_pDocument ? m_pDocument->GetLargestModelDimension() : 0.0;
}

void CPrefSnapPage::LoadFromProfile()
{
    const TMiscSettings& m = m_pProfile->m_misc;
    m_showSnapGrid = m.bShowSnapGrid;
    m_snapToGrid = m.bSnapToGrid;
    m_showAnchorLines = m.bShowAnchorLines;
    m_snapToAnchorLines = m.bSnapToAnchorLines;
    // Without project settings the steps, radius and percentage keep what they held, at first the
    // 0.001 and 1 % set in the class.
    if (const CProjectSettings* settings =
            m_pDocument ? m_pDocument->GetProjectSettings() : nullptr)
    {
        for (int axis = 0; axis < 3; ++axis)
            m_step[axis] = settings->m_fSnapStep[axis];
        // A stored fraction of 0.01 shows as 1 %, and as a radius of 0.02 when the largest
        // dimension is 2.
        m_percent = settings->m_fSnapRadius * 100.0;
        m_radius = LargestDimension() * settings->m_fSnapRadius;
    }
    // Not stored anywhere but worked out from the steps by exact comparison: 0.001, 0.001, 0.002
    // clears the box.
    m_sameStep = m_step[0] == m_step[1] && m_step[1] == m_step[2] ? 1 : 0;
    // The constructor also comes through here, before the page has a window whose boxes could be
    // read.
    if (GetSafeHwnd())
        UpdateEnabling();
}

BOOL CPrefSnapPage::OnInitDialog()
{
    // The labels name the length unit once.
    const TQuantityDef* length = m_pUnits ? m_pUnits->GetQuantity(pref::kUnitLength) : nullptr;
    const TUnitDef* selected = length ? length->GetSelectedUnit() : nullptr;
    const CString unit = selected ? selected->GetName() : CString();
    for (const int id : {pref::IDC_STEP_X_LABEL, pref::IDC_STEP_Y_LABEL, pref::IDC_STEP_Z_LABEL,
                         pref::IDC_SNAP_RADIUS_LABEL})
    {
        if (CWnd* label = GetDlgItem(id))
        {
            CString text = label->GetWindowText();
            text.Replace("%s", unit);
            label->SetWindowText(text);
        }
    }
    LoadFromProfile();
    // Filling an edit sends EN_CHANGE, and the handlers must not take that for typing.
    m_bSetting = true;
    CPrefUtilPage::OnInitDialog();
    m_bSetting = false;
    // Only now do the boxes show the loaded switches that the enabling depends on.
    UpdateEnabling();
    return TRUE;
}

void CPrefSnapPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefUtilPage::DoDataExchange(pDX);
    const bool loading = !pDX->m_bSaveAndValidate;
    // Covers the transfers that do not come from OnInitDialog, such as the UpdateData(FALSE) of a
    // Reset.
    const TFlagScope setting(m_bSetting, loading);
    DDX_Check(pDX, pref::IDC_SHOW_SNAP_GRID, m_showSnapGrid);
    DDX_Check(pDX, pref::IDC_SNAP_TO_GRID, m_snapToGrid);
    DDX_Check(pDX, pref::IDC_SAME_STEP, m_sameStep);
    for (int axis = 0; axis < 3; ++axis)
        DDX_UnitDouble(pDX, kStepIds[axis], m_step[axis], m_pUnits, pref::kUnitLength, false);
    DDX_Check(pDX, pref::IDC_SHOW_ANCHOR_LINES, m_showAnchorLines);
    DDX_Check(pDX, pref::IDC_SNAP_TO_ANCHOR_LINES, m_snapToAnchorLines);
    DDX_UnitDouble(pDX, pref::IDC_SNAP_RADIUS, m_radius, m_pUnits, pref::kUnitLength, false);
    DDX_Double(pDX, pref::IDC_SNAP_PERCENT, m_percent, false);
    // The checks below concern typed values only; loading skips them.
    if (loading)
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Zero is refused as well as negative steps. The exception ends the exchange, so
        // UpdateData fails and OnOK returns with nothing stored.
        if (!ValidateGreater(m_step[axis], 0.0, m_pUnits, pref::kUnitLength, this, kStepIds[axis],
                             false))
            throw CUserException();
    }
    // Both ends, 0 and 100, are accepted. The radius needs no upper check of its own: 3 typed for
    // a largest dimension of 2 puts 150 into the percentage, which is refused here.
    if (!ValidateGreaterOrEqual(m_percent, 0.0, nullptr, -1, this, pref::IDC_SNAP_PERCENT, false) ||
        !ValidateLessOrEqual(m_percent, 100.0, nullptr, -1, this, pref::IDC_SNAP_PERCENT, false))
        throw CUserException();
}

void CPrefSnapPage::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    TMiscSettings& m = m_pProfile->m_misc;
    m.bShowSnapGrid = m_showSnapGrid;
    m.bSnapToGrid = m_snapToGrid;
    m.bShowAnchorLines = m_showAnchorLines;
    m.bSnapToAnchorLines = m_snapToAnchorLines;
    CProjectSettings* settings = m_pDocument ? m_pDocument->GetProjectSettings() : nullptr;
    // The switches are already in the profile by now; steps and radius have no place to go without
    // project settings.
    if (!settings)
        return;
    for (int axis = 0; axis < 3; ++axis)
        settings->m_fSnapStep[axis] = m_step[axis];
    // The percentage is what counts, not m_radius: 2.5 is stored as 0.025, so the radius scales
    // with the model.
    settings->m_fSnapRadius = m_percent * 0.01;
}

// Asks the boxes rather than the members, because OnSwitch runs on a click without an UpdateData
// before it.
void CPrefSnapPage::UpdateEnabling()
{
    const HWND page = GetSafeHwnd();
    const auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
    const bool grid = checked(pref::IDC_SNAP_TO_GRID);
    EnableDlgItems(page, kGridControls, grid || checked(pref::IDC_SHOW_SNAP_GRID));
    EnableDlgItems(page, kOtherStepControls, grid && !checked(pref::IDC_SAME_STEP));
    EnableDlgItems(page, kRadiusControls,
                   checked(pref::IDC_SNAP_TO_ANCHOR_LINES) || checked(pref::IDC_SHOW_ANCHOR_LINES));
}

void CPrefSnapPage::OnSwitch()
{
    UpdateEnabling();
}

// Rewrites the percentage while the user types a radius. The focus test leaves out changes made by
// the program, and a largest dimension of 0 is turned away before the division. Text that does not
// parse, or a negative radius, leaves the percentage as it was.
void CPrefSnapPage::OnRadiusChange()
{
    double radius = 0.0;
    const double largest = LargestDimension();
    if (m_bSetting || !IsFocusedDlgItem(GetSafeHwnd(), pref::IDC_SNAP_RADIUS) || largest <= 0.0 ||
        !GetDlgItemUnitDouble(this, pref::IDC_SNAP_RADIUS, radius, m_pUnits, pref::kUnitLength,
                              false) ||
        radius < 0.0)
        return;
    m_bSetting = true;
    // A radius of 0.05 with a largest dimension of 2 gives 2.5. The result is not limited to 100.
    SetDlgItemDouble(this, pref::IDC_SNAP_PERCENT, radius * 100.0 / largest);
    m_bSetting = false;
}

// The reverse of OnRadiusChange: 2.5 % of 2 gives 0.05. There is no division, so a largest
// dimension of 0 may pass and simply gives a radius of 0.
void CPrefSnapPage::OnPercentChange()
{
    double percent = 0.0;
    if (m_bSetting || !IsFocusedDlgItem(GetSafeHwnd(), pref::IDC_SNAP_PERCENT) ||
        !GetDlgItemDouble(this, pref::IDC_SNAP_PERCENT, percent, false) || percent < 0.0 ||
        percent > 100.0)
        return;
    m_bSetting = true;
    SetDlgItemUnitDouble(this, pref::IDC_SNAP_RADIUS, percent * 0.01 * LargestDimension(), m_pUnits,
                         pref::kUnitLength);
    m_bSetting = false;
}

// Repeats the X step in Y and Z while the same-step box is ticked. The number is parsed only to
// hold back unfinished or non-positive input, and its sign does not depend on the unit, so no
// conversion is needed.
void CPrefSnapPage::OnStepXChange()
{
    double step = 0.0;
    if (m_bSetting || IsDlgButtonChecked(pref::IDC_SAME_STEP) != BST_CHECKED ||
        !IsFocusedDlgItem(GetSafeHwnd(), pref::IDC_STEP_X) ||
        !GetDlgItemDouble(this, pref::IDC_STEP_X, step, false) || step <= 0.0)
        return;
    m_bSetting = true;
    // Copying the text instead of a reformatted number keeps the three edits identical to the last
    // digit.
    const CString text = GetDlgItemText(pref::IDC_STEP_X);
    SetDlgItemText(pref::IDC_STEP_Y, text);
    SetDlgItemText(pref::IDC_STEP_Z, text);
    m_bSetting = false;
}
