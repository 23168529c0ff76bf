// Plain boxes of cut-outs become cut-out boxes.
#include "document/CCutoutUpdater.h"

#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "foundation/TPoint3D.h"

namespace
{
constexpr int kCutoutProps = 12;
} // namespace

int CCutoutUpdater::Process(const NodeTraversal& record)
{
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    // The props tell a cut-out and the geometry code tells its shape, so other components and
    // cut-outs of another shape pass unchanged.
    if (!component || !component->GetProps() || !component->GetGeometry() ||
        component->GetProps()->GetTypeCode() != kCutoutProps ||
        component->GetGeometry()->GetGeomCode() != GEOM_BOX)
        return 1;
    // The size is read before the old geometry is replaced. If no new shape can be made, the
    // component keeps its plain box.
    TPoint3D size;
    component->GetGeometry()->GetSize(size);
    CCompGeom* shape = CreateCompGeom(GEOM_CUTOUT_BOX);
    if (!shape)
        return 1;
    shape->SetSize(size);
    component->SetGeometry(shape);
    return 1;
}
