// Writes the two fan libraries the blower and axial fan dialogs offer. Usage:
// make_fan_libraries <blowers file> <axial fans file>.
#include "objects/parametric/FanLibraries.h"

#include "model/library/CObjLib.h"
#include "model/tree/CContainerObj.h"

#include <cstdio>

namespace
{
int WriteLibrary(const char* path, void (*fill)(CContainerObj&))
{
    CObjLib library(nullptr);
    if (!library.New() || !library.GetContent())
    {
        std::fprintf(stderr, "cannot make a library\n");
        return 1;
    }
    fill(*library.GetContent());
    if (!library.Save(path))
    {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_fan_libraries <blowers file> <axial fans file>\n");
        return 2;
    }
    const int blowers = WriteLibrary(argv[1], AddLibraryBlowers);
    return blowers != 0 ? blowers : WriteLibrary(argv[2], AddLibraryAxialFans);
}
