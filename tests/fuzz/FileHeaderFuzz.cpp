// Fuzz target: the header that project and library files begin with (type text, version
// field, versions text), followed by whatever comes next.
#include "tests/fuzz/FuzzSupport.h"

#include "model/library/CSorvikLib.h"

#include "foundation/FileHeader.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    try
    {
        CArchive ar(&file, CArchive::load);
        std::uint32_t version = 0;
        if (ReadFileHeader(ar, kLibraryFileType, &version))
        {
            // The archive must stand inside the data after a header it accepted.
            unsigned char next = 0;
            (void)ar.Read(&next, 1);
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
