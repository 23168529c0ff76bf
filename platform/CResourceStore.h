// CResourceStore: the data files under resources/ (string tables, dialog templates,
// pictures) compiled into the programs. Each file is found by its path below resources/,
// for example "sorvik/strings.txt".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

class CResourceStore
{
public:
    /// The bytes of a compiled-in resource file; empty when there is none of that name.
    static std::optional<std::string_view> Find(std::string_view path);
    /// Paths of all compiled-in resources, sorted.
    static std::vector<std::string_view> List();
    /// Called by the generated resource sources at start-up.
    static void Add(std::string_view path, std::string_view data);
};
