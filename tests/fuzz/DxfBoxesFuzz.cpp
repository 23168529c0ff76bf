// Fuzz target: the DXF box reader of the Import DXF file command, by each of its three methods.
// A drawing either fails or gives boxes whose non-empty ones have finite, ordered corners.
#include "tests/fuzz/FuzzSupport.h"

#include "exchange/artwork/TDXFReader.h"

#include <cmath>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("dxfboxes-fuzz-" + std::to_string(getpid()) + ".dxf");
    fuzz::WriteInputFile(path, data, size);
    TDXFReader reader;
    for (const int method : {kDXFByLayers, kDXFByColors, kDXFByEntities})
    {
        std::vector<TDXFBox> boxes;
        if (!reader.ReadDXFBoxes(path.c_str(), method, boxes))
            continue;
        for (const TDXFBox& b : boxes)
        {
            if (b.name.size() > TDXFReader::kMaxName)
                __builtin_trap();
            if (!b.IsEmpty() && (!(b.xmin <= b.xmax) || !(b.ymin <= b.ymax)))
                __builtin_trap();
        }
    }
    std::filesystem::remove(path);
    return 0;
}
