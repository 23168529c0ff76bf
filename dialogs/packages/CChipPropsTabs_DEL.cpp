// The DELPHI panel: the package page and the grid of the resistor network.
#include "dialogs/packages/CChipPropsTabs_DEL.h"

#include "dialogs/properties/ThermalDialogIds.h"
#include "ui/NumericExchange.h"

#include "objects/packages/CChipObjLayout_DEL.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_SBL.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

namespace
{
using K = EChipFieldKind;
using C = EChipCheck;

/// "Are you sure you want to delete all Items?"
constexpr unsigned int kDeleteAllQuestion = 1236;
/// The in-place list drops this much below its cell.
constexpr int kListDrop = 100;
// Selectable nodes run from 1 to this index. Node 0 is what a new row holds until an end is
// chosen.
constexpr int kLastNode = CChipObjLayout_DEL::kNodeCount - 1;
/// Posted after a refused resistance text went into its cell: the row's text comes back.
constexpr UINT WM_RESET_RESISTANCE_CELL = WM_USER + 0x202;

// Decides whether OnAdd may append another row: both ends must be chosen and the resistance must
// be above zero.
bool IsComplete(const TResistorRecord& record)
{
    return record.nodeA > 0 && record.nodeB > 0 && record.resistance > 0.0;
}

// Exact comparison with 0.0 works because a blank row is created with literal zeros, not with a
// computed value. Such a row is tolerated only at the end of the list.
bool IsEmpty(const TResistorRecord& record)
{
    return record.nodeA == 0 && record.nodeB == 0 && record.resistance == 0.0;
}
} // namespace

// ---- Package -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChipEditPage_DEL_Package, CChipFieldsPage)

namespace
{
/// The fields before the power in the order of the checks: the three sizes.
constexpr std::size_t kSizeFields = 3;
} // namespace

// The binding list is empty because this page moves its values itself in LoadFromLayout and
// SaveToLayout; some of them live in the body's material, not in the layout. The three sizes must
// stay first in the table, as ValidateData splits it at kSizeFields.
CChipEditPage_DEL_Package::CChipEditPage_DEL_Package()
    : CChipFieldsPage(kTemplate,
                      {{IDC_WIDTH, K::Length, C::Positive},
                       {IDC_LENGTH, K::Length, C::Positive},
                       {IDC_THICKNESS, K::Length, C::Positive, true},
                       {IDC_TEMPERATURE, K::Temperature, C::NotNegative},
                       {IDC_DENSITY, K::Density, C::Positive},
                       {IDC_HEAT_CAPACITY, K::HeatCapacity, C::Positive}},
                      {})
{
    AddLabel(IDC_POWER + kLabelOffset, kQuantityPower);
    // A temporary material supplies the default density and heat capacity; the holder releases it
    // when the constructor ends. If it is not of the expected class, 1.0 is used, which still
    // passes the positive check.
    const ObjRefHolder<CModelProps> body(CreateModelProps(0));
    const auto* solid = dynamic_cast<const CProps_SBL*>(body.Get());
    // One start value per field, in the same order as the field table above.
    m_values = {0.027,
                0.027,
                0.003,
                293.15,
                solid ? solid->GetDensity().GetIndependentValue() : 1.0,
                solid ? solid->GetHeatCapacity().GetIndependentValue() : 1.0};
    // The power can be a single value or a table, so it has its own control outside the field
    // table. That is why exchange, validation and enabling each treat it separately below.
    m_power.Attach(this, IDC_POWER, IDC_POWER_TABLE, nullptr, kQuantityPower, 0);
    m_power.BuildMessageMap();
    (void)AddCmdTarget(&m_power);
}

CChipEditPage_DEL_Package::~CChipEditPage_DEL_Package() = default;

BOOL CChipEditPage_DEL_Package::OnInitDialog()
{
    // The power may become a table in transient runs (and always in the library browser).
    if (GetPhysicsSettings().transient)
        m_power.EnableTable(thermal::IDS_TRANSIENT_POWER, thermal::IDS_COLUMN_POWER,
                            thermal::IDS_COLUMN_TIME, thermal::kUnitTime, false);
    return CChipFieldsPage::OnInitDialog();
}

void CChipEditPage_DEL_Package::LoadFromLayout(const CChipObjLayout& layout)
{
    const auto* network = dynamic_cast<const CChipObjLayout_DEL*>(&layout);
    // A layout of another type leaves the page's values as they were.
    if (!network)
        return;
    SetValue(IDC_WIDTH, layout.Width);
    SetValue(IDC_LENGTH, layout.Length);
    SetValue(IDC_THICKNESS, layout.Thickness);
    m_power.m_value.Assign(network->Power);
    SetValue(IDC_TEMPERATURE, network->InitialTemperature);
    // When the body has a material of the expected class, its initial temperature replaces the one
    // just read from the layout.
    if (const auto* body = dynamic_cast<const CProps_SBL*>(network->BodyProps.Get()))
    {
        SetValue(IDC_DENSITY, body->GetDensity().GetIndependentValue());
        SetValue(IDC_HEAT_CAPACITY, body->GetHeatCapacity().GetIndependentValue());
        SetValue(IDC_TEMPERATURE, body->GetInitialTemperature());
    }
    // Loading also works before the window exists: the values wait in the page, and the panel's
    // first UpdateData(FALSE) shows them.
    if (GetSafeHwnd())
        (void)UpdateData(FALSE);
}

bool CChipEditPage_DEL_Package::SaveToLayout(CChipObjLayout& layout)
{
    // Takes the typed values from the controls before anything is read with GetValue; a failed
    // exchange ends the save with the layout untouched.
    if (!UpdateData(TRUE))
        return false;
    auto* network = dynamic_cast<CChipObjLayout_DEL*>(&layout);
    if (!network)
        return false;
    layout.Width = GetValue(IDC_WIDTH);
    layout.Length = GetValue(IDC_LENGTH);
    layout.Thickness = GetValue(IDC_THICKNESS);
    network->InitialTemperature = GetValue(IDC_TEMPERATURE);
    network->Power.Assign(m_power.m_value);
    // A layout without a body material gets a new one, so that the density and heat capacity have
    // somewhere to go.
    if (!network->BodyProps)
        network->BodyProps = ObjRefHolder<CModelProps>(CreateModelProps(0));
    auto* body = dynamic_cast<CProps_SBL*>(network->BodyProps.Get());
    if (!body)
        return false;
    body->GetDensity().SetIndependentValue(GetValue(IDC_DENSITY));
    body->GetHeatCapacity().SetIndependentValue(GetValue(IDC_HEAT_CAPACITY));
    // The temperature is written both to the layout and to the material. LoadFromLayout prefers
    // the material's value, so the two must be kept equal.
    body->SetInitialTemperature(GetValue(IDC_TEMPERATURE));
    return true;
}

void CChipEditPage_DEL_Package::DoDataExchange(CDataExchange* pDX)
{
    CChipFieldsPage::DoDataExchange(pDX);
    // A power that cannot be read fails the whole exchange, which SaveToLayout notices through its
    // UpdateData test.
    if (!m_power.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
}

BOOL CChipEditPage_DEL_Package::ValidateData()
{
    // Checks fields 0 to 2, then the power, then fields 3 to 5, so that the first message concerns
    // the earliest wrong entry in that order.
    if (!ValidateFields(0, kSizeFields))
        return FALSE;
    // Testing the smallest value covers a whole table: entries 5, -2 and 1 are refused because of
    // the -2. Zero power is accepted.
    if (!ValidateGreaterOrEqual(m_power.GetSmallestValue(), 0.0, GetUnitsTable(), kQuantityPower,
                                this, IDC_POWER, false))
        return FALSE;
    return ValidateFields(kSizeFields, m_fields.size());
}

void CChipEditPage_DEL_Package::SetReadOnly(bool readOnly)
{
    CChipFieldsPage::SetReadOnly(readOnly);
    // Without a window there is nothing to enable. The panel calls this again at the end of its
    // OnInitDialog with the state it stored.
    if (!GetSafeHwnd())
        return;
    const TThermalSettings settings = GetPhysicsSettings();
    // The power is editable only when heat transfer is solved; the temperature, density and heat
    // capacity only in transient runs. Read-only overrides both.
    const bool power = !readOnly && settings.heatTransfer;
    m_power.Enable(power ? TRUE : FALSE, TRUE);
    EnableItems({IDC_POWER + kLabelOffset}, power);
    const bool body = !readOnly && settings.transient;
    EnableItems({IDC_TEMPERATURE, IDC_TEMPERATURE + kLabelOffset, IDC_DENSITY,
                 IDC_DENSITY + kLabelOffset, IDC_HEAT_CAPACITY, IDC_HEAT_CAPACITY + kLabelOffset},
                body);
}

// ---- Resistors -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChipEditPage_DEL_Resistors, CChipEditPage)

BEGIN_MESSAGE_MAP(CChipEditPage_DEL_Resistors, CChipEditPage)
    ON_BN_CLICKED(CChipEditPage_DEL_Resistors::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CChipEditPage_DEL_Resistors::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CChipEditPage_DEL_Resistors::IDC_REMOVE_ALL, OnRemoveAll)
    ON_MESSAGE(WM_RESET_RESISTANCE_CELL, OnResetCell)
END_MESSAGE_MAP()

CChipEditPage_DEL_Resistors::CChipEditPage_DEL_Resistors() : CChipEditPage(kTemplate)
{
    // A temporary default layout serves only as the source of the node names, which are indexed by
    // node number.
    const CChipObjLayout_DEL names;
    m_nodeNames = names.GetNodeNames();
    m_resistors.Reserve(16);
    // The grid starts with one blank row to fill in. Loading, removing and clearing restore such a
    // starting row whenever the list becomes empty.
    m_resistors.Add({0, 0, 0.0});
    SetReadOnlyItems({IDC_ADD, IDC_REMOVE, IDC_REMOVE_ALL});
}

CChipEditPage_DEL_Resistors::~CChipEditPage_DEL_Resistors() = default;

BOOL CChipEditPage_DEL_Resistors::OnInitDialog()
{
    // Set before the grid is attached to its control, because its callbacks do nothing useful
    // without the page.
    m_grid.m_pPage = this;
    (void)m_grid.SubclassDlgItem(IDC_GRID, this);
    CChipEditPage::OnInitDialog();
    if (m_grid.GetSafeHwnd())
    {
        m_grid.SetNumberCols(3);
        CRect client;
        m_grid.GetClientRect(&client);
        // The third column takes what the integer division leaves over, so the columns fill the
        // grid exactly: a width of 302 gives 100, 100 and 102.
        const int width = client.Width();
        (void)m_grid.SetColHeading(kNodeI, LoadResStringOr(4912, "Node i"), width / 3);
        (void)m_grid.SetColHeading(kNodeJ, LoadResStringOr(4913, "Node j"), width / 3);
        (void)m_grid.SetColHeading(kResistance, LoadResStringOr(4916, "Resistance (\xC2\xB0" "C/W)"),
                                   width - 2 * (width / 3));
    }
    FillGrid();
    return TRUE;
}

CString CChipEditPage_DEL_Resistors::RowText(int row, int col) const
{
    const TResistorRecord& record = m_resistors[row];
    // Two decimals are for display only; the record keeps the full value, so 0.004 shows as 0.00
    // but is not zero for the checks.
    if (col == kResistance)
        return FormatString("%.2f", record.resistance);
    const int node = col == kNodeI ? record.nodeA : record.nodeB;
    // A node number outside the name list gives an empty text instead of an invalid access.
    return node >= 0 && node < static_cast<int>(m_nodeNames.size())
               ? m_nodeNames[static_cast<std::size_t>(node)]
               : CString();
}

void CChipEditPage_DEL_Resistors::FillGrid()
{
    if (!m_grid.GetSafeHwnd())
        return;
    // Grid rows and list entries share the same index, which the editing methods rely on when they
    // turn a row into a record.
    m_grid.SetNumberRows(m_resistors.GetCount());
    for (int row = 0; row < m_resistors.GetCount(); ++row)
        for (int col = kNodeI; col <= kResistance; ++col)
            (void)m_grid.QuickSetText(col, row, RowText(row, col));
}

void CChipEditPage_DEL_Resistors::DoDataExchange(CDataExchange* pDX)
{
    CChipEditPage::DoDataExchange(pDX);
    // Only the loading direction does anything here. Cell edits go straight into m_resistors
    // through SetNode and SetResistanceText, so there is nothing to collect on save.
    if (!pDX->m_bSaveAndValidate)
        FillGrid();
}

void CChipEditPage_DEL_Resistors::LoadFromLayout(const CChipObjLayout& layout)
{
    const auto* network = dynamic_cast<const CChipObjLayout_DEL*>(&layout);
    if (!network)
        return;
    m_resistors = network->Resistors;
    // An empty list shows one empty row to start from.
    if (m_resistors.IsEmpty())
        m_resistors.Add({0, 0, 0.0});
    FillGrid();
}

BOOL CChipEditPage_DEL_Resistors::ValidateData()
{
    const int count = m_resistors.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const TResistorRecord& record = m_resistors[i];
        const bool complete = record.nodeA != 0 && record.nodeB != 0 && record.resistance != 0.0;
        // Only the last row may be blank. {1,2,5.0},{0,0,0} passes, while {1,2,5.0},{3,0,0} fails
        // because its last row is half filled, and a blank row between two filled ones fails too.
        // A single blank row passes and stands for an empty network.
        if (!complete && !(i == count - 1 && IsEmpty(record)))
            return FALSE;
    }
    return TRUE;
}

bool CChipEditPage_DEL_Resistors::SaveToLayout(CChipObjLayout& layout)
{
    auto* network = dynamic_cast<CChipObjLayout_DEL*>(&layout);
    // The type test, the exchange and the row checks all come before the layout is changed, so a
    // refusal leaves its resistor list as it was.
    if (!network || !UpdateData(TRUE) || !ValidateData())
        return false;
    Array<TResistorRecord> list = m_resistors;
    // The trailing blank row is only an aid for typing and does not go into the layout.
    if (!list.IsEmpty() && IsEmpty(list[list.GetCount() - 1]))
        list.RemoveAt(list.GetCount() - 1);
    network->Resistors = list;
    return true;
}

std::vector<int> CChipEditPage_DEL_Resistors::NodeChoices(int row, int col) const
{
    std::vector<int> nodes;
    if (row < 0 || row >= m_resistors.GetCount() || col == kResistance)
        return nodes;
    const TResistorRecord& record = m_resistors[row];
    // The node at the other end is left out, so a resistor cannot join a node to itself. While
    // that end is still 0, nothing is excluded.
    const int other = col == kNodeI ? record.nodeB : record.nodeA;
    for (int node = 1; node <= kLastNode; ++node)
        if (node != other)
            nodes.push_back(node);
    return nodes;
}

bool CChipEditPage_DEL_Resistors::SetNode(int row, int col, int node)
{
    // Repeats the limits of NodeChoices, so a call that does not come from the drop-down list is
    // held to the same rules.
    if (IsReadOnly() || row < 0 || row >= m_resistors.GetCount() || col == kResistance ||
        node < 1 || node > kLastNode)
        return false;
    TResistorRecord& record = m_resistors[row];
    // A node already used at the other end is refused and the record stays unchanged.
    if ((col == kNodeI ? record.nodeB : record.nodeA) == node)
        return false;
    (col == kNodeI ? record.nodeA : record.nodeB) = node;
    if (m_grid.GetSafeHwnd())
        (void)m_grid.QuickSetText(col, row, RowText(row, col));
    return true;
}

bool CChipEditPage_DEL_Resistors::SetResistanceText(int row, const CString& text)
{
    if (IsReadOnly() || row < 0 || row >= m_resistors.GetCount())
        return false;
    double value = 0.0;
    // The record changes only if the text parses as a number. The cell is then rewritten from the
    // record either way, so an accepted "5" becomes "5.00".
    const bool taken = ParseDouble(text.GetString(), value) != FALSE;
    if (taken)
        m_resistors[row].resistance = value;
    // A text that is no number gives the cell its old text back.
    if (m_grid.GetSafeHwnd())
        (void)m_grid.QuickSetText(kResistance, row, RowText(row, kResistance));
    return taken;
}

void CChipEditPage_DEL_Resistors::OnAdd()
{
    if (IsReadOnly())
        return;
    // An incomplete last row blocks further rows.
    if (m_resistors.IsEmpty() || IsComplete(m_resistors[m_resistors.GetCount() - 1]))
    {
        m_resistors.Add({0, 0, 0.0});
        FillGrid();
    }
    // The cursor moves to the last row even when no row was added, which takes the user to the
    // unfinished row that blocks a new one.
    if (m_grid.GetSafeHwnd())
        (void)m_grid.GotoCell(kNodeI, m_resistors.GetCount() - 1);
}

void CChipEditPage_DEL_Resistors::OnRemove()
{
    if (IsReadOnly())
        return;
    // The rows of the block (or the current row; the last row without a grid), from the
    // bottom up; a row without its first node stays.
    int first = m_resistors.GetCount() - 1;
    int last = first;
    // With a grid but no selected range, both bounds become -1 and the loop below removes nothing.
    if (m_grid.GetSafeHwnd() && !m_grid.GetSelectedRange(nullptr, &first, nullptr, &last))
        first = last = -1;
    bool removed = false;
    // Working upwards keeps the remaining indexes valid: removing row 3 does not shift rows 2 and
    // 1. The start is capped at the last record in case the block reaches further.
    for (int row = std::min(last, m_resistors.GetCount() - 1); row >= 0 && row >= first; --row)
    {
        if (RowText(row, kNodeI).IsEmpty())
            continue;
        m_resistors.RemoveAt(row);
        removed = true;
    }
    if (removed)
    {
        if (m_grid.GetSafeHwnd())
            m_grid.ClearSelection();
        FillGrid();
    }
    // Ensures that a row to type in follows the removal: a blank one is added if the list is empty
    // or its last row is complete, otherwise the cursor goes to the unfinished row.
    OnAdd();
}

void CChipEditPage_DEL_Resistors::OnRemoveAll()
{
    if (IsReadOnly() || AfxMessageBox(kDeleteAllQuestion, MB_YESNO) != IDYES)
        return;
    // The emptied list makes the OnAdd call below append a fresh blank row.
    m_resistors = Array<TResistorRecord>();
    FillGrid();
    OnAdd();
}

bool CChipEditPage_DEL_Resistors::StartCellEdit(UINT key)
{
    if (IsReadOnly() || !m_grid.GetSafeHwnd())
        return false;
    const int col = m_grid.GetCurrentCol();
    const int row = m_grid.GetCurrentRow();
    if (row < 0 || row >= m_resistors.GetCount())
        return false;
    // The resistance is typed as text in the cell; the two node columns get a drop-down list
    // instead.
    if (col == kResistance)
        return m_grid.StartTextEdit(key) != FALSE;
    CRect cell;
    if (!m_grid.GetCellRect(col, row, &cell))
        return false;
    // A combo box's rectangle includes its dropped-down part, so the cell is extended downwards to
    // give the list room.
    cell.bottom += kListDrop;
    CInPlaceComboBox* list = CInPlaceComboBox::CreateInCell(&m_grid, cell, this);
    if (!list)
        return false;
    // Kept in step with the list entries so that a selection index can be turned back into a node.
    // If the other end is node 2, the entries are 1, 3, 4 and so on, and index 1 means node 3.
    m_comboNodes = NodeChoices(row, col);
    const int current = col == kNodeI ? m_resistors[row].nodeA : m_resistors[row].nodeB;
    for (std::size_t i = 0; i < m_comboNodes.size(); ++i)
    {
        (void)list->AddString(m_nodeNames[static_cast<std::size_t>(m_comboNodes[i])]);
        if (m_comboNodes[i] == current)
            (void)list->SetCurSel(static_cast<int>(i));
    }
    // The choice arrives later in OnEditEnd, so the cell being edited is remembered here, before
    // the list takes the focus.
    m_nComboRow = row;
    m_nComboCol = col;
    list->SetFocus();
    return true;
}

BOOL CChipEditPage_DEL_Resistors::OnEditEnd(int reason, CInPlaceComboBox* editor)
{
    const int row = m_nComboRow;
    // Cleared at once, so a further end notification for the same edit finds no row and changes
    // nothing.
    m_nComboRow = -1;
    if (reason == kEditEndEscape || row < 0 || !editor)
        return TRUE;
    const int chosen = editor->GetSelection();
    // No selection gives a negative index, and the node then stays as it was.
    if (chosen >= 0 && chosen < static_cast<int>(m_comboNodes.size()))
        (void)SetNode(row, m_nComboCol, m_comboNodes[static_cast<std::size_t>(chosen)]);
    return TRUE;
}

LRESULT CChipEditPage_DEL_Resistors::OnResetCell(WPARAM wParam, LPARAM /*lParam*/)
{
    const int row = static_cast<int>(wParam);
    // The message was posted, so the row may have been removed in the meantime; the index is
    // checked again before use.
    if (m_grid.GetSafeHwnd() && row >= 0 && row < m_resistors.GetCount())
        (void)m_grid.QuickSetText(kResistance, row, RowText(row, kResistance));
    return 0;
}

BOOL CChipEditPage_DEL_Resistors::CGrid::StartEdit(UINT key)
{
    // The page decides how a cell is edited, since it owns the records and the read-only state.
    return m_pPage && m_pPage->StartCellEdit(key) ? TRUE : FALSE;
}

BOOL CChipEditPage_DEL_Resistors::CGrid::OnEditFinish(int col, int row, const CString& text,
                                                     BOOL cancelled)
{
    // The grid writes the typed text into the cell after this: a refused text is put right
    // once it has.
    if (!cancelled && m_pPage && col == kResistance && !m_pPage->SetResistanceText(row, text))
        m_pPage->PostMessage(WM_RESET_RESISTANCE_CELL, static_cast<WPARAM>(row), 0);
    // TRUE is returned for a refused text as well; the posted message puts the cell right
    // afterwards.
    return TRUE;
}

void CChipEditPage_DEL_Resistors::CGrid::OnGridKeyDown(UINT* vcKey)
{
    // Both pointers are needed: the page carries out the command, and the key is written back as 0
    // to mark it as handled.
    if (!m_pPage || !vcKey)
        return;
    switch (*vcKey)
    {
    case VK_RETURN:
    case VK_INSERT:
        // Enter adds a row just as Insert does, and the grid's own handling of the key is skipped.
        m_pPage->OnAdd();
        *vcKey = 0;
        return;
    case VK_DELETE:
        m_pPage->OnRemove();
        *vcKey = 0;
        return;
    default:
        // Other keys, such as the arrows, keep the grid's normal behaviour.
        CMyUG::OnGridKeyDown(vcKey);
        return;
    }
}

// ---- Panel ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChipPropsTabs_DEL, CChipPropsTabs)

int CChipPropsTabs_DEL::s_nRememberedPage = 0;

// No cross-page check is added, so validation consists of the two pages' own checks. Each page
// also tests the layout's type itself when saving, so the panel does not repeat that test.
CChipPropsTabs_DEL::CChipPropsTabs_DEL(IModelDocument* document)
    : CChipPropsTabs(document, s_nRememberedPage)
{
    AddPage(std::make_unique<CChipEditPage_DEL_Package>(), 4932, "Package");
    AddPage(std::make_unique<CChipEditPage_DEL_Resistors>(), 4905, "Resistors Network");
}
