// Fuzz target: the palette file beside the viewer, read into the palette table after the
// program's own palettes.
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/app/CPaletteTable.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    CPaletteTable table;
    table.Load({}, std::string_view(reinterpret_cast<const char*>(data), size), 3);
    // Whatever was read is whole palettes, and the current one lies in the table.
    if (table.GetCount() > 0 && (!table.GetCurrentPalette() || !table.GetGreyPalette() ||
                                 !table.GetPalette(table.GetCount() - 1)))
        __builtin_trap();
    if (table.GetCount() == 0 && table.GetCurrentPalette())
        __builtin_trap();
    return 0;
}
