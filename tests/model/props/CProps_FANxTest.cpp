// CProps_FANx, the fan part of the fan kinds (carried here by enclosure fans): the flow sign,
// the fan parameters, equality of the flow value in force, and the archive forms of the fan
// part from its earliest table form on, with stored directions that are no unit vectors.
#include "model/props/CProps_FANx.h"

#include "model/props/CProps_EFN.h"
#include "model/props/CProps_FAN.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FuncPoints.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using kind_test::ReadProps;
using namespace props_bytes;
using func_points::MakeFunc;
using func_points::TPoint;

// Reads through the base class, so the class record in the bytes picks the type that gets built,
// and the run-time class check confirms it is an enclosure fan before the static cast relies on
// that. The result is a copy, so it stays usable after the holder that owned the read object has
// gone.
CProps_EFN ReadFan(const Bytes& bytes)
{
    const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(bytes);
    EXPECT_TRUE(read);
    EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CProps_EFN));
    return static_cast<const CProps_EFN&>(*read);
}

// The fan part can be built by itself but reports type code -1, so it is no kind of its own. The
// values checked here are also what the archive tests expect for fields an older form does not
// hold, such as slip factor 5.0 and direction (0, 0, 1).
TEST(CProps_FANx, Defaults)
{
    const CProps_FANx fan;
    EXPECT_EQ(fan.GetTypeCode(), -1);
    EXPECT_EQ(fan.Values().m_flowDirection, (TPoint3D{0, 0, 1}));
    EXPECT_EQ(fan.Values().m_dTurbViscosity, 0.0005);
    EXPECT_EQ(fan.Values().m_dTurbIntensity, 0.03);
    EXPECT_EQ(fan.Values().m_dSlipFactor, 5.0);
    EXPECT_EQ(fan.GetDensityRatio(), 1.0);
    EXPECT_TRUE(fan.HasPropertiesDialog());
}

// The class records follow the classes, so the run-time class finds the fan part of either
// kind; the archive keeps the kinds' own class names.
TEST(CProps_FANx, ClassRecordsNameTheTrueBase)
{
    EXPECT_EQ(RUNTIME_CLASS(CProps_FANx)->m_pBaseClass, RUNTIME_CLASS(CModelProps));
    for (const int code : {PROPS_FAN, PROPS_EFN})
    {
        SCOPED_TRACE(code);
        // Each kind is made by its code through the factory, so the test covers the object a
        // caller would really get, and the holder takes it over.
        const ObjRefHolder<CModelProps> made(CreateModelProps(code));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CProps_FANx));
        EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CModelProps)));
        const CModelProps* props = made.Get();
        // The downcast has to reach the middle class of the hierarchy: the object is a FAN or EFN,
        // and the question is whether it has a fan part. A result equal to the original pointer
        // means the same object was found.
        EXPECT_EQ(DynamicDowncast<CProps_FANx>(props), props);
    }
    EXPECT_STREQ(RUNTIME_CLASS(CProps_FAN)->m_lpszClassName, "CProps_FAN");
    EXPECT_STREQ(RUNTIME_CLASS(CProps_EFN)->m_lpszClassName, "CProps_EFN");
    // A null pointer goes through the downcast and comes back null, so a caller may cast first and
    // test afterwards.
    EXPECT_EQ(DynamicDowncast<CProps_FANx>(static_cast<const CModelProps*>(nullptr)), nullptr);
}

// The sign belongs to the flow value in force, which two settings choose. The flow input decides
// first: 1 takes the velocity, 0 goes on to the flow rate, and 2, the restart file, gives 0
// whatever the values are. For a flow rate the second setting picks the constant (0), the fan
// curve (1), the value by temperature (2) or the value by time (3).
TEST(CProps_FANx, FlowSign)
{
    // A curve whose points are all 0 counts as positive, while a constant rate of 0 has sign 0.
    // The two rows "zero flow rate" and "fan curve of zeros" hold this difference fixed. A curve
    // running from -1 to -0.5 gives -1.
    CDependentPropImpl zeroCurve(0.0);
    zeroCurve.SetDependenceFunc(MakeFunc({{0, 0}, {10, 0}}).Get());
    CDependentPropImpl negativeCurve(0.0);
    negativeCurve.SetDependenceFunc(MakeFunc({{0, -1}, {10, -0.5}}).Get());
    // Several rows give a value that is not in force the opposite sign, so that reading the wrong
    // one shows. In "velocity below 0" the velocity is -2 and the flow rate 5, and the answer must
    // be -1; in "by time" the constant is -1, the timed value 4, and the answer 1.
    const struct
    {
        const char* name;
        int flowInput;
        int flowSpec;
        double velocity;
        CDependentPropImpl flowRate;
        double byTemperature;
        double byTime;
        int sign;
    } cases[] = {
        {"velocity below 0", 1, 0, -2.0, CDependentPropImpl(5.0), 0, 0, -1},
        {"velocity 0", 1, 0, 0.0, CDependentPropImpl(5.0), 0, 0, 0},
        {"velocity above 0", 1, 0, 3.0, CDependentPropImpl(-5.0), 0, 0, 1},
        {"constant flow rate", 0, 0, 0.0, CDependentPropImpl(-0.01), 0, 0, -1},
        {"zero flow rate", 0, 0, 0.0, CDependentPropImpl(0.0), 0, 0, 0},
        {"fan curve of zeros", 0, 1, 0.0, zeroCurve, 0, 0, 1},
        {"negative fan curve", 0, 1, 0.0, negativeCurve, 0, 0, -1},
        {"by temperature", 0, 2, 0.0, CDependentPropImpl(1.0), -3.0, 0, -1},
        {"by time", 0, 3, 0.0, CDependentPropImpl(-1.0), 0, 4.0, 1},
        {"restart file", 2, 0, 5.0, CDependentPropImpl(1.0), 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fan for each row keeps the values of one case from reaching the next.
        CProps_EFN fan;
        CProps_FANx::TValues& v = fan.Values();
        // The names cross over here: the member m_nFlowSpec holds the choice between flow rate,
        // velocity and restart file, and m_nFlowType holds how the flow rate is given. Swapping
        // these two lines would compile and test the wrong cases.
        v.m_nFlowSpec = c.flowInput;
        v.m_nFlowType = c.flowSpec;
        v.m_dVelocity = c.velocity;
        v.m_flowDp = c.flowRate;
        v.m_flowT.SetIndependentValue(c.byTemperature);
        v.m_flowTransient.SetIndependentValue(c.byTime);
        EXPECT_EQ(fan.GetFlowSign(), c.sign);
    }
}

// Parameters are addressed by number: 8 is the flow rate, 9 the angular velocity and 62 the inlet
// velocity. Writing some of them also changes which flow value is in force, so a set is more than
// a plain assignment.
TEST(CProps_FANx, Parameters)
{
    CProps_EFN fan;
    // The fan starts with a curve so that the next call has something to displace. Writing
    // parameter 8 gives one constant rate, and that could not take effect while the curve still
    // stood.
    fan.Values().m_flowDp.SetDependenceFunc(MakeFunc({{0, 1}, {10, 0}}).Get());
    EXPECT_TRUE(fan.SetParamValue(8, 0.05));
    EXPECT_FALSE(fan.Values().m_flowDp.IsDependent()) << "the fan curve goes out of force";
    double value = 0.0;
    EXPECT_TRUE(fan.GetParamValue(8, value));
    EXPECT_EQ(value, 0.05);
    EXPECT_TRUE(fan.SetParamValue(9, 300.0));
    EXPECT_EQ(fan.Values().m_dAngularVelocity, 300.0);

    // Parameter 62 switches the flow input along with the value: 2.5 puts the velocity in force,
    // and 0.0 hands control back to the flow rate.
    EXPECT_TRUE(fan.SetParamValue(62, 2.5));
    EXPECT_EQ(fan.Values().m_nFlowSpec, CProps_FANx::FLOW_INPUT_VELOCITY);
    EXPECT_EQ(fan.Values().m_dVelocity, 2.5);
    EXPECT_TRUE(fan.SetParamValue(62, 0.0));
    EXPECT_EQ(fan.Values().m_nFlowSpec, CProps_FANx::FLOW_INPUT_RATE);
    for (const int type : {8, 9, 62})
        EXPECT_TRUE(fan.IsParamSupported(type)) << type;
    // The numbers next to the supported ones must be refused by the query and by the setter alike,
    // so a caller can rely on either answer.
    for (const int type : {7, 10, 63})
    {
        EXPECT_FALSE(fan.IsParamSupported(type)) << type;
        EXPECT_FALSE(fan.SetParamValue(type, 1.0)) << type;
    }
    // Parameter 8 is supported as a plain number, yet the calls that carry a dependent property
    // refuse it in both directions.
    CDependentPropImpl dependent;
    EXPECT_FALSE(fan.GetParamDependent(8, dependent));
    EXPECT_FALSE(fan.SetParamDependent(8, dependent));
}

// Equality looks at the flow that results from the settings and not at each stored member. A value
// by time therefore counts once m_nFlowType is 3 and is ignored while another choice is in force.
TEST(CProps_FANx, EqualityComparesTheFlowValueInForce)
{
    // Each case starts from a default fan, changes what its row names and compares with this
    // untouched one. Choosing flow by time without giving a value leaves the fans equal, because
    // the default value by time matches the default flow rate.
    const CProps_EFN base;
    const struct
    {
        const char* name;
        void (*change)(CProps_EFN&);
        bool equal;
    } cases[] = {
        {"flow choice itself", [](CProps_EFN& f) { f.Values().m_nFlowType = 3; }, true},
        {"flow by time, not in force",
         [](CProps_EFN& f) { f.Values().m_flowTransient.SetValue(1); }, true},
        {"flow by time, in force",
         [](CProps_EFN& f)
         {
             f.Values().m_nFlowType = 3;
             f.Values().m_flowTransient.SetValue(1.0);
         },
         false},
        {"flow rate", [](CProps_EFN& f) { f.Values().m_flowDp.SetValue(1.0); }, false},
        {"gauge added", [](CProps_EFN& f) { f.Values().m_gauges.Add("G1"); }, false},
        {"direction", [](CProps_EFN& f) { f.Values().m_flowDirection.z = -1.0; }, false},
        {"slip factor", [](CProps_EFN& f) { f.Values().m_dSlipFactor = 4.0; }, false},
        {"failed", [](CProps_EFN& f) { f.Values().m_bFailed = 1; }, false},
        {"NaN velocity",
         [](CProps_EFN& f) { f.Values().m_dVelocity = std::numeric_limits<double>::quiet_NaN(); },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_EFN changed;
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(base), c.equal);
    }
    // These two fans have one gauge each, so the counts agree and the text alone can tell them
    // apart. The "gauge added" row above differs in the count already.
    CProps_EFN a;
    CProps_EFN b;
    a.Values().m_gauges.Add("Gauge");
    b.Values().m_gauges.Add("gauge");
    EXPECT_FALSE(a.IsEqual(b)) << "names compare case-sensitively";
}

/// The fan part of schema 8 with some values off the defaults.
Bytes FanPart8()
{
    // The fields run in the order in which the schemas added them: three numbers, the flow rate
    // with its curve, the direction, the failed flag, the velocity input, the density correction,
    // the slip factor, the solar absorptivity and the gauges. The flow choice comes after the
    // gauges. The fields behind it stay at their defaults, because NewestForm sets none of them.
    return Cat({NewClass("CProps_FANx", 8),
                NewClass("CModelProps", 0),
                Dbl(100.0),
                Dbl(0.001),
                Dbl(0.02),
                Byte(1),
                Dbl(0.03),
                NewClass("CPieceLinearFunc", 0),
                PointBytes({{0, 0.05}, {50, 0}}),
                Dbl(0),
                Dbl(0),
                Dbl(-1),
                Int(0),
                Int(0),
                Dbl(0),
                Int(1),
                Dbl(6.0),
                Dbl(0.4),
                Int(2),
                Text("Gauge A"),
                Text("Sub/Gauge B"),
                Int(CProps_FANx::FLOW_SPEC_CURVE),
                Byte(2),
                Byte(0),
                Dbl(0.0),
                Null(),
                Null(),
                Null(),
                Dbl(0.0),
                Int(0),
                Byte(0),
                Dbl(0.0),
                Null()});
}

// One byte string is checked both ways: storing the fan must give exactly these bytes, and loading
// them must give the fan back. A reader and writer that were wrong in the same way would pass a
// plain round trip but fail here.
TEST(CProps_FANx, NewestForm)
{
    CProps_EFN fan;
    CProps_FANx::TValues& v = fan.Values();
    v.m_dAngularVelocity = 100.0;
    v.m_dTurbViscosity = 0.001;
    v.m_dTurbIntensity = 0.02;
    v.m_flowDp.SetValue(0.03);
    // The constant 0.03 and the curve are both set because the archive keeps both: the byte 1
    // marks the value as dependent, then come the constant and the curve object.
    v.m_flowDp.SetDependenceFunc(MakeFunc({{0, 0.05}, {50, 0}}).Get());
    v.m_flowDirection = TPoint3D{0, 0, -1};
    v.m_bAltitudeAdjusted = 1;
    v.m_dSlipFactor = 6.0;
    v.m_dSolarAbsorptivity = 0.4;
    v.m_gauges.Add("Gauge A");
    v.m_gauges.Add("Sub/Gauge B");
    v.m_nFlowType = CProps_FANx::FLOW_SPEC_CURVE;
    // The enclosure fan has schema 4 and the fan part inside it schema 8; the two numbers advance
    // independently. What follows the fan part is the enclosure fan's own data.
    const Bytes bytes = Cat({NewClass("CProps_EFN", 4), FanPart8(), Byte(0), Dbl(0.0), Null(),
                             Byte(0), Dbl(293.15), Null(), Int(0), Int(1)});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&fan); }), bytes);
    const CProps_EFN read = ReadFan(bytes);
    EXPECT_TRUE(read.IsEqual(fan));
    // The count is asserted so that the index below it stays in range.
    ASSERT_EQ(read.Values().m_gauges.GetCount(), 2);
    EXPECT_EQ(read.Values().m_gauges[1], "Sub/Gauge B");
    // IsEqual does not compare the flow choice itself, so a wrongly loaded choice could slip past
    // the equality check above and needs its own line.
    EXPECT_EQ(read.Values().m_nFlowType, CProps_FANx::FLOW_SPEC_CURVE);
    EXPECT_EQ(read.Values().m_bAltitudeAdjusted, 1);
}

// Each schema from 1 to 7 adds fields at the end of the one before, so the rows are growing
// prefixes of one layout. A field that a row does not hold must come out at its default: slip
// factor 5.0 up to schema 4, solar absorptivity 0.9 up to schema 5.
TEST(CProps_FANx, OlderFormsOfTheFanPart)
{
    // The enclosure fan stays at schema 4 in all rows, so this tail is constant and the fan part
    // alone varies. A reader that took too many or too few bytes for the fan part would run into
    // the tail at the wrong place.
    const Bytes efnTail =
        Cat({Byte(0), Dbl(0.0), Null(), Byte(0), Dbl(293.15), Null(), Int(0), Int(1)});
    const Bytes tag = NewClass("CModelProps", 0);
    const Bytes head = Cat({Dbl(100.0), Dbl(0.001), Dbl(0.02)});
    // A flow rate is stored as a flag byte, the constant and an object. Here the flag is 0 and the
    // object null; in the curve form the flag is 1 and the function follows with its own class
    // record.
    const Bytes constantRate = Cat({Byte(0), Dbl(0.03), Null()});
    const Bytes curve = Cat(
        {Byte(1), Dbl(0.03), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 0.05}, {50, 0}})});
    const Bytes down = Cat({Dbl(0), Dbl(0), Dbl(-1)});
    // The class records nest from the outside in: the enclosure fan, the fan part with the schema
    // under test, then the base. The fields shared by all these schemas come next, then the row's
    // own, then the tail.
    const auto fan = [&](std::uint16_t schema, std::initializer_list<Bytes> rest)
    {
        Bytes bytes = Cat({NewClass("CProps_EFN", 4), NewClass("CProps_FANx", schema), tag, head});
        for (const Bytes& part : rest)
            bytes.insert(bytes.end(), part.begin(), part.end());
        bytes.insert(bytes.end(), efnTail.begin(), efnTail.end());
        return bytes;
    };
    struct TExpect
    {
        bool curve;
        int flowSpec;
        int failed;
        int flowInput;
        int densityCorrection;
        double slipFactor;
        double solarAbsorptivity;
        int gauges;
    };
    // Schemas 6 and 7 do not store the flow choice, so the reader derives it from the flow rate: a
    // curve gives 1 and a constant gives 0. The two schema 7 rows show both outcomes.
    const struct
    {
        const char* name;
        Bytes bytes;
        TExpect e;
    } cases[] = {
        {"schema 1: direction", fan(1, {constantRate, down}), {false, 0, 0, 0, 0, 5.0, 0.9, 0}},
        {"schema 2: failed",
         fan(2, {constantRate, down, Int(1)}),
         {false, 0, 1, 0, 0, 5.0, 0.9, 0}},
        {"schema 3: velocity input",
         fan(3, {constantRate, down, Int(0), Int(1), Dbl(2.0)}),
         {false, 0, 0, 1, 0, 5.0, 0.9, 0}},
        {"schema 4: density correction",
         fan(4, {constantRate, down, Int(0), Int(0), Dbl(0), Int(1)}),
         {false, 0, 0, 0, 1, 5.0, 0.9, 0}},
        {"schema 5: slip factor",
         fan(5, {constantRate, down, Int(0), Int(0), Dbl(0), Int(1), Dbl(6.0)}),
         {false, 0, 0, 0, 1, 6.0, 0.9, 0}},
        {"schema 6: up to the solar absorptivity",
         fan(6, {curve, down, Int(0), Int(0), Dbl(0), Int(1), Dbl(6.0), Dbl(0.4)}),
         {true, 1, 0, 0, 1, 6.0, 0.4, 0}},
        {"schema 7: gauges, flow choice from the curve",
         fan(7,
             {curve, down, Int(0), Int(0), Dbl(0), Int(1), Dbl(6.0), Dbl(0.4), Int(1), Text("G")}),
         {true, 1, 0, 0, 1, 6.0, 0.4, 1}},
        {"schema 7: constant rate",
         fan(7, {constantRate, down, Int(0), Int(0), Dbl(0), Int(1), Dbl(6.0), Dbl(0.4), Int(0)}),
         {false, 0, 0, 0, 1, 6.0, 0.4, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CProps_EFN read = ReadFan(c.bytes);
        const CProps_FANx::TValues& v = read.Values();
        EXPECT_EQ(v.m_dAngularVelocity, 100.0);
        EXPECT_EQ(v.m_dTurbIntensity, 0.02);
        EXPECT_EQ(v.m_flowDp.GetIndependentValue(), 0.03);
        EXPECT_EQ(v.m_flowDp.IsDependent(), c.e.curve);
        EXPECT_EQ(v.m_flowDirection, (TPoint3D{0, 0, -1}));
        EXPECT_EQ(v.m_nFlowType, c.e.flowSpec);
        EXPECT_EQ(v.m_bFailed, c.e.failed);
        EXPECT_EQ(v.m_nFlowSpec, c.e.flowInput);
        EXPECT_EQ(v.m_bAltitudeAdjusted, c.e.densityCorrection);
        EXPECT_EQ(v.m_dSlipFactor, c.e.slipFactor);
        EXPECT_EQ(v.m_dSolarAbsorptivity, c.e.solarAbsorptivity);
        EXPECT_EQ(v.m_gauges.GetCount(), c.e.gauges);
    }
}

// The earliest form keeps the flow rate as a plain table of points.
TEST(CProps_FANx, EarliestTableForm)
{
    // At schema 0 the enclosure fan is one flat record with no class records for the fan part or
    // the base. After the table come the gauge pressure and the ambient temperature as plain
    // numbers.
    const auto earliest = [](const Bytes& table)
    {
        return Cat({NewClass("CProps_EFN", 0), Dbl(50.0), Dbl(0.001), Dbl(0.02), table, Dbl(10.0),
                    Dbl(290.0)});
    };
    // The number of points decides what the table becomes. None gives a constant of 0. One point,
    // (5, 0.04), gives the constant 0.04 and its first coordinate is dropped. Three points stay a
    // curve, with the constant left at 0.
    const struct
    {
        const char* name;
        Bytes table;
        double constant;
        int points;
        int flowSpec;
    } cases[] = {
        {"no points", Int(0), 0.0, 0, CProps_FANx::FLOW_SPEC_CONSTANT},
        {"one point", PointBytes({{5, 0.04}}), 0.04, 0, CProps_FANx::FLOW_SPEC_CONSTANT},
        {"a curve", PointBytes({{0, 0.06}, {20, 0.03}, {40, 0}}), 0.0, 3,
         CProps_FANx::FLOW_SPEC_CURVE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CProps_EFN read = ReadFan(earliest(c.table));
        const CProps_FANx::TValues& v = read.Values();
        EXPECT_EQ(v.m_dAngularVelocity, 50.0);
        EXPECT_EQ(v.m_flowDp.GetIndependentValue(), c.constant);
        EXPECT_EQ(v.m_flowDp.IsDependent(), c.points > 0);
        // The size helper answers 1 for a value without a curve, so the rows with no point and
        // with one point both expect 1.
        EXPECT_EQ(GetDependentPropTableSize(v.m_flowDp), c.points > 0 ? c.points : 1);
        EXPECT_EQ(v.m_nFlowType, c.flowSpec);
        // This form holds no direction and no solar switch, so both come from the defaults.
        EXPECT_EQ(v.m_flowDirection, (TPoint3D{0, 0, 1}));
        EXPECT_EQ(read.GetGaugePressure().GetIndependentValue(), 10.0);
        EXPECT_EQ(read.GetAmbientTemperature().GetIndependentValue(), 290.0);
        EXPECT_EQ(read.GetSolarEnabled(), 1);
    }
}

// A stored vector of unit length is kept as it is, and (1, 0, 1e-6) is close enough to count. In
// the other rows a component that clearly dominates becomes a unit axis with its sign, so (0.3, 0,
// 2) loads as (0, 0, 1). With two equal components, as in (1, 1, 0), no axis wins and the result
// is zero. A NaN beside a good component is dropped.
TEST(CProps_FANx, StoredDirectionsThatAreNoUnitVectors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        TPoint3D stored;
        TPoint3D loaded;
    } cases[] = {
        {{0, 0, -2}, {0, 0, -1}}, {{0.6, 0.8, 0}, {0.6, 0.8, 0}}, {{1, 1, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},   {{0.3, 0, 2}, {0, 0, 1}},       {{1, 0, 1e-6}, {1, 0, 1e-6}},
        {{0, nan, 1}, {0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.stored.x << " " << c.stored.y << " " << c.stored.z);
        // Schema 1 is the shortest form that has a direction and ends with it. The enclosure fan
        // is at schema 1 as well, and its tail lacks the two integers that schema 4 carries.
        const Bytes bytes =
            Cat({NewClass("CProps_EFN", 1), NewClass("CProps_FANx", 1), NewClass("CModelProps", 0),
                 Dbl(0), Dbl(0), Dbl(0), Byte(0), Dbl(0), Null(), Dbl(c.stored.x), Dbl(c.stored.y),
                 Dbl(c.stored.z), Byte(0), Dbl(0.0), Null(), Byte(0), Dbl(293.15), Null()});
        EXPECT_EQ(ReadFan(bytes).Values().m_flowDirection, c.loaded);
    }
}

TEST(CProps_FANx, DamagedOrNewerArchives)
{
    const Bytes tag = NewClass("CModelProps", 0);
    // Everything before the gauges is well formed, and in schema 7 the gauges come last, so a
    // failure can come from the gauge data alone.
    const auto withGauges = [&](const Bytes& gauges)
    {
        return Cat({NewClass("CProps_EFN", 4), NewClass("CProps_FANx", 7), tag, Dbl(0), Dbl(0),
                    Dbl(0), Byte(0), Dbl(0), Null(), Dbl(0), Dbl(0), Dbl(1), Int(0), Int(0), Dbl(0),
                    Int(0), Dbl(5), Dbl(0.9), gauges});
    };
    // The cause tells the kinds of damage apart. Schema 9 of the fan part and 5 of the enclosure
    // fan are each one above the newest form, and the other class in the row keeps a valid number.
    // A negative count is refused as such, while a count of 1000000 with one name behind it fails
    // when the data run out.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"fan part of schema 9", Cat({NewClass("CProps_EFN", 4), NewClass("CProps_FANx", 9), tag}),
         CArchiveException::badSchema},
        {"enclosure fan of schema 5", Cat({NewClass("CProps_EFN", 5), NewClass("CProps_FANx", 8)}),
         CArchiveException::badSchema},
        {"fan part under the base's tag", Cat({NewClass("CProps_EFN", 4), tag}),
         CArchiveException::badClass},
        {"negative gauge count", withGauges(Int(-1)), CArchiveException::genericException},
        {"gauge count beyond the data", withGauges(Cat({Int(1000000), Text("G")})),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CModelProps>(c.bytes), c.cause);
    }
}
} // namespace
