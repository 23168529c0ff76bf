// The room's floor and ceiling in a project: built from the settings, rebuilt with the user's
// flags kept, removed, the interior moved when the raised floor rises, and the equipment of
// the room rebuilt afterwards.
#include "objects/datacenter/CRoomSettings.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"

#include "tests/document/DocCommandTestSupport.h"

#include "foundation/CommandIds.h"

#include "document/CDocHistory.h"
#include "document/CSorvikDoc.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CProps_PPR.h"
#include "model/props/PorousLossCoefficients.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// A unit of the CRAC family: records the return-duct choice it is given and its builds.
class CDuctedLayout : public CCoolMdlLayout
{
public:
    // The copy constructor carries builds over as well, so a cloned layout goes on counting from
    // the number its source had reached.
    CObjLayout* Clone() const override { return new CDuctedLayout(*this); }
    // Counts the call and creates no parts, so a test can tell how often the unit was rebuilt
    // without depending on any geometry.
    void Build(CParametricObj* /*owner*/) override { ++builds; }
    int GetEquipmentType() const override { return EQUIPMENT_CRAC; }
    int builds = 0;
};

// Hands its base a CDuctedLayout at construction, which is what lets a test cast GetLayout() back
// to that type and read the build count.
class CDuctedUnit : public CCoolMdl
{
public:
    CDuctedUnit() : CCoolMdl(new CDuctedLayout) {}
    void SetDuctToCeiling(bool ductToCeiling) override { duct = ductToCeiling ? 1 : 0; }
    // Stays at -1 until SetDuctToCeiling is called and is 0 or 1 afterwards, so a choice of "no
    // duct" can be told from no call at all.
    int duct = -1;
};

class RoomFloorCeilingTest : public CDocCommandTestBase
{
protected:
    // The order matters: InitNewDocument has to come first, because the room settings and the
    // package root used below are taken from the document it sets up. The fatal assertion on room
    // keeps a failed cast from being dereferenced by the tests.
    void SetUp() override
    {
        doc.InitNewDocument();
        room = dynamic_cast<CRoomSettings*>(doc.GetRoomSettings());
        ASSERT_NE(room, nullptr);
        interior = doc.GetPackageRoot()->GetInterior();
        block = TDocWithObjects::Add(interior, new CCompObj, "Block");
        // Three different coordinates make a shift along the wrong axis show up. Several tests
        // start their arithmetic from the y of 0.2.
        block->GetTransform().SetTranslation(TPoint3D(0.1, 0.2, 0.3));
    }

    // Looks the node up by its id on each call instead of keeping a pointer, because
    // CreateFloorAndCeiling may replace or remove the node. The result is null while the room has
    // no such part, and the tests rely on that.
    CNodeObj* Floor() const { return doc.FindNodeById(kRoomFloorId); }
    CNodeObj* Ceiling() const { return doc.FindNodeById(kRoomCeilingId); }

    CSorvikDoc doc;
    CRoomSettings* room = nullptr;
    CInteriorObj* interior = nullptr;
    CCompObj* block = nullptr;
};
} // namespace

TEST_F(RoomFloorCeilingTest, BuildsFloorAndCeilingAndRaisesTheInterior)
{
    const TPoint3D roomSize = doc.GetPackageRoot()->GetSize();
    room->RaisedFloor = 1;
    room->DropCeiling = 1;
    room->FloorHeight = 0.6;
    // The zero size asks for no resizing, which the last check of this test confirms. The second
    // argument is the floor height before the change, so the rise is 0.6 - 0.0 = 0.6 and the block
    // goes from y 0.2 to 0.8.
    room->CreateFloorAndCeiling(TPoint3D(), 0.0);

    CNodeObj* floor = Floor();
    CNodeObj* ceiling = Ceiling();
    ASSERT_TRUE(floor && ceiling);
    // The block was added to the interior first, yet the floor and then the ceiling must take the
    // two leading child places ahead of it.
    EXPECT_EQ(interior->GetChild(0), floor);
    EXPECT_EQ(interior->GetChild(1), ceiling);
    EXPECT_EQ(floor->GetName(), "Floor");
    EXPECT_EQ(ceiling->GetName(), "Ceiling");
    // Comparing the masked flags with the mask itself requires each of its bits; a test for
    // non-zero would already pass with one of them set.
    EXPECT_EQ(floor->GetFlags() & 0x4D7E0, 0x4D7E0u);
    EXPECT_TRUE(floor->HasFlags(NODE_NO_INSERT));
    EXPECT_TRUE(interior->HasFlags(NODE_NO_INSERT));
    // The new floor goes up with everything else in the interior.
    EXPECT_NEAR(floor->GetTransform().GetTranslation().y, 0.6, 1e-12);
    EXPECT_NEAR(block->GetTransform().GetTranslation().y, 0.8, 1e-12);
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.1, 1e-12);
    // CeilingHeight is not set here, so 2.4384 is the value a new document starts with. It is
    // measured from the raised floor and not from the bottom of the room, which gives 3.0384.
    EXPECT_NEAR(ceiling->GetTransform().GetTranslation().y, 0.6 + 2.4384, 1e-12);
    // Both lie in the x-z plane and span the room.
    TBox3D box;
    // Passing the node's own transform yields the box in the interior's frame, so the extents
    // along x and z can be compared directly with the room's size.
    floor->GetBoundingBox(box, floor->GetTransform());
    EXPECT_NEAR(box.max.x - box.min.x, roomSize.x, 1e-12);
    EXPECT_NEAR(box.max.z - box.min.z, roomSize.z, 1e-12);
    ceiling->GetBoundingBox(box, ceiling->GetTransform());
    EXPECT_NEAR(box.max.x - box.min.x, roomSize.x, 1e-12);
    EXPECT_NEAR(box.max.z - box.min.z, roomSize.z, 1e-12);
    EXPECT_EQ(floor->AsCompObj()->GetVisualProps()->GetColor(), 0xB1C1CCu);
    EXPECT_EQ(ceiling->AsCompObj()->GetVisualProps()->GetColor(), 0xFBF0DBu);
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), roomSize);
}

// The limit lies at a leakage of 0.01: 0.0 and 0.009 give a closed plate with properties code 3,
// while 0.01 and 5.0 give a flow resistance with code 4. Floor and ceiling follow the same rule
// and differ in their thickness.
TEST_F(RoomFloorCeilingTest, LeakageChoosesPlateOrResistance)
{
    struct Case
    {
        double leakage;
        int props;
    };
    for (const Case& test : {Case{0.0, 3}, Case{0.009, 3}, Case{0.01, 4}, Case{5.0, 4}})
    {
        SCOPED_TRACE(test.leakage);
        room->RaisedFloor = 1;
        room->DropCeiling = 1;
        room->FloorLeakage = test.leakage;
        room->CeilingLeakage = test.leakage;
        // The present floor height is passed as the old one too, so the rise is zero and the
        // repeated rebuilds leave the interior where it is.
        room->CreateFloorAndCeiling(TPoint3D(), room->FloorHeight);
        struct Part
        {
            CNodeObj* node;
            double thickness;
        };
        // The nodes are fetched inside the loop, after the rebuild, so the checks look at the
        // parts made for this leakage and not at those of the previous case.
        for (const Part& part : {Part{Floor(), 0.05}, Part{Ceiling(), 0.01}})
        {
            ASSERT_NE(part.node, nullptr);
            EXPECT_EQ(PropsCodeOf(part.node), test.props);
            // The cast gives null for a part that carries no porous properties, and such a part
            // has no resistance values to compare.
            const auto* porous = dynamic_cast<const CProps_PPR*>(part.node->AsCompObj()->GetProps());
            if (!porous)
                continue;
            // The leakage is a percentage and g the open fraction. For 5.0, g is 0.05 and 2.8 / g²
            // is 1120, which spread over the thickness gives 22400 for the floor of 0.05 and
            // 112000 for the ceiling of 0.01.
            const double g = test.leakage * 0.01;
            EXPECT_EQ(porous->Values().type, RESISTANCE_COEFFICIENTS);
            EXPECT_EQ(porous->Values().expertOpenRatio, g);
            EXPECT_EQ(porous->Values().thickness, part.thickness);
            // The tolerance is relative, because the expected values differ by orders of
            // magnitude: at a leakage of 0.01 the floor's is about 5.6e9, against 22400 at 5.0.
            EXPECT_NEAR(porous->Values().inertialResistance, 2.8 / (g * g) / part.thickness,
                        1e-6 * 2.8 / (g * g) / part.thickness);
        }
    }
}

TEST_F(RoomFloorCeilingTest, RebuildKeepsUserFlagsAndOnlyRealRisesMove)
{
    room->RaisedFloor = 1;
    room->CreateFloorAndCeiling(TPoint3D(), 0.0);
    ASSERT_NE(Floor(), nullptr);
    // The first argument of ModifyFlags holds the bits to set and the second those to clear. The
    // hidden flag stands for a choice of the user that a rebuild has to carry over to the new
    // floor.
    Floor()->ModifyFlags(NODE_HIDDEN, 0);
    struct Case
    {
        // The cases depend on their order, since each one starts from the height the one before it
        // ended with. The first leaves the block at 0.2, the second lifts it by 0.501 - 0.001 =
        // 0.5 to 0.7, and removing the floor does not lower it again.
        const char* title;
        int raised;
        double from;
        double to;
        double blockY;
    };
    // The block starts at 0.2; only a rise of more than a millimetre with a raised floor moves
    // it.
    for (const Case& test : {Case{"a millimetre", 1, 0.0, 0.001, 0.2},
                             Case{"half a metre", 1, 0.001, 0.501, 0.7},
                             Case{"floor removed", 0, 0.501, 0.0, 0.7}})
    {
        SCOPED_TRACE(test.title);
        room->RaisedFloor = test.raised;
        room->FloorHeight = test.to;
        room->CreateFloorAndCeiling(TPoint3D(), test.from);
        EXPECT_NEAR(block->GetTransform().GetTranslation().y, test.blockY, 1e-12);
        if (test.raised)
        {
            ASSERT_NE(Floor(), nullptr);
            EXPECT_TRUE(Floor()->HasFlags(NODE_HIDDEN));
            // The first test finds this flag on the floor when a drop ceiling is built too; with a
            // raised floor alone it has to stay off.
            EXPECT_FALSE(Floor()->HasFlags(NODE_NO_INSERT)) << "no drop ceiling";
        }
    }
    // The last case switched the raised floor off and no drop ceiling was ever asked for, so both
    // parts must be gone and the interior must accept inserts again.
    EXPECT_EQ(Floor(), nullptr);
    EXPECT_EQ(Ceiling(), nullptr);
    EXPECT_FALSE(interior->HasFlags(NODE_NO_INSERT));
}

TEST_F(RoomFloorCeilingTest, ResizesTheRoomWithoutMovingContents)
{
    room->DropCeiling = 1;
    // A size other than zero resizes the room as part of the same call. The old floor height of
    // 0.0 means no rise, so the block must keep its exact position while the room changes around
    // it.
    room->CreateFloorAndCeiling(TPoint3D(4, 3, 5), 0.0);
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(4, 3, 5));
    EXPECT_EQ(block->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
    ASSERT_NE(Ceiling(), nullptr);
    // Without a raised floor there is no floor node, and the ceiling moves up to the first child
    // place.
    EXPECT_EQ(interior->GetChild(0), Ceiling());
    TBox3D box;
    Ceiling()->GetBoundingBox(box, Ceiling()->GetTransform());
    EXPECT_NEAR(box.max.x - box.min.x, 4.0, 1e-12);
    EXPECT_NEAR(box.max.z - box.min.z, 5.0, 1e-12);
}

TEST_F(RoomFloorCeilingTest, RebuildsTheRoomsEquipment)
{
    // The equipment sits one level down in a group, so the rebuild has to search the interior's
    // subtree and not just its direct children.
    auto* group = TDocWithObjects::Add(interior, new CGroupObj, "Row");
    auto* unit = TDocWithObjects::Add(group, new CDuctedUnit, "CRAC");
    auto* rack = TDocWithObjects::Add(group, new CRack, "Rack");
    rack->Regenerate();
    // A change the rack has not been rebuilt for yet.
    rack->GetRackLayout()->Servers[0].FlowRate = 0.5;
    // Confirms the starting point: the changed flow rate has not produced an inlet yet. When
    // "Inlet-1" turns up later, CreateFloorAndCeiling must have regenerated the rack.
    ASSERT_EQ(rack->FindChildByName("Inlet-1"), nullptr);
    struct Case
    {
        int drop;
        int ducts;
        int duct;
    };
    int builds = 0;
    // The unit is ducted to the ceiling only when a drop ceiling and return ducts are both chosen:
    // 1 and 1 give 1, while 1 and 0 or 0 and 1 give 0.
    for (const Case& test : {Case{1, 1, 1}, Case{1, 0, 0}, Case{0, 1, 0}})
    {
        SCOPED_TRACE(testing::Message() << test.drop << test.ducts);
        room->DropCeiling = test.drop;
        room->ReturnDucts = test.ducts;
        room->CreateFloorAndCeiling(TPoint3D(), 0.0);
        EXPECT_EQ(unit->duct, test.duct);
        // The expected count goes up by one per case, so a call that rebuilds the unit twice fails
        // just as one that skips it does. The static_cast relies on CDuctedUnit having been
        // created with a CDuctedLayout.
        EXPECT_EQ(static_cast<CDuctedLayout*>(unit->GetLayout())->builds, ++builds);
        EXPECT_NE(rack->FindChildByName("Inlet-1"), nullptr);
    }
}

TEST_F(RoomFloorCeilingTest, EquipmentLevelFollowsItsPlacementMode)
{
    // A unit standing on the floor, a tile in the ceiling plane, a unit hanging below it.
    class CModeUnit : public CCoolMdl
    {
    public:
        explicit CModeUnit(int mode) : CCoolMdl(new CDuctedLayout), m_mode(mode) {}
        int GetPlacementMode() const override { return m_mode; }
        // The height of 0.4 matters for a hanging unit, whose top meets the ceiling: 0.6 + 2.4 -
        // 0.4 = 2.6.
        TPoint3D GetSize() const override { return {0.6, 0.4, 0.9}; }

    private:
        int m_mode;
    };
    struct TCase
    {
        const char* name;
        int raised;
        int drop;
        int mode;
        bool placed;
        double y;
    };
    // Floor 0.6 with a raised floor; the ceiling 2.4 above it with a drop ceiling, else at
    // the room's height of 3.
    const TCase cases[] = {
        {"on the floor, no raised floor", 0, 0, CCoolMdl::PLACE_ON_FLOOR, true, 0.0},
        {"on the raised floor", 1, 0, CCoolMdl::PLACE_ON_FLOOR, true, 0.6},
        {"in the room's ceiling", 1, 0, CCoolMdl::PLACE_IN_CEILING, true, 3.0},
        {"in the drop ceiling", 1, 1, CCoolMdl::PLACE_IN_CEILING, true, 3.0},
        {"drop ceiling without raised floor", 0, 1, CCoolMdl::PLACE_IN_CEILING, true, 2.4},
        {"hanging from the drop ceiling", 1, 1, CCoolMdl::PLACE_BELOW_CEILING, true, 2.6},
        {"anywhere", 1, 1, CCoolMdl::PLACE_ANYWHERE, false, -1.0},
    };
    // Both heights stay set through the cases while the two switches change, so a height whose
    // switch is off must be ignored. That is why the drop ceiling without a raised floor lies at
    // 2.4 and not at 3.0.
    room->FloorHeight = 0.6;
    room->CeilingHeight = 2.4;
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        room->RaisedFloor = t.raised;
        room->DropCeiling = t.drop;
        const ObjRefHolder<CModeUnit> unit(new CModeUnit(t.mode));
        // The -1.0 lies outside the expected levels. When the method returns false it must leave y
        // alone, and the "anywhere" case finds this value again.
        double y = -1.0;
        EXPECT_EQ(room->GetEquipmentLevel(*unit, 3.0, y), t.placed);
        EXPECT_NEAR(y, t.y, 1e-12);
    }
    double y = -1.0;
    EXPECT_FALSE(room->GetEquipmentLevel(*block, 3.0, y)) << "a block is no equipment";
}

TEST_F(RoomFloorCeilingTest, InsertedEquipmentStandsOnTheRaisedFloor)
{
    room->RaisedFloor = 1;
    room->FloorHeight = 0.6;
    // The tile size is fixed here because the tile's x and z are checked against multiples of it
    // below.
    room->TileSize = 0.6096;
    struct TCase
    {
        const char* name;
        UINT command;
    };
    for (const TCase& t : {TCase{"rack", ID_INSERT_RACK}, TCase{"tile", ID_INSERT_TILE}})
    {
        SCOPED_TRACE(t.name);
        // Sends the insert as a menu command would. The new object becomes the document's current
        // one, which is how the test gets hold of it.
        doc.OnCmdMsg(t.command, CN_COMMAND, nullptr, nullptr);
        const auto* unit = dynamic_cast<const CCoolMdl*>(doc.GetCurrentObject());
        ASSERT_NE(unit, nullptr);
        const TPoint3D at = unit->GetTransform().GetTranslation();
        // CreateFloorAndCeiling is not called in this test, so the level has to come from the
        // settings and not from a floor node.
        EXPECT_DOUBLE_EQ(at.y, 0.6);
        if (t.command == ID_INSERT_TILE)
            for (const double c : {at.x, at.z})
            {
                // std::remainder measures the signed distance to the nearest multiple. A
                // coordinate a rounding error below a grid line gives a tiny negative number,
                // where fmod would give almost a whole tile.
                EXPECT_NEAR(std::remainder(c, room->TileSize), 0.0, 1e-9) << c;
            }
    }
}

TEST_F(RoomFloorCeilingTest, EquipmentDroppedIntoTheModelTakesItsRoomLevel)
{
    // Dragged from the project objects into the model, equipment stands on the raised floor of
    // 0.6, in the model's frame also inside a group lifted by 0.25; a move inside the model
    // keeps its place, and a block keeps its own placement.
    room->RaisedFloor = 1;
    room->FloorHeight = 0.6;
    CGroupObj* lifted = TDocWithObjects::Add(interior, new CGroupObj, "Lifted");
    lifted->ModifyFlags(0, NODE_COLLAPSED);
    // Inside this group a level of 0.6 in the model means a local y of 0.35, so writing the level
    // without converting it would end at 0.85.
    lifted->GetTransform().SetTranslation(TPoint3D(0.0, 0.25, 0.0));
    CGroupObj* projectObjects = doc.GetComponentsRoot();
    // The y of 1.3 matches neither the floor level nor the group's offset, so a kept height and a
    // corrected one cannot be confused.
    const TPoint3D from(0.4, 1.3, 0.5);
    auto make = [&](CGroupObj* parent, bool equipment)
    {
        // Both branches are cast to the common base, since a conditional expression cannot join
        // two unrelated derived pointer types by itself.
        CNodeObj* node = equipment ? static_cast<CNodeObj*>(new CRack)
                                   : static_cast<CNodeObj*>(new CCompObj);
        TDocWithObjects::Add(parent, node, equipment ? "Rack" : "Block");
        node->GetTransform().SetTranslation(from);
        return node;
    };
    struct TCase
    {
        const char* name;
        bool equipment;
        bool fromProjectObjects;
        CGroupObj* target;
        double worldY;
    };
    const TCase cases[] = {
        {"rack into the interior", true, true, interior, 0.6},
        {"rack into a lifted group", true, true, lifted, 0.6},
        {"block into the interior", false, true, interior, 1.3},
        {"rack moved inside the model", true, false, lifted, 1.3},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        CNodeObj* node = make(t.fromProjectObjects ? projectObjects : interior, t.equipment);
        doc.BeginUndoableEdit(1);
        ASSERT_NE(doc.MoveOrCopyNode(node, t.target, false, false), 0);
        const CNodeObj* dropped = doc.GetCurrentObject();
        ASSERT_NE(dropped, nullptr);
        ASSERT_EQ(dropped->GetParent(), t.target);
        // The position is read relative to the package root and not to the parent, so the same
        // expected height holds for the interior and for the lifted group.
        CTransform inModel;
        ASSERT_TRUE(GetRelativeTransform(inModel, dropped, doc.GetPackageRoot()));
        const TPoint3D at = inModel.GetTranslation();
        EXPECT_NEAR(at.y, t.worldY, 1e-12);
        EXPECT_NEAR(at.x, from.x, 1e-12);
        EXPECT_NEAR(at.z, from.z, 1e-12);
    }
}

TEST_F(RoomFloorCeilingTest, InsertedRackIsNamedLikeEveryNewObject)
{
    // The tree name comes from the inserts' running name; the nameplate and the shell say
    // "Rack"; a second rack gets the next free name.
    doc.OnCmdMsg(ID_INSERT_RACK, CN_COMMAND, nullptr, nullptr);
    const auto* first = dynamic_cast<const CRack*>(doc.GetCurrentObject());
    ASSERT_NE(first, nullptr);
    doc.OnCmdMsg(ID_INSERT_RACK, CN_COMMAND, nullptr, nullptr);
    const auto* second = dynamic_cast<const CRack*>(doc.GetCurrentObject());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), "Comp-1");
    EXPECT_EQ(second->GetName(), "Comp-2");
    for (const CRack* rack : {first, second})
    {
        EXPECT_EQ(rack->GetLabel(), "Rack");
        // Fatal on purpose: the next lines take child 0, which must not be asked of a rack without
        // children.
        ASSERT_GT(rack->GetChildCount(), 0);
        EXPECT_EQ(rack->GetChild(0)->GetName(), "Rack");
        EXPECT_EQ(rack->GetChild(0)->GetLabel(), "Rack");
    }
}

TEST_F(RoomFloorCeilingTest, NewEquipmentStandsSquareUnlessTheLastPlacedWasEquipment)
{
    // The next insert takes the axes of the last object placed: a turned block's are
    // dropped for a rack, a turned rack's are kept for the next one. Recording a rack's
    // place is what remembers that the last object was equipment.
    const TAxesOrientation turned = TAxesOrientation::QuarterTurn(1, 1);
    CDocHistory* history = doc.GetHistory();
    ASSERT_NE(history, nullptr);
    struct TCase
    {
        const char* name;
        bool lastWasRack;
        bool keepsTurn;
    };
    for (const TCase& t : {TCase{"after a block", false, false}, TCase{"after a rack", true, true}})
    {
        SCOPED_TRACE(t.name);
        CNodeObj* last = t.lastWasRack ? static_cast<CNodeObj*>(new CRack)
                                       : static_cast<CNodeObj*>(new CCompObj);
        TDocWithObjects::Add(interior, last, "Last");
        last->GetTransform().SetOrientation(turned);
        // The orientation has to be set before this call, because the recorded place is what the
        // next insert takes its axes from.
        history->RecordPosition(*last);
        EXPECT_EQ(history->GetLastWasRoomObject(), t.lastWasRack);
        doc.OnCmdMsg(ID_INSERT_RACK, CN_COMMAND, nullptr, nullptr);
        const auto* rack = dynamic_cast<const CRack*>(doc.GetCurrentObject());
        ASSERT_NE(rack, nullptr);
        EXPECT_EQ(rack->GetTransform().GetOrientation() == turned, t.keepsTurn);
        // Together with the check above this rules out a third orientation: a rack that drops the
        // turn must stand on the default axes and not just on axes different from the turned ones.
        EXPECT_EQ(rack->GetTransform().GetOrientation() == TAxesOrientation(), !t.keepsTurn);
    }
}
