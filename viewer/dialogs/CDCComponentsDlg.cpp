// CDCComponentsDlg: filling the list from the table, sorting, picking, copying and the stored
// layout.
#include "viewer/dialogs/CDCComponentsDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/ITableData.h"

#include "viewer/settings/CFrameLayout.h"

#include "viewer/treenodes/CObjManNode.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CClientDC.h"

#include <string>

// Shows one table in a sortable list and makes the object of the selected row current in the
// document. The constructor turns the table's columns into headings, OnInitDialog makes the list's
// columns from them, and Fill then writes the rows, each carrying its table row number so that a
// selection still finds its object after sorting. SetTable exchanges the table behind the same
// columns. Both ways of closing pass through SaveAndForget, which has to run while the window
// still exists. The static helpers work on their arguments alone, without a dialog object.
IMPLEMENT_DYNAMIC(CDCComponentsDlg, CDialog)

BEGIN_MESSAGE_MAP(CDCComponentsDlg, CDialog)
    ON_BN_CLICKED(CDCComponentsDlg::kCopy, OnCopy)
    ON_NOTIFY(LVN_COLUMNCLICK, CDCComponentsDlg::kList, OnColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, CDCComponentsDlg::kList, OnItemChanged)
END_MESSAGE_MAP()

namespace
{
constexpr int kMaxCellText = 255;

// Longer text is cut, not refused: a cell of 300 characters gives its first 255.
CString CellForCopy(const CString& text)
{
    return text.Left(kMaxCellText);
}

/// Makes the node current with every group above it opened.
void MakeCurrent(CPlot3DDoc& doc, CObjManNode* node)
{
    // A row without an object leaves the current object as it is.
    if (!node)
        return;
    // The groups are opened before the node becomes current, from its parent up to the root.
    for (CObjManGroup* group = node->GetParent(); group; group = group->GetParent())
        group->ModifyFlags(CObjManNode::kCollapsed, 0);
    doc.SetCurrentObject(node);
}
} // namespace

CDCComponentsDlg::CDCComponentsDlg(CPlot3DDoc& doc, std::shared_ptr<const ITableData> table,
                                   CFrameLayout* layout, CWnd* parent)
    : CDialog(kTemplateId, parent), m_doc(doc), m_table(std::move(table)), m_layout(layout)
{
    // Reads the member because the parameter has already been moved from. Without a table there
    // are no headings, and so no columns.
    const int columns = m_table ? m_table->GetColumnCount() : 0;
    const CUnitsTable& units = m_doc.GetUnitsTable();
    for (int c = 0; c < columns; ++c)
    {
        // The table formats its headings with the unit names as they are now.
        CString heading = m_table->GetColumnName(c);
        // A negative kind means a column without a unit, whose heading is used as it stands.
        const int kind = m_table->GetColumnUnitKind(c);
        if (kind >= 0)
        {
            std::string text = heading.GetString();
            const std::size_t at = text.find("%s");
            const TQuantityDef* quantity = units.GetQuantity(kind);
            const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
            // Only the first "%s" is replaced. "Flow (%s)" with the unit "cfm" becomes "Flow
            // (cfm)"; when the quantity or its unit is not found the marker is still taken out,
            // leaving "Flow ()".
            if (at != std::string::npos)
                text.replace(at, 2, unit ? unit->GetName().GetString() : "");
            heading = text.c_str();
        }
        m_headings.push_back(heading);
        // Header items and list columns get the same index, which OnColumnClick relies on when it
        // passes one column number to both.
        m_header.InsertItem(c, {heading, 0});
    }
}

CDCComponentsDlg::~CDCComponentsDlg() = default;

const CDialogTemplate* CDCComponentsDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/451-dc-components.json");
}

BOOL CDCComponentsDlg::CreateModeless()
{
    if (!Create(kTemplateId, m_pParentWnd))
        return FALSE;
    // Set only after Create succeeded. Until then PostNcDestroy does not delete the object, so
    // after FALSE it still belongs to the caller.
    m_modeless = true;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDCComponentsDlg::OnInitDialog()
{
    if (m_table)
        SetWindowText(m_table->GetTitle());
    (void)m_list.SubclassDlgItem(kList, this);
    // Adds to the styles the list already has; setting kListExStyle alone would drop them.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | kListExStyle);
    // The columns must exist before Fill, which sets the text of columns 1 and up on each item.
    for (int c = 0; c < static_cast<int>(m_headings.size()); ++c)
    {
        const CString& heading = m_headings[static_cast<std::size_t>(c)];
        m_list.InsertColumn(c, heading, LVCFMT_LEFT,
                            ColumnWidth(*this, m_header, heading, c, m_layout));
    }
    const BOOL result = CDialog::OnInitDialog();
    Fill();
    m_header.SetOwnerDrawAll();
    SetMinTrackSize(CSize(kMinWidth, kMinHeight));
    // Runs after the template's size is in place, so a valid stored rectangle replaces it.
    RestorePlacement(*this, m_layout);
    return result;
}

// Rebuilds all rows from m_table in table order. Drawing is off meanwhile, so the list does not
// repaint for each cell; every path must reach the call that turns it on again.
void CDCComponentsDlg::Fill()
{
    m_list.SetRedraw(FALSE);
    (void)m_list.DeleteAllRows();
    const int rows = m_table ? m_table->GetRowCount() : 0;
    for (int r = 0; r < rows; ++r)
    {
        CString text;
        COLORREF colour = 0;
        (void)m_table->GetCellText(r, 0, text, colour);
        // The table row is kept as item data because sorting moves items. The returned index, not
        // r, addresses the item for its other cells.
        const int item = m_list.InsertItem(r, text, static_cast<DWORD_PTR>(r));
        for (int c = 1; c < m_table->GetColumnCount(); ++c)
        {
            CString cell;
            colour = 0;
            // A cell the table does not supply stays empty, and the row's remaining cells are
            // still filled.
            if (!m_table->GetCellText(r, c, cell, colour))
                continue;
            m_list.SetItemText(item, c, cell);
            // Colour 0 stands for "no colour of its own", so such a cell keeps the list's text
            // colour.
            if (colour != 0)
                m_list.SetCellTextColor(item, c, colour);
        }
    }
    m_list.SetRedraw(TRUE);
}

void CDCComponentsDlg::SetTable(std::shared_ptr<const ITableData> table)
{
    // A null table is ignored and the present one stays on show.
    if (!table)
        return;
    // The rows of the new step, in table order; the sort arrow goes with the old order.
    m_table = std::move(table);
    // Before the window is made it is enough to keep the table; OnInitDialog fills the list from
    // it.
    if (!m_hWnd)
        return;
    Fill();
    m_header.SetSortColumn(-1, TRUE);
    m_list.SetSortIndicator(-1, TRUE);
}

void CDCComponentsDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    // The list sorted itself first; the heading shows its order.
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    // The arrow moves only if the list really sorted by the clicked column; otherwise it stays
    // with the order still shown.
    if (column >= 0 && column < static_cast<int>(m_headings.size()) &&
        m_list.GetSortColumn() == column)
    {
        m_header.SetSortColumn(column, m_list.IsSortAscending() ? TRUE : FALSE);
        m_list.SetSortIndicator(column, m_list.IsSortAscending() ? TRUE : FALSE);
    }
    // Sorting may have carried the selected row out of view, so it is scrolled back.
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        (void)m_list.EnsureVisible(selected, FALSE);
    if (result)
        *result = 0;
}

void CDCComponentsDlg::OnItemChanged(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    // The selection is asked from the list because this notification also comes when a row loses
    // its selection. With nothing selected the current object is kept.
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0 || !m_table)
        return;
    // Translates the list position to the table row. After a sort the top item may carry row 7,
    // and then the object of row 7 is made current.
    const auto row = static_cast<int>(m_list.GetItemData(selected));
    MakeCurrent(m_doc, m_table->GetRowNode(row));
}

// The number of columns comes from the headings, not from the list. Headings A and B over one row
// with 1 and 2 give "A", tab, "B", CR LF, "1", tab, "2", CR LF.
CString CDCComponentsDlg::BuildCopyText(const CListCtrl& list, const std::vector<CString>& headings)
{
    std::string text;
    for (std::size_t c = 0; c < headings.size(); ++c)
    {
        std::string heading = CellForCopy(headings[c]).GetString();
        // A line feed inside a heading would split the heading line in two when pasted: "Flow"
        // over "cfm" becomes "Flow-cfm".
        for (char& ch : heading)
            if (ch == '\n')
                ch = '-';
        if (c > 0)
            text += '\t';
        text += heading;
    }
    text += "\r\n";
    for (int r = 0; r < list.GetItemCount(); ++r)
    {
        for (std::size_t c = 0; c < headings.size(); ++c)
        {
            if (c > 0)
                text += '\t';
            text += CellForCopy(list.GetItemText(r, static_cast<int>(c))).GetString();
        }
        text += "\r\n";
    }
    return CString(text.c_str());
}

void CDCComponentsDlg::CopyList(const CListCtrl& list, const std::vector<CString>& headings)
{
    // With no rows the clipboard keeps what it held and no message appears.
    if (list.GetItemCount() < 1)
        return;
    const CString text = BuildCopyText(list, headings);
    (void)CopyTextToClipboard(text.GetString());
    AfxMessageBox(LoadResStringOr(kCopiedText,
                                  "Table data has been copied to Clipboard. To paste the \n"
                                  "data, open the desired application and press the Paste \n"
                                  "button, Ctrl-V, or Shift-Insert."),
                  MB_OK | MB_ICONINFORMATION);
}

void CDCComponentsDlg::OnCopy()
{
    CopyList(m_list, m_headings);
}

void CDCComponentsDlg::SaveLayout(CWnd& window, const CListCtrl& list, CFrameLayout* layout)
{
    if (!layout)
        return;
    // Without a window there is no rectangle to read, so the stored one is left alone.
    if (window.m_hWnd)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        CWndPlacement* placement = layout->GetEquipmentTablePlacement();
        placement->Reset();
        placement->m_state = 0;
        placement->m_left = rect.left;
        placement->m_top = rect.top;
        placement->m_right = rect.right;
        placement->m_bottom = rect.bottom;
    }
    // Cleared first, so that entry c is the width of column c, which is how ColumnWidth looks it
    // up.
    layout->m_equipmentColumns.clear();
    for (int c = 0; c < list.GetColumnCount(); ++c)
        layout->m_equipmentColumns.push_back(list.GetColumnWidth(c));
}

void CDCComponentsDlg::RestorePlacement(CWnd& window, CFrameLayout* layout)
{
    if (!layout)
        return;
    const CWndPlacement* placement = layout->GetEquipmentTablePlacement();
    // A rectangle without width or height (never stored, or damaged) keeps the template's.
    if (placement->m_left < placement->m_right && placement->m_top < placement->m_bottom)
        window.MoveWindow(placement->m_left, placement->m_top,
                          placement->m_right - placement->m_left,
                          placement->m_bottom - placement->m_top);
}

// With stored widths 120 and 0, column 0 gets 120, while column 1 (not positive) and column 2 (not
// stored) are measured from their headings.
int CDCComponentsDlg::ColumnWidth(CWnd& window, const CSortedHeaderCtrl& header,
                                  const CString& heading, int column, const CFrameLayout* layout)
{
    if (layout && column >= 0 &&
        static_cast<std::size_t>(column) < layout->m_equipmentColumns.size() &&
        layout->m_equipmentColumns[static_cast<std::size_t>(column)] > 0)
        return layout->m_equipmentColumns[static_cast<std::size_t>(column)];
    CClientDC dc(&window);
    return header.GetTextWidth(dc, heading);
}

void CDCComponentsDlg::SaveAndForget()
{
    if (m_closing)
        return;
    // Set before the document is told, so that a call coming back here meanwhile does nothing and
    // the layout is stored once.
    m_closing = true;
    // The document is told only if this is the dialog it holds; a different one registered there
    // stays registered.
    if (m_modeless && m_doc.GetReportWindowPart().GetDataCenterDialog() == this)
        m_doc.GetReportWindowPart().OnReportDialogClosed();
    SaveLayout(*this, m_list, m_layout);
}

void CDCComponentsDlg::OnOK()
{
    // Must come before the window goes, since the rectangle and column widths are read from live
    // windows.
    SaveAndForget();
    // CDialog::OnOK only ends a modal loop, so a modeless window is destroyed here. That leads to
    // PostNcDestroy deleting the object: no member may be touched afterwards.
    if (m_modeless)
        DestroyWindow();
    else
        CDialog::OnOK();
}

void CDCComponentsDlg::OnCancel()
{
    SaveAndForget();
    if (m_modeless)
        DestroyWindow();
    else
        CDialog::OnCancel();
}

void CDCComponentsDlg::Close()
{
    // Same path as Escape. For a modeless window the object no longer exists when this returns.
    OnCancel();
}

void CDCComponentsDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // The object must have been made with new if it is modeless. The deletion comes last, after
    // the base class has finished with it.
    if (m_modeless)
        delete this;
}
