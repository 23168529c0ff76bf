// CMenu: a pop-up menu built in code and shown at a point. With TPM_RETURNCMD the chosen
// command id is returned (0 when dismissed); otherwise it is sent to the owner as WM_COMMAND.
#pragma once

#include "platform/window/IWindowHost.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

class CWnd;

class CMenu
{
public:
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
    /// Appends a sub-menu (MF_POPUP); the sub-menu's items are copied.
    BOOL AppendMenu(UINT nFlags, const CMenu& subMenu, const char* lpszNewItem);
    /// Returns the previous check state, or -1 when there is no such item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    UINT GetMenuItemID(int nPos) const;
    const std::vector<CMenuItemInfo>& GetItems() const { return m_items; }

    /// Shows the menu at a screen point. With TPM_RETURNCMD returns the chosen id (0 when
    /// dismissed); otherwise sends the choice to the window and returns nonzero when made.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd);

private:
    CMenuItemInfo* FindItem(UINT nID, UINT nFlags);

    bool m_created = false;
    std::vector<CMenuItemInfo> m_items;
};
