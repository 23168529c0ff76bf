// The room an HVAC layout's tables build: the tables of a room written by Python's csv module
// give the enclosure, the blocks with floor patches only where they stand at y = 0, wall fans
// on the walls the openings lie on and merged flow sources inside; openings on two walls of a
// thin room, rows that can give no sound object, and the merging of a cluster's flow senses.
#include "exchange/model/HvacTableReader.h"

#include "document/HvacModel.h"

#include "model/props/CProps_EFN.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"

#include "tests/platform/SourceFolder.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kAir = 1.2;

HvacTables ReadRoom()
{
    const std::filesystem::path folder = SourceFolderOf(__FILE__) / "hvac";
    HvacTables tables;
    EXPECT_TRUE(ReadHvacBlocks((folder / "block.csv").string().c_str(), tables.blocks));
    EXPECT_TRUE(ReadHvacOpenings((folder / "supply.csv").string().c_str(), tables.inlets));
    EXPECT_TRUE(ReadHvacOpenings((folder / "exhaust.csv").string().c_str(), tables.exhausts));
    tables.threshold = 0.5;
    return tables;
}

const CGroupObj* Group(const CGroupObj* parent, const char* name)
{
    const CNodeObj* node = parent ? parent->FindChildByName(name) : nullptr;
    return node ? node->AsGroupObj() : nullptr;
}

template <class Props> const Props* PropsOf(const CNodeObj* node)
{
    const auto* component = dynamic_cast<const CCompObj*>(node);
    return component ? dynamic_cast<const Props*>(component->GetProps()) : nullptr;
}

/// The node's box in the package's axes, and the direction its local z points to there.
TBox3D WorldBox(const CNodeObj& node, const CPackageObj& package, TPoint3D* normal = nullptr)
{
    CTransform placement;
    EXPECT_TRUE(GetRelativeTransform(placement, &node, &package));
    TBox3D box;
    placement.TransformBox(TBox3D({0, 0, 0}, node.GetSize()), box);
    if (normal)
        placement.GetOrientation().Apply({0, 0, 1}, *normal);
    return box;
}

void ExpectBox(const TBox3D& box, TPoint3D min, TPoint3D max)
{
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(box.min[k], min[k], 1e-12) << "axis " << k;
        EXPECT_NEAR(box.max[k], max[k], 1e-12) << "axis " << k;
    }
}

HvacOpeningRecord Opening(const char* name, TPoint3D at, TPoint3D size, TPoint3D v,
                          bool separate = false)
{
    HvacOpeningRecord row;
    row.name = name;
    row.x = at.x;
    row.y = at.y;
    row.z = at.z;
    row.sizeX = size.x;
    row.sizeY = size.y;
    row.sizeZ = size.z;
    row.vx = v.x;
    row.vy = v.y;
    row.vz = v.z;
    row.temperature = 20.0;
    row.keepSeparate = separate;
    return row;
}
} // namespace

TEST(HvacImport, TablesBuildTheRoom)
{
    const HvacTables tables = ReadRoom();
    HvacSkipped skipped;
    const ObjRefHolder<CPackageObj> package = BuildHvacModel(tables, 1e-6, kAir, &skipped);
    EXPECT_TRUE(skipped.lines.empty());
    // The layout reaches from (0, 0, 0.5) to (4, 3, 5).
    const TPoint3D size = package->GetEnclosure()->GetSize();
    EXPECT_NEAR(size.x, 4.0, 1e-12);
    EXPECT_NEAR(size.y, 3.0, 1e-12);
    EXPECT_NEAR(size.z, 4.5, 1e-12);

    const CGroupObj* blocks = Group(package->GetInterior(), "Blocks");
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->GetChildCount(), 3);
    const auto* rack = PropsOf<CProps_SBL>(blocks->GetChild(0));
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(blocks->GetChild(0)->GetName(), "Rack, A");
    EXPECT_EQ(rack->GetType(), 1);
    EXPECT_EQ(rack->GetConductivity(2), 10.0);
    EXPECT_EQ(rack->GetDensity().GetIndependentValue(), 800.0);
    TObjRef<IDependentPropConst> power;
    ASSERT_TRUE(rack->GetHeatSource().GetHeatPowerProp(power));
    EXPECT_EQ(power->GetIndependentValue(), 1500.0);
    ExpectBox(WorldBox(*blocks->GetChild(0), *package), {0.5, 0, 0.5}, {1.1, 2, 1.5});

    // Floor patches under the blocks standing at y = 0 only, in the floor's own plane.
    const CESideObj* floor = package->GetEnclosure()->GetSide(2);
    const CGroupObj* patches = Group(floor, "Floor Patches");
    ASSERT_NE(patches, nullptr);
    ASSERT_EQ(patches->GetChildCount(), 2);
    EXPECT_EQ(patches->GetChild(0)->GetName(), "Rack, A");
    EXPECT_EQ(patches->GetChild(1)->GetName(), "Cabinet");
    EXPECT_EQ(patches->GetChild(0)->GetTransform().GetTranslation(), TPoint3D({0.5, 0.5, 0.0}));
    EXPECT_EQ(patches->GetChild(0)->GetSize(), TPoint3D({0.6, 1.0, 0.0}));
    const auto* patch = PropsOf<CProps_EWP>(patches->GetChild(0));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->Values().m_nHeatMode, CProps_EWP::TYPE_HEAT_TRANSFER);
    EXPECT_DOUBLE_EQ(patch->Values().m_htcTCurve.GetIndependentValue(), 10.0);
    EXPECT_DOUBLE_EQ(patch->Values().m_ambTemperature.GetIndependentValue(), 291.15);

    // Wall fans: the west supply on side 0 blowing in, the top return on side 3 drawing out;
    // both blow their flow along their normal, which points out of the room at the return.
    const struct
    {
        int side;
        const char* name;
        TPoint3D min, max, normal;
        double flow;
    } fans[] = {
        {0, "Wall, west", {0, 1, 2}, {0, 1.5, 2.5}, {1, 0, 0}, 0.25},
        {3, "Return \"top\"", {1.5, 3, 2.5}, {2, 3, 3}, {0, 1, 0}, 0.25},
    };
    for (const auto& f : fans)
    {
        SCOPED_TRACE(f.name);
        const CESideObj* side = package->GetEnclosure()->GetSide(f.side);
        const CNodeObj* fan = side->FindChildByName(f.name);
        ASSERT_NE(fan, nullptr);
        TPoint3D normal;
        ExpectBox(WorldBox(*fan, *package, &normal), f.min, f.max);
        EXPECT_EQ(normal, f.normal);
        const auto* props = PropsOf<CProps_EFN>(fan);
        ASSERT_NE(props, nullptr);
        EXPECT_NEAR(props->Values().m_flowDp.GetIndependentValue(), f.flow, 1e-12);
        EXPECT_EQ(props->Values().m_flowDirection, TPoint3D({0, 0, 1.0}));
    }

    // Inside: the kept opening at once, then the two diffusers merged by flow sense.
    const CGroupObj* inlets = Group(package->GetInterior(), "Inlets");
    ASSERT_NE(inlets, nullptr);
    ASSERT_EQ(inlets->GetChildCount(), 3);
    const struct
    {
        const char* name;
        double massFlow;
        TPoint3D min, max;
    } sources[] = {
        {"Kept", 0.09 * kAir, {1, 2, 3}, {1.3, 2, 3.3}},
        {"Merged-Inlet-1", 0.08 * kAir, {2, 2.5, 2}, {2.4, 2.5, 2.3}},
        {"Merged-Inlet-2", 0.08 * kAir, {2, 2.5, 2}, {2.4, 2.5, 2.3}},
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(sources[i].name);
        const CNodeObj* node = inlets->GetChild(i);
        EXPECT_EQ(node->GetName(), sources[i].name);
        const auto* props = PropsOf<CProps_FSR>(node);
        ASSERT_NE(props, nullptr);
        // The tables' volume flow reaches the solver as the mass flow of that much air.
        EXPECT_NEAR(props->GetMassFlowRate(), sources[i].massFlow, 1e-12);
        EXPECT_EQ(props->GetMassFlowInput(), 1);
        ExpectBox(WorldBox(*node, *package), sources[i].min, sources[i].max);
    }
    // Opposite senses: one source blows down, the other up.
    TPoint3D down, up;
    (void)WorldBox(*inlets->GetChild(1), *package, &down);
    const auto* first = PropsOf<CProps_FSR>(inlets->GetChild(1));
    const auto* second = PropsOf<CProps_FSR>(inlets->GetChild(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetFlowDirection(), TPoint3D({0, 0, 1}));
    EXPECT_EQ(second->GetFlowDirection(), TPoint3D({0, 0, -1}));

    const CGroupObj* exhausts = Group(package->GetInterior(), "Exhausts");
    ASSERT_NE(exhausts, nullptr);
    ASSERT_EQ(exhausts->GetChildCount(), 1);
    EXPECT_EQ(exhausts->GetChild(0)->GetName(), "Merged-Inlet-1") << "counted from 1 again";
    const auto* grille = PropsOf<CProps_FSR>(exhausts->GetChild(0));
    ASSERT_NE(grille, nullptr);
    EXPECT_NEAR(grille->GetMassFlowRate(), -0.04 * kAir, 1e-12);
}

// Walls by the opening's zero axes and the room's tolerance, and the rows that can give no
// sound object: listed and left out instead of inf or NaN values.
TEST(HvacImport, WallsAndRowsWithoutFlow)
{
    const struct
    {
        const char* title;
        std::vector<HvacOpeningRecord> rows;
        std::vector<int> sides;
        int inside;
        size_t skipped;
    } cases[] = {
        {"a thin room: both walls",
         {Opening("O", {0, 0, 0}, {1, 0, 1}, {0, 1, 0})},
         {2, 3},
         0,
         0},
        // On the walls of x and y, but a line has no area: listed once.
        {"two zero sizes", {Opening("O", {0, 0, 0}, {0, 0, 1}, {1, 0, 0})}, {}, 0, 1},
        {"no area", {Opening("O", {1, 0.5, 1}, {0.5, 0.5, 0.5}, {0, 0, 1}, true)}, {}, 0, 1},
        {"no velocity", {Opening("O", {1, 0.5, 1}, {0.5, 0.5, 0}, {0, 0, 0}, true)}, {}, 0, 1},
        {"a wall fan without velocity", {Opening("O", {0, 0.5, 1}, {0, 0.5, 0.5}, {}, true)},
         {},
         0,
         1},
        {"inside", {Opening("O", {1, 0.5, 1}, {0.5, 0.5, 0}, {0, 0, 1})}, {}, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        ObjRefHolder<CPackageObj> package(new CPackageObj);
        package->Build({2, 1, 2});
        TBox3D room({0, 0, 0}, {2, 1e-7, 2});
        if (std::string(c.title).find("thin") == std::string::npos)
            room = TBox3D({0, 0, 0}, {2, 1, 2});
        HvacSkipped skipped;
        BuildHvacOpenings(*package, c.rows, true, 0.0, room, 1e-6, kAir, &skipped);
        for (int side = 0; side < 6; ++side)
        {
            const bool expected =
                std::find(c.sides.begin(), c.sides.end(), side) != c.sides.end();
            EXPECT_EQ(package->GetEnclosure()->GetSide(side)->FindChildByName("O") != nullptr,
                      expected)
                << "side " << side;
        }
        const CGroupObj* inlets = Group(package->GetInterior(), "Inlets");
        ASSERT_NE(inlets, nullptr);
        EXPECT_EQ(inlets->GetChildCount(), c.inside);
        EXPECT_EQ(skipped.lines.size(), c.skipped);
    }

    // A block a hair above the floor gets no patch; one of no contact resistance is listed.
    HvacBlockRecord raised;
    raised.name = "raised";
    raised.y = 1e-12;
    raised.sizeX = raised.sizeY = raised.sizeZ = 1;
    raised.floorResistance = 1;
    HvacBlockRecord bare = raised;
    bare.name = "bare";
    bare.y = 0;
    bare.floorResistance = 0;
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({2, 2, 2});
    HvacSkipped skipped;
    BuildHvacBlocks(*package, {raised, bare}, &skipped);
    EXPECT_EQ(Group(package->GetEnclosure()->GetSide(2), "Floor Patches")->GetChildCount(), 0);
    ASSERT_EQ(skipped.lines.size(), 1u);
    EXPECT_EQ(skipped.lines[0].rfind("bare", 0), 0u);
}

TEST(HvacImport, MergeKeepsEachFlowSense)
{
    HvacOpeningRecord first, second;
    const struct
    {
        const char* title;
        std::vector<HvacOpeningRecord> rows;
        int results;
        TPoint3D at1, v1;
    } cases[] = {
        {"one row is copied", {Opening("a", {1, 2, 3}, {0.1, 0, 0.1}, {0, -1, 0})}, 1,
         {1, 2, 3}, {0, -1, 0}},
        // Both downwards: the negative sum moves into the positive one; the opening lies at the
        // cluster's lower face.
        {"one sense, negative",
         {Opening("a", {0, 1, 0}, {0.1, 0, 0.1}, {0, -1, 0}),
          Opening("b", {0.1, 1, 0}, {0.1, 0, 0.1}, {0, -3, 0})},
         1, {0, 1, 0}, {0, -2, 0}},
        // Up through a face at y = 1 and 1.2: the opening lies at the top of the cluster.
        {"one sense, positive",
         {Opening("a", {0, 1, 0}, {0.2, 0, 0.1}, {0, 1, 0}),
          Opening("b", {0, 1.2, 0}, {0.2, 0, 0.1}, {0, 1, 0})},
         1, {0, 1.2, 0}, {0, 2, 0}},
        {"two senses", {Opening("a", {0, 1, 0}, {0.1, 0, 0.1}, {0, 2, 0}),
                        Opening("b", {0, 1, 0.1}, {0.1, 0, 0.1}, {0, -1, 0})},
         2, {0, 1, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(MergeHvacOpenings(c.rows, first, second), c.results);
        EXPECT_EQ(first.name, "a");
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR((&first.x)[k], c.at1[k], 1e-12) << "axis " << k;
            EXPECT_NEAR((&first.vx)[k], c.v1[k], 1e-12) << "axis " << k;
        }
    }
    EXPECT_NEAR(second.vy, -0.5, 1e-12) << "the other sense over the cluster's area";
    EXPECT_EQ(second.sizeY, 0.0);
}
