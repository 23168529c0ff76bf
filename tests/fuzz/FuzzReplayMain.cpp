// The replay driver: runs a fuzz target over every file of the folders (or the files) named on
// its command line, in name order, so that the normal test suite covers each corpus. A fault
// in a reader shows as a crash or a sanitizer report of this program.
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg))
        {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
            {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        }
        else if (std::filesystem::is_regular_file(arg))
        {
            inputs.push_back(arg);
        }
        else
        {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty())
    {
        // An empty corpus would make the replay test pass without running anything.
        std::fprintf(stderr, "no inputs\n");
        return 2;
    }
    for (const auto& path : inputs)
    {
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        std::fprintf(stderr, "%s (%zu bytes)\n", path.string().c_str(), bytes.size());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
    return 0;
}
