// CProps_PLT: defaults, accessors and parameters, equality, copies and copies for solver
// pieces (turned plates exchange their sides), the description, every archive form
// (hand-built bytes) and its errors, and the property dialogs.
#include "model/props/CProps_PLT.h"

#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FakePropsDialogs.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace
{
using kind_test::ConstantHeatSourceFields;
using kind_test::ReadProps;
using namespace props_bytes;
using func_points::MakeFunc;
using func_points::Points;
using func_points::TPoint;

// Unequal to itself, which the equality test relies on.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CProps_PLTTest, Defaults)
{
    const ObjRefHolder<CModelProps> props(CreateModelProps(PROPS_PLT));
    const auto* plate = DynamicDowncast<CProps_PLT>(props.Get());
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetTypeCode(), PROPS_PLT);
    EXPECT_EQ(plate->GetType(), SOLID_CONDUCTING);
    EXPECT_EQ(plate->GetThickness(), 0.001);
    EXPECT_EQ(plate->GetFixedTemperature().GetIndependentValue(), 293.15);
    EXPECT_FALSE(plate->GetFixedTemperature().IsDependent());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(plate->GetConductivity(axis), 167.473);
    EXPECT_EQ(plate->GetCoolantTemperature(), 293.15);
    EXPECT_EQ(plate->GetCoolingResistance(), 0.05);
    EXPECT_EQ(plate->GetCoolantFlowRate(), 5e-6);
    EXPECT_EQ(plate->GetRoughnessPlus(), 0.001);
    EXPECT_EQ(plate->GetRoughnessMinus(), 0.001);
    EXPECT_EQ(plate->GetEmissivityPlus(), 0.9);
    EXPECT_EQ(plate->GetEmissivityMinus(), 0.9);
    EXPECT_EQ(plate->GetEmissivityEnabled(), 1);
    EXPECT_EQ(plate->GetSolarAbsorptivity(), 0.9);
    // A new plate already owns a heat source, a planar one equal to a default-constructed
    // CProps_HS2.
    EXPECT_EQ(plate->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS2));
    EXPECT_TRUE(plate->GetHeatSource().IsEqual(CProps_HS2()));
    EXPECT_TRUE(plate->IsConducting());
    EXPECT_TRUE(plate->HasPropertiesDialog());
    // No table is in use in the plate or its heat source, and the size is then 1, not 0.
    EXPECT_EQ(plate->GetMaxTableSize(), 1);
}

TEST(CProps_PLTTest, DefaultsFollowTheApplicationSettings)
{
    CDocDefaultsFake defaults;
    defaults.m_solidConductivity = 3.0;
    defaults.m_emissivity = 0.2;
    defaults.m_solarAbsorptivity = 0.3;
    // Has to precede the plate, whose constructor takes the three values. One conductivity serves
    // the axes and one emissivity serves both sides.
    const TScopedRegistration<const IDefaultDocSettings> registration(defaults);
    CProps_PLT plate;
    EXPECT_EQ(plate.GetConductivity(2), 3.0);
    EXPECT_EQ(plate.GetEmissivityPlus(), 0.2);
    EXPECT_EQ(plate.GetEmissivityMinus(), 0.2);
    EXPECT_EQ(plate.GetSolarAbsorptivity(), 0.3);

    plate.SetThickness(0.5);
    // The heat source is a separate object owned by the plate, so SetDefaults must reset it too
    // and not only the plate's own members.
    plate.GetHeatSource().SetPower(3.0);
    plate.SetDefaults(nullptr);
    EXPECT_EQ(plate.GetThickness(), 0.001);
    EXPECT_TRUE(plate.GetHeatSource().IsEqual(CProps_HS2()));
}

TEST(CProps_PLTTest, Accessors)
{
    CProps_PLT plate;
    TObjRef<IScalarProp> scalar;
    ASSERT_TRUE(plate.GetThicknessProp(scalar));
    // Writes through to the plate: the accessor refers to the member and holds no copy.
    scalar->Set(0.002);
    EXPECT_EQ(plate.GetThickness(), 0.002);
    EXPECT_TRUE(HasThicknessProp(plate));
    ASSERT_TRUE(plate.GetSolarAbsorptivityProp(scalar));
    EXPECT_EQ(scalar->Get(), 0.9);
    EXPECT_FALSE(plate.GetTemperatureProp(scalar));
    EXPECT_FALSE(plate.GetDensityProp(scalar));

    // Side 0 is the − side, side 1 the + side.
    TObjRef<ISurfaceProp> surface;
    ASSERT_TRUE(plate.GetEmissivityProp(surface));
    // The second argument picks the side. Different values show that the two sides are stored
    // apart, unlike a material with a single emissivity.
    surface->Set(0, 0, 0.1);
    surface->Set(0, 1, 0.2);
    EXPECT_EQ(plate.GetEmissivityMinus(), 0.1);
    EXPECT_EQ(plate.GetEmissivityPlus(), 0.2);
    plate.DisableEmissivity();
    EXPECT_EQ(plate.GetEmissivityEnabled(), 0);
    EXPECT_FALSE(plate.GetEmissivityProp(surface));
    // A refused request also empties the holder, which still had the property obtained above.
    EXPECT_FALSE(surface);

    // The through-plane component decides whether the conductivity is zero.
    plate.SetConductivity(0, 0, 1);
    EXPECT_FALSE(plate.IsConductivityZero());
    // In-plane values of 5 do not help: with 0 through the plate the conductivity counts as zero.
    // The case before is the reverse, (0, 0, 1), and does not count as zero.
    plate.SetConductivity(5, 5, 0);
    EXPECT_TRUE(plate.IsConductivityZero());
    // A zero conductivity does not make the plate non-conducting; the type set on it is still the
    // conducting one.
    EXPECT_TRUE(plate.IsConducting());
    TObjRef<IScalarPropConst> conductivity;
    EXPECT_TRUE(static_cast<const CProps_PLT&>(plate).GetConductivityProp(conductivity, true));
    // The scalar handed out is the in-plane 5, not the 0 through the plate that decided the zero
    // test.
    EXPECT_EQ(conductivity->Get(), 5.0);

    // The heat source member exists for each type, but it is offered, as power or as an object,
    // only for a conducting plate. The other two types refuse both requests.
    for (const int type : {SOLID_FIXED_TEMPERATURE, SOLID_CONDUCTING, SOLID_COLD_PLATE})
    {
        SCOPED_TRACE(type);
        plate.SetType(type);
        EXPECT_EQ(HasHeatPowerProp(plate), type == SOLID_CONDUCTING);
        ObjRefHolder<CProps_HSx> heatSource;
        EXPECT_EQ(plate.GetHeatSourceProps(heatSource), type == SOLID_CONDUCTING);
    }
}

TEST(CProps_PLTTest, Parameters)
{
    CProps_PLT plate;
    // Three different roles for the numbers: x will be changed to 2, y must stay at 1, and z must
    // keep its 3 when a bad value is refused.
    plate.SetConductivity(1, 1, 3);
    EXPECT_TRUE(plate.IsParamSupported(11));
    EXPECT_TRUE(plate.SetParamValue(10, 2));
    EXPECT_EQ(plate.GetConductivity(0), 2.0);
    // Setting x through a parameter leaves y alone. Reading an archive is different: there y is
    // made equal to x.
    EXPECT_EQ(plate.GetConductivity(1), 1.0);
    // A negative conductivity is refused and the stored value stays as it was.
    EXPECT_FALSE(plate.SetParamValue(12, -1));
    EXPECT_EQ(plate.GetConductivity(2), 3.0);
    // Parameter 7 passes through the plate to the power of its heat source and can be read back
    // the same way.
    EXPECT_TRUE(plate.SetParamValue(7, 8.0));
    double power = 0.0;
    EXPECT_TRUE(plate.GetParamValue(7, power));
    EXPECT_EQ(power, 8.0);
}

/// A plate with a value in every member that differs from its default.
CProps_PLT MakeFilledPlate()
{
    CProps_PLT plate;
    plate.SetThickness(0.002);
    // Adds a table and leaves the constant at its default 293.15, so both appear when this plate
    // is stored.
    plate.GetFixedTemperature().SetDependenceFunc(MakeFunc({{0, 300}, {10, 310}}).Get());
    // This form takes x, y and z together; the two-argument form used elsewhere takes an axis and
    // a value.
    plate.SetConductivity(4.0, 4.0, 0.5);
    plate.SetCoolantTemperature(280.0);
    plate.SetCoolingResistance(0.2);
    plate.SetCoolantFlowRate(3e-6);
    // The + and − sides get different roughness here and different emissivity below, so an
    // exchange of sides can be seen in the clone tests.
    plate.SetRoughnessPlus(1e-4);
    plate.SetRoughnessMinus(2e-4);
    plate.SetEmissivityPlus(0.8);
    plate.SetEmissivityMinus(0.6);
    plate.SetSolarAbsorptivity(0.4);
    // An even number keeps the share easy to check: a piece with the fraction 0.5 must get 1.0.
    plate.GetHeatSource().SetPower(2.0);
    return plate;
}

TEST(CProps_PLTTest, Equality)
{
    using Change = void (*)(CProps_PLT&);
    // Each case changes one member of the filled plate. Radiation off touches the switch but
    // neither emissivity, and the fixed temperature case stops using the table without removing
    // it, so both flags must be compared.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"type", [](CProps_PLT& p) { p.SetType(SOLID_COLD_PLATE); }},
        {"thickness", [](CProps_PLT& p) { p.SetThickness(0.003); }},
        {"conductivity z", [](CProps_PLT& p) { p.SetConductivity(2, 0.6); }},
        {"coolant temperature", [](CProps_PLT& p) { p.SetCoolantTemperature(281); }},
        {"cooling resistance", [](CProps_PLT& p) { p.SetCoolingResistance(0.3); }},
        {"coolant flow rate", [](CProps_PLT& p) { p.SetCoolantFlowRate(1e-6); }},
        {"roughness +", [](CProps_PLT& p) { p.SetRoughnessPlus(1); }},
        {"roughness −", [](CProps_PLT& p) { p.SetRoughnessMinus(1); }},
        {"emissivity +", [](CProps_PLT& p) { p.SetEmissivityPlus(0.1); }},
        {"emissivity −", [](CProps_PLT& p) { p.SetEmissivityMinus(0.1); }},
        {"radiation off", [](CProps_PLT& p) { p.SetEmissivityEnabled(0); }},
        {"solar absorptivity", [](CProps_PLT& p) { p.SetSolarAbsorptivity(0.5); }},
        {"fixed temperature", [](CProps_PLT& p) { p.GetFixedTemperature().SetDependent(false); }},
        {"heat source", [](CProps_PLT& p) { p.GetHeatSource().SetPower(2.5); }},
    };
    const CProps_PLT reference = MakeFilledPlate();
    // Two plates built separately have their own tables and heat sources, so equality has to
    // compare their contents and not their addresses.
    EXPECT_TRUE(reference.IsEqual(MakeFilledPlate()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_PLT changed = MakeFilledPlate();
        c.change(changed);
        EXPECT_FALSE(reference.IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(reference));
    }
    CProps_PLT withNaN = MakeFilledPlate();
    withNaN.SetRoughnessPlus(kNaN);
    // Even the same object is unequal once a member is NaN, so the comparison may not return early
    // on equal addresses.
    EXPECT_FALSE(withNaN.IsEqual(withNaN));
}

TEST(CProps_PLTTest, Copies)
{
    const CProps_PLT source = MakeFilledPlate();
    const ObjRefHolder<CModelProps> clone(source.Clone());
    const auto* plate = DynamicDowncast<CProps_PLT>(clone.Get());
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->IsEqual(source));
    // The clone has its own heat source; sharing it would let a change of power in one plate reach
    // the other.
    EXPECT_NE(&plate->GetHeatSource(), &source.GetHeatSource());
    EXPECT_EQ(plate->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS2));

    CProps_PLT target;
    // Remembered to show that CopyFrom copies into the heat source the target already has. A
    // reference taken before the copy therefore still points to the plate's heat source
    // afterwards.
    const CProps_HSx* own = &target.GetHeatSource();
    target.CopyFrom(source);
    EXPECT_TRUE(target.IsEqual(source));
    EXPECT_EQ(&target.GetHeatSource(), own);
}

TEST(CProps_PLTTest, CloneTransformedTurnsAndExchangesSides)
{
    // The plate starts with x 4, y 1 and z 0.5, its normal along +z. A quarter turn about z
    // exchanges x and y, giving 1, 4, 0.5; one about x exchanges y and z, giving 4, 0.5, 1. The
    // sides are exchanged when the turned normal points along a negative axis: one quarter turn
    // about x leads to -y and exchanges them, three lead to +y and do not.
    const struct
    {
        const char* name;
        TAxesOrientation orientation;
        // Expected conductivities along x, y and z after the turn.
        double k[3];
        bool sidesExchanged;
    } cases[] = {
        {"identity", {}, {4, 1, 0.5}, false},
        {"quarter turn about z", TAxesOrientation::QuarterTurn(2, 1), {1, 4, 0.5}, false},
        {"quarter turn about x: normal along -y",
         TAxesOrientation::QuarterTurn(0, 1),
         {4, 0.5, 1},
         true},
        {"quarter turn about x backwards: normal along +y",
         TAxesOrientation::QuarterTurn(0, 3),
         {4, 0.5, 1},
         false},
        {"half turn about y: normal along -z",
         TAxesOrientation::QuarterTurn(1, 2),
         {4, 1, 0.5},
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no turn can influence the next.
        CProps_PLT plate = MakeFilledPlate();
        plate.SetConductivity(1, 1); // unequal in-plane values show the x and y exchange
        ObjRefHolder<CModelProps> piece;
        ASSERT_TRUE(
            plate.CloneTransformed(nullptr, CTransform(TPoint3D{}, c.orientation), 0.5, piece));
        const auto* clone = DynamicDowncast<CProps_PLT>(piece.Get());
        ASSERT_NE(clone, nullptr);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(clone->GetConductivity(axis), c.k[axis]) << "axis " << axis;
        // Roughness and emissivity have to move together: with the sides exchanged, the + side
        // gets the former − values 2e-4 and 0.6.
        EXPECT_EQ(clone->GetRoughnessPlus(), c.sidesExchanged ? 2e-4 : 1e-4);
        EXPECT_EQ(clone->GetRoughnessMinus(), c.sidesExchanged ? 1e-4 : 2e-4);
        EXPECT_EQ(clone->GetEmissivityPlus(), c.sidesExchanged ? 0.6 : 0.8);
        EXPECT_EQ(clone->GetEmissivityMinus(), c.sidesExchanged ? 0.8 : 0.6);
        // Half of the plate's power of 2, since the piece gets the fraction 0.5. Conductivities
        // and surface values are not scaled.
        EXPECT_EQ(clone->GetHeatSource().GetPowerInUse().GetIndependentValue(), 1.0);
        EXPECT_EQ(clone->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS2));
        // The turn and the scaling are applied to the copy, so one plate can be cut into several
        // pieces.
        EXPECT_EQ(plate.GetRoughnessPlus(), 1e-4) << "the plate is unchanged";
    }
}

TEST(CProps_PLTTest, Description)
{
    CProps_PLT plate;
    // The material is recognised from the default conductivity 167.473, as a plate has no density
    // or specific heat to compare.
    EXPECT_EQ(plate.GetDescription(), "Aluminum 6061-T6") << "density and specific heat unused";
    // Changing x alone is enough to lose the name, although y and z still match.
    plate.SetConductivity(0, 5000.0);
    EXPECT_EQ(plate.GetDescription(), "");
    plate.SetType(SOLID_FIXED_TEMPERATURE);
    // Restores the conductivity that gave the name before, so the empty text now comes from the
    // type alone.
    plate.SetConductivity(0, 167.473);
    EXPECT_EQ(plate.GetDescription(), "");
}

TEST(CProps_PLTTest, MaxTableSize)
{
    CProps_PLT plate;
    plate.GetFixedTemperature().SetDependenceFunc(MakeFunc({{0, 1}, {1, 2}}).Get());
    EXPECT_EQ(plate.GetMaxTableSize(), 2);
    // The result is the largest table, not the sum: two points in the fixed temperature and three
    // in the heat source give 3, not 5.
    plate.GetHeatSource().GetTemperaturePower().SetDependenceFunc(
        MakeFunc({{0, 1}, {1, 2}, {2, 3}}).Get());
    EXPECT_EQ(plate.GetMaxTableSize(), 3);
}

/// The fields of a stored plate after its base-class tag; the heat source of schema 7 is a
/// planar source of 5 W whose base class is class 3 of the archive.
Bytes PlateFields(unsigned int schema)
{
    Bytes bytes;
    const auto add = [&bytes](std::initializer_list<Bytes> parts)
    {
        for (const Bytes& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
    };
    // The form of a number that may depend on a table: up to schema 1 a bare value, later a flag
    // (0 for constant), the value, and a null in place of the table.
    const auto constant = [schema](double value) {
        return schema <= 1 ? Dbl(value) : Cat({Byte(0), Dbl(value), Null()});
    };
    // These fields come first in each schema. The y conductivity is 2, unlike x, so the reading
    // test can see that it is replaced by x.
    add({Dbl(0.002), Int(SOLID_CONDUCTING), constant(300.0), Dbl(1.0), Dbl(2.0), Dbl(3.0)});
    // Up to schema 6 the power is stored in the plate itself. From schema 2 on it carries a flag
    // and a table of two points, which is why it reads back as time-dependent in schemas 2 to 5.
    if (schema <= 6)
        add({schema <= 1 ? Dbl(7.0)
                         : Cat({Byte(1), Dbl(7.0), NewClass("CPieceLinearFunc", 0),
                                PointBytes({{0, 7}, {1, 8}})})});
    if (schema >= 3)
        add({Dbl(280.0), Dbl(0.2)});
    // Newer fields are inserted among the old ones, not appended: the flow rate stands before the
    // emissivities. The order of these steps is therefore part of the format.
    if (schema >= 5)
        add({Dbl(3e-6)});
    // Emissivity comes before roughness, and in each pair the + side before the − side.
    add({Dbl(0.8), Dbl(0.6), Dbl(1e-4), Dbl(2e-4)});
    if (schema >= 1)
        add({Int(0)});
    if (schema >= 4)
        add({Dbl(0.4)});
    // Schema 6 adds 8.0 as the power over temperature, while the 7.0 written earlier remains the
    // power over time.
    if (schema == 6)
        add({Byte(2), Byte(0), Dbl(8.0), Null(), Null(), Null(), Dbl(0.0), Int(0), Byte(0)});
    // From schema 7 the heat source is a whole object with its own class tags. Entry 1 is the
    // plate class, 2 the plate and 3 CModelProps, so the heat source's base class is a reference
    // to 3 and not a new class.
    if (schema >= 7)
        add({NewClass("CProps_HS2", 1), NewClass("CProps_HSx", 5), OldClass(3),
             ConstantHeatSourceFields(5.0)});
    return bytes;
}

Bytes PlateBytes(unsigned int schema)
{
    // The base class tag belongs to the form only from schema 2 on; before that the fields follow
    // the plate's class tag directly.
    return Cat({NewClass("CProps_PLT", static_cast<std::uint16_t>(schema)),
                schema >= 2 ? NewClass("CModelProps", 0) : Bytes(), PlateFields(schema)});
}

TEST(CProps_PLTTest, EveryStoredSchema)
{
    // A column shows the default until the schema that first stores it: coolant temperature from
    // 3, flow rate from 5, the radiation switch from 1, solar absorptivity from 4. Up to schema 5
    // the single stored power 7 fills both the time and the temperature power.
    const struct
    {
        unsigned int schema;
        double coolantTemperature;
        double coolantFlowRate;
        int emissivityEnabled;
        double solarAbsorptivity;
        double timePower;
        double temperaturePower;
        int mode;
    } cases[] = {
        {0, 293.15, 5e-6, 1, 0.9, 7.0, 7.0, HEAT_SOURCE_CONSTANT},
        {1, 293.15, 5e-6, 0, 0.9, 7.0, 7.0, HEAT_SOURCE_CONSTANT},
        {2, 293.15, 5e-6, 0, 0.9, 7.0, 7.0, HEAT_SOURCE_TIME},
        {3, 280.0, 5e-6, 0, 0.9, 7.0, 7.0, HEAT_SOURCE_TIME},
        {4, 280.0, 5e-6, 0, 0.4, 7.0, 7.0, HEAT_SOURCE_TIME},
        {5, 280.0, 3e-6, 0, 0.4, 7.0, 7.0, HEAT_SOURCE_TIME},
        {6, 280.0, 3e-6, 0, 0.4, 7.0, 8.0, HEAT_SOURCE_CONSTANT},
        {7, 280.0, 3e-6, 0, 0.4, 5.0, 5.0, HEAT_SOURCE_CONSTANT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "schema " << c.schema);
        const ObjRefHolder<CProps_PLT> plate = ReadProps<CProps_PLT>(PlateBytes(c.schema));
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->GetThickness(), 0.002);
        EXPECT_EQ(plate->GetType(), SOLID_CONDUCTING);
        EXPECT_EQ(plate->GetFixedTemperature().GetIndependentValue(), 300.0);
        EXPECT_EQ(plate->GetConductivity(0), 1.0);
        EXPECT_EQ(plate->GetConductivity(1), 1.0) << "y is set to x";
        EXPECT_EQ(plate->GetConductivity(2), 3.0);
        EXPECT_EQ(plate->GetCoolantTemperature(), c.coolantTemperature);
        // The resistance arrived together with the coolant temperature in schema 3; older plates
        // keep the default 0.05.
        EXPECT_EQ(plate->GetCoolingResistance(), c.schema >= 3 ? 0.2 : 0.05);
        EXPECT_EQ(plate->GetCoolantFlowRate(), c.coolantFlowRate);
        EXPECT_EQ(plate->GetEmissivityPlus(), 0.8);
        EXPECT_EQ(plate->GetEmissivityMinus(), 0.6);
        EXPECT_EQ(plate->GetRoughnessPlus(), 1e-4);
        EXPECT_EQ(plate->GetRoughnessMinus(), 2e-4);
        EXPECT_EQ(plate->GetEmissivityEnabled(), c.emissivityEnabled);
        EXPECT_EQ(plate->GetSolarAbsorptivity(), c.solarAbsorptivity);
        const CProps_HSx& hs = plate->GetHeatSource();
        EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), c.timePower);
        EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), c.temperaturePower);
        // Schemas 0 and 1 store a bare number and give a constant source, 2 to 5 a table and give
        // a time-dependent one. In schemas 6 and 7 the mode is constant again, even though schema
        // 6 still carries the table.
        EXPECT_EQ(hs.GetMode(), c.mode);
    }
}

TEST(CProps_PLTTest, NewestFormBytes)
{
    CProps_PLT plate = MakeFilledPlate();
    plate.SetConductivity(1, 3.0); // stored as it is, set to x when read
    // Differs from the default 1, so the stored Int(0) shows that the switch is really written.
    plate.SetEmissivityEnabled(0);
    // The fixed temperature appears as flag 1, its constant 293.15 and then the table. CModelProps
    // is written in full once, near the start; inside the heat source it is a reference to entry
    // 3.
    const Bytes expected = Cat({NewClass("CProps_PLT", 7),
                                NewClass("CModelProps", 0),
                                Dbl(0.002),
                                Int(SOLID_CONDUCTING),
                                Byte(1),
                                Dbl(293.15),
                                NewClass("CPieceLinearFunc", 0),
                                PointBytes({{0, 300}, {10, 310}}),
                                Dbl(4.0),
                                Dbl(3.0),
                                Dbl(0.5),
                                Dbl(280.0),
                                Dbl(0.2),
                                Dbl(3e-6),
                                Dbl(0.8),
                                Dbl(0.6),
                                Dbl(1e-4),
                                Dbl(2e-4),
                                Int(0),
                                Dbl(0.4),
                                NewClass("CProps_HS2", 1),
                                NewClass("CProps_HSx", 5),
                                OldClass(3),
                                ConstantHeatSourceFields(2.0)});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&plate); }), expected);

    const ObjRefHolder<CProps_PLT> read = ReadProps<CProps_PLT>(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetConductivity(1), 4.0);
    // The bytes hold y as 3 but reading makes it 4, the value of x. The original has to be brought
    // to the same value before the two can be equal.
    plate.SetConductivity(1, 4.0);
    EXPECT_TRUE(read->IsEqual(plate));
}

TEST(CProps_PLTTest, DamagedOrNewerArchives)
{
    // Each case has one fault. Schema 8 is followed by the valid fields of schema 7, so the number
    // alone causes the refusal; the wrong base class uses schema 2, the first with a base tag; the
    // last ends after one number.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"schema 8", Cat({NewClass("CProps_PLT", 8), NewClass("CModelProps", 0), PlateFields(7)}),
         CArchiveException::badSchema},
        {"another base class",
         Cat({NewClass("CProps_PLT", 2), NewClass("CProps_SBL", 14), PlateFields(2)}),
         CArchiveException::badClass},
        {"cut short", Cat({NewClass("CProps_PLT", 5), NewClass("CModelProps", 0), Dbl(1.0)}),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CProps_PLT>(c.bytes), c.cause);
    }
}

TEST(CProps_PLTTest, PropertyDialogs)
{
    CFakeModelDocument document;
    CProps_PLT plate;
    CFakePropsDialogs dialogs;
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    // The state the fake panel hands back on closing; it must arrive in distribute, which starts
    // at 0.
    dialogs.m_nPanelStateOut = 1;
    int distribute = 0;
    EXPECT_TRUE(plate.EditPropertiesDialogAt(nullptr, &document, nullptr, distribute));
    EXPECT_EQ(distribute, 1);
    dialogs.m_bConfirm = false;
    EXPECT_FALSE(plate.EditPropertiesDialogAt(nullptr, &document, nullptr, distribute));
    // The 1 from the confirmed call must not survive: a cancelled dialog resets distribute to 0.
    EXPECT_EQ(distribute, 0);
    // The fake is still set to cancel, so the simpler call reports false as well.
    EXPECT_FALSE(plate.EditPropertiesDialog(nullptr, &document, nullptr));
    EXPECT_FALSE(dialogs.m_bPowerPanel);
    EXPECT_EQ(plate.CreatePropertiesDialog(nullptr, &document, nullptr), dialogs.m_pWindow);
}
} // namespace
