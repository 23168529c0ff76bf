// The hollow box node: its archive form, resizing its walls in place, its dialogs and the
// design-study parameters over its layout.
#include "objects/parametric/CHollowBoxObj.h"

#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/LayoutParts.h"

#include "platform/CArchive.h"

// Keeps a box node and its wall children in step with the sizes held in a CHollowBoxLayout. A size
// can change in two ways: SetSize shifts and stretches the existing walls and then records the new
// size, while SetParamValue writes the layout first, drops the generated children and regenerates.
// Parameter reads come straight from the layout. SetSize works from the difference between the
// requested and the recorded size, so the recorded size has to match the walls as they stand.
IMPLEMENT_SERIAL(CHollowBoxObj, CParametricObj, VERSIONABLE_SCHEMA | CHollowBoxObj::kSchema)

CHollowBoxObj::CHollowBoxObj() : CParametricObj(new CHollowBoxLayout)
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CHollowBoxObj::Clone() const
{
    return new CHollowBoxObj(*this);
}

void CHollowBoxObj::Serialize(CArchive& ar)
{
    const unsigned int schema = SerializeParametricPart(ar, kSchema, 3);
    // Archives of schema 3 and below get the size lock cleared once the rest is read, which makes
    // IsResizable true for them; a schema 4 archive keeps the flag as loaded.
    if (!ar.IsStoring() && schema <= 3 && GetLayout())
        ModifyFlags(0, NODE_SIZE_LOCKED);
}

CHollowBoxLayout* CHollowBoxObj::GetHollowBoxLayout() const
{
    return dynamic_cast<CHollowBoxLayout*>(GetLayout());
}

TPoint3D CHollowBoxObj::GetSize() const
{
    return GetBoxExtent(*this);
}

void CHollowBoxObj::SetSize(const TPoint3D& size)
{
    CHollowBoxLayout* layout = GetHollowBoxLayout();
    if (!layout || (layout->Walls & CHollowBoxLayout::kAllWalls) == 0)
        return;
    CNodeObj* walls[CHollowBoxLayout::kWallCount] = {};
    for (int i = 0; i < CHollowBoxLayout::kWallCount; ++i)
    {
        // Walls are looked up by the name the layout gives them; one that is switched off or not
        // found stays null for the loops below.
        if ((layout->Walls & CHollowBoxLayout::WallBit(i)) != 0)
            walls[i] = FindChildByName(CHollowBoxLayout::WallName(i));
    }
    // Along `axis` the far wall (2 axis + 1) moves by d; the walls of the other two axes grow
    // by d in the local component that runs along `axis`.
    for (int axis = 0; axis < 3; ++axis)
    {
        // The negated comparison skips a NaN along with sizes below the minimum; the remaining
        // axes are still handled.
        if (!(size[axis] >= CHollowBoxLayout::kMinSize))
            continue;
        const int far = 2 * axis + 1;
        // A far wall the layout counts on must be there before anything on this axis changes; if
        // it is not, the resize ends with this axis's recorded size untouched.
        if ((layout->Walls & CHollowBoxLayout::WallBit(far)) != 0 && !walls[far])
            return;
        // Going from 100 to 120 along x gives d = 20: the far x wall moves by 20 and the y and z
        // walls grow by 20 in local x, while the near x wall stays where it is.
        const double d = size[axis] - layout->Size[axis];
        if (walls[far])
        {
            CTransform& at = walls[far]->GetTransform();
            TPoint3D move;
            move[axis] = d;
            at.SetTranslation(at.GetTranslation() + move);
        }
        for (int i = 0; i < CHollowBoxLayout::kWallCount; ++i)
        {
            const int wallAxis = CHollowBoxLayout::WallAxis(i);
            if (!walls[i] || wallAxis == axis)
                continue;
            // x walls: local x along z, local y along y; y walls: local x along x, local y
            // along z; z walls: local x along x, local y along y.
            const int local = wallAxis == 0   ? (axis == 2 ? 0 : 1)
                              : wallAxis == 1 ? (axis == 0 ? 0 : 1)
                                              : axis;
            TPoint3D grown = walls[i]->GetSize();
            grown[local] += d;
            walls[i]->SetSize(grown);
        }
        // Recorded after the walls are done, since d is measured against the old value.
        layout->Size[axis] = size[axis];
    }
}

int CHollowBoxObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CHollowBoxObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

bool CHollowBoxObj::IsParamSupported(int type) const
{
    if (IsNodeParamType(type))
        return CParametricObj::IsParamSupported(type);
    if (type >= kParamSizeX && type <= kParamSizeZ)
        return true;
    const CHollowBoxLayout* layout = GetHollowBoxLayout();
    return type == kParamWallThickness && layout && layout->SameWalls == 1;
}

bool CHollowBoxObj::GetParamValue(int type, double& value) const
{
    if (IsNodeParamType(type))
        return CParametricObj::GetParamValue(type, value);
    const CHollowBoxLayout* layout = GetHollowBoxLayout();
    if (!layout)
        return false;
    if (type >= kParamSizeX && type <= kParamSizeZ)
    {
        // Type 50 gives index 1, the y size.
        value = layout->Size[type - kParamSizeX];
        return true;
    }
    if (type == kParamWallThickness && layout->SameWalls == 1)
    {
        value = layout->WallThickness[CHollowBoxLayout::kCommon];
        return true;
    }
    return false;
}

bool CHollowBoxObj::SetParamValue(int type, double value)
{
    if (IsNodeParamType(type))
        return CParametricObj::SetParamValue(type, value);
    CHollowBoxLayout* layout = GetHollowBoxLayout();
    // Negated so that NaN is refused together with zero and negative values.
    if (!layout || !(value > 0.0))
        return false;
    if (type >= kParamSizeX && type <= kParamSizeZ)
        layout->Size[type - kParamSizeX] = value;
    else if (type == kParamWallThickness && layout->SameWalls == 1)
        std::fill(std::begin(layout->WallThickness), std::end(layout->WallThickness), value);
    else
        return false;
    RemoveGeneratedChildren();
    Regenerate();
    return true;
}
