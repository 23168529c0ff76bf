// The Find Object dialog.
#include "dialogs/editing/CFindObjectDlg.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/window/CClientDC.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>

namespace
{
/// Room the list keeps beside its column, and the margin a widened column gets.
constexpr int kListMargin = 5;
constexpr int kTextMargin = 10;
} // namespace

// All three mode combos share one handler, because the enabling is worked out afresh from all of
// them each time.
BEGIN_MESSAGE_MAP(CFindObjectDlg, CDialog)
    ON_BN_CLICKED(IDC_FIND, OnFind)
    ON_BN_CLICKED(IDC_SELECT_FOUND, OnSelectFound)
    ON_CBN_SELCHANGE(IDC_NAME_MODE, OnModeChanged)
    ON_CBN_SELCHANGE(IDC_TYPE_MODE, OnModeChanged)
    ON_CBN_SELCHANGE(IDC_POWER_MODE, OnModeChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RESULTS, OnResultChanged)
END_MESSAGE_MAP()

CFindObjectDlg::CFindObjectDlg(CSorvikDoc* document, CWnd* parent)
    : CDialog(IDD, parent), m_pDocument(document),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CFindObjectDlg::~CFindObjectDlg() = default;

// The width the single column needs to fill the list. OnInitDialog uses it for the first layout,
// and OnFind to undo the widening of the previous search.
int CFindObjectDlg::ListWidth() const
{
    CRect client;
    m_results.GetClientRect(&client);
    return client.Width() - kListMargin;
}

BOOL CFindObjectDlg::OnInitDialog()
{
    if (m_pUnits)
        if (const TQuantityDef* power = m_pUnits->GetQuantity(kQuantityPower))
            if (const TUnitDef* unit = power->GetUnit(power->GetSelectedIndex()))
            {
                // The label's own text is the template: its "%s" gives way to the name of the
                // power unit now selected. Without a units table the label stays as the resource
                // has it.
                CString label = GetDlgItemText(IDC_POWER_UNIT);
                label.Replace("%s", unit->GetName());
                SetDlgItemText(IDC_POWER_UNIT, label);
            }
    // The saved settings must be in place before the base OnInitDialog, whose data exchange shows
    // them in the controls.
    m_settings = CFindObjectSearch::GetSavedSettings();
    (void)m_results.SubclassDlgItem(IDC_RESULTS, this);
    (void)m_types.SubclassDlgItem(IDC_TYPE, this);
    m_results.SetExtendedStyle(m_results.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_results.InsertColumn(0, "", LVCFMT_LEFT, ListWidth());
    // The type combo is filled before the exchange as well, since the saved type is selected there
    // by its item value.
    for (const TFindTypeEntry& entry : CFindObjectSearch::GetTypeEntries())
        (void)ComboAddItem(m_types.GetSafeHwnd(), entry.text, entry.value);
    CDialog::OnInitDialog();
    // This reads the combos' current selections, so it has to follow the exchange that sets them.
    UpdateEnabling();
    (void)m_types.SelectString(-1, kStartType);
    FocusDlgItem(GetSafeHwnd(), IDC_TEXT);
    // FALSE keeps the focus just given to the text field; TRUE would let the dialog manager choose
    // the control.
    return FALSE;
}

void CFindObjectDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_NAME_MODE, m_settings.nameMode);
    DDX_Text(pDX, IDC_TEXT, m_settings.text);
    DDX_Check(pDX, IDC_CASE, m_settings.caseSensitive);
    DDX_CBIndex(pDX, IDC_TYPE_MODE, m_settings.typeMode);
    if (pDX->m_bSaveAndValidate)
        m_settings.type = static_cast<std::uint32_t>(ComboGetSelData(m_types.GetSafeHwnd()));
    else
        (void)ComboSelectByData(m_types.GetSafeHwnd(), m_settings.type);
    DDX_CBIndex(pDX, IDC_POWER_MODE, m_settings.powerMode);
    DDX_UnitDouble(pDX, IDC_THRESHOLD, m_settings.threshold, m_pUnits, kQuantityPower, false);
    DDX_Check(pDX, IDC_SELECT_FOUND, m_settings.selectFound);
    // Every completed read of the controls updates the process-wide set, so Find and the mark
    // check box save the entries too, without the dialog being closed.
    if (pDX->m_bSaveAndValidate)
        CFindObjectSearch::GetSavedSettings() = m_settings;
}

void CFindObjectDlg::UpdateEnabling()
{
    const HWND dialog = GetSafeHwnd();
    // CB_GETCURSEL gives -1 when nothing is selected. The tests below then treat the mode like
    // "ignore" and disable its fields.
    const int nameMode = static_cast<int>(SendDlgItemMessage(IDC_NAME_MODE, CB_GETCURSEL, 0, 0));
    const int typeMode = static_cast<int>(SendDlgItemMessage(IDC_TYPE_MODE, CB_GETCURSEL, 0, 0));
    const int powerMode = static_cast<int>(SendDlgItemMessage(IDC_POWER_MODE, CB_GETCURSEL, 0, 0));
    EnableDlgItem(dialog, IDC_TEXT, nameMode > 0);
    EnableDlgItem(dialog, IDC_CASE, nameMode > 0);
    EnableDlgItem(dialog, IDC_TYPE, typeMode > 0);
    // Just the modes 3 (greater) and 4 (less) compare with the threshold; non-zero and zero need
    // no number.
    EnableDlgItem(dialog, IDC_THRESHOLD, powerMode == 3 || powerMode == 4);
}

void CFindObjectDlg::OnModeChanged()
{
    UpdateEnabling();
}

void CFindObjectDlg::OnFind()
{
    if (!UpdateData(TRUE))
        return;
    // Emptying and filling the list raises item notifications. While this flag is set
    // OnResultChanged ignores them, so a search does not change the current object.
    m_bFilling = true;
    m_results.DeleteAllItems();
    // The rows' item data index this vector, so the two are emptied together. The nodes are
    // borrowed from the document, and clearing deletes none of them.
    m_found.clear();
    (void)m_results.SetColumnWidth(0, ListWidth());
    if (m_pDocument)
    {
        const CFindObjectSearch search(m_settings, m_pDocument->IsTransient());
        CClientDC dc(&m_results);
        const CNodeObj* modelRoot = m_pDocument->GetModelRoot();
        auto found = [&](CNodeObj& node, const CString& path)
        {
            const int row = m_results.InsertItem(m_results.GetItemCount(), path);
            if (row < 0)
                return;
            // The node is stored only once its row exists, and the row keeps the node's index as
            // item data. GetResultNode therefore finds the node whatever order the rows are shown
            // in.
            m_found.push_back(&node);
            (void)m_results.SetItemData(row, static_cast<DWORD_PTR>(m_found.size() - 1));
            // The column grows to the widest path: a path 400 pixels wide asks for 410, and a
            // narrower one after it changes nothing.
            const int width = static_cast<int>(dc.GetTextExtent(path).cx) + kTextMargin;
            if (width > m_results.GetColumnWidth(0))
                (void)m_results.SetColumnWidth(0, width);
        };
        for (CNodeObj* root : {static_cast<CNodeObj*>(m_pDocument->GetModelRoot()),
                               static_cast<CNodeObj*>(m_pDocument->GetComponentsRoot()),
                               m_pDocument->GetObjLibRoot()})
            search.Search(root, modelRoot, found);
    }
    m_bFilling = false;
    SetDlgItemText(IDC_COUNT, FormatString("%d", m_results.GetItemCount()));
    // With the box off and untouched since opening, a search leaves the selection alone. Once the
    // box has been clicked, a search with it off also clears the mark from what it finds.
    if (m_settings.selectFound || m_bSelectToggled)
        MarkFound();
}

void CFindObjectDlg::MarkFound()
{
    if (!m_pDocument)
        return;
    for (CNodeObj* node : m_found)
    {
        const bool marked = node->HasFlags(NODE_SELECTED);
        // A node already in the wanted state is skipped: box on (1) and marked (1), or box off (0)
        // and unmarked (0).
        if (m_settings.selectFound == (marked ? 1 : 0))
            continue;
        const std::uint32_t mark = NODE_SELECTED;
        node->ModifyFlags(m_settings.selectFound ? mark : 0u, m_settings.selectFound ? 0u : mark);
    }
    // One update after the loop serves all the nodes, rather than one for each changed node.
    m_pDocument->NotifyUpdate(nullptr, kHintAppearance, nullptr);
}

void CFindObjectDlg::OnSelectFound()
{
    // Set before the controls are read, so the click counts for later searches even if another
    // field fails its check now.
    m_bSelectToggled = true;
    if (UpdateData(TRUE))
        MarkFound();
}

CNodeObj* CFindObjectDlg::GetResultNode(int row) const
{
    if (row < 0 || row >= m_results.GetItemCount())
        return nullptr;
    // The item data is checked against the vector before use, so an index outside it gives null
    // like a bad row does.
    const DWORD_PTR index = m_results.GetItemData(row);
    return index < m_found.size() ? m_found[index] : nullptr;
}

void CFindObjectDlg::OnResultChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (m_bFilling || !m_pDocument || !change)
        return;
    const UINT state = LVIS_FOCUSED | LVIS_SELECTED;
    // Only a row that gains focus or selection goes on. A change from 0 to focused and selected
    // passes; a row losing both has a new state of 0 and stops here, as does a change that leaves
    // both bits as they were.
    if (!(change->uNewState & state) || (change->uOldState & state) == (change->uNewState & state))
        return;
    if (CNodeObj* node = GetResultNode(change->iItem))
        (void)m_pDocument->SetCurrentObject(node, true, true, true);
}
