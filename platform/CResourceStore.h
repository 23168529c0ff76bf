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

/// What the generated resource sources call at start-up (CResourceStore::Add with the file's
/// bytes). They declare it themselves and include no header, so that each of the hundreds
/// compiles in a moment; a declaration that differs from this one fails to link.
void AddCompiledResource(const char* path, const unsigned char* data, unsigned long size);
