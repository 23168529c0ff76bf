// The optimiser sheet's row pages: the grid, its editors and keys, the row commands, the
// status line and the object tip.
#include "studies/dialogs/COptCenterRowPage.h"

#include "studies/dialogs/COptCenterDlg.h"
#include "studies/dialogs/CSelectObjectDlg.h"

#include "studies/COptCenter.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "ui/NumericExchange.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>

namespace
{
/// The grid's border on each side.
constexpr int kGridEdgeWidth = 2;
} // namespace

// The add and remove handlers have no entries here because their button ids reach this class only
// at run time, in TControlIds; a derived page's own map has to route them. Edits share one path:
// the page's virtual row methods change the study, FillGrid copies the rows back into the grid,
// UpdateStatusLine explains the current row and Modified marks the document.
BEGIN_MESSAGE_MAP(COptCenterRowPage, CPropertyPage)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

COptCenterRowPage::COptCenterRowPage(UINT templateId, CSorvikDoc& document, COptCenter& study,
                                     COptCenterDlg& sheet, const TControlIds& ids)
    : CPropertyPage(templateId), m_document(document), m_study(study), m_sheet(sheet), m_ids(ids)
{
    m_layout.Init();
}

// The tip is a window of its own, so it is taken down here if it was created and still exists.
COptCenterRowPage::~COptCenterRowPage()
{
    if (m_tip.GetSafeHwnd())
        m_tip.DestroyWindow();
}

void COptCenterRowPage::Modified()
{
    m_document.SetModifiedFlag(TRUE);
}

// ---- Opening ----------------------------------------------------------------------------------

BOOL COptCenterRowPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    (void)m_statusLine.SubclassDlgItem(IDC_STATUS_LINE, this);
    (void)m_statusLine.LoadIcons();
    m_statusLine.SetText(CString());
    // The icons have to exist before the UpdateData call below, since that fills the grid and
    // FillGrid looks up an icon for each row.
    CSelectObjectDlg::MakeObjectKindIcons(m_objectIcons);
    m_grid.SetHelper(this);
    (void)m_grid.SubclassDlgItem(static_cast<UINT>(m_ids.grid), this);
    m_grid.SetHeadingSizes(kRowHeight, 0);
    const std::vector<CString> titles = GetColumnTitles();
    m_grid.SetNumberCols(static_cast<int>(titles.size()));
    for (std::size_t c = 0; c < titles.size(); ++c)
        m_grid.SetColHeading(static_cast<int>(c), titles[c]);
    ApplyColumnWidths();
    (void)UpdateData(FALSE);
    // Binding both side edges to the right makes a button move with the page instead of
    // stretching; the grid binds only its right and bottom edges, so it grows.
    constexpr int kRight = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT;
    const CDlgAnchorLayout::TAnchor anchors[] = {
        {m_ids.grid, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDC_STATUS_LINE, ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {m_ids.addObject, kRight},
        {m_ids.remove, kRight},
        {m_ids.removeAll, kRight},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, anchors);
    (void)m_tip.CreateTip(this);
    HideTip();
    SetTimer(kHoverTimer, kHoverPeriod);
    // Set last, so that size messages arriving while the controls are still being made do nothing
    // in OnSize.
    m_bInitialised = true;
    return TRUE;
}

// Only the loading direction does anything here. There is nothing to collect from the grid when
// saving, because each editor writes its row to the study as it ends.
void COptCenterRowPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        FillGrid();
}

BOOL COptCenterRowPage::OnSetActive()
{
    // Another page may have changed the rows' objects or the study type: the activation
    // loads the fields again.
    const BOOL active = CPropertyPage::OnSetActive();
    // A page that colours every row does not refresh the status line from FillGrid, so it is
    // brought up to date here after the reload.
    UpdateStatusLine();
    return active;
}

// Shares out the width left after the grid's borders and a vertical scroll bar. The bar's width is
// set aside even while none shows, so columns still fit when one appears. A client 400 wide with a
// 17 pixel bar gives 400 - 4 - 17 = 379; a very narrow grid gives 0, not a negative width.
void COptCenterRowPage::ApplyColumnWidths()
{
    if (!m_grid.GetSafeHwnd())
        return;
    CRect client;
    m_grid.GetClientRect(&client);
    const int usable = std::max(
        0, client.Width() - 2 * kGridEdgeWidth - GetSystemMetrics(SM_CXVSCROLL));
    const std::vector<int> widths = GetColumnWidths(usable);
    const std::vector<CString> titles = GetColumnTitles();
    // Stops at the shorter of the two lists, so a page that returns fewer widths than titles
    // leaves the remaining columns alone.
    for (std::size_t c = 0; c < widths.size() && c < titles.size(); ++c)
        m_grid.SetColHeading(static_cast<int>(c), titles[c], widths[c]);
}

void COptCenterRowPage::OnSize(UINT, int, int)
{
    if (!m_bInitialised)
        return;
    (void)m_layout.Apply();
    ApplyColumnWidths();
    Invalidate();
}

// Both timers are stopped while the window still exists; the flag is cleared as well so that it
// agrees with the stopped show timer.
void COptCenterRowPage::OnDestroy()
{
    KillTimer(kHoverTimer);
    KillTimer(kShowTimer);
    m_bShowTimer = false;
}

// ---- The grid ---------------------------------------------------------------------------------

void COptCenterRowPage::ColourRow(int row, COLORREF colour)
{
    for (int c = 0; c < m_grid.GetNumberCols(); ++c)
    {
        // Starts from the cell's present look, so that whatever DecorateRow or the grid put there
        // survives and only the text colour changes.
        CCellLook look;
        if (const CCellLook* old = m_grid.GetCellLook(c, row))
            look = *old;
        look.hasTextColor = true;
        look.textColor = colour;
        (void)m_grid.SetCellLook(c, row, look);
    }
}

// Rebuilds the grid from the study's rows, which remain the master copy. Column 0 holds the object
// with its icon, and the page's texts start at column 1, hence the + 1 below.
void COptCenterRowPage::FillGrid()
{
    if (!m_grid.GetSafeHwnd())
        return;
    // Remembered because changing the row count may move the current cell; it is restored at the
    // end only if that cell still exists.
    const int col = m_grid.GetCurrentCol();
    const int current = m_grid.GetCurrentRow();
    m_grid.SetNumberRows(GetRowCount());
    for (int r = 0; r < GetRowCount(); ++r)
    {
        const CNodeObj* object = GetRowObject(r);
        (void)m_grid.QuickSetText(0, r, object ? object->GetName() : CString());
        (void)m_grid.SetCellPicture(0, r, &m_objectIcons,
                                    CSelectObjectDlg::ObjectKindIconOf(m_objectIcons, object));
        const std::vector<CString> texts = GetRowTexts(r);
        for (std::size_t c = 0; c < texts.size(); ++c)
            (void)m_grid.QuickSetText(static_cast<int>(c) + 1, r, texts[c]);
        DecorateRow(r);
        if (ColoursEveryRow())
        {
            CString reason;
            ColourRow(r, IsRowValid(r, reason) ? kValidColour : kInvalidColour);
        }
    }
    if (m_grid.IsCell(col, current))
        (void)m_grid.GotoCell(col, current);
    // Pages that colour only the current row get that colour from UpdateStatusLine; the others
    // have already been coloured in the loop.
    if (!ColoursEveryRow())
        UpdateStatusLine();
}

void COptCenterRowPage::UpdateStatusLine()
{
    // The flag stops a nested call, should one of the grid writes below lead back here through
    // OnCellChange.
    if (m_bUpdatingStatus || !m_statusLine.GetSafeHwnd())
        return;
    m_bUpdatingStatus = true;
    const int row = m_grid.GetSafeHwnd() ? m_grid.GetCurrentRow() : -1;
    // With no current row, or one past the study's rows, there is nothing to explain and the line
    // is emptied.
    if (row < 0 || row >= GetRowCount())
        m_statusLine.SetText(CString());
    else
    {
        CString reason;
        const bool valid = IsRowValid(row, reason);
        m_statusLine.SetText(valid ? CString() : reason);
        ColourRow(row, valid ? kValidColour : kInvalidColour);
        DecorateRow(row);
    }
    m_bUpdatingStatus = false;
}

// The editors are children of the page, not of the grid, so the cell is converted from grid to
// screen to page coordinates. An empty rectangle comes back when the grid has no such cell.
CRect COptCenterRowPage::CurrentCellRect() const
{
    CRect cell;
    if (!m_grid.GetCellRect(m_grid.GetCurrentCol(), m_grid.GetCurrentRow(), &cell))
        return CRect();
    m_grid.ClientToScreen(&cell);
    ScreenToClient(&cell);
    return cell;
}

// ---- Editors ----------------------------------------------------------------------------------

CInPlaceComboBox* COptCenterRowPage::OpenList(const CRect& cell)
{
    CRect dropped = cell;
    // The rectangle includes the part that drops down: a cell 22 high asks for a box 122 high.
    dropped.bottom += kComboDrop;
    m_pList = CInPlaceComboBox::CreateInCell(this, dropped, this);
    return m_pList;
}

CInPlaceTextBox* COptCenterRowPage::OpenTextBox(const CRect& cell, const CString& text)
{
    CRect inset = cell;
    // Keeps the box inside the cell's lines: a cell 22 high leaves 14 for the text.
    inset.DeflateRect(4, 4);
    m_pTextBox = CInPlaceTextBox::CreateInCell(this, inset, this, kEditorId);
    if (m_pTextBox)
    {
        m_pTextBox->SetWindowText(text);
        // Selects the whole text, so that typing replaces the old number.
        m_pTextBox->SetSel(0, -1);
    }
    return m_pTextBox;
}

void COptCenterRowPage::OpenEditor()
{
    HideTip();
    const int row = m_grid.GetCurrentRow();
    const int col = m_grid.GetCurrentCol();
    // One editor at a time: an open list, text box or object button blocks a second one, as all
    // three share the edited cell kept in m_nEditCol and m_nEditRow.
    if (row < 0 || row >= GetRowCount() || col < 0 || m_pList || m_pTextBox || m_pButton)
        return;
    // The cell is noted before an editor exists, because the OnEditEnd handlers read it from here
    // and not from the grid, whose current cell may have moved on by then.
    m_nEditCol = col;
    m_nEditRow = row;
    const CRect cell = CurrentCellRect();
    if (col == 0)
    {
        m_pChooser = std::make_unique<CSelectObjectDlg>(m_document.GetModelRoot(), this, false,
                                                        GetRowObject(row));
        // The button takes the last 20 pixels of the cell, so the object's name stays readable
        // beside it.
        const CRect button(cell.right - kCallButtonWidth, cell.top, cell.right, cell.bottom);
        m_pButton = CDialogCallButton::CreateInCell(this, button, this, m_pChooser.get());
        // Without a button nothing could open the chooser or end it, so it is dropped at once.
        if (!m_pButton)
            m_pChooser.reset();
        return;
    }
    if (OpenColumnEditor(col, row, cell))
    {
        // The editor takes the keys once it is filled.
        if (m_pList)
            m_pList->SetFocus();
        else if (m_pTextBox)
            m_pTextBox->SetFocus();
    }
}

void COptCenterRowPage::CloseObjectChooser()
{
    m_pChooser.reset();
    m_pButton = nullptr;
}

BOOL COptCenterRowPage::OnEditEnd(int reason, CDialogCallButton* editor)
{
    (void)reason;
    // Stays empty unless the dialog ended with OK; ApplyChosenObjects takes an empty list as a
    // cancel and then only forgets the edited cell.
    std::vector<CNodeObj*> chosen;
    if (editor->GetDialogResult() == IDOK && m_pChooser)
        chosen = m_pChooser->GetChosenObjects();
    // The chooser goes whatever the answer; the button goes after this call.
    CloseObjectChooser();
    ApplyChosenObjects(chosen);
    return TRUE;
}

void COptCenterRowPage::ApplyChosenObjects(const std::vector<CNodeObj*>& objects)
{
    // Falls back to the grid's current row when no editor has noted one, as when this is called
    // directly.
    const int row = m_nEditRow >= 0 ? m_nEditRow : m_grid.GetCurrentRow();
    m_nEditRow = m_nEditCol = -1;
    if (objects.empty() || row < 0 || row >= GetRowCount())
        return;
    if (objects.size() == 1)
    {
        // Choosing the same object again leaves the case map's definitions valid. The test has to
        // come before SetRowObject, which replaces the object it compares with.
        if (objects[0] != GetRowObject(row) && IsRowInMap(row))
            m_study.SetDefinitionsChanged(true);
        SetRowObject(row, objects[0]);
        FillGrid();
        UpdateStatusLine();
        Modified();
        return;
    }
    if (IsRowInMap(row))
        m_study.SetDefinitionsChanged(true);
    // The first object takes the row itself. For A, B and C on row 2, C is inserted at 3, then B
    // at 3, which pushes C to 4, so the rows read A, B, C.
    SetRowObject(row, objects[0]);
    // Each further object gets a copy of the row, below it and in the chosen order.
    for (std::size_t i = objects.size() - 1; i >= 1; --i)
        InsertRowCopy(row, objects[i]);
    FillGrid();
    UpdateStatusLine();
    Modified();
}

BOOL COptCenterRowPage::OnEditEnd(int reason, CInPlaceComboBox* editor)
{
    // FALSE refuses the close. The parameter page needs this while its dialog runs: the list loses
    // the focus then, but is still needed for the answer.
    if (!MayCloseList())
        return FALSE;
    const int col = m_nEditCol;
    const int row = m_nEditRow;
    // The members are cleared before the choice is applied, so the page already counts as having
    // no open editor; the list itself is still reached through the argument.
    m_pList = nullptr;
    m_nEditCol = m_nEditRow = -1;
    const int item = editor->GetCurSel();
    // Leaving the list or pressing Enter accepts the item; any other ending, or a list with
    // nothing selected, leaves the row alone.
    if ((reason != kEditEndFocusLost && reason != kEditEndEnter) || item < 0 || row < 0 ||
        row >= GetRowCount())
        return TRUE;
    if (ApplyListChoice(col, row, *editor, item))
    {
        UpdateStatusLine();
        FillGrid();
        Modified();
    }
    return TRUE;
}

BOOL COptCenterRowPage::OnEditEnd(int reason, CInPlaceTextBox* editor, int)
{
    const int col = m_nEditCol;
    const int row = m_nEditRow;
    m_pTextBox = nullptr;
    m_nEditCol = m_nEditRow = -1;
    double value = 0.0;
    // Unlike the list, the text box accepts every ending but Escape. Text that does not parse as a
    // number is dropped without a message and the row keeps its value.
    if (reason == kEditEndEscape || row < 0 || row >= GetRowCount() ||
        !ParseDouble(editor->GetWindowText().GetString(), value))
        return TRUE;
    if (ApplyNumber(col, row, value))
    {
        FillGrid();
        UpdateStatusLine();
        Modified();
    }
    return TRUE;
}

// ---- Keys and clicks --------------------------------------------------------------------------

void COptCenterRowPage::OnClick(const CGridClick&) {}

void COptCenterRowPage::OnDoubleClick(const CGridClick& click)
{
    if (click.col >= 0 && click.row >= 0)
        OpenEditor();
}

void COptCenterRowPage::OnCharDown(UINT* vcKey)
{
    // Typing does not start an editor here: F2 and a double click do.
    *vcKey = 0;
}

// Keys handled here are set to 0 so that the grid does not act on them too; other keys pass
// through unchanged. Any key takes the tip away first.
void COptCenterRowPage::OnKeyDown(UINT* vcKey)
{
    HideTip();
    switch (*vcKey)
    {
    case VK_INSERT:
        InsertRow();
        *vcKey = 0;
        break;
    case VK_DELETE:
        RemoveSelectedRows();
        *vcKey = 0;
        break;
    case VK_F2:
        OpenEditor();
        *vcKey = 0;
        break;
    default:
        break;
    }
}

void COptCenterRowPage::OnCellChange(const CGridCellChange&)
{
    UpdateStatusLine();
}

// Tab leaves the grid instead of moving between cells: backwards to Remove All, forwards to Add
// object.
void COptCenterRowPage::OnTabBackward()
{
    if (CWnd* previous = GetDlgItem(m_ids.removeAll))
        GotoDlgCtrl(previous);
}

void COptCenterRowPage::OnTabForward()
{
    if (CWnd* next = GetDlgItem(m_ids.addObject))
        GotoDlgCtrl(next);
}

// ---- Row commands -----------------------------------------------------------------------------

void COptCenterRowPage::InsertRow()
{
    CString reason;
    const int count = GetRowCount();
    // An unfinished last row has to be completed first, so repeated presses of Insert do not pile
    // up empty rows.
    if (count > 0 && !IsRowValid(count - 1, reason))
        return;
    AppendEmptyRow();
    // The grid learns of the new row here; only then can GotoCell reach it.
    FillGrid();
    (void)m_grid.GotoCell(0, GetRowCount() - 1);
    UpdateStatusLine();
    // A new row is a stored change like any other.
    Modified();
}

void COptCenterRowPage::RemoveSelectedRows()
{
    int row1 = -1;
    int row2 = -1;
    if (!m_grid.GetSelectedRange(nullptr, &row1, nullptr, &row2))
        return;
    // From the bottom up, so the rows still to visit keep their indices; rows without an
    // object (the open row at the end) stay.
    bool removed = false;
    for (int row = std::min(row2, GetRowCount() - 1); row >= row1; --row)
    {
        // The grid is not refilled until the loop ends. Because deletion runs upwards, its text at
        // each index still belongs to the study row of that index.
        if (m_grid.QuickGetText(0, row).IsEmpty())
            continue;
        DeleteRow(row);
        removed = true;
    }
    if (!removed)
        return;
    m_grid.ClearSelection();
    FillGrid();
    UpdateStatusLine();
    Modified();
}

void COptCenterRowPage::RemoveAllRows()
{
    if (GetRowCount() == 0)
        return;
    if (TRegistry<IUiService>::Get().MessageBox(
            LoadResStringOr(kRemoveAllQuestionId, "Are you sure you want to delete all Items?"),
            COptCenterDlg::kProductName, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    DeleteAllRows();
    m_grid.SetNumberRows(0);
    FillGrid();
    UpdateStatusLine();
    Modified();
}

void COptCenterRowPage::AddObjectRows(const std::vector<CNodeObj*>& objects)
{
    for (CNodeObj* object : objects)
        AppendObjectRow(object);
    // One refill after all rows are in, rather than one per object.
    FillGrid();
    UpdateStatusLine();
    Modified();
}

void COptCenterRowPage::OnAddObject()
{
    CSelectObjectDlg chooser(m_document.GetModelRoot(), this, true, nullptr);
    (void)chooser.DoModal();
    AddObjectRows(chooser.GetChosenObjects());
}

void COptCenterRowPage::OnRemove()
{
    RemoveSelectedRows();
}

void COptCenterRowPage::OnRemoveAll()
{
    RemoveAllRows();
}

// ---- The object tip ---------------------------------------------------------------------------

void COptCenterRowPage::HideTip()
{
    // Also cancels a tip that is only pending, so neither a shown nor a waiting tip outlasts a key
    // press, a mouse move or the opening of an editor.
    if (m_bTipShown && m_tip.GetSafeHwnd())
        m_tip.ShowWindow(SW_HIDE);
    m_bTipShown = false;
    if (m_bShowTimer)
        KillTimer(kShowTimer);
    m_bShowTimer = false;
}

void COptCenterRowPage::OnTimer(UINT_PTR id)
{
    CPoint cursor;
    (void)GetCursorPos(&cursor);
    if (id == kHoverTimer)
        OnHoverTick(cursor);
    else if (id == kShowTimer)
        OnShowTip(cursor);
}

void COptCenterRowPage::OnHoverTick(CPoint cursor)
{
    // Each row page runs its own hover timer, even while another page is in front, so only the
    // active one may react.
    if (m_sheet.GetActivePage() != this)
        return;
    if (cursor != m_lastCursor)
    {
        m_nStillTicks = 0;
        m_lastCursor = cursor;
        HideTip();
        return;
    }
    // The count stops at 4 instead of growing. A still cursor therefore shows the tip after four
    // ticks of 100 ms and the 150 ms delay, and if that attempt finds no object, the next tick
    // arms the timer again.
    m_nStillTicks = std::min(m_nStillTicks + 1, kStillTicks);
    if (m_nStillTicks == kStillTicks && !m_bTipShown && !m_bShowTimer)
    {
        SetTimer(kShowTimer, kShowDelay);
        m_bShowTimer = true;
    }
}

void COptCenterRowPage::OnShowTip(CPoint cursor)
{
    // SetTimer repeats until it is killed; stopping it first makes each arming a single attempt.
    if (m_bShowTimer)
        KillTimer(kShowTimer);
    m_bShowTimer = false;
    if (m_bTipShown || m_sheet.GetActivePage() != this || !m_grid.GetSafeHwnd())
        return;
    CRect grid;
    m_grid.GetWindowRect(&grid);
    if (!grid.PtInRect(cursor))
        return;
    // The grid's own hit test knows the title row and the rows scrolled out of sight above.
    CPoint client = cursor;
    m_grid.ScreenToClient(&client);
    int column = -1;
    int row = -1;
    if (!m_grid.GetCellFromPoint(client, &column, &row) || row >= GetRowCount())
        return;
    const CNodeObj* object = GetRowObject(row);
    if (!object)
        return;
    m_tip.m_strText = GetNodePath(object, m_document.GetModelRoot(), false);
    m_tip.m_nItem = row;
    // Placed 20 pixels below the cursor, so that the pointer does not cover the text.
    m_tip.m_ptOrigin = CPoint(cursor.x, cursor.y + 20);
    if (m_tip.GetSafeHwnd())
    {
        // Asked for only after the text and origin are set. The window is then shown without being
        // activated, so the focus stays where the user is working.
        const CRect rect = m_tip.GetTipRect();
        m_tip.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        m_tip.ShowWindow(SW_SHOWNA);
        m_tip.Invalidate();
    }
    m_bTipShown = true;
}
