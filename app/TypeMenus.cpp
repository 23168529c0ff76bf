// Items and results of the type menus.
#include "app/TypeMenus.h"

#include <span>

namespace
{
struct TItemDef
{
    UINT id;
    const char* text;
};

constexpr TItemDef kPowerItems[] = {
    {33067, "Constant"}, {33035, "T Curve"}, {33036, "Transient"}, {33066, "Joule Heating"}};
constexpr TItemDef kFlowRateItems[] = {
    {33075, "Constant"}, {33076, "dP Curve"}, {33077, "T Curve"}, {33078, "Transient"}};
constexpr TItemDef kHtcItems[] = {{33090, "Constant"}, {33091, "T Curve"}, {33092, "Transient"}};

std::span<const TItemDef> ItemsOf(ETypeMenu menu)
{
    switch (menu)
    {
    case ETypeMenu::Power:
        return kPowerItems;
    case ETypeMenu::FlowRate:
        return kFlowRateItems;
    case ETypeMenu::Htc:
        break;
    }
    return kHtcItems;
}

// The index of the Transient item, and of dP Curve (-1 when the menu has none).
int TransientIndex(ETypeMenu menu)
{
    return menu == ETypeMenu::FlowRate ? 3 : 2;
}
} // namespace

std::vector<TTypeMenuItem> GetTypeMenuItems(ETypeMenu menu, int currentIndex, int mode)
{
    const std::span<const TItemDef> defs = ItemsOf(menu);
    std::vector<TTypeMenuItem> items;
    items.reserve(defs.size());
    for (int i = 0; i < static_cast<int>(defs.size()); ++i)
    {
        TTypeMenuItem item;
        item.id = defs[static_cast<std::size_t>(i)].id;
        item.text = defs[static_cast<std::size_t>(i)].text;
        item.checked = i == currentIndex;
        if (i == TransientIndex(menu))
            item.enabled = mode == 1;
        if (menu == ETypeMenu::FlowRate && i == 1)
            item.enabled = mode == 0;
        items.push_back(item);
    }
    return items;
}

UINT GetTypeMenuResult(ETypeMenu menu, int currentIndex, UINT chosen)
{
    const std::span<const TItemDef> defs = ItemsOf(menu);
    if (chosen == 0)
        return 0;
    if (currentIndex >= 0 && currentIndex < static_cast<int>(defs.size()) &&
        defs[static_cast<std::size_t>(currentIndex)].id == chosen)
        return 0;
    return chosen;
}
