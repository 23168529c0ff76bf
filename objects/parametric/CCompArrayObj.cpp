// The components array node: its archive form, resizing in place, its dialogs and the
// design-study parameters over its layout.
#include "objects/parametric/CCompArrayObj.h"

#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/LayoutParts.h"

#include "model/props/CModelProps.h"

#include "platform/CArchive.h"

#include <cmath>

// Puts an array layout into the model tree and changes it in two ways. SetSize moves the existing
// components and stores the new pitch without a rebuild, while the design-study setters for power
// and layout values change the parameters, drop the components and regenerate them. Parameter
// types of a plain node go to the base class, the power goes to the property set, and counts,
// sizes and pitches go to the layout. GetArrayLayout gives null for a layout of another class, so
// its callers test the result.
IMPLEMENT_SERIAL(CCompArrayObj, CParametricObj, VERSIONABLE_SCHEMA | CCompArrayObj::kSchema)

namespace
{
int& CountOf(CCompArrayLayout& layout, int axis)
{
    return axis == 0 ? layout.CountX : axis == 1 ? layout.CountY : layout.CountZ;
}
} // namespace

CCompArrayObj::CCompArrayObj() : CParametricObj(new CCompArrayLayout)
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CCompArrayObj::Clone() const
{
    return new CCompArrayObj(*this);
}

void CCompArrayObj::Serialize(CArchive& ar)
{
    const unsigned int schema = SerializeParametricPart(ar, kSchema, 3);
    // Archives up to schema 3 get the flag state that the constructor gives a new array; from
    // schema 4 on the loaded flags stand. IsResizable answers from this flag.
    if (!ar.IsStoring() && schema <= 3 && GetLayout())
        ModifyFlags(0, NODE_SIZE_LOCKED);
}

CCompArrayLayout* CCompArrayObj::GetArrayLayout() const
{
    return dynamic_cast<CCompArrayLayout*>(GetLayout());
}

TPoint3D CCompArrayObj::GetSize() const
{
    return GetBoxExtent(*this);
}

void CCompArrayObj::SetSize(const TPoint3D& size)
{
    CCompArrayLayout* layout = GetArrayLayout();
    // A single component has no neighbour to move away from, so the request changes nothing.
    if (!layout || GetGeneratedCount() <= 1)
        return;
    TArrayGrid grid = layout->GetGrid();
    ResizeArrayCopies(*this, grid, size);
    // The grid is a copy, so the pitch is written back; otherwise the next Build would place the
    // components at their old distances.
    layout->Pitch = grid.pitch;
}

int CCompArrayObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CCompArrayObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

bool CCompArrayObj::IsParamSupported(int type) const
{
    if (IsNodeParamType(type))
        return CParametricObj::IsParamSupported(type);
    const CCompArrayLayout* layout = GetArrayLayout();
    if (!layout)
        return false;
    if (type == kParamPower)
        return layout->Props && layout->Props->IsParamSupported(type);
    // The nine types are consecutive: 53 to 55 are counts, 56 to 58 sizes, 59 to 61 pitches. Type
    // 60 is the y pitch, as 60 - 59 = 1.
    return type >= kParamCountX && type < kParamPitchX + 3;
}

bool CCompArrayObj::GetParamDependent(int type, CDependentPropImpl& value) const
{
    const CCompArrayLayout* layout = GetArrayLayout();
    if (type != kParamPower || !layout || !layout->Props)
        return false;
    return layout->Props->GetParamDependent(type, value);
}

bool CCompArrayObj::GetParamValue(int type, double& value) const
{
    if (IsNodeParamType(type))
        return CParametricObj::GetParamValue(type, value);
    CCompArrayLayout* layout = GetArrayLayout();
    if (!layout)
        return false;
    if (type == kParamPower)
        return layout->Props && layout->Props->GetParamValue(type, value);
    if (type >= kParamCountX && type < kParamCountX + 3)
        value = CountOf(*layout, type - kParamCountX);
    else if (type >= kParamSizeX && type < kParamSizeX + 3)
        value = layout->ElementSize[type - kParamSizeX];
    else if (type >= kParamPitchX && type < kParamPitchX + 3)
        value = layout->Pitch[type - kParamPitchX];
    else
        return false;
    return true;
}

bool CCompArrayObj::SetParamDependent(int type, const CDependentPropImpl& value)
{
    CCompArrayLayout* layout = GetArrayLayout();
    if (type != kParamPower || !layout || !layout->Props ||
        !layout->Props->SetParamDependent(type, value))
        return false;
    RemoveGeneratedChildren();
    Regenerate();
    return true;
}

bool CCompArrayObj::SetParamValue(int type, double value)
{
    if (IsNodeParamType(type))
        return CParametricObj::SetParamValue(type, value);
    CCompArrayLayout* layout = GetArrayLayout();
    if (!layout || !std::isfinite(value))
        return false;
    if (type == kParamPower)
    {
        if (!layout->Props || !layout->Props->SetParamValue(type, value))
            return false;
    }
    else if (type >= kParamCountX && type < kParamCountX + 3)
    {
        // A fraction below 1 would truncate to an empty axis: refused like 0.
        if (!(value >= 1.0 && value < 2147483648.0))
            return false;
        // The fraction is cut off, so 3.7 stores 3. The range test above keeps the cast within
        // int.
        CountOf(*layout, type - kParamCountX) = static_cast<int>(value);
    }
    else if (type >= kParamSizeX && type < kParamSizeX + 3)
    {
        const int axis = type - kParamSizeX;
        // A component may fill its pitch but not exceed it: at a pitch of 0.12, 0.12 passes and
        // 0.13 is refused. To enlarge both past the present pitch, set the pitch first.
        if (!(value > 0.0 && value <= std::abs(layout->Pitch[axis])))
            return false;
        layout->ElementSize[axis] = value;
    }
    else if (type >= kParamPitchX && type < kParamPitchX + 3)
    {
        const int axis = type - kParamPitchX;
        if (!(value > 0.0 && value >= layout->ElementSize[axis]))
            return false;
        layout->Pitch[axis] = value;
    }
    else
    {
        return false;
    }
    // Refused values have returned by now, so the components are dropped only after a new value
    // was accepted.
    RemoveGeneratedChildren();
    Regenerate();
    return true;
}
