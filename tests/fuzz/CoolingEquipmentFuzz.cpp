// Fuzz target: a CRAC unit, cooling device or floor tile as a project or a clipboard holds it
// (the parametric part with its generated parts, then the layout: opening lists, the oldest
// CRAC form with its inlet records, device models, the tile's flow curve), rebuilt from what
// was read together with the shell's triangles and edges.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/CTile.h"

#include "grid/elements/CSolvElem.h"

#include <cmath>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CCoolMdl> equipment;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        equipment =
            ObjRefHolder<CCoolMdl>(static_cast<CCoolMdl*>(ar.ReadObject(RUNTIME_CLASS(CCoolMdl))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    const CCoolMdlLayout* layout = equipment ? equipment->GetCoolLayout() : nullptr;
    if (!layout)
        return 0;
    // Every opening becomes a part: the replay keeps to units of a size a room could hold.
    const TPoint3D extent = equipment->GetSize();
    if (std::isfinite(extent.x + extent.y + extent.z) && std::fabs(extent.x) < 100.0 &&
        std::fabs(extent.y) < 100.0 && std::fabs(extent.z) < 100.0)
    {
        equipment->Regenerate();
        for (int i = 0; i < equipment->GetFacetCount(); ++i)
        {
            SurfaceFacet facet;
            (void)equipment->GetFacet(i, facet);
        }
        for (int i = 0; i < equipment->GetEdgeCount(); ++i)
        {
            SurfaceEdge edge;
            (void)equipment->GetEdge(i, edge);
        }
    }
    return 0;
}
