// Registry of compiled-in resource files, filled during static initialisation.
#include "platform/CResourceStore.h"

#include <algorithm>
#include <map>

namespace
{
// Maps paths to views of bytes held elsewhere, in one function-local map that is built on first
// use, so static initialisers may register in whatever order they run.
std::map<std::string_view, std::string_view>& Files()
{
    static std::map<std::string_view, std::string_view> files;
    return files;
}
} // namespace

std::optional<std::string_view> CResourceStore::Find(std::string_view path)
{
    const auto it = Files().find(path);
    if (it == Files().end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string_view> CResourceStore::List()
{
    std::vector<std::string_view> paths;
    for (const auto& [path, data] : Files())
        paths.push_back(path);
    return paths;
}

void CResourceStore::Add(std::string_view path, std::string_view data)
{
    // Only views are kept, so both buffers must outlive their use here; a repeated path replaces
    // the earlier data.
    Files()[path] = data;
}

void AddCompiledResource(const char* path, const unsigned char* data, unsigned long size)
{
    CResourceStore::Add(path, std::string_view(reinterpret_cast<const char*>(data), size));
}
