// Moving group origins onto their contents.
#include "document/CGrpObjUpdater.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/TBox3D.h"

int CGrpObjUpdater::Process(const NodeTraversal& record)
{
    CGroupObj* group = record.node ? record.node->AsGroupObj() : nullptr;
    if (!group || (group->GetFlags() & NODE_POS_LOCKED) || group->GetChildCount() == 0)
        return 1;
    TBox3D box;
    // The default transform leaves the box in the group's own axes; an empty box has no usable
    // corner.
    if (!group->UnionChildBoxes(0, group->GetChildCount(), box, CTransform()) || box.IsEmpty())
        return 1;
    const TPoint3D corner = box.min;
    if (corner.IsZero())
        return 1;
    group->GetTransform().Translate(corner);
    // Must go with the origin's move: with the corner at (2, 0, 1), a child at x = 5 goes to 3,
    // counted from an origin 2 further on.
    group->TransformChildren(0, group->GetChildCount(),
                             CTransform(TPoint3D{-corner.x, -corner.y, -corner.z},
                                        TAxesOrientation()));
    ++m_nMoved;
    return 1;
}
