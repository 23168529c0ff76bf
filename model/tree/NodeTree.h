// Operations over whole model trees: the depth-first walk that feeds every visitor, flag
// changes and summaries over subtrees, node paths and their lookup, placements relative to an
// ancestor and the free inner space of a node, ancestor search by class, fresh identifiers
// and the small box operation that keeps an object's face in place when it is resized.
#pragma once

#include "model/tree/INodeProcessor.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <cstdint>

class CNodeObj;
struct CRuntimeClass;

/// What a walk is asked to do: the visitor, and whether groups reach it (otherwise only nodes
/// that are not groups do).
struct NodeTraversalSetup
{
    INodeProcessor* processor = nullptr;
    bool visitGroups = false;
};

/// Walks the tree below `start`, depth first in child order; with visitGroups a group is
/// visited before its children. The start record has the identity placement. A visitor's zero
/// stops the whole walk; the result is 0 then, 1 otherwise (also without a visitor or start).
int TraverseNodeTree(const NodeTraversalSetup& setup, CNodeObj* start);
/// The same with `transform` as the start record's placement.
int TraverseNodeTreeFrom(const NodeTraversalSetup& setup, CNodeObj* start,
                         const CTransform& transform);
/// One step of the walk on a record (the record's node and everything below it).
int TraverseNodeTreeStep(const NodeTraversalSetup& setup, const NodeTraversal& record);

/// ModifyFlags(set, clear) on the node and every node below it, depth first. When the change
/// touches NODE_DISABLED the room's floor and ceiling keep their flags (their children are
/// still changed).
void ModifyFlagsTree(CNodeObj* node, std::uint32_t set, std::uint32_t clear);
/// OR and AND of the flags of the node and all nodes below it, the room's floor and ceiling
/// counted without NODE_DISABLED. OR starts at 0, AND at the low 19 bits. Either out pointer
/// may be null.
void GetFlagsTreeSummary(const CNodeObj* node, std::uint32_t* flagsOr, std::uint32_t* flagsAnd);

/// "/a/b/c": the names of the node and its ancestors below `ancestor`, outermost first, each
/// after a "/"; with `leaveOutHidden`, levels with NODE_INTERNAL or NODE_PATH_HIDDEN are left
/// out. The node's name alone when it is the ancestor or does not lie below it (also for a
/// null ancestor); empty for a null node.
CString GetNodePath(const CNodeObj* node, const CNodeObj* ancestor, bool leaveOutHidden);
/// The same with another separator, hidden levels always left out.
CString GetNodePathWithSeparator(const CNodeObj* node, const CNodeObj* ancestor, char separator);
/// The node that a path of GetNodePath names below `start`: the start node itself when its
/// name is the whole path or the path is empty; otherwise each "/name" segment picks the first
/// child of that name. Null for a path that does not begin with "/", an empty segment, a
/// missing child or a segment below a node that is not a group.
CNodeObj* FindNodeByPath(CNodeObj* start, const char* path);

/// The placement that maps the node's frame into the ancestor's (the ancestor's own placement
/// not applied): the identity for node = ancestor. False, `transform` unchanged, for a null
/// node or one that does not lie below the ancestor.
bool GetRelativeTransform(CTransform& transform, const CNodeObj* node, const CNodeObj* ancestor);

/// The box, in the node's frame, that the inner spaces of its ancestors up to and including
/// `ancestor` leave free; unbounded (±DBL_MAX) when node = ancestor, for a null node and for one
/// that does not lie below the ancestor.
void GetInnerSpaceBox(TBox3D& box, const CNodeObj* node, const CNodeObj* ancestor);

/// The node's bounding box in the ancestor's frame (the placements from the node up to, not
/// including, the ancestor applied); empty for a null node, for the ancestor itself and for a
/// node that does not lie below it.
void GetBoundingBoxInAncestor(TBox3D& box, const CNodeObj* node, const CNodeObj* ancestor);

/// Whether the node is the ancestor or lies below it; false when either is null.
bool IsSameOrBelow(const CNodeObj* node, const CNodeObj* ancestor);

/// The nearest ancestor (the node itself excluded) of the class or derived from it; null when
/// there is none.
CNodeObj* FindAncestorOfClass(const CNodeObj* node, const CRuntimeClass* cls);

/// Fresh identifiers for a tree entering the objects library: components and parametric
/// objects get one (the parts of a parametric object keep theirs); a group gets none itself but
/// its children are treated in order; a PCB object, after its children, gets one that its
/// board group copies.
void AssignNewGuids(CNodeObj* node);

/// The offset that keeps a face of box a at box b's, per axis: where the transform's orientation
/// maps the axis positive, b.min - a.min, otherwise b.max - a.max.
void GetBoxOffsetInFrame(const CTransform& transform, const TBox3D& a, const TBox3D& b,
                         TPoint3D& offset);
