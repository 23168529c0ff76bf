// The document history: its stored form against hand-built bytes (schemas 0 to 2, refused slot
// counts and sides, sets in the wrong slot), the placement walk of new components, grid zones,
// parametric and pasted objects in an empty model, and what is recorded after an edit.
#include "document/CDocHistory.h"

#include "document/CSorvikDoc.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/ArchiveBytes.h"

#include "objects/pcb/CNewPcbObj.h"

#include "grid/CObjectGridFactory.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/TObjRef.h"

#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
/// The archive form of an identity placement at a translation: three doubles, the axes word.
Bytes Placement(double x, double y, double z)
{
    // Three doubles of 8 bytes and a word of 2 make 26 bytes, the size StoredWithSet reckons with.
    return Cat({Dbl(x), Dbl(y), Dbl(z), Word(0x0210)});
}

/// The fields before the slot count, for the values given.
Bytes HistoryFields(std::int32_t side, const char* name)
{
    // After the side come three pairs of placement and size: for the enclosure side, for the
    // interior and for the components. All the numbers differ, so a reader that swaps two fields
    // is caught.
    return Cat({Int(side), Placement(0.1, 0.2, 0.3), Dbl(1), Dbl(2), Dbl(3),
                Placement(0.4, 0.5, 0.6), Dbl(4), Dbl(5), Dbl(6), Placement(0.7, 0.8, 0.9), Dbl(7),
                Dbl(8), Dbl(9), Text(name)});
}

// An empty slot is stored as a null object, which is a single zero word, so each slot adds two
// bytes.
Bytes NullSlots(int count)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(0), bytes.push_back(0);
    return bytes;
}

/// Reads a history object from the bytes into `history` (owned by the caller).
std::unique_ptr<CDocHistory> ReadHistory(const Bytes& bytes)
{
    // Stays null when reading throws. The exception passes on to the caller, which is how the
    // refusal test learns its cause.
    std::unique_ptr<CDocHistory> history;
    LoadBytes(
        bytes, [&](CArchive& ar)
        { history.reset(static_cast<CDocHistory*>(ar.ReadObject(RUNTIME_CLASS(CDocHistory)))); });
    return history;
}

// The bytes are built by hand and not by a first store, so a change made to reading and writing
// alike, such as two swapped fields, still fails.
TEST(CDocHistoryTest, StoresItsFieldsTheSlotCountTheSlotsAndTheRoomFlag)
{
    // A history read from schema-2 bytes writes the same bytes back.
    const Bytes stored = Cat(
        {NewClass("CDocHistory", 2), HistoryFields(3, "Block-4"), Int(29), NullSlots(29), Byte(1)});
    const std::unique_ptr<CDocHistory> history = ReadHistory(stored);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetSide(), 3);
    EXPECT_EQ(history->GetSideTransform().GetTranslation(), (TPoint3D{0.1, 0.2, 0.3}));
    EXPECT_EQ(history->GetInteriorSize(), (TPoint3D{4, 5, 6}));
    EXPECT_EQ(history->GetComponentsTransform().GetTranslation(), (TPoint3D{0.7, 0.8, 0.9}));
    EXPECT_EQ(history->GetName(), "Block-4");
    EXPECT_TRUE(history->GetLastWasRoomObject());

    // The comparison includes the class tag, so it also fixes 2 as the schema being written.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(history.get()); }), stored);
}

// Schema 1 ends after its 29 counted slots, and schema 0 goes straight from the name to fourteen
// slots without a count.
TEST(CDocHistoryTest, OlderSchemasLackTheRoomFlagAndSchemaZeroTheCountWithFourteenSlots)
{
    const Bytes schema1 =
        Cat({NewClass("CDocHistory", 1), HistoryFields(1, "A"), Int(29), NullSlots(29)});
    const Bytes schema0 = Cat({NewClass("CDocHistory", 0), HistoryFields(1, "A"), NullSlots(14)});
    for (const Bytes* bytes : {&schema1, &schema0})
    {
        std::unique_ptr<CDocHistory> history;
        // LoadBytes is called directly here because its result, the number of unread bytes, is
        // needed. Zero shows that the reader took exactly the slots the schema has: too few would
        // leave bytes over, too many would run past the end.
        const std::uint64_t left = LoadBytes(
            *bytes,
            [&](CArchive& ar) {
                history.reset(static_cast<CDocHistory*>(ar.ReadObject(RUNTIME_CLASS(CDocHistory))));
            });
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(left, 0u);
        // The flag is not in these bytes, so it has to come out false.
        EXPECT_FALSE(history->GetLastWasRoomObject());
        EXPECT_EQ(history->GetName(), "A");
    }
}

// The limits are tried on both sides: counts 0 and 29 pass while -1 and 30 fail, and sides 0 and 5
// pass while -1 and 6 fail.
TEST(CDocHistoryTest, RefusesSlotCountsOutsideTheKindsAndSidesOutsideTheSix)
{
    struct Case
    {
        std::int32_t side;
        std::int32_t count;
        // Kept apart from the count so that a case can promise more slots than its bytes hold.
        // Count 29 with 10 slots runs out of data and ends as endOfFile. Count 0x7FFFFFFF with no
        // slots must give genericException instead, which shows that the count is refused before
        // any slot is read.
        int nullSlots;
        int cause;
    };
    const Case cases[] = {
        {0, 0, 0, CArchiveException::none},
        {5, 29, 29, CArchiveException::none},
        {0, 30, 30, CArchiveException::genericException},
        {0, -1, 0, CArchiveException::genericException},
        {0, 0x7FFFFFFF, 0, CArchiveException::genericException},
        {0, 29, 10, CArchiveException::endOfFile},
        {6, 0, 0, CArchiveException::genericException},
        {-1, 0, 0, CArchiveException::genericException},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " count " << c.count);
        const Bytes bytes = Cat({NewClass("CDocHistory", 2), HistoryFields(c.side, "A"),
                                 Int(c.count), NullSlots(c.nullSlots), Byte(0)});
        // A read that succeeds is reported as the cause none, so accepted and refused cases share
        // this one check.
        EXPECT_EQ(ArchiveFailure([&] { (void)ReadHistory(bytes); }, kTestArchiveName), c.cause);
    }
}

/// The stored bytes of a schema-2 history whose slots hold `props` in slot `code` (and nothing
/// else), with the count's offset and the offset after the slot.
Bytes StoredWithSet(int slot, CModelProps* props, std::size_t& countAt, std::size_t& afterSlot)
{
    CDocHistory history;
    // The name has to stay one character long: the offset below counts two bytes for it, the
    // length and the letter.
    history.SetName("A");
    history.SetProps(slot, props);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&history); });
    // Behind the class tag come 4 bytes for the side, three pairs of a 26-byte placement and a
    // 24-byte size, and 2 bytes for the name, which puts the count 156 bytes after the tag.
    countAt = NewClass("CDocHistory", 2).size() + 4 + 3 * (26 + 24) + 2;
    // The slots after the set are null words, then the room byte.
    afterSlot = bytes.size() - 1 - 2 * (CDocHistory::kPropsSlotCount - 1 - slot);
    return bytes;
}

// The schema 0 bytes are cut out of a schema 2 store, so both reads get the same fan set and only
// the schema can explain a different direction.
TEST(CDocHistoryTest, SchemaZeroTurnsFansToThePositiveZAxis)
{
    ObjRefHolder<CModelProps> fan(CreateModelProps(PROPS_FAN));
    // The direction starts along x, so a turn to z can be told from a set that was merely read
    // back.
    static_cast<CProps_FANx*>(fan.Get())->Values().m_flowDirection = TPoint3D{1.0, 0.0, 0.0};
    std::size_t countAt = 0;
    std::size_t afterSlot = 0;
    const Bytes schema2 = StoredWithSet(PROPS_FAN, fan.Get(), countAt, afterSlot);
    // Checks the computed offset before the bytes are cut there: the low byte of the slot count
    // comes first and must be 29.
    ASSERT_EQ(schema2[countAt], 29);

    // The same history as schema 0 wrote it: no count, fourteen slots, no room byte.
    Bytes schema0(schema2.begin(), schema2.begin() + static_cast<long>(countAt));
    // Skips the four bytes of the count and copies the slots up to and including the fan's. The
    // later slots and the room byte are left behind.
    schema0.insert(schema0.end(), schema2.begin() + static_cast<long>(countAt) + 4,
                   schema2.begin() + static_cast<long>(afterSlot));
    // Fills up to fourteen slots with nulls. This needs the fan's code to lie below fourteen.
    const Bytes nulls = NullSlots(CDocHistory::kSchema0SlotCount - 1 - PROPS_FAN);
    schema0.insert(schema0.end(), nulls.begin(), nulls.end());
    // The tag begins with a two-byte marker, so the low byte of the schema is at index 2.
    schema0[2] = 0; // the class tag's schema

    // The cast gives both pointers the same const type; without it the type of the braced list
    // could not be deduced.
    for (const Bytes* bytes : {&schema2, static_cast<const Bytes*>(&schema0)})
    {
        const std::unique_ptr<CDocHistory> history = ReadHistory(*bytes);
        ASSERT_NE(history, nullptr);
        const auto* read = dynamic_cast<CProps_FANx*>(history->GetProps(PROPS_FAN));
        ASSERT_NE(read, nullptr);
        const TPoint3D expected = bytes == &schema0 ? TPoint3D{0, 0, 1} : TPoint3D{1, 0, 0};
        EXPECT_EQ(read->Values().m_flowDirection, expected);
    }
}

// The history itself still loads; only the misplaced set is dropped.
TEST(CDocHistoryTest, ASetStoredInAnotherKindsSlotIsLeftOut)
{
    ObjRefHolder<CModelProps> block(CreateModelProps(PROPS_SBL));
    std::size_t countAt = 0;
    std::size_t afterSlot = 0;
    const Bytes bytes = StoredWithSet(PROPS_HS3, block.Get(), countAt, afterSlot);
    const std::unique_ptr<CDocHistory> history = ReadHistory(bytes);
    ASSERT_NE(history, nullptr);
    // Goes over all slots, the solid block's included: the set is not moved to the slot of its own
    // kind either.
    for (int code = 0; code < CDocHistory::kPropsSlotCount; ++code)
        EXPECT_EQ(history->GetProps(code), nullptr) << code;
}

// ---- Placement in a new project -------------------------------------------------------------

class CDocHistoryPlacementTest : public testing::Test
{
protected:
    // The helpers below dereference the history and the package root without a test, so the new
    // document has to be set up first.
    void SetUp() override { doc.InitNewDocument(); }

    CDocHistory& History() { return *doc.GetHistory(); }
    CInteriorObj& Interior() { return *doc.GetPackageRoot()->GetInterior(); }

    /// A new component of the kind and shape, inserted; null when the insert refused it.
    ObjRefHolder<CCompObj> Insert(int propsCode, int geometryCode)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(propsCode, geometryCode);
        EXPECT_TRUE(component);
        // Only a result of 1 counts as inserted. The empty holder returned otherwise makes the
        // ASSERT_TRUE in the calling test fail.
        if (!component || History().InsertNewComponent(component.Get()) != 1)
            return {};
        return component;
    }

    CQuietDoc doc;
};

// At 0.7 the sum is 0.9, below 0.99, so the next block goes to 0.8. There the sum is 1.0 and the
// walk steps along y instead. It does not go back to x = 0, so the last three blocks all lie at x
// = 0.8.
TEST_F(CDocHistoryPlacementTest, SolidBlocksLieSideBySideAlongXThenAlongY)
{
    // The 1 m model less a 1 % margin ends at 0.99: a block of 0.1 at x still fits when
    // 0.99 > x + 0.2, so the ninth lies at 0.8 and the tenth moves on along y.
    const double xs[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.8, 0.8};
    const double ys[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1, 0.2};
    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE(i);
        const ObjRefHolder<CCompObj> block = Insert(PROPS_SBL, 1);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetParent(), &Interior());
        EXPECT_EQ(block->GetName(), CString("Comp-" + std::to_string(i + 1)));
        const TPoint3D at = block->GetTransform().GetTranslation();
        // The positions are sums of repeated steps of 0.1 and carry rounding errors, hence the
        // tolerance. No step is taken along z, so that one is compared exactly.
        EXPECT_NEAR(at.x, xs[i], 1e-12);
        EXPECT_NEAR(at.y, ys[i], 1e-12);
        EXPECT_EQ(at.z, 0.0);
        const TPoint3D size = block->GetSize();
        EXPECT_NEAR(size.x, 0.1, 1e-15);
        EXPECT_NEAR(size.z, 0.1, 1e-15);
    }
    EXPECT_EQ(History().GetName(), "Comp-11");
}

// Besides the 0.1 cube of a solid block, some kinds bring a size of their own. The cold plate's is
// 6 by 3.5 inches and half an inch thick, in metres.
TEST_F(CDocHistoryPlacementTest, KindsWithSizesOfTheirOwnAndTheProbeFlag)
{
    struct Case
    {
        int props;
        int geometry;
        TPoint3D size;
    };
    const Case cases[] = {
        {PROPS_RES, 1, {0.04, 0.04, 0.003}},
        {PROPS_HPP, 1, {0.01, 0.01, 0.1}},
        {PROPS_CPL, 1, {6 * 0.0254, 3.5 * 0.0254, 0.0127}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.props);
        const ObjRefHolder<CCompObj> component = Insert(c.props, c.geometry);
        ASSERT_TRUE(component);
        EXPECT_EQ(component->GetSize(), c.size);
    }
    const ObjRefHolder<CCompObj> probe = Insert(PROPS_MPO, 9);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(probe->HasFlags(NODE_SIZE_LOCKED));
}

// The set passes through two copies, from the edited component into the slot and from the slot
// into the next component, so later edits of one component cannot reach another.
TEST_F(CDocHistoryPlacementTest, NewComponentsGetCopiesOfTheLastUsedSetOfTheirKind)
{
    const ObjRefHolder<CCompObj> first = Insert(PROPS_SBL, 1);
    ASSERT_TRUE(first);
    CModelProps* slot = History().GetProps(PROPS_SBL);
    ASSERT_NE(slot, nullptr);
    // The first component already has a set of its own, so the density changed below gets into the
    // history only through RecordProps.
    EXPECT_NE(first->GetProps(), slot);

    // A recorded set is what the next block starts from.
    auto* edited = static_cast<CProps_SBL*>(first->GetProps());
    edited->GetDensity().SetIndependentValue(1234.0);
    History().RecordProps(*first);
    const ObjRefHolder<CCompObj> second = Insert(PROPS_SBL, 1);
    ASSERT_TRUE(second);
    // The slot is asked for again after recording instead of using the pointer fetched before it.
    EXPECT_NE(second->GetProps(), History().GetProps(PROPS_SBL));
    EXPECT_EQ(static_cast<CProps_SBL*>(second->GetProps())->GetDensity().GetIndependentValue(),
              1234.0);
}

// A new history remembers side 0 with an identity placement, which is where the fan lands.
TEST_F(CDocHistoryPlacementTest, EnclosureKindsGoOnTheRememberedSideWithinItsBox)
{
    const ObjRefHolder<CCompObj> fan = Insert(PROPS_EFN, 0);
    ASSERT_TRUE(fan);
    CESideObj* side0 = doc.GetPackageRoot()->GetEnclosure()->GetSide(0);
    EXPECT_EQ(fan->GetParent(), side0);
    EXPECT_EQ(fan->GetName(), "Comp-1");
    EXPECT_EQ(fan->GetTransform(), CTransform());

    // Recorded on side 3 off that side's face: the next one goes there, pulled back onto
    // the face.
    CESideObj* side3 = doc.GetPackageRoot()->GetEnclosure()->GetSide(3);
    // The fan has to leave side 0 before side 3 can take it, and it must hang on side 3 before
    // RecordPosition, which gets the side from the object's place in the tree.
    const ObjRefHolder<CNodeObj> held = RemoveFromParent(fan.Get());
    fan->SetTransform(CTransform(TPoint3D{0.5, 0.25, 0.3}, TAxesOrientation()));
    side3->AddChild(fan.Get());
    History().RecordPosition(*fan);
    EXPECT_EQ(History().GetSide(), 3);
    // The placement is recorded as it is, with z = 0.3 off the face. Only the insert of the vent
    // below brings z to 0.
    EXPECT_EQ(History().GetSideTransform().GetTranslation(), (TPoint3D{0.5, 0.25, 0.3}));
    (void)RemoveFromParent(fan.Get());

    const ObjRefHolder<CCompObj> vent = Insert(PROPS_EVT, 0);
    ASSERT_TRUE(vent);
    EXPECT_EQ(vent->GetParent(), side3);
    EXPECT_EQ(vent->GetTransform().GetTranslation(), (TPoint3D{0.5, 0.25, 0.0}));
    // Unique among its own side's children only: the fan has left.
    EXPECT_EQ(vent->GetName(), "Comp-1");
}

TEST_F(CDocHistoryPlacementTest, NewObjectsOnWallsAndInsideNeverShareAName)
{
    // Inside, on a wall, inside, on a wall, then a group placed as a parametric object is.
    std::vector<CString> names;
    for (const int kind : {PROPS_SBL, PROPS_EFN, PROPS_SBL, PROPS_EVT})
    {
        // Solid blocks are made with shape code 1, the enclosure kinds with 0.
        const ObjRefHolder<CCompObj> node = Insert(kind, kind == PROPS_SBL ? 1 : 0);
        ASSERT_TRUE(node) << kind;
        names.push_back(node->GetName());
    }
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    ASSERT_EQ(History().PlaceNewParametricObject(group.Get()), 1);
    names.push_back(group->GetName());
    // Sorting a copy brings equal names next to each other, so one look at neighbours finds any
    // duplicate. The original order is kept for the failure text.
    std::vector<CString> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << names[0] << " " << names[1] << " " << names[2] << " " << names[3] << " " << names[4];
    EXPECT_EQ(names.front(), "Comp-1");
}

// The pasted object loses the name it came with and continues the history's count, so Fan becomes
// Comp-3 after Comp-2.
TEST_F(CDocHistoryPlacementTest, PastedObjectsTakeTheBaseNameAndPassItOn)
{
    ASSERT_TRUE(Insert(PROPS_SBL, 1));
    ASSERT_TRUE(Insert(PROPS_SBL, 1));
    ASSERT_EQ(History().GetName(), "Comp-2");

    ObjRefHolder<CCompObj> pasted = CreateComponent(PROPS_SBL, 1);
    pasted->SetName("Fan");
    // Two coordinates lie outside the 1 m model: y = 2.0 is pulled back to 1.0 and z = -1.0 up to
    // 0.0, while x = 0.3 stays.
    pasted->SetTransform(CTransform(TPoint3D{0.3, 2.0, -1.0}, TAxesOrientation()));
    // A null path puts the object into the interior.
    ASSERT_EQ(History().PlacePastedObject(pasted.Get(), nullptr), 1);
    EXPECT_EQ(pasted->GetParent(), &Interior());
    EXPECT_EQ(pasted->GetName(), "Comp-3");
    EXPECT_EQ(History().GetName(), "Comp-3");
    // Its own placement, pulled into the model's box.
    EXPECT_EQ(pasted->GetTransform().GetTranslation(), (TPoint3D{0.3, 1.0, 0.0}));

    // A PCB object counts from its own base name and leaves the history's alone.
    ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    pcb->SetName("Board");
    ASSERT_EQ(History().PlacePastedObject(pcb.Get(), nullptr), 1);
    EXPECT_EQ(pcb->GetName(), "PCB-1");
    // The history now holds the board's name in place of Comp-3.
    EXPECT_EQ(History().GetName(), "PCB-1");
}

TEST_F(CDocHistoryPlacementTest, APastedObjectGoesIntoTheGroupItsPathNames)
{
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("Rack");
    Interior().AddChild(group.Get());
    ObjRefHolder<CCompObj> pasted = CreateComponent(PROPS_SBL, 1);
    // Far outside the model on purpose: clamped to its box, the object would end at 1 on each
    // axis.
    pasted->SetTransform(CTransform(TPoint3D{5, 5, 5}, TAxesOrientation()));
    ASSERT_EQ(History().PlacePastedObject(pasted.Get(), "/Interior/Rack"), 1);
    // The path above begins with the interior's name, so the test depends on that name.
    ASSERT_EQ(Interior().GetName(), "Interior");
    // A named group takes the object where it was, unclamped.
    EXPECT_EQ(pasted->GetParent(), group.Get());
    EXPECT_EQ(pasted->GetTransform().GetTranslation(), (TPoint3D{5, 5, 5}));
    EXPECT_EQ(pasted->GetName(), "Comp-1");
}

// The axes are turned in a cycle: the board's x goes to z, its y to x and its z to y. The board's
// own xy plane thus lies flat in the model, with its normal along y.
TEST_F(CDocHistoryPlacementTest, ANewBoardLiesInTheModelsXZPlane)
{
    ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    ASSERT_EQ(History().PlaceNewParametricObject(pcb.Get()), 1);
    EXPECT_EQ(pcb->GetParent(), &Interior());
    EXPECT_EQ(pcb->GetName(), "PCB-1");
    const TAxesOrientation& axes = pcb->GetTransform().GetOrientation();
    TPoint3D out;
    // The three unit vectors give the whole rotation. It only exchanges axes, so exact comparison
    // works.
    axes.Apply(TPoint3D{1, 0, 0}, out);
    EXPECT_EQ(out, (TPoint3D{0, 0, 1}));
    axes.Apply(TPoint3D{0, 1, 0}, out);
    EXPECT_EQ(out, (TPoint3D{1, 0, 0}));
    axes.Apply(TPoint3D{0, 0, 1}, out);
    EXPECT_EQ(out, (TPoint3D{0, 1, 0}));
}

TEST_F(CDocHistoryPlacementTest, AGridZoneGoesIntoTheInteriorAtTheOrigin)
{
    CObjectGridFactory grids;
    // The factory is registered for this test only. It is declared before the registration so that
    // it outlives it, locals being destroyed in reverse order.
    const TScopedRegistration<IObjectGridFactory> registration(grids);
    ASSERT_TRUE(Insert(PROPS_SBL, 1));

    ObjRefHolder<CGroupObj> zone(new CGroupObj);
    // A placement other than the identity, so that the check below can see it being reset.
    zone->SetTransform(CTransform(TPoint3D{0.2, 0.2, 0.2}, TAxesOrientation()));
    ASSERT_EQ(History().PlaceNewGridZone(zone.Get(), true), 1);
    EXPECT_EQ(zone->GetParent(), &Interior());
    ASSERT_NE(zone->GetObjectGrid(), nullptr);
    // The kind follows from the true passed to PlaceNewGridZone.
    EXPECT_EQ(zone->GetObjectGrid()->GetZoneKind(), GRID_ZONE_HTC);
    EXPECT_EQ(zone->GetTransform(), CTransform());
    // Zones and components share one count: the block took Comp-1.
    EXPECT_EQ(zone->GetName(), "Comp-2");
    EXPECT_EQ(History().GetName(), "Comp-2");
}

TEST_F(CDocHistoryPlacementTest, AGridZoneNeedsAGrid)
{
    // Without the grid library no group can hold a grid.
    ObjRefHolder<CGroupObj> zone(new CGroupObj);
    // The refusal must also leave the tree as it was, so the zone has no parent afterwards.
    EXPECT_EQ(History().PlaceNewGridZone(zone.Get(), false), 0);
    EXPECT_EQ(zone->GetParent(), nullptr);
}

TEST_F(CDocHistoryPlacementTest, RecordedSizesAndPositionsStartTheNextInsert)
{
    const ObjRefHolder<CCompObj> block = Insert(PROPS_SBL, 1);
    ASSERT_TRUE(block);
    block->SetSize(TPoint3D{0.2, 0.3, 0.4});
    // By the walk's rule a block of size 0.2 at 0.5 still has room, as 0.5 + 0.4 = 0.9 is below
    // 0.99, so the next place is one block further along x and not along y.
    block->SetTransform(CTransform(TPoint3D{0.5, 0.1, 0.1}, TAxesOrientation()));
    History().RecordSize(*block);
    History().RecordPosition(*block);
    EXPECT_EQ(History().GetInteriorSize(), (TPoint3D{0.2, 0.3, 0.4}));
    // Recorded where it lies, then moved on past it.
    EXPECT_EQ(History().GetInteriorTransform().GetTranslation(), (TPoint3D{0.5 + 0.2, 0.1, 0.1}));

    const ObjRefHolder<CCompObj> next = Insert(PROPS_SBL, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetSize(), (TPoint3D{0.2, 0.3, 0.4}));
    // The remembered place is used as it is; the step past the block was already made when its
    // position was recorded. The sum is written out because the comparison is exact.
    EXPECT_EQ(next->GetTransform().GetTranslation(), (TPoint3D{0.5 + 0.2, 0.1, 0.1}));

    // A planar object gives its x and y only; probes and groups are not recorded.
    const ObjRefHolder<CCompObj> source = Insert(PROPS_HS2, 0);
    ASSERT_TRUE(source);
    // The z size of 0 must not reach the history: the 0.4 recorded from the block stays there.
    source->SetSize(TPoint3D{0.05, 0.06, 0.0});
    History().RecordSize(*source);
    EXPECT_EQ(History().GetInteriorSize(), (TPoint3D{0.05, 0.06, 0.4}));
    const ObjRefHolder<CCompObj> probe = Insert(PROPS_MPO, 9);
    ASSERT_TRUE(probe);
    History().RecordSize(*probe);
    History().RecordSize(Interior());
    // Unchanged after both calls: neither the probe nor the interior, which is a group, replaces
    // the remembered size.
    EXPECT_EQ(History().GetInteriorSize(), (TPoint3D{0.05, 0.06, 0.4}));
}

TEST_F(CDocHistoryPlacementTest, RecordedSetsKeepTheObjectsHeatPower)
{
    const ObjRefHolder<CCompObj> source = Insert(PROPS_HS3, 1);
    ASSERT_TRUE(source);
    TObjRef<IDependentProp> power;
    // The call fills in the reference and tells whether the set has a heat power at all, so its
    // result is checked before the reference is used.
    ASSERT_TRUE(source->GetProps()->GetHeatPowerProp(power));
    power->SetIndependentValue(12.5);
    History().RecordProps(*source);

    CModelProps* slot = History().GetProps(PROPS_HS3);
    ASSERT_NE(slot, nullptr);
    // The slot holds a copy, so the power found in it was carried over by RecordProps and is not
    // the source's own property.
    EXPECT_NE(slot, source->GetProps());
    TObjRef<IDependentPropConst> kept;
    // The cast picks the const overload, which takes the read-only reference.
    ASSERT_TRUE(static_cast<const CModelProps*>(slot)->GetHeatPowerProp(kept));
    EXPECT_EQ(kept->GetIndependentValue(), 12.5);
}
} // namespace

namespace
{
// The history is read as part of the file and must then belong to the document that read it. The
// first document is still alive here, so a history tied to it would place the new block into the
// wrong model.
TEST(CDocHistoryFileTest, AnOpenedProjectsHistoryPlacesIntoThatProject)
{
    CQuietDoc saved;
    saved.InitNewDocument();
    const ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
    ASSERT_EQ(saved.GetHistory()->InsertNewComponent(block.Get()), 1);
    const std::string path = testing::TempDir() + "history-owner.hcc";
    ASSERT_EQ(saved.WriteToFile(path.c_str()), 1);

    CQuietDoc opened;
    ASSERT_EQ(opened.ReadFromFile(path.c_str()), 1);
    // Deleted as soon as it has been read, so a later failed ASSERT leaves no file behind.
    std::remove(path.c_str());
    ASSERT_NE(opened.GetHistory(), nullptr);
    EXPECT_EQ(opened.GetHistory()->GetDocument(), &opened);
    const ObjRefHolder<CCompObj> next = CreateComponent(PROPS_SBL, 1);
    ASSERT_EQ(opened.GetHistory()->InsertNewComponent(next.Get()), 1);
    EXPECT_EQ(next->GetParent(), opened.GetPackageRoot()->GetInterior());
    // Both the name count and the placement come from the file: the saved project held Comp-1 at x
    // = 0, so the next block is Comp-2 at 0.1.
    EXPECT_EQ(next->GetName(), "Comp-2");
    EXPECT_NEAR(next->GetTransform().GetTranslation().x, 0.1, 1e-12);
}
} // namespace
