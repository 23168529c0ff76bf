// The LED node: its archive form, its size held by the layout, and its dialogs.
#include "objects/parametric/CLedObj.h"

#include "objects/parametric/CLedLayout.h"
#include "objects/parametric/IParametricDialogs.h"

#include "platform/CArchive.h"

// Keeps no size of its own: GetSize and SetSize go straight to the CLedLayout, and a new size
// rebuilds the parts at once. When the layout is missing or of another kind, reads give a zero
// size and writes do nothing. Both dialogs come from the registered IParametricDialogs.
IMPLEMENT_SERIAL(CLedObj, CParametricObj, VERSIONABLE_SCHEMA | CLedObj::kSchema)

CLedObj::CLedObj() : CParametricObj(new CLedLayout)
{
    // Clears the lock, so IsResizable answers true for a new LED.
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CLedObj::Clone() const
{
    return new CLedObj(*this);
}

void CLedObj::Serialize(CArchive& ar)
{
    (void)SerializeParametricPart(ar, kSchema, 0);
}

CLedLayout* CLedObj::GetLedLayout() const
{
    return dynamic_cast<CLedLayout*>(GetLayout());
}

bool CLedObj::IsSizeValid(const TPoint3D& size) const
{
    return size.x * size.y * size.z > 0.0;
}

void CLedObj::SetSize(const TPoint3D& size)
{
    CLedLayout* layout = GetLedLayout();
    if (!layout)
        return;
    layout->Size = size;
    Regenerate();
}

TPoint3D CLedObj::GetSize() const
{
    const CLedLayout* layout = GetLedLayout();
    return layout ? layout->Size : TPoint3D();
}

int CLedObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CLedObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}
