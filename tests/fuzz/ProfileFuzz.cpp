// Fuzz target: the profile store's file, read as a program opens its settings: every section
// and entry looked up as string, integer and binary value, and the units table taken from it.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/TempFolder.h"

#include "foundation/CUnitsTable.h"

#include "platform/CProfileStore.h"

#include <filesystem>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A configuration folder of this process.
    static const TempFolder config;
    const std::filesystem::path programFolder =
        config.Path() / CProfileStore::kMakerFolder / kUnitsTableProgram;
    std::filesystem::create_directories(programFolder);
    fuzz::WriteInputFile(programFolder / CProfileStore::kFileName, data, size);
    const CProfileStore store(kUnitsTableProgram, CProfileStore::EAccess::ReadOnly, config.Path());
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
