// CSelectServerDlg: the list is filled from a search; the check marks edit the working copies
// of the two lists, which only OK writes back.
#include "solver/CSelectServerDlg.h"

#include "solver/run/SolverServers.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/DDX.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>

namespace
{
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT IDS_ENTER_SERVER_NAME = 1407;
constexpr UINT IDS_CANNOT_CREATE_STARTER = 1346;
constexpr UINT IDS_NAME_RESOLVED = 1347;

/// A typed server without its kind is a computer reached through the secure shell.
CString WithKind(const CString& typed)
{
    const std::string text = typed.GetString();
    if (text.rfind(kSshServerPrefix, 0) == 0 || text.rfind(kSlurmServerPrefix, 0) == 0)
        return typed;
    return (kSshServerPrefix + text).c_str();
}

CString Filled(UINT id, const std::string& value)
{
    CString text = LoadResString(id);
    text.Replace("%s", value.c_str());
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CSelectServerDlg, CDialog)
    ON_BN_CLICKED(IDC_SERVER_ADD, OnAdd)
    ON_BN_CLICKED(IDC_SERVER_RESCAN, OnRescan)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SERVER_LIST, OnItemChanged)
END_MESSAGE_MAP()

CSelectServerDlg::CSelectServerDlg(const TServerLists& lists, CWnd* pOwner)
    : CDialog(IDD_SELECT_SERVER, pOwner), m_lists(lists)
{
}

void CSelectServerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SERVER_LIST, m_list);
    if (pDX->m_bSaveAndValidate)
    {
        *m_lists.excluded = m_excluded;
        *m_lists.added = m_added;
    }
    else
    {
        m_excluded = *m_lists.excluded;
        m_added = *m_lists.added;
    }
}

bool CSelectServerDlg::IsItemChecked(int item) const
{
    return m_list.GetItemState(item, LVIS_STATEIMAGEMASK) == kChecked;
}

void CSelectServerDlg::SetItemChecked(int item, bool checked)
{
    m_list.SetItemState(item, checked ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

BOOL CSelectServerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, CString(), LVCFMT_LEFT, client.Width() - GetSystemMetrics(SM_CYHSCROLL));
    OnRescan();
    return TRUE;
}

void CSelectServerDlg::InsertChecked(const CString& name)
{
    const int item = m_list.InsertItem(0, name);
    SetItemChecked(item, true);
}

void CSelectServerDlg::OnRescan()
{
    CWaitCursor wait;
    std::vector<CString> found;
    // A failed search leaves the list as it was.
    if (!FindSolverServers(found))
        return;
    m_bFilling = true;
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    for (const CString& name : found)
        InsertChecked(name);
    for (const CString& name : m_excluded)
    {
        for (int item = 0; item < m_list.GetItemCount(); ++item)
        {
            if (m_list.GetItemText(item, 0) == name)
                SetItemChecked(item, false);
        }
    }
    for (const CString& name : m_added)
        InsertChecked(name);
    m_list.SetRedraw(TRUE);
    m_bFilling = false;
}

void CSelectServerDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Only a change of the check mark edits the lists: a selection change is no decision, and
    // counting it would exclude a server the user only clicked on.
    if (m_bFilling || info->iItem < 0 || info->iItem >= m_list.GetItemCount() ||
        (info->uChanged & LVIF_STATE) == 0 ||
        ((info->uNewState ^ info->uOldState) & LVIS_STATEIMAGEMASK) == 0)
        return;
    const CString name = m_list.GetItemText(info->iItem, 0);
    if (IsItemChecked(info->iItem))
    {
        m_excluded.erase(std::remove(m_excluded.begin(), m_excluded.end(), name), m_excluded.end());
        return;
    }
    const auto added = std::find(m_added.begin(), m_added.end(), name);
    if (added != m_added.end())
        m_added.erase(added);
    else if (std::find(m_excluded.begin(), m_excluded.end(), name) == m_excluded.end())
        m_excluded.push_back(name);
}

void CSelectServerDlg::OnAdd()
{
    const CString typed = GetDlgItemText(IDC_SERVER_NAME);
    if (typed.IsEmpty())
    {
        AfxMessageBox(LoadResString(IDS_ENTER_SERVER_NAME), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CString server = WithKind(typed);
    CString computer;
    std::string reason;
    {
        CWaitCursor wait;
        if (GetServerName(server, computer, &reason) != 0)
        {
            AfxMessageBox(Filled(IDS_CANNOT_CREATE_STARTER, reason), MB_OK | MB_ICONERROR);
            return;
        }
    }
    // The list keeps the name that reaches the server: the kind and the name as typed (the
    // computer's own name may mean nothing to this side's secure shell).
    if (server != typed)
        AfxMessageBox(Filled(IDS_NAME_RESOLVED, server.GetString()), MB_OK | MB_ICONINFORMATION);
    for (int item = 0; item < m_list.GetItemCount(); ++item)
    {
        if (m_list.GetItemText(item, 0) == server)
            return;
    }
    m_added.push_back(server);
    m_bFilling = true;
    InsertChecked(server);
    m_bFilling = false;
}
