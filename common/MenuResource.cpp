// Menus as the programs' resources hold them: a JSON list of pop-ups whose items are
// commands, separators and pop-ups again.
#include "common/MenuResource.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace
{
// Turns a JSON description of a menu into a tree of TMenuNode, and flattens such a tree into its
// command items. ParseMenuResource checks the root and the menu bar, while ReadItems builds the
// levels recursively. A shape they reject ends in Fail, which throws, so a caller gets a whole
// menu or none. ListMenuCommands walks a finished tree through Collect.
[[noreturn]] void Fail(const char* source, const std::string& what)
{
    throw std::runtime_error(std::string("menu ") + source + ": " + what);
}

// The menu bar is depth 0, so nine levels pass and a tenth throws. Where an item has both "items"
// and "id", "items" wins and the id is ignored.
std::vector<TMenuNode> ReadItems(const nlohmann::json& items, const char* source, int depth)
{
    if (!items.is_array())
        Fail(source, "\"items\" is not a list");
    // Deeper nesting than any menu needs is a damaged resource, not a menu.
    if (depth > 8)
        Fail(source, "pop-ups nested too deep");
    std::vector<TMenuNode> nodes;
    for (const nlohmann::json& item : items)
    {
        TMenuNode node;
        // An empty "items" list is accepted and gives a pop-up without entries, since IsPopup
        // looks at the id and the separator flag, not at the children.
        if (item.is_string() && item.get<std::string>() == "-")
            node.separator = true;
        else if (item.is_object() && item.contains("text") && item["text"].is_string())
        {
            node.text = CString(item["text"].get<std::string>());
            if (item.contains("items"))
                node.items = ReadItems(item["items"], source, depth + 1);
            else if (item.contains("id") && item["id"].is_number_unsigned() &&
                     item["id"].get<unsigned long long>() > 0 &&
                     item["id"].get<unsigned long long>() <= 0xFFFF)
                node.id = item["id"].get<unsigned int>();
            else
                Fail(source, "item \"" + item["text"].get<std::string>() +
                                 "\" has neither a command id from 1 to 65535 nor items");
        }
        else
            Fail(source, "an item is neither \"-\" nor an object with a text");
        // The child nodes were read into this node beforehand, so the move carries a complete
        // subtree.
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void Collect(const std::vector<TMenuNode>& nodes, std::vector<const TMenuNode*>& out)
{
    for (const TMenuNode& node : nodes)
    {
        if (node.IsPopup())
            Collect(node.items, out);
        else if (!node.separator)
            out.push_back(&node);
    }
}

} // namespace

std::vector<TMenuNode> ParseMenuResource(std::string_view text, const char* source)
{
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // reports through Fail under the name of the source.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("items"))
        Fail(source, "not a menu resource");
    std::vector<TMenuNode> menu = ReadItems(root["items"], source, 0);
    for (const TMenuNode& node : menu)
        if (!node.IsPopup())
            Fail(source, "the menu bar holds an item that is no pop-up");
    return menu;
}

// The pointers lead into `menu` itself: they hold as long as the tree lives and none of its
// vectors is changed.
std::vector<const TMenuNode*> ListMenuCommands(const std::vector<TMenuNode>& menu)
{
    std::vector<const TMenuNode*> out;
    Collect(menu, out);
    return out;
}
