// Fuzz target: a submodel's boundary data in its own form ("SBDB": version, the three
// coordinate lists and the solver's block), as the file the solver input writer copies.
#include "tests/fuzz/FuzzSupport.h"

#include "model/tree/CSmBoundaryData.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const ObjRefHolder<CSmBoundaryData> boundary(new CSmBoundaryData);
    fuzz::CInputFile file(data, size);
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.sbd";
        boundary->Serialize(ar);
        TBox3D box;
        boundary->GetBox(box);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
