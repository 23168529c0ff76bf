// Imported bodies as the document sees them.
#include "objects/parametric/CImportedBodies.h"

#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CImportObj.h"

#include "views/IRender.h"

#include <algorithm>

namespace
{
// Answers the document's questions about a node by finding out at run time what the node is, and
// keeps no state of its own. Questions on approximation and regeneration cast to the imported
// object and go through its layout; questions on facets and edges cast to the drawing interface
// instead. A node of the wrong kind is no error: the answer is then false or zero, or the call
// does nothing.
const IRender* RenderOf(const CNodeObj& owner)
{
    return dynamic_cast<const IRender*>(&owner);
}
} // namespace

bool CImportedBodies::IsImportedBody(const CNodeObj& node) const
{
    return dynamic_cast<const CImportObj*>(&node) != nullptr;
}

void CImportedBodies::Regenerate(CNodeObj& body, int index, int count,
                                 IProgressReporter& progress, const CString& message)
{
    auto* object = dynamic_cast<CImportObj*>(&body);
    CImportObjLayout* layout = object ? object->GetImportLayout() : nullptr;
    if (!layout)
        return;
    // The batch fields have to be in place before Regenerate, as they are the way to hand the
    // progress reporter down to the layout.
    layout->OwnDialog = false;
    layout->BatchIndex = index;
    layout->BatchCount = count;
    layout->BatchDialog = &progress;
    layout->BatchText = message;
    object->Regenerate();
    // The reporter is borrowed for this one call, so the pointer is cleared and later rebuilds
    // show their own dialog again.
    layout->OwnDialog = true;
    layout->BatchDialog = nullptr;
}

bool CImportedBodies::GetApproxGridLines(const CNodeObj& body, std::vector<double> (&lines)[3],
                                         TPoint3D& steps) const
{
    const auto* object = dynamic_cast<const CImportObj*>(&body);
    const CImportObjLayout* layout = object ? object->GetImportLayout() : nullptr;
    if (!layout)
        return false;
    for (int k = 0; k < 3; ++k)
        lines[k] = layout->GridLines[static_cast<std::size_t>(k)];
    object->GetApproxGridSteps(steps);
    return true;
}

bool CImportedBodies::KeepApproxSteps(CNodeObj& body)
{
    auto* object = dynamic_cast<CImportObj*>(&body);
    CImportObjLayout* layout = object ? object->GetImportLayout() : nullptr;
    if (!layout)
        return false;
    // Nothing is rebuilt here; the object's present steps are just recorded as the built ones.
    object->GetApproxGridSteps(layout->BuiltSteps);
    return true;
}

int CImportedBodies::GetFacetCount(const CNodeObj& owner) const
{
    const IRender* render = RenderOf(owner);
    // A negative count becomes 0, so callers can loop or reserve with it.
    return render ? std::max(render->GetFacetCount(), 0) : 0;
}

bool CImportedBodies::GetFacet(const CNodeObj& owner, int index, SurfaceFacet& facet) const
{
    const IRender* render = RenderOf(owner);
    return render && render->GetFacet(index, facet);
}

int CImportedBodies::GetEdgeCount(const CNodeObj& owner) const
{
    const IRender* render = RenderOf(owner);
    return render ? std::max(render->GetEdgeCount(), 0) : 0;
}

bool CImportedBodies::GetEdge(const CNodeObj& owner, int index, SurfaceEdge& edge) const
{
    const IRender* render = RenderOf(owner);
    return render && render->GetEdge(index, edge);
}

bool CImportedBodies::CutsFlowField(const CNodeObj& owner) const
{
    return dynamic_cast<const CBlowerObj*>(&owner) != nullptr;
}

bool CImportedBodies::GetApproxBoxes(const CNodeObj& body, std::vector<TBox3D>& boxes) const
{
    const auto* object = dynamic_cast<const CImportObj*>(&body);
    const CImportObjLayout* layout = object ? object->GetImportLayout() : nullptr;
    if (!layout)
        return false;
    // Cleared after the layout is found, so on false the caller's list is untouched. A body
    // without boxes gives true and an empty list.
    boxes.clear();
    boxes.reserve(layout->Boxes.size());
    for (const TApproxBox& box : layout->Boxes)
        boxes.emplace_back(box.min, box.max);
    return true;
}

void CImportedBodies::SetGridVolume(CNodeObj& body, double volume)
{
    auto* object = dynamic_cast<CImportObj*>(&body);
    if (CImportObjLayout* layout = object ? object->GetImportLayout() : nullptr)
        layout->GridVolume = volume;
}
