// Fuzz target: a server rack's record as a project or a clipboard holds it (the parametric part
// with its generated parts, then the rack layout with its server list and the forms of older
// files), rebuilt from what was read; then, from the same bytes, a list of opening records as
// the cooling equipment's layouts store them.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/datacenter/CFlow.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"

#include <cmath>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    try
    {
        fuzz::CInputFile file(data, size);
        CArchive ar(&file, CArchive::load);
        Array<CFlow> openings;
        ar >> openings;
        if (static_cast<std::size_t>(openings.GetCount()) > size)
            std::abort();
    }
    catch (const std::exception&)
    {
    }
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CRack> rack;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        rack = ObjRefHolder<CRack>(static_cast<CRack*>(ar.ReadObject(RUNTIME_CLASS(CRack))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    const CRackLayout* layout = rack ? rack->GetRackLayout() : nullptr;
    if (!layout)
        return 0;
    // A rack is built in bands of a foot and per entry: the replay keeps to racks of a size a
    // room could hold.
    const double height = layout->Height;
    if (std::isfinite(height) && std::fabs(height) < 100.0 && layout->Servers.GetCount() <= 200)
    {
        rack->Regenerate();
        (void)rack->GetSize();
    }
    return 0;
}
