// Fuzz target: the profile store's file, read as a program opens its settings: every section
// and entry looked up as string, integer and binary value, and the units table taken from it.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/CUnitsTable.h"

#include "platform/CProfileStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
/// A configuration folder of this process, removed at exit.
const std::filesystem::path& ConfigFolder()
{
    static const std::filesystem::path folder = []
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvik-fuzz-profile-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(ConfigFolder()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path programFolder =
        ConfigFolder() / CProfileStore::kMakerFolder / kUnitsTableProgram;
    std::filesystem::create_directories(programFolder);
    {
        std::ofstream out(programFolder / CProfileStore::kFileName,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const CProfileStore store(kUnitsTableProgram, CProfileStore::EAccess::ReadOnly,
                              ConfigFolder());
    for (const CString& section : store.GetSectionNames())
    {
        for (const CString& entry : store.GetEntryNames(section))
        {
            (void)store.GetProfileString(section, entry);
            (void)store.GetProfileInt(section, entry, 0);
            std::vector<std::uint8_t> bytes;
            (void)store.GetProfileBinary(section, entry, bytes);
        }
    }
    std::unique_ptr<CUnitsTable> table;
    (void)LoadUnitsTable(store, true, table);
    return 0;
}
