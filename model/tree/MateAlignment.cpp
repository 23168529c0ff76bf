// The turns and moves that bring member faces onto their anchor face, worked out in the frame
// of the anchor's root and applied to each moving object's own placement.
#include "model/tree/MateAlignment.h"

#include "model/ActiveDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CNodeObj.h"
#include "model/IModelDocument.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/TAxesOrientation.h"
#include "foundation/TPoint3D.h"

namespace
{
// Turns of a root-frame vector (x, y, z), about the root axis of their index.
// Quarter turns: (x, z, -y) about x, (-z, y, x) about y, (y, -x, z) about z.
const TAxesOrientation kQuarterTurns[3] = {
    {{{0, 1}, {2, 1}, {1, -1}}},
    {{{2, -1}, {1, 1}, {0, 1}}},
    {{{1, 1}, {0, -1}, {2, 1}}},
};
// Half turns: (x, -y, -z), (-x, y, -z), (-x, -y, z).
const TAxesOrientation kHalfTurns[3] = {
    {{{0, 1}, {1, -1}, {2, -1}}},
    {{{0, -1}, {1, 1}, {2, -1}}},
    {{{0, -1}, {1, -1}, {2, 1}}},
};

/// The topmost ancestor, or the node itself when it has no parent.
const CNodeObj* TopOf(const CNodeObj* node)
{
    const CNodeObj* root = node->GetRoot();
    return root ? root : node;
}

/// The orientation of the node relative to the root, with zero translation.
CTransform OrientationInRoot(const CNodeObj& node, const CNodeObj* root)
{
    CTransform toRoot;
    (void)GetRelativeTransform(toRoot, &node, root);
    toRoot.SetTranslation(TPoint3D());
    return toRoot;
}

/// Turns the object about its own origin by a turn given in root terms: its placement becomes
/// placement ∘ (B⁻¹ ∘ turn ∘ B), B being its orientation relative to the root.
void TurnInRoot(CNodeObj& moving, const CNodeObj* root, const TAxesOrientation& turn)
{
    CTransform local(TPoint3D(), turn);
    local.Conjugate(OrientationInRoot(moving, root));
    moving.GetTransform().Multiply(local);
}

/// Moves the object by `distance` along root axis `axis`, the displacement expressed in the
/// object's own axes.
void MoveInRoot(CNodeObj& moving, const CNodeObj* root, int axis, double distance)
{
    const CTransform orientation = OrientationInRoot(moving, root);
    const TAxesOrientation::TEntry& entry = orientation.GetOrientation().entry[axis];
    TPoint3D displacement;
    displacement[entry.axis] = entry.sign * distance;
    moving.GetTransform().Translate(displacement);
}

/// The nearest ancestor that is a parametric object; null when there is none.
CNodeObj* FindParametricOwner(const CNodeObj* node)
{
    for (CGroupObj* level = node->GetParent(); level; level = level->GetParent())
    {
        if (level->AsParametricObj())
            return level;
    }
    return nullptr;
}

/// The object that moves for the member's node; null when the member cannot move.
CNodeObj* ChooseMovingObject(CMateObj& mate, const IModelDocument& document, bool rebind)
{
    CNodeObj* node = mate.GetNode();
    if (!rebind)
        return mate.GetMoved() ? mate.GetMoved() : node;
    CNodeObj* moving = document.GetSelectableAncestor(node);
    if (!moving)
        moving = node;
    if (moving->HasFlags(NODE_POS_LOCKED))
    {
        moving = FindParametricOwner(moving);
        if (!moving || moving->HasFlags(NODE_POS_LOCKED))
            return nullptr;
    }
    mate.SetMoved(moving != node ? moving : nullptr);
    return moving;
}

/// Turns and moves one member onto the anchor face (given in root terms).
void ApplyMate(CMateObj& mate, const TMateFace& anchorFace, const CNodeObj* root,
               const IModelDocument& document, bool rebind)
{
    CNodeObj* node = mate.GetNode();
    if (!mate.HasFace() || node == root || TopOf(node) != root)
        return;
    CNodeObj* moving = ChooseMovingObject(mate, document, rebind);
    if (!moving)
        return;
    // Moving anything but the node or an object around it would leave the face where it is;
    // moving the anchor with the member would carry the anchor face away each time.
    if (moving != node && !node->IsDescendantOf(moving))
        return;
    const CNodeObj* anchorNode = anchorFace.node;
    if (anchorNode == moving || anchorNode->IsDescendantOf(moving))
        return;

    TMateFace face;
    mate.GetFacePlane(face, false);
    if (face.axis != anchorFace.axis)
    {
        TurnInRoot(*moving, root, kQuarterTurns[3 - anchorFace.axis - face.axis]);
        mate.GetFacePlane(face, false);
    }
    if (anchorFace.sign + face.sign != 0)
    {
        TurnInRoot(*moving, root, kHalfTurns[(anchorFace.axis + 1) % 3]);
        mate.GetFacePlane(face, false);
    }
    if (face.coordinate != anchorFace.coordinate)
        MoveInRoot(*moving, root, face.axis, anchorFace.coordinate - face.coordinate);
}
} // namespace

void ApplyMateAnchor(CMateAnchor* anchor, bool rebind)
{
    const IModelDocument* document = GetActiveSorvikDoc();
    if (!document || !anchor || !anchor->HasFace())
        return;
    const CNodeObj* root = TopOf(anchor->GetNode());
    TMateFace anchorFace;
    anchor->GetFacePlane(anchorFace, false);
    for (int i = 0; i < anchor->GetMateCount(); ++i)
    {
        if (CMateObj* mate = anchor->GetMate(i))
            ApplyMate(*mate, anchorFace, root, *document, rebind);
    }
}
