// Fuzz target: the geometry processor's readers. The input is split at its first NUL byte into
// a grid file and an elements file; the elements file is read only after a good grid file.
#include "tests/fuzz/FuzzSupport.h"

#include "external/torvane/CTorvaneInput.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t split = all.find('\0');
    const std::string_view grid = all.substr(0, split);
    const std::string_view elements =
        split == std::string_view::npos ? std::string_view() : all.substr(split + 1);
    CTorvaneInput input;
    std::string error;
    if (input.ReadGrid(grid, error) && input.ReadElements(elements, error))
        (void)input.FormatCounts();
    return 0;
}
