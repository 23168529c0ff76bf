// Fuzz target: an imported body's record as a project or a clipboard holds it (the parametric
// part with its generated component, then the layout with its triangles, edges, grid lines and
// boxes, and the forms of older files), drawn on and rebuilt from what was read.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CImportObjLayout.h"

#include "grid/elements/CSolvElem.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CImportObj> body;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        body = ObjRefHolder<CImportObj>(
            static_cast<CImportObj*>(ar.ReadObject(RUNTIME_CLASS(CImportObj))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    if (!body)
        return 0;
    (void)body->GetSize();
    TPoint3D steps;
    body->GetApproxGridSteps(steps);
    SurfaceFacet facet;
    for (int i = 0; i < body->GetFacetCount(); ++i)
        (void)body->GetFacet(i, facet);
    SurfaceEdge edge;
    for (int i = 0; i < body->GetEdgeCount(); ++i)
        (void)body->GetEdge(i, edge);
    CImportObjLayout* layout = body->GetImportLayout();
    // A rebuild of a small body at coarse steps; large bodies only cost time.
    if (layout && layout->Triangles.size() <= 200)
    {
        for (int k = 0; k < 3; ++k)
        {
            layout->AutoSteps[k] = 1;
            layout->Steps[k] = 1e-8;
        }
        layout->Boxes.clear();
        body->Regenerate();
    }
    return 0;
}
