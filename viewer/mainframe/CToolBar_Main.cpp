// CToolBar_Main: the standard toolbar's buttons and its drop-down pop-ups.
#include "viewer/mainframe/CToolBar_Main.h"

#include <algorithm>
#include <iterator>

namespace
{

// Holds the standard toolbar's fixed button order and builds the menus behind its drop-down
// arrows. GetDropDownMenu turns a command into a pop-up name through kDropDowns, then looks for a
// pop-up of that text in the given menus. It sets the check marks on a copy, so the caller's menus
// stay as they are.
constexpr UINT kStandardButtons[] = {
    57601, 33018, 33119, 33062, 33015, 33194, 0,     33061, 33068, 33082, 0,
    33056, 33151, 57643, 57644, 0,     33127, 33128, 33129, 33130, 33131, 33008,
    0,     33198, 33187, 0,     33035, 33167, 33041, 33040, 33039, 0,     33193,
    33196, 33197, 33042, 0,     33098, 0,     33170, 57670,
};
static_assert(std::size(kStandardButtons) == 41);

// The names are compared with the menus' texts as written, spelling included, so a change on one
// side alone leaves the arrow without a menu.
constexpr struct
{
    UINT command;
    const char* popup;
} kDropDowns[] = {{57601, "Open"}, {33015, "Save Image"}, {33198, "Vizualization"}};

// Sets or clears the mark on each entry and goes down into nested pop-ups. Separators and pop-up
// entries end up unchecked even if their id equals the preset.
void CheckOnly(std::vector<TMenuNode>& items, UINT preset)
{
    for (TMenuNode& item : items)
    {
        item.checked = !item.separator && !item.IsPopup() && item.id == preset;
        CheckOnly(item.items, preset);
    }
}

} // namespace

std::span<const UINT> CToolBar_Main::GetButtons()
{
    return kStandardButtons;
}

int CToolBar_Main::GetPictureCount()
{
    // Separators take no picture: 41 slots less 8 zeros give 33.
    return static_cast<int>(std::count_if(std::begin(kStandardButtons), std::end(kStandardButtons),
                                          [](UINT command) { return command != 0; }));
}

const char* CToolBar_Main::GetDropDownPopup(UINT command)
{
    for (const auto& dropDown : kDropDowns)
        if (dropDown.command == command)
            return dropDown.popup;
    return nullptr;
}

std::vector<TMenuNode> CToolBar_Main::GetDropDownMenu(const std::vector<TMenuNode>& contextMenus,
                                                      UINT command, UINT preset)
{
    const char* name = GetDropDownPopup(command);
    if (!name)
        return {};
    for (const TMenuNode& popup : contextMenus)
        if (popup.IsPopup() && popup.text == name)
        {
            std::vector<TMenuNode> items = popup.items;
            CheckOnly(items, preset);
            return items;
        }
    return {};
}

CPoint CToolBar_Main::GetDropDownPoint(const CRect& button)
{
    // A button with left 10 and bottom 30 opens its pop-up at (14, 34).
    return CPoint(button.left + 4, button.bottom + 4);
}
