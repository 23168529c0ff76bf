// CProps_SBL: defaults (built-in and the application's), the document's ambient temperature,
// conduction rules, accessors and parameters, equality, copies and copies for solver pieces,
// the description by the closest known solid, every archive form (hand-built bytes) and its
// errors, and the property dialogs.
#include "model/props/CProps_SBL.h"

#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FakePropsDialogs.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using kind_test::ConstantHeatSourceFields;
using kind_test::ReadProps;
using namespace props_bytes;
using func_points::MakeFunc;
using func_points::Points;
using func_points::PointsOf;
using func_points::TPoint;

// Compares unequal to everything, itself included, and a test such as value < 0 lets it through,
// so code that must refuse it needs a check that fails for NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Makes the block through the kind table, so the table's entry for PROPS_SBL is exercised as well
// as the constructor. The cast is unchecked; Defaults confirms the type code, and also that the
// holder ends up with the single reference.
ObjRefHolder<CProps_SBL> NewBlock()
{
    return ObjRefHolder<CProps_SBL>(static_cast<CProps_SBL*>(CreateModelProps(PROPS_SBL)));
}

// No application settings are registered here, so the built-in values show. EveryStoredSchema
// repeats many of these numbers for forms that lack the field, such as 573.15 for the maximum
// temperature before schema 11, so a changed default must be changed in both tests.
TEST(CProps_SBLTest, Defaults)
{
    const ObjRefHolder<CProps_SBL> block = NewBlock();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetTypeCode(), PROPS_SBL);
    EXPECT_EQ(block->GetRefCount(), 1);
    EXPECT_EQ(block->GetType(), SOLID_CONDUCTING);
    EXPECT_EQ(block->GetFixedTemperature().GetIndependentValue(), 293.15);
    EXPECT_FALSE(block->GetFixedTemperature().IsDependent());
    // The three components and the constant of the conductivity table start from one number, so a
    // new block conducts equally along the axes.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(block->GetConductivity(axis), 167.473);
    EXPECT_EQ(block->GetConductivityTable().GetIndependentValue(), 167.473);
    EXPECT_FALSE(block->GetConductivityTable().IsDependent());
    EXPECT_EQ(block->GetInitialTemperature(), 293.15);
    EXPECT_EQ(block->GetDensity().GetIndependentValue(), 2702.31);
    EXPECT_EQ(block->GetHeatCapacity().GetIndependentValue(), 879.265);
    EXPECT_EQ(block->GetCoolantTemperature(), 293.15);
    EXPECT_EQ(block->GetCoolingResistance(), 0.05);
    EXPECT_EQ(block->GetCoolantFlowRate(), 1e-4);
    EXPECT_EQ(block->GetEmissivity(), 0.9);
    EXPECT_EQ(block->GetEmissivityEnabled(), 1);
    EXPECT_EQ(block->GetResistorType(), -1);
    EXPECT_EQ(block->GetResistorOrientation(), 0);
    EXPECT_EQ(block->GetResistanceJB(), 0.0);
    EXPECT_EQ(block->GetResistanceJC(), 0.0);
    EXPECT_EQ(block->GetResistanceJS(), 0.0);
    EXPECT_EQ(block->GetSolarAbsorptivity(), 0.9);
    EXPECT_EQ(block->GetMaxTemperature(), 573.15);
    EXPECT_EQ(block->GetExtraFlag(), 0);
    EXPECT_EQ(block->GetExtraCode(), 27135);
    EXPECT_EQ(block->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
    EXPECT_TRUE(block->GetHeatSource().IsEqual(CProps_HS3()));
    EXPECT_EQ(block->GetHeatSource().GetRefCount(), 1) << "held by the block alone";
    EXPECT_TRUE(block->HasPropertiesDialog());
    EXPECT_EQ(block->GetMaxTableSize(), 1);
}

TEST(CProps_SBLTest, DefaultsFollowTheApplicationSettingsWhenTheyRun)
{
    CDocDefaultsFake defaults;
    defaults.m_solidConductivity = 12.0;
    defaults.m_density = 1000.0;
    defaults.m_heatCapacity = 500.0;
    defaults.m_emissivity = 0.5;
    defaults.m_solarAbsorptivity = 0.25;
    // Must come before NewBlock, because the block reads the settings while it is being made.
    // Registered later, they would have no effect until the next SetDefaults.
    const TScopedRegistration<const IDefaultDocSettings> registration(defaults);

    const ObjRefHolder<CProps_SBL> block = NewBlock();
    // One setting, 12.0, feeds both the components and the constant of the conductivity table.
    EXPECT_EQ(block->GetConductivity(1), 12.0);
    EXPECT_EQ(block->GetConductivityTable().GetIndependentValue(), 12.0);
    EXPECT_EQ(block->GetDensity().GetIndependentValue(), 1000.0);
    EXPECT_EQ(block->GetHeatCapacity().GetIndependentValue(), 500.0);
    EXPECT_EQ(block->GetEmissivity(), 0.5);
    EXPECT_EQ(block->GetSolarAbsorptivity(), 0.25);

    // SetDefaults reads them again, and resets everything else, the heat source included.
    defaults.m_density = 2000.0;
    // From here on the block moves away from its defaults in plain values, in a table and inside
    // the heat source, so that the reset below has something to undo in each of these places.
    block->SetType(SOLID_COLD_PLATE);
    block->SetResistorType(4);
    block->SetExtraCode(1);
    block->GetDensity().SetDependenceFunc(MakeFunc({{300, 1}}).Get());
    block->GetHeatSource().SetPower(10.0);
    block->GetHeatSource().SetMode(HEAT_SOURCE_JOULE);
    block->SetDefaults(nullptr);
    EXPECT_EQ(block->GetType(), SOLID_CONDUCTING);
    EXPECT_EQ(block->GetResistorType(), -1);
    EXPECT_EQ(block->GetExtraCode(), 27135);
    EXPECT_EQ(block->GetDensity().GetIndependentValue(), 2000.0);
    // The table is removed, not just switched off, so a later SetDependent cannot bring the old
    // one back.
    EXPECT_EQ(block->GetDensity().GetFunc(), nullptr);
    EXPECT_TRUE(block->GetHeatSource().IsEqual(CProps_HS3()));
}

TEST(CProps_SBLTest, InitialTemperatureFromTheDocument)
{
    CFakeModelDocument document;
    document.m_globalSettings.m_temperature = 310.0;
    CProps_SBL block;
    block.ApplyDocumentSettings(&document);
    EXPECT_EQ(block.GetInitialTemperature(), 310.0);

    // The document's temperature changes together with the flag. Code that ignored the flag would
    // give 320, so staying at 310 proves that the flag is respected.
    document.m_bHasGlobalSettings = false;
    document.m_globalSettings.m_temperature = 320.0;
    block.ApplyDocumentSettings(&document);
    EXPECT_EQ(block.GetInitialTemperature(), 310.0) << "no global settings: unchanged";
    block.ApplyDocumentSettings(nullptr);
    EXPECT_EQ(block.GetInitialTemperature(), 310.0);
}

// A fixed-temperature block does not conduct even with components of 1 and a table, and a cold
// plate conducts even with zeros. For the conducting type, one non-zero component or a table in
// force is enough.
TEST(CProps_SBLTest, Conduction)
{
    const struct
    {
        const char* name;
        int type;
        double k[3];
        bool tableInForce;
        bool conducting;
        // Looks at the three components and not at the table, so it is not the opposite of
        // conducting: zeros with a table give true for both, and the fixed-temperature row gives
        // false for both.
        bool zero;
    } cases[] = {
        {"fixed temperature", SOLID_FIXED_TEMPERATURE, {1, 1, 1}, true, false, false},
        {"conducting", SOLID_CONDUCTING, {0, 0, 2}, false, true, false},
        {"no conductivity", SOLID_CONDUCTING, {0, 0, 0}, false, false, true},
        {"no conductivity but a table", SOLID_CONDUCTING, {0, 0, 0}, true, true, true},
        {"NaN counts as not 0", SOLID_CONDUCTING, {kNaN, 0, 0}, false, true, false},
        {"cold plate", SOLID_COLD_PLATE, {0, 0, 0}, false, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_SBL block;
        block.SetType(c.type);
        block.SetConductivity(c.k[0], c.k[1], c.k[2]);
        // Setting the table also puts it in force; no SetDependent call is needed.
        if (c.tableInForce)
            block.GetConductivityTable().SetDependenceFunc(MakeFunc({{300, 5}}).Get());
        EXPECT_EQ(block.IsConducting(), c.conducting);
        EXPECT_EQ(block.IsConductivityZero(), c.zero);

        // Only a conducting block loses its radiation to the small-object rule.
        block.DisableEmissivity();
        // A new block starts with this at 1, so a 1 here means that DisableEmissivity left the
        // block alone. A cold plate conducts by IsConducting and so loses its radiation too.
        EXPECT_EQ(block.GetEmissivityEnabled(), c.conducting ? 0 : 1);
    }
}

// Checks which component the accessor picks. The smallest search skips zeros, so {0, 4, 4} gives 4
// and not 0. A tie goes to the later axis in both directions: {0, 4, 4} smallest and {3, 7, 7}
// largest both end on axis 2.
TEST(CProps_SBLTest, ConductivityAccessor)
{
    const struct
    {
        double k[3];
        bool smallest;
        // False when the smallest search finds nothing but zeros. The accessor is still filled, on
        // axis 0, so a caller must look at the answer and not at whether the holder is empty.
        bool found;
        int axis;
    } cases[] = {
        {{0, 4, 4}, true, true, 2},
        {{0, 0, 0}, true, false, 0},
        {{3, 7, 7}, false, true, 2},
        {{9, 7, 3}, false, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.k[0] << ", " << c.k[1] << ", " << c.k[2]
                                          << (c.smallest ? " smallest" : " largest"));
        CProps_SBL block;
        block.SetConductivity(c.k[0], c.k[1], c.k[2]);
        TObjRef<IScalarPropConst> constProp;
        // The cast selects the const overload. Both overloads are held to the same row, so a
        // change to the choice of axis has to be made for both.
        EXPECT_EQ(static_cast<const CProps_SBL&>(block).GetConductivityProp(constProp, c.smallest),
                  c.found);
        ASSERT_TRUE(constProp);
        EXPECT_EQ(constProp->Get(), c.k[c.axis]);
        // The writable accessor is on the chosen component: writing through it shows which.
        TObjRef<IScalarProp> prop;
        EXPECT_EQ(block.GetConductivityProp(prop, c.smallest), c.found);
        ASSERT_TRUE(prop);
        prop->Set(100.0);
        EXPECT_EQ(block.GetConductivity(c.axis), 100.0);
    }
}

// The power and the heat source are offered by the conducting type alone. Blocks of the other
// types still own a heat source, as the SetPower call shows, but do not hand it out through these
// accessors.
TEST(CProps_SBLTest, AccessorsByType)
{
    for (const int type : {SOLID_FIXED_TEMPERATURE, SOLID_CONDUCTING, SOLID_COLD_PLATE})
    {
        SCOPED_TRACE(type);
        CProps_SBL block;
        block.SetType(type);
        block.GetHeatSource().SetPower(4.0);
        const bool conducting = type == SOLID_CONDUCTING;

        TObjRef<IDependentProp> power;
        EXPECT_EQ(block.GetHeatPowerProp(power), conducting);
        EXPECT_EQ(power.Get() == &block.GetHeatSource().GetPowerInUse(), conducting);
        EXPECT_EQ(HasHeatPowerProp(block), conducting);
        // The holder starts with an unrelated heat source, so the null expected for the other two
        // types proves that a refusal empties it and does not leave the old content.
        ObjRefHolder<CProps_HSx> heatSource(new CProps_HS2);
        EXPECT_EQ(block.GetHeatSourceProps(heatSource), conducting);
        EXPECT_EQ(heatSource.Get(), conducting ? &block.GetHeatSource() : nullptr);

        // Accessors every type answers.
        TObjRef<IScalarProp> scalar;
        // The same holder serves both scalar accessors: the second call replaces the first target,
        // so the 0.3 written later goes to the absorptivity and not to the temperature.
        ASSERT_TRUE(block.GetTemperatureProp(scalar));
        scalar->Set(333.0);
        EXPECT_EQ(block.GetInitialTemperature(), 333.0);
        ASSERT_TRUE(block.GetSolarAbsorptivityProp(scalar));
        scalar->Set(0.3);
        EXPECT_EQ(block.GetSolarAbsorptivity(), 0.3);
        // Density and heat capacity can follow a table, so a block refuses to offer them as plain
        // scalars. Callers that need a mass use GetMassDensity instead.
        EXPECT_FALSE(block.GetDensityProp(scalar));
        EXPECT_FALSE(block.GetHeatCapacityProp(scalar));
        EXPECT_FALSE(block.GetThicknessProp(scalar));
        TObjRef<IDependentProp> ambient;
        EXPECT_FALSE(block.GetAmbientTemperatureProp(ambient));
    }
}

TEST(CProps_SBLTest, MassDensityIsTheDensitysConstant)
{
    // No scalar density, yet a block has a mass: its density's constant, also while the
    // solver gets a table.
    CProps_SBL block;
    block.GetDensity().SetIndependentValue(2700.0);
    double density = 0.0;
    ASSERT_TRUE(block.GetMassDensity(density));
    EXPECT_EQ(density, 2700.0);
    // The table's values, 2600 and 2500, both differ from the constant, so a result taken from the
    // table could not pass for 2700.
    block.GetDensity().SetDependenceFunc(MakeFunc({{300, 2600}, {400, 2500}}).Get());
    ASSERT_TRUE(block.GetDensity().SetDependent(true));
    // Cleared so that the 2700 left by the first call cannot satisfy the check if the second one
    // writes nothing.
    density = 0.0;
    ASSERT_TRUE(block.GetMassDensity(density));
    EXPECT_EQ(density, 2700.0);

    // A kind without a density leaves the value alone.
    const ObjRefHolder<CModelProps> plate(CreateModelProps(PROPS_PLT));
    ASSERT_TRUE(plate);
    // A density that no real material has, so a value written despite the refusal would be
    // noticed.
    density = -1.0;
    EXPECT_FALSE(plate->GetMassDensity(density));
    EXPECT_EQ(density, -1.0);
}

TEST(CProps_SBLTest, EmissivityAccessor)
{
    CProps_SBL block;
    TObjRef<ISurfaceProp> surface;
    ASSERT_TRUE(block.GetEmissivityProp(surface));
    // Written with the arguments 0 and 1 and read back with 2 and 0: the block has one emissivity,
    // so the arguments that select a place make no difference.
    surface->Set(0, 1, 0.4);
    EXPECT_EQ(block.GetEmissivity(), 0.4);
    EXPECT_EQ(surface->Get(2, 0), 0.4) << "both sides are the one emissivity";

    // The holder still has the accessor from the first call, which is what makes the emptying
    // visible. Switching radiation off withdraws the accessor without touching the stored
    // emissivity.
    block.SetEmissivityEnabled(0);
    EXPECT_FALSE(block.GetEmissivityProp(surface));
    EXPECT_FALSE(surface) << "the holder is emptied";
    EXPECT_FALSE(HasEmissivityProp(block));
}

// Parameters 10, 11 and 12 are the conductivity along x, y and z, and 7 is the power of the heat
// source.
TEST(CProps_SBLTest, Parameters)
{
    // Writing x to a block with equal components writes all three: {1, 1, 1} becomes {5, 5, 5}.
    // With {1, 2, 3} it changes x alone and gives {5, 2, 3}. A refused value, negative or NaN,
    // must leave all components as they were.
    const struct
    {
        const char* name;
        double before[3];
        int type;
        double value;
        bool accepted;
        double after[3];
    } cases[] = {
        {"x of equal components", {1, 1, 1}, 10, 5, true, {5, 5, 5}},
        {"x of unequal components", {1, 2, 3}, 10, 5, true, {5, 2, 3}},
        {"z", {1, 2, 3}, 12, 4, true, {1, 2, 4}},
        {"negative", {1, 2, 3}, 11, -4, false, {1, 2, 3}},
        {"NaN", {1, 1, 1}, 10, kNaN, false, {1, 1, 1}},
        {"node parameter", {1, 2, 3}, 3, 4, false, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_SBL block;
        block.SetConductivity(c.before[0], c.before[1], c.before[2]);
        EXPECT_EQ(block.SetParamValue(c.type, c.value), c.accepted);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_EQ(block.GetConductivity(axis), c.after[axis]);
            double read = -1.0;
            // Reading works on all three axes, even while IsParamSupported refuses 11 and 12
            // because the components are equal.
            EXPECT_TRUE(block.GetParamValue(10 + axis, read));
            EXPECT_EQ(read, c.after[axis]);
        }
    }

    CProps_SBL block;
    block.SetConductivity(1, 1, 1);
    // With equal components x stands for the whole block, so y and z are not offered. They appear
    // as soon as the components differ, which means the answer can change after a write.
    EXPECT_TRUE(block.IsParamSupported(10));
    EXPECT_FALSE(block.IsParamSupported(11));
    EXPECT_FALSE(block.IsParamSupported(12));
    EXPECT_TRUE(block.IsParamSupported(7));
    EXPECT_FALSE(block.IsParamSupported(8));
    block.SetConductivity(1, 2, 3);
    EXPECT_TRUE(block.IsParamSupported(11));
    EXPECT_TRUE(block.IsParamSupported(12));

    // The power goes to the heat source.
    EXPECT_TRUE(block.SetParamValue(7, 12.5));
    // A plain power goes into both the time and the temperature power, so it holds whichever of
    // the two modes is chosen.
    EXPECT_EQ(block.GetHeatSource().GetTimePower().GetIndependentValue(), 12.5);
    EXPECT_EQ(block.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 12.5);
    CDependentPropImpl table(2.0);
    table.SetDependenceFunc(MakeFunc({{300, 1}, {400, 2}}).Get());
    EXPECT_TRUE(block.SetParamDependent(7, table));
    // Giving parameter 7 a table also switches the heat source to temperature mode, where that
    // table is the power in use. GetParamDependent then returns it complete with its constant.
    EXPECT_EQ(block.GetHeatSource().GetMode(), HEAT_SOURCE_TEMPERATURE);
    CDependentPropImpl read;
    EXPECT_TRUE(block.GetParamDependent(7, read));
    EXPECT_TRUE(read.IsEqual(table));
    EXPECT_FALSE(block.SetParamDependent(10, table)) << "only the power is a dependent value";
    EXPECT_FALSE(block.GetParamDependent(10, read));
    // In Joule mode the power is neither readable nor writable as a parameter, so callers must
    // handle a refusal for 7 as well.
    block.GetHeatSource().SetMode(HEAT_SOURCE_JOULE);
    double value = 0.0;
    EXPECT_FALSE(block.GetParamValue(7, value)) << "Joule heating offers no power";
    EXPECT_FALSE(block.SetParamValue(7, 1.0));
}

TEST(CProps_SBLTest, CylinderPreset)
{
    CProps_SBL block;
    // The density gets a table first, so the preset has to put the constant back in force. Storing
    // 1900 alone would leave the table deciding the density.
    block.GetDensity().SetDependenceFunc(MakeFunc({{300, 1}}).Get());
    block.SetPcbCylinderMaterial();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(block.GetConductivity(axis), 2.0);
    EXPECT_EQ(block.GetDensity().GetIndependentValue(), 1900.0);
    EXPECT_FALSE(block.GetDensity().IsDependent());
    EXPECT_EQ(block.GetHeatCapacity().GetIndependentValue(), 2500.0);
}

/// A block with a value in every member that differs from its default.
CProps_SBL MakeFilledBlock()
{
    CProps_SBL block;
    // This is the default type as well. The emissivity switch and the extra flag also stay at
    // their defaults, so tests that need them different set them themselves.
    block.SetType(SOLID_CONDUCTING);
    block.GetFixedTemperature().SetDependenceFunc(MakeFunc({{0, 300}, {10, 310}}).Get());
    block.SetConductivity(1.0, 2.0, 3.0);
    // Kept apart from the x component of 1.0, because older archives derive one from the other: an
    // 11 read back must come from the table's own field and a 1 from the component.
    block.GetConductivityTable().SetValue(11.0);
    block.SetInitialTemperature(305.0);
    block.GetDensity().SetIndependentValue(1500.0);
    // The constant is left alone and stays at the default 879.265, which is the number
    // NewestFormBytes expects beside this table.
    block.GetHeatCapacity().SetDependenceFunc(MakeFunc({{300, 600}, {400, 650}}).Get());
    block.SetCoolantTemperature(280.0);
    block.SetCoolingResistance(0.2);
    block.SetCoolantFlowRate(3e-4);
    block.SetEmissivity(0.7);
    block.SetResistorType(3);
    block.SetResistorOrientation(-2);
    block.SetResistanceJB(0.5);
    block.SetResistanceJC(0.6);
    block.SetResistanceJS(0.8);
    block.SetSolarAbsorptivity(0.4);
    block.SetMaxTemperature(400.0);
    block.GetHeatSource().SetPower(5.0);
    block.SetExtraCode(42);
    return block;
}

TEST(CProps_SBLTest, Equality)
{
    using Change = void (*)(CProps_SBL&);
    // Each row makes one change to a freshly filled block, so a failing name points at the one
    // comparison that is missing. A new member of the block needs a row here. Some changes are not
    // new numbers: the specific heat row just switches its table off.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"type", [](CProps_SBL& b) { b.SetType(SOLID_COLD_PLATE); }},
        {"conductivity y", [](CProps_SBL& b) { b.SetConductivity(1, 2.5); }},
        {"conductivity table", [](CProps_SBL& b) { b.GetConductivityTable().SetValue(12); }},
        {"initial temperature", [](CProps_SBL& b) { b.SetInitialTemperature(306); }},
        {"coolant temperature", [](CProps_SBL& b) { b.SetCoolantTemperature(281); }},
        {"cooling resistance", [](CProps_SBL& b) { b.SetCoolingResistance(0.3); }},
        {"coolant flow rate", [](CProps_SBL& b) { b.SetCoolantFlowRate(1e-3); }},
        {"resistor type", [](CProps_SBL& b) { b.SetResistorType(4); }},
        {"resistor orientation", [](CProps_SBL& b) { b.SetResistorOrientation(2); }},
        {"resistance JB", [](CProps_SBL& b) { b.SetResistanceJB(1); }},
        {"resistance JC", [](CProps_SBL& b) { b.SetResistanceJC(1); }},
        {"resistance JS", [](CProps_SBL& b) { b.SetResistanceJS(1); }},
        {"solar absorptivity", [](CProps_SBL& b) { b.SetSolarAbsorptivity(0.1); }},
        {"maximum temperature", [](CProps_SBL& b) { b.SetMaxTemperature(401); }},
        {"heat source", [](CProps_SBL& b) { b.GetHeatSource().SetCurrent(1); }},
        {"power", [](CProps_SBL& b) { b.GetHeatSource().SetPower(6); }},
        {"extra flag", [](CProps_SBL& b) { b.SetExtraFlag(1); }},
        {"extra code", [](CProps_SBL& b) { b.SetExtraCode(43); }},
        {"fixed temperature", [](CProps_SBL& b) { b.GetFixedTemperature().SetValue(1); }},
        {"density", [](CProps_SBL& b) { b.GetDensity().SetValue(1501); }},
        {"specific heat", [](CProps_SBL& b) { b.GetHeatCapacity().SetDependent(false); }},
        {"emissivity", [](CProps_SBL& b) { b.SetEmissivity(0.71); }},
        {"radiation off", [](CProps_SBL& b) { b.SetEmissivityEnabled(0); }},
        {"NaN", [](CProps_SBL& b) { b.SetResistanceJS(kNaN); }},
    };
    const CProps_SBL reference = MakeFilledBlock();
    // The two blocks are built separately and have tables of their own, so equality must compare
    // the points of a table and not its address.
    EXPECT_TRUE(reference.IsEqual(MakeFilledBlock()));
    EXPECT_TRUE(reference.IsEqual(reference));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_SBL changed = MakeFilledBlock();
        c.change(changed);
        EXPECT_FALSE(reference.IsEqual(changed));
        // Checked from both sides, since a comparison that ran over the members of one block only
        // in part could give different answers.
        EXPECT_FALSE(changed.IsEqual(reference));
    }
    CProps_SBL withNaN = MakeFilledBlock();
    withNaN.SetCoolantTemperature(kNaN);
    // The block is compared with itself, so IsEqual must not answer true early when both addresses
    // are the same.
    EXPECT_FALSE(withNaN.IsEqual(withNaN)) << "a NaN is never equal";
    EXPECT_FALSE(reference.IsEqual(CProps_HS3()));
}

TEST(CProps_SBLTest, CopiesHaveHeatSourcesOfTheirOwn)
{
    CProps_SBL source = MakeFilledBlock();
    // Makes the flags differ between source and clone. The blocks still compare equal below, so
    // IsEqual ignores these flags too.
    source.SetPropsFlags(1);
    const ObjRefHolder<CModelProps> clone(source.Clone());
    auto* block = DynamicDowncast<CProps_SBL>(clone.Get());
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsEqual(source));
    EXPECT_EQ(block->GetPropsFlags(), 0) << "the props flags are not copied";
    // With a shared heat source, a change of power in the clone would change the source as well.
    EXPECT_NE(&block->GetHeatSource(), &source.GetHeatSource());
    EXPECT_EQ(block->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
    EXPECT_NE(block->GetFixedTemperature().GetFunc(), source.GetFixedTemperature().GetFunc())
        << "tables are cloned";

    CProps_SBL target;
    // Taken before the copy: CopyFrom must fill the heat source the target already has, so a
    // pointer obtained earlier remains good. Clone differs in that it makes a new one.
    CProps_HSx* ownHeatSource = &target.GetHeatSource();
    target.CopyFrom(source);
    EXPECT_TRUE(target.IsEqual(source));
    EXPECT_EQ(&target.GetHeatSource(), ownHeatSource) << "values copied into its own object";

    CProps_SBL untouched;
    untouched.CopyFrom(CProps_HS3(7.0));
    EXPECT_TRUE(untouched.IsEqual(CProps_SBL())) << "another kind copies nothing";
}

// Makes the copy used for a piece of a block: the conductivity is rearranged to the placement's
// axes and the power is cut to the piece's share, while the block itself stays as it was.
TEST(CProps_SBLTest, CloneTransformed)
{
    const struct
    {
        const char* name;
        // A quarter turn about z swaps x and y, so {1, 2, 3} becomes {2, 1, 3}; about x it swaps y
        // and z and gives {1, 3, 2}. Mirroring reverses directions and leaves the conductivities
        // alone. The offset of the placement plays no part.
        TAxesOrientation orientation;
        double k[3];
    } cases[] = {
        {"identity", {}, {1, 2, 3}},
        {"quarter turn about z", TAxesOrientation::QuarterTurn(2, 1), {2, 1, 3}},
        {"quarter turn about x", TAxesOrientation::QuarterTurn(0, 1), {1, 3, 2}},
        {"mirrored", {{{0, -1}, {1, 1}, {2, -1}}}, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_SBL block = MakeFilledBlock();
        // A share of 0.25 scales the powers of the table and not its times: 4 at 0 and 8 at 10
        // become 1 and 2 at the same times. The constant temperature power goes from 5.0 to 1.25.
        block.GetHeatSource().GetTimePower().SetDependenceFunc(MakeFunc({{0, 4}, {10, 8}}).Get());
        ObjRefHolder<CModelProps> piece(new CProps_HS2); // the previous content is released
        const CTransform placement(TPoint3D{1, 2, 3}, c.orientation);
        ASSERT_TRUE(block.CloneTransformed(nullptr, placement, 0.25, piece));
        const auto* clone = DynamicDowncast<CProps_SBL>(piece.Get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetRefCount(), 1);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(clone->GetConductivity(axis), c.k[axis]) << "axis " << axis;
        EXPECT_EQ(clone->GetHeatSource().GetTemperaturePower().GetIndependentValue(), 1.25);
        EXPECT_EQ(PointsOf(clone->GetHeatSource().GetTimePower().GetFunc()),
                  (Points{{0, 1}, {10, 2}}));
        EXPECT_EQ(clone->GetHeatSource().GetRefCount(), 1);
        EXPECT_NE(&clone->GetHeatSource(), &block.GetHeatSource());
        EXPECT_EQ(clone->GetInitialTemperature(), 305.0) << "other values copied";
        EXPECT_EQ(block.GetConductivity(0), 1.0) << "the block is unchanged";
        EXPECT_EQ(block.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 5.0);
    }
}

// A solver piece may hold the block itself only where its copy would be the same, bit for
// bit: the whole block, under a placement that leaves every conductivity where it was.
TEST(CProps_SBLTest, IsSolverCopyUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The answer depends on the values as well as the turn. About z, {1, 2, 3} would become {2, 1,
    // 3} and needs a copy, while {5, 5, 7} comes out the same. A NaN share is not equal to 1, so
    // it needs a copy too.
    const struct
    {
        const char* name;
        TAxesOrientation orientation;
        // The row with -0.0 is why an ordinary comparison is not enough: -0.0 == 0.0 is true, yet
        // the bits differ and the copy would hold a plain zero.
        double k[3];
        double fraction;
        bool unchanged;
    } cases[] = {
        {"identity, whole", {}, {1, 2, 3}, 1.0, true},
        {"identity, a quarter of the power", {}, {1, 2, 3}, 0.25, false},
        {"no share", {}, {1, 2, 3}, nan, false},
        {"turned about z", TAxesOrientation::QuarterTurn(2, 1), {1, 2, 3}, 1.0, false},
        {"turned about z, x and y alike", TAxesOrientation::QuarterTurn(2, 1), {5, 5, 7}, 1.0,
         true},
        {"turned about x", TAxesOrientation::QuarterTurn(0, 1), {1, 2, 2}, 1.0, true},
        {"mirrored", {{{0, -1}, {1, 1}, {2, -1}}}, {1, 2, 3}, 1.0, true},
        {"a negative conductivity becomes its magnitude", {}, {-2, 2, 3}, 1.0, false},
        {"a negative zero is written as zero", {}, {-0.0, 2, 3}, 1.0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_SBL block = MakeFilledBlock();
        block.SetConductivity(c.k[0], c.k[1], c.k[2]);
        const CTransform placement(TPoint3D{1, 2, 3}, c.orientation);
        EXPECT_EQ(block.IsSolverCopyUnchanged(placement, c.fraction), c.unchanged);
        // Rows that need a copy stop here, because the opposite cannot be asserted through
        // IsEqual: a copy that differs just in the sign of a zero could still compare equal.
        if (!c.unchanged)
            continue;
        // The rule must agree with the copy it stands for.
        ObjRefHolder<CModelProps> piece;
        ASSERT_TRUE(block.CloneTransformed(nullptr, placement, c.fraction, piece));
        EXPECT_TRUE(piece->IsEqual(block));
    }
}

// Each step gives another property a table one point longer than the last, so the answer rises
// from 2 to 5 only if that property is looked at. The result is the longest table, not the sum or
// the latest one.
TEST(CProps_SBLTest, MaxTableSize)
{
    CProps_SBL block;
    block.GetDensity().SetDependenceFunc(MakeFunc({{1, 1}, {2, 2}}).Get());
    EXPECT_EQ(block.GetMaxTableSize(), 2);
    block.GetConductivityTable().SetDependenceFunc(MakeFunc({{1, 1}, {2, 2}, {3, 3}}).Get());
    EXPECT_EQ(block.GetMaxTableSize(), 3);
    // The heat source's tables count as well, although they belong to an object of its own.
    block.GetHeatSource().GetTemperaturePower().SetDependenceFunc(
        MakeFunc({{1, 1}, {2, 2}, {3, 3}, {4, 4}}).Get());
    EXPECT_EQ(block.GetMaxTableSize(), 4);
    block.GetFixedTemperature().SetDependenceFunc(
        MakeFunc({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}).Get());
    EXPECT_EQ(block.GetMaxTableSize(), 5);
}

// The default conductivity and density name the alloy. Changing the density alone to 9000 is
// enough to lose the match.
TEST(CProps_SBLTest, Description)
{
    CProps_SBL block;
    EXPECT_EQ(block.GetDescription(), "Aluminum 6061-T6");
    block.GetDensity().SetValue(9000.0);
    EXPECT_EQ(block.GetDescription(), "Unknown");

    // Tables stand in with their largest values.
    block.GetDensity().SetValue(0.0);
    // The constant of 0 and the components of 1 are far from the alloy. The match comes back
    // through the table maxima, 2702.31 and 167.473, which are the block's default values.
    block.GetDensity().SetDependenceFunc(MakeFunc({{300, 2000}, {400, 2702.31}}).Get());
    block.SetConductivity(1, 1, 1);
    block.GetConductivityTable().SetDependenceFunc(MakeFunc({{300, 100}, {400, 167.473}}).Get());
    EXPECT_EQ(block.GetDescription(), "Aluminum 6061-T6");
}

/// The heat source of the stored forms from schema 12 on: a volume source of 5 W, its base
/// class being class 3 of the archive.
Bytes HeatSourceBytes(const char* cls = "CProps_HS3", double power = 5.0)
{
    const Bytes body = ConstantHeatSourceFields(power);
    // Compared as std::string, since == on two char pointers would compare addresses. A plain
    // CProps_HSx is its own class, so its form has one class tag fewer than the kinds derived from
    // it.
    if (std::string(cls) == "CProps_HSx")
        return Cat({NewClass("CProps_HSx", 5), OldClass(3), body});
    return Cat({NewClass(cls, 1), NewClass("CProps_HSx", 5), OldClass(3), body});
}

/// The fields of a stored block after its base-class tag, with the values each form of the
/// schema keeps.
Bytes BlockFields(unsigned int schema, const Bytes& heatSource = HeatSourceBytes())
{
    // The order of the steps below is the order of the fields in the archive. Fields carry no
    // names there, so moving one shifts whatever follows it. The values differ from the block's
    // defaults, apart from the type and the dependence flags, so a skipped field can be told from
    // one that was read.
    Bytes bytes;
    const auto add = [&bytes](std::initializer_list<Bytes> parts)
    {
        for (const Bytes& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
    };
    // Schemas 0 and 1 store a bare number. Later ones store a flag, the number and a table
    // reference, here null because the value is constant.
    const auto constant = [schema](double value) {
        return schema <= 1 ? Dbl(value) : Cat({Byte(0), Dbl(value), Null()});
    };
    add({Int(SOLID_CONDUCTING), constant(300.0), Dbl(1.0), Dbl(2.0), Dbl(3.0)});
    // Forms up to schema 11 keep the power here, as 7.0. From 12 on it is part of the heat source
    // object, which uses 5.0, so the result shows which place it came from.
    if (schema <= 11)
        add({constant(7.0)});
    if (schema >= 2)
        add({Dbl(310.0)});
    // Schema 14 lets density and specific heat follow tables, so each grows from a bare number to
    // flag, number and table reference.
    if (schema >= 14)
        add({Byte(0), Dbl(1500.0), Null(), Byte(0), Dbl(600.0), Null()});
    else
        add({Dbl(1500.0), Dbl(600.0)});
    if (schema >= 3)
        add({Dbl(280.0), Dbl(0.2)});
    if (schema >= 8)
        add({Dbl(3e-4)});
    add({Dbl(0.7)});
    if (schema >= 1)
        add({Int(0)});
    if (schema >= 4)
        add({Byte(0), Dbl(11.0), Null()});
    if (schema >= 5)
        add({Int(3), Int(-2)});
    if (schema >= 6)
        add({Dbl(0.5), Dbl(0.6)});
    if (schema >= 7)
        add({Dbl(0.4)});
    if (schema >= 9)
        add({Dbl(0.8)});
    // Just these two schemas hold this value. Its 8.0 becomes the temperature power, while the 7.0
    // stored earlier in the form remains the time power.
    if (schema == 10 || schema == 11)
        add({Byte(2), Byte(0), Dbl(8.0), Null(), Null(), Null(), Dbl(0.0), Int(0), Byte(1)});
    if (schema >= 11)
        add({Dbl(400.0)});
    if (schema >= 12)
        add({heatSource});
    // The flag is stored as 1 on purpose, because loading is expected to give 0 all the same.
    if (schema >= 13)
        add({Int(1), Int(42)});
    return bytes;
}

/// A whole stored block: its class, the base-class tag from schema 2 on, its fields.
Bytes BlockBytes(unsigned int schema, const Bytes& heatSource = HeatSourceBytes())
{
    return Cat({NewClass("CProps_SBL", static_cast<std::uint16_t>(schema)),
                schema >= 2 ? NewClass("CModelProps", 0) : Bytes(),
                BlockFields(schema, heatSource)});
}

// Drops the given number of bytes from the end. The number must not exceed the size, or the end
// iterator would fall before the start.
Bytes CutShort(const Bytes& bytes, std::size_t missing)
{
    return Bytes(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(missing));
}

TEST(CProps_SBLTest, EveryStoredSchema)
{
    // A row differs from the one above in what its schema adds, and a field not yet stored keeps
    // its default. From 7 to 8 just the flow rate changes, from 1e-4 to 3e-4. A new schema needs a
    // row here and a step in BlockFields.
    const struct
    {
        unsigned int schema;
        double initialTemperature;
        // Just schema 0 expects 1, the default, since it has no such field. The later forms store
        // 0.
        int emissivityEnabled;
        double coolantTemperature;
        double coolingResistance;
        double coolantFlowRate;
        // Before schema 4 this is the x conductivity of 1.0 and not the default of 167.473: a
        // missing table constant is derived from the components.
        double conductivityTable;
        int resistorType;
        int resistorOrientation;
        double resistanceJB;
        double solarAbsorptivity;
        double resistanceJS;
        double maxTemperature;
        // Comes from three places: the single power of 7.0 up to schema 9, the separate value of
        // 8.0 in 10 and 11, and the heat source's 5.0 from 12 on.
        double temperaturePower;
        int mode;
        int extraCode;
    } cases[] = {
        {0, 293.15, 1, 293.15, 0.05, 1e-4, 1.0, -1, 0, 0.0, 0.9, 0.0, 573.15, 7.0, 0, 27135},
        {1, 293.15, 0, 293.15, 0.05, 1e-4, 1.0, -1, 0, 0.0, 0.9, 0.0, 573.15, 7.0, 0, 27135},
        {2, 310.0, 0, 293.15, 0.05, 1e-4, 1.0, -1, 0, 0.0, 0.9, 0.0, 573.15, 7.0, 0, 27135},
        {3, 310.0, 0, 280.0, 0.2, 1e-4, 1.0, -1, 0, 0.0, 0.9, 0.0, 573.15, 7.0, 0, 27135},
        {4, 310.0, 0, 280.0, 0.2, 1e-4, 11.0, -1, 0, 0.0, 0.9, 0.0, 573.15, 7.0, 0, 27135},
        {5, 310.0, 0, 280.0, 0.2, 1e-4, 11.0, 3, -2, 0.0, 0.9, 0.0, 573.15, 7.0, 0, 27135},
        {6, 310.0, 0, 280.0, 0.2, 1e-4, 11.0, 3, -2, 0.5, 0.9, 0.0, 573.15, 7.0, 0, 27135},
        {7, 310.0, 0, 280.0, 0.2, 1e-4, 11.0, 3, -2, 0.5, 0.4, 0.0, 573.15, 7.0, 0, 27135},
        {8, 310.0, 0, 280.0, 0.2, 3e-4, 11.0, 3, -2, 0.5, 0.4, 0.0, 573.15, 7.0, 0, 27135},
        {9, 310.0, 0, 280.0, 0.2, 3e-4, 11.0, 3, -2, 0.5, 0.4, 0.8, 573.15, 7.0, 0, 27135},
        {10, 310.0, 0, 280.0, 0.2, 3e-4, 11.0, 3, -2, 0.5, 0.4, 0.8, 573.15, 8.0, 2, 27135},
        {11, 310.0, 0, 280.0, 0.2, 3e-4, 11.0, 3, -2, 0.5, 0.4, 0.8, 400.0, 8.0, 2, 27135},
        {12, 310.0, 0, 280.0, 0.2, 3e-4, 11.0, 3, -2, 0.5, 0.4, 0.8, 400.0, 5.0, 0, 27135},
        {13, 310.0, 0, 280.0, 0.2, 3e-4, 11.0, 3, -2, 0.5, 0.4, 0.8, 400.0, 5.0, 0, 42},
        {14, 310.0, 0, 280.0, 0.2, 3e-4, 11.0, 3, -2, 0.5, 0.4, 0.8, 400.0, 5.0, 0, 42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "schema " << c.schema);
        const ObjRefHolder<CProps_SBL> block = ReadProps<CProps_SBL>(BlockBytes(c.schema));
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetType(), SOLID_CONDUCTING);
        EXPECT_EQ(block->GetFixedTemperature().GetIndependentValue(), 300.0);
        EXPECT_EQ(block->GetConductivity(2), 3.0);
        EXPECT_EQ(block->GetInitialTemperature(), c.initialTemperature);
        EXPECT_EQ(block->GetDensity().GetIndependentValue(), 1500.0);
        EXPECT_EQ(block->GetHeatCapacity().GetIndependentValue(), 600.0);
        EXPECT_EQ(block->GetCoolantTemperature(), c.coolantTemperature);
        EXPECT_EQ(block->GetCoolingResistance(), c.coolingResistance);
        EXPECT_EQ(block->GetCoolantFlowRate(), c.coolantFlowRate);
        EXPECT_EQ(block->GetEmissivity(), 0.7);
        EXPECT_EQ(block->GetEmissivityEnabled(), c.emissivityEnabled);
        EXPECT_EQ(block->GetConductivityTable().GetIndependentValue(), c.conductivityTable);
        EXPECT_FALSE(block->GetConductivityTable().IsDependent());
        EXPECT_EQ(block->GetResistorType(), c.resistorType);
        EXPECT_EQ(block->GetResistorOrientation(), c.resistorOrientation);
        EXPECT_EQ(block->GetResistanceJB(), c.resistanceJB);
        // Resistance JC arrived in the same schema as JB, so it has no column: a JB of 0.0 means
        // that neither was stored.
        EXPECT_EQ(block->GetResistanceJC(), c.resistanceJB == 0.0 ? 0.0 : 0.6);
        EXPECT_EQ(block->GetSolarAbsorptivity(), c.solarAbsorptivity);
        EXPECT_EQ(block->GetResistanceJS(), c.resistanceJS);
        EXPECT_EQ(block->GetMaxTemperature(), c.maxTemperature);
        const CProps_HSx& hs = block->GetHeatSource();
        // Up to schema 11 the time power is the 7.0 stored early in the form, even in 10 and 11
        // where the temperature power comes from elsewhere.
        EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), c.schema >= 12 ? 5.0 : 7.0);
        EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), c.temperaturePower);
        EXPECT_EQ(hs.GetMode(), c.mode);
        EXPECT_EQ(hs.GetRefCount(), 1);
        EXPECT_EQ(block->GetExtraFlag(), 0) << "never kept";
        EXPECT_EQ(block->GetExtraCode(), c.extraCode);
    }
}

// The newest form byte for byte, with tables, and back.
TEST(CProps_SBLTest, NewestFormBytes)
{
    CProps_SBL block = MakeFilledBlock();
    block.SetExtraFlag(1);
    // Old classes are named by their number in the archive: the block's class is 1, the block 2,
    // CModelProps 3 and the table class 4. Hence the second table is written with OldClass(4) and
    // the heat source's base with OldClass(3). The numbers 293.15 and 879.265 are default
    // constants that stay beside their tables.
    const Bytes expected =
        Cat({NewClass("CProps_SBL", 14), NewClass("CModelProps", 0), Int(SOLID_CONDUCTING),
             // fixed temperature: dependent, table
             Byte(1), Dbl(293.15), NewClass("CPieceLinearFunc", 0),
             PointBytes({{0, 300}, {10, 310}}), Dbl(1.0), Dbl(2.0), Dbl(3.0), Dbl(305.0),
             // density, specific heat (a table)
             Byte(0), Dbl(1500.0), Null(), Byte(1), Dbl(879.265), OldClass(4),
             PointBytes({{300, 600}, {400, 650}}),
             // cold plate, emissivity, conductivity table
             Dbl(280.0), Dbl(0.2), Dbl(3e-4), Dbl(0.7), Int(1), Byte(0), Dbl(11.0), Null(),
             // resistor values, maximum temperature
             Int(3), Int(-2), Dbl(0.5), Dbl(0.6), Dbl(0.4), Dbl(0.8), Dbl(400.0),
             // the heat source as an object
             NewClass("CProps_HS3", 1), NewClass("CProps_HSx", 5), OldClass(3),
             ConstantHeatSourceFields(5.0),
             // extra flag and code
             Int(1), Int(42)});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&block); }), expected);

    const ObjRefHolder<CProps_SBL> read = ReadProps<CProps_SBL>(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetExtraFlag(), 0);
    // The flag reads back as 0, and IsEqual compares it, so the original has to drop its 1 before
    // the two can be equal.
    block.SetExtraFlag(0);
    EXPECT_TRUE(read->IsEqual(block));
    EXPECT_EQ(PointsOf(read->GetHeatCapacity().GetFunc()), (Points{{300, 600}, {400, 650}}));
    EXPECT_EQ(read->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
}

TEST(CProps_SBLTest, StoredHeatSourcesOfAnyClassAndNeverShared)
{
    // A plain heat source and a planar one are accepted in place of the volume source.
    for (const char* cls : {"CProps_HSx", "CProps_HS2"})
    {
        SCOPED_TRACE(cls);
        const ObjRefHolder<CProps_SBL> block =
            ReadProps<CProps_SBL>(BlockBytes(12, HeatSourceBytes(cls, 9)));
        ASSERT_TRUE(block);
        // The object keeps the class it was stored with; it is not turned into the volume source
        // that a new block starts with.
        EXPECT_STREQ(block->GetHeatSource().GetRuntimeClass()->m_lpszClassName, cls);
        EXPECT_EQ(block->GetHeatSource().GetTimePower().GetIndependentValue(), 9.0);
    }

    // A second block naming the first one's heat source (object 5 of the archive: block class
    // 1, block 2, base class 3, heat-source class 4, heat source 5) gets a copy of its own.
    const Bytes bytes = Cat({BlockBytes(14), OldClass(1), OldClass(3), BlockFields(14, Word(5))});
    ObjRefHolder<CProps_SBL> first;
    ObjRefHolder<CProps_SBL> second;
    // Both blocks have to come from one load, because the number 5 refers to an object read
    // earlier from the same archive.
    Load(bytes,
         [&](CArchive& ar)
         {
             first.Assign(static_cast<CProps_SBL*>(ar.ReadObject(RUNTIME_CLASS(CProps_SBL))));
             second.Assign(static_cast<CProps_SBL*>(ar.ReadObject(RUNTIME_CLASS(CProps_SBL))));
         });
    ASSERT_TRUE(first && second);
    EXPECT_NE(&first->GetHeatSource(), &second->GetHeatSource());
    // A count of 1 on both sides shows that the archive's reference was given up once the second
    // block had made its copy.
    EXPECT_EQ(first->GetHeatSource().GetRefCount(), 1);
    EXPECT_EQ(second->GetHeatSource().GetRefCount(), 1);
    EXPECT_TRUE(second->GetHeatSource().IsEqual(first->GetHeatSource()));

    // The null object leaves a block the heat source it has.
    const ObjRefHolder<CProps_SBL> withoutHeatSource =
        ReadProps<CProps_SBL>(BlockBytes(14, Null()));
    ASSERT_TRUE(withoutHeatSource);
    // The block was newly made by the load, so the heat source it already has is the default one.
    EXPECT_TRUE(withoutHeatSource->GetHeatSource().IsEqual(CProps_HS3()));
}

TEST(CProps_SBLTest, EarliestFormKeepsTheInitialTemperature)
{
    CProps_SBL block;
    // Neither the default 293.15 nor the 310 that later forms store, so finding 250 afterwards
    // means that the block's own value survived.
    block.SetInitialTemperature(250.0);
    // The schema-1 form read straight into the block.
    Load(BlockFields(1),
         [&](CArchive& ar)
         {
             // These bytes begin with the fields and have no class tag to supply a schema, so it
             // must be set before Serialize, which decides by it which fields to read.
             ar.SetObjectSchema(1);
             block.Serialize(ar);
         });
    EXPECT_EQ(block.GetInitialTemperature(), 250.0);
    EXPECT_EQ(block.GetFixedTemperature().GetIndependentValue(), 300.0);
    EXPECT_EQ(block.GetConductivityTable().GetIndependentValue(), 1.0)
        << "the conductivity table is the x conductivity";
    EXPECT_EQ(block.GetHeatSource().GetTimePower().GetIndependentValue(), 7.0);
}

TEST(CProps_SBLTest, DamagedOrNewerArchives)
{
    // Each archive has one thing wrong. The first carries valid schema-14 fields under the number
    // 15, and the third holds a complete object that is not a heat source. The last loses 5 bytes,
    // which fall in the extra flag and code at the very end, so everything up to the heat source
    // is intact.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"schema 15",
         Cat({NewClass("CProps_SBL", 15), NewClass("CModelProps", 0), BlockFields(14)}),
         CArchiveException::badSchema},
        {"another base class",
         Cat({NewClass("CProps_SBL", 14), NewClass("CProps_HSx", 5), BlockFields(14)}),
         CArchiveException::badClass},
        {"a heat source of another class",
         BlockBytes(14, Cat({NewClass("CPieceLinearFunc", 0), PointBytes({})})),
         CArchiveException::badClass},
        {"cut short", CutShort(BlockBytes(14), 5), CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CProps_SBL>(c.bytes), c.cause);
    }

    // A form cut short leaves a block read into directly as it was.
    CProps_SBL block = MakeFilledBlock();
    // Losing 20 bytes removes the extra flag and code and reaches into the heat source, so the
    // failure comes after most values have been read.
    EXPECT_THROW(Load(
                     CutShort(Cat({NewClass("CModelProps", 0), BlockFields(14)}), 20),
                     [&](CArchive& ar)
                     {
                         ar.SetObjectSchema(14);
                         block.Serialize(ar);
                     },
                     false),
                 CArchiveException);
    // The stored values differ from the filled block's, for example 310 against 305 for the
    // initial temperature, so even one value taken over before the failure would break the
    // equality.
    EXPECT_TRUE(block.IsEqual(MakeFilledBlock()));
}

TEST(CProps_SBLTest, PropertyDialogs)
{
    CFakeModelDocument document;
    CProps_SBL block;
    int distribute = 1;
    // With no dialogs registered the edit is refused, and the option passed in as 1 comes back as
    // 0. Callers must not expect their own value to survive a refusal.
    EXPECT_FALSE(block.EditPropertiesDialogAt(nullptr, &document, nullptr, distribute))
        << "headless";
    EXPECT_EQ(distribute, 0);
    EXPECT_EQ(block.CreatePropertiesDialog(nullptr, &document, nullptr), nullptr);

    CFakePropsDialogs dialogs;
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    EXPECT_TRUE(block.EditPropertiesDialog(nullptr, &document, nullptr));
    // The plain edit opens without the power panel; the variant that takes the distribute option
    // shows it.
    EXPECT_FALSE(dialogs.m_bPowerPanel);
    EXPECT_EQ(dialogs.m_pDocument, &document);

    // On confirmation the option takes the state the panel returns, whatever went in: 1 in with 0
    // checked gives 0. On cancel the answer is false and the option is 0, even when both the input
    // and the panel say 1.
    const struct
    {
        bool confirm;
        int in;
        int checked;
        bool answer;
        int out;
    } cases[] = {
        {true, 1, 0, true, 0},
        {true, 0, 1, true, 1},
        {false, 1, 1, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.confirm << c.in << c.checked);
        dialogs.m_bConfirm = c.confirm;
        dialogs.m_nPanelStateOut = c.checked;
        distribute = c.in;
        EXPECT_EQ(block.EditPropertiesDialogAt(nullptr, &document, nullptr, distribute), c.answer);
        EXPECT_TRUE(dialogs.m_bPowerPanel);
        EXPECT_EQ(dialogs.m_nPanelStateIn, c.in);
        EXPECT_EQ(distribute, c.out);
        // The dialog is given the block itself and not a copy, so what it changes is changed in
        // the block directly.
        EXPECT_EQ(dialogs.m_pProps, &block);
    }
    EXPECT_EQ(block.CreatePropertiesDialog(nullptr, &document, nullptr), dialogs.m_pWindow);
}
} // namespace
