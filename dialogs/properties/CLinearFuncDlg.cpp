// The table editor: grid and graph over one sorted table, the row being typed, clipboard text,
// the temperature source's probes and the altitude adjustment of fan curves.
#include "dialogs/properties/CLinearFuncDlg.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/PastedTable.h"

#include "ui/NumericExchange.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"
#include "model/tree/TemperatureProbes.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ResMsg.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/window/DDX.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace
{
/// The group of the temperature source and what it holds.
constexpr int kSourceControls[] = {
    CLinearFuncDlg::IDC_SOURCE_GROUP, CLinearFuncDlg::IDC_T2_FROM,
    CLinearFuncDlg::IDC_T2_CONSTANT,  CLinearFuncDlg::IDC_T1_LABEL,
    CLinearFuncDlg::IDC_T1_PATH,      CLinearFuncDlg::IDC_T1_SELECT,
    CLinearFuncDlg::IDC_T2_PATH,      CLinearFuncDlg::IDC_T2_SELECT,
    CLinearFuncDlg::IDC_T2_VALUE};

/// The controls that change the table, disabled while the altitude adjustment is shown.
constexpr int kTableCommands[] = {CLinearFuncDlg::IDC_GRID,   CLinearFuncDlg::IDC_ADD,
                                  CLinearFuncDlg::IDC_CHANGE, CLinearFuncDlg::IDC_REMOVE,
                                  CLinearFuncDlg::IDC_REMOVE_ALL, CPropDlgBase::kUnitsCommand};

/// A label with its "%s" replaced by the unit's name (labels come from templates and the
/// string table; they are never used as a format).
CString FillUnit(const CString& label, const CString& unit)
{
    // Replaces the first marker alone: "Speed (%s)" with "m/s" becomes "Speed (m/s)". A label
    // without a marker comes back unchanged, and an empty unit name leaves the brackets empty.
    std::string text = label.GetString();
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, unit.GetString());
    return CString(text);
}
} // namespace

BEGIN_MESSAGE_MAP(CLinearFuncDlg, CPropDlgBase)
    ON_COMMAND(CLinearFuncDlg::IDC_ADD, OnAdd)
    ON_COMMAND(CLinearFuncDlg::IDC_CHANGE, OnChange)
    ON_COMMAND(CLinearFuncDlg::IDC_REMOVE, OnRemove)
    ON_COMMAND(CLinearFuncDlg::IDC_REMOVE_ALL, OnRemoveAll)
    ON_COMMAND(CLinearFuncDlg::IDC_T2_FROM, OnT2Mode)
    ON_COMMAND(CLinearFuncDlg::IDC_T2_CONSTANT, OnT2Mode)
    ON_COMMAND(CLinearFuncDlg::IDC_T1_SELECT, OnSelectT1)
    ON_COMMAND(CLinearFuncDlg::IDC_T2_SELECT, OnSelectT2)
    ON_COMMAND(CLinearFuncDlg::IDC_ALTITUDE, OnAltitude)
    ON_COMMAND(CLinearFuncDlg::IDC_COPY, OnCopy)
    ON_COMMAND(CLinearFuncDlg::IDC_PASTE, OnPaste)
END_MESSAGE_MAP()

CLinearFuncDlg::CLinearFuncDlg(CWnd* pParent, CPieceLinearFunc::CEditor* pEditor,
                               CDependentPropObjImpl* pTemperatureSource)
    : CPropDlgBase(IDD, nullptr, pParent), m_pEditor(pEditor),
      m_pTemperatureSource(pTemperatureSource)
{
    // Each column is its own source until SetColumns or AddColumn says otherwise. OnEditEnd relies
    // on this, as it picks argument or value by the source of the edited column.
    for (int j = 0; j < 3; ++j)
        m_columns[j].source = j;
}

CLinearFuncDlg::~CLinearFuncDlg() = default;

// Resets the table to its two stored columns, so it has to be called before AddColumn. Column 0
// stays the argument and column 1 the value whatever the sort order; `sortByValue` merely swaps
// which of them the graph draws along x. The constant T2 takes the unit kind of the argument.
void CLinearFuncDlg::SetColumns(const CString& caption, const CString& argName, int argUnitKind,
                                const CString& valueName, int valueUnitKind, bool sortByValue)
{
    m_caption = caption;
    const auto set = [](TColumn& column, const CString& name, int unitKind, int index)
    {
        column.name = name;
        // A negative unit kind stands for a column without a unit. For the others the marker stays
        // in the stored label and is filled in by UpdateUnitLabels, so the heading can be made
        // anew after each unit change.
        column.label = unitKind >= 0 ? name + " (%s)" : name;
        column.unitKind = unitKind;
        column.mapping.Clear();
        column.source = index;
    };
    set(m_columns[0], argName, argUnitKind, 0);
    set(m_columns[1], valueName, valueUnitKind, 1);
    m_columns[2].mapping.Clear();
    m_nColumns = 2;
    m_nXColumn = sortByValue ? 1 : 0;
    m_nYColumn = sortByValue ? 0 : 1;
    m_graph.SetAxisNames(m_columns[m_nXColumn].name, m_columns[m_nYColumn].name);
    m_nT2UnitKind = argUnitKind;
}

void CLinearFuncDlg::AddColumn(const CString& name, int unitKind, IScalarMapping* pMapping,
                               int sourceColumn)
{
    // There is room for one derived column beside the two stored ones; a further call is ignored.
    if (m_nColumns >= 3)
        return;
    TColumn& column = m_columns[m_nColumns];
    column.name = name;
    column.label = unitKind >= 0 ? name + " (%s)" : name;
    column.unitKind = unitKind;
    column.mapping = pMapping;
    // A derived column may draw on a stored column only. GetColumnValues depends on it: the source
    // entry is already filled when the derived one is computed.
    column.source = std::clamp(sourceColumn, 0, 1);
    ++m_nColumns;
}

// Just keeps the settings, so it must be called before the dialog is initialised. The arguments
// are not scaled until OnAltitude runs.
void CLinearFuncDlg::SetAltitudeAdjust(int available, double factor, int adjusted)
{
    m_bAltitudeAvailable = available;
    m_dAltitudeFactor = factor;
    m_bAltitudeAdjusted = adjusted;
}

// ---- Conversions ----------------------------------------------------------------------------

double CLinearFuncDlg::ToDisplay(int column, double value) const
{
    // The last argument of the conversion is set for column 0 when a temperature source is
    // present. FromDisplay must pass the same flag, or a value shown and read back would not
    // return to itself.
    const int kind = m_columns[column].unitKind;
    if (!m_pUnitsTable || kind < 0)
        return value;
    return m_pUnitsTable->ToDisplay(kind, value, column == 0 && m_pTemperatureSource);
}

double CLinearFuncDlg::FromDisplay(int column, double value) const
{
    const int kind = m_columns[column].unitKind;
    if (!m_pUnitsTable || kind < 0)
        return value;
    return m_pUnitsTable->FromDisplay(kind, value, column == 0 && m_pTemperatureSource);
}

CString CLinearFuncDlg::FormatCell(int column, double value) const
{
    // A number that FormatNumber refuses gives an empty cell rather than leftover buffer contents.
    char buffer[kNumberBufferLength];
    if (!FormatNumber(ToDisplay(column, value), buffer, sizeof buffer))
        return CString();
    return CString(buffer);
}

// Counts the stored points and not the row being typed. Grid rows 0 to PointCount() - 1 are
// therefore the points in table order, and a pending row comes after them.
int CLinearFuncDlg::PointCount() const
{
    return m_pEditor ? m_pEditor->GetCount() : 0;
}

// Returns one row in internal units: the stored argument and value, then the derived column
// computed from its source. An index without a point gives a row of zeros, and a derived column
// without a mapping repeats its source.
std::vector<double> CLinearFuncDlg::GetColumnValues(int index) const
{
    std::vector<double> values(static_cast<size_t>(m_nColumns), 0.0);
    const CPieceLinearFunc::TPoint* point = m_pEditor->GetPoint(index);
    if (!point)
        return values;
    values[0] = point->argument;
    values[1] = point->value;
    for (int j = 2; j < m_nColumns; ++j)
    {
        const double source = values[static_cast<size_t>(m_columns[j].source)];
        values[static_cast<size_t>(j)] =
            m_columns[j].mapping ? m_columns[j].mapping->Map(source) : source;
    }
    return values;
}

// ---- Pending row ----------------------------------------------------------------------------

void CLinearFuncDlg::NewPendingRow()
{
    // A non-empty m_pending is the sign that a row is being typed, and that row is the last one of
    // the grid. The other methods test for emptiness instead of keeping a separate flag.
    m_pending.assign(static_cast<size_t>(m_nColumns), TEntry{});
}

// Takes the typed texts of the last grid row into m_pending, in internal units. A text that is no
// number makes its entry invalid with value 0, so WritePendingRow later shows that cell empty.
void CLinearFuncDlg::ReadPendingRow()
{
    const int row = m_grid.GetNumberRows() - 1;
    if (m_pending.empty() || row < 0)
        return;
    for (int j = 0; j < m_nColumns; ++j)
    {
        TEntry& entry = m_pending[static_cast<size_t>(j)];
        double value = 0.0;
        entry.valid = ParseDouble(m_grid.QuickGetText(j, row).GetString(), value) != FALSE;
        entry.value = entry.valid ? FromDisplay(j, value) : 0.0;
    }
}

void CLinearFuncDlg::WritePendingRow()
{
    const int row = m_grid.GetNumberRows() - 1;
    if (m_pending.empty() || row < 0)
        return;
    for (int j = 0; j < m_nColumns; ++j)
    {
        const TEntry& entry = m_pending[static_cast<size_t>(j)];
        m_grid.QuickSetText(j, row, entry.valid ? FormatCell(j, entry.value) : CString());
    }
}

// Carries an edit between a derived column and its source. An edited derived cell is mapped back
// into the stored column it comes from; an edited stored cell is mapped forward. Validity travels
// with the value, so clearing one cell clears its partner. A column of -1 means that nothing was
// edited and changes nothing.
void CLinearFuncDlg::PropagateColumn(int column)
{
    if (column < 0 || column >= m_nColumns)
        return;
    const TEntry edited = m_pending[static_cast<size_t>(column)];
    if (column >= 2)
    {
        const TColumn& derived = m_columns[column];
        if (derived.mapping)
            m_pending[static_cast<size_t>(derived.source)] = {derived.mapping->Unmap(edited.value),
                                                              edited.valid};
        return;
    }
    for (int j = 2; j < m_nColumns; ++j)
        if (m_columns[j].mapping && m_columns[j].source == column)
            m_pending[static_cast<size_t>(j)] = {m_columns[j].mapping->Map(edited.value),
                                                 edited.valid};
}

// Turns the typed row into a stored point. The grid text is read first, then the edited cell
// updates its partner, and only then are the entries checked. FALSE means that the row stays
// pending, with the grid rewritten from m_pending.
BOOL CLinearFuncDlg::CommitPendingRow(int editedColumn)
{
    if (m_pending.empty())
        return FALSE;
    ReadPendingRow();
    PropagateColumn(editedColumn);
    const int row = m_grid.GetNumberRows() - 1;
    // The first two columns suffice, as the derived one is never stored. The cursor goes to the
    // first of them that still lacks a number.
    for (int j = 0; j < 2; ++j)
    {
        if (!m_pending[static_cast<size_t>(j)].valid)
        {
            WritePendingRow();
            m_grid.GotoCell(j, row);
            return FALSE;
        }
    }
    const int index = m_pEditor->InsertPoint({m_pending[0].value, m_pending[1].value});
    // The table refused the point. The cell just edited, and the one derived from it, are emptied
    // for another try while the other entry stays. With -1, as from OnAdd, the whole row stays as
    // typed.
    if (index < 0)
    {
        if (editedColumn >= 0 && editedColumn < m_nColumns)
        {
            m_pending[static_cast<size_t>(editedColumn)].valid = false;
            PropagateColumn(editedColumn);
        }
        WritePendingRow();
        return FALSE;
    }
    // The pending row is dropped before the reload, or LoadGrid would add it again below the new
    // point. The selection comes last because the point's row exists only after the reload.
    m_pending.clear();
    LoadGrid();
    RedrawGraph();
    SelectPoint(index);
    return TRUE;
}

// ---- Grid -----------------------------------------------------------------------------------

void CLinearFuncDlg::LoadGrid()
{
    if (!m_grid.GetSafeHwnd())
        return;
    const int points = PointCount();
    // An empty table still gets a row to type in, so the grid does not end up without rows.
    if (m_pending.empty() && points == 0)
        NewPendingRow();
    // With three points and a row being typed the grid has four rows, 0 to 2 for the points and 3
    // for the pending one.
    const int rows = points + (m_pending.empty() ? 0 : 1);
    m_grid.SetNumberCols(m_nColumns);
    m_grid.SetNumberRows(rows);
    for (int i = 0; i < points; ++i)
    {
        const std::vector<double> values = GetColumnValues(i);
        for (int j = 0; j < m_nColumns; ++j)
            m_grid.QuickSetText(j, i, FormatCell(j, values[static_cast<size_t>(j)]));
    }
    WritePendingRow();
}

void CLinearFuncDlg::ReloadKeepingT2Text()
{
    // Only the table is reloaded: what the user typed into the other fields stays.
    if (!m_pending.empty())
        ReadPendingRow();
    // LoadGrid rewrites the last row from m_pending, so the typed text had to be read back just
    // before; otherwise it would be replaced by what was there at the last read.
    LoadGrid();
}

void CLinearFuncDlg::RedrawGraph()
{
    if (m_graph.GetSafeHwnd())
        m_graph.Invalidate();
}

BOOL CLinearFuncDlg::ReplacePointAndRefresh(int index, const CPieceLinearFunc::TPoint& point)
{
    if (index < 0 || index >= PointCount())
        return FALSE;
    // The table is sorted, so a replaced point can land at another index. The returned index is
    // the one to select; a negative one means refusal, and then the grid is left alone for the
    // caller to restore.
    const int now = m_pEditor->ReplacePoint(index, point);
    if (now < 0)
        return FALSE;
    ReloadKeepingT2Text();
    RedrawGraph();
    SelectPoint(now);
    return TRUE;
}

int CLinearFuncDlg::InsertPointAndRefresh(const CPieceLinearFunc::TPoint& point)
{
    const int index = m_pEditor->InsertPoint(point);
    // On refusal nothing has changed yet, and the row being typed is still there.
    if (index < 0)
        return index;
    // A point added from the graph ends the row being typed.
    m_pending.clear();
    LoadGrid();
    RedrawGraph();
    SelectPoint(index);
    return index;
}

// ---- Set-up and exchange --------------------------------------------------------------------

BOOL CLinearFuncDlg::OnInitDialog()
{
    // Taken before UpdateUnitLabels replaces the text of this control; afterwards the unit marker
    // would be gone and the label could not follow a later unit change.
    m_t2LabelFormat = GetDlgItemText(IDC_T2_CONSTANT);
    SetWindowText(m_caption);

    m_grid.SetHelper(this);
    if (!m_grid.SubclassDlgItem(IDC_GRID, this))
        return FALSE;
    CRect client;
    m_grid.GetClientRect(&client);
    const int width = std::max(client.Width() - 2, 0);
    m_grid.SetNumberCols(m_nColumns);
    m_grid.SetNumberRows(1);
    // The columns share the width equally and the first one takes the remainder: a width of 200
    // over three columns gives 68, 66 and 66.
    for (int j = 0; j < m_nColumns; ++j)
        m_grid.SetColHeading(j, m_columns[j].label,
                             width / m_nColumns + (j == 0 ? width % m_nColumns : 0));
    if (!m_graph.Attach(this, IDC_GRAPH))
        return FALSE;
    m_graph.SetAxisNames(m_columns[m_nXColumn].name, m_columns[m_nYColumn].name);
    m_graph.SetEditTable(this);

    if (m_pTemperatureSource)
    {
        // Mode 0 reads both temperatures from nodes; mode 1 takes the second one from the constant
        // field. The numbers match the order of the two radio buttons, through which
        // DoDataExchange passes them.
        m_nT2Mode = m_pTemperatureSource->GetArgumentMode() == CDependentPropObjImpl::kBothNodes
                        ? 0
                        : 1;
        m_dConstantT2 = m_pTemperatureSource->GetConstC();
        m_t1Path = GetDependentPropNodePath(*m_pTemperatureSource, 0);
        m_t2Path = GetDependentPropNodePath(*m_pTemperatureSource, 1);
    }
    // The button must be checked before OnT2Mode is called, since that method reads the mode back
    // from the button and enables the fields by it.
    CheckRadioButton(IDC_T2_FROM, IDC_T2_CONSTANT, m_nT2Mode == 0 ? IDC_T2_FROM : IDC_T2_CONSTANT);
    OnT2Mode();

    CPropDlgBase::OnInitDialog();
    m_grid.GotoCell(0, 0);
    RedrawGraph();

    if (!m_pTemperatureSource)
        ShowTemperatureSource(false);
    if (CWnd* altitude = GetDlgItem(IDC_ALTITUDE))
        altitude->ShowWindow(m_bAltitudeAvailable ? SW_SHOW : SW_HIDE);
    // OnAltitude goes by the check box and not by the member, so this comes after the box has
    // received its state.
    if (m_bAltitudeAvailable && m_bAltitudeAdjusted)
        OnAltitude();
    return TRUE;
}

void CLinearFuncDlg::ShowTemperatureSource(bool show)
{
    if (CWnd* group = GetDlgItem(IDC_SOURCE_GROUP))
    {
        CRect rect;
        group->GetWindowRect(&rect);
        // The height of the hidden group is kept for the layout that follows; showing the group
        // sets it back to zero.
        m_nRemovedHeight = show ? 0 : rect.Height();
    }
    for (const int id : kSourceControls)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    Relayout();

}

void CLinearFuncDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropDlgBase::DoDataExchange(pDX);
    if (m_pTemperatureSource)
    {
        DDX_Text(pDX, IDC_T1_PATH, m_t1Path);
        DDX_Text(pDX, IDC_T2_PATH, m_t2Path);
        DDX_UnitDouble(pDX, IDC_T2_VALUE, m_dConstantT2, m_pUnitsTable, m_nT2UnitKind, false);
        DDX_Radio(pDX, IDC_T2_FROM, m_nT2Mode);
    }
    DDX_Check(pDX, IDC_ALTITUDE, m_bAltitudeAdjusted);
    // The points already live in the editor, so saving has to fetch just the row being typed.
    // Loading goes the other way and rebuilds the whole grid, which also shows the numbers in
    // newly chosen units.
    if (pDX->m_bSaveAndValidate)
        ReadPendingRow();
    else
        LoadGrid();
}

void CLinearFuncDlg::UpdateUnitLabels()
{
    // A column without a unit kind, a missing units table or an unknown quantity all give an empty
    // name, so callers need no tests of their own.
    const auto unitName = [this](int kind) -> CString
    {
        const TQuantityDef* quantity =
            m_pUnitsTable && kind >= 0 ? m_pUnitsTable->GetQuantity(kind) : nullptr;
        const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
        return unit ? unit->GetName() : CString();
    };
    if (m_grid.GetSafeHwnd())
    {
        CRect client;
        m_grid.GetClientRect(&client);
        for (int j = 0; j < m_nColumns; ++j)
        {
            m_grid.SetColHeading(j, FillUnit(m_columns[j].label, unitName(m_columns[j].unitKind)));
        }
    }
    m_graph.SetAxisUnits(unitName(m_columns[m_nXColumn].unitKind).GetString(),
                         unitName(m_columns[m_nYColumn].unitKind).GetString());
    RedrawGraph();
    // The format is empty until OnInitDialog has read it; writing it earlier would blank the
    // label.
    if (!m_t2LabelFormat.IsEmpty())
    {
        SetDlgItemText(IDC_T2_CONSTANT, FillUnit(m_t2LabelFormat, unitName(m_nT2UnitKind)));
    }
}

// ---- OK and Cancel --------------------------------------------------------------------------

void CLinearFuncDlg::OnOK()
{
    // Shown adjusted, stored as it was: the arguments the dialog started from come back
    // exactly, not as products divided again.
    const bool wasAdjusted = m_bAdjustedNow;
    if (wasAdjusted)
        ApplyAltitude(false);
    // Each way out that leaves the dialog open has to call this. Otherwise the box would stay
    // ticked and the grid would show scaled arguments while the table holds the plain ones.
    const auto stayOpen = [&]
    {
        if (wasAdjusted)
            ApplyAltitude(true);
    };
    // The exchange comes first, and the point check then sees unadjusted arguments, the same ones
    // the caller will receive.
    if (!UpdateData(TRUE) || !ValidateData())
    {
        stayOpen();
        return;
    }
    m_bAltitudeAdjusted = IsDlgButtonChecked(IDC_ALTITUDE) == BST_CHECKED ? 1 : 0;
    if (m_pTemperatureSource)
    {
        IModelDocument* document = GetActiveSorvikDoc();
        CNodeObj* root = document ? document->GetModelRoot() : nullptr;
        // Returns component nodes only. The test below relies on that, as it uses the result of
        // AsCompObj without a further check.
        const auto find = [root](const CString& path) -> CNodeObj*
        {
            if (path.IsEmpty() || !root)
                return nullptr;
            CNodeObj* node = FindNodeByPath(root, path.GetString());
            return node && node->AsCompObj() ? node : nullptr;
        };
        // A source may be a temperature probe or a component whose properties are of type
        // PROPS_GAU; a path that led nowhere arrives as null and is refused.
        const auto accepted = [](const CNodeObj* node)
        {
            if (!node)
                return false;
            const CModelProps* props = node->AsCompObj()->GetProps();
            return IsTemperatureProbeNode(node) || (props && props->GetTypeCode() == PROPS_GAU);
        };
        CNodeObj* const t1 = find(m_t1Path);
        CNodeObj* const t2 = find(m_t2Path);
        const bool t1Ok = accepted(t1);
        // In the constant mode the second path is not needed and may be empty or wrong.
        const bool t2Ok = m_nT2Mode != 0 || accepted(t2);
        if (!t1Ok || !t2Ok)
        {
            // Nothing of the source changes until both probes are right.
            ResMsgWarning(this, IDS_INVALID_PROBE);
            // When both paths are wrong the focus goes to the first one.
            if (CWnd* edit = GetDlgItem(t1Ok ? IDC_T2_PATH : IDC_T1_PATH))
                GotoDlgCtrl(edit);
            stayOpen();
            return;
        }
        m_pTemperatureSource->SetConstC(m_dConstantT2);
        m_pTemperatureSource->SetArgumentMode(m_nT2Mode == 0 ? CDependentPropObjImpl::kBothNodes
                                                             : CDependentPropObjImpl::kNodeAndConstant);
        m_pTemperatureSource->SetBoundNode(0, t1);
        // A second path that names no component leaves the second binding as it was. That can
        // happen in the constant mode only, since the other mode has already insisted on a valid
        // node.
        if (t2)
            m_pTemperatureSource->SetBoundNode(1, t2);
    }
    EndDialog(IDOK);
}

void CLinearFuncDlg::OnCancel()
{
    // The table editor edits the caller's copy of one value, never the document's objects:
    // the objects edited together with the owner dialog's object are left as they are.
    EndDialog(IDCANCEL);
}

BOOL CLinearFuncDlg::ValidateData()
{
    if (m_pTemperatureSource)
    {
        double value = 0.0;
        // Tests just whether the text converts; the number read here is dropped. The check applies
        // in both modes, even while the field is disabled.
        if (!GetDlgItemUnitDouble(this, IDC_T2_VALUE, value, m_pUnitsTable, m_nT2UnitKind, false))
        {
            if (CWnd* edit = GetDlgItem(IDC_T2_VALUE))
                GotoDlgCtrl(edit);
            return FALSE;
        }
    }
    if (!m_pfnValidatePoint)
        return TRUE;
    for (int i = 0; i < PointCount(); ++i)
    {
        const CPieceLinearFunc::TPoint* point = m_pEditor->GetPoint(i);
        // The callback answers 0 for a good point or the id of the message to show. The loop stops
        // at the first bad point and puts the cursor on its row, which has the same number as the
        // point.
        const UINT message = m_pfnValidatePoint(point->argument, point->value);
        if (message != 0)
        {
            ResMsgWarning(this, message);
            m_grid.GotoCell(0, i);
            m_grid.SetFocus();
            return FALSE;
        }
    }
    return TRUE;
}

// ---- Row commands ---------------------------------------------------------------------------

void CLinearFuncDlg::OnAdd()
{
    // Add, and Enter in the grid, work in two steps: a row being typed is committed, otherwise a
    // new one is opened. No column counts as edited here, so the entries are taken as they stand.
    if (!m_pending.empty())
        CommitPendingRow(-1);
    else
    {
        // The old row count is the index of the new last row: with three rows, 0 to 2, the new one
        // is 3.
        const int row = m_grid.GetNumberRows();
        m_grid.SetNumberRows(row + 1);
        NewPendingRow();
        WritePendingRow();
        m_grid.GotoCell(0, row);
    }
    m_grid.SetFocus();
}

void CLinearFuncDlg::OnChange()
{
    m_grid.SetFocus();
    StartCellEdit(nullptr);
}

void CLinearFuncDlg::OnRemove()
{
    const int rows = m_grid.GetNumberRows();
    // The last remaining row is emptied instead of removed, so that there is still a row to type
    // in.
    if (rows < 2)
    {
        OnRemoveAll();
        return;
    }
    const int row = m_grid.GetCurrentRow();
    if (row >= 0)
    {
        // The reload below rewrites the pending row from m_pending, so its text is saved first in
        // case another row is being removed.
        if (!m_pending.empty())
            ReadPendingRow();
        // With three points and a pending row, removing row 3 touches no point and just drops the
        // pending row; removing row 1 deletes that point and keeps the typed row. The comparison
        // with `rows` needs the count from before the removal.
        if (row < PointCount())
            m_pEditor->RemovePoints(row, 1);
        if (row == rows - 1)
            m_pending.clear();
        LoadGrid();
        // The cursor stays on the same row number, which now holds the next point, or moves up
        // when the last row was removed.
        m_grid.GotoCell(std::max(m_grid.GetCurrentCol(), 0),
                        std::min(row, m_grid.GetNumberRows() - 1));
        RedrawGraph();
    }
    m_grid.SetFocus();
}

void CLinearFuncDlg::OnRemoveAll()
{
    // The grid is cut to one row here directly, without LoadGrid, and that row becomes the pending
    // one.
    m_pEditor->RemovePoints(0, PointCount());
    m_grid.SetNumberRows(1);
    NewPendingRow();
    WritePendingRow();
    m_grid.GotoCell(0, 0);
    RedrawGraph();
    m_grid.SetFocus();
}

// ---- Clipboard ------------------------------------------------------------------------------

void CLinearFuncDlg::OnCopy()
{
    // Copies the cells as shown, in the selected units and with their displayed digits, including
    // a row being typed but not the headings. Tabs between cells and a line end after each row let
    // a spreadsheet split the text again.
    std::string text;
    for (int row = 0; row < m_grid.GetNumberRows(); ++row)
    {
        for (int j = 0; j < m_nColumns; ++j)
        {
            if (j > 0)
                text += '\t';
            text += m_grid.QuickGetText(j, row).GetString();
        }
        text += "\r\n";
    }
    CopyTextToClipboard(text.c_str(), static_cast<int>(text.size()));
}

void CLinearFuncDlg::OnPaste()
{
    // Read whatever its size: a table copied from a spreadsheet is often longer than a few
    // kilobytes.
    // The size asked for holds the text, its terminator and one more byte; what comes back
    // counts the text and its terminator.
    const int needed = GetClipboardText(nullptr, 0);
    // An empty text already asks for 2 bytes, so anything up to that has nothing to paste. For
    // "ab" the size asked for is 4 and the count that comes back is 3.
    if (needed <= 2)
        return;
    std::string buffer(static_cast<size_t>(needed), '\0');
    const int block = GetClipboardText(buffer.data(), needed);
    // A count that reaches the buffer size means that the text no longer matches the size asked
    // for a moment ago. The paste is then given up while the table is still untouched.
    if (block <= 1 || block >= needed)
        return;
    buffer.resize(static_cast<size_t>(block - 1));

    // The old table goes only now, after the text has been read successfully.
    OnRemoveAll();
    for (const TPastedPoint& pasted : ParsePastedTable(buffer))
    {
        TRow row(static_cast<size_t>(m_nColumns));
        for (int j = 0; j < 2; ++j)
        {
            TEntry& entry = row[static_cast<size_t>(j)];
            entry.valid = pasted.valid[j];
            // Pasted numbers are taken to be in the units shown and are converted as typed ones
            // are. Just the first two fields of a line are used, as a derived column follows from
            // them.
            entry.value = entry.valid ? FromDisplay(j, pasted.fields[j]) : 0.0;
        }
        // The entries go in as read (a cell's text holds fewer digits than were pasted). A
        // line that is refused stays in the row being typed until the next line takes it.
        if (row[0].valid && row[1].valid && m_pEditor->InsertPoint({row[0].value, row[1].value}) >= 0)
            m_pending.clear();
        else
            m_pending = std::move(row);
    }
    // When the last line was accepted, an empty row is opened below the points for further typing.
    if (m_pending.empty())
        NewPendingRow();
    LoadGrid();
    m_grid.GotoCell(0, m_grid.GetNumberRows() - 1);
    RedrawGraph();
}

// ---- Temperature source ---------------------------------------------------------------------

void CLinearFuncDlg::OnT2Mode()
{
    if (!m_pTemperatureSource)
        return;
    m_nT2Mode = IsDlgButtonChecked(IDC_T2_FROM) == BST_CHECKED ? 0 : 1;
    // Without a picker the select buttons are disabled, but the paths can still be typed.
    const bool picker = TRegistry<IPropDialogHost>::Get().HasProbePicker();
    for (const int id : {IDC_T1_LABEL, IDC_T1_PATH, IDC_T1_SELECT, IDC_T2_PATH, IDC_T2_SELECT,
                         IDC_T2_VALUE})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_SHOW);
    const auto enable = [this](int id, bool on)
    {
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_T1_LABEL, true);
    enable(IDC_T1_PATH, true);
    enable(IDC_T1_SELECT, picker);
    // The path and the constant exclude each other: exactly one of the two fields is enabled in
    // either mode.
    enable(IDC_T2_PATH, m_nT2Mode == 0);
    enable(IDC_T2_SELECT, m_nT2Mode == 0 && picker);
    enable(IDC_T2_VALUE, m_nT2Mode == 1);
}

bool CLinearFuncDlg::RunProbePicker(CString& path)
{
    IPropDialogHost& host = TRegistry<IPropDialogHost>::Get();
    return host.HasProbePicker() && host.PickProbe(path, this);
}

void CLinearFuncDlg::OnSelectT1()
{
    CString path;
    if (!RunProbePicker(path))
        return;
    m_t1Path = path;
    // The edit has to be set as well as the member, because the next saving exchange reads the
    // path back from the edit and would overwrite the member with the old text.
    SetDlgItemText(IDC_T1_PATH, path);
}

void CLinearFuncDlg::OnSelectT2()
{
    CString path;
    if (!RunProbePicker(path))
        return;
    m_t2Path = path;
    SetDlgItemText(IDC_T2_PATH, path);
}

// ---- Altitude -------------------------------------------------------------------------------

void CLinearFuncDlg::ApplyAltitude(bool adjusted)
{
    // Asking for the current state does nothing. Without this test a second call would scale
    // arguments that are already scaled and keep those as the originals.
    if (adjusted == m_bAdjustedNow)
        return;
    const int count = PointCount();
    if (adjusted)
    {
        m_unadjustedArguments.clear();
        for (int i = 0; i < count; ++i)
        {
            const double argument = m_pEditor->GetPoint(i)->argument;
            // The original is stored before the scaled one replaces it. With a factor of 1.25 an
            // argument of 2 is shown as 2.5 and later comes back as exactly 2.
            m_unadjustedArguments.push_back(argument);
            m_pEditor->SetArgument(i, argument * m_dAltitudeFactor);
        }
    }
    else
    {
        // The table cannot change while adjusted, so the kept arguments still match its points.
        for (int i = 0; i < count && i < static_cast<int>(m_unadjustedArguments.size()); ++i)
            m_pEditor->SetArgument(i, m_unadjustedArguments[static_cast<size_t>(i)]);
        m_unadjustedArguments.clear();
    }
    m_bAdjustedNow = adjusted;
}

void CLinearFuncDlg::SetRowCommandsEnabled(bool enabled)
{
    for (const int id : kTableCommands)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enabled ? TRUE : FALSE);
}

void CLinearFuncDlg::OnAltitude()
{
    // A factor of zero would turn every argument into 0, so the box then has no effect.
    if (!m_bAltitudeAvailable || m_dAltitudeFactor == 0.0)
        return;
    const bool ticked = IsDlgButtonChecked(IDC_ALTITUDE) == BST_CHECKED;
    // An open cell editor is closed before the arguments are scaled, so that whatever its ending
    // writes goes into the unadjusted table.
    if (ticked && m_pCellEditor)
        m_pCellEditor->DestroyWindow();
    ApplyAltitude(ticked);
    if (ticked)
        m_graph.SetViewTable(this);
    else
        m_graph.SetEditTable(this);
    SetRowCommandsEnabled(!ticked);
    m_bAltitudeAdjusted = ticked ? 1 : 0;
    // The points have new arguments but the same count, so the row being typed is still the last
    // one and can be read back during the reload.
    ReloadKeepingT2Text();
    RedrawGraph();
}

// ---- Cell editing ---------------------------------------------------------------------------

void CLinearFuncDlg::StartCellEdit(const CString* initial)
{
    // No editing while the adjusted arguments are shown, since the kept originals must go on
    // matching the points, and just one editor at a time.
    if (m_bAdjustedNow || m_pCellEditor)
        return;
    const int col = m_grid.GetCurrentCol();
    const int row = m_grid.GetCurrentRow();
    CRect cell;
    if (!m_grid.GetCellRect(col, row, &cell))
        return;
    CInPlaceTextBox* box =
        CInPlaceTextBox::CreateInCell(&m_grid, cell, this, static_cast<UINT>(IDC_CELL_EDITOR));
    if (!box)
        return;
    m_pCellEditor = box;
    // The cell is remembered because the grid's cursor may be elsewhere by the time the editor
    // ends.
    m_nEditCol = col;
    m_nEditRow = row;
    box->SetFont(m_grid.GetFont());
    box->SetFocus();
    // Editing started by a typed character replaces the cell's text, with the caret after that
    // character. Otherwise the old text is shown fully selected, so typing replaces it and the
    // arrow keys can still edit it.
    if (initial)
    {
        box->SetWindowText(*initial);
        box->SetSel(initial->GetLength(), initial->GetLength());
    }
    else
    {
        box->SetWindowText(m_grid.QuickGetText(col, row));
        box->SetSel(0, -1);
    }
}

BOOL CLinearFuncDlg::OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags)
{
    (void)keyFlags;
    if (editor != m_pCellEditor)
        return TRUE;
    // Cleared before the edit is stored, so that a new editor can be opened again and a second
    // notice from this one is ignored.
    m_pCellEditor = nullptr;
    const int col = m_nEditCol;
    const int row = m_nEditRow;
    // Esc drops the text; other endings store it, losing the focus included. The cell is tested
    // again because the grid may have fewer rows than when the edit began.
    if (reason != kEditEndEscape && m_grid.IsCell(col, row))
    {
        const CString text = editor->GetWindowText();
        const CString old = m_grid.QuickGetText(col, row);
        m_grid.QuickSetText(col, row, text);
        // In the pending row the text must already be in the grid, because CommitPendingRow reads
        // it from there. The row becomes a point as soon as both stored cells hold numbers.
        if (!m_pending.empty() && row == m_grid.GetNumberRows() - 1)
            CommitPendingRow(col);
        else if (row < PointCount())
        {
            double typed = 0.0;
            bool replaced = false;
            if (ParseDouble(text.GetString(), typed))
            {
                CPieceLinearFunc::TPoint point = *m_pEditor->GetPoint(row);
                const TColumn& column = m_columns[col];
                double internal = FromDisplay(col, typed);
                // A number typed into a derived column is mapped back to the stored column it
                // comes from. With source 0 it changes the argument and with source 1 the value;
                // the other half of the point stays.
                if (col >= 2 && column.mapping)
                    internal = column.mapping->Unmap(internal);
                (column.source == 0 ? point.argument : point.value) = internal;
                replaced = ReplacePointAndRefresh(row, point) != FALSE;
            }
            // Neither text that is no number nor a point the table refuses may stay visible, as
            // the grid would then differ from the table.
            if (!replaced)
                m_grid.QuickSetText(col, row, old);
        }
    }
    // When the edit ended because the user moved to another control, taking the focus back would
    // undo that move.
    if (reason != kEditEndFocusLost)
        m_grid.SetFocus();
    return TRUE;
}

// ---- Grid notifications ---------------------------------------------------------------------

void CLinearFuncDlg::OnClick(const CGridClick& click)
{
    (void)click;
}

void CLinearFuncDlg::OnDoubleClick(const CGridClick& click)
{
    (void)click;
    StartCellEdit(nullptr);
}

void CLinearFuncDlg::OnKeyDown(UINT* vcKey)
{
    // A handled key is set to 0 so that the grid does not act on it as well; other keys pass
    // through unchanged.
    switch (*vcKey)
    {
    case VK_RETURN:
        OnAdd();
        break;
    case VK_ESCAPE:
        // As Esc does anywhere else in the dialog; posted, as the grid is still in its handler.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        break;
    case VK_DELETE:
        OnRemove();
        break;
    case VK_F2:
        StartCellEdit(nullptr);
        break;
    default:
        return;
    }
    *vcKey = 0;
}

void CLinearFuncDlg::OnCharDown(UINT* vcKey)
{
    // Control characters and DEL do not begin an edit; Enter, Esc and Delete have their own
    // meaning in OnKeyDown.
    if (*vcKey < 0x20 || *vcKey == 0x7F)
        return;
    std::string typed;
    typed += static_cast<char>(*vcKey < 0x80 ? *vcKey : '?');
    const CString initial(typed);
    StartCellEdit(&initial);
    *vcKey = 0;
}

void CLinearFuncDlg::OnCellChange(const CGridCellChange& change)
{
    (void)change;
    RedrawGraph();
}

void CLinearFuncDlg::OnTabBackward()
{
    if (CWnd* item = GetDlgItem(IDC_PASTE))
        GotoDlgCtrl(item);
}

void CLinearFuncDlg::OnTabForward()
{
    if (CWnd* item = GetDlgItem(IDC_ADD))
        GotoDlgCtrl(item);
}

// ---- Graph ----------------------------------------------------------------------------------

int CLinearFuncDlg::GetCount()
{
    // A row still being typed is not counted, so the graph draws stored points alone.
    return PointCount();
}

void CLinearFuncDlg::GetPoint(int index, double& x, double& y)
{
    // The graph works in display units and in its own axis order, which is why MovePoint and
    // InsertPoint have to undo both.
    const std::vector<double> values = GetColumnValues(index);
    x = ToDisplay(m_nXColumn, values[static_cast<size_t>(m_nXColumn)]);
    y = ToDisplay(m_nYColumn, values[static_cast<size_t>(m_nYColumn)]);
}

int CLinearFuncDlg::GetSelectedIndex()
{
    const int row = m_grid.GetSafeHwnd() ? m_grid.GetCurrentRow() : -1;
    // The pending row has no point, so it gives -1, the same as no current row.
    return row >= 0 && row < PointCount() ? row : -1;
}

void CLinearFuncDlg::SelectPoint(int index)
{
    if (!m_grid.GetSafeHwnd())
        return;
    // A negative index selects the first row.
    const int row = std::max(index, 0);
    if (row < m_grid.GetNumberRows())
        m_grid.GotoCell(1, row);
}

int CLinearFuncDlg::MovePoint(int index, double x, double y)
{
    if (index < 0 || index >= PointCount())
        return index;
    // With sorting by value the graph's x is column 1: a point dropped at x = 5, y = 2 gets its
    // argument from 2 and its value from 5.
    const double argument = FromDisplay(0, m_nXColumn == 0 ? x : y);
    const double value = FromDisplay(1, m_nXColumn == 0 ? y : x);
    const int now = m_pEditor->ReplacePoint(index, {argument, value});
    // A refused move returns the old index, so the caller goes on with a point that exists. After
    // a successful one the index may differ, because the table stays sorted.
    if (now < 0)
        return index;
    ReloadKeepingT2Text();
    RedrawGraph();
    SelectPoint(now);
    return now;
}

int CLinearFuncDlg::InsertPoint(double x, double y)
{
    const double argument = FromDisplay(0, m_nXColumn == 0 ? x : y);
    const double value = FromDisplay(1, m_nXColumn == 0 ? y : x);
    return InsertPointAndRefresh({argument, value});
}

void CLinearFuncDlg::DeletePoint(int index)
{
    // OnRemove works on the grid's current row, so the cursor is first moved to the row of the
    // point.
    if (index >= 0 && index < m_grid.GetNumberRows())
        m_grid.GotoCell(std::max(m_grid.GetCurrentCol(), 0), index);
    OnRemove();
}
