// Fuzz target: a project's support package as the program meets it beside a project: the
// bytes are the package; its names are listed, the log entry extracted, and a file added
// numbered (which rewrites the package with every entry it holds).
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/TempFolder.h"

#include "app/CSupportZip.h"

#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TempFolder work;
    const std::filesystem::path& folder = work.Path();
    const std::filesystem::path package = folder / "Fan-support.zip";
    fuzz::WriteInputFile(package, data, size);
    CSupportZip zip(package.c_str());
    std::vector<std::string> names;
    (void)zip.ReadEntryNames(names);
    const std::filesystem::path log = folder / "Fan.log";
    std::filesystem::remove(log);
    (void)zip.Extract(log.c_str());
    const std::filesystem::path copy = folder / "Fan.hcc";
    WriteTextFile(copy.string(), "project copy");
    (void)zip.Add(copy.c_str(), true);
    return 0;
}
