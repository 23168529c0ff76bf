// The preprocessed model of a package tree: which components and fans it finds, when it
// rebuilds, and what it does with numbers it cannot place.
#include "check/CPreprocModelData.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "check/CutRules.h"

#include "tests/check/SessionLogRecorder.h"

#include "grid/CObjectGridFactory.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "model/IObjectGrid.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/RoomObjectIds.h"

#include "foundation/TObjRef.h"

#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
/// Local z along the parent axis `axis`.
CTransform BlowingAlong(int axis, const TPoint3D& at)
{
    // Swapping two axes alone would mirror the component, so one of the two gets a minus sign and
    // the result stays a rotation. For axis 1 the entries become {2, 1} at 1 and {1, -1} at 2; for
    // axis 2 nothing turns.
    TAxesOrientation orientation;
    const int other = axis == 2 ? 2 : (axis == 1 ? 1 : 0);
    orientation.entry[axis] = {2, 1};
    orientation.entry[2] = {other, axis == 2 ? 1 : -1};
    return CTransform(at, orientation);
}

// Creates, sizes and places a component before adding it to the parent. The returned pointer does
// not own it: the local holder lets go on return, so the component lives through the group it was
// added to.
CCompObj* AddTo(CGroupObj& parent, int kind, int geom, const TPoint3D& size,
               const CTransform& placement)
{
    ObjRefHolder<CCompObj> component = CreateComponent(kind, geom);
    component->GetGeometry()->SetSize(size);
    component->SetTransform(placement);
    parent.AddChild(component.Get());
    return component.Get();
}

/// The record of the component; null when the data left it out.
const CPreprocObj* FindRecord(const CPreprocModelData& data, const CCompObj* component)
{
    // A plain search by component pointer, returning a record still owned by the data. The next
    // rebuild may drop that record, so tests fetch it again afterwards.
    for (const auto& object : data.GetObjects())
        if (object->GetComponent() == component)
            return object.Get();
    return nullptr;
}

// The defaults describe a running fan that blows along y. A case changes just the fields that
// matter to it.
struct TFan
{
    int kind = PROPS_FAN;
    int axis = 1;
    double flowRate = 0.01;
    // Chooses which value decides whether the fan moves air: the flow rate, the velocity, or the
    // restart file.
    int flowInput = CProps_FANx::FLOW_INPUT_RATE;
    double velocity = 0.0;
    int failed = 0;
    bool disabled = false;
};

// Gives each test a fresh package one unit wide in every direction and an empty set of
// preprocessed data. The tests fill the interior, call Rebuild and then read the records.
class CPreprocModelDataTest : public testing::Test
{
protected:
    CPreprocModelDataTest() : m_package(new CPackageObj) { m_package->Build({1.0, 1.0, 1.0}); }

    CCompObj* Add(int kind, int geom, const TPoint3D& size, const CTransform& placement)
    {
        return AddTo(*m_package->GetInterior(), kind, geom, size, placement);
    }

    /// A box component with its minimum corner at `low`.
    CCompObj* AddBox(int kind, const TPoint3D& low, const TPoint3D& size)
    {
        return Add(kind, GEOM_BOX, size, CTransform(low, {}));
    }

    const CPreprocObj* RecordOf(const CCompObj* component) const
    {
        return FindRecord(m_data, component);
    }

    // Adds a flat fan at the given x, so that several fans do not share a place. The casts to a
    // reference throw if the kind has no fan properties.
    void AddFan(const TFan& fan, double x)
    {
        CCompObj* component =
            Add(fan.kind, GEOM_RECT, {0.1, 0.1, 0.0}, BlowingAlong(fan.axis, {x, 0.2, 0.2}));
        auto& values = dynamic_cast<CProps_FANx&>(*component->GetProps()).Values();
        values.m_flowDp.SetIndependentValue(fan.flowRate);
        values.m_nFlowSpec = fan.flowInput;
        values.m_dVelocity = fan.velocity;
        values.m_bFailed = fan.failed;
        // The flag is added to those already set, so the component keeps its other flags.
        if (fan.disabled)
            component->SetFlags(component->GetFlags() | NODE_DISABLED);
    }

    // Declared before the data, so the package is destroyed after it.
    ObjRefHolder<CPackageObj> m_package;
    CPreprocModelData m_data;
};

TEST_F(CPreprocModelDataTest, CountsTheActiveFansAndTheirCommonAxis)
{
    struct TCase
    {
        const char* name;
        std::vector<TFan> fans;
        // The axis is the one shared by the active fans, or -1 when there are none or they
        // disagree.
        int count;
        int axis;
    };
    const TFan alongY;
    TFan alongX;
    alongX.axis = 0;
    TFan enclosureFan;
    enclosureFan.kind = PROPS_EFN;
    TFan stopped;
    stopped.flowRate = 0.0;
    TFan failed;
    failed.failed = 1;
    TFan disabled;
    disabled.disabled = true;
    // This fan keeps the default flow rate of 0.01, yet it must not count, because in velocity
    // mode the velocity of 0 decides.
    TFan stillAir;
    stillAir.flowInput = CProps_FANx::FLOW_INPUT_VELOCITY;
    TFan moving = stillAir;
    moving.velocity = 2.0;
    // The flow comes from the restart file, so the fan counts as active although its own rate is
    // 0.
    TFan restart;
    restart.flowInput = CProps_FANx::FLOW_INPUT_RESTART;
    restart.flowRate = 0.0;
    const TCase cases[] = {
        {"none", {}, 0, -1},
        {"two along y", {alongY, alongY}, 2, 1},
        {"a third along x", {alongY, alongY, alongX}, 3, -1},
        {"enclosure fans count", {alongY, enclosureFan}, 2, 1},
        {"no flow, failed or disabled", {stopped, failed, disabled, alongX}, 1, 0},
        {"velocity mode", {stillAir, moving}, 1, 1},
        {"flow from the restart file", {restart}, 1, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new root for each case makes the data rebuild and leaves no fans from the case before.
        m_package.Assign(new CPackageObj);
        m_package->Build({1.0, 1.0, 1.0});
        double x = 0.1;
        // The step is added before the call, so the fans stand at x = 0.2, 0.3 and so on.
        for (const TFan& fan : c.fans)
            AddFan(fan, x += 0.1);
        m_data.Rebuild(m_package.Get());
        // A value that no case expects, so the check fails if GetActiveFans leaves the axis
        // unwritten.
        int axis = 7;
        EXPECT_EQ(m_data.GetActiveFans(axis), c.count);
        EXPECT_EQ(axis, c.axis);
    }
}

TEST_F(CPreprocModelDataTest, RebuildsOnlyWhenTheRootOrItsIdChanged)
{
    Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform());
    m_data.Rebuild(m_package.Get());
    const int id = m_data.GetObjectId();
    const std::size_t count = m_data.GetObjects().size();
    ASSERT_GT(count, 0u);

    // Adding a component this way does not renew the root's id, so the rebuild that follows keeps
    // the old records. Code that changes the tree has to renew the id to have the change seen.
    Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform());
    m_data.Rebuild(m_package.Get());
    EXPECT_EQ(m_data.GetObjectId(), id);
    EXPECT_EQ(m_data.GetObjects().size(), count);

    m_package->RenewObjectId();
    m_data.Rebuild(m_package.Get());
    EXPECT_NE(m_data.GetObjectId(), id);
    EXPECT_EQ(m_data.GetObjects().size(), count + 1);

    // A null root empties the records and resets the numbers, but one zone remains, so readers
    // still find a first entry.
    m_data.Rebuild(nullptr);
    EXPECT_TRUE(m_data.GetObjects().empty());
    ASSERT_EQ(m_data.GetZones().size(), 1u);
    EXPECT_EQ(m_data.GetTolerance(), 0.0);
    EXPECT_EQ(m_data.GetModelScale(), 1.0);
}

TEST_F(CPreprocModelDataTest, KeepsEveryRecordInModelOrderWithItsBoxAndCodes)
{
    // Sizes and position are exact binary fractions, so the box can be compared for equality:
    // 0.125 + 0.375 gives exactly 0.5.
    CCompObj* block =
        Add(PROPS_SBL, GEOM_BOX, {0.25, 0.375, 0.5}, CTransform({0.125, 0.125, 0.125}, {}));
    CCompObj* off = Add(PROPS_PLT, GEOM_RECT, {0.2, 0.2, 0.0}, CTransform());
    off->SetFlags(off->GetFlags() | NODE_DISABLED);
    m_data.Rebuild(m_package.Get());
    const auto& objects = m_data.GetObjects();
    const auto it = std::ranges::find_if(objects, [block](const auto& object)
                                         { return object->GetComponent() == block; });
    ASSERT_NE(it, objects.end());
    const CPreprocObj& record = **it;
    // The index in the record is its position in the list, which other lookups by index build on.
    EXPECT_EQ(record.m_nIndex, it - objects.begin());
    EXPECT_EQ(record.m_nKind, PROPS_SBL);
    EXPECT_EQ(record.m_nGeomCode, GEOM_BOX);
    EXPECT_EQ(record.m_box,
              TBox3D(TPoint3D(0.125, 0.125, 0.125), TPoint3D(0.375, 0.5, 0.625)));
    ASSERT_EQ(record.m_pieces.size(), 1u);
    EXPECT_EQ(record.m_pieces[0].box, record.m_box);
    // The disabled plate is left out entirely and not kept as an empty record.
    EXPECT_TRUE(std::ranges::none_of(objects, [off](const auto& object)
                                     { return object->GetComponent() == off; }));
    EXPECT_DOUBLE_EQ(m_data.GetTolerance(), 0.8e-6);
}

TEST_F(CPreprocModelDataTest, LeavesOutAndNamesAComponentItCannotPlace)
{
    // A position that is not a number spreads through sums and makes comparisons false, so one
    // such component could spoil the bounds of the whole model.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CCompObj* bad = Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform({nan, 0.0, 0.0}, {}));
    bad->SetName("Broken");
    // A second, sound component shows that the rebuild goes on after the broken one.
    Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform());
    // The recorder has to exist before the rebuild to catch the line it writes.
    CSessionLogRecorder log;
    m_data.Rebuild(m_package.Get());
    EXPECT_TRUE(std::ranges::none_of(m_data.GetObjects(), [bad](const auto& object)
                                     { return object->GetComponent() == bad; }));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("'Broken'"), std::string::npos);
    const TBox3D& box = m_data.GetModelBox();
    EXPECT_TRUE(std::isfinite(box.min.x) && std::isfinite(box.max.x));
}

TEST_F(CPreprocModelDataTest, CutsEachRegionByTheLaterComponentsThatTheRulesAllow)
{
    // One component of a pair, given by its minimum corner and its size.
    struct TPart
    {
        int kind;
        int geom;
        TPoint3D low;
        TPoint3D size;
    };
    struct TCase
    {
        const char* name;
        TPart earlier;
        TPart later;
        // What is left of the earlier component: the number of boxes and their joint volume.
        int pieces;
        double volume;
    };
    // The block spans 0.25 to 0.75 on each axis, a volume of 0.125. A later box from y = 0.5
    // upwards leaves 0.5 x 0.25 x 0.5 = 0.0625. The flow source is flat and takes no volume; its
    // one edge inside the region's face is at x = 0.5, so it leaves two pieces and 0.125.
    const TPart block{PROPS_SBL, GEOM_BOX, {0.25, 0.25, 0.25}, {0.5, 0.5, 0.5}};
    const TCase cases[] = {
        {"covered completely", block, {PROPS_SBL, GEOM_BOX, {0.125, 0.125, 0.125}, {0.75, 0.75, 0.75}},
         0, 0.0},
        {"the upper half covered", block, {PROPS_SBL, GEOM_BOX, {0.25, 0.5, 0.25}, {0.5, 0.5, 0.5}},
         1, 0.0625},
        {"apart", block, {PROPS_SBL, GEOM_BOX, {0.875, 0.875, 0.875}, {0.0625, 0.0625, 0.0625}}, 1,
         0.125},
        {"a kind that nothing cuts", {PROPS_HS3, GEOM_BOX, {0.25, 0.25, 0.25}, {0.5, 0.5, 0.5}},
         {PROPS_SBL, GEOM_BOX, {0.25, 0.5, 0.25}, {0.5, 0.5, 0.5}}, 1, 0.125},
        {"a cylinder does not cut a box", block,
         {PROPS_SBL, GEOM_CYLINDER, {0.25, 0.5, 0.25}, {0.5, 0.5, 0.5}}, 1, 0.125},
        {"a flow source on a fluid region's face splits it there",
         {PROPS_RGN, GEOM_BOX, {0.25, 0.25, 0.25}, {0.5, 0.5, 0.5}},
         {PROPS_FSR, GEOM_RECT, {0.5, 0.25, 0.75}, {0.25, 0.5, 0.0}}, 2, 0.125},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_package.Assign(new CPackageObj);
        m_package->Build({1.0, 1.0, 1.0});
        // The order of these two calls is the point of the test, because it decides which
        // component may cut the other.
        const CCompObj* earlier = AddBox(c.earlier.kind, c.earlier.low, c.earlier.size);
        const CCompObj* later =
            Add(c.later.kind, c.later.geom, c.later.size, CTransform(c.later.low, {}));
        m_data.Rebuild(m_package.Get());
        const CPreprocObj* record = RecordOf(earlier);
        ASSERT_NE(record, nullptr);
        // The region and the pieces in the record are checked separately, since the approximation
        // works from the latter.
        EXPECT_EQ(record->m_region.GetPieces().GetCount(), c.pieces);
        EXPECT_NEAR(record->m_region.GetPieces().GetVolume(), c.volume, 1e-9);
        EXPECT_EQ(static_cast<int>(record->m_pieces.size()), c.pieces)
            << "the approximation reads the cut pieces";
        const CPreprocObj* last = RecordOf(later);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->m_region.GetPieces().GetCount(), 1) << "an earlier one never cuts";
    }
}

TEST_F(CPreprocModelDataTest, CutsFoundThroughTheNeighbourIndexAreThoseOfAllPairs)
{
    // Many boxes of a few sizes on a coarse lattice, so that they overlap, touch and lie
    // apart; each region must be its box less every later box, in model order.
    std::uint32_t state = 7;
    // A small generator with a fixed seed, so a failure can be repeated. Unsigned arithmetic wraps
    // around by definition, and the low eight bits are dropped because they vary least in such a
    // generator.
    const auto next = [&state](int values)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(values));
    };
    // Corners run from 0 to 13 sixteenths and sizes from 1 to 3, so no box passes 1.0. About one
    // in four is a plate. The order in which the arguments draw numbers is left to the compiler,
    // but the expected result is worked out from the records, so it does not matter.
    for (int i = 0; i < 400; ++i)
        AddBox(next(4) == 0 ? PROPS_PLT : PROPS_SBL,
               {0.0625 * next(14), 0.0625 * next(14), 0.0625 * next(14)},
               {0.0625 * (1 + next(3)), 0.0625 * (1 + next(3)), 0.0625 * (1 + next(3))});
    m_data.Rebuild(m_package.Get());
    const auto& objects = m_data.GetObjects();
    const double t = m_data.GetTolerance();
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        // The slow way, used as the reference: start from the component's own box and subtract
        // each later box that the rule lets cut it. The list also holds records that belong to the
        // package itself, and they take part as well.
        const CPreprocObj& object = *objects[i];
        TBoxSet expected;
        expected.SetBox(object.m_box);
        for (std::size_t j = i + 1; j < objects.size(); ++j)
        {
            TBoxSet cutter;
            cutter.SetBox(objects[j]->m_box);
            // The later component is the cutter and the earlier one is being cut; swapping the two
            // pairs of arguments would ask a different question.
            if (ApproximationCutRule(objects[j]->m_nKind, objects[j]->m_nGeomCode, object.m_nKind,
                                     object.m_nGeomCode))
                expected.Subtract(cutter, t);
        }
        std::vector<TBox3D> want;
        for (const TBoxPiece& piece : expected.GetPieces())
            want.push_back(piece.box);
        std::vector<TBox3D> got;
        for (const TPreprocPiece& piece : object.m_pieces)
            got.push_back(piece.box);
        // The comparison includes the order of the pieces, so the index must hand over the cutters
        // in model order and not merely find the same ones.
        ASSERT_EQ(got, want) << "object " << i;
    }
}

TEST_F(CPreprocModelDataTest, SliceMasksMarkTheThirtiethsOfTheModelBoxEachBoxTouches)
{
    m_package.Assign(new CPackageObj);
    m_package->Build({1.0, 1.0, 1.0});
    // In thirtieths, 0.05 is 1.5, so the box touches slices 0 and 1, the two lowest bits. The
    // other box runs from 28.5 to 30 and touches slices 28 and 29.
    const CCompObj* low = AddBox(PROPS_SBL, {0.0, 0.0, 0.0}, {0.05, 0.05, 0.05});
    const CCompObj* high = AddBox(PROPS_SBL, {0.95, 0.0, 0.0}, {0.05, 0.05, 0.05});
    m_data.Rebuild(m_package.Get());
    // Slices are 1/30 wide: [0, 0.05] reaches into the second one, [0.95, 1] the last two.
    EXPECT_EQ(RecordOf(low)->sliceMask[0], 0x3u);
    EXPECT_EQ(RecordOf(high)->sliceMask[0], 0x3u << 28);
    // Along y this box lies at the bottom, so its mask there is that of the low box; the axes have
    // separate masks.
    EXPECT_EQ(RecordOf(high)->sliceMask[1], 0x3u);
}

TEST_F(CPreprocModelDataTest, TheRoomFloorAndCeilingAreCutOnlyByCutouts)
{
    // Overlaps the floor slab added after it. An ordinary later box would cut it, so its full
    // volume of 0.5 x 0.25 x 0.5 = 0.0625 shows that the floor does not.
    CCompObj* before = AddBox(PROPS_SBL, {0.0, 0.0, 0.0}, {0.5, 0.25, 0.5});
    CCompObj* floor = AddBox(PROPS_SBL, {0.0, 0.0, 0.0}, {1.0, 0.125, 1.0});
    // The slabs are recognised by these ids and not by kind or position, so the ids must be set
    // before the rebuild.
    floor->SetGuid(kRoomFloorId);
    CCompObj* ceiling = AddBox(PROPS_SBL, {0.0, 0.875, 0.0}, {1.0, 0.125, 1.0});
    ceiling->SetGuid(kRoomCeilingId);
    // Two columns of the same size pass through both slabs, one a block and one a cutout. Their
    // cross-section is 0.25 x 0.25 = 0.0625, so the slab 0.125 thick loses 0.0078125 to the
    // cutout; losing twice that would mean the block had cut it too.
    AddBox(PROPS_SBL, {0.0, 0.0, 0.5}, {0.25, 1.0, 0.25});
    AddBox(PROPS_CUT, {0.5, 0.0, 0.5}, {0.25, 1.0, 0.25});
    m_data.Rebuild(m_package.Get());
    ASSERT_NE(RecordOf(floor), nullptr);
    EXPECT_EQ(m_data.GetFloorIndex(), RecordOf(floor)->m_nIndex);
    EXPECT_EQ(m_data.GetCeilingIndex(), RecordOf(ceiling)->m_nIndex);
    EXPECT_NEAR(RecordOf(before)->m_region.GetPieces().GetVolume(), 0.0625, 1e-9)
        << "the floor cuts nothing";
    for (const CCompObj* slab : {floor, ceiling})
        EXPECT_NEAR(RecordOf(slab)->m_region.GetPieces().GetVolume(),
                    0.125 - 0.125 * 0.0625, 1e-9)
            << "the block does not cut it, the cutout does";
}

TEST_F(CPreprocModelDataTest, TotalsCountCoveredAndEmptyComponentsButNotTheirPower)
{
    // Solids are made conducting before their power is set. A failed ASSERT leaves just this
    // lambda, and the test goes on.
    const auto setPower = [](CCompObj* component, double watts)
    {
        if (auto* solid = dynamic_cast<CProps_SBL*>(component->GetProps()))
            solid->SetType(SOLID_CONDUCTING);
        TObjRef<IDependentProp> power;
        ASSERT_TRUE(component->GetProps()->GetHeatPowerProp(power));
        power->SetIndependentValue(watts);
    };
    // Lies wholly inside the block added next, so nothing of it remains after the cuts. Its 7 W
    // must not appear in the totals, although it is still counted as a component.
    CCompObj* covered = AddBox(PROPS_SBL, {0.0, 0.0, 0.0}, {0.25, 0.25, 0.25});
    setPower(covered, 7.0);
    CCompObj* block = AddBox(PROPS_SBL, {0.0, 0.0, 0.0}, {0.5, 0.5, 0.5});
    setPower(block, 5.0);
    dynamic_cast<CProps_SBL&>(*block->GetProps()).GetDensity().SetIndependentValue(2000.0);
    CCompObj* via = AddBox(PROPS_THV, {0.75, 0.75, 0.75}, {0.25, 0.25, 0.25});
    TObjRef<IScalarProp> density;
    ASSERT_TRUE(via->GetProps()->GetDensityProp(density));
    density->Set(1000.0);
    CCompObj* empty = AddBox(PROPS_NUL, {0.5, 0.5, 0.5}, {0.25, 0.25, 0.25});
    setPower(empty, 2.0);
    CCompObj* patch = Add(PROPS_EWP, GEOM_RECT, {0.25, 0.5, 0.0}, CTransform({0.75, 0.0, 0.0}, {}));
    auto& wall = dynamic_cast<CProps_EWP&>(*patch->GetProps()).Values();
    // The patch is given a flux, so its power depends on its area: 40 x 0.25 x 0.5 = 5 W.
    wall.m_nHeatMode = CProps_EWP::TYPE_HEAT_FLUX;
    wall.m_heatFlux.SetIndependentValue(40.0);
    m_data.Rebuild(m_package.Get());

    struct TCase
    {
        const char* name;
        bool includeEmpty;
        int powered;
        // With the empty kind included, the 7.0 is the block's 5 W and the empty component's 2 W,
        // not the covered block's 7 W. The volume then grows by another 0.25 cubed, which is
        // 0.015625.
        double power;
        double volume;
    } const cases[] = {
        {"without the empty kind", false, 2, 5.0 + 40.0 * 0.125, 0.125 + 0.015625},
        {"with it", true, 3, 7.0 + 40.0 * 0.125, 0.125 + 2 * 0.015625},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TPreprocTotals totals;
        m_data.GetTotals(totals, m_package->GetInterior(), c.includeEmpty);
        // The count is the same in both cases: including the empty kind changes power and volume
        // but not the number of components.
        EXPECT_EQ(totals.count, 5);
        EXPECT_EQ(totals.poweredCount, c.powered);
        EXPECT_NEAR(totals.totalPower, c.power, 1e-9);
        EXPECT_NEAR(totals.totalVolume, c.volume, 1e-9);
        // The via's 15.625 kg and the block's 250 kg; the covered block counts for nothing.
        EXPECT_NEAR(totals.totalMass, 15.625 + 250.0, 1e-9);
    }
    // Totals can be taken for a single node. The covered block lies inside this one in space but
    // not in the tree, so it is not counted here.
    TPreprocTotals one;
    m_data.GetTotals(one, block, false);
    EXPECT_EQ(one.count, 1);
    EXPECT_NEAR(one.totalPower, 5.0, 1e-12);
}

TEST_F(CPreprocModelDataTest, AnchorCoordinatesAreSortedAndCloseOnesTakenOnce)
{
    AddBox(PROPS_SBL, {0.5, 0.0, 0.0}, {0.25, 0.25, 0.25});
    // This box ends half a millionth past 0.5, where the other one begins. The two values are
    // within the tolerance, and the lower one is kept.
    AddBox(PROPS_SBL, {0.125, 0.0, 0.0}, {0.375 + 0.5e-6, 0.25, 0.25});
    // The interior is the root here, so the faces of the enclosure add no coordinates of their
    // own.
    m_data.Rebuild(m_package->GetInterior());
    std::vector<double> x;
    m_data.GetAnchorCoordinates(0, x);
    EXPECT_EQ(x, (std::vector<double>{0.125, 0.5, 0.75}));
    // An axis past 2 must empty the vector, which still holds the three values from the call
    // before.
    m_data.GetAnchorCoordinates(3, x);
    EXPECT_TRUE(x.empty());
}

/// Registers the grid library's factory, so that groups get object grids.
class CPreprocZonesTest : public CPreprocModelDataTest
{
protected:
    // Builds a group with its own grid. The grid comes from the registered factory, and the
    // empty-kind box at the group's origin gives the zone its extent, so the zone starts at the
    // given corner.
    CGroupObj& AddZone(const char* name, const TPoint3D& low, const TPoint3D& size)
    {
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        group->SetName(name);
        group->SetTransform(CTransform(low, {}));
        m_package->GetInterior()->AddChild(group.Get());
        EXPECT_NE(CreateObjectGrid(group.Get(), GRID_ZONE), nullptr);
        AddTo(*group, PROPS_NUL, GEOM_BOX, size, CTransform());
        return *group;
    }

    // The factory is declared before its registration, so it exists when it is registered and is
    // destroyed after the registration has ended.
    CObjectGridFactory m_factory;
    TScopedRegistration<IObjectGridFactory> m_registration{m_factory};
};

TEST_F(CPreprocZonesTest, FindsZonesByPathAndListsTheAnchorsInsideOne)
{
    CGroupObj& zone = AddZone("Zone", {0.25, 0.25, 0.25}, {0.5, 0.5, 0.5});
    // The position is local to the zone: 0.25 + 0.125 puts the block from 0.375 to 0.5 in the
    // model.
    AddTo(zone, PROPS_SBL, GEOM_BOX, {0.125, 0.125, 0.125}, CTransform({0.125, 0.0, 0.0}, {}));
    AddBox(PROPS_SBL, {0.0, 0.0, 0.0}, {0.125, 0.125, 0.125});
    m_data.Rebuild(m_package.Get());

    CPreprocGrid* record = m_data.FindZoneByPath("/Zone", m_package->GetInterior());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetGroup(), &zone);
    // The path is compared with regard to case.
    EXPECT_EQ(m_data.FindZoneByPath("/zone", m_package->GetInterior()), nullptr);
    EXPECT_EQ(m_data.FindZoneByPath("", m_package->GetInterior()), nullptr)
        << "the root zone is never found";

    std::vector<double> x;
    m_data.GetRegionAnchorCoordinates(0, x, *record);
    // The outer two values are the zone's own bounds and the inner two the block's. The box
    // outside the zone adds neither 0 nor 0.125, although the list for the whole model has both.
    EXPECT_EQ(x, (std::vector<double>{0.25, 0.375, 0.5, 0.75}));
    m_data.GetAnchorCoordinates(0, x);
    EXPECT_EQ(x.front(), 0.0);
    EXPECT_NE(std::ranges::find(x, 0.125), x.end());
}

class CPreprocWithDocumentTest : public testing::Test
{
protected:
    // Unlike the other fixture, the data is given the document, from which the solar settings and
    // the state of a drag can reach it. The document is declared first and so outlives the data.
    CPreprocWithDocumentTest() : m_data(&m_doc) { m_doc.InitNewDocument(); }

    CCompObj* AddBox(int kind, const TPoint3D& low, const TPoint3D& size)
    {
        return AddTo(*m_doc.GetPackageRoot()->GetInterior(), kind, GEOM_BOX, size,
                     CTransform(low, {}));
    }

    const CPreprocObj* RecordOf(const CCompObj* component) const
    {
        return FindRecord(m_data, component);
    }

    CSorvikDoc m_doc;
    CPreprocModelData m_data;
};

TEST_F(CPreprocWithDocumentTest, ABlockBetweenAnObjectAndTheSunShadesIt)
{
    CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
    settings.bEnableHeatTransfer = 1;
    settings.bSolarEnabled = 1;
    // The solar vector is refreshed by hand after the switches change, before it is read below.
    settings.UpdateSolarVector();
    TPoint3D sun;
    settings.GetSolarVector(sun);
    ASSERT_FALSE(sun.IsZero());
    // At unit length, the factor 0.3 below is a real distance.
    sun.Normalize();
    // The interior alone: the enclosure's walls would shade everything inside.
    CNodeObj* interior = m_doc.GetPackageRoot()->GetInterior();
    const CCompObj* target = AddBox(PROPS_SBL, {0.45, 0.45, 0.45}, {0.1, 0.1, 0.1});
    m_data.Rebuild(interior);
    ASSERT_NE(RecordOf(target), nullptr);
    EXPECT_EQ(RecordOf(target)->m_nSunlit, 1);

    // The shading block is centred 0.3 from the target's centre. Half the diagonal of either cube
    // is about 0.087, so the two cannot touch in whatever direction the sun stands, and the result
    // comes from shade alone.
    const TPoint3D towardsSun = TPoint3D(0.5, 0.5, 0.5) + sun * 0.3;
    AddBox(PROPS_SBL, towardsSun - TPoint3D(0.05, 0.05, 0.05), {0.1, 0.1, 0.1});
    // Without a new id the rebuild would keep the records made before the block was added, and the
    // target would still count as sunlit.
    interior->RenewObjectId();
    m_data.Rebuild(interior);
    EXPECT_EQ(RecordOf(target)->m_nSunlit, 0);

    settings.bSolarEnabled = 0;
    interior->RenewObjectId();
    m_data.Rebuild(interior);
    EXPECT_EQ(RecordOf(target)->m_nSunlit, 0) << "no sun, nothing is sunlit";
}

TEST_F(CPreprocWithDocumentTest, RegionsWaitForTheEndOfADragAndThenRenewTheId)
{
    // The second box covers this one completely, so its region has one piece before the cuts and
    // none after them.
    CCompObj* earlier = AddBox(PROPS_SBL, {0.25, 0.25, 0.25}, {0.25, 0.25, 0.25});
    AddBox(PROPS_SBL, {0.25, 0.25, 0.25}, {0.5, 0.5, 0.5});
    ASSERT_EQ(m_doc.SetCurrentObject(earlier, true, true, true), 1);
    CDocManipulator* drag = m_doc.BeginManipulation(0, TPoint3D(1, 0, 0), 1.0);
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(m_doc.IsManipulating());
    // Records are still made during a drag, so the model can be read, but the cutting is put off
    // and marked as pending.
    m_data.Rebuild(m_doc.GetPackageRoot());
    EXPECT_TRUE(m_data.IsPrecomputePending());
    EXPECT_EQ(RecordOf(earlier)->m_region.GetPieces().GetCount(), 1) << "not cut while dragging";
    // Taken while the cuts are pending, for comparison once they have been done.
    const int id = m_data.GetObjectId();

    m_doc.EndManipulation(drag, false);
    // The test does not renew the root's id itself; this call has to notice the pending work and
    // finish it.
    m_data.Rebuild(m_doc.GetPackageRoot());
    EXPECT_FALSE(m_data.IsPrecomputePending());
    EXPECT_EQ(RecordOf(earlier)->m_region.GetPieces().GetCount(), 0);
    EXPECT_NE(m_data.GetObjectId(), id) << "holders must see the cut regions";
}
} // namespace
