// Reading the items of a menu resource.
#include "ui/MenuResource.h"

#include "platform/CResourceStore.h"

#include <nlohmann/json.hpp>

#include <string>

// Looks the resource up by path, parses it as JSON and turns the entries of its first pop-up into
// items, in file order.
std::vector<TMenuResourceItem> ReadMenuResource(const char* path)
{
    std::vector<TMenuResourceItem> items;
    const auto data = CResourceStore::Find(path);
    if (!data)
        return items;
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object test below.
    const nlohmann::json root = nlohmann::json::parse(*data, nullptr, false);
    if (!root.is_object() || !root.contains("items") || !root["items"].is_array() ||
        root["items"].empty() || !root["items"][0].is_object() ||
        !root["items"][0].contains("items") || !root["items"][0]["items"].is_array())
        return items;
    for (const nlohmann::json& item : root["items"][0]["items"])
    {
        // A bare string marks a separator; objects without an unsigned id are skipped.
        if (item.is_string())
            items.push_back({});
        else if (item.is_object() && item.contains("id") && item["id"].is_number_unsigned())
            items.push_back({item["id"].get<UINT>(),
                             CString(item.value("text", std::string()).c_str())});
    }
    return items;
}
