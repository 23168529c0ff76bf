// Torvane: the geometry processor's stand-in. Started in the run folder with the names of the
// grid, elements and counts files, it reads the first two (or "grid.dat" and "elements.dat"
// when those names are not there) and writes the counts of every grid block into the third.
// It exits 0 when all went well, otherwise non-zero with the file and line it could not use
// on its error output.
#include "external/torvane/CTorvaneInput.h"

#include "platform/CFileReplacement.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
constexpr int kUsage = 2;
constexpr int kUnreadable = 3;
constexpr int kNotWritten = 4;

/// The named file, or the run folder's file of that role when the name is not there.
std::string Choose(const std::string& named, const char* runName)
{
    std::error_code ec;
    return std::filesystem::exists(named, ec) ? named : std::string(runName);
}

bool Load(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

constexpr const char* kUsageText =
    "Usage: Torvane GRID-FILE ELEMENTS-FILE COUNTS-FILE\n"
    "       Torvane --help\n"
    "\n"
    "The geometry processor: reads the grid and elements files the modeller wrote (or\n"
    "\"grid.dat\" and \"elements.dat\" in the current folder when the names given are not\n"
    "there) and writes the counts of every grid block into COUNTS-FILE.\n"
    "\n"
    "Exit codes: 0 done, 2 wrong usage, 3 an input file cannot be read or used, 4 the counts\n"
    "file cannot be written.\n";
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kUsageText, stdout);
            return 0;
        }
    }
    if (argc != 4)
    {
        std::fprintf(stderr, "Torvane: three file names are needed, %d given\n%s", argc - 1,
                     kUsageText);
        return kUsage;
    }
    const std::string grid = Choose(argv[1], "grid.dat");
    const std::string elements = Choose(argv[2], "elements.dat");
    CTorvaneInput input;
    std::string error;
    for (const std::string* path : {&grid, &elements})
    {
        std::string text;
        if (!Load(*path, text))
        {
            std::fprintf(stderr, "Torvane: %s cannot be read\n", path->c_str());
            return kUnreadable;
        }
        const bool read = path == &grid ? input.ReadGrid(text, error)
                                        : input.ReadElements(text, error);
        if (!read)
        {
            std::fprintf(stderr, "Torvane: %s %s\n", path->c_str(), error.c_str());
            return kUnreadable;
        }
    }
    std::string cause;
    if (!WriteFileReplacing(argv[3], input.FormatCounts(), cause))
    {
        std::fprintf(stderr, "Torvane: %s cannot be written (%s)\n", argv[3], cause.c_str());
        return kNotWritten;
    }
    return 0;
}
