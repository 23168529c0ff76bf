// The grid-editing target: the mode bar's commands, the line edits and their undo steps, the
// selected line, and the grid settings sheet's calls.
#include "grid/edit/CGridUi.h"

#include "grid/CGridAndElements.h"
#include "grid/edit/CGridUiPersistentData.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridInsSettings.h"
#include "grid/lines/CGridNodesArray.h"
#include "grid/lines/CSolverGrid.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"
#include "document/IDocumentHost.h"
#include "foundation/CTransform.h"
#include "foundation/UpdateHints.h"
#include "model/tree/CGroupObj.h"

#include "platform/window/CCmdUI.h"

#include <algorithm>
#include <cmath>

// Turns grid commands and line edits into undoable steps of the document. A command or edit enters
// through RunEdit, which opens the edit, lets the pipeline change the grid, stores the lines,
// sends the hint and marks the document modified. The settings sheet instead runs inside an edit
// held open by OnGridSettings, and its callbacks close and reopen that edit while the sheet is up.
// Selection is a bare axis and index, so it is checked against the grid's line counts when used.
// CurrentGrid reads the grid as it stands, while GetGrids has the pipeline bring it up to date
// first.
IMPLEMENT_DYNCREATE(CGridUi, CCmdTarget)

BEGIN_MESSAGE_MAP(CGridUi, CCmdTarget)
    ON_COMMAND(CGridUi::ID_GRID_CHECK, OnGridCheck)
    ON_COMMAND(CGridUi::ID_GRID_CLEAR, OnGridClear)
    ON_COMMAND(CGridUi::ID_GRID_DEFAULT, OnGridDefault)
    ON_COMMAND(CGridUi::ID_GRID_REFINE, OnGridRefine)
    ON_COMMAND(CGridUi::ID_GRID_SETTINGS_SHEET, OnGridSettings)
    ON_UPDATE_COMMAND_UI(CGridUi::ID_GRID_SETTINGS_SHEET, OnUpdateGridSettings)
    ON_COMMAND(CGridUi::ID_GRID_SMOOTH, OnGridSmooth)
END_MESSAGE_MAP()

namespace
{
/// The settings sheet's OK and Apply announce the grid and the tree.
constexpr std::uint64_t kHintGridSettings = kHintGridChanged | kHintTreeChanged;

// The factory for running without a user interface. OnGridSettings treats the null sheet like a
// cancelled one and closes its edit uncommitted.
class CNoGridSettingsSheets : public IGridSettingsSheetFactory
{
public:
    std::unique_ptr<IGridSettingsSheet> Create(const TGridSettingsSheetArgs&) override
    {
        return nullptr;
    }
};

// Guards the three-element arrays and GetAxis calls indexed by axis; the -1 of an empty reference
// fails here.
bool IsValidAxis(int axis)
{
    return axis >= 0 && axis <= 2;
}

/// Whether the reference names a line of the grid.
bool IsLineOf(const CSolverGrid* grid, const TGridLineRef& line)
{
    // The order of the tests matters: the grid and the axis must hold before GetAxis is called.
    // With 5 lines on an axis, indexes 0 to 4 pass and 5 fails.
    return grid && IsValidAxis(line.axis) && line.index >= 0 &&
           line.index < grid->GetAxis(line.axis).GetCount();
}
} // namespace

template <> IGridSettingsSheetFactory& TRegistry<IGridSettingsSheetFactory>::Headless()
{
    // A function-local static, so the returned reference stays valid after the call.
    static CNoGridSettingsSheets none;
    return none;
}

CGridUi::CGridUi()
{
    // The insertion settings exist from construction on, because the getters and setters below
    // dereference them without a null test.
    m_pInsSettings.Assign(new CGridInsSettings);
}

CGridUi::~CGridUi() = default;

// ---- Binding ----------------------------------------------------------------------------------

void CGridUi::AttachDocument(CSorvikDoc* document)
{
    m_pDocument = document;
    // A null document, or a grids part of another class, gives a null pipeline; SetPipeline still
    // runs and drops the old binding.
    auto* pipeline = document ? dynamic_cast<CGridAndElements*>(document->GetGridsPart()) : nullptr;
    // The document makes both parts by class name; it binds the pipeline to itself here, so
    // that the pipeline needs no active document to find its own.
    if (pipeline)
        pipeline->SetDocument(document);
    SetPipeline(pipeline);
}

void CGridUi::SetPipeline(CGridAndElements* pipeline)
{
    m_pPipeline = pipeline;
    // The axis and index were counted in the former pipeline's grid and mean nothing in the new
    // one.
    m_selection = TGridLineRef();
}

// ---- The command frame ------------------------------------------------------------------------

template <class F> bool CGridUi::RunEdit(std::uint64_t hint, F&& change)
{
    // Without a document there is no undo step, no storing and no hint; the caller gets just the
    // change's answer.
    if (!m_pDocument)
        return change();
    m_pDocument->BeginUndoableEdit();
    bool done = false;
    try
    {
        done = change();
    }
    catch (...)
    {
        // Each Begin needs its End, on the throwing path too; an edit left open would swallow the
        // edits that follow it. The exception then goes on to the caller.
        m_pDocument->EndUndoableEdit(0);
        throw;
    }
    m_pDocument->EndUndoableEdit(done ? 1 : 0);
    // A refused change leaves the document as it was: nothing to store or announce.
    if (!done)
        return false;
    // Storing comes before the hint, so listeners that react to it find the zone's object grid
    // already holding the new lines.
    if (m_pPipeline)
        m_pPipeline->StoreCurrentGridLines();
    Notify(hint);
    m_pDocument->SetModifiedFlag(TRUE);
    return true;
}

template <class F> bool CGridUi::RunEditThenCheck(F&& change)
{
    // The Check that follows when the cells are shown belongs to the same undo step.
    if (m_pDocument)
        m_pDocument->BeginUndoableEdit();
    // The edits nest: this outer one encloses the one RunEdit opens and the one OnGridCheck opens
    // through RunGridCommand. The outer End takes the answer of the line edit alone, so a refused
    // change commits nothing and skips the Check.
    bool done = false;
    try
    {
        done = RunEdit(kHintGridChanged, std::forward<F>(change));
        if (done)
            CheckIfCellsShown();
    }
    catch (...)
    {
        if (m_pDocument)
            m_pDocument->EndUndoableEdit(0);
        throw;
    }
    if (m_pDocument)
        m_pDocument->EndUndoableEdit(done ? 1 : 0);
    return done;
}

void CGridUi::Notify(std::uint64_t hint) const
{
    if (m_pDocument)
        m_pDocument->NotifyUpdate(nullptr, hint, nullptr);
}

CSolverGrid* CGridUi::CurrentGrid() const
{
    return m_pPipeline ? m_pPipeline->GetCurrentGrid(false) : nullptr;
}

// ---- Commands ---------------------------------------------------------------------------------

void CGridUi::RunGridCommand(bool clearsSelection, void (*step)(CGridUi&, CGridAndElements&))
{
    (void)RunEdit(kHintGridChanged,
                  [this, clearsSelection, step]
                  {
                      // The step is a plain function pointer, so the lambdas passed in cannot
                      // capture; they reach the target's state through the CGridUi reference.
                      if (m_pPipeline)
                          step(*this, *m_pPipeline);
                      if (clearsSelection)
                          m_selection = TGridLineRef();
                      // The answer is true whatever the step did, so these commands go through the
                      // full commit path of RunEdit.
                      return true;
                  });
}

void CGridUi::OnGridCheck()
{
    // Check also ends a line edit when cells are shown, so the selection that edit has just set is
    // cleared again here.
    RunGridCommand(true, [](CGridUi&, CGridAndElements& grids) { grids.RegenerateCurrentGrid(); });
}

void CGridUi::OnGridClear()
{
    RunGridCommand(true, [](CGridUi&, CGridAndElements& grids) { grids.ClearCurrentGrid(); });
}

void CGridUi::OnGridDefault()
{
    RunGridCommand(true, [](CGridUi&, CGridAndElements& grids) { grids.SetCurrentGridDefault(); });
}

void CGridUi::OnGridRefine()
{
    // The leading true separates Refine from Smooth, which calls the same pipeline method with
    // false. The three flags pick the axes, as set through SetAxisFlag.
    RunGridCommand(
        true, [](CGridUi& ui, CGridAndElements& grids)
        { grids.SmoothCurrentGrid(true, ui.m_refine[0], ui.m_refine[1], ui.m_refine[2]); });
}

void CGridUi::OnGridSmooth()
{
    // Unlike Refine, this keeps the selected line.
    RunGridCommand(
        false, [](CGridUi& ui, CGridAndElements& grids)
        { grids.SmoothCurrentGrid(false, ui.m_refine[0], ui.m_refine[1], ui.m_refine[2]); });
}

void CGridUi::OnUpdateGridSettings(CCmdUI* ui)
{
    // The conditional binds last: both a registered factory and a pipeline are needed. The
    // headless factory alone leaves the command disabled, since it makes no sheet.
    ui->Enable(TRegistry<IGridSettingsSheetFactory>::IsRegistered() && m_pPipeline ? TRUE : FALSE);
}

void CGridUi::OnGridSettings()
{
    if (!m_pDocument || !m_pPipeline)
        return;
    TRegistry<IDocumentHost>::Get().CountCommandUse(ID_GRID_SETTINGS_SHEET);
    // Given again while the sheet runs, the command only brings the sheet forward: an edit
    // opened here would never be closed, and every later edit would vanish inside it.
    if (m_pSettingsDialog)
    {
        m_pSettingsDialog->ActivateAndShow();
        return;
    }
    // This edit stays open while the sheet runs. ApplySettingsFromDialog, SwitchDialogZone and
    // CommitDialogEdit each close it and open a new one, so exactly one is open when DoModal
    // returns and the End below closes it.
    m_pDocument->BeginUndoableEdit();
    bool committed = false;
    try
    {
        CSolverGrid* grid = m_pPipeline->GetCurrentGrid(true);
        TGridSettingsSheetArgs args;
        args.target = this;
        args.settings = grid ? grid->m_pSettings : nullptr;
        args.gridMode = m_pDocument->GetMode() == kModeGrid;
        args.modelScale = m_pPipeline->GetModelScale();
        args.zoneScale = m_pPipeline->GetCurrentZoneScale();
        args.projectSettings = m_pDocument->GetProjectSettings();
        // A grid without settings gives nothing to show, so no sheet is made and the edit closes
        // uncommitted.
        std::unique_ptr<IGridSettingsSheet> sheet =
            args.settings ? TRegistry<IGridSettingsSheetFactory>::Get().Create(args) : nullptr;
        if (sheet)
        {
            m_pSettingsDialog = sheet.get();
            // Clears the open-sheet pointer on normal exit and on an exception. Declared after the
            // sheet, it is destroyed first, so the pointer never outlives the sheet it names.
            struct TClear
            {
                IGridSettingsSheet*& open;
                ~TClear() { open = nullptr; }
            } clear{m_pSettingsDialog};
            // Only the result 1 commits. Changes already applied through ApplySettingsFromDialog
            // were committed in their own edits and do not depend on this result.
            if (sheet->DoModal() == 1)
            {
                m_pPipeline->OnGridSettingsChanged(true);
                committed = true;
            }
        }
    }
    catch (...)
    {
        m_pDocument->EndUndoableEdit(0);
        throw;
    }
    m_pDocument->EndUndoableEdit(committed ? 1 : 0);
    if (!committed)
        return;
    m_pPipeline->StoreCurrentGridLines();
    Notify(kHintGridSettings);
    m_pDocument->SetModifiedFlag(TRUE);
    // In package mode the grids are brought up to date at once; the returned grid is not needed.
    if (m_pDocument->GetMode() == kModePackage)
        (void)m_pPipeline->GetGrids(false);
}

CGridGenSettings* CGridUi::ApplySettingsFromDialog()
{
    if (!m_pPipeline)
        return nullptr;
    // The settings change must fall inside the edit that OnGridSettings opened, so it comes before
    // the End below.
    m_pPipeline->OnGridSettingsChanged(true);
    if (m_pDocument)
    {
        m_pDocument->EndUndoableEdit(1);
        m_pPipeline->StoreCurrentGridLines();
        Notify(kHintGridSettings);
        m_pDocument->SetModifiedFlag(TRUE);
        // Reopens an edit for what the sheet does next; without it the End in OnGridSettings would
        // have no edit to close.
        m_pDocument->BeginUndoableEdit();
    }
    CSolverGrid* grid = CurrentGrid();
    return grid ? grid->m_pSettings : nullptr;
}

CGridGenSettings* CGridUi::SwitchDialogZone(CGroupObj* group, double& zoneScale)
{
    if (!m_pPipeline)
        return nullptr;
    if (m_pDocument)
    {
        // The edit of the zone being left is closed uncommitted before the current object changes,
        // so no edit spans two zones. The grid and scale read afterwards belong to the new group.
        m_pDocument->EndUndoableEdit(0);
        m_pDocument->SetCurrentObject(group);
        m_pDocument->BeginUndoableEdit();
    }
    CSolverGrid* grid = m_pPipeline->GetCurrentGrid(true);
    zoneScale = m_pPipeline->GetCurrentZoneScale();
    return grid ? grid->m_pSettings : nullptr;
}

void CGridUi::CommitDialogEdit()
{
    if (!m_pDocument)
        return;
    // Closes the running edit as a step of its own and opens the next. Unlike
    // ApplySettingsFromDialog, it neither stores lines nor sends a hint.
    m_pDocument->EndUndoableEdit(1);
    m_pDocument->SetModifiedFlag(TRUE);
    m_pDocument->BeginUndoableEdit();
}

// ---- Edits ------------------------------------------------------------------------------------

bool CGridUi::IsGridLineEditable(const TGridLineRef& line) const
{
    // An empty reference is answered before GetGrids, which may bring the grid up to date.
    if (line.index == -1)
        return false;
    CSolverGrid* grid = GetGrids();
    return grid && !grid->IsAutomatic() && IsLineOf(grid, line) &&
           grid->GetAxis(line.axis).GetAt(line.index).GetKind() == GRID_NODE_EDITABLE;
}

bool CGridUi::DeleteGridLine(const TGridLineRef& line)
{
    if (!IsGridLineEditable(line))
        return false;
    return RunEditThenCheck(
        [this, line]
        {
            // The grid is fetched again inside the edit, and the line can still be refused there.
            // A non-null grid implies a pipeline, so m_pPipeline can be used below.
            CSolverGrid* grid = GetGrids();
            if (!grid || !grid->DeleteEditableLine(line.axis, line.index))
                return false;
            m_selection = TGridLineRef();
            m_pPipeline->OnGridLinesEdited(true);
            return true;
        });
}

bool CGridUi::InsertLinesInCell(const TGridLineRef& cell)
{
    if (cell.index == -1)
        return false;
    CSolverGrid* grid = GetGrids();
    // The cell runs from its line to the next one: the last line starts none.
    if (!IsLineOf(grid, cell) || cell.index + 1 >= grid->GetAxis(cell.axis).GetCount())
        return false;
    return RunEditThenCheck(
        [this, grid, cell]
        {
            grid->InsertLinesInCell(cell.axis, cell.index, *m_pInsSettings);
            m_pPipeline->OnGridLinesEdited(true);
            m_selection = TGridLineRef{cell.axis, cell.index + 1};
            return true;
        });
}

bool CGridUi::AddGridLine(int axis, const TPoint3D& point)
{
    CSolverGrid* grid = GetGrids();
    if (!grid || !IsValidAxis(axis))
        return false;
    const double x = point[axis];
    return RunEditThenCheck(
        [this, grid, axis, x]
        {
            // A line beyond the grid's outer lines would make cells
            // outside the zone.
            if (!(x >= grid->m_box.min[axis] && x <= grid->m_box.max[axis]))
                return false;
            // A negative index means no line was added; answering false then leaves the selection
            // alone and the edit uncommitted.
            const int index = grid->AddEditableLine(axis, x);
            if (index < 0)
                return false;
            m_pPipeline->OnGridLinesEdited(true);
            m_selection = TGridLineRef{axis, index};
            return true;
        });
}

bool CGridUi::MoveSelectedGridLine(double coordinate)
{
    const TGridLineRef line = m_selection;
    if (!IsGridLineEditable(line) || !std::isfinite(coordinate))
        return false;
    CSolverGrid* grid = GetGrids();
    if (coordinate < grid->m_box.min[line.axis] || coordinate > grid->m_box.max[line.axis])
        return false;
    // Passing the line's own index leaves it out of the search; otherwise a move shorter than the
    // tolerance would be refused because of the line itself.
    const double tolerance = m_pPipeline->GetGridTolerance();
    if (grid->GetAxis(line.axis).FindLine(coordinate, tolerance, GRID_NODE_ALL_KINDS,
                                              line.index) >= 0)
        return false;
    return RunEdit(kHintGridChanged,
                   [this, grid, line, coordinate]
                   {
                       // The index returned may differ from the old one, so the selection follows
                       // the moved line. No Check runs here; ApplyGridLineEdit offers the storing
                       // and the Check as a separate call.
                       const int moved = grid->MoveLine(line.axis, line.index, coordinate);
                       if (moved < 0)
                           return false;
                       m_pPipeline->OnGridLinesEdited(true);
                       m_selection = TGridLineRef{line.axis, moved};
                       return true;
                   });
}

void CGridUi::CheckIfCellsShown()
{
    // OnGridCheck goes through RunEdit and not RunEditThenCheck, so the Check does not trigger
    // itself again.
    if (m_pDocument && m_pDocument->IsShowGridCells())
        OnGridCheck();
}

// ---- Selection --------------------------------------------------------------------------------

void CGridUi::SelectGridLine(const TGridLineRef& line)
{
    if (line == m_selection)
        return;
    // A reference outside the grid clears the selection instead of being kept, and the change is
    // still announced.
    m_selection = IsLineOf(GetGrids(), line) ? line : TGridLineRef();
    Notify(kHintGridLineSelected);
}

void CGridUi::SelectNextGridLine()
{
    const CSolverGrid* grid = CurrentGrid();
    // The step does not wrap: on the last line, next fails IsLineOf and the selection stays, with
    // no hint sent.
    const TGridLineRef next{m_selection.axis, m_selection.index + 1};
    if (m_selection.IsNone() || !IsLineOf(grid, m_selection) || !IsLineOf(grid, next))
        return;
    m_selection = next;
    Notify(kHintGridLineSelected);
}

void CGridUi::SelectPreviousGridLine()
{
    const CSolverGrid* grid = CurrentGrid();
    // Covers both no selection (-1) and the first line (0), neither of which has a line before it.
    if (m_selection.index <= 0 || !IsLineOf(grid, m_selection))
        return;
    --m_selection.index;
    Notify(kHintGridLineSelected);
}

TGridLineRef CGridUi::GetSelectedGridLine() const
{
    return IsLineOf(CurrentGrid(), m_selection) ? m_selection : TGridLineRef();
}

// ---- Queries ----------------------------------------------------------------------------------

CGridNode* CGridUi::GetGridNode(const TGridLineRef& line) const
{
    const CSolverGrid* grid = CurrentGrid();
    return IsLineOf(grid, line) ? &grid->GetAxis(line.axis).GetAt(line.index) : nullptr;
}

CSolverGrid* CGridUi::GetGrids() const
{
    return m_pPipeline ? m_pPipeline->GetGrids(false) : nullptr;
}

std::int64_t CGridUi::GetCellCounts(int (&cells)[3]) const
{
    const CSolverGrid* grid = GetGrids();
    // With 5, 4 and 3 lines the counts are 4, 3 and 2 and the product is 24. An axis with one line
    // or none counts 0 cells and makes the product 0. The product is 64-bit because three int
    // counts can multiply past the int range.
    std::int64_t product = grid ? 1 : 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        cells[axis] = grid ? std::max(grid->GetAxis(axis).GetCount() - 1, 0) : 0;
        product *= cells[axis];
    }
    return product;
}

bool CGridUi::IsCurrentGridAutomatic() const
{
    const CSolverGrid* grid = GetGrids();
    // No grid counts as automatic, which agrees with IsGridLineEditable refusing lines when there
    // is no grid.
    return !grid || grid->IsAutomatic() != 0;
}

void CGridUi::SetCurrentGridAutomatic(bool automatic)
{
    CSolverGrid* grid = GetGrids();
    if (!grid)
        return;
    // The flag is set first, so the Default command already works on an automatic grid. Switching
    // to manual changes only the flag and keeps the lines.
    grid->SetAutomatic(automatic ? 1 : 0);
    if (automatic)
        OnGridDefault();
}

bool CGridUi::HitTestGridLine(int axis, const TPoint3D& point, TGridLineRef& cell) const
{
    cell = TGridLineRef();
    const CSolverGrid* grid = CurrentGrid();
    if (!grid || !IsValidAxis(axis))
        return false;
    const int index = grid->GetAxis(axis).FindCell(point[axis]);
    if (index < 0)
        return false;
    cell = TGridLineRef{axis, index};
    return true;
}

bool CGridUi::FindGridLineInBox(const TBox3D& box, int skippedAxis, TGridLineRef& line) const
{
    line = TGridLineRef();
    const CSolverGrid* grid = CurrentGrid();
    if (!grid)
        return false;
    bool found = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (axis == skippedAxis)
            continue;
        const CGridNodesArray& lines = grid->GetAxis(axis);
        const double centre = 0.5 * (box.min[axis] + box.max[axis]);
        // Each axis offers only its line nearest the centre, which counts if it lies within the
        // box, edges included.
        const int index = lines.FindNearest(centre, GRID_NODE_ALL_KINDS);
        if (index < 0)
            continue;
        const double c = lines.GetCoordinate(index);
        if (c < box.min[axis] || c > box.max[axis])
            continue;
        line = TGridLineRef{axis, index};
        found = true;
        // An editable line ends the search. Otherwise a hit on a later axis replaces an earlier
        // one, so among non-editable hits the highest axis wins.
        if (lines.GetAt(index).IsKindOf(GRID_NODE_EDITABLE))
            break;
    }
    return found;
}

void CGridUi::GetGridLineCoordinates(const CTransform& view, int axis, std::vector<double>& out,
                                     const CSolverGrid* grid, bool useCurrent) const
{
    out.clear();
    // With useCurrent set, the grid argument is ignored and may be null.
    if (useCurrent)
        grid = CurrentGrid();
    if (!grid || !IsValidAxis(axis))
        return;
    const int local = view.GetLocalAxis(axis);
    const double sign = view.GetOrientation().entry[local].sign;
    const double offset = view.GetTranslation()[local];
    const CGridNodesArray& lines = grid->GetAxis(axis);
    out.reserve(static_cast<std::size_t>(lines.GetCount()));
    // With sign -1 and offset 10, a line at 3 lands at 7. The output keeps the order of the line
    // indexes, so a negative sign reverses its direction.
    for (int i = 0; i < lines.GetCount(); ++i)
        out.push_back(sign * lines.GetCoordinate(i) + offset);
}

// ---- Stored state -----------------------------------------------------------------------------

void CGridUi::ApplyPersistentData(CGridUiPersistentData& data)
{
    // A damaged record names no line rather than an axis that does not exist.
    m_selection = IsValidAxis(data.m_nSelectedAxis) && data.m_nSelectedIndex >= 0
                      ? TGridLineRef{data.m_nSelectedAxis, data.m_nSelectedIndex}
                      : TGridLineRef();
    // The index is not compared with the grid here; GetSelectedGridLine does that when asked. A
    // record without insertion settings gets fresh defaults, which keeps the holder non-null.
    if (data.m_pInsSettings)
        m_pInsSettings = data.m_pInsSettings;
    else
        m_pInsSettings.Assign(new CGridInsSettings);
}

void CGridUi::ApplyPersistentData(CObject& data)
{
    // A record of another class is ignored and the present state stays.
    if (auto* record = DynamicDowncast<CGridUiPersistentData>(&data))
        ApplyPersistentData(*record);
}

// ---- IGridLineEditor --------------------------------------------------------------------------

bool CGridUi::GetSelectedGridLine(int& axis, int& index) const
{
    const TGridLineRef line = GetSelectedGridLine();
    axis = line.axis;
    index = line.index;
    return !line.IsNone();
}

bool CGridUi::IsSelectedGridLineEditable() const
{
    return IsGridLineEditable(m_selection);
}

double CGridUi::GetSelectedGridLineCoordinate() const
{
    const CGridNode* node = GetGridNode(m_selection);
    // 0.0 also stands for no line, so a caller must ask GetSelectedGridLine to tell it from a line
    // at zero.
    return node ? node->m_coordinate : 0.0;
}

bool CGridUi::GetGridSteps(double (&steps)[3]) const
{
    const CSolverGrid* grid = CurrentGrid();
    if (!grid)
        return false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const CGridNodesArray& lines = grid->GetAxis(axis);
        const int cells = lines.GetCount() - 1;
        if (cells < 1)
            return false;
        // Five lines from 0 to 2 make 4 cells with a mean step of 0.5. The test above keeps the
        // divisor at 1 or more; when it fails, steps of earlier axes are already written, so the
        // array counts only on true.
        steps[axis] = (lines.GetCoordinate(cells) - lines.GetCoordinate(0)) / cells;
    }
    return true;
}

void CGridUi::ApplyGridLineEdit()
{
    if (m_pPipeline)
        m_pPipeline->StoreCurrentGridLines();
    CheckIfCellsShown();
}

int CGridUi::FindGridLine(int axis, double coordinate) const
{
    const CSolverGrid* grid = GetGrids();
    if (!grid || !IsValidAxis(axis))
        return -1;
    return grid->GetAxis(axis).FindLine(coordinate, m_pPipeline->GetGridTolerance(),
                                            GRID_NODE_ALL_KINDS);
}

void CGridUi::SelectGridLine(int axis, int index)
{
    SelectGridLine(TGridLineRef{axis, index});
}

// ---- IGridModeSettings ------------------------------------------------------------------------

int CGridUi::GetAddType() const
{
    return m_pInsSettings->m_nMode;
}

void CGridUi::SetAddType(int type)
{
    m_pInsSettings->m_nMode = type;
}

unsigned int CGridUi::GetAddAmount() const
{
    // A negative count would wrap to a huge unsigned value, so it reads as 0.
    return static_cast<unsigned int>(std::max(m_pInsSettings->m_nCount, 0));
}

void CGridUi::SetAddAmount(unsigned int amount)
{
    // The cap comes before the cast, so the value fits an int: 5000 is stored as 1000.
    m_pInsSettings->m_nCount = static_cast<int>(std::min(amount, 1000u));
}

double CGridUi::GetChangeFactor() const
{
    return m_pInsSettings->m_ratio;
}

void CGridUi::SetChangeFactor(double factor)
{
    m_pInsSettings->m_ratio = factor;
}

bool CGridUi::GetAxisFlag(int axis) const
{
    return IsValidAxis(axis) && m_refine[axis] != 0;
}

void CGridUi::SetAxisFlag(int axis, bool on)
{
    if (IsValidAxis(axis))
        m_refine[axis] = on ? 1 : 0;
}

int CGridUi::GetGridSubMode() const
{
    // The document's mode wins while one is attached; a mode kept here earlier is not handed over
    // by AttachDocument.
    return m_pDocument ? m_pDocument->GetViewModeState().GetGridMode() : m_nSubMode;
}

void CGridUi::SetGridSubMode(int mode)
{
    if (m_pDocument)
        m_pDocument->GetViewModeState().SetGridMode(mode);
    else
        m_nSubMode = mode;
}
