// The room of an HVAC layout built from the rows of its tables.
#include "document/HvacModel.h"

#include "model/props/CProps_EFN.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"

#include <cmath>
#include <cstdio>

namespace
{
// Turns the rows of the blocks, inlets and exhausts tables into a package tree. BuildHvacModel
// first takes the box around the rows and hands it down: blocks go in as solids with floor
// patches, openings lying on a face of that box become fans on that enclosure side, and the rest
// become flow sources, small ones merged first. Both kinds of opening pass through PlaceOpening,
// which yields a placement, a local size and a flow in the rectangle's axes. Rows refused for
// their values add a line to the optional skipped list.
constexpr double kCelsiusToKelvin = 273.15;
// Sides are numbered 2 * axis + end, as in BuildHvacOpenings, so 2 is the low end of axis 1 (y).
constexpr int kFloorSide = 2;

TPoint3D SizeOf(const HvacOpeningRecord& row)
{
    return {row.sizeX, row.sizeY, row.sizeZ};
}

/// The area of a planar size: the product of its two non-zero components, 0 unless exactly
/// one component is 0.
double PlanarArea(const TPoint3D& size)
{
    int zero = -1;
    int zeros = 0;
    for (int k = 0; k < 3; ++k)
        if (size[k] == 0.0)
        {
            zero = k;
            ++zeros;
        }
    if (zeros != 1)
        return 0.0;
    // The two axes after the zero one, wrapping round: {0, 2, 3} has its zero at 0 and gives 2 * 3
    // = 6.
    return size[(zero + 1) % 3] * size[(zero + 2) % 3];
}

TBox3D BoxOf(const HvacOpeningRecord& row)
{
    TBox3D box;
    box.SetCorners({row.x, row.y, row.z},
                   {row.x + row.sizeX, row.y + row.sizeY, row.z + row.sizeZ});
    return box;
}

// Absolute values, because a size may run in the negative direction from the row's origin.
double LargestAbsSize(const HvacOpeningRecord& row)
{
    return std::max({std::abs(row.sizeX), std::abs(row.sizeY), std::abs(row.sizeZ)});
}

/// The place, local size and flow of an opening laid as a rectangle: turned until its normal
/// lies along the opening's zero axis.
struct TOpeningPlace
{
    CTransform placement;
    TPoint3D localSize;
    /// Unit flow direction in the rectangle's local axes.
    TPoint3D direction;
    /// Volume flow, m3/s.
    double flow = 0.0;
};

// Turns the rectangle until its flat axis matches the row's, then expresses the row's flow in the
// turned axes. An opening of 0.5 by 0.4 flat in z with vz -2 needs no turn: area 0.2, flow 0.4,
// direction (0, 0, -1). `place` is written only on success.
bool PlaceOpening(const HvacOpeningRecord& row, TOpeningPlace& place)
{
    CTransform placement;
    const TPoint3D size = SizeOf(row);
    // The flat axis is sought from z down: no pass when z is flat, one for y, two for x. A row
    // without a zero size makes three passes and is then refused, since its PlanarArea is 0.
    for (int k = 2; k >= 0 && size[k] != 0.0; --k)
    {
        placement.RotateQuarterTurns(1, 3);
        placement.RotateQuarterTurns(0, 3);
    }
    placement.SetTranslation({row.x, row.y, row.z});
    placement.GetOrientation().ApplyInverse(size, place.localSize);
    const double area = PlanarArea(place.localSize);
    TPoint3D flow;
    placement.GetOrientation().ApplyInverse({area * row.vx, area * row.vy, area * row.vz}, flow);
    const double q = std::sqrt(flow.x * flow.x + flow.y * flow.y + flow.z * flow.z);
    // Without area or velocity there is no direction to give the flow.
    if (!(q > 0.0) || !std::isfinite(q))
        return false;
    place.placement = placement;
    place.direction = {flow.x / q, flow.y / q, flow.z / q};
    place.flow = q;
    return true;
}

std::string SkippedOpening(const HvacOpeningRecord& row)
{
    return std::string(row.name.GetString()) + ": no area or no velocity";
}

/// Puts a node placed in the package's axes into `parent`'s own axes.
void PlaceUnder(CNodeObj& node, const CGroupObj& parent, const CPackageObj& package)
{
    // Starts as the parent's transform relative to the package; its inverse leads from package
    // axes to parent axes. If the two cannot be related, the node keeps its package placement.
    CTransform toParent;
    if (!GetRelativeTransform(toParent, &parent, &package))
        return;
    toParent.Invert();
    CTransform placement = node.GetTransform();
    placement.PreMultiply(toParent);
    node.SetTransform(placement);
}

/// One opening of a merged cluster from the summed flow `q` of one sense.
HvacOpeningRecord MergedOpening(const HvacOpeningRecord& firstMember, const TBox3D& box,
                                const TPoint3D& q)
{
    // Whatever is not overwritten below, the temperature among it, comes from the cluster's first
    // row.
    HvacOpeningRecord result = firstMember;
    TPoint3D at = box.min;
    TPoint3D size = box.GetSize();
    int g = 0;
    // Picks the axis with the largest flow as the normal of the merged opening; on a tie the lower
    // axis stays.
    for (int k = 1; k < 3; ++k)
        if (std::abs(q[k]) > std::abs(q[g]))
            g = k;
    size[g] = 0.0;
    // The opening lies on the face of the box that the flow leaves through: the high face for a
    // positive flow, the low one otherwise.
    if (q[g] > 0.0)
        at[g] = box.max[g];
    result.x = at.x;
    result.y = at.y;
    result.z = at.z;
    result.sizeX = size.x;
    result.sizeY = size.y;
    result.sizeZ = size.z;
    const double area = PlanarArea(size);
    // A cluster flat across its flow has no area to carry it: no velocity rather than inf.
    const double scale = area != 0.0 ? 1.0 / area : 0.0;
    // Dividing by the new area keeps the total flow: -0.2 m3/s through a merged area of 0.5 gives
    // a velocity of -0.4.
    result.vx = q.x * scale;
    result.vy = q.y * scale;
    result.vz = q.z * scale;
    return result;
}
} // namespace

// Collects the solids and patches in two groups and attaches these only after the last row. A row
// whose component cannot be made is passed over without a line in `skipped`.
void BuildHvacBlocks(CPackageObj& package, const std::vector<HvacBlockRecord>& rows,
                     HvacSkipped* skipped)
{
    if (rows.empty())
        return;
    const ObjRefHolder<CGroupObj> blocks(new CGroupObj);
    blocks->SetName("Blocks");
    const ObjRefHolder<CGroupObj> patches(new CGroupObj);
    patches->SetName("Floor Patches");
    for (const HvacBlockRecord& row : rows)
    {
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
        auto* props = block ? dynamic_cast<CProps_SBL*>(block->GetProps()) : nullptr;
        if (!props)
            continue;
        props->SetType(1);
        props->GetHeatSource().SetPower(row.power);
        props->GetDensity().SetIndependentValue(row.density);
        props->GetHeatCapacity().SetIndependentValue(row.heatCapacity);
        props->SetConductivity(row.conductivity, row.conductivity, row.conductivity);
        props->SetEmissivity(row.emissivity);
        block->SetName(row.name);
        block->SetSize({row.sizeX, row.sizeY, row.sizeZ});
        block->SetTransform(CTransform({row.x, row.y, row.z}, TAxesOrientation()));
        blocks->AddChild(block.Get());

        // Only a block standing exactly at y = 0 gets a floor patch; the comparison has no
        // tolerance.
        if (row.y != 0.0)
            continue;
        // A contact resistance of 0 gives no heat transfer coefficient.
        if (!(row.floorResistance != 0.0) || !std::isfinite(1.0 / row.floorResistance))
        {
            // NaN and values so small that the reciprocal overflows end up here too. The block
            // itself is already in its group, so only the patch is left out.
            if (skipped)
                skipped->lines.push_back(std::string(row.name.GetString()) +
                                         ": floor contact resistance 0");
            continue;
        }
        ObjRefHolder<CCompObj> patch = CreateComponent(PROPS_EWP, GEOM_RECT);
        auto* patchProps = patch ? dynamic_cast<CProps_EWP*>(patch->GetProps()) : nullptr;
        if (!patchProps)
            continue;
        CProps_EWP::TValues& values = patchProps->Values();
        values.m_nHeatMode = CProps_EWP::TYPE_HEAT_TRANSFER;
        values.m_bGlobalAmbient = 0;
        values.m_ambTemperature.SetIndependentValue(row.floorTemperature + kCelsiusToKelvin);
        values.m_bHtcTransient = 0;
        // A resistance of 0.02 becomes a coefficient of 50.
        values.m_htcTCurve.SetIndependentValue(1.0 / row.floorResistance);
        patch->SetName(row.name);
        // The patch lies in the floor's own plane, so the block's x and z become its first two
        // axes.
        patch->SetSize({row.sizeX, row.sizeZ, 0.0});
        patch->SetTransform(CTransform({row.x, row.z, 0.0}, TAxesOrientation()));
        patches->AddChild(patch.Get());
    }
    if (CInteriorObj* interior = package.GetInterior())
        interior->AddChild(blocks.Get());
    if (CEnclosureObj* enclosure = package.GetEnclosure())
        if (CESideObj* floor = enclosure->GetSide(kFloorSide))
            floor->AddChild(patches.Get());
}

// Null also when the component or its properties cannot be made, so a null result is not always
// the row's fault.
ObjRefHolder<CCompObj> MakeHvacWallFan(const HvacOpeningRecord& row, bool inlet)
{
    TOpeningPlace place;
    if (!PlaceOpening(row, place))
        return {};
    ObjRefHolder<CCompObj> fan = CreateComponent(PROPS_EFN, GEOM_RECT);
    auto* props = fan ? dynamic_cast<CProps_EFN*>(fan->GetProps()) : nullptr;
    if (!props)
        return {};
    fan->SetName(row.name);
    fan->SetSize(place.localSize);
    fan->SetTransform(place.placement);
    props->GetAmbientTemperature().SetIndependentValue(row.temperature + kCelsiusToKelvin);
    // A fan's flow is never negative (neither its dialog nor the solver takes one): an
    // exhaust's fan blows its flow along the air's own direction, out through the wall, which
    // is the same flow as the negative flow against it.
    (void)inlet;
    props->Values().m_flowDp.SetIndependentValue(place.flow);
    props->Values().m_flowDirection = place.direction;
    return fan;
}

ObjRefHolder<CCompObj> MakeHvacFlowSource(const HvacOpeningRecord& row, bool inlet,
                                          double airDensity)
{
    TOpeningPlace place;
    if (!PlaceOpening(row, place))
        return {};
    ObjRefHolder<CCompObj> source = CreateComponent(PROPS_FSR, GEOM_RECT);
    auto* props = source ? dynamic_cast<CProps_FSR*>(source->GetProps()) : nullptr;
    if (!props)
        return {};
    source->SetName(row.name);
    source->SetSize(place.localSize);
    source->SetTransform(place.placement);
    props->GetAmbientTemperature().SetIndependentValue(row.temperature + kCelsiusToKelvin);
    // For an exhaust both the rate and the direction change sign, so their product stays the air's
    // real flow. With flow 0.4, density 1.2 and direction (0, 0, -1), an inlet gets 0.48 along (0,
    // 0, -1) and an exhaust -0.48 along (0, 0, 1).
    const double sense = inlet ? 1.0 : -1.0;
    // The tables give volume flows; the flow source takes its flow as a mass flow.
    props->SetMassFlowInput(1);
    props->SetMassFlowRate(sense * place.flow * airDensity);
    props->SetFlowDirection({sense * place.direction.x, sense * place.direction.y,
                             sense * place.direction.z});
    return source;
}

// Sums the flows axis by axis, apart for each sense, and spreads each sum over the box around the
// members. `second` is written only when 2 is returned; no rows give 0 and leave both outputs
// alone.
int MergeHvacOpenings(const std::vector<HvacOpeningRecord>& rows, HvacOpeningRecord& first,
                      HvacOpeningRecord& second)
{
    if (rows.empty())
        return 0;
    if (rows.size() == 1)
    {
        // A lone row is copied unchanged, so it keeps its own place and velocity.
        first = rows[0];
        return 1;
    }
    TBox3D box;
    box.SetEmpty();
    TPoint3D positive, negative;
    for (const HvacOpeningRecord& row : rows)
    {
        const TBox3D own = BoxOf(row);
        // A member without area still widens the box, though it adds no flow.
        box.IncludePoint(own.min);
        box.IncludePoint(own.max);
        const double area = PlanarArea(SizeOf(row));
        const TPoint3D q{area * row.vx, area * row.vy, area * row.vz};
        for (int k = 0; k < 3; ++k)
            (q[k] >= 0.0 ? positive[k] : negative[k]) += q[k];
    }
    // An axis with only negative flow moves to the first sum, so a cluster blowing one way gives
    // one opening. Flows of -0.2 and -0.3 give -0.5 in `first` and no second; +0.3 and -0.1 stay
    // apart and give two.
    for (int k = 0; k < 3; ++k)
        if (positive[k] == 0.0 && negative[k] != 0.0)
        {
            positive[k] = negative[k];
            negative[k] = 0.0;
        }
    first = MergedOpening(rows[0], box, positive);
    if (negative.x == 0.0 && negative.y == 0.0 && negative.z == 0.0)
        return 1;
    second = MergedOpening(rows[0], box, negative);
    return 2;
}

// Sorts the rows in one pass: wall openings become fans at once, separate ones sources at once,
// and the others wait as candidates for merging. Everything is placed in package axes first and
// moved into its parent's axes just before it is attached.
void BuildHvacOpenings(CPackageObj& package, const std::vector<HvacOpeningRecord>& rows,
                       bool inlet, double threshold, const TBox3D& room, double tolerance,
                       double airDensity, HvacSkipped* skipped)
{
    if (rows.empty())
        return;
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(inlet ? "Inlets" : "Exhausts");
    CEnclosureObj* enclosure = package.GetEnclosure();
    // Points into `rows`, which must stay unchanged until the clusters are built.
    std::vector<const HvacOpeningRecord*> candidates;
    const auto addSource = [&](const HvacOpeningRecord& row)
    {
        const ObjRefHolder<CCompObj> source = MakeHvacFlowSource(row, inlet, airDensity);
        if (!source)
        {
            if (skipped)
                skipped->lines.push_back(SkippedOpening(row));
            return;
        }
        group->AddChild(source.Get());
    };
    for (const HvacOpeningRecord& row : rows)
    {
        const double at[3] = {row.x, row.y, row.z};
        const TPoint3D size = SizeOf(row);
        bool onWall = false;
        // A row can match several sides, for instance when two of its sizes are 0; this keeps its
        // skipped line to one.
        bool reported = false;
        for (int k = 0; k < 3; ++k)
        {
            // Only an axis along which the opening is flat can be its normal, so only there can it
            // lie on a wall.
            if (size[k] != 0.0)
                continue;
            const bool sides[2] = {at[k] < room.min[k] + tolerance,
                                   at[k] > room.max[k] - tolerance};
            for (int s = 0; s < 2; ++s)
            {
                if (!sides[s])
                    continue;
                // Set before the fan is tried, so a refused wall opening is not tried again as an
                // interior source and reported twice.
                onWall = true;
                // Axis k gives sides 2k (low) and 2k + 1 (high); the high z wall is side 5.
                CESideObj* side = enclosure ? enclosure->GetSide(2 * k + s) : nullptr;
                const ObjRefHolder<CCompObj> fan = MakeHvacWallFan(row, inlet);
                if (!fan)
                {
                    if (skipped && !reported)
                        skipped->lines.push_back(SkippedOpening(row));
                    reported = true;
                    continue;
                }
                if (!side)
                    continue;
                PlaceUnder(*fan, *side, package);
                side->AddChild(fan.Get());
            }
        }
        if (onWall)
            continue;
        if (row.keepSeparate)
            addSource(row);
        else
            candidates.push_back(&row);
    }

    // Greedy clusters of small openings, in row order.
    std::vector<bool> taken(candidates.size(), false);
    int counter = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (taken[i])
            continue;
        // By its turn each earlier candidate is already taken, so the search for partners can
        // start at i + 1.
        taken[i] = true;
        std::vector<HvacOpeningRecord> cluster{*candidates[i]};
        TBox3D box = BoxOf(*candidates[i]);
        // An opening above the threshold forms a cluster of its own.
        if (LargestAbsSize(*candidates[i]) <= threshold)
            for (size_t j = i + 1; j < candidates.size(); ++j)
            {
                if (taken[j] || LargestAbsSize(*candidates[j]) > threshold)
                    continue;
                TBox3D joined = box;
                joined.Include(BoxOf(*candidates[j]));
                const TPoint3D extent = joined.GetSize();
                // The whole joined box must fit, not just the gap to a neighbour. With threshold
                // 0.5, openings 0.2 wide at x = 0, 0.25 and 0.6 join as 0 to 0.45; the third would
                // make 0.8 and is left for a later cluster. The box only grows, so a candidate
                // rejected once could not fit later and one pass is enough.
                if (extent.x > threshold || extent.y > threshold || extent.z > threshold)
                    continue;
                box = joined;
                taken[j] = true;
                cluster.push_back(*candidates[j]);
            }
        HvacOpeningRecord merged[2];
        const int count = MergeHvacOpenings(cluster, merged[0], merged[1]);
        for (int m = 0; m < count; ++m)
        {
            char name[32];
            // Numbers the resulting openings, not the clusters, and renames single ones too. The
            // number is used up even if addSource then refuses the opening.
            std::snprintf(name, sizeof name, "Merged-Inlet-%d", ++counter);
            merged[m].name = name;
            addSource(merged[m]);
        }
    }
    if (CInteriorObj* interior = package.GetInterior())
    {
        // The sources still stand in package axes here; the group adds no transform of its own, so
        // the interior's axes are the ones they need.
        for (int i = 0; i < group->GetChildCount(); ++i)
            PlaceUnder(*group->GetChild(i), *interior, package);
        interior->AddChild(group.Get());
    }
}

template <> IHvacImportDialog& TRegistry<IHvacImportDialog>::Headless()
{
    static class CNoHvacImportDialog : public IHvacImportDialog
    {
    public:
        // Returns false without touching the tables, which a caller sees as a cancelled dialog.
        bool RunHvacImportDialog(CWnd*, HvacTables&) override { return false; }
    } none;
    return none;
}

// Takes both ends of each row, so a negative size widens the box correctly. With no rows the box
// stays empty, and the caller must test for that before using its size.
TBox3D GetHvacRoomBox(const HvacTables& tables)
{
    TBox3D box;
    box.SetEmpty();
    for (const HvacBlockRecord& row : tables.blocks)
    {
        box.IncludePoint({row.x, row.y, row.z});
        box.IncludePoint({row.x + row.sizeX, row.y + row.sizeY, row.z + row.sizeZ});
    }
    for (const auto* rows : {&tables.inlets, &tables.exhausts})
        for (const HvacOpeningRecord& row : *rows)
        {
            box.IncludePoint({row.x, row.y, row.z});
            box.IncludePoint({row.x + row.sizeX, row.y + row.sizeY, row.z + row.sizeZ});
        }
    return box;
}

ObjRefHolder<CPackageObj> BuildHvacModel(const HvacTables& tables, double tolerance,
                                         double airDensity, HvacSkipped* skipped)
{
    // The same box sizes the package and decides which openings count as lying on a wall, so both
    // must come from one call.
    const TBox3D room = GetHvacRoomBox(tables);
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build(room.IsEmpty() ? TPoint3D() : room.GetSize());
    BuildHvacBlocks(*package, tables.blocks, skipped);
    BuildHvacOpenings(*package, tables.inlets, true, tables.threshold, room, tolerance, airDensity,
                      skipped);
    BuildHvacOpenings(*package, tables.exhausts, false, tables.threshold, room, tolerance,
                      airDensity, skipped);
    return package;
}
