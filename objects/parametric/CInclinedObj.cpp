// The inclined block node: its archive form and its resizing by rebuilding.
#include "objects/parametric/CInclinedObj.h"

#include "objects/parametric/CInclinedObjLayout.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/LayoutParts.h"

#include "platform/CArchive.h"

// Leaves the shape of the block to its layout and adds the node's side: cloning, archiving,
// dialogs and resizing. A resize filters the wanted size against the layout's minimum, writes what
// passes into the layout and has it build the segments anew.
IMPLEMENT_SERIAL(CInclinedObj, CParametricObj, VERSIONABLE_SCHEMA | CInclinedObj::kSchema)

CInclinedObj::CInclinedObj() : CParametricObj(new CInclinedObjLayout)
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CInclinedObj::Clone() const
{
    return new CInclinedObj(*this);
}

void CInclinedObj::Serialize(CArchive& ar)
{
    (void)SerializeParametricPart(ar, kSchema, 0);
}

CInclinedObjLayout* CInclinedObj::GetInclinedLayout() const
{
    return dynamic_cast<CInclinedObjLayout*>(GetLayout());
}

TPoint3D CInclinedObj::GetSize() const
{
    return GetBoxExtent(*this);
}

void CInclinedObj::SetSize(const TPoint3D& size)
{
    CInclinedObjLayout* layout = GetInclinedLayout();
    if (!layout)
        return;
    TPoint3D minimum;
    layout->GetMinSize(minimum.x, minimum.y, minimum.z);
    bool taken[3] = {false, false, false};
    for (int axis = 0; axis < 3; ++axis)
        taken[axis] = size[axis] >= minimum[axis];
    // Removing the children before Build leaves it no looks to store. When no component passes,
    // they stay and Build carries their looks over.
    if (taken[0] || taken[1] || taken[2])
        RemoveGeneratedChildren();
    for (int axis = 0; axis < 3; ++axis)
    {
        // Axes are judged separately: with a thickness of 0.01, a size of (0.2, 0.0005, 0.05)
        // changes x and z and keeps y.
        if (taken[axis])
            layout->Size[axis] = size[axis];
    }
    layout->Build(this);
    MarkGeneratedChildren(false);
}

int CInclinedObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CInclinedObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}
