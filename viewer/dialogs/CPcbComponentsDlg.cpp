// CPcbComponentsDlg: the boards of the result, the components of the chosen one in the list,
// sorting by value, picking and copying.
#include "viewer/dialogs/CPcbComponentsDlg.h"

#include "viewer/dialogs/CDCComponentsDlg.h"
#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"

#include "viewer/fields/CDeviceParamValues.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/window/CWndPeer.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

// Lists the components of one circuit board in a table and lets the user sort them, make one
// current or switch boards. The constructor gathers the boards and column headings, OnInitDialog
// builds the controls, and Fill rebuilds the rows whenever a board is chosen. Each row's item data
// is an index into m_components, which links sorting and clicking back to the component whatever
// the row's position. OK, Cancel and Close go through SaveAndForget before the window goes, and a
// modeless dialog then deletes itself in PostNcDestroy.
IMPLEMENT_DYNAMIC(CPcbComponentsDlg, CDialog)

BEGIN_MESSAGE_MAP(CPcbComponentsDlg, CDialog)
    ON_BN_CLICKED(CPcbComponentsDlg::kCopy, OnCopy)
    ON_NOTIFY(LVN_COLUMNCLICK, CPcbComponentsDlg::kList, OnColumnClick)
    ON_NOTIFY(NM_CLICK, CPcbComponentsDlg::kList, OnClick)
    // The layer reports a choice made in the list as a selection change.
    ON_CBN_SELCHANGE(CPcbComponentsDlg::kBoards, OnBoardChosen)
END_MESSAGE_MAP()

namespace
{
constexpr int kCaseTemperatureCode = 31;
constexpr int kJunctionToBoardCode = 34;

// Walks the tree depth first and stops descending at a board, so a board nested in another one is
// not listed separately. Children that are not groups are skipped. The order found here is the
// order in the combo box, and its first entry is the default board.
void CollectBoards(CObjManGroupComp* group, std::vector<CObjManGroupComp*>& boards)
{
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        auto* child = dynamic_cast<CObjManGroupComp*>(group->GetChild(i));
        if (!child)
            continue;
        if (child->IsBoard())
            boards.push_back(child);
        else
            CollectBoards(child, boards);
    }
}

// "%g" keeps six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06". The result is for display only; sorting by number goes back to the component's
// values.
CString FormatG(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Puts the name of the currently selected unit in place of "%s". A heading without "%s" comes back
// unchanged, and an unknown quantity or unit leaves nothing in its place.
CString PcbHeading(const TPcbComponentColumn& column, const CUnitsTable& units)
{
    std::string heading = column.heading;
    const std::size_t at = heading.find("%s");
    if (at == std::string::npos)
        return CString(heading.c_str());
    const TQuantityDef* quantity = units.GetQuantity(column.unitKind);
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    heading.replace(at, 2, unit ? unit->GetName().GetString() : "");
    return CString(heading.c_str());
}

int CompareNumbers(double a, double b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The list calls this with the item data of two rows, which are indexes into m_components, and
// with the dialog pointer that SortByColumn passed.
int CompareRows(LPARAM first, LPARAM second, LPARAM dialog)
{
    return reinterpret_cast<const CPcbComponentsDlg*>(dialog)->CompareComponents(
        static_cast<int>(first), static_cast<int>(second));
}
} // namespace

CPcbComponentsDlg::CPcbComponentsDlg(CPlot3DDoc& doc, CObjManNode* board, CFrameLayout* layout,
                                     CWnd* parent)
    : CDialog(kTemplateId, parent), m_doc(doc), m_layout(layout)
{
    if (CObjManGroupComp* root = m_doc.GetComponentsRoot())
    {
        // A tree that is one board lists that board.
        if (root->IsBoard())
            m_boards.push_back(root);
        else
            CollectBoards(root, m_boards);
    }
    // A null node, or one that is not a group, becomes null here and falls back to the first board
    // found. If there are no boards either, m_board stays null and Fill shows an empty list.
    m_board = dynamic_cast<CObjManGroupComp*>(board);
    if (!m_board && !m_boards.empty())
        m_board = m_boards.front();
    const CUnitsTable& units = m_doc.GetUnitsTable();
    int c = 0;
    // m_headings and m_header are filled in step, so index c means the same column in both;
    // OnInitDialog relies on this when it measures widths.
    for (const TPcbComponentColumn& column : CObjManGroupComp::GetPcbComponentColumns())
    {
        m_headings.push_back(PcbHeading(column, units));
        m_header.InsertItem(c++, {m_headings.back(), 0});
    }
}

CPcbComponentsDlg::~CPcbComponentsDlg() = default;

const CDialogTemplate* CPcbComponentsDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/366-pcb-components.json");
}

BOOL CPcbComponentsDlg::CreateModeless()
{
    if (!Create(kTemplateId, m_pParentWnd))
        return FALSE;
    // Set only once Create has succeeded. Until then PostNcDestroy does not delete the object, so
    // after a failure it still belongs to the caller.
    m_modeless = true;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPcbComponentsDlg::OnInitDialog()
{
    (void)m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | kListExStyle);
    for (int c = 0; c < static_cast<int>(m_headings.size()); ++c)
    {
        const CString& heading = m_headings[static_cast<std::size_t>(c)];
        m_list.InsertColumn(c, heading, LVCFMT_LEFT,
                            CDCComponentsDlg::ColumnWidth(*this, m_header, heading, c, m_layout));
    }
    const BOOL result = CDialog::OnInitDialog();
    (void)m_boardCombo.SubclassDlgItem(kBoards, this);
    for (CObjManGroupComp* board : m_boards)
    {
        const int index = m_boardCombo.AddString(board->GetName());
        // The item data carries the board pointer, which OnBoardChosen reads back, so the combo's
        // order need not match m_boards.
        m_boardCombo.SetItemData(index, reinterpret_cast<DWORD_PTR>(board));
        if (board == m_board)
            m_boardCombo.SetCurSel(index);
    }
    ShowBoardTip();
    Fill();
    SetMinTrackSize(CSize(CDCComponentsDlg::kMinWidth, CDCComponentsDlg::kMinHeight));
    CDCComponentsDlg::RestorePlacement(*this, m_layout);
    return result;
}

void CPcbComponentsDlg::ShowBoardTip()
{
    if (CWndPeer* peer = m_boardCombo.GetPeer())
        peer->SetToolTip(m_board ? m_board->GetPath() : CString(), 0);
}

// Code -2 marks the power column, which the component answers itself; other codes that are not
// positive have no number to compare. Positive codes are looked up among the component's device
// parameters. A column outside the table gives false.
bool CPcbComponentsDlg::ColumnValue(const CObjManComp& component, int column, double& value) const
{
    const std::vector<TPcbComponentColumn>& columns = CObjManGroupComp::GetPcbComponentColumns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return false;
    const int code = columns[static_cast<std::size_t>(column)].code;
    if (code == -2)
        return component.GetTotalPower(value);
    if (code <= 0)
        return false;
    CDeviceParamValues values;
    CObjManGroupComp::GetPcbComponentValues(component, values);
    return values.FindValue(code, value);
}

void CPcbComponentsDlg::Fill()
{
    // The old pointers go before the new board is collected, because row data and
    // CompareComponents both index this vector.
    m_components.clear();
    TPoint3D boardMin, boardMax;
    // Without a "Board" part the group's own box and axes place the components.
    m_boardOrientation = TAxesOrientation();
    if (m_board)
        (void)m_board->GetBoundingBox(boardMin, boardMax, false);
    // The corner of the board's box is the starting origin for the positions shown in columns 2
    // and 3.
    m_boardCorner = boardMin;
    if (m_board)
        CObjManGroupComp::CollectPcbComponents(m_board, m_components, boardMin, boardMax,
                                               m_boardCorner, m_boardOrientation, true);
    (void)m_list.DeleteAllItems();
    m_list.SetRedraw(FALSE);
    const CUnitsTable& units = m_doc.GetUnitsTable();
    const std::vector<TPcbComponentColumn>& columns = CObjManGroupComp::GetPcbComponentColumns();
    for (int i = 0; i < static_cast<int>(m_components.size()); ++i)
    {
        const CObjManComp& component = *m_components[static_cast<std::size_t>(i)];
        const int item = m_list.InsertItem(i, component.GetName());
        TPoint3D min, max;
        (void)component.GetBoundingBox(min, max, false);
        const TAxesOrientation own = GetNodeOrientation(component.GetData());
        CDeviceParamValues values;
        CObjManGroupComp::GetPcbComponentValues(component, values);
        // Power that cannot be given as one number is shown as text instead. CompareComponents
        // counts such a row as 0 when sorting by this column.
        double power = 0.0;
        m_list.SetItemText(item, 1,
                           component.GetTotalPower(power)
                               ? FormatG(units.ToDisplay(columns[1].unitKind, power, false))
                               : CString("Table defined"));
        // Local axes 0 and 1 fill columns 2 and 3, the place in the board's plane; both use the
        // unit of column 2.
        for (int local = 0; local < 2; ++local)
            m_list.SetItemText(
                item, 2 + local,
                FormatG(units.ToDisplay(columns[2].unitKind,
                                        CObjManGroupComp::GetPcbPosition(component, m_boardCorner,
                                                                         m_boardOrientation, local),
                                        false)));
        const double lo[3] = {min.x, min.y, min.z};
        const double hi[3] = {max.x, max.y, max.z};
        // The box is measured along the global axes, so each of the component's own axes is mapped
        // to a global one first. If local axis 0 maps to global axis 2 and z runs from 1 to 4,
        // column 4 shows 3 before unit conversion. An axis without a mapping shows 0.
        for (int local = 0; local < 3; ++local)
        {
            const int axis = own.GetLocalAxis(local);
            const double size = axis < 0 ? 0.0 : hi[axis] - lo[axis];
            m_list.SetItemText(item, 4 + local,
                               FormatG(units.ToDisplay(columns[4].unitKind, size, false)));
        }
        // The model is inferred from which parameters exist: without code 31 it is "0-Resistor",
        // with both 31 and 34 it is "3-Resistor", and with 31 alone it is the last text.
        m_list.SetItemText(item, 7,
                           values.IndexOf(kCaseTemperatureCode) < 0    ? "0-Resistor"
                           : values.IndexOf(kJunctionToBoardCode) >= 0 ? "3-Resistor"
                                                                       : "Orvo-Resistor");
        // From column 8 on, cells come straight from the device parameters. A parameter the
        // component lacks leaves its cell blank rather than showing 0.
        for (int c = 8; c < static_cast<int>(columns.size()); ++c)
        {
            double value = 0.0;
            if (values.FindValue(columns[static_cast<std::size_t>(c)].code, value))
                m_list.SetItemText(
                    item, c,
                    FormatG(units.ToDisplay(columns[static_cast<std::size_t>(c)].unitKind, value,
                                            false)));
        }
        // The index moves with the row when the list is sorted, whereas the row number does not.
        // m_components must therefore keep its order as long as these rows exist.
        m_list.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    m_list.SetRedraw(TRUE);
    m_header.SetOwnerDrawAll();
}

// Returns -1, 0 or 1; indexes out of range and null components compare as equal.
int CPcbComponentsDlg::CompareComponents(int first, int second) const
{
    const int count = static_cast<int>(m_components.size());
    if (first < 0 || second < 0 || first >= count || second >= count)
        return 0;
    const CObjManComp* a = m_components[static_cast<std::size_t>(first)];
    const CObjManComp* b = m_components[static_cast<std::size_t>(second)];
    if (!a || !b)
        return 0;
    int order = 0;
    if (m_sortColumn == 0)
    {
        const int bytes = std::strcmp(a->GetName().GetString(), b->GetName().GetString());
        order = bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
    }
    else
    {
        // A missing value counts as the lowest (power: as 0).
        const double missing = m_sortColumn == 1 ? 0.0 : -DBL_MAX;
        double va = missing, vb = missing;
        if (!ColumnValue(*a, m_sortColumn, va))
            va = missing;
        if (!ColumnValue(*b, m_sortColumn, vb))
            vb = missing;
        order = CompareNumbers(va, vb);
    }
    // Negating the result also moves missing values: they come first when ascending and last when
    // descending.
    return m_ascending ? order : -order;
}

void CPcbComponentsDlg::SortByColumn(int column)
{
    if (column == 0 || column == 1 || (column >= 8 && column < static_cast<int>(m_headings.size())))
    {
        // A new column starts ascending and a repeated click flips it: clicking 8, 8, 1 gives
        // ascending, descending, ascending. This must be worked out before m_sortColumn takes the
        // new column.
        m_ascending = column != m_sortColumn || !m_ascending;
        m_sortColumn = column;
        m_header.SetSortColumn(column, m_ascending ? TRUE : FALSE);
        m_list.SetSortIndicator(column, m_ascending ? TRUE : FALSE);
        (void)m_list.SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(this));
    }
    // Runs for unsorted columns too; after a sort the selected row may have moved out of view.
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        (void)m_list.EnsureVisible(selected, FALSE);
}

void CPcbComponentsDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    if (result)
        *result = 0;
}

void CPcbComponentsDlg::OnClick(NMHDR* header, LRESULT* result)
{
    if (result)
        *result = 0;
    const int item = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    // Goes through the item data, since after a sort the clicked row number no longer matches the
    // component's index.
    const auto index = static_cast<std::size_t>(m_list.GetItemData(item));
    if (index >= m_components.size())
        return;
    auto* node = const_cast<CObjManComp*>(m_components[index]);
    // Clears the collapsed flag on every ancestor, leaving the node's own flags alone, before the
    // node becomes current.
    for (CObjManGroup* group = node->GetParent(); group; group = group->GetParent())
        group->ModifyFlags(CObjManNode::kCollapsed, 0);
    m_doc.SetCurrentObject(node);
}

void CPcbComponentsDlg::OnBoardChosen()
{
    const int selected = m_boardCombo.GetCurSel();
    if (selected < 0)
        return;
    auto* board = reinterpret_cast<CObjManGroupComp*>(m_boardCombo.GetItemData(selected));
    if (!board)
        return;
    m_board = board;
    ShowBoardTip();
    Fill();
}

void CPcbComponentsDlg::OnCopy()
{
    CDCComponentsDlg::CopyList(m_list, m_headings);
}

// The m_closing guard makes a second call do nothing. The document's pointer is cleared only if it
// still refers to this dialog, so a newer window stays registered. It must run before the window
// is destroyed, because the layout is read from the live list.
void CPcbComponentsDlg::SaveAndForget()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_modeless && m_doc.GetReportWindowPart().GetPcbComponentsDialog() == this)
        m_doc.GetReportWindowPart().ClearPcbComponentsDialog();
    CDCComponentsDlg::SaveLayout(*this, m_list, m_layout);
}

void CPcbComponentsDlg::OnOK()
{
    SaveAndForget();
    // A modeless window has to be destroyed, as CDialog::OnOK only ends a modal loop.
    // DestroyWindow leads to PostNcDestroy, which deletes this object, so no member may be used
    // after it.
    if (m_modeless)
        DestroyWindow();
    else
        CDialog::OnOK();
}

void CPcbComponentsDlg::OnCancel()
{
    SaveAndForget();
    if (m_modeless)
        DestroyWindow();
    else
        CDialog::OnCancel();
}

// The modeless dialog owns itself and must therefore be created with new. The deletion comes last
// because nothing may touch the object afterwards.
void CPcbComponentsDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (m_modeless)
        delete this;
}
