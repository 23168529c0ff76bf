// Fuzz target: the user settings read from the profile. The first byte chooses one value of
// the "Settings" section, the rest is its stored bytes; the profile is read as at start-up,
// and the same bytes go through the array and object readers directly.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/TempFolder.h"

#include "app/CAppProfile.h"

#include "foundation/ProfileArrays.h"
#include "foundation/ProfileHelpers.h"

#include "platform/CProfileStore.h"
#include "platform/Version.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr const char* kProgram = "SorvikFuzz";

const char* const kParts[] = {"-Miscellaneous",
                              "-Colors-View",
                              "-Colors-Monitor",
                              "-Colors-Custom",
                              "-LastEnclosureSize",
                              "-LastImportedIdfFiles",
                              "-LastPaintingTextures",
                              "-LastPaintingColors",
                              "-TexturesLibraries",
                              "-TexturesLibrariesReadOnly",
                              "-ICPackagesLibraries",
                              "-DCLibraries",
                              "-InitDefaults",
                              "-Network-DomainExcluded",
                              "-Network-ExternalIncluded",
                              "-ShortcutMenus",
                              "-CommandStat"};

std::string Hex(const std::uint8_t* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i)
    {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 0xF];
    }
    return hex;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || fuzz::IsTooLarge(size))
        return 0;
    const char* part = kParts[data[0] % std::size(kParts)];
    const std::uint8_t* value = data + 1;
    const std::size_t length = size - 1;

    std::vector<int> ints;
    (void)DecodeIntArray({value, length}, ints);
    std::vector<CString> strings;
    (void)DecodeStringArray({value, length}, strings);
    TProfileBlob blob;
    blob.bytes.assign(value, value + length);
    CObject* object = nullptr;
    if (ReadObjectFromBlob(blob, object))
        fuzz::DisposeObject(object);

    // The store's own file form, written directly: a store opened for reading takes it in.
    // A configuration folder of this process.
    static const TempFolder config;
    const std::filesystem::path programFolder =
        config.Path() / CProfileStore::kMakerFolder / kProgram;
    std::filesystem::create_directories(programFolder);
    {
        std::ofstream out(programFolder / CProfileStore::kFileName,
                          std::ios::binary | std::ios::trunc);
        out << "{\"CurrentVersion\": {\"VersionNumber\": " << kProgramVersion
            << "}, \"Settings\": {\"Settings" << part << "\": {\"Binary\": \"" << Hex(value, length)
            << "\"}}}";
    }
    const CProfileStore store(kProgram, CProfileStore::EAccess::ReadOnly, config.Path());
    CAppProfile profile;
    (void)profile.LoadSettings(store, kProgramVersion);
    return 0;
}
