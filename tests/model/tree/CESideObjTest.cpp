// Enclosure sides: the side component and the six kept sets, switching kinds without losing
// any kind's values, copies, the report path, the clipping to the face, and the archive form
// with older and damaged set counts.
#include "model/tree/CESideObj.h"

#include "tests/model/EnclosureTestSupport.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/shapes/CGeom_Rect.h"
#include "model/tree/CPackageObj.h"
#include "model/props/CProps_ECY.h"
#include "model/props/CProps_ESW.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/props/PropsKindTable.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
// The downcast result is dereferenced at once, so the caller must pass a set that really is of the
// wall kind. The reference points into the set itself, so writes through it change what the side
// keeps.
CProps_EWP& Wall(CModelProps* set)
{
    return *DynamicDowncast<CProps_EWP>(set);
}

// The same precondition as for Wall: the set must be of the vent kind, as a failed downcast would
// leave a null pointer to dereference.
CProps_EVT& Vent(CModelProps* set)
{
    return *DynamicDowncast<CProps_EVT>(set);
}

// InitSide is needed before most tests can use the side, because a side that is only constructed
// has no component and reports the kind -1.
ObjRefHolder<CESideObj> NewSide(const char* name = "X min")
{
    ObjRefHolder<CESideObj> side(new CESideObj);
    side->InitSide();
    side->SetName(name);
    return side;
}

TEST(CESideObjTest, InitSideMakesAWallComponentAndOneSetOfEachKind)
{
    const ObjRefHolder<CESideObj> side = NewSide();
    EXPECT_EQ(side->GetFlags(), 0x77E0u);
    EXPECT_EQ(side->GetImageIndex(), 17);
    EXPECT_EQ(side->GetKindNameId(), 670);
    ASSERT_EQ(side->GetChildCount(), 1);
    EXPECT_EQ(side->GetFixedCount(), 1);
    CCompObj* component = side->GetSideComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(side->GetChild(0), component);
    // A count of 1 means that the pointer the side keeps to its component is not counted on top of
    // its place among the children. A second counted reference would keep the component alive
    // after its removal.
    EXPECT_EQ(component->GetRefCount(), 1) << "the side holds the only reference";
    EXPECT_TRUE(DynamicDowncast<CGeom_Rect>(component->GetGeometry()));
    // Only the bits in the mask are required. Other flags of the component may be set or clear
    // without failing this line.
    EXPECT_EQ(component->GetFlags() & 0x255E0u, 0x255E0u);
    EXPECT_EQ(component->GetName(), "[Enclosure Wall Patch]");
    EXPECT_EQ(side->GetSideKind(), PROPS_EWP);
    // The two pointers must be equal, not just the values: the component uses the very set that
    // the side keeps for that kind. Switching relies on this, since edits made through the
    // component are then already in the kept set.
    EXPECT_EQ(component->GetProps(), side->FindSideProps(PROPS_EWP));
    for (int kind : CSidePropsSets::kKinds)
    {
        ASSERT_NE(side->FindSideProps(kind), nullptr) << kind;
        EXPECT_EQ(side->FindSideProps(kind)->GetTypeCode(), kind);
    }
    // PROPS_PPR is a property kind that a side has no set for, so the lookup gives null and not
    // some default set.
    EXPECT_EQ(side->FindSideProps(PROPS_PPR), nullptr);

    // Making the side again drops what was mounted and starts from new sets.
    CModelProps* const oldWall = side->FindSideProps(PROPS_EWP);
    // The mounted node raises the child count to 2, so the count of 1 after the second InitSide
    // shows that the old children were dropped, not added to.
    side->AddChild(MakeNode<CNodeObj>("Mounted"));
    side->InitSide();
    EXPECT_EQ(side->GetChildCount(), 1);
    EXPECT_NE(side->FindSideProps(PROPS_EWP), oldWall);
}

// A side switched from wall to vent and back keeps both sets' values.
TEST(CESideObjTest, SwitchingKindsKeepsEveryKindsValues)
{
    const ObjRefHolder<CESideObj> side = NewSide();
    CCompObj* component = side->GetSideComponent();
    // The identifier, the offset and the flags are given before the switch, so that the checks
    // after switching back can tell a reused component from one made anew or reset.
    component->SetGuid(MakeGuid(7));
    component->GetTransform().SetTranslation({0.0, 0.0, 0.5});
    const std::uint32_t flags = component->GetFlags();

    CModelProps* const wall = component->GetProps();
    Wall(wall).Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_POWER;
    Wall(wall).Values().m_power.SetIndependentValue(12.0);

    side->SetSideKind(PROPS_EVT);
    EXPECT_EQ(side->GetSideKind(), PROPS_EVT);
    EXPECT_EQ(component->GetName(), "[Enclosure Vent]");
    // The value is written through the component and later read through FindSideProps, which works
    // only if both lead to the same set.
    Vent(component->GetProps()).Values().extraCode = 5;

    side->SetSideKind(PROPS_EWP);
    // Switching back must give the same set object, not an equal copy. The heat mode and the 12.0
    // written before the first switch are therefore still there.
    EXPECT_EQ(component->GetProps(), wall);
    EXPECT_EQ(Wall(wall).Values().m_nHeatMode, CProps_EWP::TYPE_HEAT_POWER);
    EXPECT_EQ(Wall(wall).Values().m_power.GetIndependentValue(), 12.0);
    EXPECT_EQ(Vent(side->FindSideProps(PROPS_EVT)).Values().extraCode, 5);
    EXPECT_EQ(component->GetName(), "[Enclosure Wall Patch]");
    EXPECT_TRUE(component->GetGuid() == MakeGuid(7));
    EXPECT_EQ(component->GetTransform().GetTranslation().z, 0.5);
    EXPECT_EQ(component->GetFlags(), flags);

    // Codes of no side kind change nothing.
    for (int code : {static_cast<int>(PROPS_PPR), -1, 99})
    {
        // A refused code leaves both the kind and the mounted set as they were. The value -1 is
        // tried too, although GetSideKind itself returns it for a side without a component.
        SCOPED_TRACE(code);
        side->SetSideKind(code);
        EXPECT_EQ(side->GetSideKind(), PROPS_EWP);
        EXPECT_EQ(component->GetProps(), wall);
    }
    // A side on which InitSide was not called has no component to take the kind from, so it
    // answers -1.
    EXPECT_EQ(CESideObj().GetSideKind(), -1);
}

TEST(CESideObjTest, ClonesHaveTheirOwnComponentSharingItsSet)
{
    const ObjRefHolder<CESideObj> side = NewSide();
    side->SetSideKind(PROPS_EVT);
    // One value goes into the mounted vent set and one into the wall set, which is not mounted at
    // this point. A clone that copied only the mounted set would fail the comparison for the wall
    // kind.
    Vent(side->FindSideProps(PROPS_EVT)).Values().extraCode = 3;
    Wall(side->FindSideProps(PROPS_EWP)).Values().m_power.SetIndependentValue(4.0);
    side->AddChild(MakeNode<CTestBoxNode>("Fan", {0.1, 0.1, 0.0}));

    const ObjRefHolder<CNodeObj> copy(side->Clone());
    const CESideObj* clone = copy->AsESideObj();
    ASSERT_NE(clone, nullptr);
    ExpectSameTree(side.Get(), clone);
    ASSERT_NE(clone->GetSideComponent(), nullptr);
    EXPECT_NE(clone->GetSideComponent(), side->GetSideComponent());
    // The clone's component pointer must lead to its own first child. If it were carried over from
    // the source, switching the clone's kind would change the original side.
    EXPECT_EQ(clone->GetSideComponent(), clone->GetChild(0));
    EXPECT_EQ(clone->FindSideProps(PROPS_EVT), clone->GetSideComponent()->GetProps());
    for (int kind : CSidePropsSets::kKinds)
    {
        SCOPED_TRACE(kind);
        // The sets are separate objects with equal values, so editing the clone cannot alter the
        // original.
        EXPECT_NE(clone->FindSideProps(kind), side->FindSideProps(kind));
        EXPECT_TRUE(clone->FindSideProps(kind)->IsEqual(*side->FindSideProps(kind)));
    }
}

TEST(CESideObjTest, StoreAndReloadKeepTheSetsAndTheirSharing)
{
    const ObjRefHolder<CESideObj> side = NewSide("Y max");
    // The wall set gets its value before the switch to vent, so the file has to carry a changed
    // set that is not in use at the time of storing.
    Wall(side->FindSideProps(PROPS_EWP)).Values().m_htcTCurve.SetIndependentValue(12.0);
    side->SetSideKind(PROPS_EVT);
    Vent(side->FindSideProps(PROPS_EVT)).Values().extraCode = 5;
    side->AddChild(MakeNode<CTestBoxNode>("Fan", {0.1, 0.2, 0.0}));

    const ObjRefHolder<CESideObj> read = LoadObject<CESideObj>(StoreObject(side.Get()));
    ASSERT_TRUE(read);
    ExpectSameTree(side.Get(), read.Get());
    EXPECT_EQ(read->GetFixedCount(), 1);
    ASSERT_NE(read->GetSideComponent(), nullptr);
    EXPECT_EQ(read->GetSideKind(), PROPS_EVT);
    // The sharing must survive the file. If reading gave the component a second copy of the vent
    // set, later edits through the component would be lost at the next switch.
    EXPECT_EQ(read->GetSideComponent()->GetProps(), read->FindSideProps(PROPS_EVT));
    for (int kind : CSidePropsSets::kKinds)
    {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(read->FindSideProps(kind)->IsEqual(*side->FindSideProps(kind)));
    }
    // Switching after the reload brings back the wall set with its 12.0, so the unmounted sets
    // were read with their values and put in their places.
    read->SetSideKind(PROPS_EWP);
    EXPECT_EQ(Wall(read->GetSideComponent()->GetProps()).Values().m_htcTCurve.GetIndependentValue(),
              12.0);
}

/// A side by hand: schema 0 (no base tags) or 1 (tags, group schema 2), no children, and five
/// sets as files before the cyclic kind stored them: the symmetry set, then four nulls.
Bytes HandBuiltSide(std::uint16_t schema, std::int32_t setCount = 5)
{
    // The symmetry set consists of its two class tags alone, with no values after them.
    const Bytes symmetry = Cat({NewClass("CProps_ESW", 1), NewClass("CModelProps", 0)});
    Bytes bytes = NewClass("CESideObj", schema);
    if (schema == 0)
        bytes = Cat({bytes, OldNodePart("Z min", 0x77E0), Int(0)});
    else
        bytes = Cat({bytes, NewClass("CGroupObj", 2), NewClass("CNodeObj", 3),
                     NodePart("Z min", 0x77E0), Int(0), Word(0)});
    bytes = Cat({bytes, Int(setCount)});
    // Sets are written only when the count is 5. With any other count the bytes end right after
    // it, so a reader has to refuse the count itself and cannot rely on the sets that follow.
    if (setCount == 5)
        bytes = Cat({bytes, symmetry, Word(0), Word(0), Word(0), Word(0)});
    return bytes;
}

TEST(CESideObjTest, ReadsOlderSchemasWithFiveSets)
{
    for (std::uint16_t schema = 0; schema <= 1; ++schema)
    {
        SCOPED_TRACE(schema);
        const ObjRefHolder<CESideObj> side = LoadObject<CESideObj>(HandBuiltSide(schema));
        ASSERT_TRUE(side);
        EXPECT_EQ(side->GetName(), "Z min");
        // The bytes hold no children, so there is no component and the kind is -1. The fixed count
        // is still 1, because it does not depend on what was read.
        EXPECT_EQ(side->GetSideComponent(), nullptr);
        EXPECT_EQ(side->GetSideKind(), -1);
        EXPECT_EQ(side->GetFixedCount(), 1);
        // Of the six kinds only the symmetry set is in the bytes. The four null places and the
        // sixth place, which a count of 5 does not reach, must still end up with a set, so that
        // later lookups and switches find one.
        for (int kind : CSidePropsSets::kKinds)
            ASSERT_NE(side->FindSideProps(kind), nullptr) << kind;
        EXPECT_TRUE(DynamicDowncast<CProps_ECY>(side->FindSideProps(PROPS_ECY)));
        EXPECT_TRUE(DynamicDowncast<CProps_ESW>(side->FindSideProps(PROPS_ESW)));
    }
}

// Six places for sets: a stored count above six is a damaged file, not a write past them.
TEST(CESideObjTest, RefusesDamagedSetCountsAndNewerSchemas)
{
    // Seven is the first count past the six places, and the largest 32-bit value stands for any
    // count far beyond them. The count is signed, so -1 would pass a test for "above six" alone
    // and needs its own check.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"seven sets", HandBuiltSide(1, 7), CArchiveException::genericException},
        {"a huge count", HandBuiltSide(1, 0x7FFFFFFF), CArchiveException::genericException},
        {"negative count", HandBuiltSide(1, -1), CArchiveException::genericException},
        {"newer schema", NewClass("CESideObj", 3), CArchiveException::badSchema},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CESideObj>(c.bytes), c.cause);
    }
}

TEST(CESideObjTest, ReportPathIncludesTheKindName)
{
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 1.0, 1.0});
    // Side 1 is "X max". Build gives it the wall kind, so the path with the vent's name does not
    // match although the side itself is the right one.
    const CESideObj* side = package->GetEnclosure()->GetSide(1);
    const struct
    {
        const char* path;
        bool included;
    } cases[] = {
        {"/Enclosure/X max", true},
        {"/Enclosure/X max/[Enclosure Wall Patch]", true},
        {"/Enclosure/X max/[Enclosure Vent]", false},
        {"/Enclosure/X min", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CPathSetReport report;
        // Each case uses a new report holding a single path, so the answer depends on that path
        // only. Paths start below the package, which is passed as the root.
        report.m_paths.insert(c.path);
        EXPECT_EQ(side->MatchesPath(report, package.Get()), c.included);
    }
}

TEST(CESideObjTest, ClipsToTheFaceAndOffersNoParameters)
{
    const ObjRefHolder<CESideObj> side = NewSide();
    // The side is flat, so the z value of -0.3 is dropped and the component gets 0.0 there. The
    // size goes to the component alone: the side's own GetSize stays at the default point, and
    // IsSizeValid accepts even a negative value.
    side->SetSize({0.2, 0.1, -0.3});
    EXPECT_EQ(side->GetSideComponent()->GetSize(), TPoint3D(0.2, 0.1, 0.0));
    EXPECT_EQ(side->GetSize(), TPoint3D());
    EXPECT_TRUE(side->IsSizeValid({-1.0, 0.0, 0.0}));

    TBox3D box({-1.0, 0.05, -1.0}, {1.0, 1.0, 1.0});
    // The result is the overlap with the face, which spans 0 to 0.2 in x and 0 to 0.1 in y at z =
    // 0. For y, 0.05 to 1.0 becomes 0.05 to 0.1, as the lower end is already inside.
    side->ClipToInnerSpace(box, CTransform());
    EXPECT_EQ(box, TBox3D({0.0, 0.05, 0.0}, {0.2, 0.1, 0.0}));

    // The box's frame lies 0.1 along x inside the side's.
    TBox3D shifted({-1.0, -1.0, -1.0}, {1.0, 1.0, 1.0});
    // Seen from a frame that starts at x = 0.1 in the side, the face from 0 to 0.2 runs from -0.1
    // to 0.1. Applying the transform the wrong way round would give 0.1 to 0.3 instead.
    side->ClipToInnerSpace(shifted, CTransform({0.1, 0.0, 0.0}, TAxesOrientation()));
    EXPECT_EQ(shifted, TBox3D({-0.1, 0.0, 0.0}, {0.1, 0.1, 0.0}));

    double value = 0.0;
    for (int type = 0; type <= 7; ++type)
    {
        EXPECT_FALSE(side->IsParamSupported(type)) << type;
        EXPECT_FALSE(side->GetParamValue(type, value)) << type;
        EXPECT_FALSE(side->SetParamValue(type, 1.0)) << type;
    }
}

TEST(CESideObjTest, JsonFormKeepsTheComponentAndGivesSets)
{
    const ObjRefHolder<CESideObj> side = NewSide();
    side->AddChild(MakeNode<CTestBoxNode>("Fan", {0.1, 0.2, 0.0}));
    nlohmann::json json;
    side->ToJson(json);
    // InitSide is left out on purpose of the check: FromJson alone has to produce the component,
    // the fixed count and the sets.
    const ObjRefHolder<CESideObj> read(new CESideObj);
    read->FromJson(json);
    ExpectSameTree(side.Get(), read.Get());
    EXPECT_EQ(read->GetFixedCount(), 1);
    ASSERT_NE(read->GetSideComponent(), nullptr);
    EXPECT_EQ(read->GetSideComponent(), read->GetChild(0));
    // The component's set is one of the side's, so that switching keeps its values.
    const int kind = read->GetSideKind();
    ASSERT_NE(kind, -1);
    EXPECT_EQ(read->FindSideProps(kind), read->GetSideComponent()->GetProps());
    // PROPS_EOP was not in use when the form was written. The switch succeeds only if the side has
    // a set for that kind after reading, too.
    read->SetSideKind(PROPS_EOP);
    EXPECT_EQ(read->GetSideKind(), PROPS_EOP);
}
} // namespace
