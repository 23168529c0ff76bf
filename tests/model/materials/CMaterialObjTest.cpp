// Materials of every kind: which property indices each answers, the VARIANT rules of reading
// and writing them (not-set values, wrong types, the monatomic flag), reading through a units
// table, distances with their exclusion bits, clones, and the archive form of each kind
// against hand-built bytes.
#include "model/materials/CMaterialObj.h"

#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/MaterialProperties.h"

#include "tests/model/MaterialArchiveBytes.h"
#include "foundation/CUnitsTable.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

// The distance expected whenever two materials cannot be compared. As the largest double it loses
// to any smaller distance when the closest material is sought.
constexpr double kFar = std::numeric_limits<double>::max();
// A double property holding this marker counts as absent: GetProperty returns false for it and
// leaves the VARIANT empty.
constexpr double kNotSet = kMaterialValueNotSet;

VARIANT Double(double value)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT IntVariant(std::int32_t value)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Takes the raw VARIANT_BOOL, not a bool, so a test can also store numbers such as 2 that are
// neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0).
VARIANT Bool(VARIANT_BOOL value)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

/// A property read straight through the VARIANT accessor: the value, or nothing.
std::optional<double> Read(const CMaterialObj& material, int index)
{
    VARIANT v;
    if (!material.GetProperty(index, &v))
    {
        // A failed read must also leave the VARIANT empty. Checking it here covers the tests that
        // read through this helper.
        EXPECT_EQ(v.vt, VT_EMPTY) << "index " << index;
        return std::nullopt;
    }
    // EXPECT does not stop the helper, so a wrong type is reported and the value is still
    // returned. Reading the monatomic flag through here would therefore fail the test.
    EXPECT_EQ(v.vt, VT_R8) << "index " << index;
    return v.dblVal;
}

// One row per concrete kind. The loops over these rows work through CMaterialObj alone, so a new
// kind joins them by adding a row.
struct TKindCase
{
    const char* name;
    // A factory rather than a finished object, so that a test can start from an untouched material
    // as often as it needs one.
    std::function<std::unique_ptr<CMaterialObj>()> make;
    /// Indices of the kind's double properties.
    std::set<int> doubles;
    // Kept apart from the doubles because the flag is passed as VT_BOOL and must be written and
    // checked differently.
    bool hasMonatomic;
};

// The table is built on the first call and then shared by reference. Its order is fixed, which
// lets a test match its own list of materials to the rows by position.
const std::vector<TKindCase>& Kinds()
{
    static const std::vector<TKindCase> kinds = {
        {"solid", [] { return std::make_unique<CMaterialSolid>(); }, {2, 3, 4, 5, 6}, false},
        {"liquid",
         [] { return std::make_unique<CMaterialLiquid>(); },
         {1, 2, 3, 4, 5, 6, 11, 12},
         false},
        {"gas", [] { return std::make_unique<CMaterialGas>(); }, {5, 7, 8, 10}, true},
        {"surface", [] { return std::make_unique<CMaterialSurface>(); }, {13, 14}, false},
        {"pcm", [] { return std::make_unique<CMaterialPCM>(); }, {1, 5, 6, 15, 16, 17}, false},
    };
    return kinds;
}

} // namespace

// ---- Property access ----

TEST(CMaterialObj, NewMaterialsHaveNothingSet)
{
    for (const TKindCase& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        const auto material = kind.make();
        // The double indices in the table run from 1 to 17, so -1, 0 and 18 test both sides of the
        // range.
        for (int index = -1; index <= 18; ++index)
        {
            SCOPED_TRACE(index);
            VARIANT v = Double(1.0); // must come back cleared
            EXPECT_FALSE(material->GetProperty(index, &v));
            EXPECT_EQ(v.vt, VT_EMPTY);
        }
    }
}

TEST(CMaterialObj, EachKindAnswersOnlyItsOwnIndices)
{
    for (const TKindCase& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        for (int index = -1; index <= 18; ++index)
        {
            SCOPED_TRACE(index);
            // A new material for each index: a value left from an earlier round would make the
            // search for side effects below fail.
            auto material = kind.make();
            const bool isDouble = kind.doubles.count(index) != 0;
            const bool isFlag = kind.hasMonatomic && index == kMatPropMonatomic;
            // The flag must go in as VT_BOOL. A double would be accepted there too, but it would
            // clear the flag and the read below would fail.
            const VARIANT in = isFlag ? Bool(VARIANT_TRUE) : Double(10.0 + index);
            EXPECT_EQ(material->SetProperty(index, in), isDouble || isFlag);

            VARIANT out;
            EXPECT_EQ(material->GetProperty(index, &out), isDouble || isFlag);
            if (isDouble)
            {
                EXPECT_EQ(VariantToDouble(out), 10.0 + index);
            }
            if (isFlag)
            {
                EXPECT_EQ(out.vt, VT_BOOL);
            }
            // An index the kind does not answer changed nothing anywhere.
            if (!isDouble && !isFlag)
            {
                for (int other = -1; other <= 18; ++other)
                    EXPECT_FALSE(material->GetProperty(other, &out)) << other;
            }
        }
    }
}

// The result of SetProperty says whether the kind answers the index, not whether a value was
// stored. A call that clears the property therefore still returns true, and just a read tells the
// two apart.
TEST(CMaterialObj, WrongVariantTypeStoresNotSet)
{
    CMaterialSolid solid;
    EXPECT_FALSE(Read(solid, kMatPropConductivityX));
    EXPECT_TRUE(solid.SetProperty(kMatPropConductivityX, Double(5.0)));
    // An empty optional compares unequal to 5.0, so a missing value fails the check here without
    // being dereferenced.
    EXPECT_EQ(Read(solid, kMatPropConductivityX), 5.0);
    // Any type but a double is accepted, and clears the value.
    EXPECT_TRUE(solid.SetProperty(kMatPropConductivityX, IntVariant(5)));
    EXPECT_FALSE(Read(solid, kMatPropConductivityX));

    CMaterialGas gas;
    EXPECT_TRUE(gas.SetProperty(kMatPropMonatomic, Bool(VARIANT_TRUE)));
    EXPECT_TRUE(gas.SetProperty(kMatPropMonatomic, Double(1.0)));
    // 7 is neither of the two results a successful read can give, so an unwanted write to the
    // output would show.
    int flag = 7;
    EXPECT_FALSE(gas.GetBoolProperty(kMatPropMonatomic, &flag));
    EXPECT_EQ(flag, 7);
    // Storing the not-set double through a VARIANT is the same as clearing it.
    EXPECT_TRUE(gas.SetProperty(kMatPropHeatCapacity, Double(kNotSet)));
    EXPECT_FALSE(Read(gas, kMatPropHeatCapacity));
}

// A liquid has one conductivity behind the plain index 1 and the axis indices 2, 3 and 4. Writing
// through one axis therefore changes what the others return: after Z is set to 0.7, the four of
// them read 0.7.
TEST(CMaterialObj, LiquidConductivityAnswersFourIndices)
{
    CMaterialLiquid liquid;
    liquid.Init("Water", 0.6, 998.0, 4182.0, 0.001, 0.0002);
    for (int index : {1, 2, 3, 4})
        EXPECT_EQ(Read(liquid, index), 0.6) << index;

    EXPECT_TRUE(liquid.SetProperty(kMatPropConductivityZ, Double(0.7)));
    for (int index : {1, 2, 3, 4})
        EXPECT_EQ(Read(liquid, index), 0.7) << index;
}

// The plain conductivity of a solid stays unanswered even when its three axes hold the same 391. A
// caller has to choose the index by kind, since a solid and a PCM share no conductivity index.
TEST(CMaterialObj, SolidHasNoPlainConductivityAndPcmNoAxes)
{
    CMaterialSolid solid;
    solid.Init("Copper", 391.0, 391.0, 391.0, 8938.0, 385.0, 5);
    EXPECT_FALSE(Read(solid, kMatPropConductivity));

    CMaterialPCM pcm;
    pcm.Init("Paraffin", 0.2, 790.0, 2890.0, 173400.0, 328.15, 0.1);
    EXPECT_EQ(Read(pcm, kMatPropConductivity), 0.2);
    EXPECT_FALSE(Read(pcm, kMatPropConductivityX));
}

TEST(CMaterialObj, BareMaterialAnswersNothing)
{
    CMaterialObj bare;
    // Starts out holding a double, so the empty type checked below shows that the failing call
    // cleared it.
    VARIANT v = Double(2.0);
    EXPECT_FALSE(bare.GetProperty(kMatPropDensity, &v));
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_FALSE(bare.SetProperty(kMatPropDensity, Double(2.0)));
    // It has no values to compare, so it is never the closest material to anything.
    CMaterialSolid solid;
    EXPECT_EQ(bare.GetDistance(&solid, 0), kFar);
    // Being the same object does not help: without values to compare, even the distance to itself
    // is the largest one.
    EXPECT_EQ(bare.GetDistance(&bare, 0), kFar);
}

// The VARIANT path hands back the stored number unchanged, while GetBoolProperty reduces it to 0
// or 1. A stored 2 comes back as boolVal 2 but as flag 1, and VARIANT_TRUE, which is -1, also
// gives 1.
TEST(CMaterialObj, MonatomicFlagAsBoolean)
{
    struct Case
    {
        VARIANT_BOOL stored;
        int readBack;
    };
    for (const Case c : {Case{VARIANT_TRUE, 1}, Case{VARIANT_FALSE, 0}, Case{1, 1}, Case{2, 1}})
    {
        SCOPED_TRACE(c.stored);
        CMaterialGas gas;
        ASSERT_TRUE(gas.SetProperty(kMatPropMonatomic, Bool(c.stored)));
        VARIANT v;
        ASSERT_TRUE(gas.GetProperty(kMatPropMonatomic, &v));
        EXPECT_EQ(v.vt, VT_BOOL);
        EXPECT_EQ(v.boolVal, c.stored);
        // -5 is not a possible result, so the comparison below proves that the call wrote the
        // output.
        int flag = -5;
        EXPECT_TRUE(gas.GetBoolProperty(kMatPropMonatomic, &flag));
        EXPECT_EQ(flag, c.readBack);
        // The flag is not a double.
        double number = -5.0;
        EXPECT_FALSE(gas.GetDoubleProperty(kMatPropMonatomic, &number));
        EXPECT_EQ(number, -5.0);
    }
}

TEST(CMaterialObj, GetBoolAndDoublePropertyLeaveOutputAloneOnFailure)
{
    CMaterialGas gas;
    // The third number is the monatomic flag. Zero there means a known "no", which is different
    // from a flag that was not set.
    gas.Init("Air", 28.96, 1007.0, 0, 3.711, 78.6);
    int flag = 9;
    EXPECT_FALSE(gas.GetBoolProperty(kMatPropMolecularMass, &flag)); // a double, not a boolean
    EXPECT_EQ(flag, 9);
    // A flag of 0 is a set value, so the call succeeds and replaces the 9.
    EXPECT_TRUE(gas.GetBoolProperty(kMatPropMonatomic, &flag));
    EXPECT_EQ(flag, 0);

    double number = 9.0;
    EXPECT_FALSE(gas.GetDoubleProperty(kMatPropDensity, &number)); // not answered
    EXPECT_EQ(number, 9.0);
    EXPECT_TRUE(gas.GetDoubleProperty(kMatPropMolecularMass, &number));
    EXPECT_EQ(number, 28.96);
}

TEST(CMaterialObj, GetDoublePropertyConvertsToDisplayUnits)
{
    CUnitsTable units;
    units.SetDefaults();
    // ASSERT inside a lambda leaves just the lambda. A quantity or unit that is not found is
    // recorded as a failure, but the test body goes on with the units selected so far.
    const auto select = [&units](int quantity, const char* unit)
    {
        TQuantityDef* q = units.GetQuantity(quantity);
        ASSERT_NE(q, nullptr);
        ASSERT_TRUE(q->SetSelectedIndex(q->FindUnit(unit))) << unit;
    };
    select(19, "C");
    select(4, "lb/ft^3");

    CMaterialPCM pcm;
    pcm.Init("PlusICE E0", 0.58, 1000.0, 4186.0, 332000.0, 273.15, 0.1);
    CMaterialSurface surface;
    surface.Init("Aluminum foil", 0.05, 0.15);

    struct Case
    {
        const CMaterialObj* material;
        int index;
        double display;
    };
    // The melting point 273.15 K becomes 0 °C, while the range 0.1 stays 0.1 because a difference
    // must not be shifted. The density 1000 becomes about 62.43 lb/ft^3. Properties without a
    // quantity pass through unchanged.
    const Case cases[] = {
        {&pcm, kMatPropMeltingTemperature, 0.0}, // a temperature: the offset applies
        {&pcm, kMatPropMeltingRange, 0.1},       // a width: no offset
        {&pcm, kMatPropDensity, 1000.0 / 16.018463373960145},
        {&pcm, kMatPropConductivity, 0.58},   // first unit selected
        {&surface, kMatPropEmissivity, 0.05}, // no quantity
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        double value = 0.0;
        ASSERT_TRUE(c.material->GetDoubleProperty(c.index, &value, &units));
        // Conversion involves rounding, so a small tolerance is allowed here; the read without a
        // table below must match exactly.
        EXPECT_NEAR(value, c.display, 1e-12);
        ASSERT_TRUE(c.material->GetDoubleProperty(c.index, &value));
        EXPECT_EQ(value, *Read(*c.material, c.index)); // SI without a table
    }
}

// ---- Distances ----

TEST(CMaterialObj, DistanceSumsSquaresLessExcludedTerms)
{
    CMaterialSolid solidA, solidB;
    solidA.Init("a", 1, 2, 3, 4, 5, 0);
    solidB.Init("b", 2, 4, 6, 8, 10, 1);
    CMaterialLiquid liquidA, liquidB;
    liquidA.Init("a", 1, 2, 3, 4, 5);
    liquidB.Init("b", 2, 4, 6, 8, 10);
    CMaterialGas gasA, gasB;
    // Both gases carry the same flag, 1. With different flags they could not be compared, and the
    // sums expected below would not appear.
    gasA.Init("a", 1, 2, 1, 3, 4);
    gasB.Init("b", 2, 4, 1, 6, 8);
    CMaterialSurface surfaceA, surfaceB;
    surfaceA.Init("a", 0.5, 0.25);
    surfaceB.Init("b", 1.5, 2.25);
    CMaterialPCM pcmA, pcmB;
    pcmA.Init("a", 1, 2, 3, 4, 5, 6);
    pcmB.Init("b", 2, 4, 6, 8, 10, 12);

    // The meaning of a bit depends on the kind. 0x01 to 0x10 drop terms of solids, liquids, gases
    // and PCMs, while surfaces use 0x20 and 0x40 and ignore the lower ones. For a solid, 1 + 4 + 9
    // + 16 + 25 = 55, and 0x08 removes the density's 16, leaving 39. For a gas, 0x04 lifts the
    // flag test and removes no term, so the sum stays 30. For a PCM, 0x04 drops two terms at once:
    // 91 - 9 - 25 = 57.
    struct Case
    {
        const char* what;
        const CMaterialObj* a;
        const CMaterialObj* b;
        unsigned int flags;
        double distance;
    };
    // Differences 1, 2, 3, 4, 5, 6 in the kinds' value order give squares 1, 4, 9, 16, 25, 36.
    const Case cases[] = {
        {"solid all", &solidA, &solidB, 0x00, 55},
        {"solid no kx", &solidA, &solidB, 0x01, 54},
        {"solid no ky", &solidA, &solidB, 0x02, 51},
        {"solid no kz", &solidA, &solidB, 0x04, 46},
        {"solid no density", &solidA, &solidB, 0x08, 39},
        {"solid no capacity", &solidA, &solidB, 0x10, 30},
        {"solid none", &solidA, &solidB, 0x1F, 0},
        {"solid surface bits", &solidA, &solidB, 0x60, 55},
        {"liquid all", &liquidA, &liquidB, 0x00, 55},
        {"liquid no k", &liquidA, &liquidB, 0x01, 54},
        {"liquid no density", &liquidA, &liquidB, 0x02, 51},
        {"liquid no capacity", &liquidA, &liquidB, 0x04, 46},
        {"liquid no viscosity", &liquidA, &liquidB, 0x08, 39},
        {"liquid no expansion", &liquidA, &liquidB, 0x10, 30},
        {"gas all", &gasA, &gasB, 0x00, 30},
        {"gas no mass", &gasA, &gasB, 0x01, 29},
        {"gas no capacity", &gasA, &gasB, 0x02, 26},
        {"gas no flag test", &gasA, &gasB, 0x04, 30},
        {"gas no diameter", &gasA, &gasB, 0x08, 21},
        {"gas no energy", &gasA, &gasB, 0x10, 14},
        {"surface all", &surfaceA, &surfaceB, 0x00, 5},
        {"surface no emissivity", &surfaceA, &surfaceB, 0x20, 4},
        {"surface no absorptivity", &surfaceA, &surfaceB, 0x40, 1},
        {"surface solid bits", &surfaceA, &surfaceB, 0x1F, 5},
        {"pcm all", &pcmA, &pcmB, 0x00, 91},
        {"pcm no k", &pcmA, &pcmB, 0x01, 90},
        {"pcm no density", &pcmA, &pcmB, 0x02, 87},
        {"pcm no capacity nor melting point", &pcmA, &pcmB, 0x04, 57},
        {"pcm no range", &pcmA, &pcmB, 0x08, 55},
        {"pcm no latent heat", &pcmA, &pcmB, 0x10, 75},
        {"pcm none", &pcmA, &pcmB, 0x1F, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Exact comparison works because these inputs, their differences and the squares are all
        // represented exactly in a double.
        EXPECT_EQ(c.a->GetDistance(c.b, c.flags), c.distance);
        // Between two materials of the same kind the order does not matter, since the differences
        // are squared.
        EXPECT_EQ(c.b->GetDistance(c.a, c.flags), c.distance);
        EXPECT_EQ(c.a->GetDistance(c.a, c.flags), 0.0);
    }
}

TEST(CMaterialObj, DistanceAcrossKindsOrToNothingIsLargest)
{
    std::vector<std::unique_ptr<CMaterialObj>> materials;
    // These materials have nothing set, which does no harm here: the kind must be refused before
    // values are looked at.
    for (const TKindCase& kind : Kinds())
        materials.push_back(kind.make());
    for (std::size_t i = 0; i < materials.size(); ++i)
    {
        SCOPED_TRACE(Kinds()[i].name);
        EXPECT_EQ(materials[i]->GetDistance(nullptr, 0), kFar);
        // This mask covers the exclusion bits used for all five kinds. If the kind or the null
        // pointer were not checked first, nothing would be left to sum and the result could be 0,
        // a perfect match.
        EXPECT_EQ(materials[i]->GetDistance(nullptr, 0xFF), kFar);
        for (std::size_t j = 0; j < materials.size(); ++j)
        {
            if (i != j)
            {
                EXPECT_EQ(materials[i]->GetDistance(materials[j].get(), 0xFF), kFar) << j;
            }
        }
    }
}

// One missing value makes the whole distance the largest one, whichever side lacks it, instead of
// just leaving out its term. An excluded term is not examined, so the gap then does no harm.
TEST(CMaterialObj, NotSetValueComparedOnlyWhenNotExcluded)
{
    CMaterialSolid full, noDensity;
    full.Init("full", 1, 1, 1, 2700, 900, 0);
    noDensity.Init("partial", 1, 1, 1, kNotSet, 900, 0);
    EXPECT_EQ(full.GetDistance(&noDensity, 0), kFar);
    EXPECT_EQ(noDensity.GetDistance(&full, 0), kFar);
    EXPECT_EQ(noDensity.GetDistance(&noDensity, 0), kFar); // not even equal to itself
    // 0x08 is the density bit of a solid. The remaining four values are equal, hence 0.
    EXPECT_EQ(full.GetDistance(&noDensity, 0x08), 0.0);
}

TEST(CMaterialObj, GasFlagsMustAgreeAsBooleans)
{
    CMaterialGas helium;
    helium.Init("He", 4, 5194, 1, 2.551, 10.22);
    CMaterialGas probe;
    // The other four values equal those of helium, so the flag alone decides the results below.
    probe.Init("probe", 4, 5194, kMaterialFlagNotSet, 2.551, 10.22);

    // Not set on one side: only comparable without the flag test.
    EXPECT_EQ(helium.GetDistance(&probe, 0), kFar);
    EXPECT_EQ(probe.GetDistance(&helium, 0), kFar);
    EXPECT_EQ(helium.GetDistance(&probe, 0x04), 0.0);

    // VARIANT_TRUE is stored as -1 and counts as the same as 1.
    ASSERT_TRUE(probe.SetProperty(kMatPropMonatomic, Bool(VARIANT_TRUE)));
    EXPECT_EQ(helium.GetDistance(&probe, 0), 0.0);
    EXPECT_EQ(probe.GetDistance(&helium, 0), 0.0);

    ASSERT_TRUE(probe.SetProperty(kMatPropMonatomic, Bool(VARIANT_FALSE)));
    // Two set flags that disagree are as incomparable as a missing one; the mismatch is not a term
    // added to the sum.
    EXPECT_EQ(helium.GetDistance(&probe, 0), kFar);
    EXPECT_EQ(helium.GetDistance(&probe, 0x04), 0.0);
}

namespace
{

// A kind derived from the solid: a solid compares with it, it does not compare with a plain
// solid.
class CSpecialSolid : public CMaterialSolid
{
    // Gives the class its own runtime class, linked to that of CMaterialSolid, so that a runtime
    // type test can tell the derived kind from a plain solid.
    DECLARE_DYNCREATE(CSpecialSolid)
};
IMPLEMENT_DYNCREATE(CSpecialSolid, CMaterialSolid)

} // namespace

// The distance is not symmetric here. The measuring material accepts its own kind and kinds
// derived from it, so plain can measure special, with (3 - 1) squared = 4 from the heat capacity,
// while special refuses plain. Code that searches for a close material must mind which side it
// calls.
TEST(CMaterialObj, DistanceAcceptsDerivedKindsOfTheMeasuringMaterial)
{
    CMaterialSolid plain;
    plain.Init("plain", 1, 1, 1, 1, 1, 0);
    CSpecialSolid special;
    special.Init("special", 1, 1, 1, 1, 3, 0);
    EXPECT_EQ(plain.GetDistance(&special, 0), 4.0);
    EXPECT_EQ(special.GetDistance(&plain, 0), kFar);
}

// ---- Initialisation and clones ----

TEST(CMaterialObj, SolidCategoryOutsideTheListIsOthers)
{
    // 0 and 8 are the ends of the valid range; -1, 9 and 1000 lie outside and fall back to 8. As 8
    // is itself valid, a caller cannot tell a fallback from a category chosen on purpose.
    for (const int category : {-1, 0, 5, 8, 9, 1000})
    {
        SCOPED_TRACE(category);
        CMaterialSolid solid;
        solid.Init("s", 1, 1, 1, 1, 1, category);
        const bool known = category >= 0 && category <= 8;
        EXPECT_EQ(solid.GetCategory(), known ? category : 8);
    }
    // A solid that was not initialised starts in the same category.
    EXPECT_EQ(CMaterialSolid().GetCategory(), 8);
}

TEST(CMaterialObj, ClonesCopyNameAndEveryValue)
{
    CMaterialSolid solid;
    solid.Init("Graphite Foam (POCO HTC)", 70, 70, 245, 0.9, 1000, 5);
    CMaterialLiquid liquid;
    liquid.Init("Mercury (300K°)", 8.54, 13529, 139.3, 0.001522, 0.00018);
    CMaterialGas gas;
    gas.Init("Ar", 39.944, 520, 1, 3.542, 93.3);
    CMaterialSurface surface;
    surface.Init("Magnesium carbonate", 0.79, 0.033);
    CMaterialPCM pcm;
    // The missing melting temperature checks that a clone keeps a gap as a gap: both reads must
    // then fail and return an empty VARIANT.
    pcm.Init("PlusICE H885", 0.589, 2290, 1575, 236000, kNotSet, 0.1);

    for (const CMaterialObj* original :
         std::initializer_list<const CMaterialObj*>{&solid, &liquid, &gas, &surface, &pcm})
    {
        SCOPED_TRACE(original->GetName().GetString());
        const std::unique_ptr<CMaterialObj> copy = original->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), original);
        // Comparing runtime classes catches a clone that was made as a base class and lost the
        // values of its kind.
        EXPECT_EQ(copy->GetRuntimeClass(), original->GetRuntimeClass());
        EXPECT_EQ(copy->GetName(), original->GetName());
        for (int index = 0; index <= 18; ++index)
        {
            VARIANT a, b;
            // Comparing the two results covers the indices the kind does not answer as well,
            // without a list of them.
            EXPECT_EQ(copy->GetProperty(index, &a), original->GetProperty(index, &b)) << index;
            EXPECT_EQ(a.vt, b.vt) << index;
            if (a.vt == VT_R8)
            {
                EXPECT_EQ(a.dblVal, b.dblVal) << index;
            }
            if (a.vt == VT_BOOL)
            {
                EXPECT_EQ(a.boolVal, b.boolVal) << index;
            }
        }
    }
    const auto solidCopy = solid.Clone();
    // The category is not carried over: the original was initialised with 5, yet its clone reports
    // 8. Code that clones a solid and needs the category has to set it again.
    EXPECT_EQ(static_cast<const CMaterialSolid&>(*solidCopy).GetCategory(), 8);

    CMaterialObj bare;
    bare.SetName("bare");
    const auto bareCopy = bare.Clone();
    EXPECT_EQ(bareCopy->GetRuntimeClass(), RUNTIME_CLASS(CMaterialObj));
    EXPECT_EQ(bareCopy->GetName(), "bare");
}

// ---- Archive form ----

namespace
{

// Reads one material together with its class header and hands it to the caller. Ownership is taken
// after the read has finished, so if the archive throws, the exception passes through and no
// material is returned.
std::unique_ptr<CMaterialObj> LoadMaterial(const Bytes& bytes)
{
    std::unique_ptr<CMaterialObj> material;
    const std::uint64_t left = LoadMaterialBytes(bytes,
                                                 [&material](CArchive& ar)
                                                 {
                                                     CMaterialObj* read = nullptr;
                                                     ar >> read;
                                                     material.reset(read);
                                                 });
    // No bytes may be left over; otherwise a form that is longer than what the loader reads would
    // go unnoticed.
    EXPECT_EQ(left, 0u);
    return material;
}

// Returns the cause of the archive failure, for comparison with the CArchiveException values. The
// result of the load is dropped because the bytes passed in are expected to fail.
int LoadError(const Bytes& bytes)
{
    return ArchiveFailure([&] { LoadMaterial(bytes); }, kMaterialArchivePath);
}

} // namespace

// Storing must give exactly the hand-built bytes, and loading those same bytes must give an equal
// material. A plain round trip would not do, since a mistake made alike in storing and loading
// would cancel out.
TEST(CMaterialObj, ArchiveFormOfEachKind)
{
    CMaterialSolid solid;
    solid.Init("FR4", 0.3, 0.3, 0.3, 1200, 880, 4);
    CMaterialLiquid liquid;
    liquid.Init("Engine Oil (300K°)", 0.145, 884.1, 1909, 0.05481, 0.000638);
    CMaterialGas gas;
    gas.Init("He", 4, 5194, 1, 2.551, 10.22);
    CMaterialSurface surface;
    surface.Init("Aluminum foil", 0.05, 0.15);
    CMaterialPCM pcm;
    pcm.Init("Paraffin", 0.2, 790, 2890, 173400, 328.15, kNotSet);

    struct Case
    {
        const CMaterialObj* material;
        Bytes bytes;
    };
    // The number after the class name is the schema, 1 for liquids and 0 for the rest. The gas
    // flag lies as an integer between its second and third doubles, so its doubles come in two
    // groups. A value that is not set is written as the marker itself, so the PCM record keeps its
    // full length.
    const Case cases[] = {
        {&solid, CByteBuilder()
                     .NewClass("CMaterialSolid", 0)
                     .String("FR4")
                     .Doubles({0.3, 0.3, 0.3, 1200, 880})
                     .Get()},
        {&liquid, CByteBuilder()
                      .NewClass("CMaterialLiquid", 1)
                      .String("Engine Oil (300K\xB0)")
                      .Doubles({0.145, 884.1, 1909, 0.05481, 0.000638})
                      .Get()},
        {&gas, CByteBuilder()
                   .NewClass("CMaterialGas", 0)
                   .String("He")
                   .Doubles({4, 5194})
                   .Int(1)
                   .Doubles({2.551, 10.22})
                   .Get()},
        {&surface, CByteBuilder()
                       .NewClass("CMaterialSurface", 0)
                       .String("Aluminum foil")
                       .Doubles({0.05, 0.15})
                       .Get()},
        {&pcm, CByteBuilder()
                   .NewClass("CMaterialPCM", 0)
                   .String("Paraffin")
                   .Doubles({0.2, 790, 2890, 173400, 328.15, kNotSet})
                   .Get()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.material->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(StoreBytes([&c](CArchive& ar) { ar << c.material; }), c.bytes);

        const std::unique_ptr<CMaterialObj> loaded = LoadMaterial(c.bytes);
        // A null result has to end the test here, because the lines below dereference it.
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetRuntimeClass(), c.material->GetRuntimeClass());
        EXPECT_EQ(loaded->GetName(), c.material->GetName());
        for (int index = 0; index <= 18; ++index)
        {
            VARIANT a, b;
            EXPECT_EQ(loaded->GetProperty(index, &a), c.material->GetProperty(index, &b)) << index;
            // Both conversions run on each index whatever its type. The two sides must agree on
            // the outcome, for empty VARIANTs as well.
            EXPECT_EQ(VariantToDouble(a), VariantToDouble(b)) << index;
            EXPECT_EQ(VariantToBoolInt(a), VariantToBoolInt(b)) << index;
        }
    }
}

TEST(CMaterialObj, DegreeSignTravelsAsOneByte)
{
    CMaterialSolid air;
    air.Init("Air(20°C)", 0.0257, 0.0257, 0.0257, 1.205, 1005, 8);
    // Calling Serialize directly writes no class header, so the bytes begin with the name.
    const Bytes bytes = StoreBytes([&air](CArchive& ar) { air.Serialize(ar); });
    // The leading 9 is the length in bytes, with the degree sign counted once. It is spelled out
    // byte by byte because in a string literal "\xB0C" would be read as a single escape, C being a
    // hex digit.
    const Bytes name = {9, 'A', 'i', 'r', '(', '2', '0', 0xB0, 'C', ')'};
    // std::equal reads as many bytes as the name has, so the length must be known to suffice
    // first.
    ASSERT_GE(bytes.size(), name.size());
    EXPECT_TRUE(std::equal(name.begin(), name.end(), bytes.begin()));

    CMaterialSolid back;
    LoadMaterialBytes(bytes, [&back](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetName(), "Air(20°C)");
    // Distance 0 means that all five values came back without change.
    EXPECT_EQ(back.GetDistance(&air, 0), 0.0);
}

// The archive form of a solid has no place for the category, so a copper stored with category 5
// comes back with 8.
TEST(CMaterialObj, LoadedSolidIsInCategoryOthers)
{
    CMaterialSolid copper;
    copper.Init("Copper", 391.162, 391.162, 391.162, 8938.31, 385.202, 5);
    const Bytes bytes = StoreBytes([&copper](CArchive& ar) { ar << &copper; });
    const auto loaded = LoadMaterial(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<const CMaterialSolid&>(*loaded).GetCategory(), 8);
}

TEST(CMaterialObj, LiquidOfFirstSchemaHasNoViscosityNorExpansion)
{
    // A schema 0 record ends after the three doubles. Reading the two later values from it
    // regardless would run past its end.
    const Bytes bytes = CByteBuilder()
                            .NewClass("CMaterialLiquid", 0)
                            .String("Water")
                            .Doubles({0.6, 998, 4182})
                            .Get();
    const auto loaded = LoadMaterial(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Read(*loaded, kMatPropConductivity), 0.6);
    EXPECT_EQ(Read(*loaded, kMatPropDensity), 998.0);
    EXPECT_EQ(Read(*loaded, kMatPropHeatCapacity), 4182.0);
    EXPECT_FALSE(Read(*loaded, kMatPropDynamicViscosity));
    EXPECT_FALSE(Read(*loaded, kMatPropExpansionCoefficient));

    CMaterialLiquid water;
    water.Init("Water", 0.6, 998, 4182, 0.001, 0.0002);
    EXPECT_EQ(loaded->GetDistance(&water, 0), kFar);
    EXPECT_EQ(loaded->GetDistance(&water, 0x08), kFar);
    EXPECT_EQ(loaded->GetDistance(&water, 0x10), kFar);
    // Viscosity (0x08) and expansion (0x10) are both missing, so leaving out just one still gives
    // the largest distance; 0x18 leaves out both and the other three values match.
    EXPECT_EQ(loaded->GetDistance(&water, 0x18), 0.0);

    // Loaded into a liquid that had them, the old form clears them too.
    LoadMaterialBytes(CByteBuilder().String("Water").Doubles({0.6, 998, 4182}).Get(),
                      [&water](CArchive& ar)
                      {
                          // Without a class header the archive has no schema to go by, so it must
                          // be set before Serialize, which chooses the form by it.
                          ar.SetObjectSchema(0);
                          water.Serialize(ar);
                      });
    EXPECT_FALSE(Read(water, kMatPropDynamicViscosity));
    EXPECT_FALSE(Read(water, kMatPropExpansionCoefficient));
}

// Refused before a material is made. Damaged data inside a material is covered by the
// container's tests, which read materials without leaving half-read ones behind.
TEST(CMaterialObj, ForeignClassesAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // The first row names a class that can be read but in a schema it does not have. The second
    // names a class that is not a material, the third one that does not exist; these two share the
    // cause badClass.
    const Case cases[] = {
        {"bare material of another schema",
         CByteBuilder().NewClass("CMaterialObj", 1).String("x").Get(),
         CArchiveException::badSchema},
        {"not a material", CByteBuilder().NewClass("CMaterialsContainer", 0).Int(0).Get(),
         CArchiveException::badClass},
        {"unknown class", CByteBuilder().NewClass("CMaterialMetal", 0).String("x").Get(),
         CArchiveException::badClass},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadError(c.bytes), c.cause);
    }
}

TEST(CMaterialObj, NewerSchemasAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<CMaterialObj>()> make;
        // The highest schema the kind can read. When a kind gains a new form, this number has to
        // go up with it.
        unsigned int newest;
    };
    const Case cases[] = {
        {"solid", [] { return std::make_unique<CMaterialSolid>(); }, 0},
        {"liquid", [] { return std::make_unique<CMaterialLiquid>(); }, 1},
        {"gas", [] { return std::make_unique<CMaterialGas>(); }, 0},
        {"surface", [] { return std::make_unique<CMaterialSurface>(); }, 0},
        {"pcm", [] { return std::make_unique<CMaterialPCM>(); }, 0},
    };
    // Enough data for any kind: a name and six doubles.
    const Bytes data = CByteBuilder().String("x").Doubles({1, 2, 3, 4, 5, 6}).Get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One material serves all four schemas. The newest comes first and must load, so the
        // refusals that follow are due to the schema and not to the data.
        const auto material = c.make();
        // The values are the newest schema, the one just above it, a far larger one, and the value
        // meaning that no schema is known, which must load like the newest.
        for (const unsigned int schema : {c.newest, c.newest + 1, 0x7FFFu, 0xFFFFFFFFu})
        {
            SCOPED_TRACE(schema);
            const auto load = [&](CArchive& ar)
            {
                ar.SetObjectSchema(schema);
                material->Serialize(ar);
            };
            if (schema == c.newest || schema == 0xFFFFFFFFu) // all ones: no schema known
            {
                // The number of bytes left is not checked, because kinds with fewer values do not
                // use up the six doubles. A gas even takes its flag from the middle of them, so
                // the name is what gets compared.
                EXPECT_NO_THROW(LoadMaterialBytes(data, load));
                EXPECT_EQ(material->GetName(), "x");
                continue;
            }
            try
            {
                LoadMaterialBytes(data, load);
                // Reached when the load did not throw. Without this line a schema accepted by
                // mistake would pass unnoticed.
                ADD_FAILURE() << "loaded";
            }
            catch (const CArchiveException& e)
            {
                EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
                // The exception must also carry the path of the archive, so that a report can say
                // which file was refused.
                EXPECT_EQ(e.m_strFileName, kMaterialArchivePath);
            }
        }
    }
}
