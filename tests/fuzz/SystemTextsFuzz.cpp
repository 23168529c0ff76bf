// Fuzz target: the system files the system-information report reads: the bytes as an
// os-release file (and the system's line made from it) and as a mount table (and each
// entry's drive kind).
#include "tests/fuzz/FuzzSupport.h"

#include "app/SystemReport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto release = ParseOsRelease(text);
    (void)BuildOsDescription(release, {"6.1.0", "#1", "x86_64"});
    for (const TMountEntry& mount : ParseMountTable(text))
        (void)GetDriveTypeText(GetMountDriveType(mount));
    return 0;
}
