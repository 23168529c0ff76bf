// Fuzz target: a project file of the oldest generation (the 80-byte "ZUZ Version" header, then
// records of fixed, version-dependent sizes), read and converted into a new document.
#include "tests/fuzz/FuzzSupport.h"

#include "document/CSorvikDoc.h"
#include "document/OldProjectFile.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    CSorvikDoc doc;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        std::uint32_t version = 0;
        if (IsOldProjectHeader(ar, version))
            LoadOldProject(doc, ar, version);
    }
    catch (const std::exception&)
    {
        // Refused with the archive's generic error: what opening the file reports.
    }
    return 0;
}
