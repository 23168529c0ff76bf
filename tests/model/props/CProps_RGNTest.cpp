// CProps_RGN: defaults with the water density table, equality by fluid type, copies, every
// archive form (hand-built bytes) and its errors.
#include "model/props/CProps_RGN.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/FakePropsDialogs.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
using kind_test::ReadProps;
using namespace props_bytes;

/// The value of a table between its points (linear), as the solver reads it.
double Interpolate(const CPieceLinearFunc& table, double argument)
{
    // The table needs at least one point, as the fallback at the end reads the last one, and its
    // arguments must ascend for the search to find the right segment.
    const auto& points = table.GetPoints();
    for (int i = 1; i < points.GetCount(); ++i)
    {
        // The first point at or above the argument closes the segment. An argument below the first
        // point is extended along the first segment, while one beyond the last point gets the last
        // value.
        if (argument <= points[i].argument)
        {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            return a.value +
                   (b.value - a.value) * (argument - a.argument) / (b.argument - a.argument);
        }
    }
    return points[points.GetCount() - 1].value;
}

TEST(CProps_RGNTest, Defaults)
{
    const ObjRefHolder<CModelProps> props(CreateModelProps(PROPS_RGN));
    const auto* region = DynamicDowncast<CProps_RGN>(props.Get());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetTypeCode(), PROPS_RGN);
    EXPECT_EQ(region->GetFluidType(), FLUID_REGION_LIQUID);
    EXPECT_EQ(region->GetConductivity(), 0.606);
    EXPECT_EQ(region->GetHeatCapacity(), 4181.0);
    EXPECT_EQ(region->GetDynamicViscosity().GetIndependentValue(), 9.59e-4);
    EXPECT_FALSE(region->GetDynamicViscosity().IsDependent());
    EXPECT_EQ(region->GetMolecularMass(), 28.96);
    EXPECT_EQ(region->GetGasHeatCapacity(), 1007.0);
    EXPECT_EQ(region->GetCharacteristicEnergy(), 78.6);
    EXPECT_EQ(region->GetCollisionDiameter(), 3.711);
    EXPECT_EQ(region->GetMonatomic(), 0);
    EXPECT_EQ(region->GetRelativeHumidity(), 0.0);
    EXPECT_EQ(region->GetInitialTemperature(), 293.15);
    EXPECT_FALSE(region->IsConducting());
    EXPECT_TRUE(region->HasPropertiesDialog());

    // The density follows the water table.
    const CDependentPropImpl& density = region->GetDensity();
    EXPECT_TRUE(density.IsDependent());
    // The constant is kept alongside the table; the dependent flag decides which of them applies.
    EXPECT_EQ(density.GetIndependentValue(), 1000.0);
    ASSERT_NE(density.GetFunc(), nullptr);
    const auto& points = density.GetFunc()->GetPoints();
    // 51 points in steps of 2 from 273.15 reach 273.15 + 50 * 2 = 373.15, so point i lies at
    // 273.15 + 2i and point 13 at 299.15.
    ASSERT_EQ(points.GetCount(), 51);
    EXPECT_EQ(points[0].argument, 273.15);
    EXPECT_EQ(points[0].value, 999.87);
    EXPECT_EQ(points[2].value, 1000.0);
    EXPECT_NEAR(points[50].argument, 373.15, 1e-9);
    EXPECT_EQ(points[50].value, 958.4);
    EXPECT_EQ(region->GetMaxTableSize(), 51);
    EXPECT_NEAR(points[13].argument, 299.15, 1e-9);
    EXPECT_EQ(points[13].value, 996.81);
    EXPECT_EQ(points[14].value, 996.26);
    // 300 lies 0.85 past point 13 in a step of 2, so the result is 996.81 - 0.55 * 0.425 =
    // 996.57625.
    EXPECT_NEAR(Interpolate(*density.GetFunc(), 300.0), 996.81 + (996.26 - 996.81) * 0.85 / 2.0,
                1e-9);

    // Each SetDefaults builds a table of its own.
    CProps_RGN other;
    // Were the table shared, an edit of one region's density would alter another's.
    EXPECT_NE(other.GetDensity().GetFunc(), density.GetFunc());
    other.GetDensity().SetIndependentValue(5.0);
    other.SetDefaults(nullptr);
    EXPECT_TRUE(other.GetDensity().IsDependent());
    // The two tables are separate objects, so equality here also shows that they are compared by
    // content and not by address.
    EXPECT_TRUE(other.IsEqual(*region));
}

TEST(CProps_RGNTest, EqualityComparesTheFluidInForce)
{
    using Change = void (*)(CProps_RGN&);
    // Each row changes one property and says whether that counts for a liquid and for a gas. Water
    // has no column, because with that type only the initial temperature counts.
    const struct
    {
        const char* name;
        Change change;
        bool liquidDiffers;
        bool gasDiffers;
    } cases[] = {
        {"conductivity", [](CProps_RGN& r) { r.SetConductivity(1); }, true, true},
        {"heat capacity", [](CProps_RGN& r) { r.SetHeatCapacity(1); }, true, false},
        {"viscosity", [](CProps_RGN& r) { r.GetDynamicViscosity().SetValue(1); }, true, false},
        {"density", [](CProps_RGN& r) { r.GetDensity().SetDependent(false); }, true, false},
        {"molecular mass", [](CProps_RGN& r) { r.SetMolecularMass(4); }, false, true},
        {"gas heat capacity", [](CProps_RGN& r) { r.SetGasHeatCapacity(1); }, false, true},
        {"energy", [](CProps_RGN& r) { r.SetCharacteristicEnergy(1); }, false, true},
        {"diameter", [](CProps_RGN& r) { r.SetCollisionDiameter(1); }, false, true},
        {"monatomic", [](CProps_RGN& r) { r.SetMonatomic(1); }, false, true},
        {"humidity", [](CProps_RGN& r) { r.SetRelativeHumidity(50); }, false, true},
        {"initial temperature", [](CProps_RGN& r) { r.SetInitialTemperature(300); }, true, true},
    };
    for (const int fluid : {FLUID_REGION_LIQUID, FLUID_REGION_WATER, FLUID_REGION_GAS})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << "fluid " << fluid << ", " << c.name);
            CProps_RGN reference;
            reference.SetFluidType(fluid);
            CProps_RGN changed;
            changed.SetFluidType(fluid);
            c.change(changed);
            // The name is wrapped in a string because comparing two character pointers would
            // compare addresses. This row needs its own test since it is the only one that also
            // counts for water.
            const bool differs = c.name == std::string("initial temperature") ||
                                 (fluid == FLUID_REGION_LIQUID && c.liquidDiffers) ||
                                 (fluid == FLUID_REGION_GAS && c.gasDiffers);
            EXPECT_EQ(reference.IsEqual(changed), !differs);
            EXPECT_EQ(changed.IsEqual(reference), !differs);
        }
        CProps_RGN other;
        // Steps to the next fluid type and wraps round after the third, which relies on the codes
        // being 0 to 2. All else is left at its defaults, so the type alone makes the sets differ.
        other.SetFluidType((fluid + 1) % 3);
        CProps_RGN reference;
        reference.SetFluidType(fluid);
        EXPECT_FALSE(reference.IsEqual(other));
    }
}

TEST(CProps_RGNTest, Copies)
{
    CProps_RGN source;
    // With a gas, IsEqual looks at the humidity but not at the viscosity. That is why the copied
    // viscosity is read directly at the end.
    source.SetFluidType(FLUID_REGION_GAS);
    source.SetRelativeHumidity(40.0);
    source.GetDynamicViscosity().SetValue(2e-3);
    const ObjRefHolder<CModelProps> clone(source.Clone());
    ASSERT_TRUE(DynamicDowncast<CProps_RGN>(clone.Get()));
    EXPECT_TRUE(clone->IsEqual(source));
    // The clone must own its density table, or editing it would change the source as well.
    EXPECT_NE(static_cast<CProps_RGN*>(clone.Get())->GetDensity().GetFunc(),
              source.GetDensity().GetFunc());
    CProps_RGN target;
    target.CopyFrom(source);
    EXPECT_EQ(target.GetRelativeHumidity(), 40.0);
    EXPECT_EQ(target.GetDynamicViscosity().GetIndependentValue(), 2e-3);
}

// Each schema only appends to the one before, so the bytes of a lower schema are always the start
// of those of a higher one.
Bytes RegionFields(unsigned int schema)
{
    // Viscosity as flag, value and function, then conductivity, density in the same three parts,
    // and heat capacity. A flag of 0 with a null function means a plain constant.
    Bytes bytes =
        Cat({Byte(0), Dbl(1e-3), Null(), Dbl(0.5), Byte(0), Dbl(990.0), Null(), Dbl(4000.0)});
    const auto add = [&bytes](const Bytes& part)
    { bytes.insert(bytes.end(), part.begin(), part.end()); };
    if (schema >= 1)
        add(Int(FLUID_REGION_GAS));
    // In order: molecular mass, gas heat capacity, characteristic energy, collision diameter, the
    // monatomic flag and relative humidity.
    if (schema >= 2)
        add(Cat({Dbl(4.0), Dbl(5193.0), Dbl(10.22), Dbl(2.551), Int(1), Dbl(30.0)}));
    if (schema >= 3)
        add(Dbl(310.0));
    return bytes;
}

TEST(CProps_RGNTest, EveryStoredSchema)
{
    for (unsigned int schema = 0; schema <= 3; ++schema)
    {
        SCOPED_TRACE(::testing::Message() << "schema " << schema);
        const ObjRefHolder<CProps_RGN> region =
            ReadProps<CProps_RGN>(Cat({NewClass("CProps_RGN", static_cast<std::uint16_t>(schema)),
                                       NewClass("CModelProps", 0), RegionFields(schema)}));
        ASSERT_TRUE(region);
        EXPECT_EQ(region->GetDynamicViscosity().GetIndependentValue(), 1e-3);
        EXPECT_EQ(region->GetConductivity(), 0.5);
        EXPECT_EQ(region->GetDensity().GetIndependentValue(), 990.0);
        EXPECT_FALSE(region->GetDensity().IsDependent()) << "the stored density replaces the table";
        EXPECT_EQ(region->GetHeatCapacity(), 4000.0);
        // From here on, a field the schema does not hold must show the constructor's default, so
        // the threshold in each line is the schema that introduced the field.
        EXPECT_EQ(region->GetFluidType(), schema >= 1 ? FLUID_REGION_GAS : FLUID_REGION_LIQUID);
        EXPECT_EQ(region->GetMolecularMass(), schema >= 2 ? 4.0 : 28.96);
        EXPECT_EQ(region->GetGasHeatCapacity(), schema >= 2 ? 5193.0 : 1007.0);
        EXPECT_EQ(region->GetCharacteristicEnergy(), schema >= 2 ? 10.22 : 78.6);
        EXPECT_EQ(region->GetCollisionDiameter(), schema >= 2 ? 2.551 : 3.711);
        EXPECT_EQ(region->GetMonatomic(), schema >= 2 ? 1 : 0);
        EXPECT_EQ(region->GetRelativeHumidity(), schema >= 2 ? 30.0 : 0.0);
        EXPECT_EQ(region->GetInitialTemperature(), schema >= 3 ? 310.0 : 293.15);
    }
}

TEST(CProps_RGNTest, NewestFormBytesAndErrors)
{
    CProps_RGN region;
    region.GetDynamicViscosity().SetValue(1e-3);
    region.SetConductivity(0.5);
    region.GetDensity().SetIndependentValue(990.0);
    // The default water table has to go, because the expected bytes hold a null function for the
    // density; otherwise the whole table would be written.
    region.GetDensity().ReplaceDependenceFunc(nullptr);
    region.SetHeatCapacity(4000.0);
    region.SetFluidType(FLUID_REGION_GAS);
    region.SetMolecularMass(4.0);
    region.SetGasHeatCapacity(5193.0);
    region.SetCharacteristicEnergy(10.22);
    region.SetCollisionDiameter(2.551);
    region.SetMonatomic(1);
    region.SetRelativeHumidity(30.0);
    region.SetInitialTemperature(310.0);
    const Bytes newest =
        Cat({NewClass("CProps_RGN", 3), NewClass("CModelProps", 0), RegionFields(3)});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&region); }), newest);
    const ObjRefHolder<CProps_RGN> read = ReadProps<CProps_RGN>(newest);
    ASSERT_TRUE(read);
    // For a gas this leaves out viscosity, density and liquid heat capacity. Their reading is
    // covered by the schema 3 pass of the previous test.
    EXPECT_TRUE(read->IsEqual(region));

    const struct
    {
        const char* name;
        // In the case without a base tag, the zero byte and the lowest byte of 1e-3, which is FC,
        // are read as the little-endian word FC00. Its top bit marks a reference to a known class,
        // number 7C00, far beyond anything loaded so far, hence a bad index.
        Bytes bytes;
        // The causes are told apart, so an archive that is too new is not reported as a damaged
        // one.
        int cause;
    } errors[] = {
        {"schema 4", Cat({NewClass("CProps_RGN", 4), NewClass("CModelProps", 0), RegionFields(3)}),
         CArchiveException::badSchema},
        {"schema 0 without its base-class tag: the first bytes read as a tag",
         Cat({NewClass("CProps_RGN", 0), RegionFields(0)}), CArchiveException::badIndex},
        {"cut short", Cat({NewClass("CProps_RGN", 3), NewClass("CModelProps", 0), Byte(0)}),
         CArchiveException::endOfFile},
    };
    for (const auto& c : errors)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CProps_RGN>(c.bytes), c.cause);
    }
}

TEST(CProps_RGNTest, MaxTableSizeAndDialogs)
{
    CProps_RGN region;
    // With the density table gone and the viscosity constant no function is left, and the size
    // reported is 1, not 0.
    region.GetDensity().ReplaceDependenceFunc(nullptr);
    EXPECT_EQ(region.GetMaxTableSize(), 1);

    CFakePropsDialogs dialogs;
    // Declared after the dialogs object, so the registration is undone before that object is
    // destroyed.
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    EXPECT_TRUE(region.EditPropertiesDialog(nullptr, nullptr, nullptr));
    // The dialog receives the region itself and not a copy, so its edits would apply directly.
    EXPECT_EQ(dialogs.m_pProps, &region);
    EXPECT_EQ(region.CreatePropertiesDialog(nullptr, nullptr, nullptr), dialogs.m_pWindow);
}
} // namespace
