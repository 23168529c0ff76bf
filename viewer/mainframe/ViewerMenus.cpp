// The viewer's menu resources.
#include "viewer/mainframe/ViewerMenus.h"

#include "platform/CResourceStore.h"

#include <stdexcept>
#include <string>

namespace
{

// Reads the viewer's menu trees from the resource store and finds command items in them by path.
// Load turns a stored resource into nodes and throws, naming the path, when it is missing.
// FindMenuPath returns a pointer into the caller's vector, valid only while that vector is
// unchanged.
std::vector<TMenuNode> Load(const char* path)
{
    const auto data = CResourceStore::Find(path);
    if (!data)
        throw std::runtime_error(std::string("menu ") + path + ": the resource is missing");
    return ParseMenuResource(*data, path);
}

} // namespace

std::vector<TMenuNode> LoadViewerMainMenu()
{
    return Load("quenvale/menus/100-main.json");
}

std::vector<TMenuNode> LoadViewerContextMenus()
{
    return Load("quenvale/menus/171-context.json");
}

const TMenuNode* FindMenuPath(const std::vector<TMenuNode>& menu, const char* path)
{
    const std::string text(path);
    const std::size_t slash = text.find('/');
    for (const TMenuNode& node : menu)
    {
        if (slash == std::string::npos)
        {
            if (!node.IsPopup() && !node.separator && node.text.str() == text)
                return &node;
            continue;
        }
        // Matches one pop-up level, then searches its items for the rest; a failed search goes on
        // to later siblings of the same name.
        if (node.IsPopup() && node.text.str() == text.substr(0, slash))
            if (const TMenuNode* found = FindMenuPath(node.items, text.c_str() + slash + 1))
                return found;
    }
    return nullptr;
}
