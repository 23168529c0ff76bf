// The Parameterization dialog: the row grid with its editors, the case list, and the commands
// that build the case map and write the case files.
#include "studies/dialogs/CParametrizationDlg.h"

#include "studies/dialogs/CSelectObjectDlg.h"

#include "studies/CParametrizationCenter.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CLocaleScope.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/DDX.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Each heading or message is a string-table id paired with the English text that Text hands over
// as its fallback. Keep the two in step when one changes.
constexpr unsigned int kObjectHeadingId = 1137;
constexpr const char* kObjectHeading = "Sorvik Object";
constexpr unsigned int kPropertyHeadingId = 1138;
constexpr const char* kPropertyHeading = "Property";
constexpr unsigned int kProceedId = 1746;
// The %d is filled with the number of cases to write in OnSaveFiles, so this text and the
// string-table entry each need exactly one integer placeholder.
constexpr const char* kProceed = "Case map contains %d cases. Proceed?";
constexpr unsigned int kNotCreatedId = 1747;
constexpr const char* kNotCreated = "Some files not created";
constexpr unsigned int kPasteShapeId = 1541;
constexpr const char* kPasteShape =
    "Cannot Paste because the Copy area and Paste area are different in size and shape.";
// RenameCase puts this on every name it stores, in place of whatever followed the last dot.
constexpr const char* kProjectExtension = ".hcc";
constexpr const char* kBatchFilter = "Sorvik Batch Files (*.sbf)|*.sbf|";
constexpr const char* kProductName = "Sorvik";
/// Default widths (pixels) of the side heading, the object and property columns and a value.
constexpr int kSideWidth = 20;
// These two widths are used for a column the study keeps no width for, and when saving, for a
// column the grid gives no rectangle for.
constexpr int kNameWidth = 150;
constexpr int kValueWidth = 50;
constexpr int kRowHeight = 22;
/// The width of the first case-list column.
constexpr int kFileColumnWidth = 150;
/// The "..." button at the right end of an object cell.
constexpr int kCallButtonWidth = 20;
/// The drop-down list reaches this far below its cell.
constexpr int kComboDrop = 100;
/// The value columns shown at least (with the object and property columns, 12 in all).
constexpr int kMinColumns = 12;
/// The screen's pixels per inch the widths are kept for.
constexpr double kScreenPixelsPerInch = 96.0;

CString Text(unsigned int id, const char* fallback)
{
    return LoadResStringOr(id, fallback);
}

// The callers pass formats of four significant digits, so 1234.56 reads 1235 and 0.123456 reads
// 0.1235. A longer format must still fit the 64-character buffer, because snprintf cuts off what
// does not.
CString Format(const char* format, double value)
{
    CLocaleScope cLocale;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return CString(text);
}

/// One finite number, blanks around it allowed.
bool ParseValue(const CString& text, double& value)
{
    // The finite check keeps infinities and NaN out of the stored values, where unit conversion
    // and later formatting would only carry them along.
    return ParseDdxDouble(text, value) && std::isfinite(value);
}

// Gives an empty string when there is no table, no such quantity or no selected unit, so callers
// can join the result into a caption without checking it.
CString UnitNameOf(const CUnitsTable* units, int quantity)
{
    const TQuantityDef* definition = units ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = definition ? definition->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

// Hands out the row's own vector, not a copy: whatever a caller writes, erases or appends changes
// the study at once. The row must have a parameter, as the pointer is used unchecked.
std::vector<double>& ValuesOf(COptCaseInstance& row)
{
    return row.GetParameter()->values;
}
} // namespace

BEGIN_MESSAGE_MAP(CParametrizationDlg, CDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(CParametrizationDlg::IDC_ADD_OBJECT, OnAddObject)
    ON_BN_CLICKED(CParametrizationDlg::IDC_REMOVE_ROW, OnRemoveRow)
    ON_BN_CLICKED(CParametrizationDlg::IDC_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(CParametrizationDlg::IDC_REMOVE_DATA, OnRemoveData)
    ON_BN_CLICKED(CParametrizationDlg::IDC_COPY, OnCopy)
    ON_BN_CLICKED(CParametrizationDlg::IDC_PASTE, OnPaste)
    ON_BN_CLICKED(CParametrizationDlg::IDC_UNDO, OnUndo)
    ON_BN_CLICKED(CParametrizationDlg::IDC_REDO, OnRedo)
    ON_BN_CLICKED(CParametrizationDlg::IDC_CREATE_MAP, OnCreateMap)
    ON_BN_CLICKED(CParametrizationDlg::IDC_CLEAR_MAP, OnClearMap)
    ON_BN_CLICKED(CParametrizationDlg::IDC_SAVE_FILES, OnSaveFiles)
    ON_NOTIFY(NM_CLICK, CParametrizationDlg::IDC_CASES, OnCaseClick)
    ON_NOTIFY(LVN_ENDLABELEDIT, CParametrizationDlg::IDC_CASES, OnCaseLabelEnd)
END_MESSAGE_MAP()

CParametrizationDlg::CParametrizationDlg(CSorvikDoc& document, CWnd* parent)
    : CDialog(IDD, parent), m_document(document),
      m_pStudy(dynamic_cast<CParametrizationCenter*>(document.GetParametrizationCenter())),
      m_pUnits(&document.GetUnitsTable())
{
    m_layout.Init();
}

CParametrizationDlg::~CParametrizationDlg() = default;

// Counts zero rows without a study, so loops over the rows and the tests for an empty grid need no
// check of their own.
int CParametrizationDlg::RowCount() const
{
    return m_pStudy ? m_pStudy->GetRowCount() : 0;
}

// Callers with an index from a loop over RowCount use the result directly. Those with an index
// from the grid's selection or current cell test for null first, as that cell may have no row
// behind it.
COptCaseInstance* CParametrizationDlg::Row(int index) const
{
    return m_pStudy ? m_pStudy->GetRow(index) : nullptr;
}

void CParametrizationDlg::Modified()
{
    m_document.SetModifiedFlag(TRUE);
}

// ---- Opening and closing --------------------------------------------------------------------

BOOL CParametrizationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Pixels per twip, 96 / 1440 or one fifteenth: 150 pixels are about 2250 twips. It must be set
    // before the stored widths are looked at below.
    m_scale = kScreenPixelsPerInch / 1440.0;
    if (!m_pStudy)
    {
        // The cast in the constructor gives null when the document has no centre of the expected
        // type. The dialog then closes before the grid and the list are set up, since most
        // commands below use the study unchecked.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // This is a reference into the study, so the entry inserted below stays there for FillGrid to
    // read. The side heading is 20 pixels wide and a first entry over 30 is taken for the object
    // column, which tells the two layouts apart.
    std::vector<int>& widths = m_pStudy->GetColumnWidths();
    // Widths stored without the side heading start with the object column's.
    if (!widths.empty() && widths.front() * m_scale > 30)
        widths.insert(widths.begin(), static_cast<int>(kSideWidth / m_scale));

    m_grid.SetHelper(this);
    (void)m_grid.SubclassDlgItem(IDC_GRID, this);
    m_grid.SetHeadingSizes(kRowHeight, -1);

    (void)m_list.SubclassDlgItem(IDC_CASES, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CSelectObjectDlg::MakeObjectKindIcons(m_objectIcons);
    // Four images of 11 by 11 pixels. FillCaseList passes a case's status straight in as the image
    // index, so the strip's order must follow the status numbers.
    m_statusImages.Create(11, 11, ILC_COLOR32 | ILC_MASK, 4, 0);
    (void)AddResourceStripImages(m_statusImages, kStatusBitmap, 11, 0xFFFFFF);
    m_list.SetImageList(&m_statusImages, LVSIL_SMALL);
    m_list.InsertColumn(0, "Status/File", LVCFMT_LEFT, kFileColumnWidth);

    // Pushing here records the rows as they were on opening. It is the state the first undo
    // returns to, since later calls push only after a change has been made.
    FillGrid(true);
    FillCaseList();
    EnableMapButtons();

    // Both vertical edges follow the dialog's right edge, so a button moves without changing its
    // width. The grid and the case list tie only their right edge and so grow wider, and the list
    // alone also grows in height.
    constexpr int kRight = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT;
    constexpr int kCorner = kRight | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM;
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {IDC_GRID, ANCHOR_RIGHT_RIGHT},
        {IDC_ADD_OBJECT, kRight},
        {IDC_REMOVE_ROW, kRight},
        {IDC_REMOVE_ALL, kRight},
        {IDC_REMOVE_DATA, kRight},
        {IDC_COPY, kRight},
        {IDC_PASTE, kRight},
        {IDC_UNDO, kRight},
        {IDC_REDO, kRight},
        {IDC_CASES, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDC_CREATE_MAP, kRight},
        {IDC_CLEAR_MAP, kRight},
        {IDC_SAVE_FILES, kRight},
        {IDCANCEL, kCorner},
        {static_cast<int>(ID_HELP), kCorner},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    SetMinTrackSize(kMinSize);
    return TRUE;
}

// Writes the list in the layout FillGrid reads: entry 0 is the side heading and column c is entry
// c + 1. The widths are measured on row 0, so the grid needs at least one row, which OnCancel
// makes sure of.
void CParametrizationDlg::SaveColumnWidths()
{
    std::vector<int>& widths = m_pStudy->GetColumnWidths();
    widths.clear();
    CRect cell;
    // The side heading first, then every column, in twips.
    widths.push_back(static_cast<int>(kSideWidth / m_scale));
    for (int col = 0; col < m_grid.GetNumberCols(); ++col)
    {
        const int width = m_grid.GetCellRect(col, 0, &cell) ? cell.Width()
                          : col < kFirstValueCol            ? kNameWidth
                                                            : kValueWidth;
        widths.push_back(static_cast<int>(width / m_scale));
    }
}

// Measures the columns while the grid window still exists, before the base class closes the
// dialog. Clearing the history means that undo does not reach back into an earlier opening of the
// dialog.
void CParametrizationDlg::OnCancel()
{
    if (m_pStudy)
    {
        // Rows may not exist to measure: the widths are kept only when there is a row.
        if (m_grid.GetSafeHwnd() && m_grid.GetNumberRows() > 0)
            SaveColumnWidths();
        m_pStudy->ClearHistory();
    }
    CDialog::OnCancel();
}

void CParametrizationDlg::OnSize(UINT, int, int)
{
    (void)m_layout.Apply();
}

// ---- The grid -------------------------------------------------------------------------------

int CParametrizationDlg::GetColumnCount() const
{
    // The longest row sets the width: two name columns, its values and one blank column where the
    // next value can be typed. Up to 9 values fit in the 12 columns, 10 values give 13.
    std::size_t largest = 0;
    for (int i = 0; i < RowCount(); ++i)
        largest = std::max(largest, Row(i)->GetParameter()->values.size());
    return largest < 9 ? kMinColumns : static_cast<int>(largest) + 3;
}

CString CParametrizationDlg::GetPropertyText(const COptCaseInstance& row) const
{
    const int property = row.GetProperty();
    // A row has property -1 when FindFreeProperty found nothing for its object. Its property cell
    // is left blank.
    if (property < 0 || property >= GetParamTypeCount())
        return CString();
    const CString name = GetParamTypeName(property);
    const int quantity = GetParamTypeQuantity(property);
    // A property without a quantity has no unit, so its name stands without brackets.
    if (quantity == -1)
        return name;
    return name + " (" + UnitNameOf(m_pUnits, quantity) + ")";
}

// Rebuilds the whole grid from the study, so callers change the rows first and then call this.
// With push the changed rows go into the history as one undo step. Undo and redo pass false, as
// recording the state they have just restored would add it as a new step.
void CParametrizationDlg::FillGrid(bool push)
{
    if (!m_pStudy)
        return;
    if (push)
        m_pStudy->PushHistory();
    if (CWnd* undo = GetDlgItem(IDC_UNDO))
        undo->EnableWindow(m_pStudy->CanUndo());
    if (CWnd* redo = GetDlgItem(IDC_REDO))
        redo->EnableWindow(m_pStudy->CanRedo());
    if (!m_grid.GetSafeHwnd())
        return;
    // The current cell is read before the rows are dropped and set again at the end, if it still
    // exists, so that an edit does not lose the user's place.
    const int col = m_grid.GetCurrentCol();
    const int current = m_grid.GetCurrentRow();
    m_grid.SetNumberRows(0);
    const int columns = GetColumnCount();
    m_grid.SetNumberCols(columns);
    const std::vector<int>& widths = m_pStudy->GetColumnWidths();
    const auto widthOf = [&](int c, int fallback)
    {
        // Stored widths begin with the side heading's.
        const std::size_t at = static_cast<std::size_t>(c) + 1;
        return at < widths.size() ? static_cast<int>(widths[at] * m_scale) : fallback;
    };
    m_grid.SetColHeading(0, Text(kObjectHeadingId, kObjectHeading), widthOf(0, kNameWidth));
    m_grid.SetColHeading(1, Text(kPropertyHeadingId, kPropertyHeading), widthOf(1, kNameWidth));
    for (int c = kFirstValueCol; c < columns; ++c)
    {
        CString heading;
        // Values are numbered from 1, and the first of them stands behind the two name columns,
        // hence c - 1.
        heading.Format("%d", c - 1);
        m_grid.SetColHeading(c, heading, widthOf(c, kValueWidth));
    }
    m_grid.SetNumberRows(RowCount());
    for (int r = 0; r < RowCount(); ++r)
    {
        COptCaseInstance& row = *Row(r);
        m_grid.QuickSetText(0, r, row.GetObject() ? row.GetObject()->GetName() : CString());
        (void)m_grid.SetCellPicture(
            0, r, &m_objectIcons,
            CSelectObjectDlg::ObjectKindIconOf(m_objectIcons, row.GetObject()));
        m_grid.QuickSetText(1, r, GetPropertyText(row));
        // Values are kept in internal units and converted for display only here, by the quantity
        // of the row's property. A change of the selected unit therefore never touches the stored
        // numbers.
        const int quantity = GetParamTypeQuantity(row.GetProperty());
        const std::vector<double>& values = ValuesOf(row);
        for (std::size_t v = 0; v < values.size(); ++v)
            m_grid.QuickSetText(kFirstValueCol + static_cast<int>(v), r,
                                Format("%.4g", m_pUnits->ToDisplay(quantity, values[v], false)));
    }
    if (m_grid.IsCell(col, current))
        (void)m_grid.GotoCell(col, current);
    if (CWnd* create = GetDlgItem(IDC_CREATE_MAP))
        create->EnableWindow(RowCount() > 0);
}

// Returns the lowest property type the object supports that no other row already varies for it, or
// -1 when none is left. If types 0, 2 and 5 are supported and another row has 0, the answer is 2.
// The given row is left out of the search, so its own present property does not count as taken.
int CParametrizationDlg::FindFreeProperty(const CNodeObj* object, const COptCaseInstance* row) const
{
    if (!object)
        return -1;
    for (int type = 0; type < GetParamTypeCount(); ++type)
    {
        if (!object->IsParamSupported(type))
            continue;
        bool used = false;
        for (int i = 0; i < RowCount() && !used; ++i)
        {
            const COptCaseInstance* other = Row(i);
            used = other != row && other->GetObject() == object && other->GetProperty() == type;
        }
        if (!used)
            return type;
    }
    return -1;
}

// Each value is turned into its displayed number under the old quantity and read back under the
// new one. A row showing 5 still shows 5 afterwards, but the stored value differs if the units
// convert differently. The conversion must come before SetProperty, which replaces the old
// quantity.
void CParametrizationDlg::ChangeRowProperty(COptCaseInstance& row, int property) const
{
    const int from = GetParamTypeQuantity(row.GetProperty());
    const int to = GetParamTypeQuantity(property);
    // The displayed numbers stay; what they mean changes with the unit kind.
    for (double& value : ValuesOf(row))
        value = m_pUnits->FromDisplay(to, m_pUnits->ToDisplay(from, value, false), false);
    row.SetProperty(property);
}

// Keeps the rule that a pair of object and property occurs in one row only. The row keeps its
// property if the new object supports it and no other row has the same pair; otherwise it takes
// the object's first free one, which may be -1.
void CParametrizationDlg::ChangeRowObject(int rowIndex, CNodeObj* object)
{
    COptCaseInstance* row = Row(rowIndex);
    if (!row || !object)
        return;
    row->SetObject(object);
    bool fits = object->IsParamSupported(row->GetProperty());
    for (int i = 0; i < RowCount() && fits; ++i)
    {
        const COptCaseInstance* other = Row(i);
        fits = other == row || other->GetObject() != object ||
               other->GetProperty() != row->GetProperty();
    }
    if (!fits)
        ChangeRowProperty(*row, FindFreeProperty(object, row));
    FillGrid(true);
    Modified();
}

// Returns true only when the row's values changed, and leaves filling the grid and marking the
// document to the caller. Text that is not a number returns false and the old value stays.
bool CParametrizationDlg::SetValueText(int col, int rowIndex, const CString& text)
{
    COptCaseInstance* row = Row(rowIndex);
    if (!row || col < kFirstValueCol)
        return false;
    std::vector<double>& values = ValuesOf(*row);
    const std::size_t at = static_cast<std::size_t>(col - kFirstValueCol);
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
    {
        // A blank entry removes the value, and the values to its right move one column left, since
        // a row holds no gaps. Beyond the last value there is nothing to remove.
        if (at >= values.size())
            return false;
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    double shown = 0.0;
    if (!ParseValue(trimmed, shown))
        return false;
    const double value =
        m_pUnits->FromDisplay(GetParamTypeQuantity(row->GetProperty()), shown, false);
    // A number entered beyond the last value is appended directly after it, however far right the
    // column is, so that the values stay contiguous.
    if (at < values.size())
        values[at] = value;
    else
        values.push_back(value);
    return true;
}

// ---- Editing cells --------------------------------------------------------------------------

CRect CParametrizationDlg::CurrentCellRect() const
{
    CRect cell;
    if (!m_grid.GetCellRect(m_grid.GetCurrentCol(), m_grid.GetCurrentRow(), &cell))
        return CRect();
    // The grid reports the cell in its own coordinates, but the editors are created as children of
    // the dialog. The rectangle therefore goes through screen coordinates into the dialog's.
    m_grid.ClientToScreen(&cell);
    ScreenToClient(&cell);
    return cell;
}

// Opens the editor that suits the column: a button leading to the object chooser, a list of
// properties or a text box. The key is the character that started the edit, or 0 for F2 and a
// double click. The result arrives later in the OnEditEnd of that editor's type.
void CParametrizationDlg::StartCellEdit(UINT key)
{
    const int col = m_grid.GetCurrentCol();
    const int rowIndex = m_grid.GetCurrentRow();
    COptCaseInstance* row = Row(rowIndex);
    if (!row || col < 0)
        return;
    // The cell is remembered because the grid's current cell may have moved by the time the editor
    // ends. The handlers for text and property write to this cell, not to the current one.
    m_nEditCol = col;
    m_nEditRow = rowIndex;
    CRect cell = CurrentCellRect();
    if (col == 0)
    {
        m_nPickRow = rowIndex;
        // The chooser is a member because it has to outlive this call: the button runs it later,
        // and OnEditEnd then reads the chosen object from it.
        m_pPicker = std::make_unique<CSelectObjectDlg>(m_document.GetModelRoot(), this, false,
                                                       row->GetObject());
        const CRect button(cell.right - kCallButtonWidth, cell.top, cell.right, cell.bottom);
        // Each editor takes the focus: keys typed next go into it, not to the grid.
        if (CDialogCallButton* call =
                CDialogCallButton::CreateInCell(this, button, this, m_pPicker.get()))
            call->SetFocus();
        return;
    }
    if (col == 1)
    {
        CNodeObj* object = row->GetObject();
        if (!object)
            return;
        // A combo box's height includes its drop-down part, so the rectangle reaches below the
        // cell to leave room for the open list.
        cell.bottom += kComboDrop;
        CInPlaceComboBox* combo = CInPlaceComboBox::CreateInCell(this, cell, this);
        if (!combo)
            return;
        for (int type = 0; type < GetParamTypeCount(); ++type)
        {
            if (!object->IsParamSupported(type))
                continue;
            bool used = false;
            // A property that another row already varies for the same object is left out, so no
            // pair can be chosen twice. The row's own property stays in the list and is
            // preselected.
            for (int i = 0; i < RowCount() && !used; ++i)
                used =
                    Row(i) != row && Row(i)->GetObject() == object && Row(i)->GetProperty() == type;
            if (used)
                continue;
            const int item = combo->AddString(GetParamTypeName(type));
            // Types that are unsupported or taken are skipped, so a position in the list is not a
            // type number. The type travels as item data, which OnEditEnd reads back.
            combo->SetItemData(item, static_cast<DWORD_PTR>(type));
            if (type == row->GetProperty())
                combo->SetCurSel(item);
        }
        combo->SetFocus();
        return;
    }
    // Without an object and a property there is no quantity to convert a number by. The column
    // limit allows the existing values and one place after them: a row of three values can be
    // edited in value columns 1 to 4, but not in 5.
    if (!row->GetObject() || row->GetProperty() < 0 ||
        col > static_cast<int>(ValuesOf(*row).size()) + kFirstValueCol)
        return;
    const CRect inset(cell.left + 4, cell.top + 3, cell.right, cell.bottom - 4);
    CInPlaceTextBox* box = CInPlaceTextBox::CreateInCell(this, inset, this, kEditorId);
    if (!box)
        return;
    // Focus first: an entry that gets the focus may select all it holds.
    box->SetFocus();
    if (key)
    {
        // The typed character replaces the old content and the caret goes behind it, so typing 1
        // and then 2 gives 12. Left selected, the 1 would be overwritten by the 2.
        box->SetWindowText(CString(std::string(1, static_cast<char>(key)).c_str()));
        box->SetSel(1, 1);
    }
    else
    {
        // Opened without a character, the box holds the cell's text fully selected, so typing
        // replaces it and an arrow key keeps it for editing.
        box->SetWindowText(m_grid.QuickGetText(col, rowIndex));
        box->SetSel(0, -1);
    }
}

// Every way of ending except Escape stores the text, loss of focus included. The grid is filled
// before the current cell moves, because FillGrid puts the old current cell back.
BOOL CParametrizationDlg::OnEditEnd(int reason, CInPlaceTextBox* editor, int /*keyFlags*/)
{
    if (reason != kEditEndEscape && SetValueText(m_nEditCol, m_nEditRow, editor->GetWindowText()))
    {
        FillGrid(true);
        Modified();
    }
    const bool ctrlOrAlt = GetKeyState(VK_CONTROL) < 0;
    // Only Enter and Tab endings move on, and holding Ctrl keeps the cell. Tab goes right and
    // Shift+Tab left, while Enter and the down arrow go down and the up arrow goes up, these three
    // only without Shift. At the grid's edge the cell stays where it is.
    if ((reason == kEditEndEnter || reason == kEditEndTab) && !ctrlOrAlt)
    {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const int key = editor->GetLastKey();
        int col = m_nEditCol;
        int row = m_nEditRow;
        if (key == VK_TAB)
            col += shift ? -1 : 1;
        else if (!shift && (key == VK_RETURN || key == VK_DOWN))
            ++row;
        else if (!shift && key == VK_UP)
            --row;
        if (m_grid.IsCell(col, row))
            (void)m_grid.GotoCell(col, row);
    }
    return TRUE;
}

BOOL CParametrizationDlg::OnEditEnd(int reason, CInPlaceComboBox* editor)
{
    COptCaseInstance* row = Row(m_nEditRow);
    const int item = editor->GetCurSel();
    // The choice counts when the list loses the focus or ends with Enter; any other ending leaves
    // the row as it was. The row is looked up again by index, and a missing row or an empty
    // selection is ignored.
    if (row && item >= 0 && (reason == kEditEndFocusLost || reason == kEditEndEnter))
    {
        const int type = static_cast<int>(editor->GetItemData(item));
        if (type != row->GetProperty())
            ChangeRowProperty(*row, type);
        FillGrid(true);
        Modified();
    }
    return TRUE;
}

BOOL CParametrizationDlg::OnEditEnd(int /*reason*/, CDialogCallButton* editor)
{
    // The object is taken only after the chooser was closed with OK and something was chosen.
    // ChangeRowObject then fills the grid and marks the document.
    if (editor->GetDialogResult() == IDOK && m_pPicker && m_pPicker->GetFirstChosen())
        ChangeRowObject(m_nPickRow, m_pPicker->GetFirstChosen());
    // The chooser goes whatever the answer; the button goes after this call.
    m_nPickRow = -1;
    return TRUE;
}

void CParametrizationDlg::OnClick(const CGridClick&)
{
}

void CParametrizationDlg::OnDoubleClick(const CGridClick& click)
{
    if (click.col >= 0 && click.row >= 0)
        StartCellEdit(0);
}

// In ASCII the slash lies between the full stop and the digits, so the range takes it in too. The
// character goes to StartCellEdit to become the first one in the text box.
void CParametrizationDlg::OnCharDown(UINT* vcKey)
{
    // '.', '/' and the digits start an edit; a minus sign does not.
    if (*vcKey >= '.' && *vcKey <= '9')
    {
        StartCellEdit(*vcKey);
        *vcKey = 0;
    }
}

void CParametrizationDlg::OnKeyDown(UINT* vcKey)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (*vcKey)
    {
    case VK_RETURN:
    {
        // Enter goes one row down and Shift+Enter one row up within the column. On the first or
        // last row the new cell does not exist and nothing moves.
        const int row = m_grid.GetCurrentRow() + (shift ? -1 : 1);
        if (m_grid.IsCell(m_grid.GetCurrentCol(), row))
            (void)m_grid.GotoCell(m_grid.GetCurrentCol(), row);
        *vcKey = 0;
        break;
    }
    case 'C':
        if (ctrl)
            OnCopy();
        break;
    case 'V':
        if (ctrl)
            OnPaste();
        break;
    // Ctrl+Insert and Shift+Insert do the same as Ctrl+C and Ctrl+V.
    case VK_INSERT:
        if (ctrl)
            OnCopy();
        else if (shift)
            OnPaste();
        break;
    case VK_DELETE:
        DeleteSelectedValues();
        *vcKey = 0;
        break;
    case VK_F2:
        StartCellEdit(0);
        *vcKey = 0;
        break;
    default:
        break;
    }
}

void CParametrizationDlg::OnCellChange(const CGridCellChange&)
{
}

void CParametrizationDlg::OnTabBackward()
{
    // The grid is the first control: before it comes Close, after it Add Object.
    if (CWnd* item = GetDlgItem(IDCANCEL))
        GotoDlgCtrl(item);
}

void CParametrizationDlg::OnTabForward()
{
    if (CWnd* item = GetDlgItem(IDC_ADD_OBJECT))
        GotoDlgCtrl(item);
}

// Removes values, never rows, and the values to the right of the block close up. The range is cut
// to the value columns, so a selection that includes the object or property column leaves those
// alone.
void CParametrizationDlg::DeleteSelectedValues()
{
    int col1 = -1;
    int row1 = -1;
    int col2 = -1;
    int row2 = -1;
    if (!m_grid.GetSelectedRange(&col1, &row1, &col2, &row2))
        return;
    col1 = std::max(col1, kFirstValueCol);
    bool changed = false;
    for (int r = row1; r <= row2; ++r)
    {
        COptCaseInstance* row = Row(r);
        // The selection may cover rows without a study row and columns beyond a shorter row's last
        // value. Both are skipped, and if nothing was removed no undo step is recorded.
        if (!row)
            continue;
        std::vector<double>& values = ValuesOf(*row);
        // From the last column to the first, so the values still to go keep their places.
        for (int col = col2; col >= col1; --col)
        {
            const std::size_t at = static_cast<std::size_t>(col - kFirstValueCol);
            if (at >= values.size())
                continue;
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
            changed = true;
        }
    }
    if (!changed)
        return;
    m_grid.ClearSelection();
    FillGrid(true);
}

// ---- Copy and paste -------------------------------------------------------------------------

CString CParametrizationDlg::CopyText() const
{
    int col1 = -1;
    int row1 = -1;
    int col2 = -1;
    int row2 = -1;
    if (RowCount() == 0 || !m_grid.GetSelectedRange(&col1, &row1, &col2, &row2))
        return CString();
    // The value columns only, and the rows that exist.
    col1 = std::max(col1, kFirstValueCol);
    // The last grid column is left out, as GetColumnCount always keeps it blank behind the longest
    // row. With 10 values there are 13 columns, and the copy ends at index 11, the tenth value.
    col2 = std::min(col2, m_grid.GetNumberCols() - 2);
    row2 = std::min(row2, RowCount() - 1);
    if (col1 > col2 || row1 > row2)
        return CString();
    CString text;
    for (int row = row1; row <= row2; ++row)
    {
        for (int col = col1; col <= col2; ++col)
        {
            if (col > col1)
                text += "\t";
            // The copy takes the text the grid shows, so numbers are in the selected display units
            // and have four significant digits. Cells beyond a row's last value give empty fields,
            // which keep the columns of the block aligned.
            text += m_grid.QuickGetText(col, row);
        }
        text += "\r\n";
    }
    return text;
}

// Writes tab-separated lines into the rows from the selection's top-left cell. It returns false
// only when that cell is no value cell of an existing row, after telling the user. An empty or
// overlong text changes nothing and still returns true.
bool CParametrizationDlg::PasteText(const CString& text)
{
    // The block's top-left cell, or the current cell.
    int col = -1;
    int target = -1;
    if (!m_grid.GetSelectedRange(&col, &target, nullptr, nullptr) || col < kFirstValueCol ||
        target < 0 || target >= RowCount())
    {
        AfxMessageBox(Text(kPasteShapeId, kPasteShape), MB_ICONWARNING);
        return false;
    }
    if (text.IsEmpty() || text.GetLength() > kMaxPasteLength)
        return true;
    std::vector<std::string> lines;
    const std::string& all = text.str();
    // The bound includes the end of the text, so a final line end yields one more, empty line,
    // which is dropped below. The text 1, tab, 2, CR, LF gives the line with 1 and 2 and an empty
    // one.
    for (std::size_t start = 0; start <= all.size();)
    {
        const std::size_t end = all.find('\n', start);
        std::string line = all.substr(start, end == std::string::npos ? end : end - start);
        // Takes off the carriage return of a CR LF pair, and with it blanks and tabs at the end of
        // the line.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A text ending with a line end has no line after it.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    int read = 0;
    // Lines that would fall below the last row are dropped, as pasting adds no rows. With 5 rows
    // and a start at row index 3, only the first two lines are used.
    for (std::size_t k = 0; k < lines.size() && target + static_cast<int>(k) < RowCount(); ++k)
    {
        COptCaseInstance& row = *Row(target + static_cast<int>(k));
        const int quantity = GetParamTypeQuantity(row.GetProperty());
        std::vector<double>& values = ValuesOf(row);
        std::size_t at = static_cast<std::size_t>(col - kFirstValueCol);
        std::size_t start = 0;
        const std::string& line = lines[k];
        while (start <= line.size())
        {
            const std::size_t tab = line.find('\t', start);
            const std::string field =
                line.substr(start, tab == std::string::npos ? tab : tab - start);
            double shown = 0.0;
            // An empty or unreadable field is passed over without advancing the position, so 1,
            // tab, tab, 3 writes 1 and 3 into neighbouring places. Numbers beyond the row's last
            // value are appended.
            if (!field.empty() && ParseValue(CString(field.c_str()), shown))
            {
                const double value = m_pUnits->FromDisplay(quantity, shown, false);
                if (at < values.size())
                    values[at] = value;
                else
                    values.push_back(value);
                ++at;
            }
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        ++read;
    }
    if (read > 0)
    {
        FillGrid(true);
        Modified();
    }
    return true;
}

void CParametrizationDlg::OnCopy()
{
    const CString text = CopyText();
    // With nothing to copy the clipboard keeps what it holds.
    if (!text.IsEmpty())
        (void)TRegistry<IWindowHost>::Get().SetClipboardText(text);
}

void CParametrizationDlg::OnPaste()
{
    CString text;
    if (RowCount() == 0 || !TRegistry<IWindowHost>::Get().GetClipboardText(text))
        return;
    (void)PasteText(text);
}

// ---- Rows -----------------------------------------------------------------------------------

void CParametrizationDlg::OnAddObject()
{
    CSelectObjectDlg picker(m_document.GetModelRoot(), this, true, nullptr);
    if (picker.DoModal() != IDOK)
        return;
    // Each row gets its object and property before the next one is added, so an object that is
    // already in the grid gets its next free property. The grid is filled once after the loop,
    // which makes the whole choice a single undo step.
    for (CNodeObj* object : picker.GetChosenObjects())
    {
        COptCaseInstance* row = m_pStudy->InsertRow(-1, nullptr);
        row->SetObject(object);
        row->SetProperty(FindFreeProperty(object, row));
    }
    FillGrid(true);
    if (RowCount() > 0)
        (void)m_grid.GotoCell(1, RowCount() - 1);
    Modified();
}

void CParametrizationDlg::OnRemoveRow()
{
    int first = -1;
    int last = -1;
    if (!m_grid.GetSelectedRange(nullptr, &first, nullptr, &last))
        return;
    // The block's rows all go: the rows below move up into its first row each time.
    bool removed = false;
    // The number of rows is fixed before the first removal. For rows 2 to 4 row 2 is removed three
    // times, and the loop ends early if the study has no such row any more.
    for (int n = last - first + 1; n > 0; --n)
    {
        if (!m_pStudy->RemoveRow(first))
            break;
        removed = true;
    }
    if (!removed)
        return;
    m_grid.ClearSelection();
    FillGrid(true);
    Modified();
}

void CParametrizationDlg::OnRemoveAll()
{
    m_pStudy->RemoveAllRows();
    FillGrid(true);
    Modified();
}

// Empties every row but keeps its object and property. FillCaseList gives such rows no column, as
// they hold no values.
void CParametrizationDlg::OnRemoveData()
{
    for (int i = 0; i < RowCount(); ++i)
        ValuesOf(*Row(i)).clear();
    FillGrid(true);
    Modified();
}

void CParametrizationDlg::OnUndo()
{
    // The study restores the rows itself, so the grid only has to show them. FillGrid also updates
    // the Undo and Redo buttons for the new place in the history.
    if (m_pStudy->Undo())
        FillGrid(false);
}

void CParametrizationDlg::OnRedo()
{
    if (m_pStudy->Redo())
        FillGrid(false);
}

// ---- The case map ---------------------------------------------------------------------------

void CParametrizationDlg::FillCaseList()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    // Column 0 with the icon and file name stays. The others are removed because the number of
    // rows with values may have changed since the last call.
    while (m_list.GetColumnCount() > 1)
        m_list.DeleteColumn(1);
    int column = 1;
    for (int r = 0; r < RowCount(); ++r)
    {
        const COptCaseInstance& row = *Row(r);
        if (ValuesOf(const_cast<COptCaseInstance&>(row)).empty())
            continue;
        const int quantity = GetParamTypeQuantity(row.GetProperty());
        CString caption = (row.GetObject() ? row.GetObject()->GetName() : CString()) + "\n" +
                          GetParamTypeName(row.GetProperty()) + "(" +
                          UnitNameOf(m_pUnits, quantity) + ")";
        // Without a quantity there is no unit name and the caption ends in empty brackets. Cutting
        // two characters takes them off.
        if (quantity == -1)
            caption = caption.Left(caption.GetLength() - 2);
        m_list.InsertColumn(column++, caption, LVCFMT_LEFT, -1);
    }
    for (int c = 0; c < m_pStudy->GetCaseCount(); ++c)
    {
        const COptCenterCase& item = *m_pStudy->GetCase(c);
        const int at = m_list.InsertItem(c, item.name, item.status);
        // Part p goes into column p + 1, which relies on the parts having the same order as the
        // rows with values that made the columns above. The captions come from the present rows,
        // the numbers from the cases as they were built.
        for (std::size_t p = 0; p < item.parts.size(); ++p)
        {
            const COptCenterCasePart& part = *item.parts[p];
            const int quantity = GetParamTypeQuantity(part.property);
            m_list.SetItemText(at, static_cast<int>(p) + 1,
                               Format("%8.4g", m_pUnits->ToDisplay(quantity, part.value, false)));
        }
        // The case index is stored with the item, and ToggleCaseStatus and RenameCase find their
        // case through it instead of by the item's position.
        m_list.SetItemData(at, static_cast<DWORD_PTR>(c));
    }
}

// Has to run after anything that changes the cases or their status, because saving depends on the
// number of cases to write and not just on there being a map.
void CParametrizationDlg::EnableMapButtons()
{
    if (CWnd* clear = GetDlgItem(IDC_CLEAR_MAP))
        clear->EnableWindow(m_pStudy->GetCaseCount() > 0);
    if (CWnd* save = GetDlgItem(IDC_SAVE_FILES))
        save->EnableWindow(m_pStudy->CountCasesToWrite() > 0);
    if (CWnd* create = GetDlgItem(IDC_CREATE_MAP))
        create->EnableWindow(RowCount() > 0);
}

void CParametrizationDlg::OnCreateMap()
{
    if (RowCount() == 0)
        return;
    // The case names are built from the project's name. The list and the buttons are refreshed
    // here because edits in the grid do not touch them.
    m_pStudy->BuildCases(m_pStudy->GetProjectName());
    FillCaseList();
    EnableMapButtons();
}

void CParametrizationDlg::OnClearMap()
{
    m_pStudy->RemoveAllCases();
    FillCaseList();
    EnableMapButtons();
}

void CParametrizationDlg::ToggleCaseStatus(int item)
{
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    COptCenterCase* entry = m_pStudy->GetCase(static_cast<int>(m_list.GetItemData(item)));
    if (!entry)
        return;
    // Only 0 and 1 are switched, 1 - 0 giving 1 and 1 - 1 giving 0. A case with any other status
    // keeps it, and its icon is simply set again.
    if (entry->status == 0 || entry->status == 1)
        entry->status = 1 - entry->status;
    m_list.SetItem(item, 0, LVIF_IMAGE, nullptr, entry->status, 0, 0, 0);
    EnableMapButtons();
}

// Stores the name with the project extension, whatever was typed: run1 and run1.txt both become
// run1.hcc, and a.b.txt becomes a.b.hcc, since only the part after the last dot goes. An empty
// text leaves the old name.
void CParametrizationDlg::RenameCase(int item, const CString& text)
{
    COptCenterCase* entry =
        item >= 0 ? m_pStudy->GetCase(static_cast<int>(m_list.GetItemData(item))) : nullptr;
    if (!entry || text.IsEmpty())
        return;
    const std::string& typed = text.str();
    const std::size_t dot = typed.rfind('.');
    const CString name =
        CString((dot == std::string::npos ? typed : typed.substr(0, dot)).c_str()) +
        kProjectExtension;
    entry->name = name;
    m_list.SetItemText(item, 0, name);
}

void CParametrizationDlg::OnCaseClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    UINT flags = 0;
    const int item = m_list.HitTest(activate->ptAction, &flags);
    // Only a click on the icon switches the status. A click on the name must not, as it serves to
    // select the case or edit its label.
    if (item >= 0 && (flags & LVHT_ONITEMICON))
        ToggleCaseStatus(item);
    EnableMapButtons();
}

void CParametrizationDlg::OnCaseLabelEnd(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
    *result = FALSE;
    // The text is null when the user cancelled the edit. The FALSE result keeps the control from
    // taking the typed text itself, so that the label shows the name RenameCase sets, with its
    // extension.
    if (info->item.pszText)
        RenameCase(info->item.iItem, info->item.pszText);
}

void CParametrizationDlg::OnSaveFiles()
{
    const int count = m_pStudy->CountCasesToWrite();
    if (count == 0)
        return;
    // Many files can result from one click, so a larger number is confirmed first. Answering No,
    // like cancelling the file chooser below, leaves without writing anything.
    if (count > kCasesWithoutQuestion)
    {
        CString question;
        question.Format(Text(kProceedId, kProceed).GetString(), count);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
    }
    CFileDialog chooser(FALSE, "sbf", m_pStudy->GetBatchFileName().GetString(), OFN_HIDEREADONLY,
                        kBatchFilter, this);
    if (chooser.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    bool stored = false;
    const int written = m_pStudy->WriteBatchFile(chooser.GetPathName(), &stored);
    // Two things can fail separately: fewer case files written than counted beforehand, or the
    // batch file itself not stored. Either one brings the same message.
    if (written < count || !stored)
        TRegistry<IUiService>::Get().MessageBox(Text(kNotCreatedId, kNotCreated), kProductName,
                                                MB_OK | MB_ICONINFORMATION);
    // The list and the buttons are refreshed even after a partial failure, so that they show the
    // status the cases have after writing.
    FillCaseList();
    EnableMapButtons();
    Modified();
}
