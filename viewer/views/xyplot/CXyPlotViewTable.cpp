// CXyPlotViewTable: filling, sorting, selecting, editing, copying and pasting the samples of the
// shown XY graph, and moving its user points by their row headings.
#include "viewer/views/xyplot/CXyPlotViewTable.h"

#include "viewer/views/xyplot/CXyPlotViewPlot.h"
#include "viewer/views/xyplot/CXyTableGrid.h"

#include "viewer/dialogs/CXyGraphPanelSettingsDlg.h"
#include "viewer/dialogs/CXyPlotIntermediateDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/settings/CViewLayout.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "ui/NumericExchange.h"
#include "ui/ResourceBitmaps.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ScreenResolution.h"

#include "platform/paint/CFont.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CPaintDC.h"

#include "platform/paint/CDC.h"

#include <algorithm>
#include <cstdio>

// Shows the samples of the document's current single XY graph as grid rows and writes cell edits,
// pasted text, dragged rows and new points back to that graph. OnUpdate only sets flags; the next
// RefreshTable, run from OnPaint or at the start of a command that needs current rows, reads the
// graph and refills the grid. Rows and samples are numbered separately: m_rowSample maps row to
// sample and m_sampleRow is its inverse, so ResetOrder must come before SortRows, and both before
// FillGrid. m_selected holds a sample index, not a row. Changes to the graph are announced with
// NotifyViews.
BEGIN_MESSAGE_MAP(CXyPlotViewTable, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
// The length quantity of the units table.
constexpr int kTableLengthQuantity = 9;
// Text colour of the intermediate samples; rows of user points keep the grid's own colour.
constexpr COLORREF kIntermediateText = RGB(127, 127, 127);
constexpr int kTwipsPerInch = 1440;
// Limits in pixels for a width taken from a kept layout; see ApplyColumnLayout.
constexpr int kMinColumnWidth = 10;
constexpr int kMaxColumnWidth = 32767;
// The widths of "0123456789" and "0123" in the table's font, and its marker's width.
constexpr int kTableDigitsWidth = 70;
constexpr int kTableShortWidth = 30;
constexpr int kTableMarkerWidth = 16;
// The room a heading's text needs beside it: the cell's padding on both sides.
constexpr int kHeadingTextMargin = 16;
constexpr int kShiftVk = 0x10;
constexpr int kCtrlVk = 0x11;
constexpr int kAltVk = 0x12;

// GetKeyState sets the top bit of its result while a key is down, which makes the value negative.
bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// A missing quantity or one without a selected unit gives an empty name, so a heading then reads
// "X ()".
const char* TableUnitName(const CUnitsTable& units, int quantity)
{
    const TQuantityDef* q = units.GetQuantity(quantity);
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? static_cast<const char*>(unit->GetName()) : "";
}

// "%g" keeps six significant digits: 1234567 becomes 1.23457e+06. Copying takes the cell's text,
// so it carries the same rounding.
CString FormatG(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}

/// Trailing blanks, tabs and line ends off.
CString TrimTrailing(const std::string& text)
{
    // Lines are split at '\n' only, so the '\r' of a Windows line end is removed here. Leading
    // blanks stay.
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                       text[end - 1] == '\n' || text[end - 1] == '\v' || text[end - 1] == '\f'))
        --end;
    return CString(text.substr(0, end).c_str());
}

/// A number as "%lg" reads it: leading blanks, then as much as forms a number.
bool ScanNumber(const CString& text, double& value)
{
    // Text after the number is ignored: "12 mm" reads as 12. Empty or non-numeric text returns
    // false, and PasteText then keeps the old value.
    return std::sscanf(static_cast<const char*>(text), "%lg", &value) == 1;
}
} // namespace

CXyPlotViewTable::CXyPlotViewTable(CPlot3DDoc& doc) : m_doc(doc)
{
}

// The window is destroyed while this class's members still exist, because OnDestroy stores the
// column widths and leaves the document's views.
CXyPlotViewTable::~CXyPlotViewTable()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CXyPlotViewTable::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    // The grid is a child window, so this view's own window has to exist first. If CreateTable
    // fails, m_grid stays set but has no window, which is why IsGridCreated tests both.
    m_grid = std::make_unique<CXyTableGrid>(*this);
    CRect client;
    GetClientRect(&client);
    if (!m_grid->CreateTable(client, this, 1413))
        return FALSE;
    m_grid->ClearSelections();
    m_grid->GetDragger().SetHost(this);
    m_grid->GetDragger().SetCursors(LoadCursor(nullptr, IDC_DRAGMOVE), LoadCursor(nullptr, IDC_NO));
    m_doc.AddView(this);
    m_refresh = true;
    LoadMarkerPictures();
    SetDefaultColumnWidths();
    return TRUE;
}

// Loads the four marker pictures as a set. Their order in the list below is the index WriteRow
// computes: 0 user point, 1 intermediate, then 2 and 3 for the same two when selected.
void CXyPlotViewTable::LoadMarkerPictures()
{
    (void)m_markerPictures.DeleteImageList();
    (void)m_markerPictures.Create(kTableMarkerWidth, kTableMarkerWidth, ILC_COLOR32 | ILC_MASK, 4,
                                  0);
    for (const UINT id : {kUserPointBitmap, kIntermediateBitmap, kSelectedUserPointBitmap,
                          kSelectedIntermediateBitmap})
    {
        if (AddResourceStripImages(m_markerPictures, id, kTableMarkerWidth, 0xFF00FFu) != 1)
        {
            (void)m_markerPictures.DeleteImageList();
            // An incomplete list is dropped as a whole; WriteRow sees that there are not four
            // pictures and writes text markers instead.
            return;
        }
    }
}

bool CXyPlotViewTable::IsGridCreated() const
{
    return m_grid && m_grid->GetSafeHwnd();
}

// The widths go out through the raw m_layout pointer, so the layout given to ApplyColumnLayout
// must outlive this window.
void CXyPlotViewTable::OnDestroy()
{
    StoreColumnWidths();
    m_doc.RemoveView(this);
}

// Only records what has become stale; no sample is read here. Several notifications before the
// next paint therefore cost one refresh.
void CXyPlotViewTable::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    // A width of 0 marks a hidden column. The time column comes back only if it was hidden, so a
    // width already in use is not overwritten when another document arrives.
    if (hint & CPlot3DDoc::hintDocument)
    {
        // One time step leaves no time to show.
        const bool hidden = m_widths[kTimeColumn + 2] == 0;
        if (m_doc.GetTimeStepCount() < 2)
            m_widths[kTimeColumn + 2] = 0;
        else if (hidden)
            m_widths[kTimeColumn + 2] = 70;
        WriteHeadings();
    }
    // These hints force a reload even if the graph pointer compares equal, because the pointer
    // alone does not show that the graph behind it is still the same. The weaker hints below let
    // ReadGraph decide from the compute count.
    if (hint & (CPlot3DDoc::hintDocument | CPlot3DDoc::hintXyPlots))
        m_forceReload = m_refresh = true;
    else if (hint & (CPlot3DDoc::hintXyPlotData | CPlot3DDoc::hintCurrentXyPlot |
                     CPlot3DDoc::hintCurrentObject))
        m_refresh = true;
    else if (hint & CPlot3DDoc::hintUnits)
        m_redisplay = true;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// The number k of intermediate samples between neighbouring user points, 0 without a graph. User
// point p is sample p * (k + 1): with k = 3 the points are samples 0, 4, 8 and so on. Selection,
// editing and dragging all convert with this step.
int CXyPlotViewTable::Subdivisions() const
{
    return m_graph ? m_graph->GetIntermediateCount() : 0;
}

// Returns -1 for a row outside the table, so callers can pass the grid's current row without
// checking it first.
int CXyPlotViewTable::GetRowSample(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rowSample[static_cast<std::size_t>(row)] : -1;
}

int CXyPlotViewTable::GetSampleRow(int sample) const
{
    return sample >= 0 && sample < static_cast<int>(m_sampleRow.size())
               ? m_sampleRow[static_cast<std::size_t>(sample)]
               : -1;
}

// ---- Refresh and filling -------------------------------------------------------------------

int CXyPlotViewTable::ReadGraph(bool& rebuild)
{
    // Brings m_graph up to date and returns the sample of the document's current point, or -1 if
    // the current object is not a point of this graph. A current plot that is not a single graph
    // leaves m_graph null, and the table is then empty.
    auto* current = dynamic_cast<CXyPlotSingleGraph*>(m_doc.GetXyPlotPart().GetCurrentXyPlot());
    rebuild = false;
    if (current != m_graph || m_forceReload)
    {
        m_graph = current;
        m_forceReload = false;
        rebuild = true;
        if (m_graph)
        {
            (void)m_graph->ComputeSamples();
            m_generation = m_graph->GetComputeCount();
        }
    }
    else if (m_graph)
    {
        (void)m_graph->ComputeSamples();
        // The graph raises its compute count when it works out new samples. An unchanged count
        // means the rows still match and need no refill.
        if (m_graph->GetComputeCount() > m_generation)
        {
            m_generation = m_graph->GetComputeCount();
            rebuild = true;
        }
    }
    if (m_graph)
        if (const auto* point = dynamic_cast<const CXyPlotPoint*>(m_doc.GetCurrentObject());
            point && point->GetParent() == m_graph)
            return m_graph->IndexOfChild(point) * (Subdivisions() + 1);
    return -1;
}

// Carries out what OnUpdate recorded. Without loaded data the graph is dropped and the grid
// emptied, while the flags stay set so that the graph is read once data is there.
void CXyPlotViewTable::RefreshTable()
{
    if (!m_doc.IsDataLoaded())
    {
        m_graph = nullptr;
        ResetOrder();
        FillGrid();
        return;
    }
    if (m_refresh)
    {
        bool rebuild = false;
        int wanted = ReadGraph(rebuild);
        m_refresh = m_redisplay = false;
        if (rebuild)
        {
            ResetOrder();
            SortRows();
            FillGrid();
        }
        else if (m_graph)
        {
            // Without a rebuild only the labels are rewritten, taken from the points themselves.
            // Sample s of kind 0 belongs to point s / (k + 1), and GetSampleRow finds its row in
            // the current sort order.
            const std::vector<XySample>& samples = m_graph->GetSamples();
            for (int s = 0; s < static_cast<int>(samples.size()); ++s)
                if (samples[static_cast<std::size_t>(s)].m_kind == 0)
                    m_grid->SetTableText(kLabelColumn, GetSampleRow(s),
                                         m_graph->GetPoint(s / (Subdivisions() + 1))->GetName());
        }
        if (wanted >= GetRowCount())
            wanted = -1;
        // A result of -1 does not clear the selection. Selecting an intermediate sample makes the
        // graph itself the current object, so ReadGraph returns -1 although a sample is selected.
        // It is dropped only when a rebuild leaves fewer samples than its index.
        if (wanted != -1 && wanted != m_selected)
        {
            UpdateMarkers(m_selected, wanted);
            m_selected = wanted;
            SelectWholeRow(GetSampleRow(wanted));
        }
        else if (wanted == -1 && rebuild && m_selected >= GetRowCount())
            m_selected = -1;
        return;
    }
    if (m_redisplay)
    {
        m_redisplay = false;
        FillGrid();
    }
}

// Puts both maps back to the unsorted order, where row and sample are equal, and sizes them to the
// graph's samples. GetRowCount and the sort depend on this having run after each change of the
// samples.
void CXyPlotViewTable::ResetOrder()
{
    const int count = m_graph ? static_cast<int>(m_graph->GetSamples().size()) : 0;
    m_rowSample.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        m_rowSample[static_cast<std::size_t>(i)] = i;
    m_sampleRow = m_rowSample;
}

// Sorts only m_rowSample and then derives the inverse. Rows showing samples {2, 0, 1} give
// m_sampleRow {1, 2, 0}. Sorting compares the stored values, not the cell text, so a change of
// units does not alter the order. Samples with equal keys may come in any order.
void CXyPlotViewTable::SortRows()
{
    if (m_sortOrder == kUnsorted || !m_graph || m_sortColumn < 0 || m_sortColumn > kValueColumn)
        return;
    const std::vector<XySample>& samples = m_graph->GetSamples();
    const int column = m_sortColumn;
    auto key = [&samples, column](int s) -> double
    {
        const XySample& sample = samples[static_cast<std::size_t>(s)];
        if (column < 3)
            return sample.m_position[column];
        return column == kTimeColumn ? sample.m_time : sample.m_value;
    };
    if (m_sortOrder == kAscending)
        std::sort(m_rowSample.begin(), m_rowSample.end(),
                  [&key](int a, int b) { return key(a) < key(b); });
    else
        std::sort(m_rowSample.begin(), m_rowSample.end(),
                  [&key](int a, int b) { return key(b) < key(a); });
    m_sampleRow.resize(m_rowSample.size());
    for (std::size_t row = 0; row < m_rowSample.size(); ++row)
        m_sampleRow[static_cast<std::size_t>(m_rowSample[row])] = static_cast<int>(row);
}

// Writes every heading with its unit, sort mark and width. It returns at once without a grid, so
// the width methods can call it at any time.
void CXyPlotViewTable::WriteHeadings()
{
    if (!m_grid)
        return;
    const char* length = TableUnitName(m_doc.GetUnitsTable(), kTableLengthQuantity);
    CString headings[kColumnCount];
    headings[0].Format("X (%s)", length);
    headings[1].Format("Y (%s)", length);
    headings[2].Format("Z (%s)", length);
    headings[3] = "Time (sec)";
    // The value column's name and unit come from the graph's variable, so this has to run again
    // when the graph changes; FillGrid does that.
    if (const CSVarDescriptor* variable = m_graph ? m_graph->GetVariable() : nullptr)
        headings[4].Format("%s (%s)", static_cast<const char*>(variable->m_title),
                           TableUnitName(m_doc.GetUnitsTable(), variable->m_unitKind));
    else
        headings[4] = "Value";
    headings[5] = "Label";
    if (m_sortColumn >= 0 && m_sortColumn < kColumnCount && m_sortOrder != kUnsorted)
    {
        // The marked heading is built in a second string because Format reads the old heading
        // while it writes. An ascending X column reads "[v] X (unit)".
        CString sorted;
        sorted.Format("[%c] %s", m_sortOrder == kAscending ? 'v' : '^',
                      static_cast<const char*>(headings[m_sortColumn]));
        headings[m_sortColumn] = sorted;
    }
    // The corner's keyboard mark tells which pane the keys go to.
    (void)m_grid->SetColHeading(0, m_active ? "[k]" : "", std::max(m_widths[0], 1));
    (void)m_grid->SetColHeading(1, "#", std::max(m_widths[1], 1));
    // With the default widths a shown column is at least as wide as its heading (a variable's
    // name and unit may be longer than ten digits); a kept layout's widths stand as they were.
    // The headings are drawn in bold: measure them so.
    CClientDC dc(m_grid.get());
    CFont bold;
    LOGFONT look{};
    if (const CFont* font = dc.GetCurrentFont(); font && font->GetLogFont(&look))
    {
        look.lfWeight = FW_BOLD;
        if (bold.CreateFontIndirect(&look))
            (void)dc.SelectObject(&bold);
    }
    for (int c = 0; c < kColumnCount; ++c)
    {
        // A hidden column is still given one pixel. The widening for a long heading goes to the
        // grid only; m_widths keeps the plain width, and that is what StoreColumnWidths saves.
        int width = std::max(m_widths[c + 2], 1);
        if (m_defaultWidths && m_widths[c + 2] > 0)
            width = std::max(width, static_cast<int>(dc.GetTextExtent(headings[c]).cx) +
                                        kHeadingTextMargin);
        (void)m_grid->SetColHeading(c + CXyTableGrid::kHeadingColumns, headings[c], width);
    }
}

CString CXyPlotViewTable::GetCellText(int column, int row) const
{
    return m_grid ? m_grid->GetTableText(column, row) : CString();
}

// Writes one row from its sample. Whether it is marked as selected depends on m_selected at the
// time of the call, which UpdateMarkers makes use of.
void CXyPlotViewTable::WriteRow(int row)
{
    const int s = GetRowSample(row);
    if (!m_graph || s < 0)
        return;
    const XySample& sample = m_graph->GetSamples()[static_cast<std::size_t>(s)];
    const CUnitsTable& units = m_doc.GetUnitsTable();
    const bool user = sample.m_kind == 0;
    const bool selected = s == m_selected;
    if (m_markerPictures.GetImageCount() == 4)
    {
        m_grid->SetTableText(kMarkerColumn, row, CString());
        (void)m_grid->SetCellPicture(kMarkerColumn + CXyTableGrid::kHeadingColumns, row,
                                     &m_markerPictures, (user ? 0 : 1) + (selected ? 2 : 0));
    }
    else
        m_grid->SetTableText(kMarkerColumn, row,
                             user ? (selected ? "[o]" : "o") : (selected ? "[.]" : "."));
    // The number belongs to the sample and not to the row, so it moves along when the table is
    // sorted.
    CString number;
    number.Format("%d", s + 1);
    m_grid->SetTableText(kNumberColumn, row, number);
    for (int axis = 0; axis < 3; ++axis)
        m_grid->SetTableText(
            axis, row,
            FormatG(units.ToDisplay(kTableLengthQuantity, sample.m_position[axis], false)));
    m_grid->SetTableText(kTimeColumn, row, FormatG(sample.m_time));
    const CSVarDescriptor* variable = m_graph->GetVariable();
    m_grid->SetTableText(
        kValueColumn, row,
        FormatG(variable ? variable->ToDisplayUnits(units, sample.m_value) : sample.m_value));
    m_grid->SetTableText(kLabelColumn, row, user ? sample.m_name : CString());
    // The look is set for user rows too, because the same row may have shown a grey intermediate
    // sample before a sort or a refill.
    CCellLook look;
    look.hasTextColor = !user;
    look.textColor = kIntermediateText;
    for (int c = 0; c < kColumnCount; ++c)
        (void)m_grid->SetCellLook(c + CXyTableGrid::kHeadingColumns, row, look);
}

void CXyPlotViewTable::FillGrid()
{
    if (!m_grid)
        return;
    // The selected range is read before the row count changes and put back by position afterwards.
    // Rows 8 to 9 of a table that shrinks to five rows become row 4.
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    const bool had = m_grid->GetSelection(c1, r1, c2, r2);
    WriteHeadings();
    const int rows = GetRowCount();
    m_grid->SetNumberRows(rows);
    for (int row = 0; row < rows; ++row)
        WriteRow(row);
    if (had && rows > 0)
    {
        r1 = std::min(r1, rows - 1);
        r2 = std::min(r2, rows - 1);
        m_grid->SelectRange(c1, r1, c2, r2);
        (void)m_grid->GotoTableCell(std::max(c1, 0), std::max(r1, 0));
    }
}

// ---- Selection -----------------------------------------------------------------------------

void CXyPlotViewTable::UpdateMarkers(int oldSample, int newSample)
{
    const int previous = m_selected;
    m_selected = newSample;
    for (int s : {oldSample, newSample})
        if (const int row = GetSampleRow(s); row >= 0)
            WriteRow(row);
    m_selected = previous;
}

void CXyPlotViewTable::SelectWholeRow(int row)
{
    if (!m_grid)
        return;
    if (row < 0)
    {
        m_grid->ClearSelections();
        return;
    }
    m_grid->ClearSelections();
    (void)m_grid->GotoTableCell(0, row);
    m_grid->SelectRange(0, row, kColumnCount - 1, row);
}

// Takes over a selection made in the grid. Only a range within one row names a sample; a range of
// several rows clears the grid's selection and counts as none.
void CXyPlotViewTable::SyncSelectionFromGrid()
{
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    int wanted = -1;
    if (!m_grid || !m_grid->GetSelection(c1, r1, c2, r2) || r1 != r2 || r1 < 0)
    {
        if (m_grid)
            m_grid->ClearSelections();
    }
    else
        wanted = GetRowSample(r1);
    if (wanted == m_selected)
        return;
    // m_selected is set before the listener runs, so a SelectRow for the same sample from there
    // finds nothing to change. The SelectRow call below likewise leaves the grid alone and only
    // makes the node current.
    UpdateMarkers(m_selected, wanted);
    m_selected = wanted;
    // The frame hands the selection to the graph view; this view makes the node current.
    if (m_onSelect)
        m_onSelect(wanted);
    SelectRow(wanted, true);
}

// Selects by sample index, despite the name; an index outside the table means none. With
// setCurrent the document's current object follows even if the selection itself did not change.
void CXyPlotViewTable::SelectRow(int index, bool setCurrent)
{
    if (index < 0 || index >= GetRowCount())
        index = -1;
    if (index != m_selected)
    {
        UpdateMarkers(m_selected, index);
        m_selected = index;
        SelectWholeRow(GetSampleRow(index));
    }
    if (!setCurrent || !m_graph)
        return;
    // With k = 3, sample 8 is point 2 and makes that point current. Sample 9 is an intermediate
    // one and makes the graph current, as does an index of -1.
    const int k = Subdivisions();
    if (index >= 0 && index % (k + 1) == 0 && index / (k + 1) < m_graph->GetPointCount())
    {
        m_graph->ModifyFlags(CObjManNode::kCollapsed, 0);
        m_doc.SetCurrentObject(m_graph->GetPoint(index / (k + 1)));
    }
    else
        m_doc.SetCurrentObject(m_graph);
}

// Refreshes first, since a pending update may change the rows or the selected sample. The current
// column is kept if it is one of X, Y, Z or time; otherwise the first column is used.
bool CXyPlotViewTable::ScrollToSelection()
{
    RefreshTable();
    if (!m_graph || !m_grid || m_selected < 0 || m_selected >= GetRowCount())
        return false;
    const int column = m_grid->GetCurrentColumn();
    const int row = GetSampleRow(m_selected);
    (void)m_grid->GotoTableCell(column >= 0 && column <= 3 ? column : 0, row);
    m_grid->SetTopRow(row);
    return true;
}

// ---- Sorting -------------------------------------------------------------------------------

void CXyPlotViewTable::OnHeadingDoubleClick(int column)
{
    if (column < 0 || column > kValueColumn || !m_graph)
        return;
    if (column == m_sortColumn)
        m_sortOrder = (m_sortOrder + 1) % 3;
    else
    {
        m_sortColumn = column;
        m_sortOrder = kAscending;
    }
    // The graph is read and the grid filled here, so the pending flags are cleared to spare the
    // next paint the same work.
    bool rebuild = false;
    const int wanted = ReadGraph(rebuild);
    m_refresh = m_redisplay = false;
    ResetOrder();
    SortRows();
    FillGrid();
    // SelectRow moves the grid only when the sample changes. After a sort the same sample is
    // usually in another row, so its row is selected once more.
    SelectRow(wanted, false);
    if (wanted >= 0)
        SelectWholeRow(GetSampleRow(wanted));
}

// ---- Editing -------------------------------------------------------------------------------

bool CXyPlotViewTable::IsCellEditable() const
{
    if (!m_graph || !m_grid)
        return false;
    const int s = GetRowSample(m_grid->GetCurrentRow());
    const int column = m_grid->GetCurrentColumn();
    return s >= 0 && m_graph->GetSamples()[static_cast<std::size_t>(s)].m_kind == 0 &&
           ((column >= 0 && column <= kTimeColumn) || column == kLabelColumn);
}

bool CXyPlotViewTable::BeginCellEdit(const CString* initial)
{
    if (!IsCellEditable())
        return false;
    CRect cell;
    if (!m_grid->GetCellRect(m_grid->GetCurrentCol(), m_grid->GetCurrentRow(), &cell))
        return false;
    cell.OffsetRect(4, 1);
    CInPlaceTextBox* box = CInPlaceTextBox::CreateInCell(m_grid.get(), cell, this, 1);
    if (!box)
        return false;
    box->SetFocus();
    // Typing a character passes it as the initial text and so replaces the cell's content, while
    // F2 starts from the existing text. The caret goes to the end, so further typing continues
    // after that character.
    const CString text =
        initial ? *initial
                : m_grid->GetTableText(m_grid->GetCurrentColumn(), m_grid->GetCurrentRow());
    box->SetWindowText(text);
    box->SetSel(text.GetLength(), text.GetLength());
    return true;
}

BOOL CXyPlotViewTable::OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags)
{
    OnEditComplete(reason, editor->GetWindowText(), keyFlags,
                   static_cast<UINT>(editor->GetLastKey()));
    return TRUE;
}

void CXyPlotViewTable::OnEditComplete(int reason, const CString& text, int keyFlags, UINT lastKey)
{
    (void)keyFlags;
    // Escape leaves the cell as it was. Every other reason tries to store the text, including
    // leaving the cell by a key.
    if (reason == kEditEndEscape || !m_graph || !m_grid)
        return;
    int columnStep = 0;
    int rowStep = 0;
    if (reason == kEditEndTab && !KeyDown(kCtrlVk) && !KeyDown(kAltVk))
    {
        const bool shift = KeyDown(kShiftVk);
        if (lastKey == VK_TAB)
            columnStep = shift ? -1 : 1;
        else if (!shift && lastKey == VK_UP)
            rowStep = -1;
        else if (!shift && lastKey == VK_DOWN)
            rowStep = 1;
    }
    const int row = m_grid->GetCurrentRow();
    const int column = m_grid->GetCurrentColumn();
    // The new text is shown at once and taken back if the graph does not accept it, for example
    // because it is not a number.
    const CString old = m_grid->GetTableText(column, row);
    m_grid->SetTableText(column, row, text);
    bool changed = false;
    if (IsCellEditable())
    {
        // The row is turned into a sample first because the table may be sorted. Editable rows are
        // user points, so the division is exact: sample 8 with k = 3 is point 2.
        const int point = GetRowSample(row) / (Subdivisions() + 1);
        double value = 0.0;
        if (column == kLabelColumn)
            changed = m_graph->SetPointLabel(point, text);
        else if (ParseDouble(static_cast<const char*>(text), value))
        {
            // The time is stored in seconds as typed. A coordinate is typed in the selected length
            // unit and converted back before it is stored.
            if (column == kTimeColumn)
                changed = m_graph->SetPointTime(point, value);
            else
                changed = m_graph->SetPointCoordinateAt(
                    point, m_doc.GetUnitsTable().FromDisplay(kTableLengthQuantity, value, false),
                    column, true);
        }
    }
    if (changed)
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    else
        m_grid->SetTableText(column, row, old);
    if (rowStep != 0)
    {
        // The arrow keys step over the intermediate rows: in an unsorted table with k = 3, Down
        // goes from row 8 to row 12.
        const int target = row + rowStep * (Subdivisions() + 1);
        if (target >= 0 && target < m_grid->GetNumberRows())
        {
            m_grid->ClearSelections();
            (void)m_grid->GotoTableCell(column, target);
            SyncSelectionFromGrid();
        }
    }
    if (columnStep != 0)
        MoveToEditableColumn(columnStep);
}

// Moves to the next cell in the given direction, skipping the value column and hidden columns.
// Running off either end adds a point, so repeated tabbing can enter a whole series.
void CXyPlotViewTable::MoveToEditableColumn(int step)
{
    if (!m_grid)
        return;
    for (int c = m_grid->GetCurrentColumn() + step; c >= 0 && c < kColumnCount; c += step)
    {
        if (c == kValueColumn || m_widths[c + 2] <= 0)
            continue;
        (void)m_grid->GotoTableCell(c, m_grid->GetCurrentRow());
        return;
    }
    if (!m_graph)
        return;
    // Past the last (or before the first) column: a new point.
    if (m_selected < 0)
    {
        (void)m_doc.GetXyPlotPart().AddXyPlotPoint(m_graph, nullptr, -1, true);
        SetFocus();
        return;
    }
    // With k = 3 and sample 8 selected the point is 2: going forward puts the copy at index 3,
    // going back puts it at index 2, before the original.
    const int user = m_selected / (Subdivisions() + 1);
    InsertCopyOfSelected(step > 0 ? user + 1 : user);
}

// Needs a graph and a valid m_selected; the callers check for a selection. The sample is copied by
// value because adding a point can replace the graph's samples. From an intermediate sample the
// copy takes that sample's interpolated place.
void CXyPlotViewTable::InsertCopyOfSelected(int index)
{
    const XySample sample = m_graph->GetSamples()[static_cast<std::size_t>(m_selected)];
    CPlotDocXyPlots::TXyPointData data;
    data.m_position = sample.m_position;
    data.m_name = sample.m_name;
    if (CXyPlotPoint* point = m_doc.GetXyPlotPart().AddXyPlotPoint(m_graph, &data, index, true))
    {
        // The data for a new point has no time field here, so the time is set afterwards, with its
        // own notification if it changed.
        const int added = m_graph->IndexOfChild(point);
        if (m_graph->SetPointTime(added, sample.m_time))
            m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    }
}

void CXyPlotViewTable::AddPointAfterSelection()
{
    // Pending updates are applied first, so that m_selected and the row count describe the graph
    // the point is added to.
    RefreshTable();
    if (!m_graph)
        return;
    if (m_selected < 0 || m_selected >= GetRowCount())
    {
        (void)m_doc.GetXyPlotPart().AddXyPlotPoint(m_graph, nullptr, -1, true);
        SetFocus();
        return;
    }
    InsertCopyOfSelected(m_selected / (Subdivisions() + 1) + 1);
}

// ---- Keys ----------------------------------------------------------------------------------

void CXyPlotViewTable::OnGridKey(UINT* key)
{
    const bool ctrl = KeyDown(kCtrlVk);
    const bool shift = KeyDown(kShiftVk);
    const bool alt = KeyDown(kAltVk);
    const bool none = !ctrl && !shift && !alt;
    const bool ctrlAlone = ctrl && !shift && !alt;
    CWnd* frame = GetParent();
    switch (*key)
    {
    case VK_TAB:
        if (!ctrl && !alt)
            MoveToEditableColumn(shift ? -1 : 1);
        *key = ctrl ? *key : 0;
        return;
    case VK_RETURN:
    case VK_INSERT:
        if (none && frame)
        {
            // The command is posted rather than run, so the rows change only after the grid has
            // returned from this key.
            frame->PostMessage(WM_COMMAND, kAddXyPlotPointCommand);
            *key = 0;
        }
        return;
    case VK_DELETE:
        if (none && frame)
        {
            frame->PostMessage(WM_COMMAND, kDeleteXyPlotPointCommand);
            *key = 0;
        }
        return;
    case VK_F2:
        if (none)
        {
            (void)BeginCellEdit();
            *key = 0;
        }
        return;
    default:
        break;
    }
    if (!ctrlAlone)
        return;
    // The codes are virtual keys, for which letters are the capital ASCII codes whatever the state
    // of Shift.
    if (*key == 'A')
    {
        m_grid->SelectRange(0, 0, kColumnCount - 1, std::max(GetRowCount() - 1, 0));
        (void)m_grid->GotoTableCell(0, 0);
        *key = 0;
    }
    else if (*key == 'C')
    {
        CopySelection();
        *key = 0;
    }
    else if (*key == 'V')
    {
        Paste();
        *key = 0;
    }
}

void CXyPlotViewTable::OnGridChar(UINT* key)
{
    // Printable ASCII starts an edit with that character. The key is used up even when the cell
    // cannot be edited.
    if (*key >= 0x20 && *key < 0x7F)
    {
        const CString typed(static_cast<char>(*key), 1);
        (void)BeginCellEdit(&typed);
        *key = 0;
    }
}

// ---- Copy and paste ------------------------------------------------------------------------

CString CXyPlotViewTable::GetSelectionText() const
{
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!m_grid || !m_grid->GetSelection(c1, r1, c2, r2))
        return {};
    // A selection that reaches into the headings has negative indices; it is cut down to the
    // table's own cells.
    c1 = std::clamp(c1, 0, kColumnCount - 1);
    c2 = std::clamp(c2, 0, kColumnCount - 1);
    r1 = std::max(r1, 0);
    r2 = std::min(r2, GetRowCount() - 1);
    if (r2 < r1 || c2 < c1)
        return {};
    std::string text;
    for (int row = r1; row <= r2; ++row)
    {
        for (int c = c1; c <= c2; ++c)
        {
            if (m_widths[c + 2] <= 0)
                continue;
            text += static_cast<const char*>(m_grid->GetTableText(c, row));
            if (c != c2)
                text += '\t';
        }
        text += "\r\n";
    }
    return CString(text.c_str());
}

void CXyPlotViewTable::CopySelection()
{
    const CString text = GetSelectionText();
    if (!text.IsEmpty())
        (void)TRegistry<IWindowHost>::Get().SetClipboardText(text);
}

// Splits text into rows and cells. Two columns and "1\t2\r\n3\t4\r\n" give two rows of two cells;
// the final line end adds no empty row. A row may have fewer cells than columns, but one with more
// fails the whole text, and rows then holds only the lines before it.
bool CXyPlotViewTable::ParseClipboardTable(const CString& text, int columns,
                                           std::vector<std::vector<CString>>& rows)
{
    rows.clear();
    const std::string all = static_cast<const char*>(text);
    std::size_t start = 0;
    while (start < all.size())
    {
        std::size_t end = all.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = all.size();
        const std::string line = all.substr(start, end - start);
        start = end + 1;
        std::vector<CString> cells;
        std::size_t from = 0;
        while (true)
        {
            const std::size_t tab = line.find('\t', from);
            cells.push_back(TrimTrailing(
                line.substr(from, tab == std::string::npos ? std::string::npos : tab - from)));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        if (static_cast<int>(cells.size()) > columns)
            return false;
        rows.push_back(std::move(cells));
    }
    return true;
}

void CXyPlotViewTable::Paste()
{
    RefreshTable();
    IWindowHost& host = TRegistry<IWindowHost>::Get();
    CString text;
    // Pasting needs a graph without intermediate samples, because only then is every sample a user
    // point and its index also the point's index.
    if (!m_graph || Subdivisions() != 0 || !host.IsClipboardTextAvailable() ||
        !host.GetClipboardText(text))
        return;
    (void)PasteText(text);
}

bool CXyPlotViewTable::PasteText(const CString& text)
{
    if (!m_graph || !m_grid || Subdivisions() != 0)
        return false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // The value column may not lie inside the range, since values are not input. This also ensures
    // that the column index used for m_position below is a coordinate.
    if (!m_grid->GetSelection(c1, r1, c2, r2) || c1 < 0 || r1 < 0 ||
        (c1 <= kValueColumn && c2 >= kValueColumn))
    {
        AfxMessageBox(kPasteShape, MB_ICONWARNING);
        return false;
    }
    if (text.IsEmpty())
        return false;
    std::vector<std::vector<CString>> parsed;
    if (!ParseClipboardTable(text, c2 - c1 + 1, parsed))
    {
        AfxMessageBox(kPasteShape, MB_ICONWARNING);
        return false;
    }
    const int selectedRows = r2 - r1 + 1;
    // Lines beyond the selected rows become new points: five lines over two selected rows give
    // three. In a sorted table there is no definite place for them, so the paste is refused.
    const int extra = std::max(static_cast<int>(parsed.size()) - selectedRows, 0);
    if (extra > 0 && m_sortOrder != kUnsorted)
    {
        AfxMessageBox(kPasteSorted, MB_ICONWARNING);
        return false;
    }
    // Every point as it is, with copies of the last range row's point after it.
    std::vector<CXyPlotSingleGraph::TPointData> points;
    const int lastPoint = GetRowSample(std::min(r2, GetRowCount() - 1));
    // Changes are gathered in a full copy of the points and handed over in one call. For rows 1 to
    // 2 of four points and five lines, the list becomes points 0, 1, 2, three copies of 2, then 3,
    // and firstCopy is 3.
    int firstCopy = -1;
    for (int p = 0; p < m_graph->GetPointCount(); ++p)
    {
        const CXyPlotPoint* point = m_graph->GetPoint(p);
        points.push_back({point->GetPosition(), point->GetTime(), point->GetName()});
        if (p == lastPoint)
        {
            firstCopy = static_cast<int>(points.size());
            for (int e = 0; e < extra; ++e)
                points.push_back(points.back());
        }
    }
    const CUnitsTable& units = m_doc.GetUnitsTable();
    for (int i = 0; i < static_cast<int>(parsed.size()); ++i)
    {
        const int row = r1 + i;
        int target = -1;
        if (row < GetRowCount() && i < selectedRows)
            target = GetRowSample(row);
        else if (firstCopy >= 0)
            target = firstCopy + (i - selectedRows);
        if (target < 0 || target >= static_cast<int>(points.size()))
            continue;
        CXyPlotSingleGraph::TPointData& point = points[static_cast<std::size_t>(target)];
        const std::vector<CString>& cells = parsed[static_cast<std::size_t>(i)];
        // Cells that are absent or are not numbers leave the old value, or the copied one in a new
        // point. An empty label cell, however, clears the label.
        for (int j = 0; j < static_cast<int>(cells.size()); ++j)
        {
            const int column = c1 + j;
            double value = 0.0;
            if (column == kLabelColumn)
                point.m_name = cells[static_cast<std::size_t>(j)];
            else if (ScanNumber(cells[static_cast<std::size_t>(j)], value))
            {
                if (column == kTimeColumn)
                    point.m_time = value;
                else
                    point.m_position[column] =
                        units.FromDisplay(kTableLengthQuantity, value, false);
            }
        }
    }
    bool clamped = false;
    if (m_graph->ReplacePoints(points, clamped))
    {
        if (clamped)
            AfxMessageBox(kPasteClamped, MB_OK);
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    }
    // The refresh is done now and not at the next paint, because the grid must have its new rows
    // before they can be selected.
    RefreshTable();
    if (extra > 0)
    {
        m_grid->SelectRange(c1, r1, c2, r2 + extra);
        (void)m_grid->GotoTableCell(c1, r1);
        SyncSelectionFromGrid();
    }
    return true;
}

// ---- Row drag and drop ---------------------------------------------------------------------

bool CXyPlotViewTable::CanStartDrag(int row, CPoint point)
{
    if (!m_graph || m_sortOrder != kUnsorted || row == -1 || !m_grid)
        return false;
    int col = -1;
    int hitRow = -1;
    if (!m_grid->GetCellFromPoint(point, &col, &hitRow) || col >= CXyTableGrid::kHeadingColumns)
        return false;
    const int s = GetRowSample(row);
    return s >= 0 && m_graph->GetSamples()[static_cast<std::size_t>(s)].m_kind == 0;
}

// Decides whether a row may be dropped and moves the target to a boundary between points. Upwards
// the target is the row the point goes after, with -1 for the top; downwards it is the row it goes
// before. Targets within one step of the source are refused.
bool CXyPlotViewTable::CanDrop(int source, int& target)
{
    if (!m_graph || m_sortOrder != kUnsorted)
        return false;
    const int step = Subdivisions() + 1;
    if (std::abs(target - source) <= step)
        return false;
    // Upwards the target becomes the last row of its point's group: with a step of 4, source 12
    // and target 5 give 7. Downwards it becomes the row just after a user point: source 0 and
    // target 8 give 5.
    if (target < source)
    {
        if (target != -1)
            target = target - target % step + step - 1;
    }
    else
        target = target - (target - 1) % step;
    return true;
}

// Expects a target adjusted by CanDrop. Moving it by one row lands on a user point's row: with a
// step of 4, target 7 from below becomes 8 and point index 2, and target 5 from above becomes 4
// and index 1.
void CXyPlotViewTable::DropRow(int source, int target)
{
    if (!m_graph || m_sortOrder != kUnsorted)
        return;
    if (source < target)
        --target;
    else
        ++target;
    const int step = Subdivisions() + 1;
    if (m_graph->MovePoint(source / step, target / step))
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
}

// ---- Column widths -------------------------------------------------------------------------

int CXyPlotViewTable::LengthDpi() const
{
    if (m_dpi <= 0)
        m_dpi = GetScreenLogPixelsX();
    return m_dpi;
}

// The widths are in pixels: 26 for the marker, 40 for the number and 80 for each table column.
// m_defaultWidths lets WriteHeadings widen columns for long headings.
void CXyPlotViewTable::SetDefaultColumnWidths()
{
    const int w10 = kTableDigitsWidth;
    const int w4 = kTableShortWidth;
    const int b = kTableMarkerWidth;
    m_defaultWidths = true;
    m_widths[0] = b + 10;
    m_widths[1] = w4 + 10;
    for (int c = 0; c < kColumnCount; ++c)
        m_widths[c + 2] = w10 + 10;
    if (m_doc.GetTimeStepCount() == 1)
        m_widths[kTimeColumn + 2] = 0;
    WriteHeadings();
}

void CXyPlotViewTable::ApplyColumnLayout(CXyPlotViewTableLayout* layout)
{
    // The pointer is kept even when the layout cannot be applied, so StoreColumnWidths can fill it
    // later. The caller keeps ownership.
    m_layout = layout;
    if (!layout || !layout->IsApplicable())
    {
        SetDefaultColumnWidths();
        return;
    }
    m_defaultWidths = false;
    const int dpi = LengthDpi();
    // Widths read from the profile may be anything: no wider than a screen of many inches.
    auto pixels = [dpi](int twips)
    {
        // Rounds to the nearest pixel, computed in 64 bits so that large stored values cannot
        // overflow. At 96 dpi, 1200 twips give 80 pixels.
        const long long width =
            (static_cast<long long>(twips) * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
        return static_cast<int>(std::clamp<long long>(width, kMinColumnWidth, kMaxColumnWidth));
    };
    // The first stored value is the sum of both heading columns and is split evenly: default
    // widths of 26 and 40 come back as 33 and 33.
    const int heading = pixels(layout->m_values[0]);
    m_widths[0] = m_widths[1] = heading / 2;
    for (int c = 0; c < kColumnCount; ++c)
        m_widths[c + 2] = pixels(layout->m_values[static_cast<std::size_t>(c + 2)]);
    // A hidden column is stored as 0, which the lower limit turns into 10 pixels, so the time
    // column has to be hidden again here.
    if (m_doc.GetTimeStepCount() == 1)
        m_widths[kTimeColumn + 2] = 0;
    WriteHeadings();
}

void CXyPlotViewTable::StoreColumnWidths()
{
    if (!m_layout)
        return;
    const int dpi = LengthDpi();
    // The reverse of the conversion in ApplyColumnLayout: 80 pixels at 96 dpi become 1200 twips. A
    // hidden column stays 0.
    auto twips = [dpi](int width) {
        return width > 0 ? static_cast<int>(static_cast<long long>(width) * kTwipsPerInch / dpi)
                         : 0;
    };
    m_layout->m_values.assign(CXyPlotViewTableLayout::kAppliedCount, 0);
    m_layout->m_values[0] = m_layout->m_values[1] = twips(m_widths[0] + m_widths[1]);
    for (int c = 0; c < kColumnCount; ++c)
        m_layout->m_values[static_cast<std::size_t>(c + 2)] = twips(m_widths[c + 2]);
}

// ---- Commands ------------------------------------------------------------------------------

bool CXyPlotViewTable::RunCommand(unsigned int id, unsigned int high)
{
    switch (id)
    {
    case kAddXyPlotPointCommand:
        AddPointAfterSelection();
        return true;
    case kXyCopyCommand:
        CopySelection();
        return true;
    case kXyPasteCommand:
        Paste();
        return true;
    case kXyIntermediatePointsCommand:
    {
        RefreshTable();
        if (!m_graph)
            return true;
        CXyPlotIntermediateDlg dialog(m_graph->GetIntermediateCount(), GetParent());
        // Confirming the dialog with the same count changes nothing and notifies nobody.
        if (dialog.DoModal() == IDOK && dialog.GetCount() != m_graph->GetIntermediateCount())
        {
            m_graph->SetIntermediateCount(dialog.GetCount());
            m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
        }
        return true;
    }
    case kXyLineStyleOptionsCommand:
    case kXyHorizontalScaleOptionsCommand:
    case kXyVerticalScaleOptionsCommand:
    {
        const int page = id == kXyLineStyleOptionsCommand ? CXyGraphPanelSettingsDlg::kStylePage
                         : id == kXyHorizontalScaleOptionsCommand
                             ? CXyGraphPanelSettingsDlg::kHorizontalPage
                             : CXyGraphPanelSettingsDlg::kVerticalPage;
        (void)RunXyPlotOptions(m_doc, page, m_customColors, GetParent());
        return true;
    }
    case kXyPointSelectedCommand:
        // The sample index comes as a signed 16-bit number in the low half of high: 0xFFFF is -1
        // and clears the selection.
        SelectRow(static_cast<int>(static_cast<std::int16_t>(high & 0xFFFF)), true);
        return true;
    case kXyDefaultColumnsCommand:
        SetDefaultColumnWidths();
        return true;
    case kXyEditCellCommand:
        (void)BeginCellEdit();
        return true;
    default:
        return false;
    }
}

bool CXyPlotViewTable::GetCommandState(unsigned int id, bool& enabled, bool& checked) const
{
    checked = false;
    switch (id)
    {
    case kAddXyPlotPointCommand:
    case kXyDefaultColumnsCommand:
    case kXyIntermediatePointsCommand:
        enabled = m_graph != nullptr;
        return true;
    case kXyLineStyleOptionsCommand:
    case kXyHorizontalScaleOptionsCommand:
    case kXyVerticalScaleOptionsCommand:
        // Asks the document and not m_graph, because m_graph is null when the current plot is of
        // another kind than a single graph.
        enabled = m_doc.GetXyPlotPart().GetCurrentXyPlot() != nullptr;
        return true;
    case kXyCopyCommand:
    {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (m_grid && m_grid->GetSelection(c1, r1, c2, r2))
            enabled = !(c1 < 0 && c2 < 0) && !(r1 < 0 && r2 < 0);
        return true;
    }
    case kXyPasteCommand:
        // The same conditions as in Paste, so the command is offered only when a paste can at
        // least begin.
        enabled = m_graph && Subdivisions() == 0 &&
                  TRegistry<IWindowHost>::Get().IsClipboardTextAvailable();
        return true;
    case kXyPointSelectedCommand:
    case kXyEditCellCommand:
        enabled = true;
        return true;
    default:
        return false;
    }
}

// ---- Messages ------------------------------------------------------------------------------

void CXyPlotViewTable::OnPaint()
{
    // This is where recorded updates reach the grid. The paint context then draws nothing, but its
    // creation marks the area as painted; without it the paint message would keep coming.
    RefreshTable();
    CPaintDC dc(this);
}

BOOL CXyPlotViewTable::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    // The grid covers the whole client area, so erasing behind it would only cause flicker.
    return TRUE;
}

void CXyPlotViewTable::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    // A size message can arrive while the view's window is being created, before the grid exists.
    if (IsGridCreated())
        m_grid->MoveWindow(0, 0, cx, cy);
}

// The headings are rewritten for the corner's keyboard mark, and only when the state really
// changes.
void CXyPlotViewTable::OnActivateView(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    WriteHeadings();
    if (IsGridCreated())
        m_grid->Invalidate(FALSE);
}

void CXyPlotViewTable::OnSetFocus(CWnd* old)
{
    (void)old;
    // The view does not keep the focus itself: it marks itself active and hands the focus to the
    // grid, which receives the keys.
    OnActivateView(true);
    if (IsGridCreated())
        m_grid->SetFocus();
}
