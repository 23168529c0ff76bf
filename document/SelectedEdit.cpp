// The model side of the selection editors.
#include "document/SelectedEdit.h"

#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/NodeFlags.h"

#include "foundation/TObjRef.h"

namespace
{
// The descent ends at a marked node, so marked nodes below it are not listed a second time;
// ForEachSelectedComponent would otherwise visit their components twice. `node` must not be null:
// only the root is checked, by the caller.
void CollectMarked(CNodeObj* node, std::vector<CNodeObj*>& nodes)
{
    if (node->HasFlags(NODE_SELECTED))
    {
        nodes.push_back(node);
        return;
    }
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            CollectMarked(group->GetChild(i), nodes);
}

// The search starts at the parent, so the node's own kind does not count, and a board at any level
// above is enough.
bool IsOnPcbBoard(const CNodeObj& node)
{
    for (const CNodeObj* level = node.GetParent(); level; level = level->GetParent())
        if (level->AsNewPcbBoardGrp())
            return true;
    return false;
}

bool IsFlatShape(int geometryCode)
{
    return geometryCode == 0 || geometryCode == 2 || geometryCode == 4;
}
} // namespace

std::vector<CNodeObj*> CollectSelectedNodes(CNodeObj* root)
{
    std::vector<CNodeObj*> nodes;
    if (root)
        CollectMarked(root, nodes);
    return nodes;
}

bool IsSelectedKindObject(const CNodeObj* node)
{
    return node && node->GetCaptionId() != 0 && !node->HasFlags(NODE_INTERNAL);
}

bool IsSelectionEditable(const CCompObj& component)
{
    const CModelProps* props = component.GetProps();
    return props && props->HasPropertiesDialog() && !component.HasFlags(NODE_NO_PROPERTIES) &&
           !IsOnPcbBoard(component);
}

double PowerShareMeasure(const CCompObj& component)
{
    const CCompGeom* shape = component.GetGeometry();
    if (!shape)
        return 0.0;
    return IsFlatShape(shape->GetGeomCode()) ? shape->GetSurfaceArea() : shape->GetVolume();
}

// Works in two passes, because a member's share needs the sum over all members. When the walk
// stops early, the components visited before keep their copied values and no power is shared.
bool ApplyPropsToSelection(const std::vector<CNodeObj*>& nodes, int typeCode,
                           const CModelProps& source, bool sharePower)
{
    std::vector<CCompObj*> members;
    const bool complete = ForEachSelectedComponent(nodes,
                                                   [&](CCompObj& component)
                                                   {
                                                       CModelProps* props = component.GetProps();
                                                       // The editable test must come first: it rejects a
                                                       // component without a property set, so `props` is
                                                       // not null when its type code is read.
                                                       if (!IsSelectionEditable(component) ||
                                                           props->GetTypeCode() != typeCode)
                                                           return;
                                                       props->CopyFrom(source);
                                                       members.push_back(&component);
                                                   });
    if (!complete || !sharePower)
        return complete;
    TObjRef<IDependentPropConst> total;
    if (!source.GetHeatPowerProp(total) || !total)
        return true;
    double sum = 0.0;
    for (const CCompObj* member : members)
        sum += PowerShareMeasure(*member);
    // Without a positive sum, as when no member has a shape, there is nothing to divide by, and
    // the members keep the power that CopyFrom gave them.
    if (!(sum > 0.0))
        return true;
    for (CCompObj* member : members)
    {
        TObjRef<IDependentProp> power;
        // Measures of 2 and 6 sum to 8 and give the factors 0.25 and 0.75. Each share is taken
        // from the source's total, not from the member's copy, and the factors add up to 1.
        if (member->GetProps()->GetHeatPowerProp(power) && power)
            power->AssignScaled(*total, PowerShareMeasure(*member) / sum, 1.0);
    }
    return true;
}
