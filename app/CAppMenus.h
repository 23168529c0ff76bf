// CAppMenus: the application's menus outside the main menu bar: the drop-down sub-menus whose
// last choice the profile remembers (checked as they open), and the type menus the property
// dialogs show under their buttons.
#pragma once

#include "app/TypeMenus.h"

#include "platform/window/WinTypes.h"

#include <array>

class CAppProfile;
class CMenu;
class CWnd;

class CAppMenus
{
public:
    /// The pop-up menu resource's sub-menus are built with the shortcut menu, which hands each
    /// to the application by its position (0 to 16); null forgets it.
    static constexpr int kSubMenus = 17;

    explicit CAppMenus(CAppProfile& profile) : m_profile(profile) {}

    void SetSubMenu(int position, CMenu* menu);
    /// The remembered-choice index (0 to 8) of a sub-menu position; -1 for one without.
    static int MenuIndexOfSubMenu(int position);
    /// When `menu` is a sub-menu whose last choice the profile remembers: every item is
    /// unchecked and the remembered command checked. Called as a drop-down menu opens.
    void CheckLastMenuChoice(CMenu* menu);

    /// Show the menu under the button and return the chosen command, 0 for no change.
    UINT TrackPowerTypeMenu(int currentIndex, int runMode, CWnd* button);
    UINT TrackFlowRateTypeMenu(int currentIndex, int mode, CWnd* button);
    UINT TrackHtcTypeMenu(int currentIndex, int runMode, CWnd* button);

private:
    UINT TrackTypeMenu(ETypeMenu menu, int currentIndex, int mode, CWnd* button);

    CAppProfile& m_profile;
    std::array<CMenu*, kSubMenus> m_subMenus{};
};
