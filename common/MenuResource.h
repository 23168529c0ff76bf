// Menus as the programs' resources hold them: the pop-ups with their command items,
// separators and pop-ups within, read from the resource's text. Both programs build their menu
// bars and context menus from these.
#pragma once

#include "platform/CString.h"

#include <string_view>
#include <vector>

/// One entry of a menu: a command item, a separator, or a pop-up with its own entries.
struct TMenuNode
{
    /// The command; 0 for a separator or a pop-up.
    unsigned int id = 0;
    CString text;
    bool separator = false;
    /// Shown with a check mark; the resource never sets it, the code that shows a menu may.
    bool checked = false;
    std::vector<TMenuNode> items;

    bool IsPopup() const { return !separator && id == 0; }
};

/// A menu read from its resource text: an object whose "items" list the pop-ups, each item
/// "-" (a separator) or an object with a "text" and either a command "id" or "items"; throws
/// std::runtime_error naming `source` when the text is not a menu.
std::vector<TMenuNode> ParseMenuResource(std::string_view text, const char* source);

/// Every command item of the menu, depth first, in menu order.
std::vector<const TMenuNode*> ListMenuCommands(const std::vector<TMenuNode>& menu);
