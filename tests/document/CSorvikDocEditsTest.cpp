// The numeric edits of the current object: the checks of names, thickness and boxes with their
// messages, the quarter-turn table, origins and placements relative to the shown root, the
// enclosure sides, the placement abilities, and undo of each edit.
#include "EditTestSupport.h"

#include "document/CDocHistory.h"
#include "document/TPlacementAbilities.h"

#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/TObjRef.h"

namespace
{
// Allowance for values that went through frame or box arithmetic; values stored as given are
// compared exactly.
constexpr double kTight = 1e-12;
constexpr const char* kInvalidName = "Invalid name format";
// Compared as a whole string, line break and closing space included, so this text and the
// document's must change together.
constexpr const char* kConflict =
    "The specified name conlicts with one or more existing objects.\nUnable to rename object. ";

// The shared start of the edit tests: the base's block is current and a second box stands beside
// it in the interior. After an undo the tests look objects up again through the document instead
// of using pointers they held before it.
class CSorvikDocEditsTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        sibling = AddBox(doc.GetPackageRoot()->GetInterior(), "Sibling", TPoint3D(0.5, 0.5, 0.5),
                         TPoint3D(0.1, 0.1, 0.1));
        // A fatal failure here makes the framework skip the test body, so no edit is tried with
        // another object current.
        ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    }

    CCompObj* sibling = nullptr;
};
} // namespace

TEST(CSorvikDocQuarterTurnTest, TheTableIsTheRightHandedTurnOfEachAxis)
{
    // Counts below zero and above three are included, so the two functions must also agree on how
    // they wrap a count outside 0 to 3.
    for (int axis = 0; axis < 3; ++axis)
        for (int turns = -4; turns <= 7; ++turns)
        {
            SCOPED_TRACE(testing::Message() << axis << " " << turns);
            EXPECT_EQ(CSorvikDoc::GetQuarterTurn(axis, turns),
                      TAxesOrientation::QuarterTurn(axis, turns));
        }
    // Rows of the table as written: a turn about y by one quarter takes x to -z.
    const TAxesOrientation y1 = CSorvikDoc::GetQuarterTurn(1, 1);
    TPoint3D out;
    // A right-handed quarter turn about y sends (1, 0, 0) to (cos 90, 0, -sin 90), which is (0, 0,
    // -1); the opposite sense would give +1 in z.
    y1.Apply(TPoint3D(1, 0, 0), out);
    EXPECT_EQ(out, TPoint3D(0, 0, -1));
    const TAxesOrientation z3 = CSorvikDoc::GetQuarterTurn(2, 3);
    // An entry holds the source axis and its sign for one output axis. Three quarters about z
    // equal one quarter backwards, so the new x is +y, {1, 1}, and the new y is -x, {0, -1}.
    EXPECT_EQ(z3.entry[0], (TAxesOrientation::TEntry{1, 1}));
    EXPECT_EQ(z3.entry[1], (TAxesOrientation::TEntry{0, -1}));
}

TEST_F(CSorvikDocEditsTest, RenameChecksTheNameAndItsSiblings)
{
    struct TCase
    {
        const char* text;
        int result;
        const char* message; // null for none
        const char* name;    // the name afterwards
    } const cases[] = {
        {"Block", 1, nullptr, "Block"},           // the same name: no change
        {"Sibling", 0, kConflict, "Block"},       // a sibling's name
        {"a/b", 0, kInvalidName, "Block"},        //
        {"a\\b", 0, kInvalidName, "Block"},       //
        {"say \"x\"", 0, kInvalidName, "Block"},  //
        {"   ", 0, kInvalidName, "Block"},        // all blank
        {"  Heater  ", 1, nullptr, "Heater"},     // trimmed
        {"heater", 1, nullptr, "heater"},         // case counts
    };
    // The rows run on one object without a reset, so each starts from the name the row before
    // left. The last row therefore renames Heater to heater, which differ by case alone and still
    // count as a change.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Messages pile up in the document, so they are cleared for the count of one below to
        // belong to this row.
        doc.messages.clear();
        const int records = doc.GetUndo().GetRecordCount();
        // A result of 1 does not by itself mean an undo record: the first row asks for the name
        // the block already has and must leave the record count as it was.
        const bool changes = c.result == 1 && CString(c.name) != block->GetName();
        EXPECT_EQ(doc.RenameCurrentObject(c.text), c.result);
        EXPECT_EQ(block->GetName(), c.name);
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + (changes ? 1 : 0));
        if (c.message)
        {
            ASSERT_EQ(doc.messages.size(), 1u);
            EXPECT_EQ(doc.messages[0], c.message);
        }
        else
            EXPECT_TRUE(doc.messages.empty());
    }
    EXPECT_EQ(recorder.Last(), 0x4000u);
    EXPECT_EQ(doc.GetHistory()->GetName(), "heater");
    doc.GetUndo().OnEditUndo();
    // One undo step goes back one rename, to Heater and not to the first name, Block.
    EXPECT_NE(Interior("Heater"), nullptr);
}

// The two refusals differ: an object without the property is turned down silently, a value that is
// not above zero with a message. The fixture's block can show the first path alone, so a vent is
// added for the second.
TEST_F(CSorvikDocEditsTest, ThicknessNeedsAThicknessAndAPositiveValue)
{
    // A solid block has no thickness: refused without a message.
    EXPECT_EQ(doc.SetCurrentObjectThickness(0.01), 0);
    EXPECT_TRUE(doc.messages.empty());

    ObjRefHolder<CCompObj> vent = CreateComponent(4, 0);
    ASSERT_TRUE(vent);
    // Checked first, because without the property the refusals below would return 0 for another
    // reason than the bad value.
    ASSERT_TRUE(HasThicknessProp(*vent->GetProps()));
    vent->SetName("Vent");
    doc.GetPackageRoot()->GetInterior()->AddChild(vent.Get());
    ASSERT_EQ(doc.SetCurrentObject(vent.Get(), true, true, true), 1);
    // Zero is refused like a negative value, so the accepted range is open at its lower end.
    for (const double bad : {0.0, -0.002})
    {
        doc.messages.clear();
        EXPECT_EQ(doc.SetCurrentObjectThickness(bad), 0);
        ASSERT_EQ(doc.messages.size(), 1u);
        EXPECT_EQ(doc.messages[0], "Invalid object thickness");
    }
    // Counted after the refusals, so the one new record belongs to the accepted value.
    const int records = doc.GetUndo().GetRecordCount();
    EXPECT_EQ(doc.SetCurrentObjectThickness(0.003), 1);
    TObjRef<IScalarPropConst> thickness;
    ASSERT_TRUE(static_cast<const CModelProps*>(vent->GetProps())->GetThicknessProp(thickness));
    EXPECT_DOUBLE_EQ(thickness->Get(), 0.003);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
}

// The steps share one document and build on each other: the block is resized, turned and boxed,
// then a box inside a moved group is placed, and last the root itself is resized.
TEST_F(CSorvikDocEditsTest, SizeBoxOriginAndPlacementLandInTheShownRootsFrame)
{
    EXPECT_EQ(doc.SetCurrentObjectSize(TPoint3D(0.3, 0.4, 0.5)), 1);
    EXPECT_EQ(block->GetSize(), TPoint3D(0.3, 0.4, 0.5));
    EXPECT_EQ(recorder.Last(), 0x22000u);

    // A box with a negative extent is refused with its message.
    TBox3D wrong(TPoint3D(0.5, 0.0, 0.0), TPoint3D(0.4, 0.1, 0.1));
    // One axis is enough to refuse the box: x runs from 0.5 down to 0.4 while y and z are in
    // order.
    EXPECT_EQ(doc.SetCurrentObjectBox(wrong), 0);
    ASSERT_EQ(doc.messages.size(), 1u);
    EXPECT_EQ(doc.messages[0], "Incorrect object position");

    // A turned object: its box is matched at the faces its origin lies on.
    block->SetTransform(CTransform(TPoint3D(0.5, 0.5, 0.0), TAxesOrientation::QuarterTurn(2, 1)));
    // The extents are 0.2, 0.3 and 0.1. The turn about z lays local x along world y and local y
    // along world -x, so the local size becomes (0.3, 0.2, 0.1) and the origin belongs on the
    // x-max and y-min faces, at (0.4, 0.3, 0.1).
    const TBox3D wanted(TPoint3D(0.2, 0.3, 0.1), TPoint3D(0.4, 0.6, 0.2));
    EXPECT_EQ(doc.SetCurrentObjectBox(wanted), 1);
    TBox3D box;
    // The box is worked out again from size and transform together, so an error in either of them
    // shows.
    block->GetBoundingBox(box, block->GetTransform());
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.min[axis], wanted.min[axis], kTight) << axis;
        EXPECT_NEAR(box.max[axis], wanted.max[axis], kTight) << axis;
    }
    EXPECT_NEAR(block->GetSize().x, 0.3, kTight) << "local x lies along world y";

    // The origin and the placement are given in the shown root's frame, not the parent's:
    // inside a moved group they differ.
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("Group");
    group->GetTransform().SetTranslation(TPoint3D(0.1, 0.1, 0.1));
    doc.GetPackageRoot()->GetInterior()->AddChild(group.Get());
    CCompObj* inner = AddBox(group.Get(), "Inner", TPoint3D(), TPoint3D(0.1, 0.1, 0.1));
    ASSERT_EQ(doc.SetCurrentObject(inner, true, true, true), 1);
    // The group is shifted by 0.1 on each axis, so the box's own translation has to become (0.2,
    // 0.3, 0.4) for the origin to appear at (0.3, 0.4, 0.5) in the root.
    EXPECT_EQ(doc.SetCurrentObjectOrigin(TPoint3D(0.3, 0.4, 0.5)), 1);
    CTransform placement;
    ASSERT_TRUE(doc.GetTransformInShownRoot(inner, placement));
    EXPECT_NEAR(placement.GetTranslation().x, 0.3, kTight);
    EXPECT_NEAR(placement.GetTranslation().z, 0.5, kTight);

    const CTransform target(TPoint3D(0.6, 0.2, 0.1), TAxesOrientation::QuarterTurn(0, 1));
    const int records = doc.GetUndo().GetRecordCount();
    doc.SetCurrentObjectPlacement(target);
    ASSERT_TRUE(doc.GetTransformInShownRoot(inner, placement));
    EXPECT_EQ(placement.GetOrientation(), target.GetOrientation());
    EXPECT_NEAR(placement.GetTranslation().x, 0.6, kTight);
    EXPECT_NEAR(placement.GetTranslation().y, 0.2, kTight);
    // Turn and origin change together in one undo record, not in one for each.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);

    // The model root's size is the enclosure's.
    ASSERT_EQ(doc.SetCurrentObject(doc.GetPackageRoot(), true, true, true), 1);
    EXPECT_EQ(doc.SetCurrentObjectBox(TBox3D(TPoint3D(), TPoint3D(2.0, 1.0, 0.5))), 1);
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(2.0, 1.0, 0.5));
    EXPECT_EQ(doc.SetCurrentObjectOrigin(TPoint3D(1, 1, 1)), 0) << "not for the shown root";
}

// The block starts unturned, so after the first turn its orientation must equal the table's entry.
// After four it must match the start exactly, without a tolerance, and this lets each axis begin
// from the same state.
TEST_F(CSorvikDocEditsTest, FourQuarterTurnsBringTheObjectBack)
{
    const CTransform start = block->GetTransform();
    for (int axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(axis);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(doc.RotateCurrentObject(axis, 1), 1);
            if (i == 0)
            {
                // It turns about its own origin, about the shown root's axis.
                CTransform placement;
                ASSERT_TRUE(doc.GetTransformInShownRoot(block, placement));
                EXPECT_EQ(placement.GetTranslation(), start.GetTranslation());
                EXPECT_EQ(placement.GetOrientation(), TAxesOrientation::QuarterTurn(axis, 1));
            }
        }
        EXPECT_EQ(block->GetTransform(), start);
    }
    // Inside a turned group the turn is still about the shown root's axis.
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("Turned");
    group->SetTransform(CTransform(TPoint3D(), TAxesOrientation::QuarterTurn(0, 1)));
    doc.GetPackageRoot()->GetInterior()->AddChild(group.Get());
    CCompObj* inner = AddBox(group.Get(), "Inner", TPoint3D(), TPoint3D(0.1, 0.1, 0.1));
    ASSERT_EQ(doc.SetCurrentObject(inner, true, true, true), 1);
    // The group's turn about x takes its local y to the root's z. Turning about the root's z
    // therefore means a quarter turn about y in the group's frame, and the composed result has the
    // z turn applied after the x turn.
    EXPECT_EQ(doc.RotateCurrentObject(2, 1), 1);
    CTransform placement;
    ASSERT_TRUE(doc.GetTransformInShownRoot(inner, placement));
    EXPECT_EQ(placement.GetOrientation(),
              TAxesOrientation::Compose(TAxesOrientation::QuarterTurn(2, 1),
                                        TAxesOrientation::QuarterTurn(0, 1)));
    doc.GetUndo().OnEditUndo();
    const CGroupObj* restored = Interior("Turned")->AsGroupObj();
    ASSERT_NE(restored, nullptr);
    // The undo takes back the turn but not the adding of the group, so the inner box is found
    // again there with its unturned transform.
    EXPECT_EQ(restored->GetChild(0)->GetTransform(), CTransform());
}

// The arguments are an axis and an end, and the sides are numbered twice the axis plus the end:
// (2, 0) is side 4, (2, 1) is side 5 and (0, 0) is side 0.
TEST_F(CSorvikDocEditsTest, MovingToAnotherSideKeepsOrClearsThePosition)
{
    CEnclosureObj* enclosure = doc.GetPackageRoot()->GetEnclosure();
    ObjRefHolder<CCompObj> vent = CreateComponent(8, 0);
    vent->SetName("Vent");
    vent->SetSize(TPoint3D(0.1, 0.1, 0.0));
    vent->GetTransform().SetTranslation(TPoint3D(0.2, 0.3, 0.0));
    enclosure->GetSide(4)->AddChild(vent.Get());
    ASSERT_EQ(doc.SetCurrentObject(vent.Get(), true, true, true), 1);

    const int records = doc.GetUndo().GetRecordCount();
    EXPECT_EQ(doc.MoveToEnclosureSide(2, 0), 1);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records) << "already there";

    // The opposite side has the same axis, so the position in the side's plane is kept.
    EXPECT_EQ(doc.MoveToEnclosureSide(2, 1), 1);
    EXPECT_EQ(vent->GetParent(), enclosure->GetSide(5));
    EXPECT_EQ(vent->GetTransform().GetTranslation(), TPoint3D(0.2, 0.3, 0.0));
    EXPECT_EQ(recorder.Last(), 0x22C00u);

    // A side of another axis has another plane, where the old position has no meaning, so the
    // translation goes back to zero.
    EXPECT_EQ(doc.MoveToEnclosureSide(0, 0), 1);
    EXPECT_EQ(vent->GetParent(), enclosure->GetSide(0));
    EXPECT_EQ(vent->GetTransform().GetTranslation(), TPoint3D());
    // Of the three moves two changed the model; the one to the side the vent was already on left
    // no record.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 2);

    // Not for objects outside the enclosure.
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    EXPECT_EQ(doc.MoveToEnclosureSide(0, 1), 0);
}

TEST_F(CSorvikDocEditsTest, PlacementAbilitiesFollowTheObjectsExtentAndLocks)
{
    TPlacementAbilities abilities;
    ASSERT_EQ(doc.GetPlacementAbilities(abilities, false), 1);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(abilities.flags[k], 1) << k;
    EXPECT_NEAR(abilities.box.max.x, 0.3, kTight);
    EXPECT_NEAR(abilities.box.max.z, 0.5, kTight);

    // A plate flat along world y, turned so that its local z lies along y.
    ObjRefHolder<CCompObj> plate = CreateComponent(3, 0);
    plate->SetSize(TPoint3D(0.2, 0.3, 0.0));
    plate->SetTransform(CTransform(TPoint3D(0.1, 0.1, 0.1), TAxesOrientation::QuarterTurn(0, 1)));
    doc.GetPackageRoot()->GetInterior()->AddChild(plate.Get());
    ASSERT_EQ(doc.SetCurrentObject(plate.Get(), true, true, true), 1);
    ASSERT_EQ(doc.GetPlacementAbilities(abilities, false), 1);
    // The plate has no extent along local z, so entries 2 and 5, which stand for that axis, are
    // off. With fixed axes below, the same gap moves to entries 1 and 4, because local z lies
    // along world y.
    const int flat[12] = {1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(abilities.flags[k], flat[k]) << k;
    // With fixed axes local axis k is world axis k.
    ASSERT_EQ(doc.GetPlacementAbilities(abilities, true), 1);
    EXPECT_EQ(abilities.flags[1], 0);
    EXPECT_EQ(abilities.flags[2], 1);
    // Its thickness lies along world y, so world z stays resizable.
    EXPECT_EQ(abilities.flags[4], 0);
    EXPECT_EQ(abilities.flags[5], 1);

    plate->ModifyFlags(NODE_POS_LOCKED, 0);
    ASSERT_EQ(doc.GetPlacementAbilities(abilities, false), 1);
    // The position lock clears entries 0 to 2 and 6 to 11, and leaves 3 to 5 as they were for the
    // flat plate: a locked object can still be resized along its two real extents.
    const int locked[12] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(abilities.flags[k], locked[k]) << k;
}
