// The walks and queries over model trees. Recursion follows the tree's depth; trees are as
// deep as users nest groups, far below any stack limit.
#include "model/tree/NodeTree.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/RoomObjectIds.h"
#include "model/GuidValues.h"
#include "model/IPcbBoardAccess.h"

#include <cfloat>
#include <string>
#include <vector>

// Works on node trees in two directions: downward by recursion through group children (the walk,
// flag changes, flag summary, fresh identifiers) and upward along parent links (paths, relative
// placements, inner space, class search). The walk's entry points build a start record and hand it
// to TraverseNodeTreeStep, which derives each child's record from its parent's. Upward queries
// check IsDescendantOf before climbing to a given ancestor, so their loops meet it before the
// parent links run out. Nothing is cached between calls; results follow the tree as it stands.
int TraverseNodeTree(const NodeTraversalSetup& setup, CNodeObj* start)
{
    return TraverseNodeTreeFrom(setup, start, CTransform());
}

// The start node's own transform is not applied: the given placement stands in for it, and
// transforms are multiplied in only from its children downward.
int TraverseNodeTreeFrom(const NodeTraversalSetup& setup, CNodeObj* start,
                         const CTransform& transform)
{
    if (!setup.processor || !start)
        return 1;
    NodeTraversal record;
    record.transform = transform;
    record.node = start;
    record.root = start;
    return TraverseNodeTreeStep(setup, record);
}

// The record must hold a non-null node. Its flagsOr and flagsAnd describe the levels above the
// node, not the node itself, so a visitor wanting both combines them with the node's own flags.
int TraverseNodeTreeStep(const NodeTraversalSetup& setup, const NodeTraversal& record)
{
    const CGroupObj* group = record.node->AsGroupObj();
    if (!group)
        return setup.processor->Process(record);
    // A zero for a group ends the whole walk, not just its branch; there is no result that skips
    // only the children.
    if (setup.visitGroups && setup.processor->Process(record) == 0)
        return 0;
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        CNodeObj* child = group->GetChild(i);
        NodeTraversal childRecord;
        // Parent placement times the child's own, so the record maps the child's frame into the
        // frame the walk started with.
        childRecord.transform.SetProduct(record.transform, child->GetTransform());
        childRecord.node = child;
        childRecord.index = i;
        childRecord.depth = record.depth + 1;
        childRecord.flagsOr = record.flagsOr | group->GetFlags();
        childRecord.flagsAnd = record.flagsAnd & group->GetFlags();
        childRecord.root = record.root;
        // Points at a record on the call stack: the chain of parents is valid only while the
        // visitor runs and must not be kept afterwards.
        childRecord.parent = &record;
        const int result = TraverseNodeTreeStep(setup, childRecord);
        if (result == 0)
            return 0;
    }
    return 1;
}

namespace
{
void ModifyFlagsBelow(CNodeObj* node, std::uint32_t set, std::uint32_t clear, bool guardRoom)
{
    if (!guardRoom || !IsRoomFloorOrCeiling(*node))
        node->ModifyFlags(set, clear);
    // Outside the guard above, so children of a protected floor or ceiling are still reached.
    if (const CGroupObj* group = node->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            ModifyFlagsBelow(group->GetChild(i), set, clear, guardRoom);
    }
}

void SummariseFlags(const CNodeObj* node, std::uint32_t& flagsOr, std::uint32_t& flagsAnd)
{
    std::uint32_t flags = node->GetFlags();
    // Clearing the bit also affects the AND: a tree containing the floor or ceiling never reports
    // NODE_DISABLED there, even when every node has it set.
    if (IsRoomFloorOrCeiling(*node))
        flags &= ~static_cast<std::uint32_t>(NODE_DISABLED);
    flagsOr |= flags;
    flagsAnd &= flags;
    if (const CGroupObj* group = node->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            SummariseFlags(group->GetChild(i), flagsOr, flagsAnd);
    }
}

/// The levels from the node up to, not including, the ancestor, innermost first; false when
/// the node does not lie below the ancestor.
bool CollectLevels(const CNodeObj* node, const CNodeObj* ancestor,
                   std::vector<const CNodeObj*>& levels)
{
    // Without this test the climb below could pass the top of the tree and follow a null parent.
    if (!ancestor || !node->IsDescendantOf(ancestor))
        return false;
    for (const CNodeObj* level = node; level != ancestor; level = level->GetParent())
        levels.push_back(level);
    return true;
}

CString JoinPath(const CNodeObj* node, const CNodeObj* ancestor, char separator,
                 bool leaveOutHidden)
{
    if (!node)
        return CString();
    std::vector<const CNodeObj*> levels;
    if (node == ancestor || !CollectLevels(node, ancestor, levels))
        return node->GetName();
    std::string path;
    // Levels were gathered innermost first, so they are read backwards: c, b, a becomes "/a/b/c",
    // and "/a/c" when b is hidden. If every level is hidden the path is empty.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    {
        if (leaveOutHidden && (*it)->HasFlags(kPathHiddenFlags))
            continue;
        path += separator;
        path += (*it)->GetName().str();
    }
    return CString(std::move(path));
}

void AssignFreshGuid(CNodeObj* node)
{
    node->SetGuid(CreateNewGuid());
    CNewPcbObj* pcb = node->AsNewPcbObj();
    if (!pcb)
        return;
    // The board copies the identifier just set on the node, so the order of the two steps matters;
    // without a board only the node changes.
    if (CNodeObj* board = TRegistry<IPcbBoardAccess>::Get().GetBoardGroup(pcb))
        board->SetGuid(node->GetGuid());
}
} // namespace

void ModifyFlagsTree(CNodeObj* node, std::uint32_t set, std::uint32_t clear)
{
    if (!node)
        return;
    // Setting and clearing both count. A change touching NODE_DISABLED together with other flags
    // leaves the floor and ceiling without those others too.
    const bool guardRoom = ((set | clear) & NODE_DISABLED) != 0;
    ModifyFlagsBelow(node, set, clear, guardRoom);
}

void GetFlagsTreeSummary(const CNodeObj* node, std::uint32_t* flagsOr, std::uint32_t* flagsAnd)
{
    std::uint32_t resultOr = 0;
    std::uint32_t resultAnd = kNodeFlagsAll;
    if (node)
        SummariseFlags(node, resultOr, resultAnd);
    if (flagsOr)
        *flagsOr = resultOr;
    if (flagsAnd)
        *flagsAnd = resultAnd;
}

CString GetNodePath(const CNodeObj* node, const CNodeObj* ancestor, bool leaveOutHidden)
{
    return JoinPath(node, ancestor, '/', leaveOutHidden);
}

CString GetNodePathWithSeparator(const CNodeObj* node, const CNodeObj* ancestor, char separator)
{
    return JoinPath(node, ancestor, separator, true);
}

CNodeObj* FindNodeByPath(CNodeObj* start, const char* path)
{
    if (!start)
        return nullptr;
    const std::string_view text = path ? path : "";
    // Tested before any splitting, so a start node whose name itself looks like a path wins over a
    // child.
    if (text.empty() || start->GetName().str() == text)
        return start;
    CNodeObj* current = start;
    std::string_view rest = text;
    while (!rest.empty())
    {
        const CGroupObj* group = current->AsGroupObj();
        if (!group || rest.front() != '/')
            return nullptr;
        rest.remove_prefix(1);
        const std::size_t end = rest.find('/');
        const std::string segment(rest.substr(0, end));
        if (segment.empty())
            return nullptr;
        current = group->FindChildByName(segment.c_str());
        if (!current)
            return nullptr;
        // The rest keeps its leading slash for the next turn: "/a/b" gives segment "a" and rest
        // "/b", then "b" and an empty rest. A trailing slash, as in "/a/", leaves an empty segment
        // and so finds nothing.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    return current;
}

bool GetRelativeTransform(CTransform& transform, const CNodeObj* node, const CNodeObj* ancestor)
{
    if (!node)
        return false;
    if (node == ancestor)
    {
        transform.SetIdentity();
        return true;
    }
    if (!node->IsDescendantOf(ancestor))
        return false;
    // Starts with the node's own placement and puts each outer level in front; for a node N in
    // group P below the ancestor this gives P ∘ N.
    CTransform result = node->GetTransform();
    for (const CNodeObj* level = node->GetParent(); level != ancestor; level = level->GetParent())
        result.PreMultiply(level->GetTransform());
    transform = result;
    return true;
}

void GetInnerSpaceBox(TBox3D& box, const CNodeObj* node, const CNodeObj* ancestor)
{
    box = TBox3D({-DBL_MAX, -DBL_MAX, -DBL_MAX}, {DBL_MAX, DBL_MAX, DBL_MAX});
    if (!node || node == ancestor || !node->IsDescendantOf(ancestor))
        return;
    CTransform running = node->GetTransform();
    const CGroupObj* level = node->GetParent();
    level->ClipToInnerSpace(box, running);
    // The running transform must map the node's frame into that of the level doing the clipping,
    // so a level's placement is multiplied in before stepping to its parent. The ancestor clips
    // last, its own placement unused.
    while (level != ancestor)
    {
        running.PreMultiply(level->GetTransform());
        level = level->GetParent();
        level->ClipToInnerSpace(box, running);
    }
}

void GetBoundingBoxInAncestor(TBox3D& box, const CNodeObj* node, const CNodeObj* ancestor)
{
    box.SetEmpty();
    CTransform placement;
    // The ancestor is excluded explicitly, since GetRelativeTransform would succeed for it with
    // the identity.
    if (!node || node == ancestor || !GetRelativeTransform(placement, node, ancestor))
        return;
    node->GetBoundingBox(box, placement);
}

bool IsSameOrBelow(const CNodeObj* node, const CNodeObj* ancestor)
{
    return node && ancestor && (node == ancestor || node->IsDescendantOf(ancestor));
}

CNodeObj* FindAncestorOfClass(const CNodeObj* node, const CRuntimeClass* cls)
{
    if (!node || !cls)
        return nullptr;
    for (CNodeObj* level = node->GetParent(); level; level = level->GetParent())
    {
        if (level->IsKindOf(cls))
            return level;
    }
    return nullptr;
}

void AssignNewGuids(CNodeObj* node)
{
    if (!node)
        return;
    // Tested before the group branch: a parametric object can be a group, and returning here is
    // what leaves its parts' identifiers alone.
    if (node->AsCompObj() || node->AsParametricObj())
    {
        node->SetGuid(CreateNewGuid());
        return;
    }
    const CGroupObj* group = node->AsGroupObj();
    if (!group)
        return;
    for (int i = 0; i < group->GetChildCount(); ++i)
        AssignNewGuids(group->GetChild(i));
    // The PCB object and its board group share one identifier: both get the fresh one. This
    // holds for a PCB object handed in itself as much as for one met as a child, so that no
    // two PCB objects of a library ever share an identifier.
    if (node->AsNewPcbObj())
        AssignFreshGuid(node);
}

void GetBoxOffsetInFrame(const CTransform& transform, const TBox3D& a, const TBox3D& b,
                         TPoint3D& offset)
{
    TPoint3D direction;
    // Turning (1, 1, 1) leaves only the sign of each resulting axis. With a from 0 to 2 and b from
    // 1 to 5, a positive axis gives 1 - 0 = 1, a negative one 5 - 2 = 3.
    transform.GetOrientation().Apply({1.0, 1.0, 1.0}, direction);
    for (int axis = 0; axis < 3; ++axis)
        offset[axis] =
            direction[axis] > 0.0 ? b.min[axis] - a.min[axis] : b.max[axis] - a.max[axis];
}
