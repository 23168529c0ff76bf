// The remembered choices of the drop-down sub-menus and the property dialogs' type menus.
#include "app/CAppMenus.h"

#include "app/CAppProfile.h"

#include "platform/window/CMenu.h"
#include "platform/window/CWnd.h"

// Keeps the drop-down sub-menus by position and marks the remembered choice in them; it also runs
// the property dialogs' type menus. A sub-menu must be registered here before CheckLastMenuChoice
// can recognise it, which it does by comparing pointers. The slots do not own the menus. The three
// public type-menu calls differ only in the kind they pass to the shared TrackTypeMenu.
void CAppMenus::SetSubMenu(int position, CMenu* menu)
{
    if (position >= 0 && position < kSubMenus)
        m_subMenus[static_cast<std::size_t>(position)] = menu;
}

// The two numberings are unrelated, hence the table: position 9 gives index 0, position 3 gives 1,
// and position 8, which is not listed, gives -1.
int CAppMenus::MenuIndexOfSubMenu(int position)
{
    // Sub-menu position -> the profile's remembered-choice index.
    static constexpr struct
    {
        int position;
        int menu;
    } kMenus[] = {{9, 0}, {3, 1}, {4, 2}, {5, 3}, {7, 4}, {6, 5}, {11, 6}, {12, 7}, {14, 8}};
    for (const auto& entry : kMenus)
    {
        if (entry.position == position)
            return entry.menu;
    }
    return -1;
}

void CAppMenus::CheckLastMenuChoice(CMenu* menu)
{
    if (!menu)
        return;
    int index = -1;
    // A match without a remembered choice leaves the index at -1, so the search simply runs on to
    // the end.
    for (int position = 0; position < kSubMenus && index < 0; ++position)
    {
        if (m_subMenus[static_cast<std::size_t>(position)] == menu)
            index = MenuIndexOfSubMenu(position);
    }
    if (index < 0)
        return;
    const int command = m_profile.GetLastMenuChoice(index);
    // With no remembered command the menu's marks stay as they are, so this test must come before
    // the unchecking.
    if (command <= 0)
        return;
    const UINT count = menu->GetMenuItemCount();
    for (UINT position = 0; position < count; ++position)
        menu->CheckMenuItem(position, MF_BYPOSITION | MF_UNCHECKED);
    menu->CheckMenuItem(static_cast<UINT>(command), MF_BYCOMMAND | MF_CHECKED);
}

UINT CAppMenus::TrackTypeMenu(ETypeMenu menuKind, int currentIndex, int mode, CWnd* button)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    for (const TTypeMenuItem& item : GetTypeMenuItems(menuKind, currentIndex, mode))
        menu.AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) |
                            (item.enabled ? MF_ENABLED : MF_GRAYED),
                        item.id, item.text);
    CRect rect;
    if (button)
        button->GetWindowRect(&rect);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command; 0 means the
    // menu was dismissed.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(
        TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, rect.left, rect.bottom, button));
    return GetTypeMenuResult(menuKind, currentIndex, chosen);
}

UINT CAppMenus::TrackPowerTypeMenu(int currentIndex, int runMode, CWnd* button)
{
    return TrackTypeMenu(ETypeMenu::Power, currentIndex, runMode, button);
}

UINT CAppMenus::TrackFlowRateTypeMenu(int currentIndex, int mode, CWnd* button)
{
    return TrackTypeMenu(ETypeMenu::FlowRate, currentIndex, mode, button);
}

UINT CAppMenus::TrackHtcTypeMenu(int currentIndex, int runMode, CWnd* button)
{
    return TrackTypeMenu(ETypeMenu::Htc, currentIndex, runMode, button);
}
