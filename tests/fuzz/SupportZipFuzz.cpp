// Fuzz target: a project's support package as the program meets it beside a project: the
// bytes are the package; its names are listed, the log entry extracted, and a file added
// numbered (which rewrites the package with every entry it holds).
#include "tests/fuzz/FuzzSupport.h"

#include "app/CSupportZip.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
/// A folder of this process, removed at exit.
const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = []
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvik-fuzz-support-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(WorkFolder()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = WorkFolder();
    const std::filesystem::path package = folder / "Fan-support.zip";
    {
        std::ofstream out(package, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CSupportZip zip(package.c_str());
    std::vector<std::string> names;
    (void)zip.ReadEntryNames(names);
    const std::filesystem::path log = folder / "Fan.log";
    std::filesystem::remove(log);
    (void)zip.Extract(log.c_str());
    const std::filesystem::path copy = folder / "Fan.hcc";
    {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out << "project copy";
    }
    (void)zip.Add(copy.c_str(), true);
    return 0;
}
