// The board's component table: resistor models listed depth first and edited in place.
#include "dialogs/pcb/CPropPanelPCB_CompTable.h"

#include "dialogs/pcb/CResistorModelCollector.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/NumericExchange.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

#include <cstdio>

// Shows the resistor models found below a PCB object as grid rows and writes cell edits straight
// back into those components. FillTable collects the components into m_rows and prints their
// values through GetCellValue, so a row number in the grid is an index into m_rows. An edit starts
// in StartCellEdit, comes back through CGrid::OnEditFinish into EditCell, and ends with a posted
// message that fills the table again. Values are held in SI and converted at the grid's edge,
// while offsets are measured along the board's own axes. Removed components stay referenced in
// m_removed.
IMPLEMENT_DYNAMIC(CPropPanelPCB_CompTable, CDlgPanelBase)

namespace
{
constexpr UINT WM_REFILL_COMPONENTS = WM_USER + 0x219;
constexpr unsigned int kNotANumberId = 515;
constexpr unsigned int kNotPositiveId = 476;
constexpr unsigned int kTableDeleteAllId = 1236;
constexpr unsigned int kTableAppNameId = 57344;

struct TTableColumn
{
    unsigned int headingId;
    const char* heading;
    int quantity;
};

// The order follows EColumn, because the column number indexes this table in FillTable, EditCell
// and UpdateHeadings. A quantity of -1 marks a column with no unit, whose heading has no %s to
// fill.
constexpr TTableColumn kTableColumns[CPropPanelPCB_CompTable::kColumnCount] = {
    {1387, "Name", -1},
    {1388, "Power (%s)", thermal::kUnitPower},
    {1390, "x_pcb (%s)", thermal::kUnitLength},
    {1391, "y_pcb (%s)", thermal::kUnitLength},
    {1392, "Length (%s)", thermal::kUnitLength},
    {1393, "Width (%s)", thermal::kUnitLength},
    {1394, "Height (%s)", thermal::kUnitLength},
    {1395, "Rjb (%s)", thermal::kUnitThermalResistance},
    {1396, "Rjc (%s)", thermal::kUnitThermalResistance},
    {1735, "Rjs (%s)", thermal::kUnitThermalResistance},
};

CProps_RES* ResistorProps(CCompObj* component)
{
    return component ? dynamic_cast<CProps_RES*>(component->GetProps()) : nullptr;
}

/// The direction of the board's local axis in the PCB object's frame.
TPoint3D BoardAxis(const CTransform& board, int axis)
{
    TPoint3D unit;
    (axis == 0 ? unit.x : unit.y) = 1.0;
    TPoint3D out;
    // The orientation alone is applied, so the board's position does not leak into what is a pure
    // direction.
    board.GetOrientation().Apply(unit, out);
    return out;
}

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Keeps seven significant digits: 0.0123456789 shows as 0.01234568 and 12345678 as 1.234568e+07.
CString FormatTableCell(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", value);
    return CString(text);
}
} // namespace

BEGIN_MESSAGE_MAP(CPropPanelPCB_CompTable, CDlgPanelBase)
    ON_BN_CLICKED(CPropPanelPCB_CompTable::IDC_ADD_RESISTOR, OnAddResistor)
    ON_BN_CLICKED(CPropPanelPCB_CompTable::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CPropPanelPCB_CompTable::IDC_REMOVE_ALL, OnRemoveAll)
    ON_MESSAGE(WM_REFILL_COMPONENTS, OnRefill)
END_MESSAGE_MAP()

CPropPanelPCB_CompTable::CPropPanelPCB_CompTable(CNewPcbObj& object, IModelDocument* document)
    : m_object(object), m_pDocument(document)
{
    m_nIDTemplate = kTemplate;
    m_grid.m_pPanel = this;
    m_grid.SetHelper(this);
}

CPropPanelPCB_CompTable::~CPropPanelPCB_CompTable() = default;

BOOL CPropPanelPCB_CompTable::OnInitDialog()
{
    (void)m_grid.SubclassDlgItem(IDC_GRID, this);
    if (m_grid.GetSafeHwnd())
    {
        m_grid.SetNumberCols(kColumnCount);
        m_grid.SetNumberRows(1);
        m_grid.SetHeadingSizes(-1, 0);
        CRect client;
        m_grid.GetClientRect(&client);
        const int width = client.Width();
        // Integer division leaves up to nine pixels over, which the name column takes: a width of
        // 505 gives nine columns of 50 and 55 for the name, so the row fills the grid.
        const int column = width / 10;
        for (int col = 0; col < kColumnCount; ++col)
            m_widths[col] = col == kName ? width - 9 * column : column;
        UpdateHeadings();
    }
    CDlgPanelBase::OnInitDialog();
    FillTable();
    return TRUE;
}

void CPropPanelPCB_CompTable::DoDataExchange(CDataExchange* pDX)
{
    CDlgPanelBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        FillTable();
}

void CPropPanelPCB_CompTable::UpdateHeadings()
{
    if (!m_grid.GetSafeHwnd())
        return;
    const CUnitsTable* units = GetUnitsTable();
    for (int col = 0; col < kColumnCount; ++col)
    {
        const TTableColumn& column = kTableColumns[col];
        CString heading = LoadResStringOr(column.headingId, column.heading);
        if (column.quantity >= 0)
        {
            const TQuantityDef* quantity = units ? units->GetQuantity(column.quantity) : nullptr;
            const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
            heading.Replace("%s", unit ? unit->GetName() : CString());
        }
        (void)m_grid.SetColHeading(col, heading, m_widths[col]);
    }
}

void CPropPanelPCB_CompTable::UpdateUnitLabels()
{
    UpdateHeadings();
    FillTable();
}

CTransform CPropPanelPCB_CompTable::BoardTransform() const
{
    // Worked out on each call, so the present place of the board counts; without a board group the
    // offsets are taken from a default transform.
    CTransform board;
    if (const CNewPcbBoardGrp* group = m_object.GetBoardGroup())
        (void)GetRelativeTransform(board, group, &m_object);
    return board;
}

double CPropPanelPCB_CompTable::BoardOffset(const CCompObj& component, int axis) const
{
    const CTransform board = BoardTransform();
    CTransform placed;
    (void)GetRelativeTransform(placed, &component, &m_object);
    // The difference of the two positions is projected on the board axis, so a turned board still
    // gives offsets along its own edges. With an unturned board at (0.01, 0.02, 0) and a component
    // at (0.03, 0.05, 0), axis 0 gives 0.02 and axis 1 gives 0.03.
    return Dot(placed.GetTranslation() - board.GetTranslation(), BoardAxis(board, axis));
}

void CPropPanelPCB_CompTable::SetBoardOffset(CCompObj& component, int axis, double value) const
{
    const CTransform board = BoardTransform();
    CTransform placed;
    // Without a known placement there is no old offset to measure the move from, so the component
    // stays where it is.
    if (!GetRelativeTransform(placed, &component, &m_object))
        return;
    const TPoint3D direction = BoardAxis(board, axis);
    const double old = Dot(placed.GetTranslation() - board.GetTranslation(), direction);
    // Moving by the difference along one axis leaves the other offset and the height alone: from
    // an offset of 0.02 to a value of 0.05 the shift is 0.03 times the direction.
    const TPoint3D shift = direction * (value - old);
    // The shift is in the PCB object's frame; the component moves along its own axes.
    TPoint3D local;
    placed.GetOrientation().ApplyInverse(shift, local);
    component.GetTransform().Translate(local);
}

bool CPropPanelPCB_CompTable::GetCellValue(int row, int col, double& value) const
{
    // The name column has text and no number, so it is refused along with cells outside the table.
    if (row < 0 || row >= m_rows.GetCount() || col <= kName || col >= kColumnCount)
        return false;
    CCompObj* const component = m_rows[row];
    const CProps_RES* props = ResistorProps(component);
    if (!props)
        return false;
    const TPoint3D size = component->GetSize();
    switch (col)
    {
    case kPower:
        value = props->GetHeatSource().GetTemperaturePower().GetIndependentValue();
        return true;
    case kXOnBoard:
    case kYOnBoard:
        value = BoardOffset(*component, col == kXOnBoard ? 0 : 1);
        return true;
    case kLength:
        value = size.x;
        return true;
    case kWidth:
        value = size.y;
        return true;
    case kHeight:
        value = size.z;
        return true;
    case kRjb:
        value = props->GetResistanceJB();
        return true;
    case kRjc:
        value = props->GetResistanceJC();
        return true;
    default:
        value = props->GetResistanceJS();
        return true;
    }
}

void CPropPanelPCB_CompTable::FillTable()
{
    // The rows are collected before the grid is tested, so m_rows is filled even for a panel with
    // no window, as GetRows and GetCellValue need.
    m_rows = CResistorModelCollector::Collect(&m_object);
    if (!m_grid.GetSafeHwnd())
        return;
    m_grid.SetNumberRows(m_rows.GetCount());
    const CUnitsTable* units = GetUnitsTable();
    for (int row = 0; row < m_rows.GetCount(); ++row)
    {
        (void)m_grid.QuickSetText(kName, row, m_rows[row]->GetName());
        for (int col = kPower; col < kColumnCount; ++col)
        {
            double value = 0.0;
            if (!GetCellValue(row, col, value))
                value = 0.0;
            if (units)
                value = units->ToDisplay(kTableColumns[col].quantity, value, false);
            (void)m_grid.QuickSetText(col, row, FormatTableCell(value));
        }
    }
}

void CPropPanelPCB_CompTable::ShowError(unsigned int messageId)
{
    CInPlaceTextBox* editor = m_grid.GetEditor();
    // The box takes the focus: the editor must not take that for the end of the edit.
    if (editor)
        editor->SetAccepting(FALSE);
    (void)MessageBox(LoadResString(messageId), LoadResStringOr(kTableAppNameId, "Sorvik"),
                     MB_OK | MB_ICONERROR);
    // The message box runs its own message loop, in which the editor may go away, so the pointer
    // is used again only if the grid still reports the same editor.
    if (editor && m_grid.GetEditor() == editor)
        editor->SetAccepting(TRUE);
}

bool CPropPanelPCB_CompTable::EditCell(int row, int col, const CString& text)
{
    m_nEditedColumn = kNoColumn;
    if (m_bClosing || col <= kName || col >= kColumnCount)
        return false;
    double shown = 0.0;
    if (!ParseDouble(text.GetString(), shown))
    {
        ShowError(kNotANumberId);
        return false;
    }
    // EColumn puts the sizes and resistances from kLength on, so this one comparison covers them
    // all. Power and the board offsets may be negative, and zero passes in each value column.
    if (col >= kLength && shown < 0.0)
    {
        ShowError(kNotPositiveId);
        return false;
    }
    const CUnitsTable* units = GetUnitsTable();
    const double value =
        units ? units->FromDisplay(kTableColumns[col].quantity, shown, false) : shown;
    // The component of the row is looked up again: it may have gone meanwhile.
    const Array<CCompObj*> rows = CResistorModelCollector::Collect(&m_object);
    CCompObj* const component = row >= 0 && row < rows.GetCount() ? rows[row] : nullptr;
    CProps_RES* const props = ResistorProps(component);
    if (!props)
        return false;
    // The size is set as a whole, so the present one is read first and the edited side replaced in
    // it.
    TPoint3D size = component->GetSize();
    switch (col)
    {
    case kPower:
        props->GetHeatSource().SetPower(value);
        break;
    case kXOnBoard:
    case kYOnBoard:
        SetBoardOffset(*component, col == kXOnBoard ? 0 : 1, value);
        break;
    case kLength:
    case kWidth:
    case kHeight:
        (col == kLength ? size.x : col == kWidth ? size.y : size.z) = value;
        component->SetSize(size);
        break;
    case kRjb:
        props->SetResistanceJB(value);
        break;
    case kRjc:
        props->SetResistanceJC(value);
        break;
    default:
        props->SetResistanceJS(value);
        break;
    }
    FillTable();
    return true;
}

bool CPropPanelPCB_CompTable::StartCellEdit()
{
    if (!m_grid.GetSafeHwnd())
        return false;
    const int row = m_grid.GetCurrentRow();
    const int col = m_grid.GetCurrentCol();
    if (row < 0 || row >= m_rows.GetCount() || !m_rows[row]->GetProps() || col <= kName ||
        col >= kColumnCount)
        return false;
    if (!m_grid.StartTextEdit())
        return false;
    // Set once the editor is open, so a refused start leaves the field as it was.
    m_nEditedColumn = col;
    return true;
}

void CPropPanelPCB_CompTable::OnAddResistor()
{
    (void)m_object.AddPcbComponent(m_pDocument, 0, nullptr);
    FillTable();
}

void CPropPanelPCB_CompTable::OnRemove()
{
    const int row = m_grid.GetSafeHwnd() ? m_grid.GetCurrentRow() : -1;
    if (row < 0 || row >= m_rows.GetCount() || !m_rows[row]->GetProps())
        return;
    // The holder keeps the component alive while m_rows still points at it, until FillTable
    // collects the rows afresh.
    m_removed.push_back(RemoveFromParent(m_rows[row]));
    FillTable();
}

void CPropPanelPCB_CompTable::OnRemoveAll()
{
    if (MessageBox(LoadResString(kTableDeleteAllId), LoadResStringOr(kTableAppNameId, "Sorvik"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The whole list is collected before the first removal, so taking components out of the tree
    // cannot disturb the walk over it.
    const Array<CCompObj*> rows = CResistorModelCollector::Collect(&m_object);
    for (int i = 0; i < rows.GetCount(); ++i)
        m_removed.push_back(RemoveFromParent(rows[i]));
    FillTable();
}

LRESULT CPropPanelPCB_CompTable::OnRefill(WPARAM, LPARAM)
{
    // The message may still be in the queue when the dialog begins to close, and the table is then
    // left alone.
    if (!m_bClosing)
        FillTable();
    return 0;
}

void CPropPanelPCB_CompTable::OnDoubleClick(const CGridClick& click)
{
    if (click.row >= 0 && click.col >= 0)
        (void)StartCellEdit();
}

void CPropPanelPCB_CompTable::OnKeyDown(UINT* vcKey)
{
    // The key is set to 0 even when no edit starts, so the grid is left no F2 of its own to act
    // on.
    if (vcKey && *vcKey == VK_F2)
    {
        (void)StartCellEdit();
        *vcKey = 0;
    }
}

void CPropPanelPCB_CompTable::OnTabBackward()
{
    // With lParam 0, WM_NEXTDLGCTL reads wParam as a direction: nonzero moves the focus to the
    // previous control, zero to the next.
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CPropPanelPCB_CompTable::OnTabForward()
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

BOOL CPropPanelPCB_CompTable::CGrid::StartEdit(UINT /*key*/)
{
    // Edits the grid starts itself go through the panel's checks; StartTextEdit calls the base
    // StartEdit by name, so this override is not entered again.
    return m_pPanel && m_pPanel->StartCellEdit() ? TRUE : FALSE;
}

BOOL CPropPanelPCB_CompTable::CGrid::OnEditFinish(int col, int row, const CString& text,
                                                  BOOL cancelled)
{
    if (!m_pPanel || m_pPanel->m_bClosing)
        return TRUE;
    if (!cancelled)
        (void)m_pPanel->EditCell(row, col, text);
    // Needed for a cancelled edit, which skips EditCell and the reset done there.
    m_pPanel->m_nEditedColumn = kNoColumn;
    // The grid writes the typed text into the cell after this: the table is rewritten once
    // it has.
    m_pPanel->PostMessage(WM_REFILL_COMPONENTS, 0, 0);
    return TRUE;
}
