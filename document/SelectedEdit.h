// SelectedEdit: what the editors of a multiple selection do to the model: gathering the
// selected nodes, walking them down to their components, copying one edited property set into
// every component of its kind, and sharing a total heat power among those components by
// their volumes (or surface areas, for the flat shapes).
#pragma once

#include <vector>

class CCompObj;
class CModelProps;
class CNodeObj;

/// The nodes of the tree that carry the selection mark, top-most only: a node below a
/// selected one is reached through it.
std::vector<CNodeObj*> CollectSelectedNodes(CNodeObj* root);

/// Whether the properties editor of a selection may change the component: it has a property
/// set with a dialog, lacks the no-properties flag and does not lie on a PCB board.
bool IsSelectionEditable(const CCompObj& component);

/// Whether the node stands for a kind of parametric object that is edited as a whole (it names
/// the kind and is not an internal node): its parts are not edited one by one.
bool IsSelectedKindObject(const CNodeObj* node);

/// Calls `visit` for every component among the nodes, groups walked recursively (but for the
/// objects IsSelectedKindObject, whose parts are left alone). Stops and returns false at a
/// node that is neither a component nor a group.
template <class Visit>
bool ForEachSelectedComponent(const std::vector<CNodeObj*>& nodes, Visit&& visit);

/// Every editable component of the property kind among the nodes takes the template's values.
/// With `sharePower` the template's heat power counts as a total shared by volume (area for
/// the geometry codes 0, 2 and 4). False when the walk met a node that is neither a component
/// nor a group.
bool ApplyPropsToSelection(const std::vector<CNodeObj*>& nodes, int typeCode,
                           const CModelProps& source, bool sharePower);

/// The volume of a component's shape, or its surface area for the flat shapes (geometry codes
/// 0, 2 and 4): what a shared heat power is divided by.
double PowerShareMeasure(const CCompObj& component);

// ---- Implementation of the template ------------------------------------------------------

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

namespace SelectedEditDetail
{
template <class Visit> bool Walk(CNodeObj* node, Visit& visit)
{
    if (CCompObj* component = node->AsCompObj())
    {
        visit(*component);
        return true;
    }
    CGroupObj* group = node->AsGroupObj();
    if (!group)
        return false;
    if (IsSelectedKindObject(group))
        return true;
    for (int i = 0; i < group->GetChildCount(); ++i)
        if (!Walk(group->GetChild(i), visit))
            return false;
    return true;
}
} // namespace SelectedEditDetail

template <class Visit>
bool ForEachSelectedComponent(const std::vector<CNodeObj*>& nodes, Visit&& visit)
{
    for (CNodeObj* node : nodes)
        if (node && !SelectedEditDetail::Walk(node, visit))
            return false;
    return true;
}
