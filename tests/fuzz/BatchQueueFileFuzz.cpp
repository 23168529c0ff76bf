// Fuzz target: the reader of batch queue files. Any bytes must end in a loaded queue or a
// refused file, never in a crash, and a loaded queue never holds more cases than the input's
// records can carry.
#include "tests/fuzz/FuzzSupport.h"

#include "solver/run/CBatchList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    CBatchList list;
    try
    {
        CArchive ar(&file, CArchive::load);
        list.Serialize(ar);
    }
    catch (const std::exception&)
    {
        // A refused file.
    }
    // Every case takes at least three integers and three length bytes.
    if (static_cast<std::size_t>(list.GetCount()) * 15 > size)
        std::abort();
    return 0;
}
