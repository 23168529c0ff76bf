// Size rules by axis: the property set's for components, the layout's for parametric objects.
#include "model/parametric/SizeAxisRule.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"

// Decides whether a node's size is ruled axis by axis, asking the layout for a parametric object
// and the property set for a component.
bool GetSizeAxisRule(const CNodeObj& node, bool (&editable)[3])
{
    if (const CParametricObj* object = node.AsParametricObj())
    {
        const CObjLayout* layout = object->GetLayout();
        // Both refusals come before the first write, which keeps the caller's array untouched.
        if (!layout || !object->HasAxisSizeRule())
            return false;
        for (int axis = 0; axis < 3; ++axis)
            editable[axis] = layout->IsSizeAxisEditable(axis);
        return true;
    }
    const CCompObj* component = node.AsCompObj();
    const CModelProps* props = component ? component->GetProps() : nullptr;
    // A node that is neither kind arrives here with null props and gets false.
    if (!props || !props->HasAxisSizeRule())
        return false;
    for (int axis = 0; axis < 3; ++axis)
        editable[axis] = props->IsSizeAxisEditable(axis);
    return true;
}
