// Fuzz target: the palette file beside the viewer, read into the palette table after the
// program's own palettes.
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/settings/CPaletteTable.h"

#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"

#include "platform/CMemFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    TDIBMem bitmap;
    (void)ReadDibFromFile(file, bitmap);
    CPaletteTable table;
    table.Load(nullptr, &bitmap, 3);
    // Whatever was read is whole palettes, and the current one lies in the table.
    if (table.GetCount() > 0 && (!table.GetCurrentPalette() || !table.GetGreyPalette() ||
                                 !table.GetPalette(table.GetCount() - 1)))
        __builtin_trap();
    if (table.GetCount() == 0 && table.GetCurrentPalette())
        __builtin_trap();
    return 0;
}
