// CProps_CPL: defaults, copies, equality, the coolant table, the plate made from an older
// liquid-cooled block, and the archive form (hand-built bytes) with its errors.
#include "model/props/CProps_CPL.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/KindTestSupport.h"

#include "foundation/TPoint3D.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;
using namespace kind_test;

TEST(CProps_CPLTest, DefaultsAndCopies)
{
    // The plate comes from the kind table, so the downcast also proves that PROPS_CPL is mapped to
    // this class.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_CPL));
    auto* plate = DynamicDowncast<CProps_CPL>(made.Get());
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetThermalResistivity(), 0.0008);
    EXPECT_EQ(plate->GetCoolantDensity(), 1000.0);
    EXPECT_EQ(plate->GetCoolantHeatCapacity(), 4200.0);
    EXPECT_EQ(plate->GetCoolantFlowRate(), 0.00012618);
    EXPECT_EQ(plate->GetCoolantTemperature(), 293.15);
    EXPECT_EQ(plate->GetCoolant(), COOLANT_WATER);
    EXPECT_TRUE(plate->HasPropertiesDialog());

    // Two values leave their defaults before copying. Otherwise a Clone or CopyFrom that carried
    // nothing over would still compare equal.
    plate->SetCoolant(COOLANT_GLYCOL);
    plate->SetCoolantFlowRate(1e-3);
    const ObjRefHolder<CModelProps> clone(plate->Clone());
    EXPECT_TRUE(clone->IsEqual(*plate));
    CProps_CPL copy;
    copy.CopyFrom(*plate);
    EXPECT_TRUE(copy.IsEqual(*plate));
    // Resetting must undo both changes above and bring the plate back to what the constructor
    // gives.
    plate->SetDefaults(nullptr);
    EXPECT_TRUE(plate->IsEqual(CProps_CPL()));
}

TEST(CProps_CPLTest, Equality)
{
    using Change = void (*)(CProps_CPL&);
    // One change for each stored value, so a field missing from the comparison is caught by its
    // own entry.
    const Change changes[] = {
        [](CProps_CPL& p) { p.SetThermalResistivity(0.001); },
        [](CProps_CPL& p) { p.SetCoolantDensity(1100); },
        [](CProps_CPL& p) { p.SetCoolantHeatCapacity(2400); },
        [](CProps_CPL& p) { p.SetCoolantFlowRate(2e-4); },
        [](CProps_CPL& p) { p.SetCoolantTemperature(300); },
        [](CProps_CPL& p) { p.SetCoolant(COOLANT_CUSTOM); },
    };
    for (const Change change : changes)
    {
        CProps_CPL changed;
        change(changed);
        EXPECT_FALSE(CProps_CPL().IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(CProps_CPL()));
    }
}

TEST(CProps_CPLTest, CoolantProperties)
{
    // Water and glycol have fixed properties. COOLANT_CUSTOM and the unknown code 7 have none, and
    // for them the function must leave the caller's values as they were.
    const struct
    {
        int coolant;
        double density;
        double heatCapacity;
    } cases[] = {
        {COOLANT_WATER, 1000.0, 4200.0},
        {COOLANT_GLYCOL, 1100.0, 2400.0},
        {COOLANT_CUSTOM, -1.0, -2.0},
        {7, -1.0, -2.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.coolant);
        // The starting values are impossible as properties and differ from each other, so an
        // untouched output can be told from one that was zeroed or swapped.
        double density = -1.0;
        double heatCapacity = -2.0;
        CProps_CPL::GetCoolantProperties(c.coolant, density, heatCapacity);
        EXPECT_EQ(density, c.density);
        EXPECT_EQ(heatCapacity, c.heatCapacity);
    }
}

TEST(CProps_CPLTest, MadeFromACooledBlock)
{
    // The block's fifth argument times its largest face gives the plate's resistivity. For 0.1 ×
    // 0.2 × 0.01 the faces are 0.02, 0.002 and 0.001, so the result is 0.5 × 0.02 = 0.01. The thin
    // side lies along z, x and y in turn, so that each pair of axes supplies the largest face
    // once.
    const struct
    {
        TPoint3D size;
        double largestFace;
    } cases[] = {
        {{0.1, 0.2, 0.01}, 0.02},
        {{0.01, 0.2, 0.3}, 0.06},
        {{0.4, 0.01, 0.3}, 0.12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.largestFace);
        CProps_CPL plate;
        plate.InitFromCooledBlock(900.0, 3000.0, 2e-4, 290.0, 0.5, c.size);
        // The block brings its own coolant values, so the plate must be marked custom and keep
        // them instead of taking those of a listed coolant.
        EXPECT_EQ(plate.GetCoolant(), COOLANT_CUSTOM);
        EXPECT_EQ(plate.GetCoolantDensity(), 900.0);
        EXPECT_EQ(plate.GetCoolantHeatCapacity(), 3000.0);
        EXPECT_EQ(plate.GetCoolantFlowRate(), 2e-4);
        EXPECT_EQ(plate.GetCoolantTemperature(), 290.0);
        EXPECT_DOUBLE_EQ(plate.GetThermalResistivity(), 0.5 * c.largestFace);
    }
}

TEST(CProps_CPLTest, ArchiveForm)
{
    // The schema and the base class name are the only parts that vary; the values stay the same,
    // so a read failure below can only come from the header. The order is resistivity, density,
    // heat capacity, flow rate, temperature, and last the coolant code, where 1 is glycol.
    const auto bytes = [](std::uint16_t schema, const char* base)
    {
        return Cat({NewClass("CProps_CPL", schema), NewClass(base, 0), Dbl(0.001), Dbl(1100.0),
                    Dbl(2400.0), Dbl(3e-4), Dbl(280.0), Int(1)});
    };
    CProps_CPL plate;
    plate.SetThermalResistivity(0.001);
    plate.SetCoolantDensity(1100.0);
    plate.SetCoolantHeatCapacity(2400.0);
    plate.SetCoolantFlowRate(3e-4);
    plate.SetCoolantTemperature(280.0);
    plate.SetCoolant(COOLANT_GLYCOL);
    EXPECT_EQ(StoreProps(plate), bytes(0, "CModelProps"));
    const ObjRefHolder<CProps_CPL> read = ReadProps<CProps_CPL>(bytes(0, "CModelProps"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(plate));

    // Schema 0 is the only form written, so 1 is already too new. A base tag naming another props
    // class is refused even though the values after it are well formed.
    EXPECT_EQ(ReadFailure<CProps_CPL>(bytes(1, "CModelProps")), CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_CPL>(bytes(0, "CProps_HSx")), CArchiveException::badClass);
}
} // namespace
