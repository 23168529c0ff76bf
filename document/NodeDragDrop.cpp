// The document's side of drag and drop in the objects manager: which nodes may be dragged, and
// the move or copy of a dropped node into the group the drop names, in the same tree or across
// the model, the project-objects tree and the objects library.
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/IUndoHost.h"

#include "model/library/CObjLib.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

namespace
{
constexpr unsigned int kZonesInComponentsId = 1559;
constexpr unsigned int kZonesInLibraryId = 1560;

constexpr int kRefused = 0;
constexpr int kCopied = 1;
constexpr int kMoved = 2;

/// A group whose children are shown as one object: collapsed and not held open.
bool IsClosedAssembly(const CNodeObj& node)
{
    return node.HasFlags(NODE_COLLAPSED) && !node.HasFlags(NODE_DROP_INSIDE);
}

/// Whether `index` lies in the group's movable range: after its fixed children, up to its end.
bool IsMovableIndex(const CGroupObj& group, int index)
{
    return index >= group.GetFixedCount() && index <= group.GetChildCount();
}

/// The node's placement in the frame of its tree's root.
CTransform PlacementInRoot(const CNodeObj& node)
{
    CTransform placement;
    if (const CNodeObj* root = node.GetRoot())
        (void)GetRelativeTransform(placement, &node, root);
    return placement;
}

/// The placement in `group` that keeps the node's place but puts its origin at height `y` in
/// the frame of the group's tree root.
CTransform AtHeightInRoot(const CTransform& placement, const CGroupObj& group, double y)
{
    const CTransform groupPlacement = PlacementInRoot(group);
    CTransform inRoot = placement;
    inRoot.PreMultiply(groupPlacement);
    TPoint3D at = inRoot.GetTranslation();
    at.y = y;
    inRoot.SetTranslation(at);
    CTransform toGroup = groupPlacement;
    toGroup.Invert();
    inRoot.PreMultiply(toGroup);
    return inRoot;
}
} // namespace

bool CSorvikDoc::CanDragNode(const CNodeObj* node) const
{
    return node && node->GetParent() && !node->HasFlags(NODE_NO_DRAG);
}

int CSorvikDoc::MoveOrCopyNode(CNodeObj* node, CNodeObj* target, bool testOnly, bool ctrlHeld)
{
    if (!node || !target || target == node || target->IsDescendantOf(node) ||
        target->HasFlags(NODE_NO_INSERT))
        return kRefused;

    const int from = GetNodeTree(node);
    const int to = GetNodeTree(target);
    const bool libraryCopy = to == kTreeLibrary && from != kTreeLibrary;
    if (!testOnly && (to == kTreeComponents || to == kTreeLibrary) && ContainsObjectGrid(node))
    {
        ShowMessage(
            LoadResString(to == kTreeComponents ? kZonesInComponentsId : kZonesInLibraryId));
        return kRefused;
    }

    CGroupObj* oldParent = node->GetParent();
    const bool move = from == to || (ctrlHeld && from != kTreeLibrary);
    if (move && (!oldParent || !IsMovableIndex(*oldParent, oldParent->IndexOfChild(node))))
        return kRefused;

    // A drop on a component, a board group or a closed assembly puts the node after it;
    // a drop on any other group makes it that group's first child.
    CGroupObj* group = target->AsGroupObj();
    int index = 0;
    if (!group || target->AsNewPcbBoardGrp() || IsClosedAssembly(*target))
    {
        group = target->GetParent();
        if (!group)
            return kRefused;
        index = group->IndexOfChild(target) + 1;
    }
    if (!IsMovableIndex(*group, index))
        return kRefused;
    if (group->IsSelectable() && ContainsKindClass(node, false) != ContainsKindClass(group, false))
        return kRefused;

    if (testOnly)
        return move ? kMoved : kCopied;

    // The node keeps its place in space, unless it comes into the model from another tree or
    // leaves its enclosure side: then it keeps its placement in its parent.
    CTransform placement;
    const auto* side =
        static_cast<const CESideObj*>(FindAncestorOfClass(node, RUNTIME_CLASS(CESideObj)));
    const bool intoModel = to == kTreeModel && from != kTreeModel;
    if (intoModel || (side && side != group))
    {
        placement = node->GetTransform();
    }
    else
    {
        CTransform groupPlacement = PlacementInRoot(*group);
        groupPlacement.Invert();
        placement = PlacementInRoot(*node);
        placement.PreMultiply(groupPlacement);
    }
    // Data-centre equipment that comes into the model stands where the room puts it: on the
    // floor, in the ceiling plane or hanging from it.
    double level = 0.0;
    if (intoModel && m_pHistory && m_pHistory->GetRoomLevel(*node, level))
        placement = AtHeightInRoot(placement, *group, level);

    ObjRefHolder<CNodeObj> dropped;
    if (!move || libraryCopy)
    {
        dropped = ObjRefHolder<CNodeObj>(node->Clone());
    }
    else
    {
        const int oldIndex = oldParent->IndexOfChild(node);
        dropped = RemoveFromParent(node);
        if (oldParent == group && oldIndex < index)
            --index;
    }
    if (!dropped)
        return kRefused;
    dropped->SetTransform(placement);
    InsertChild(group, index, dropped.Get(), to == kTreeLibrary);
    if (libraryCopy && move)
        (void)RemoveFromParent(node);

    // The caller opened a library step too when a library is open: a drop into the library is
    // its edit, any other drop leaves it unchanged.
    CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib();
    if (to == kTreeLibrary)
    {
        if (library)
        {
            library->SetModified(true);
            library->EndUndoStep(true);
        }
        SetModifiedFlag(IsModified() || libraryCopy);
        // Only a copy from outside changed the document's own trees.
        EndUndoableEdit(libraryCopy ? 1 : 0);
    }
    else
    {
        if (library)
            library->EndUndoStep(false);
        SetModifiedFlag(TRUE);
        EndUndoableEdit(1);
    }

    BeginUpdateBatch();
    SetCurrentObject(dropped.Get());
    NotifyUpdate(nullptr, kHintTreeChanged, dropped.Get());
    EndUpdateBatch(true);
    return move ? kMoved : kCopied;
}
