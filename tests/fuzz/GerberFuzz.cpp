// Fuzz target: Gerber RS-274X files read into polygon sets, as the artwork import reads them;
// whatever the bytes, the reading ends with a result inside the coordinate range or an empty
// one, and never crashes or hangs.
#include "tests/fuzz/FuzzSupport.h"

#include "exchange/artwork/gerber/GerberReader.h"
#include "exchange/artwork/gerber/GerberText.h"

#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Lines as the file reader makes them.
    std::vector<std::string> lines;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    std::ostringstream out;
    Gerber::GerberReader reader(out);
    const std::vector<Gerber::Paths> sets = reader.ReadLines(lines);
    for (const Gerber::Paths& set : sets)
    {
        if (set.empty())
            __builtin_trap();
        for (const Gerber::Path& path : set)
            for (const ClipperLib::IntPoint& point : path)
                if (point.X > Gerber::kCoordinateLimit + 1 || point.X < -Gerber::kCoordinateLimit - 1 ||
                    point.Y > Gerber::kCoordinateLimit + 1 || point.Y < -Gerber::kCoordinateLimit - 1)
                    __builtin_trap();
    }
    return 0;
}
