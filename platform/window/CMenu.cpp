// CMenu: pop-up menu items and their tracking through the back end.
#include "platform/window/CMenu.h"

#include "platform/window/CWnd.h"

// Builds a pop-up menu as a list of item records that TrackPopupMenu hands to the window host to
// show. CreatePopupMenu has to run first, because appending and tracking return FALSE while
// m_created is false; calling it again empties the list. Checking and enabling look an item up
// through FindItem, change one flag and return the old state.
BOOL CMenu::CreatePopupMenu()
{
    m_items.clear();
    m_created = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    const bool was = m_created;
    m_items.clear();
    m_created = false;
    return was ? TRUE : FALSE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem)
{
    if (!m_created)
        return FALSE;
    CMenuItemInfo item;
    item.separator = (nFlags & MF_SEPARATOR) != 0;
    // A separator gets id 0, the value TrackPopupMenu reads as no choice.
    item.id = item.separator ? 0 : static_cast<UINT>(nIDNewItem);
    item.text = lpszNewItem;
    item.checked = (nFlags & MF_CHECKED) != 0;
    item.grayed = (nFlags & (MF_GRAYED | MF_DISABLED)) != 0;
    m_items.push_back(std::move(item));
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, const CMenu& subMenu, const char* lpszNewItem)
{
    if (!m_created)
        return FALSE;
    CMenuItemInfo item;
    item.popup = true;
    item.text = lpszNewItem;
    item.grayed = (nFlags & (MF_GRAYED | MF_DISABLED)) != 0;
    // Taken as it stands now: items appended to subMenu later do not show up here, so fill it
    // first.
    item.subItems = subMenu.m_items;
    m_items.push_back(std::move(item));
    return TRUE;
}

CMenuItemInfo* CMenu::FindItem(UINT nID, UINT nFlags)
{
    // The returned pointer leads into m_items and must not be kept across an append or a clear.
    if (nFlags & MF_BYPOSITION)
        return nID < m_items.size() ? &m_items[nID] : nullptr;
    // A search by command covers the top level and passes over separators and pop-ups; with
    // duplicate ids the first item wins.
    for (CMenuItemInfo& item : m_items)
    {
        if (!item.separator && !item.popup && item.id == nID)
            return &item;
    }
    return nullptr;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    CMenuItemInfo* item = FindItem(nIDCheckItem, nCheck);
    if (!item)
        return static_cast<UINT>(-1);
    const UINT old = item->checked ? MF_CHECKED : MF_UNCHECKED;
    // nCheck carries both the lookup mode and the new state: MF_BYPOSITION | MF_CHECKED (0x0408)
    // checks by position, while plain 0 finds by command and clears the mark.
    item->checked = (nCheck & MF_CHECKED) != 0;
    return old;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    CMenuItemInfo* item = FindItem(nIDEnableItem, nEnable);
    if (!item)
        return static_cast<UINT>(-1);
    const UINT old = item->grayed ? MF_GRAYED : MF_ENABLED;
    item->grayed = (nEnable & (MF_GRAYED | MF_DISABLED)) != 0;
    return old;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || static_cast<size_t>(nPos) >= m_items.size())
        return static_cast<UINT>(-1);
    const CMenuItemInfo& item = m_items[static_cast<size_t>(nPos)];
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd)
{
    if (!m_created || m_items.empty())
        return FALSE;
    // The handle is read before the menu is shown, so the owner can be looked up afresh once a
    // choice is made.
    const HWND owner = pWnd ? pWnd->m_hWnd : nullptr;
    const UINT id = TRegistry<IWindowHost>::Get().TrackPopupMenu(m_items, CPoint(x, y),
                                                                 pWnd ? pWnd->GetPeer() : nullptr);
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (id != 0)
    {
        if (CWnd* wnd = CWnd::FromHandle(owner))
            wnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    return id != 0 ? TRUE : FALSE;
}
