// Fuzz target: clipboard text pasted into the table editor, read as lines of two fields.
#include "tests/fuzz/FuzzSupport.h"

#include "dialogs/properties/PastedTable.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<TPastedPoint> points = ParsePastedTable(text);
    // No more points than lines, and every number that counts is finite.
    if (points.size() > size)
        std::abort();
    for (const TPastedPoint& point : points)
        for (int j = 0; j < 2; ++j)
            if (point.valid[j] && !std::isfinite(point.fields[j]))
                std::abort();
    return 0;
}
