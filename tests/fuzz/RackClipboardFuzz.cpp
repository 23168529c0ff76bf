// Fuzz target: clipboard text read as racks with their server lists (sections, header rows,
// rack rows and setup rows of tab-separated cells).
#include "tests/fuzz/FuzzSupport.h"

#include "objects/datacenter/CRackClipboardImport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TImportedRack> racks;
    std::string place;
    const bool valid = CRackClipboardImport::Parse(text, racks, place);
    // No more racks than lines, and a place is named only for a refused text.
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    if (racks.size() > lines || (valid && !place.empty()))
        std::abort();
    return 0;
}
