// CSSPage_Transient: the transient panel's fields, the coupling of interval, time step and
// number of steps, and the editing of the sorted output-time list.
#include "dialogs/editing/CSSPage_Transient.h"

#include "dialogs/editing/CSolverSettingsDlg.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "ui/NumericExchange.h"
#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/DDX.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <string>
#include <utility>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace ss;

// Keeps working copies of the transient settings from OnInitDialog until Store, and ties three
// fields together: a new interval or step count derives the time step, and a new time step derives
// the count. m_nUpdatingId blocks the change notifications that these programmatic writes raise.
// The output times are held in ascending order in m_times, and the grid shows them with one blank
// row for a new entry. Edits in the grid go from StartCellEdit through OnEditEnd to CommitTime,
// which changes the list and refills the grid. ValidateData and Store use the members, so an
// exchange has to come first.
IMPLEMENT_DYNAMIC(CSSPage_Transient, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CSSPage_Transient, CDlgPanelBase)
ON_CBN_SELCHANGE(IDC_STOP_CRITERION, OnStopCriterion)
ON_EN_CHANGE(IDC_INTERVAL, OnTimeIntervalChange)
ON_EN_CHANGE(IDC_MAX_STEPS, OnMaxStepsChange)
ON_BN_CLICKED(IDC_REMOVE_ALL_TIMES, OnRemoveAll)
ON_BN_CLICKED(IDC_ADD_DISTRIBUTION, OnAddDistribution)
ON_BN_CLICKED(IDC_DIST_BY_MAX, OnDistributionMode)
ON_BN_CLICKED(IDC_DIST_BY_COUNT, OnDistributionMode)
END_MESSAGE_MAP()

namespace
{
/// The texts of the stopping criteria; the last is offered only to a project that has it.
constexpr const char* kCriteria[] = {"Time Interval", "Max Temp or Time Interval",
                                     "Convergence Precision"};

/// A table point of the time-step curve: 0, or the string of the refusal.
UINT ValidateTimeStepPoint(double argument, double value)
{
    if (argument < 0.0)
        return IDS_TIME_NEGATIVE;
    // The negated comparison also refuses a value that is not a number, which "value <= 0" would
    // let through.
    if (!(value > 0.0))
        return IDS_TIME_STEP_NOT_POSITIVE;
    return 0;
}

CString FormatTime(double value)
{
    // The format keeps six significant digits, so 1234567 appears as 1.23457e+06, while m_times
    // keeps the full value.
    char text[kNumberBufferLength];
    std::snprintf(text, sizeof text, "%g", value);
    return CString(text);
}

/// Inserts at the index as the program's arrays do: below 0 at the front, past the end
/// appended.
void InsertTime(Array<double>& times, int index, double time)
{
    times.InsertAt(std::clamp(index, 0, times.GetCount()), time);
}
} // namespace

CSSPage_Transient::CSSPage_Transient(CSolverSettings* settings, CSorvikDoc* document,
                                     CSolverSettingsDlg* sheet)
    : m_pSettings(settings), m_pDocument(document), m_pSheet(sheet)
{
    m_nIDTemplate = kTransientPanelTemplate;
    // The editor is bound to its control ids here, before any window exists; it gets its value and
    // its message map in OnInitDialog.
    m_timeStep.Attach(this, IDC_TIME_STEP, IDC_TIME_STEP_CURVE, document, kUnitTime, 0);
    m_timeStep.EnableTable(static_cast<int>(IDS_TIME_STEP_CURVE),
                           static_cast<int>(IDS_TIME_STEP_COLUMN),
                           static_cast<int>(IDS_COLUMN_TIME), kUnitTime, false);
    // This hook applies to the points of the curve. A constant step is checked in ValidateData,
    // which also covers the smallest value of a curve.
    m_timeStep.m_pfnValidatePoint = &ValidateTimeStepPoint;
}

CSSPage_Transient::~CSSPage_Transient() = default;

// ---- Start and exchange ---------------------------------------------------------------------

BOOL CSSPage_Transient::OnInitDialog()
{
    const CSolverSettings& s = *m_pSettings;
    // The flag is set this early because UpdateUnitLabels and the exchange of the time step, both
    // used further down, skip their work without it.
    m_bInitialised = true;
    // The order matters: UpdateCriterionField addresses the criterion's label as m_labels[3], and
    // the loop pairs the entries with m_labels by index.
    const std::pair<int, int> labels[] = {{IDC_INTERVAL_LABEL, kUnitTime},
                                          {IDC_TIME_STEP_LABEL, kUnitTime},
                                          {IDC_OUTPUT_TIMES_LABEL, kUnitTime},
                                          {IDC_CRITERION_LABEL, kUnitTemperature}};
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, GetUnitsTable(), m_pSheet);
    (void)m_criterion.SubclassDlgItem(IDC_STOP_CRITERION, this);
    // A project stored with the convergence criterion keeps it, shown as a third entry.
    m_nStopCriterion = std::clamp(s.nStopCriterion, 0, 2);
    // The combo index doubles as the stored code, so the texts are added in code order. Codes 0
    // and 1 give two entries, code 2 gives three.
    const int entries = m_nStopCriterion == 2 ? 3 : 2;
    for (int i = 0; i < entries; ++i)
        (void)m_criterion.AddString(kCriteria[i]);
    (void)m_criterion.SetCurSel(m_nStopCriterion);

    m_fStopPrecision = s.fStopPrecision;
    m_fStopTemperature = s.fStopMaxTemperature;
    m_fTimeInterval = s.fTimeInterval;
    m_times.Assign(s.OutputTimes);
    m_bResetTimeHistory = s.bResetTimeHistory;
    m_timeStep.m_value.Assign(s.depTimeStep);
    m_timeStep.BuildMessageMap();
    // This second copy stays out of reach of the notifications that filling the controls can
    // raise, so the first number of steps is derived from the stored time step.
    m_timeStepAtStart.Assign(s.depTimeStep);

    m_fDistMin = 0.0;
    // The proposed distribution covers the whole interval in ten steps: an interval of 50 gives a
    // step of 5 and a count of 10. Mode 1 selects the distribution by count.
    m_fDistMax = m_fTimeInterval;
    m_nDistCount = 10;
    m_nDistMode = 1;
    m_fDistStep = m_fTimeInterval / 10.0;

    // The grid reports clicks and keys to its helper, so the panel registers itself before the
    // control is attached.
    m_grid.SetHelper(this);
    if (m_grid.SubclassDlgItem(IDC_TIMES_GRID, this))
    {
        CRect client;
        m_grid.GetClientRect(&client);
        m_grid.SetNumberCols(1);
        m_grid.SetNumberRows(1);
        // One column as wide as the grid, less its edges and a vertical scroll bar (as thick
        // as a horizontal one).
        (void)m_grid.SetColHeading(
            0, CString(), std::max(client.Width() - 2 - GetSystemMetrics(SM_CYHSCROLL), 0));
        (void)m_grid.GotoCell(0, 0);
    }
    // This also fills the grid, so it has to follow the copying of the times and the attaching of
    // the grid.
    UpdateUnitLabels();
    CDlgPanelBase::OnInitDialog();
    (void)UpdateData(FALSE);
    // The count has no exchange of its own; it is derived here once the other controls are filled.
    UpdateMaxSteps(m_timeStepAtStart);
    EnableDistributionMode();
    UpdateCriterionField();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_DIST_COUNT_SPIN)))
        spin->SetRange32(1, 1000);
    return TRUE;
}

// Brings labels and grid to the current units; a call before OnInitDialog has run does nothing.
// The times are kept in internal units, so refilling the grid is enough to convert them.
void CSSPage_Transient::UpdateUnitLabels()
{
    if (!m_bInitialised)
        return;
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
    FillTimesGrid();
}

void CSSPage_Transient::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_DIST_MIN, m_fDistMin, units, kUnitTime, false);
    DDX_UnitDouble(pDX, IDC_DIST_MAX, m_fDistMax, units, kUnitTime, false);
    DDX_UnitDouble(pDX, IDC_DIST_STEP, m_fDistStep, units, kUnitTime, false);
    DDX_UnitDouble(pDX, IDC_INTERVAL, m_fTimeInterval, units, kUnitTime, false);
    DDX_Radio(pDX, IDC_DIST_BY_MAX, m_nDistMode);
    DDX_Text(pDX, IDC_DIST_COUNT, m_nDistCount);
    DDX_Check(pDX, IDC_RESET_HISTORY, m_bResetTimeHistory);
    if (m_bInitialised && !m_timeStep.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    // One edit serves two settings, so the current choice in the combo decides which member is
    // exchanged. With choice 0 neither is touched, and both keep their values.
    const int criterion = m_criterion.GetSafeHwnd() ? m_criterion.GetCurSel() : m_nStopCriterion;
    if (criterion == 1)
        DDX_UnitDouble(pDX, IDC_CRITERION_VALUE, m_fStopTemperature, units, kUnitTemperature,
                       false);
    else if (criterion == 2)
        DDX_Double(pDX, IDC_CRITERION_VALUE, m_fStopPrecision, false);
}

BOOL CSSPage_Transient::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    if (!ValidateGreater(m_fTimeInterval, 0.0, units, kUnitTime, this, IDC_INTERVAL, false))
        return FALSE;
    // Testing the smallest value covers a constant and a curve alike: if that one is above 0, so
    // are the others.
    if (!ValidateGreater(m_timeStep.GetSmallestValue(), 0.0, units, kUnitTime, this,
                         IDC_TIME_STEP, false))
        return FALSE;
    // The list accepts negative times while it is being edited, and they are refused here. A list
    // index equals a grid row, so the cursor can be put on the offending time.
    for (int i = 0; i < m_times.GetCount(); ++i)
    {
        if (m_times[i] >= 0.0)
            continue;
        AfxMessageBox(IDS_OUTPUT_TIME_NEGATIVE, MB_OK);
        m_grid.SetFocus();
        (void)m_grid.GotoCell(0, i);
        return FALSE;
    }
    return TRUE;
}

void CSSPage_Transient::Store(CSolverSettings& s) const
{
    s.depTimeStep.Assign(m_timeStep.m_value);
    s.fTimeInterval = m_fTimeInterval;
    s.OutputTimes.Assign(m_times);
    s.bResetTimeHistory = m_bResetTimeHistory;
    s.fStopPrecision = m_fStopPrecision;
    s.fStopMaxTemperature = m_fStopTemperature;
    // Without a selection GetCurSel gives -1, and the settings then keep their earlier criterion.
    const int criterion = m_criterion.GetSafeHwnd() ? m_criterion.GetCurSel() : m_nStopCriterion;
    if (criterion >= 0)
        s.nStopCriterion = criterion;
}

// ---- Stopping criterion ---------------------------------------------------------------------

void CSSPage_Transient::OnStopCriterion()
{
    UpdateCriterionField();
}

// Choice 0 stops on the time interval alone and needs no further value, so the field and its label
// are hidden. The other two reuse the same edit, which is refilled from the member of the chosen
// criterion.
void CSSPage_Transient::UpdateCriterionField()
{
    const int c = m_criterion.GetSafeHwnd() ? m_criterion.GetCurSel() : m_nStopCriterion;
    ShowDlgItem(GetSafeHwnd(), IDC_CRITERION_VALUE, c > 0);
    ShowDlgItem(GetSafeHwnd(), IDC_CRITERION_LABEL, c > 0);
    CUnitLabel& label = m_labels[3];
    if (c == 1)
    {
        label.SetFormat("Max Temperature (%s)");
        label.SetQuantity(kUnitTemperature);
        SetDlgItemUnitDouble(this, IDC_CRITERION_VALUE, m_fStopTemperature, GetUnitsTable(),
                             kUnitTemperature);
    }
    else if (c == 2)
    {
        label.SetFormat("Convergence Precision");
        SetDlgItemDouble(this, IDC_CRITERION_VALUE, m_fStopPrecision);
    }
}

// ---- Interval, time step and number of steps ------------------------------------------------

bool CSSPage_Transient::IsTimeStepCurve() const
{
    return m_timeStep.m_value.IsDependent();
}

// Derives the count from the interval and the time step, rounded up so that the steps cover the
// whole interval: 10 with a step of 3 gives 4. A curve has no single step to divide by, so its
// count field is only disabled. A step of 0 leaves the field alone instead of dividing by it.
void CSSPage_Transient::UpdateMaxSteps(const CDependentPropImpl& step)
{
    const bool curve = step.IsDependent();
    if (CWnd* steps = GetDlgItem(IDC_MAX_STEPS))
        steps->EnableWindow(curve ? FALSE : TRUE);
    if (m_nUpdatingId != -1 || curve || step.GetIndependentValue() == 0.0)
        return;
    // Writing the count raises its own change notification; with the guard set, OnMaxStepsChange
    // ignores it and does not alter the time step that was just used.
    m_nUpdatingId = IDC_MAX_STEPS;
    SetDlgItemInt(IDC_MAX_STEPS,
                  static_cast<UINT>(static_cast<int>(
                      std::ceil(m_fTimeInterval / step.GetIndependentValue()))),
                  TRUE);
    m_nUpdatingId = -1;
}

// The time step editor gets each command first. If it declines, or if the call is only a handler
// query or a command-state update, normal routing goes on. A command it takes also refreshes
// m_timeStep.m_value and the number of steps. This runs as well when another handler writes the
// time step field, and in that way a derived step reaches the value.
BOOL CSSPage_Transient::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                 AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (!m_bInitialised || pHandlerInfo || nCode == CN_UPDATE_COMMAND_UI ||
        !m_timeStep.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return CDlgPanelBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // The editor took its own notification. A constant that does not read (yet) is left as
    // it was: typing "1e" on the way to "1e-3" is no error.
    double typed = 0.0;
    const bool curve = IsDlgButtonChecked(IDC_TIME_STEP_CURVE) == BST_CHECKED;
    // A curve has no constant to parse, so it is exchanged at once; a constant is exchanged only
    // if its text reads.
    if (curve || GetDlgItemUnitDouble(this, IDC_TIME_STEP, typed, GetUnitsTable(), kUnitTime,
                                      false))
        (void)m_timeStep.Exchange(TRUE);
    CWnd* steps = GetDlgItem(IDC_MAX_STEPS);
    if (IsTimeStepCurve())
    {
        if (steps)
            steps->EnableWindow(FALSE);
        // The guard keeps OnMaxStepsChange from reacting to the cleared field. The previous value
        // is restored instead of -1, so a guard set by an outer handler stays in force.
        const int updating = std::exchange(m_nUpdatingId, IDC_TIME_STEP);
        SetDlgItemText(IDC_MAX_STEPS, CString());
        m_nUpdatingId = updating;
        return TRUE;
    }
    if (steps && !steps->IsWindowEnabled())
        steps->EnableWindow(TRUE);
    const double step = m_timeStep.m_value.GetIndependentValue();
    // When the step was itself derived from the count or the interval, the guard is already set
    // and the count stays. Otherwise rounding up could replace the number being typed.
    if (m_nUpdatingId == -1 && step != 0.0)
    {
        m_nUpdatingId = IDC_TIME_STEP;
        SetDlgItemInt(IDC_MAX_STEPS,
                      static_cast<UINT>(static_cast<int>(std::ceil(m_fTimeInterval / step))),
                      TRUE);
        m_nUpdatingId = -1;
    }
    return TRUE;
}

// Derives the time step from the count: an interval of 10 with 4 steps gives 2.5. An empty, zero
// or negative count changes nothing. The write goes to the edit, and the notification it raises
// lets OnCmdMsg take over the new step.
void CSSPage_Transient::OnMaxStepsChange()
{
    if (m_nUpdatingId != -1 || IsTimeStepCurve())
        return;
    m_nUpdatingId = IDC_MAX_STEPS;
    BOOL read = FALSE;
    const int steps = static_cast<int>(GetDlgItemInt(IDC_MAX_STEPS, &read, TRUE));
    if (read && steps > 0)
        SetDlgItemUnitDouble(this, IDC_TIME_STEP, m_fTimeInterval / steps, GetUnitsTable(),
                             kUnitTime);
    m_nUpdatingId = -1;
}

// Holds the number of steps fixed and adapts the time step: going from 10 to 20 with 4 steps
// raises it from 2.5 to 5. With a curve only the interval is taken over.
void CSSPage_Transient::OnTimeIntervalChange()
{
    if (m_nUpdatingId != -1)
        return;
    m_nUpdatingId = IDC_INTERVAL;
    double interval = 0.0;
    // An interval that does not read, such as a half-typed number, leaves both the member and the
    // time step as they were.
    if (GetDlgItemUnitDouble(this, IDC_INTERVAL, interval, GetUnitsTable(), kUnitTime, false))
    {
        m_fTimeInterval = interval;
        // Without a number of steps above 0 there is nothing to derive the step from: the
        // division would show inf or a negative step.
        BOOL read = FALSE;
        const int steps = static_cast<int>(GetDlgItemInt(IDC_MAX_STEPS, &read, TRUE));
        if (read && steps > 0 && !IsTimeStepCurve())
            SetDlgItemUnitDouble(this, IDC_TIME_STEP, interval / steps, GetUnitsTable(),
                                 kUnitTime);
    }
    m_nUpdatingId = -1;
}

// ---- Output times ---------------------------------------------------------------------------

void CSSPage_Transient::FillTimesGrid()
{
    if (!m_grid.GetSafeHwnd())
        return;
    const int count = m_times.GetCount();
    // The extra row at the end stays blank; committing a text there adds a time instead of
    // replacing one.
    m_grid.SetNumberRows(count + 1);
    const CUnitsTable* units = GetUnitsTable();
    for (int i = 0; i < count; ++i)
    {
        const double shown = units ? units->ToDisplay(kUnitTime, m_times[i], false) : m_times[i];
        (void)m_grid.QuickSetText(0, i, FormatTime(shown));
    }
    (void)m_grid.QuickSetText(0, count, CString());
    m_grid.Invalidate();
}

void CSSPage_Transient::OnRemoveAll()
{
    m_times.RemoveAll();
    FillTimesGrid();
}

void CSSPage_Transient::OnDistributionMode()
{
    // Index 0 is the distribution up to a maximum and index 1 the one by count, the numbering that
    // DDX_Radio uses for m_nDistMode as well.
    m_nDistMode = GetRadioIndex(GetSafeHwnd(), IDC_DIST_BY_MAX);
    EnableDistributionMode();
}

void CSSPage_Transient::EnableDistributionMode()
{
    const bool byMax = m_nDistMode == 0;
    for (const auto& [id, enable] : {std::pair{IDC_DIST_MAX_LABEL, byMax},
                                     std::pair{IDC_DIST_MAX, byMax},
                                     std::pair{IDC_DIST_COUNT_LABEL, !byMax},
                                     std::pair{IDC_DIST_COUNT, !byMax}})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable ? TRUE : FALSE);
}

// Builds the new times in a separate vector, then merges them into the existing list, so a refused
// input returns with that list unchanged. Both modes start at the minimum and advance by the step;
// they differ in where they stop. The sign is not checked here, as ValidateData refuses negative
// times.
void CSSPage_Transient::OnAddDistribution()
{
    const int mode = GetRadioIndex(GetSafeHwnd(), IDC_DIST_BY_MAX);
    if (mode < 0)
        return;
    BOOL read = FALSE;
    const int count = static_cast<int>(GetDlgItemInt(IDC_DIST_COUNT, &read, TRUE));
    const CUnitsTable* units = GetUnitsTable();
    // A text that does not read leaves the value it had.
    (void)GetDlgItemUnitDouble(this, IDC_DIST_MIN, m_fDistMin, units, kUnitTime, false);
    (void)GetDlgItemUnitDouble(this, IDC_DIST_MAX, m_fDistMax, units, kUnitTime, false);
    (void)GetDlgItemUnitDouble(this, IDC_DIST_STEP, m_fDistStep, units, kUnitTime, false);
    std::vector<double> added;
    if (mode == 0)
    {
        // The two checks are negated so that a value that is not a number fails them too. A step
        // above 0 is also what lets the loop below reach its end.
        if (!(m_fDistMin < m_fDistMax))
        {
            AfxMessageBox(IDS_MIN_BELOW_MAX, MB_ICONWARNING);
            return;
        }
        if (!(m_fDistStep > 0.0))
        {
            AfxMessageBox(IDS_STEP_ABOVE_0, MB_ICONWARNING);
            return;
        }
        // Each time is a product, not a running sum; the maximum itself counts even when the
        // product lands a rounding error above it (within the list's own equality).
        for (long long k = 0;; ++k)
        {
            // With 0, 10 and a step of 4 the times are 0, 4 and 8; the maximum is added only when
            // a step lands on it.
            const double time = m_fDistMin + static_cast<double>(k) * m_fDistStep;
            if (time > m_fDistMax + kSameTime)
                break;
            // A product that overshoots the maximum within the tolerance is stored as the maximum
            // itself.
            added.push_back(std::min(time, m_fDistMax));
        }
    }
    else
    {
        m_nDistCount = read ? count : m_nDistCount;
        if (!read || count <= 0)
        {
            AfxMessageBox(IDS_COUNT_ABOVE_0, MB_ICONWARNING);
            return;
        }
        // The last time lies count steps after the minimum: from 0 with a step of 2 and a count of
        // 3 the times are 0, 2, 4 and 6.
        for (int k = 0; k <= count; ++k)
            added.push_back(m_fDistMin + static_cast<double>(k) * m_fDistStep);
    }
    std::vector<double> all(m_times.begin(), m_times.end());
    all.insert(all.end(), added.begin(), added.end());
    // Sorting brings equal times next to each other, which the removal below needs, and restores
    // the ascending order that CommitTime relies on.
    std::sort(all.begin(), all.end());
    // Of two neighbours that are the same time the later goes, scanning from the end.
    for (std::size_t i = all.size(); i-- > 1;)
        if (all[i] - all[i - 1] <= kSameTime)
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    m_times.RemoveAll();
    for (double time : all)
        m_times.Add(time);
    FillTimesGrid();
}

// Opens the text box over the current cell. With a typed character the box starts with that text
// and the caret behind it, so the old content is replaced; with a null pointer it shows the cell's
// text fully selected. While an editor is open a further call does nothing, so there is at most
// one.
void CSSPage_Transient::StartCellEdit(const CString* typed)
{
    if (m_pEditor || !m_grid.GetSafeHwnd())
        return;
    const int row = m_grid.GetCurrentRow();
    CRect cell;
    if (row < 0 || !m_grid.GetCellRect(0, row, &cell))
        return;
    cell.DeflateRect(4, 2);
    CInPlaceTextBox* box =
        CInPlaceTextBox::CreateInCell(&m_grid, cell, this, static_cast<UINT>(IDC_TIME_EDITOR));
    if (!box)
        return;
    // The pointer is stored before the box gets its text and focus, because OnEditEnd ignores an
    // editor that is not m_pEditor.
    m_pEditor = box;
    box->SetFont(m_grid.GetFont());
    if (typed)
    {
        box->SetWindowText(*typed);
        box->SetSel(typed->GetLength(), typed->GetLength());
    }
    else
    {
        box->SetWindowText(m_grid.QuickGetText(0, row));
        box->SetSel(0, -1);
    }
    box->SetFocus();
}

// Ends an edit: Escape discards the text, any other reason commits it. A refused text returns
// FALSE with the editor emptied, focused and still registered, so the user can type again. After
// success the cursor moves on according to the key, and the grid gets the focus back.
BOOL CSSPage_Transient::OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags)
{
    (void)keyFlags;
    if (editor != m_pEditor || m_bEndingEdit)
        return TRUE;
    // Message boxes and focus changes below can take the focus from the editor and so report
    // another end of editing; the flag makes such a nested call return at once. Each way out has
    // to clear it.
    m_bEndingEdit = true;
    const int row = m_grid.GetCurrentRow();
    if (reason != kEditEndEscape && !CommitTime(editor->GetWindowText(), row))
    {
        editor->SetWindowText(CString());
        editor->SetFocus();
        m_bEndingEdit = false;
        return FALSE;
    }
    m_pEditor = nullptr;
    // CommitTime has already put the cursor on the row where the time was sorted in, so Enter goes
    // to the row after that one, not after the row edited.
    if (reason == kEditEndEnter)
        (void)m_grid.GotoCell(0, m_grid.GetCurrentRow() + 1);
    else if (reason == kEditEndTab && editor->GetLastKey() == VK_TAB &&
             GetKeyState(VK_CONTROL) >= 0)
    {
        // Shift+Tab moves one row up but not above row 0, and Tab one row down. With Ctrl held the
        // cursor stays.
        const bool back = GetKeyState(VK_SHIFT) < 0;
        (void)m_grid.GotoCell(0, std::max(m_grid.GetCurrentRow() + (back ? -1 : 1), 0));
    }
    m_grid.SetFocus();
    m_bEndingEdit = false;
    return TRUE;
}

// Turns the text into an internal time and puts it at its sorted place, replacing the time of the
// row or, on the blank row, adding one. The list changes only after parsing and the duplicate
// check have passed, so a refusal leaves it as it was.
BOOL CSSPage_Transient::CommitTime(const CString& text, int row)
{
    double typed = 0.0;
    if (!ParseDouble(text.GetString(), typed))
    {
        AfxMessageBox(IDS_ENTER_VALID_NUMBER, MB_ICONWARNING);
        return FALSE;
    }
    const CUnitsTable* units = GetUnitsTable();
    const double time = units ? units->FromDisplay(kUnitTime, typed, false) : typed;
    const bool replace = row >= 0 && row < m_times.GetCount();
    int position = m_times.GetCount();
    bool found = false;
    for (int i = 0; i < m_times.GetCount(); ++i)
    {
        // The time being replaced is left out of the comparison; otherwise confirming a cell
        // without a change would be refused as a duplicate.
        if (replace && i == row)
            continue;
        if (std::fabs(m_times[i] - time) <= kSameTime)
        {
            AfxMessageBox(IDS_TIME_ON_LIST, MB_ICONWARNING);
            return FALSE;
        }
        // The first later time marks the insertion point; if there is none, the position stays at
        // the end. The loop still runs on to compare the remaining times for duplicates.
        if (!found && m_times[i] > time)
        {
            position = i;
            found = true;
        }
    }
    if (replace)
    {
        m_times.RemoveAt(row);
        // Removing the old time moves the later ones down by one. Replacing 1 by 4 in 1, 3, 5
        // finds position 2, before the 5; after the removal that is index 1, and the list becomes
        // 3, 4, 5.
        if (position > row)
            --position;
    }
    InsertTime(m_times, position, time);
    FillTimesGrid();
    (void)m_grid.GotoCell(0, std::clamp(position, 0, m_times.GetCount()));
    return TRUE;
}

// ---- Grid notifications ---------------------------------------------------------------------

void CSSPage_Transient::OnClick(const CGridClick& click)
{
    (void)click;
}

void CSSPage_Transient::OnDoubleClick(const CGridClick& click)
{
    (void)click;
    OnGridDblClk();
}

void CSSPage_Transient::OnGridDblClk()
{
    StartCellEdit(nullptr);
}

void CSSPage_Transient::OnKeyDown(UINT* vcKey)
{
    OnGridKeyDown(vcKey);
}

// Delete removes the time of the current row and F2 opens the editor, both only without Shift. On
// the blank row Delete removes nothing, but the key is still consumed.
void CSSPage_Transient::OnGridKeyDown(UINT* vcKey)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (*vcKey == VK_DELETE && !shift)
    {
        const int row = m_grid.GetCurrentRow();
        if (row >= 0 && row < m_times.GetCount())
        {
            m_times.RemoveAt(row);
            // After the refill the cursor returns to the same row number, now the next time, or
            // the blank row if the last time went.
            FillTimesGrid();
            (void)m_grid.GotoCell(0, std::min(row, m_times.GetCount()));
        }
        *vcKey = 0;
    }
    else if (*vcKey == VK_F2 && !shift)
    {
        StartCellEdit(nullptr);
        *vcKey = 0;
    }
}

void CSSPage_Transient::OnCharDown(UINT* vcKey)
{
    OnGridChar(vcKey);
}

// A printable character opens the editor with that character as its first text. Control
// characters, which include Enter, Tab and Escape, and code 0x7F are left to the grid.
void CSSPage_Transient::OnGridChar(UINT* vcKey)
{
    if (*vcKey < 0x20 || *vcKey == 0x7F)
        return;
    // A code of 0x80 or above does not fit a single plain character, so a question mark takes its
    // place.
    std::string typed(1, static_cast<char>(*vcKey < 0x80 ? *vcKey : '?'));
    const CString initial(typed);
    StartCellEdit(&initial);
    *vcKey = 0;
}

void CSSPage_Transient::OnCellChange(const CGridCellChange& change)
{
    (void)change;
}

void CSSPage_Transient::OnTabBackward()
{
    // With a last argument of 0, a first argument of 1 means the previous control and 0 the next
    // one, so Tab can leave the grid in either direction.
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CSSPage_Transient::OnTabForward()
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}
