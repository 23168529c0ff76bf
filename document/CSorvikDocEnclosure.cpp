// CSorvikDoc: changes at the level of the model root: resizing the enclosure with or without
// its contents, giving the model a sub-model boundary in place of its box, and replacing the
// model root as a whole.
#include "document/CSorvikDoc.h"

#include "document/DocumentParts.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/TreeLinks.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr int kPlateKind = 3;
constexpr int kWallPatchKind = 7;
constexpr int kSubmodelOutletKind = 15;
constexpr int kRectangleShape = 0;
/// Fraction of the boundary box's largest extent within which a plate lies on a face.
constexpr double kFaceTolerance = 1e-4;

/// Every node of the kind below the group, groups searched recursively, in tree order.
void CollectKind(CGroupObj* group, int kind, std::vector<CNodeObj*>& found)
{
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        CNodeObj* child = group->GetChild(i);
        if (PropsCodeOf(child) == kind)
            found.push_back(child);
        else if (CGroupObj* inner = child->AsGroupObj())
            CollectKind(inner, kind, found);
    }
}

/// The enabled plates below the group in tree order (disabled ones are left where they are).
void CollectEnabledPlates(CGroupObj* group, std::vector<CCompObj*>& found)
{
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        CNodeObj* child = group->GetChild(i);
        if (CGroupObj* inner = child->AsGroupObj())
            CollectEnabledPlates(inner, found);
        else if (PropsCodeOf(child) == kPlateKind && !child->HasFlags(NODE_DISABLED))
            found.push_back(child->AsCompObj());
    }
}

/// A plate that becomes a wall patch: the part of the face it covers, in the frame of the new
/// model box (its minimum corner the origin), and the side it goes to.
struct TWallPatch
{
    CCompObj* plate = nullptr;
    int axis = 0;
    int end = 0;
    TBox3D piece;
};

/// Whether the plate lies flat on a face of the box; fills the patch when it does.
bool FindPlateOnFace(CCompObj* plate, const CNodeObj* root, const TBox3D& box, TWallPatch& patch)
{
    CTransform placement;
    if (!GetRelativeTransform(placement, plate, root))
        return false;
    TBox3D own;
    plate->GetBoundingBox(own, placement);
    if (own.IsEmpty())
        return false;
    const TPoint3D extent = box.GetSize();
    const double eps = kFaceTolerance * std::max({extent.x, extent.y, extent.z});
    int flat = -1;
    for (int axis = 0; axis < 3; ++axis)
        if (own.max[axis] - own.min[axis] <= eps)
            flat = axis;
    if (flat < 0)
        return false;
    int end = -1;
    for (int e = 0; e < 2; ++e)
    {
        TBox3D face = box;
        face.min[flat] = face.max[flat] = e == 0 ? box.min[flat] : box.max[flat];
        if (std::fabs(own.min[flat] - face.min[flat]) <= eps && face.Overlaps(own, eps))
            end = e;
    }
    if (end < 0)
        return false;
    // The covered part of the face: the face cut down to the plate's extent in its plane.
    TBox3D piece = box;
    piece.min[flat] = piece.max[flat] = end == 0 ? box.min[flat] : box.max[flat];
    for (int axis = 0; axis < 3; ++axis)
    {
        if (axis == flat)
            continue;
        piece.min[axis] = std::max(piece.min[axis], own.min[axis]);
        piece.max[axis] = std::min(piece.max[axis], own.max[axis]);
    }
    if (piece.IsEmpty())
        return false;
    patch.plate = plate;
    patch.axis = flat;
    patch.end = end;
    patch.piece = TBox3D(piece.min - box.min, piece.max - box.min);
    return true;
}

/// A wall patch with the plate's name and look on its side, covering the piece.
void AttachWallPatch(const TWallPatch& patch, CEnclosureObj& enclosure)
{
    CESideObj* side = enclosure.GetAxisSide(patch.axis, patch.end);
    ObjRefHolder<CCompObj> wall = CreateComponent(kWallPatchKind, kRectangleShape);
    if (!side || !wall)
        return;
    // The piece in the side's own frame: its plane is the side's x-y plane.
    CTransform toSide = side->GetTransform();
    toSide.Invert();
    TBox3D local;
    toSide.TransformBox(patch.piece, local);
    wall->SetName(patch.plate->GetName());
    if (const CVisualProps* look = patch.plate->GetVisualProps())
        wall->SetVisualProps(look->Clone());
    wall->SetSize(TPoint3D{local.max.x - local.min.x, local.max.y - local.min.y, 0.0});
    wall->SetTransform(CTransform(
        TPoint3D{std::max(0.0, local.min.x), std::max(0.0, local.min.y), 0.0}, TAxesOrientation()));
    side->AddChild(wall.Get());
}
} // namespace

int CSorvikDoc::ResizeEnclosure(const TPoint3D& size, const int* axisMask, bool test)
{
    CPackageObj* package = m_pPackageRoot.Get();
    // An enclosure of no or negative extent would leave the model without an inside.
    if (!(size.x > 0.0 && size.y > 0.0 && size.z > 0.0))
        return 0;
    if (test || !package)
        return 1;
    BeginUndoableEdit(0);
    try
    {
        TPoint3D delta = size - package->GetSize();
        for (int axis = 0; axis < 3; ++axis)
            if (!axisMask || axisMask[axis] == 0)
                delta[axis] = 0.0;
        if (!(delta == TPoint3D()))
        {
            ShiftGrids(delta);
            package->ShiftContent(delta);
        }
        package->SetSize(size);
        SetModifiedFlag(TRUE);
        NotifyUpdate(nullptr, kHintMoved, package);
    }
    catch (...)
    {
        EndUndoableEdit(0);
        throw;
    }
    EndUndoableEdit(1);
    return 1;
}

void CSorvikDoc::SetEnclosureBox(CSmBoundaryData* data)
{
    CPackageObj* package = m_pPackageRoot.Get();
    if (!package || !package->GetEnclosure())
        return;
    // Held across the edit: the enclosure may hold the only other reference.
    const ObjRefHolder<CSmBoundaryData> held(data);
    BeginUpdateBatch();
    BeginUndoableEdit(0);
    if (!data)
        package->SetSubmodelBoundary(nullptr);
    else
    {
        // Sub-model outlets belong to the model the boundary is cut from.
        std::vector<CNodeObj*> outlets;
        CollectKind(package, kSubmodelOutletKind, outlets);
        for (CNodeObj* outlet : outlets)
            (void)RemoveNode(outlet, true);

        TBox3D box;
        data->GetBox(box);
        // Plates on the new faces become wall patches of the enclosure. Planar resistances,
        // fans and flow sources there stay as they are: they carry settings a wall patch
        // cannot hold, and the user decides what becomes of them.
        std::vector<CCompObj*> plates;
        std::vector<TWallPatch> patches;
        if (!box.IsEmpty())
            CollectEnabledPlates(package, plates);
        for (CCompObj* plate : plates)
        {
            TWallPatch patch;
            if (FindPlateOnFace(plate, package, box, patch))
                patches.push_back(patch);
        }
        // The plates stay alive until their patches have taken their names and looks.
        std::vector<ObjRefHolder<CCompObj>> removed;
        for (const TWallPatch& patch : patches)
        {
            removed.emplace_back(patch.plate);
            (void)RemoveNode(patch.plate, true);
        }

        m_pSelection->ClearCurrentObject();
        package->SetSubmodelBoundary(data);
        if (!box.IsEmpty())
            ShiftGrids(-box.min);
        for (const TWallPatch& patch : patches)
            AttachWallPatch(patch, *package->GetEnclosure());
    }
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintTreeChanged | kHintMoved, nullptr);
    EndUndoableEdit(1);
    EndUpdateBatch(true);
}

void CSorvikDoc::ReplaceModel(CPackageObj* package)
{
    if (!package || package == m_pPackageRoot.Get())
        return;
    ObjRefHolder<CPackageObj> incoming(package);
    if (m_pPackagePreproc)
        m_pPackagePreproc->Rebuild(nullptr);
    m_bReplacingTrees = 1;
    if (GetNodeTree(m_pCurrentObject) == kTreeModel)
        m_pCurrentObject = nullptr;
    if (GetNodeTree(m_pSelection->GetSelectionAnchor()) == kTreeModel)
        m_pSelection->SetSelectionAnchor(nullptr);
    if (GetNodeTree(m_pShownRoot) == kTreeModel)
        m_pShownRoot = nullptr;
    ObjRefHolder<CPackageObj> replaced = std::exchange(m_pPackageRoot, std::move(incoming));
    ReleaseNodeTree(replaced);
    m_bReplacingTrees = 0;
    m_pCurrentObject = nullptr;
    m_nCurrentTree = kTreeNone;
    m_pSelection->SetSelectionAnchor(nullptr);
    m_pShownRoot = m_pPackageRoot.Get();
    RebuildPreprocData();
    NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
}
