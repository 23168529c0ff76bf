// The grid pages' shared keys, list editing and cell reading.
#include "dialogs/datacenter/CEquipmentGridPage.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"

#include "foundation/CUnitsTable.h"

#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CDialog.h"

#include <algorithm>

// Runs an equipment page built around one grid, turning keys, clicks and buttons into edits of a
// list of records. The records belong to the derived page, which adds, removes, counts and draws
// them when asked; this class decides when that happens. Text cells are edited in the grid itself,
// cells with fixed choices through a combo box laid over them. Changes go to the records as each
// edit ends, and the grid is then redrawn from them.
IMPLEMENT_DYNAMIC(CEquipmentGridPage, CCoolMdlPage)

BEGIN_MESSAGE_MAP(CEquipmentGridPage, CCoolMdlPage)
    ON_MESSAGE(kRefreshGridMessage, OnRefreshGrid)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CEquipmentGridPage::CEquipmentGridPage(UINT templateId, IModelDocument* document, CDialog* dialog,
                                       int gridId, int firstButton, int lastButton)
    : CCoolMdlPage(templateId), m_pDocument(document), m_pDialog(dialog), m_nGridId(gridId),
      m_nFirstButton(firstButton), m_nLastButton(lastButton)
{
}

CEquipmentGridPage::~CEquipmentGridPage() = default;

BOOL CEquipmentGridPage::OnInitDialog()
{
    // The helper and the sink are in place before the base class runs, so the grid already has
    // both when it is first filled.
    m_grid.SetHelper(this);
    m_grid.SetEditSink(this);
    (void)m_grid.SubclassDlgItem(m_nGridId, this);
    return CCoolMdlPage::OnInitDialog();
}

void CEquipmentGridPage::OpenCellList(int col, int row, const std::vector<CString>& texts,
                                      int selection)
{
    CRect rect;
    // Only one list can be open at a time; a second request is ignored until OnEditEnd has cleared
    // m_pCombo.
    if (m_pCombo || !m_grid.GetCellRect(col, row, &rect))
        return;
    // A combo box's height includes its dropped list, so the cell's rectangle is extended to give
    // the list room.
    rect.bottom += 100;
    // The combo box is a child of the page, not of the grid, so the cell's position is converted
    // by way of the screen.
    m_grid.ClientToScreen(&rect);
    ScreenToClient(&rect);
    m_pCombo = CInPlaceComboBox::CreateInCell(this, rect, this);
    if (!m_pCombo)
        return;
    m_comboCol = col;
    m_comboRow = row;
    for (size_t k = 0; k < texts.size(); ++k)
    {
        const int item = m_pCombo->AddString(texts[k]);
        // Each entry carries its index in `texts`, so OnEditEnd reports the right choice wherever
        // the combo box placed the string.
        m_pCombo->SetItemData(item, static_cast<DWORD_PTR>(k));
    }
    m_pCombo->SetCurSel(selection);
    m_pCombo->SetFocus();
}

BOOL CEquipmentGridPage::OnEditEnd(int reason, CInPlaceComboBox* editor)
{
    if (editor != m_pCombo)
        return FALSE;
    // Cleared before the choice is handled, so OnComboEditEnd can open another list and a late
    // second notice from this editor is turned away above.
    m_pCombo = nullptr;
    const int selection = editor->GetSelection();
    // Leaving the list counts as accepting it, just like Enter. Any other ending, or no selection,
    // drops the choice.
    if ((reason == kEditEndFocusLost || reason == kEditEndEnter) && selection >= 0)
        OnComboEditEnd(m_comboCol, m_comboRow, static_cast<int>(editor->GetItemData(selection)));
    // After a loss of focus the user is already elsewhere, and pulling the focus back to the grid
    // would undo that.
    if (reason != kEditEndFocusLost && m_grid.GetSafeHwnd())
        m_grid.SetFocus();
    return TRUE;
}

void CEquipmentGridPage::MarkModified()
{
    // A null document, or one of another class, is passed over silently.
    if (auto* doc = dynamic_cast<CSorvikDoc*>(m_pDocument))
        doc->SetModifiedFlag(TRUE);
}

// Reads a typed number into the program's own units; `value` changes only on success. The sign is
// tested after the conversion, so the limit of zero applies to the stored value and not to the
// displayed one. Zero is accepted.
bool CEquipmentGridPage::ReadCellNumber(const CString& text, int quantity, bool isDelta,
                                        double& value)
{
    const CUnitsTable* units = GetUnitsTable();
    double typed = 0.0;
    if (!ParseFieldText(text.GetString(), typed, false))
    {
        WarnAndFocusItem(GetSafeHwnd(), IDS_ENTER_NUMBER, m_nGridId, false);
        return false;
    }
    if (units)
        typed = units->FromDisplay(quantity, typed, isDelta);
    if (typed < 0.0)
    {
        ReportLimitViolation(0.0, units, quantity, this, m_nGridId, IDS_ENTER_GREATER_OR_EQUAL,
                             isDelta);
        return false;
    }
    value = typed;
    return true;
}

void CEquipmentGridPage::DoDataExchange(CDataExchange* pDX)
{
    // Only the showing direction does anything, since edits were stored as they ended.
    if (!pDX->m_bSaveAndValidate)
        RefreshGrid();
}

void CEquipmentGridPage::ShowRecordsFromTop()
{
    RefreshGrid();
    if (m_grid.GetSafeHwnd() && m_grid.GetNumberRows() > 0)
        (void)m_grid.GotoCell(0, 0);
}

void CEquipmentGridPage::GoToLastRow()
{
    if (m_grid.GetSafeHwnd() && GetRecordCount() > 0)
        (void)m_grid.GotoCell(0, GetRecordCount() - 1);
}

void CEquipmentGridPage::RemoveSelectedRows()
{
    int first = -1;
    int last = -1;
    if (!m_grid.GetSafeHwnd() || !m_grid.GetSelectedRange(nullptr, &first, nullptr, &last))
        return;
    // From the bottom up, so the rows still to remove keep their indices.
    bool removed = false;
    // The grid may have rows beyond the last record, so the start is cut to the records. With rows
    // 2 to 4 selected and 4 records, it starts at 3 and removes 3, then 2.
    for (int row = std::min(last, GetRecordCount() - 1); row >= first; --row)
    {
        RemoveRecord(row);
        removed = true;
    }
    if (!removed)
        return;
    m_grid.ClearSelection();
    RefreshGrid();
}

void CEquipmentGridPage::RemoveAllRows()
{
    if (AfxMessageBox(dc::IDS_DELETE_ALL, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RemoveAllRecords();
    // A new row is asked for at once, so the user can go on typing after clearing the list.
    AddRow();
    if (m_grid.GetSafeHwnd())
        m_grid.SetFocus();
}

void CEquipmentGridPage::RefreshAfterEdit()
{
    if (GetSafeHwnd())
        PostMessage(kRefreshGridMessage);
}

LRESULT CEquipmentGridPage::OnRefreshGrid(WPARAM, LPARAM)
{
    RefreshGrid();
    return 0;
}

void CEquipmentGridPage::OnAdd()
{
    AddRow();
    if (m_grid.GetSafeHwnd())
        m_grid.SetFocus();
}

void CEquipmentGridPage::OnRemove()
{
    RemoveSelectedRows();
    if (m_grid.GetSafeHwnd())
        m_grid.SetFocus();
}

void CEquipmentGridPage::OnSetFocus(CWnd* /*pOldWnd*/)
{
    if (m_grid.GetSafeHwnd())
        m_grid.SetFocus();
}

void CEquipmentGridPage::OnClick(const CGridClick& /*click*/)
{
}

void CEquipmentGridPage::OnDoubleClick(const CGridClick& /*click*/)
{
    StartCellEdit(0);
}

void CEquipmentGridPage::OnKeyDown(UINT* vcKey)
{
    // A handled key is set to 0, which leaves the grid no key to act on; other keys pass through
    // unchanged.
    switch (*vcKey)
    {
    case VK_F2:
        StartCellEdit(0);
        *vcKey = 0;
        break;
    case VK_RETURN:
    case VK_INSERT:
        AddRow();
        *vcKey = 0;
        break;
    case VK_DELETE:
        RemoveSelectedRows();
        *vcKey = 0;
        break;
    case VK_ESCAPE:
        // The grid has the focus, so the page passes Esc on as Cancel. It is posted rather than
        // sent, so this handler returns before the dialog closes.
        if (m_pDialog && m_pDialog->GetSafeHwnd())
            m_pDialog->PostMessage(WM_COMMAND, IDCANCEL);
        *vcKey = 0;
        break;
    default:
        break;
    }
}

// A printable ASCII character, 0x20 to 0x7E, starts an edit and is handed over as its first
// character, where F2 and a double click pass 0 for none.
void CEquipmentGridPage::OnCharDown(UINT* vcKey)
{
    if (*vcKey >= 0x20 && *vcKey < 0x7F)
    {
        StartCellEdit(*vcKey);
        *vcKey = 0;
    }
}

void CEquipmentGridPage::OnCellChange(const CGridCellChange& /*change*/)
{
}

// Tab leaves the grid for the page's buttons: backwards to the last, forwards to the first. If the
// button does not exist, the focus stays.
void CEquipmentGridPage::OnTabBackward()
{
    if (CWnd* item = GetDlgItem(m_nLastButton))
        GotoDlgCtrl(item);
}

void CEquipmentGridPage::OnTabForward()
{
    if (CWnd* item = GetDlgItem(m_nFirstButton))
        GotoDlgCtrl(item);
}
