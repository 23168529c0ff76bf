// The hollow box's parameters and defaults, the generator of its walls with a common
// material's power shared by area, and its archive form.
#include "objects/parametric/CHollowBoxLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/parametric/LayoutParts.h"

#include "document/IProgramLog.h"

#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Generates up to six walls of a rectangular box from an outer size, a wall mask and seven pairs
// of material and thickness: one per wall and a common one. SameWalls decides which pairs count,
// for building through SourceIndex and for comparison and radiation through ForEachSetInUse. Build
// replaces the owner's generated children, placing a solid or flat part per wall, and then shares
// a common material's heat power by area. Serialize stores the same parameters and fills the wall
// pairs from the common one for older archives.
IMPLEMENT_SERIAL(CHollowBoxLayout, CObjLayout, VERSIONABLE_SCHEMA | CHollowBoxLayout::kSchema)

namespace
{
constexpr int kHollowWallCode = 0;
constexpr double kHollowDefaultThickness = 0.001;
constexpr double kHollowDefaultSize = 0.1;

struct TWallRow
{
    unsigned int nameId;
    const char* name;
};

// The row number is the wall index that WallBit and PlaceWall use. In each pair the min wall has
// the higher string id, so the ids do not follow the index.
constexpr TWallRow kWallRows[CHollowBoxLayout::kWallCount] = {
    {661, "x-min"}, {660, "x-max"}, {663, "y-min"}, {662, "y-max"}, {665, "z-min"}, {664, "z-max"},
};

/// The wall's turn, local size and position for the outer size and the thickness a it takes
/// up inside the box (0 for a planar wall).
void PlaceWall(int wall, const TPoint3D& size, double a, CTransform& placement, TPoint3D& local)
{
    // In the turned cases the thickness runs towards the negative axis, so the origin lies on the
    // face with the larger coordinate. With size (0.1, 0.2, 0.3) and a = 0.01, x-max gets the
    // local size (0.3, 0.2, 0.01) at x = 0.1 and fills x from 0.09 to 0.1.
    placement = CTransform();
    switch (wall)
    {
    case 0:
    case 1:
        // Local x along +z, local y along +y, local z (the thickness) along -x.
        placement.RotateQuarterTurns(1, 3);
        local = {size.z, size.y, a};
        placement.SetTranslation({wall == 0 ? a : size.x, 0.0, 0.0});
        break;
    case 2:
    case 3:
        // Local x along +x, local y along +z, local z along -y.
        placement.RotateQuarterTurns(0, 1);
        local = {size.x, size.z, a};
        placement.SetTranslation({0.0, wall == 2 ? a : size.y, 0.0});
        break;
    default:
        local = {size.x, size.y, a};
        placement.SetTranslation({0.0, 0.0, wall == 4 ? 0.0 : size.z - a});
        break;
    }
}
} // namespace

CHollowBoxLayout::CHollowBoxLayout() = default;

CHollowBoxLayout::CHollowBoxLayout(const CHollowBoxLayout& other)
    : CObjLayout(other), Size(other.Size), Walls(other.Walls), SameWalls(other.SameWalls)
{
    for (int i = 0; i <= kCommon; ++i)
    {
        WallProps[i] = CloneLayoutProps(other.WallProps[i]);
        WallThickness[i] = other.WallThickness[i];
    }
}

CHollowBoxLayout::~CHollowBoxLayout() = default;

CObjLayout* CHollowBoxLayout::Clone() const
{
    return new CHollowBoxLayout(*this);
}

CString CHollowBoxLayout::WallName(int wall)
{
    if (wall < 0 || wall >= kWallCount)
        return {};
    return LoadResStringOr(kWallRows[wall].nameId, kWallRows[wall].name);
}

void CHollowBoxLayout::SetDefaults(IModelDocument* document)
{
    for (int i = 0; i <= kCommon; ++i)
    {
        WallProps[i] = NewLayoutProps(kHollowWallCode, document);
        WallThickness[i] = kHollowDefaultThickness;
    }
    Size = {kHollowDefaultSize, kHollowDefaultSize, kHollowDefaultSize};
    Walls = kAllWalls;
    SameWalls = 1;
}

void CHollowBoxLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    // Store has to run while the old walls still exist, and Restore at the end once the new ones
    // are in place.
    CVisualPropsStorage looks(owner);
    looks.Store();
    owner->RemoveGeneratedChildren();
    if ((Walls & kAllWalls) == 0)
        return;

    std::vector<std::pair<ObjRefHolder<CCompObj>, double>> built;
    double totalArea = 0.0;
    for (int wall = 0; wall < kWallCount; ++wall)
    {
        if ((Walls & WallBit(wall)) == 0)
            continue;
        const int k = SourceIndex(wall);
        // Each wall works on its own clone because thickness and power are changed below. The
        // layout's set keeps the full power, so another build does not scale it twice.
        const ObjRefHolder<CModelProps> props = CloneLayoutProps(WallProps[k]);
        double a = WallThickness[k];
        int geometry = GEOM_BOX;
        // A planar material takes the thickness as a property and becomes a rectangle with a = 0,
        // which puts it on the outer face. The check against the box size applies to solid walls
        // only.
        if (props && IsPlanarKind(props->GetTypeCode()))
        {
            TObjRef<IScalarProp> thickness;
            if (props->GetThicknessProp(thickness) && thickness)
                thickness->Set(a);
            geometry = GEOM_RECT;
            a = 0.0;
        }
        else if (!(a <= Size[WallAxis(wall)]))
        {
            // A wall through the whole box would poke out of the other side.
            TRegistry<IProgramLog>::Get().AppendSessionLog(
                "Hollow box: the " + WallName(wall) +
                " wall is thicker than the box along its axis and is not built.");
            continue;
        }
        ObjRefHolder<CCompObj> part = CreateComponentWithProps(props.Get(), geometry, false);
        if (!part)
            continue;
        TPoint3D local;
        PlaceWall(wall, Size, a, part->GetTransform(), local);
        part->SetSize(local);
        part->SetName(WallName(wall));
        owner->AddGeneratedChild(part.Get());
        // Local z is the thickness, so x times y is the wall's face. Walls that were skipped add
        // nothing, so the shares of the others still sum to 1.
        const double area = local.x * local.y;
        totalArea += area;
        built.emplace_back(part, area);
    }

    // A common material's power is shared by the walls in proportion to their areas.
    if (SameWalls != 0 && WallProps[kCommon] && HasHeatPowerProp(*WallProps[kCommon]) &&
        totalArea != 0.0)
    {
        // A second pass, since the total is known only now. A box of 0.1 x 0.1 x 0.2 has two z
        // walls of 0.01 and four side walls of 0.02, 0.1 in total: a power of 50 becomes 5 per z
        // wall and 10 per side wall.
        for (const auto& [part, area] : built)
        {
            TObjRef<IDependentProp> power;
            if (part->GetProps() && part->GetProps()->GetHeatPowerProp(power) && power)
                power->AssignScaled(*power, area / totalArea, 1.0);
        }
    }
    looks.Restore(true);
}

template <class Fn> void CHollowBoxLayout::ForEachSetInUse(Fn&& fn) const
{
    // Index 6 alone with SameWalls, otherwise 0 to 5. The wall mask plays no part, so the sets of
    // absent walls are visited too.
    const int first = SameWalls != 0 ? kCommon : 0;
    const int last = SameWalls != 0 ? kCommon : kWallCount - 1;
    for (int i = first; i <= last; ++i)
        fn(i);
}

bool CHollowBoxLayout::IsSmallRadiatingBody(const double* threshold) const
{
    // The threshold must be strictly above the largest outer dimension: for a box of 0.1 x 0.2 x
    // 0.1, a threshold of 0.2 is not enough.
    if (!threshold ||
        !(*threshold > std::max({std::abs(Size.x), std::abs(Size.y), std::abs(Size.z)})))
        return false;
    bool small = true;
    ForEachSetInUse(
        [&](int i)
        {
            if (WallProps[i] && !RadiatesWhileConducting(WallProps[i]))
                small = false;
        });
    return small;
}

void CHollowBoxLayout::SwitchOffSmallBodyRadiation(const double* /*threshold*/)
{
    ForEachSetInUse(
        [&](int i)
        {
            if (WallProps[i])
                WallProps[i]->SwitchRadiationOff();
        });
}

bool CHollowBoxLayout::GetMinSize(double& x, double& y, double& z) const
{
    // The limit ignores the wall thickness; Build leaves out solid walls that no longer fit a
    // smaller box.
    x = y = z = kMinSize;
    return true;
}

bool CHollowBoxLayout::IsAxisResizable(int /*axis*/) const
{
    return true;
}

bool CHollowBoxLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CHollowBoxLayout*>(&other);
    if (!o)
        return false;
    bool same = true;
    ForEachSetInUse(
        [&](int i)
        {
            same = same && SameLayoutProps(WallProps[i], o->WallProps[i]) &&
                   WallThickness[i] == o->WallThickness[i];
        });
    return same && Size == o->Size && Walls == o->Walls;
}

void CHollowBoxLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The reading code below depends on this order: common pair, size, mask, the six wall
        // pairs, SameWalls. Wall pairs are written even while the common one applies, so they
        // survive a save.
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar.WriteObject(WallProps[kCommon].Get());
        ar << WallThickness[kCommon] << Size.x << Size.y << Size.z
           << static_cast<std::int32_t>(Walls);
        for (int i = 0; i < kWallCount; ++i)
        {
            ar.WriteObject(WallProps[i].Get());
            ar << WallThickness[i];
        }
        ar << static_cast<std::int32_t>(SameWalls);
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    auto readProps = [&]
    {
        return ObjRefHolder<CModelProps>(
            static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
    };
    auto readInt = [&]
    {
        std::int32_t stored = 0;
        ar >> stored;
        return static_cast<int>(stored);
    };
    WallProps[kCommon] = readProps();
    ar >> WallThickness[kCommon] >> Size.x >> Size.y >> Size.z;
    Walls = readInt();
    if (schema >= kSchema)
    {
        for (int i = 0; i < kWallCount; ++i)
        {
            WallProps[i] = readProps();
            ar >> WallThickness[i];
        }
        SameWalls = readInt();
        return;
    }
    // Schema 2 has six more integers here. They are read and dropped, or the data that follows
    // would be read from the wrong position.
    if (schema == 2)
    {
        for (int i = 0; i < kWallCount; ++i)
            (void)readInt();
    }
    // Older schemas hold a single material. Each wall gets its own clone, so that the walls can be
    // changed separately once SameWalls is cleared.
    SameWalls = 1;
    for (int i = 0; i < kWallCount; ++i)
    {
        WallProps[i] = CloneLayoutProps(WallProps[kCommon]);
        WallThickness[i] = WallThickness[kCommon];
    }
}

void CHollowBoxLayout::WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document)
{
    using namespace ReportRow;
    writer->BeginSection(kParameters);
    CModelProps* wall = WallProps[kCommon].Get();
    if (wall)
        Text(*writer, kWallType, LoadKindName(wall->GetTypeCode()));
    Vector(*writer, kSize, Size);
    Real(*writer, kWallThickness, WallThickness[kCommon]);
    PropsRows(*writer, wall, owner, document);
    // The walls in the order x-min, x-max, y-min, y-max, z-min, z-max.
    static const int kRows[6] = {kEnableXMin, kEnableXMax, kEnableYMin,
                                 kEnableYMax, kEnableZMin, kEnableZMax};
    // With Walls = 47, which is 1 + 2 + 4 + 8 + 32, the z-min row reports false and the other five
    // true.
    for (int i = 0; i < 6; ++i)
        Bool(*writer, kRows[i], (Walls & WallBit(i)) != 0);
    writer->EndSection();
}
