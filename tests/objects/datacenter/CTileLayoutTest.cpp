// The tile's build for each tile type: the part's kind, shape and size, the flow and open
// fraction of a perforated tile and its damper table, the custom tile's curve; the move to the
// floor or ceiling level of the room; the stored forms and the library row.
#include "objects/datacenter/CTileLayout.h"

#include "objects/datacenter/CTile.h"

#include "tests/objects/datacenter/EquipmentTestSupport.h"
#include "tests/objects/datacenter/RoomDocFixture.h"
#include "tests/platform/ArchiveBytes.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CProps_PPR.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CPieceLinearFunc.h"

#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Builds tiles outside a document and checks the one part each build generates, then repeats the
// build inside a room document to check the level the tile moves to, and last covers storage,
// comparison and library rows. A test sets the layout first and regenerates after, since the part
// is derived from the layout. This constant is the edge length the tests expect of a tile built
// without a room document; velocities are flow divided by its square.
constexpr double kTile = 0.6096;

// The setup runs before Regenerate, so its changes reach the generated part. The returned holder
// keeps the tile alive, and pointers obtained from the tile are valid only as long as it is.
ObjRefHolder<CTile> BuildTile(const std::function<void(CTileLayout&)>& setup)
{
    ObjRefHolder<CTile> tile(new CTile);
    setup(*tile->GetTileLayout());
    tile->Regenerate();
    return tile;
}

// Gives null unless the tile has exactly one child and that child carries resistance properties,
// so callers assert on the result before reading values. The tile keeps ownership.
const CProps_PPR* Resistance(const CTile& tile)
{
    const CNodeObj* part = tile.GetChildCount() == 1 ? tile.GetChild(0) : nullptr;
    return part ? dynamic_cast<const CProps_PPR*>(part->AsCompObj()->GetProps()) : nullptr;
}

// A separate suite because GoogleTest does not let TEST and TEST_F share a suite name. Only the
// level test needs the active document and its room.
class CTileLayoutTest : public CRoomDocFixture
{
};
} // namespace

TEST(CTileBuild, EachTypeMakesOnePartOfItsKind)
{
    struct Case
    {
        int type;
        int props;
        int geom;
        /// Extents of the part along x and z.
        double sx;
        double sz;
    };
    const double s = 0.127; // the square of the default cutout of 0.016129 m²
    // Only type 2 takes its size from the cutout area, as a square of side 0.127; the others fill
    // the whole tile.
    for (const Case& test :
         {Case{0, 3, 0, kTile, kTile}, Case{1, 4, 0, kTile, kTile}, Case{2, 12, 1, s, s},
          Case{3, 4, 0, kTile, kTile}, Case{4, 12, 1, kTile, kTile}})
    {
        SCOPED_TRACE(test.type);
        const ObjRefHolder<CTile> tile = BuildTile([&](CTileLayout& l) { l.TileType = test.type; });
        const EquipmentParts parts = CollectEquipmentParts(*tile);
        // This must stop the test on a mismatch, because the lookup by name below throws when the
        // part is absent.
        ASSERT_EQ(PartNames(parts), std::vector<std::string>{"Tile"});
        const TEquipmentPart& part = parts.at("Tile");
        EXPECT_EQ(part.props, test.props);
        EXPECT_EQ(part.geom, test.geom);
        // Masking and comparing with the full mask requires both bits, 0x200000 and 0x40000; a
        // test for non-zero would pass with one.
        EXPECT_EQ(part.flags & 0x240000, 0x240000u);
        // Flat in the x-z plane.
        EXPECT_NEAR(part.box.max.x - part.box.min.x, test.sx, 1e-12);
        EXPECT_NEAR(part.box.max.y - part.box.min.y, 0.0, 1e-12);
        EXPECT_NEAR(part.box.max.z - part.box.min.z, test.sz, 1e-12);
        // This flag is expected on the tile itself, while the flags above belong to its part.
        EXPECT_TRUE(tile->HasFlags(0x200));
        EXPECT_EQ(tile->GetChild(0)->AsCompObj()->GetVisualProps()->GetColor(), 0xB1C1CCu);
    }
}

TEST(CTileBuild, PerforatedFlowFollowsPercentOpenAndDamper)
{
    struct Case
    {
        const char* title;
        double open;
        bool damper;
        double damperOpen;
        // What the damper leaves of the flow. It is 1.0 without a damper, whatever the damper's
        // percentage says.
        double factor;
    };
    const Case cases[] = {
        {"25 % open, no damper", 25.0, false, 100.0, 1.0},
        {"a damper 50 % open: a table point", 25.0, true, 50.0, 0.739914},
        {"a damper 10 % open: below the table's first step", 25.0, true, 10.0, 0.0},
        {"a damper 101 % open: the table's end", 25.0, true, 101.0, 0.939914},
        {"a damper 75 % open: between 70 and 80", 25.0, true, 75.0, 0.864378},
        {"a damper past the table's ends", 25.0, true, 102.0, 0.0},
        {"no open area: no flow, an open fraction of none", 0.0, false, 100.0, 1.0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        const ObjRefHolder<CTile> tile = BuildTile(
            [&](CTileLayout& l)
            {
                l.PercentOpen = test.open;
                l.Damper = test.damper;
                l.DamperPercentOpen = test.damperOpen;
            });
        const double p = test.open;
        // At 25 % open this is 29.825 * 0.0118 = 0.351935; a damper 50 % open multiplies it by
        // 0.739914 and leaves about 0.2604.
        const double flow = (p * 0.245 + 23.7) * (p * 0.000472) * test.factor;
        EXPECT_NEAR(tile->GetTileLayout()->FlowRate, flow, 1e-12);
        const CProps_PPR* porous = Resistance(*tile);
        ASSERT_NE(porous, nullptr);
        const CProps_PPR::TValues& v = porous->Values();
        EXPECT_EQ(v.type, RESISTANCE_CUSTOM_FILTER);
        EXPECT_EQ(v.customInput, 0);
        EXPECT_FALSE(v.customFlowRate.IsDependent());
        EXPECT_NEAR(v.customFlowRate.GetIndependentValue(), flow, 1e-12);
        // The velocity refers to the whole tile face, not the open area: 0.351935 / 0.37161216 is
        // about 0.947.
        EXPECT_NEAR(v.customVelocity, flow / (kTile * kTile), 1e-12);
        EXPECT_DOUBLE_EQ(v.customPressureDrop, 24.90889);
        // The fraction depends on the percent open alone, not on the damper. 25 % gives 0.249, and
        // 0 % would give -0.001 without the clamp.
        EXPECT_NEAR(v.customOpenRatio, std::max(0.0, p / 100 - 0.001), 1e-15);
        EXPECT_DOUBLE_EQ(v.thickness, 0.05);
    }
    // A fixed number for the undampered flow, so the check does not rest only on the formula
    // repeated in the loop.
    EXPECT_NEAR(CTileLayout::PerforatedFlowRate(25.0), 0.351935, 1e-6);
}

TEST(CTileBuild, ATileWithoutAreaGivesTheSolverNoInfiniteVelocity)
{
    for (const int type : {CTileLayout::TILE_PERFORATED, CTileLayout::TILE_CUSTOM})
    {
        SCOPED_TRACE(type);
        const ObjRefHolder<CTile> tile = BuildTile(
            [&](CTileLayout& l)
            {
                l.TileType = type;
                // Zero width makes the face area zero. Dividing the flow by it would give infinity
                // or NaN, so the build has to answer with a velocity of zero.
                l.Width = 0.0;
            });
        const CProps_PPR* porous = Resistance(*tile);
        ASSERT_NE(porous, nullptr);
        EXPECT_EQ(porous->Values().customVelocity, 0.0);
    }
}

TEST(CTileBuild, DamperTableAtItsPointsBetweenAndPastItsEnds)
{
    struct Case
    {
        double open;
        double factor;
    };
    // Between steps the factor is linear: 90.5 lies halfway from 80 to 101, and (0.901288 +
    // 0.939914) / 2 = 0.920601. Below 20 there is no ramp, so 19.9 still gives zero, and past 101
    // the factor drops to zero instead of holding the last value. NaN gives zero too, so it cannot
    // spread into the flow.
    for (const Case& test :
         {Case{-1.0, 0.0}, Case{-1.5, 0.0}, Case{0.0, 0.0}, Case{19.9, 0.0}, Case{20.0, 0.462661},
          Case{25.0, 0.5133045}, Case{80.0, 0.901288}, Case{90.5, 0.920601}, Case{101.0, 0.939914},
          Case{101.01, 0.0}, Case{std::nan(""), 0.0}})
    {
        SCOPED_TRACE(test.open);
        EXPECT_NEAR(CTileLayout::DamperFactor(test.open), test.factor, 1e-7);
    }
}

TEST(CTileBuild, CustomTileTakesItsCurve)
{
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0.0, 0.0});
    points.Add({25.0, 0.4});
    // The holder keeps the original curve alive until the end of the test, which the pointer
    // comparison below relies on.
    ObjRefHolder<CPieceLinearFunc> curve(new CPieceLinearFunc(std::move(points)));
    const ObjRefHolder<CTile> tile = BuildTile(
        [&](CTileLayout& l)
        {
            l.TileType = CTileLayout::TILE_CUSTOM;
            l.PercentOpen = 40.0;
            l.PressureDrop = 12.0;
            l.FlowCurve.SetIndependentValue(0.3);
            l.FlowCurve.SetDependenceFunc(curve.Get());
            l.FlowCurve.SetDependent(true);
        });
    // The flow rate is the independent value even though the property is marked dependent on the
    // curve.
    EXPECT_DOUBLE_EQ(tile->GetTileLayout()->FlowRate, 0.3);
    const CProps_PPR* porous = Resistance(*tile);
    ASSERT_NE(porous, nullptr);
    const CProps_PPR::TValues& v = porous->Values();
    EXPECT_EQ(v.type, RESISTANCE_CUSTOM_FILTER);
    // Equality here is by content; the next check requires a different function object behind it.
    EXPECT_TRUE(v.customFlowRate.IsEqual(tile->GetTileLayout()->FlowCurve));
    EXPECT_NE(v.customFlowRate.GetFunc(), curve.Get()) << "a copy of the curve, not a share";
    EXPECT_DOUBLE_EQ(v.customVelocity, 0.3 / (kTile * kTile));
    EXPECT_DOUBLE_EQ(v.customPressureDrop, 12.0);
    // Exactly 40 / 100: the 0.001 taken off a perforated tile's fraction does not apply to a
    // custom tile.
    EXPECT_DOUBLE_EQ(v.customOpenRatio, 0.4);
}

TEST_F(CTileLayoutTest, TilesMoveToTheFloorOrCeilingLevel)
{
    // Set before any tile is added, because a new tile takes its width from the room.
    room->TileSize = 0.5;
    struct Case
    {
        const char* title;
        int raised;
        int drop;
        int placement;
        double y;
    };
    // A tile that stays is at 1.25: the group's height of 1.0 plus 0.25, which the quarter turn
    // makes of the tile's z of -0.25. The ceiling level is the floor height plus the default
    // ceiling height, 0.6 + 2.4384 = 3.0384. The room is shared by the cases, so each sets both
    // flags.
    const Case cases[] = {
        {"floor tile on a raised floor", 1, 0, 0, 0.6},
        {"floor tile without a raised floor stays", 0, 1, 0, 1.25},
        {"ceiling tile under a drop ceiling", 1, 1, 1, 3.0384},
        {"ceiling tile without a drop ceiling stays", 1, 0, 1, 1.25},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        room->RaisedFloor = test.raised;
        room->FloorHeight = 0.6;
        room->DropCeiling = test.drop;
        // Inside a group turned a quarter turn about x and raised: the move is along the
        // model's y all the same.
        auto* group = Place(new CGroupObj, "Row", TPoint3D(0.0, 1.0, 0.0));
        // After the turn the model's y runs along the group's z, so a build that changed the
        // tile's own y would miss the expected height.
        group->GetTransform().RotateQuarterTurns(0, 1);
        auto* tile = TDocWithObjects::Add(group, new CTile, "T");
        EXPECT_EQ(tile->GetTileLayout()->Width, 0.5) << "a new tile takes the room's tile size";
        tile->GetTileLayout()->Placement = test.placement;
        tile->GetTransform().SetTranslation(TPoint3D(0.3, 0.2, -0.25));
        EXPECT_EQ(tile->GetPlacementMode(), test.placement);
        // Placement and position must be set by now, as the move happens during the build. To
        // reach 0.6, for example, the tile's z in the group goes from -0.25 to 0.4.
        tile->Regenerate();
        EXPECT_NEAR(HeightOf(*tile), test.y, 1e-12);
        EXPECT_NEAR(tile->GetTransform().GetTranslation().x, 0.3, 1e-12);
        // Takes the row out so that the next case starts without it; neither the group nor the
        // tile is used after this.
        interior->RemoveChild(group);
    }
}

TEST(CTileLayoutForms, StoreReadBackAndTheFirstForm)
{
    CTileLayout layout;
    // These values differ from the defaults, so a reader that skipped them would fail the
    // comparison.
    layout.TileType = CTileLayout::TILE_CUSTOM;
    layout.Placement = CTileLayout::PLACEMENT_CEILING;
    layout.FlowCurve.SetIndependentValue(0.25);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&layout); });
    const ObjRefHolder<CTileLayout> back = ReadLayoutAs<CTileLayout>(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsSameAs(layout));

    // The first form has no placement: the tile lies on the floor.
    const Bytes basePart = StoreBytes([&](CArchive& ar) { layout.CCoolMdlLayout::Serialize(ar); });
    // Both classes are given schema 0. After the base part come the type, the percent open of 30,
    // the damper's 50 and its flag; 0.4 near the end is the flow value.
    const Bytes first =
        Cat({NewClass("CTileLayout", 0), NewClass("CCoolMdlLayout", 0), basePart, Int(1), Dbl(30.0),
             Dbl(50.0), Byte(1), Dbl(0.01), Dbl(20.0), Byte(0), Dbl(0.4), Null()});
    const ObjRefHolder<CTileLayout> old = ReadLayoutAs<CTileLayout>(first);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Placement, CTileLayout::PLACEMENT_FLOOR);
    EXPECT_EQ(old->TileType, CTileLayout::TILE_PERFORATED);
    EXPECT_TRUE(old->Damper);
    EXPECT_DOUBLE_EQ(old->DamperPercentOpen, 50.0);
    EXPECT_DOUBLE_EQ(old->FlowCurve.GetIndependentValue(), 0.4);
}

TEST(CTileLayoutForms, SameAsComparesEveryField)
{
    const CTileLayout base;
    EXPECT_TRUE(CTileLayout(base).IsSameAs(base));
    // Each change alters one field of a fresh copy and must pick a value other than the default,
    // or the copy would still compare equal. A field newly added to the comparison needs an entry
    // here.
    const std::vector<std::pair<const char*, std::function<void(CTileLayout&)>>> changes = {
        {"width", [](CTileLayout& l) { l.Width = 1.0; }},
        {"type", [](CTileLayout& l) { l.TileType = 0; }},
        {"percent open", [](CTileLayout& l) { l.PercentOpen = 30; }},
        {"damper", [](CTileLayout& l) { l.Damper = true; }},
        {"damper open", [](CTileLayout& l) { l.DamperPercentOpen = 30; }},
        {"cutout", [](CTileLayout& l) { l.TileCutoutArea = 0.1; }},
        {"pressure drop", [](CTileLayout& l) { l.PressureDrop = 1; }},
        {"placement", [](CTileLayout& l) { l.Placement = 1; }},
        {"flow curve", [](CTileLayout& l) { l.FlowCurve.SetIndependentValue(0.1); }},
    };
    for (const auto& [title, change] : changes)
    {
        SCOPED_TRACE(title);
        CTileLayout other(base);
        change(other);
        EXPECT_FALSE(other.IsSameAs(base));
    }
    // Width and depth can be edited, but not y, along which the tile is flat.
    EXPECT_TRUE(base.IsSizeAxisEditable(0) && base.IsSizeAxisEditable(2));
    EXPECT_FALSE(base.IsSizeAxisEditable(1));
}

TEST(CTileLayoutForms, LibraryRowChoosesTheType)
{
    struct Case
    {
        const char* title;
        double area;
        double open;
        double damper;
        double loss;
        int type;
    };
    // The first value above zero decides, in the order percent open, area, loss. The first row
    // also gives an area and a loss to show that they lose, and the second gives a loss beside its
    // area.
    const Case cases[] = {
        {"percent open wins", 0.1, 56.0, 40.0, 3.0, CTileLayout::TILE_PERFORATED},
        {"then the cutout", 0.1, 0.0, 0.0, 3.0, CTileLayout::TILE_CUTOUT},
        {"then the loss coefficient", 0.0, 0.0, 0.0, 3.0, CTileLayout::TILE_CUSTOM},
        {"nothing given", 0.0, 0.0, 0.0, 0.0, CTileLayout::TILE_PERFORATED},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        ObjRefHolder<CTile> tile(new CTile);
        tile->SetFromLibraryRow("Grate", test.area, test.open, test.damper, test.loss);
        const CTileLayout& l = *tile->GetTileLayout();
        EXPECT_EQ(tile->GetName(), "Grate");
        EXPECT_EQ(l.TileType, test.type);
        // The branches follow the same priority as the rows above, so only the fields of the
        // chosen type are checked.
        if (test.open > 0)
        {
            EXPECT_EQ(l.PercentOpen, test.open);
            // A row with a percent open also switches the damper on and takes over its percentage.
            EXPECT_TRUE(l.Damper);
            EXPECT_EQ(l.DamperPercentOpen, test.damper);
        }
        else if (test.area > 0)
            EXPECT_EQ(l.TileCutoutArea, test.area);
        else if (test.loss > 0)
        {
            // The loss coefficient is not stored as given: 3.0 becomes a pressure drop of 1.8
            // paired with a flow of 0.32.
            EXPECT_DOUBLE_EQ(l.PressureDrop, 1.8);
            EXPECT_EQ(l.FlowCurve.GetIndependentValue(), 0.32);
        }
        else
            EXPECT_TRUE(l.IsSameAs(CTileLayout()));
    }
}
