// CToolbarConfigDlg: the list of a toolbar's buttons with check marks, and what Reset and
// Cancel put back.
#include "app/frame/CToolbarConfigDlg.h"

#include "app/frame/AppDialogIds.h"
#include "app/frame/IToolBarSet.h"

#include "platform/CStringTable.h"
#include "platform/window/DDX.h"
#include "platform/window/IWindowHost.h"

namespace
{
// The mark is held in the item's state-image bits: image 1 is the empty box and image 2 the ticked
// one, so the two values are 0x1000 and 0x2000.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr int kDialogFrame = 3;

/// A command's tool tip: its string-table text after the line break.
CString ToolTipOf(UINT command)
{
    // A text such as "Opens a project\nOpen" yields "Open"; a text without a line break yields an
    // empty string, which leaves the row without a label.
    const CString text = LoadResString(command);
    const int lineBreak = text.Find('\n');
    return lineBreak < 0 ? CString() : text.Mid(lineBreak + 1);
}
} // namespace

BEGIN_MESSAGE_MAP(CToolbarConfigDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TOOLBAR_BUTTONS, OnItemChanged)
    ON_BN_CLICKED(IDC_TOOLBAR_RESET, OnReset)
END_MESSAGE_MAP()

CToolbarConfigDlg::CToolbarConfigDlg(IToolBarSet& toolbars, int bar, CWnd* pParentWnd)
    : CDialog(IDD_TOOLBAR_CONFIG, pParentWnd), m_toolbars(toolbars), m_bar(bar)
{
}

void CToolbarConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TOOLBAR_BUTTONS, m_list);
}

bool CToolbarConfigDlg::IsItemChecked(int item) const
{
    return m_list.GetItemState(item, LVIS_STATEIMAGEMASK) == kChecked;
}

void CToolbarConfigDlg::SetItemChecked(int item, bool checked)
{
    m_list.SetItemState(item, checked ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

BOOL CToolbarConfigDlg::OnInitDialog()
{
    // The base call comes first because its data exchange attaches m_list, which the steps below
    // use.
    CDialog::OnInitDialog();
    CString title = GetWindowText();
    title.Replace("%s", m_toolbars.GetToolBarName(m_bar).GetString());
    SetWindowText(title);

    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    CRect client;
    m_list.GetClientRect(&client);
    // As wide as the list less a vertical scroll bar (as wide as a horizontal one is high)
    // and a dialog frame.
    m_list.InsertColumn(0, CString(), LVCFMT_LEFT,
                        client.Width() - GetSystemMetrics(SM_CYHSCROLL) - kDialogFrame);

    // Inserting items and setting marks raise LVN_ITEMCHANGED; while this flag is set
    // OnItemChanged ignores them, so filling the list never writes back to the toolbar.
    m_bFilling = true;
    m_items.clear();
    for (int index = 0; index < m_toolbars.GetButtonCount(m_bar); ++index)
    {
        const TToolBarButtonInfo button = m_toolbars.GetButton(m_bar, index);
        // Skipped buttons make list positions differ from button indices: with a separator at
        // index 1, button 2 becomes item 1. m_items therefore gets one entry per inserted row, in
        // the same order, to lead back to the button.
        if (button.separator || button.command == 0 ||
            m_toolbars.IsCommandRemoved(m_bar, button.command))
            continue;
        // An image set by the user, 0 or above, takes precedence over the button's own.
        const int item = m_list.InsertItem(m_list.GetItemCount(), ToolTipOf(button.command),
                                           button.userImage >= 0 ? button.userImage : button.image);
        SetItemChecked(item, button.visible);
        m_items.push_back({index, button.command, button.visible});
    }
    m_bFilling = false;
    return TRUE;
}

void CToolbarConfigDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // A notification may carry item -1, meaning all items, which must not index m_items.
    if (m_bFilling || info->iItem < 0 || info->iItem >= static_cast<int>(m_items.size()))
        return;
    if ((info->uChanged & LVIF_STATE) == 0)
        return;
    const TItem& item = m_items[static_cast<std::size_t>(info->iItem)];
    // Selection and focus changes arrive as state changes too. Comparing the mark with the
    // button's present visibility lets them pass without a needless layout.
    const bool checked = IsItemChecked(info->iItem);
    if (m_toolbars.GetButton(m_bar, item.button).visible != checked)
    {
        m_toolbars.SetButtonVisible(m_bar, item.button, checked);
        m_toolbars.RecalcLayout(m_bar);
    }
}

void CToolbarConfigDlg::ShowVisibility()
{
    m_bFilling = true;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        SetItemChecked(static_cast<int>(i), m_toolbars.GetButton(m_bar, m_items[i].button).visible);
    m_bFilling = false;
}

void CToolbarConfigDlg::OnReset()
{
    // m_items keeps the visibility from the opening, so Cancel still undoes a Reset.
    m_toolbars.ResetToolBar(m_bar);
    ShowVisibility();
}

void CToolbarConfigDlg::OnCancel()
{
    // Marks took effect as they were clicked, so cancelling has to write the old values back; the
    // layout is recalculated once, after the last button.
    for (const TItem& item : m_items)
        m_toolbars.SetButtonVisible(m_bar, item.button, item.visibleAtOpening);
    m_toolbars.RecalcLayout(m_bar);
    CDialog::OnCancel();
}
