// The objects array node: its archive form, resizing in place, its dialogs and the
// design-study parameters over its layout.
#include "objects/parametric/CObjArrayObj.h"

#include "objects/parametric/CObjArrayLayout.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/LayoutParts.h"

#include "platform/CArchive.h"

#include <cmath>

// Resizes an array by moving its existing copies, but applies a changed count or pitch parameter
// by a full rebuild. Both ways store their result in the layout, which holds the source, counts
// and pitches, while the size is measured from the node's own box. Node parameter types go to the
// base class first; of the rest, 53 to 55 are the counts and 59 to 61 the pitches, in x, y, z
// order.
IMPLEMENT_SERIAL(CObjArrayObj, CParametricObj, VERSIONABLE_SCHEMA | CObjArrayObj::kSchema)

namespace
{
// Returns a reference so that reading and setting share one mapping. An axis other than 0 or 1
// gives CountZ, so callers check the range first.
int& CountOf(CObjArrayLayout& layout, int axis)
{
    return axis == 0 ? layout.CountX : axis == 1 ? layout.CountY : layout.CountZ;
}
} // namespace

CObjArrayObj::CObjArrayObj(CNodeObj* source) : CParametricObj(new CObjArrayLayout(source))
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CObjArrayObj::Clone() const
{
    return new CObjArrayObj(*this);
}

void CObjArrayObj::Serialize(CArchive& ar)
{
    SerializeParametricPart(ar, kSchema, 0);
}

CObjArrayLayout* CObjArrayObj::GetArrayLayout() const
{
    return dynamic_cast<CObjArrayLayout*>(GetLayout());
}

CNodeObj* CObjArrayObj::GetSourceObject() const
{
    const CObjArrayLayout* layout = GetArrayLayout();
    return layout ? layout->SourceObject.Get() : nullptr;
}

bool CObjArrayObj::WrapObject(CNodeObj* object)
{
    CObjArrayLayout* layout = GetArrayLayout();
    // An array that held itself as source would have to clone itself while building. The present
    // copies stay as they are until the next regeneration.
    if (!layout || !object || object == this)
        return false;
    layout->SourceObject.Assign(object);
    return true;
}

TPoint3D CObjArrayObj::GetSize() const
{
    return GetBoxExtent(*this);
}

void CObjArrayObj::SetSize(const TPoint3D& size)
{
    CObjArrayLayout* layout = GetArrayLayout();
    // With fewer than two copies there is no spacing to change.
    if (!layout || GetGeneratedCount() < 2)
        return;
    TArrayGrid grid = layout->GetGrid();
    ResizeArrayCopies(*this, grid, size);
    // Build places copies by the layout's pitch, so without this a later rebuild would undo the
    // resizing.
    layout->Pitch = grid.pitch;
}

int CObjArrayObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CObjArrayObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

bool CObjArrayObj::IsParamSupported(int type) const
{
    if (IsNodeParamType(type))
        return CParametricObj::IsParamSupported(type);
    return GetArrayLayout() && ((type >= kParamCountX && type < kParamCountX + 3) ||
                                (type >= kParamPitchX && type < kParamPitchX + 3));
}

bool CObjArrayObj::GetParamValue(int type, double& value) const
{
    if (IsNodeParamType(type))
        return CParametricObj::GetParamValue(type, value);
    CObjArrayLayout* layout = GetArrayLayout();
    if (!layout)
        return false;
    if (type >= kParamCountX && type < kParamCountX + 3)
        value = CountOf(*layout, type - kParamCountX);
    else if (type >= kParamPitchX && type < kParamPitchX + 3)
        value = layout->Pitch[type - kParamPitchX];
    else
        return false;
    return true;
}

bool CObjArrayObj::SetParamValue(int type, double value)
{
    if (IsNodeParamType(type))
        return CParametricObj::SetParamValue(type, value);
    CObjArrayLayout* layout = GetArrayLayout();
    if (!layout || !std::isfinite(value))
        return false;
    if (type >= kParamCountX && type < kParamCountX + 3)
    {
        // The upper bound is 2 to the power 31, which keeps the cast within int; fractions are
        // cut, so 2.9 gives 2. A count can pass here and still exceed kMaxCopies, and then Build
        // makes no copies.
        if (!(value >= 1.0 && value < 2147483648.0))
            return false;
        CountOf(*layout, type - kParamCountX) = static_cast<int>(value);
    }
    else if (type >= kParamPitchX && type < kParamPitchX + 3)
    {
        const int axis = type - kParamPitchX;
        // Neighbours may touch but not overlap, in either direction: with a source 0.05 wide, 0.05
        // and -0.06 pass and 0.04 is refused.
        if (!(std::abs(value) >= layout->GetSourceExtent()[axis]))
            return false;
        layout->Pitch[axis] = value;
    }
    else
    {
        return false;
    }
    RemoveGeneratedChildren();
    Regenerate();
    return true;
}
