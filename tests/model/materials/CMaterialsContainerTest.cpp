// The material container: ownership (what is deleted and what is handed back), insertion next
// to an anchor, the closest-material search over hand-made lists and the built-in database,
// and the archive form against hand-built bytes, including damaged archives that must leave
// the content as it was and free every half-read material.
#include "model/materials/CMaterialsContainer.h"

#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/MaterialProperties.h"

#include "tests/model/MaterialArchiveBytes.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives the container through its public calls and judges the outcome by the order of names, the
// returned pointer or index, and the shared counter CTrackedSolid::s_live. SetUp zeroes that
// counter, so a count read in a test covers that test alone. Materials passed to Add or InsertNear
// come from the heap and become the container's to delete, while search probes stay the test's
// own. The archive tests write bytes by hand and mostly load them through LoadInto, which turns a
// thrown archive error into a cause value that a table can hold.
constexpr double kFar = std::numeric_limits<double>::max();

/// A solid that counts its live instances, so that tests see what was deleted.
class CTrackedSolid : public CMaterialSolid
{
    // Gives the class its own runtime class and name, so that a damaged archive can hold
    // "CTrackedSolid" and the loader creates counted objects. Materials created during a failed
    // load then show up in s_live.
    DECLARE_SERIAL(CTrackedSolid)

public:
    CTrackedSolid() { ++s_live; }
    // Delegates to the default constructor, so an object is counted once whichever way it is made.
    // The numbers are three conductivities, density and specific heat, all 1, then category 0.
    explicit CTrackedSolid(const char* name) : CTrackedSolid() { Init(name, 1, 1, 1, 1, 1, 0); }
    ~CTrackedSolid() override { --s_live; }

    static int s_live;
};
int CTrackedSolid::s_live = 0;
// Schema 0 is the number the hand-built archives must give for this class; the "newer schema" case
// writes 1 and expects a refusal.
IMPLEMENT_SERIAL(CTrackedSolid, CMaterialSolid, VERSIONABLE_SCHEMA | 0)

class CMaterialsContainerTest : public ::testing::Test
{
protected:
    // The counter is static and outlives a test, so without the reset a leak in one test would
    // upset the counts of the next.
    void SetUp() override { CTrackedSolid::s_live = 0; }

    /// The names of the container's materials in order.
    static std::vector<std::string> NamesOf(const CMaterialsContainer& container)
    {
        std::vector<std::string> names;
        for (int i = 0; i < container.GetCount(); ++i)
            names.emplace_back(container.GetAt(i)->GetName().GetString());
        return names;
    }
};

using Names = std::vector<std::string>;

} // namespace

// ---- Ownership ----

TEST_F(CMaterialsContainerTest, ClearAndDestructionDeleteEveryMaterial)
{
    {
        // The inner scope ends before the last check, so that the destructor has run by then. The
        // material "c" is added after Clear, which also shows that a cleared container can be used
        // again.
        CMaterialsContainer container;
        container.Add(new CTrackedSolid("a"));
        container.Add(new CTrackedSolid("b"));
        container.Add(nullptr); // ignored
        EXPECT_EQ(container.GetCount(), 2);
        container.Clear();
        EXPECT_EQ(container.GetCount(), 0);
        EXPECT_EQ(CTrackedSolid::s_live, 0);

        container.Add(new CTrackedSolid("c"));
        EXPECT_EQ(CTrackedSolid::s_live, 1);
    }
    EXPECT_EQ(CTrackedSolid::s_live, 0);
}

// Follows the live count through both ways of removal: 4 after Remove, since nothing is deleted, 3
// once the test deletes its own material, 2 after RemoveAndDelete and 1 after removal by index.
TEST_F(CMaterialsContainerTest, RemovalHandsBackOrDeletes)
{
    CMaterialsContainer container;
    auto* a = new CTrackedSolid("a");
    auto* b = new CTrackedSolid("b");
    auto* c = new CTrackedSolid("c");
    auto* d = new CTrackedSolid("d");
    for (CMaterialObj* m : {static_cast<CMaterialObj*>(a), static_cast<CMaterialObj*>(b),
                            static_cast<CMaterialObj*>(c), static_cast<CMaterialObj*>(d)})
        container.Add(m);
    EXPECT_EQ(container.IndexOf(c), 2);

    // Remove: out of the list, still alive, the caller's again.
    EXPECT_TRUE(container.Remove(b));
    EXPECT_EQ(NamesOf(container), (Names{"a", "c", "d"}));
    EXPECT_EQ(CTrackedSolid::s_live, 4);
    // A second removal of the same pointer reports false, which tells the caller that ownership
    // did not change hands. The object is still alive here, so comparing its address is valid.
    EXPECT_FALSE(container.Remove(b));
    EXPECT_EQ(container.IndexOf(b), -1);
    EXPECT_FALSE(container.RemoveAndDelete(b)); // not here: not deleted either
    EXPECT_EQ(CTrackedSolid::s_live, 4);
    // Remove gave ownership back, so the container's destructor will not reach this object and the
    // test has to delete it.
    delete b;

    EXPECT_TRUE(container.RemoveAndDelete(c));
    EXPECT_EQ(NamesOf(container), (Names{"a", "d"}));
    EXPECT_EQ(CTrackedSolid::s_live, 2);

    // Two materials are left, so 2 is the first index past the end. Indices outside the list are
    // ignored rather than reported, hence the check on the names afterwards.
    for (const int outside : {-1, 2, 100})
        container.RemoveAtAndDelete(outside);
    EXPECT_EQ(NamesOf(container), (Names{"a", "d"}));
    container.RemoveAtAndDelete(0);
    EXPECT_EQ(NamesOf(container), (Names{"d"}));
    EXPECT_EQ(CTrackedSolid::s_live, 1);
    EXPECT_EQ(container.IndexOf(nullptr), -1);
}

TEST_F(CMaterialsContainerTest, InsertNearAnchor)
{
    struct Case
    {
        const char* what;
        int anchor; // index of the anchor in a, b, c; -1 none; 3 a material not in the list
        bool before;
        int position;
        Names order;
    };
    // With no anchor the flag picks the front or the back of the list. An anchor that is not in
    // the list gives the front for both values of the flag, so null and absent anchors differ when
    // inserting after: position 3 against 0.
    const Case cases[] = {
        {"no anchor, before", -1, true, 0, {"new", "a", "b", "c"}},
        {"no anchor, after", -1, false, 3, {"a", "b", "c", "new"}},
        {"before first", 0, true, 0, {"new", "a", "b", "c"}},
        {"after first", 0, false, 1, {"a", "new", "b", "c"}},
        {"before middle", 1, true, 1, {"a", "new", "b", "c"}},
        {"after last", 2, false, 3, {"a", "b", "c", "new"}},
        {"absent anchor, after", 3, false, 0, {"new", "a", "b", "c"}},
        // The material goes to the front and the caller is told so (not -1).
        {"absent anchor, before", 3, true, 0, {"new", "a", "b", "c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMaterialsContainer container;
        CTrackedSolid* listed[] = {new CTrackedSolid("a"), new CTrackedSolid("b"),
                                   new CTrackedSolid("c")};
        for (CTrackedSolid* m : listed)
            container.Add(m);
        // Lives on the stack and is never added, so the container must not take it over: an anchor
        // only marks a place. It still counts as live until the end of the pass.
        CTrackedSolid stranger("stranger");
        // Maps the table's number to a pointer: -1 gives null, 0 to 2 a listed material, and 3 the
        // stranger.
        const CMaterialObj* anchor = c.anchor < 0   ? nullptr
                                     : c.anchor < 3 ? listed[c.anchor]
                                                    : &stranger;
        auto* inserted = new CTrackedSolid("new");
        EXPECT_EQ(container.InsertNear(inserted, anchor, c.before), c.position);
        EXPECT_EQ(NamesOf(container), c.order);
        // The returned position must be the index at which the pointer really stands. Before the
        // middle one, "b" at 1, the new material takes 1 and "b" moves to 2.
        EXPECT_EQ(container.IndexOf(inserted), c.position);
    }
    CMaterialsContainer container;
    // Inserting null is refused with -1 and adds no empty entry, just as Add ignores null.
    EXPECT_EQ(container.InsertNear(nullptr, nullptr, false), -1);
    EXPECT_EQ(container.GetCount(), 0);
    // The containers and strangers of the loop are gone by now, so zero shows that inserted
    // materials were owned and deleted like added ones.
    EXPECT_EQ(CTrackedSolid::s_live, 0);
}

// ---- Closest material ----

TEST_F(CMaterialsContainerTest, FindClosestTakesFirstOfEqualDistances)
{
    CMaterialsContainer container;
    // Sets one conductivity for all three axes and keeps density and specific heat equal to the
    // probe's, so that the distance comes from the conductivities alone. The returned pointer is
    // for comparison; the container owns the solid.
    const auto add = [&container](const char* name, double k)
    {
        auto* solid = new CMaterialSolid;
        solid->Init(name, k, k, k, 1000, 500, 0);
        container.Add(solid);
        return solid;
    };
    // Placed first and given the probe's conductivity, density and specific heat, so it would win
    // if kinds were mixed. A solid probe has to pass it over.
    auto* liquid = new CMaterialLiquid;
    liquid->Init("liquid", 3, 1000, 500, 0.001, 0.0001);
    container.Add(liquid);
    add("far", 10);
    const CMaterialObj* firstTwin = add("twin 1", 4);
    add("twin 2", 2);

    CMaterialSolid probe;
    probe.Init("probe", 3, 3, 3, 1000, 500, 0);
    double distance = -1.0;
    // The distance is a sum of squares without a root. Both twins differ from 3 by 1 on three
    // axes, giving 1 + 1 + 1 = 3, and "far" gives 3 * 49 = 147. On the tie the earlier entry wins.
    EXPECT_EQ(container.FindClosest(&probe, 0, &distance), firstTwin);
    EXPECT_EQ(distance, 3.0);
    // The distance is optional: a null pointer for it leaves the search result unchanged.
    EXPECT_EQ(container.FindClosest(&probe, 0, nullptr), firstTwin);
}

TEST_F(CMaterialsContainerTest, FindClosestFindsNothingComparable)
{
    CMaterialsContainer container;
    CMaterialSolid probe;
    probe.Init("probe", 3, 3, 3, 1000, 500, 0);
    // A value no distance can have, so the checks below can tell that a search without a result
    // leaves the caller's variable untouched.
    double distance = -1.0;
    EXPECT_EQ(container.FindClosest(&probe, 0, &distance), nullptr); // empty
    EXPECT_EQ(distance, -1.0);

    auto* liquid = new CMaterialLiquid;
    liquid->Init("liquid", 3, 1000, 500, 0.001, 0.0001);
    container.Add(liquid);
    container.Add(new CMaterialObj);  // a bare material has no values to compare
    auto* unset = new CMaterialSolid; // nothing set: comparable only when nothing is compared
    container.Add(unset);
    EXPECT_EQ(container.FindClosest(nullptr, 0, &distance), nullptr);
    EXPECT_EQ(container.FindClosest(&probe, 0, &distance), nullptr);
    EXPECT_EQ(distance, -1.0);

    // The five low bits leave out all five values of a solid, so nothing remains to differ and the
    // distance is 0. The kind still counts: the liquid and the bare material stand earlier in the
    // list and are not chosen.
    EXPECT_EQ(container.FindClosest(&probe, 0x1F, &distance), unset);
    EXPECT_EQ(distance, 0.0);
}

// ---- Built-in database ----

TEST_F(CMaterialsContainerTest, BuiltInDatabaseHoldsTheKindsInOrder)
{
    const auto builtIn = CreateBuiltInMaterials();
    // The runs below add up to this total: 292 + 10 + 10 + 48 + 143 = 503. Checking it first keeps
    // the index within range in the loop.
    ASSERT_EQ(builtIn->GetCount(), 503);
    struct Run
    {
        const CRuntimeClass* kind;
        int count;
    };
    const Run runs[] = {{RUNTIME_CLASS(CMaterialSolid), 292},
                        {RUNTIME_CLASS(CMaterialLiquid), 10},
                        {RUNTIME_CLASS(CMaterialGas), 10},
                        {RUNTIME_CLASS(CMaterialSurface), 48},
                        {RUNTIME_CLASS(CMaterialPCM), 143}};
    // Runs on across the table without a reset, so solids take 0 to 291, liquids 292 to 301, gases
    // 302 to 311, surfaces 312 to 359 and phase change materials 360 to 502.
    int index = 0;
    for (const Run& run : runs)
    {
        SCOPED_TRACE(run.kind->m_lpszClassName);
        for (int i = 0; i < run.count; ++i, ++index)
            ASSERT_EQ(builtIn->GetAt(index)->GetRuntimeClass(), run.kind) << index;
    }

    // The static cast relies on the loop above having asserted the exact class at index 0.
    const auto* first = static_cast<const CMaterialSolid*>(builtIn->GetAt(0));
    EXPECT_EQ(first->GetName(), "Ablebond 84-1lmisr4");
    EXPECT_EQ(first->GetCategory(), 6); // Resins
    double value = 0.0;
    EXPECT_TRUE(first->GetDoubleProperty(kMatPropDensity, &value));
    EXPECT_EQ(value, 3500.0);
    // Indices 291 and 292 lie on either side of the border between solids and liquids, and 502 is
    // the last entry, so a row lost or added in the table shifts one of these names.
    EXPECT_EQ(builtIn->GetAt(291)->GetName(), "Silicone RTV");
    EXPECT_EQ(builtIn->GetAt(292)->GetName(), "Galden(tm), HT 90");
    EXPECT_EQ(builtIn->GetAt(502)->GetName(), "PlusICE H885");

    // A value the table leaves open stays not set.
    const CMaterialObj* epoxy = builtIn->GetAt(6);
    EXPECT_EQ(epoxy->GetName(), "Heat activated epoxy, SE 4450");
    EXPECT_FALSE(epoxy->GetDoubleProperty(kMatPropDensity, &value));

    // Filling again replaces the content.
    CMaterialsContainer container;
    container.Add(new CTrackedSolid("old"));
    // Two fills in a row must give 503 and not 1006, and the tracked solid from before must be
    // deleted and not merely dropped from the list.
    container.FillBuiltIn();
    container.FillBuiltIn();
    EXPECT_EQ(container.GetCount(), 503);
    EXPECT_EQ(CTrackedSolid::s_live, 0);
}

TEST_F(CMaterialsContainerTest, FindClosestOverBuiltInDatabase)
{
    const auto builtIn = CreateBuiltInMaterials();
    // Finds the index of a repeated name. The count goes down only on a name match, because the
    // comparison on the left is tested first; with occurrence 1 the first match is passed over and
    // the second returned. An absent name gives -1.
    const auto indexOf = [&builtIn](const char* name, int occurrence)
    {
        for (int i = 0; i < builtIn->GetCount(); ++i)
        {
            if (builtIn->GetAt(i)->GetName() == name && occurrence-- == 0)
                return i;
        }
        return -1;
    };

    struct Case
    {
        const char* what;
        // A function that makes the probe lets one table hold all kinds: each lambda returns a
        // pointer to its own class, which is converted to the base pointer.
        std::function<std::unique_ptr<CMaterialObj>()> probe;
        unsigned int flags;
        const char* name;
        int occurrence;
    };
    const Case cases[] = {
        {"first of two aluminium rows",
         []
         {
             auto s = std::make_unique<CMaterialSolid>();
             s->Init("probe", 167, 167, 167, 2700, 896, 8);
             return s;
         },
         0, "Aluminum 6061-T6", 0},
        {"second aluminium row",
         []
         {
             auto s = std::make_unique<CMaterialSolid>();
             s->Init("probe", 167.473, 167.473, 167.473, 2702.31, 879.265, 8);
             return s;
         },
         0, "Aluminum 6061-T6", 1},
        {"anisotropic foam",
         []
         {
             auto s = std::make_unique<CMaterialSolid>();
             s->Init("probe", 70, 70, 245, 0.9, 1000, 8);
             return s;
         },
         0, "Graphite Foam (POCO HTC)", 0},
        {"oil",
         []
         {
             auto l = std::make_unique<CMaterialLiquid>();
             l->Init("probe", 0.145, 884.1, 1909, 0.05481, 0.000638);
             return l;
         },
         0, "Engine Oil (300K°)", 0},
        {"argon",
         []
         {
             auto g = std::make_unique<CMaterialGas>();
             g->Init("probe", 39.944, 520, 1, 3.542, 93.3);
             return g;
         },
         0, "Ar", 0},
        {"foil",
         []
         {
             auto s = std::make_unique<CMaterialSurface>();
             s->Init("probe", 0.05, 0.15);
             return s;
         },
         0, "Aluminum foil", 0},
        {"ice",
         []
         {
             auto p = std::make_unique<CMaterialPCM>();
             p->Init("probe", 0.58, 1000, 4186, 332000, 273.15, 0.1);
             return p;
         },
         0, "PlusICE E0", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto probe = c.probe();
        double distance = -1.0;
        const CMaterialObj* found = builtIn->FindClosest(probe.get(), c.flags, &distance);
        ASSERT_NE(found, nullptr);
        // Compares indices and not names, because the two aluminium rows share one name and only
        // their position tells which of them was found.
        EXPECT_EQ(builtIn->IndexOf(found), indexOf(c.name, c.occurrence));
        // Nearly zero rather than exactly zero. For a solid, a sum of squares below 1e-18 means
        // that no single value is off by 1e-9 or more.
        EXPECT_LT(distance, 1e-18);
    }
}

TEST_F(CMaterialsContainerTest, BuiltInHeliumMatchesAProbeWithAVariantTrueFlag)
{
    const auto builtIn = CreateBuiltInMaterials();
    CMaterialGas probe;
    // The flag is left not set here and filled through SetProperty below, so that it arrives in
    // the form a VARIANT gives it.
    probe.Init("probe", 4, 5194, kMaterialFlagNotSet, 2.551, 10.22);
    VARIANT flag;
    flag.vt = VT_BOOL;
    // VARIANT_TRUE is -1, whereas the argon probe above passes 1 for the same flag. Both forms of
    // true have to match the gases in the table.
    flag.boolVal = VARIANT_TRUE;
    ASSERT_TRUE(probe.SetProperty(kMatPropMonatomic, flag));

    double distance = -1.0;
    const CMaterialObj* found = builtIn->FindClosest(&probe, 0, &distance);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), "He");
    EXPECT_EQ(distance, 0.0);

    // Told it is not monatomic, the probe finds no gas with those values until the flag test
    // is left out.
    flag.boolVal = VARIANT_FALSE;
    ASSERT_TRUE(probe.SetProperty(kMatPropMonatomic, flag));
    found = builtIn->FindClosest(&probe, 0, &distance);
    // Another gas is still found, because the search returns the nearest comparable entry however
    // far away it is. Callers that need a real match have to look at the distance.
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->GetName(), "He");
    EXPECT_GT(distance, 0.1);
    // Bit 2 leaves out the third value of a gas, the monatomic flag, so the remaining values lead
    // back to helium although the flags disagree.
    found = builtIn->FindClosest(&probe, 0x04, &distance);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), "He");
}

// ---- Archive form ----

namespace
{

/// Loads `bytes` into `container` by a direct Serialize call; the archive error's cause, or
/// none.
int LoadInto(CMaterialsContainer& container, const Bytes& bytes)
{
    try
    {
        // Calling Serialize directly means that the bytes start with the count, with no class
        // record for the container. What is left unread must be 0; after an exception this check
        // is not reached.
        const std::uint64_t left =
            LoadMaterialBytes(bytes, [&container](CArchive& ar) { container.Serialize(ar); });
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns int.
        EXPECT_EQ(left, 0u);
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_strFileName, kMaterialArchivePath);
        return e.m_cause;
    }
    return CArchiveException::none;
}

} // namespace

TEST_F(CMaterialsContainerTest, ArchiveFormWithClassBackReference)
{
    // The categories 5 and 4 given below do not appear in the expected bytes, and the liquid class
    // is written with schema 1 where the solid has 0.
    CMaterialsContainer container;
    auto* copper = new CMaterialSolid;
    copper->Init("Copper", 391.162, 391.162, 391.162, 8938.31, 385.202, 5);
    auto* mercury = new CMaterialLiquid;
    mercury->Init("Mercury (300K°)", 8.54, 13529, 139.3, 0.001522, 0.00018);
    auto* fr4 = new CMaterialSolid;
    fr4->Init("FR4", 0.3, 0.3, 0.3, 1200, 880, 4);
    container.Add(copper);
    container.Add(mercury);
    container.Add(fr4);

    // Index map: 1 the container's class, 2 the container, 3 the solid class, 4 copper,
    // 5 the liquid class, 6 mercury; FR4's class is a back-reference to 3.
    const Bytes bytes = CByteBuilder()
                            .NewClass("CMaterialsContainer", 0)
                            .Int(3)
                            .NewClass("CMaterialSolid", 0)
                            .String("Copper")
                            .Doubles({391.162, 391.162, 391.162, 8938.31, 385.202})
                            .NewClass("CMaterialLiquid", 1)
                            .String("Mercury (300K\xB0)")
                            .Doubles({8.54, 13529, 139.3, 0.001522, 0.00018})
                            .ClassRef(3)
                            .String("FR4")
                            .Doubles({0.3, 0.3, 0.3, 1200, 880})
                            .Get();
    // Storing through the pointer operator writes the container's own class record first, which is
    // why the solid class has index 3 here. The degree sign travels as the single byte B0.
    EXPECT_EQ(StoreBytes([&container](CArchive& ar) { ar << &container; }), bytes);

    CMaterialsContainer* loaded = nullptr;
    LoadMaterialBytes(bytes, [&loaded](CArchive& ar) { ar >> loaded; });
    ASSERT_NE(loaded, nullptr);
    // The archive operator created the container, so the caller has to delete it. Taking it over
    // right after the null check frees it even if a later ASSERT leaves the test.
    const std::unique_ptr<CMaterialsContainer> owner(loaded);
    ASSERT_EQ(NamesOf(*loaded), (Names{"Copper", "Mercury (300K°)", "FR4"}));
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded->GetAt(i)->GetRuntimeClass(), container.GetAt(i)->GetRuntimeClass());
        EXPECT_EQ(loaded->GetAt(i)->GetDistance(container.GetAt(i), 0), 0.0);
    }
    // Categories are not stored.
    EXPECT_EQ(static_cast<const CMaterialSolid*>(loaded->GetAt(0))->GetCategory(), 8);
}

TEST_F(CMaterialsContainerTest, LoadingAppendsToTheContent)
{
    CMaterialsContainer container;
    container.Add(new CTrackedSolid("kept"));
    // With a direct Serialize call the surface class is the first entry in the index map, so the
    // second material refers to it as 1. In the pointer form above the numbers start two higher.
    const Bytes bytes = CByteBuilder()
                            .Int(2)
                            .NewClass("CMaterialSurface", 0)
                            .String("White paper")
                            .Doubles({0.93, 0.28})
                            .ClassRef(1)
                            .String("Water")
                            .Doubles({0.96, 0.94})
                            .Get();
    EXPECT_EQ(LoadInto(container, bytes), CArchiveException::none);
    EXPECT_EQ(NamesOf(container), (Names{"kept", "White paper", "Water"}));

    // An empty container stores a zero count and nothing else.
    CMaterialsContainer empty;
    EXPECT_EQ(StoreBytes([&empty](CArchive& ar) { empty.Serialize(ar); }),
              CByteBuilder().Int(0).Get());
}

TEST_F(CMaterialsContainerTest, BuiltInDatabaseSurvivesARoundTrip)
{
    const auto builtIn = CreateBuiltInMaterials();
    const Bytes bytes = StoreBytes([&builtIn](CArchive& ar) { builtIn->Serialize(ar); });
    CMaterialsContainer loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), CArchiveException::none);
    ASSERT_EQ(loaded.GetCount(), builtIn->GetCount());
    for (int i = 0; i < loaded.GetCount(); ++i)
    {
        const CMaterialObj* a = builtIn->GetAt(i);
        const CMaterialObj* b = loaded.GetAt(i);
        ASSERT_EQ(a->GetName(), b->GetName()) << i;
        ASSERT_EQ(a->GetRuntimeClass(), b->GetRuntimeClass()) << i;
        // Asks for all indices, including those a kind does not have: both sides must then agree
        // on failing. Reading the result as a double and as a flag covers both types, since the
        // reading that does not fit gives the same not-set marker on each side.
        for (int index = 0; index <= 18; ++index)
        {
            VARIANT va, vb;
            ASSERT_EQ(a->GetProperty(index, &va), b->GetProperty(index, &vb)) << i;
            ASSERT_EQ(VariantToDouble(va), VariantToDouble(vb)) << i;
            ASSERT_EQ(VariantToBoolInt(va), VariantToBoolInt(vb)) << i;
        }
        if (const auto* solid = DynamicDowncast<CMaterialSolid>(b))
        {
            // Compared with a constant and not with the original, because the archive drops the
            // category and the built-in solids have others, such as 6 for the first.
            ASSERT_EQ(solid->GetCategory(), 8) << i;
        }
    }
    // Names with the degree sign came back whole.
    const Names names = NamesOf(loaded);
    for (const char* name : {"Air(20°C)", "Air(80°C)", "Glycerin (300K°)"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST_F(CMaterialsContainerTest, DamagedArchivesChangeNothingAndLeakNothing)
{
    // Appends the name and five values that follow a class record of a solid. It changes the named
    // builder and returns it, so further records can be chained on.
    const auto tracked = [](CByteBuilder& b, const char* name) -> CByteBuilder& {
        return b.String(name).Doubles({1, 1, 1, 1, 1});
    };
    CByteBuilder oneShort;
    tracked(oneShort.Int(2).NewClass("CTrackedSolid", 0), "first");
    // The second solid has two of its five values, so the load fails while one material is
    // complete and another half read. Both have to be freed.
    CByteBuilder cutInValues;
    tracked(cutInValues.Int(2).NewClass("CTrackedSolid", 0), "first")
        .ClassRef(1)
        .String("second")
        .Doubles({1, 1});
    // A valid object of a known class, but not a material. The 40 zero bytes keep data after the
    // bad entry, so that the refusal comes from the entry and not from the end of the file.
    CByteBuilder foreign;
    tracked(foreign.Int(2).NewClass("CTrackedSolid", 0), "first")
        .NewClass("CMaterialsContainer", 0)
        .Int(0)
        .Raw(std::string(40, '\0').data(), 40);
    // A zero word stands for a null pointer in the archive. Add would ignore null, but in an
    // archive it counts as damage.
    CByteBuilder nullEntry;
    tracked(nullEntry.Int(2).NewClass("CTrackedSolid", 0), "first")
        .Word(0)
        .Raw(std::string(40, '\0').data(), 40);
    // Accepting the reference would put one pointer into the list twice, and the container would
    // later delete it twice.
    CByteBuilder twice; // the object map: 1 the class, 2 the first material
    tracked(twice.Int(2).NewClass("CTrackedSolid", 0), "first")
        .Word(2)
        .Raw(std::string(40, '\0').data(), 40);
    CByteBuilder unknown;
    tracked(unknown.Int(1).NewClass("CMaterialMetal", 0), "metal");
    // The class is registered with schema 0, so a record with 1 comes from a later form whose
    // layout the loader cannot know.
    CByteBuilder newer;
    tracked(newer.Int(1).NewClass("CTrackedSolid", 1), "newer");
    CByteBuilder hugeCount; // refused before room is made for four billion entries
    tracked(hugeCount.Int(-1).NewClass("CTrackedSolid", 0), "first");

    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"count beyond the data", hugeCount.Get(), CArchiveException::endOfFile},
        {"one material short", oneShort.Get(), CArchiveException::endOfFile},
        {"second material cut short", cutInValues.Get(), CArchiveException::endOfFile},
        {"an object that is not a material", foreign.Get(), CArchiveException::badClass},
        {"a null entry", nullEntry.Get(), CArchiveException::badClass},
        {"the same material twice", twice.Get(), CArchiveException::badIndex},
        {"unknown class", unknown.Get(), CArchiveException::badClass},
        {"newer schema", newer.Get(), CArchiveException::badSchema},
        {"no count", Bytes{0x01, 0x00}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh container per case, destroyed at the end of the pass, brings the live count back
        // to 0 before the next case starts.
        CMaterialsContainer container;
        container.Add(new CTrackedSolid("kept"));
        EXPECT_EQ(LoadInto(container, c.bytes), c.cause);
        EXPECT_EQ(NamesOf(container), (Names{"kept"}));
        // The one live object is "kept". A higher count would mean that a material read before the
        // error was left behind, and 0 that the failed load deleted the old content.
        EXPECT_EQ(CTrackedSolid::s_live, 1);
    }
}
