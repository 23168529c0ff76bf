// Fuzz target: the resistor-network solver's reader of the box list, and the grid it builds from
// what was read (no solve: the grid's size and materials are where a damaged list could harm).
#include "tests/fuzz/FuzzSupport.h"

#include "external/rnetcalc/CBoxListReader.h"
#include "external/rnetcalc/CPackageConduction.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<rnetcalc::TPackageBox> boxes;
    std::string error;
    if (!rnetcalc::CBoxListReader::Read(text, boxes, error))
        return 0;
    // Each box adds at most a bounded number of grid lines: a small list keeps the grid small.
    if (boxes.size() <= 64)
    {
        rnetcalc::CPackageConduction conduction;
        (void)conduction.Build(boxes, error);
    }
    return 0;
}
