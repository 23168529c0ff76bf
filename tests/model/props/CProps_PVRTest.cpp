// CProps_PVR: defaults from the application's settings, the document's ambient temperature,
// the conductivity handed out, the heat source by thermal type, copies turned for solver
// pieces, equality, and the archive forms of every schema (hand-built bytes).
#include "model/props/CProps_PVR.h"

#include "model/props/CProps_HS3.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <optional>

#include <limits>

namespace
{
using kind_test::ConstantHeatSourceFields;
using kind_test::ReadProps;
using namespace props_bytes;

class CProps_PVRTest : public ::testing::Test
{
protected:
    CFakeModelDocument m_document;
    // Must stay declared ahead of the registration: members are destroyed in reverse order, so the
    // registration ends while the settings it refers to still exist.
    CDocDefaultsFake m_settings;
    /// Set while the application has its settings.
    std::optional<TScopedRegistration<const IDefaultDocSettings>> m_registration;
};

// The first set is built with nothing registered and shows the built-in values. The second is
// built after the registration and takes its density, heat capacity, emissivity and absorptivity
// from the application.
TEST_F(CProps_PVRTest, DefaultsFollowTheApplication)
{
    {
        const CProps_PVR builtIn;
        const CProps_PVR::TValues& v = builtIn.Values();
        EXPECT_EQ(v.thermalType, CProps_PVR::THERMAL_CONDUCTING);
        EXPECT_EQ(v.type, CProps_PVR::TYPE_COEFFICIENTS);
        EXPECT_EQ(v.inertialResistance, 10.0);
        EXPECT_EQ(v.density.GetIndependentValue(), 2702.31);
        EXPECT_EQ(v.heatCapacity.GetIndependentValue(), 879.265);
        EXPECT_EQ(v.initialTemperature, 293.15);
        EXPECT_EQ(builtIn.GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
    }
    m_registration.emplace(m_settings);
    m_settings.m_density = 1000.0;
    m_settings.m_heatCapacity = 4000.0;
    m_settings.m_emissivity = 0.5;
    m_settings.m_solarAbsorptivity = 0.4;
    // The fake's values are changed after it was registered and still arrive here, so the settings
    // are read when a set is created and not when they are registered.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_PVR));
    const auto& pvr = static_cast<const CProps_PVR&>(*made);
    EXPECT_EQ(pvr.Values().density.GetIndependentValue(), 1000.0);
    EXPECT_EQ(pvr.Values().heatCapacity.GetIndependentValue(), 4000.0);
    EXPECT_EQ(pvr.Values().emissivity, 0.5);
    EXPECT_EQ(pvr.Values().solarAbsorptivity, 0.4);
}

TEST_F(CProps_PVRTest, InitialTemperatureFromTheDocument)
{
    CProps_PVR pvr;
    // Differs from the built-in 293.15, so a call that fell back to the default instead of leaving
    // the value alone would be noticed.
    pvr.Values().initialTemperature = 250.0;
    m_document.m_bHasGlobalSettings = false;
    pvr.ApplyDocumentSettings(&m_document);
    EXPECT_EQ(pvr.Values().initialTemperature, 250.0) << "the document has no settings";
    m_document.m_bHasGlobalSettings = true;
    m_document.m_globalSettings.m_temperature = 310.0;
    pvr.ApplyDocumentSettings(&m_document);
    EXPECT_EQ(pvr.Values().initialTemperature, 310.0);
    TObjRef<IScalarPropConst> temperature;
    // The cast to const selects the overload that hands out a read-only accessor.
    ASSERT_TRUE(static_cast<const CProps_PVR&>(pvr).GetTemperatureProp(temperature));
    EXPECT_EQ(temperature->Get(), 310.0);
}

// Without the smallest flag the largest component is chosen, with it the smallest one that is not
// zero, and a tie goes to the later axis. So {5, 5, 1} gives axis 1, {2, 0, 3} with the flag skips
// the zero and gives axis 0, and {4, 1, 1} with the flag gives axis 2. If all are zero, the
// flagged request answers false, while the plain one still answers true with axis 2.
TEST_F(CProps_PVRTest, ConductivityHandedOut)
{
    const struct
    {
        double k[3];
        bool smallest;
        bool answer;
        int axis;
    } cases[] = {
        {{1, 2, 3}, false, true, 2}, {{3, 2, 1}, false, true, 0}, {{5, 5, 1}, false, true, 1},
        {{5, 5, 5}, false, true, 2}, {{0, 5, 5}, true, true, 2},  {{2, 0, 3}, true, true, 0},
        {{4, 1, 1}, true, true, 2},  {{0, 0, 0}, true, false, 0}, {{0, 0, 0}, false, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.k[0] << " " << c.k[1] << " " << c.k[2] << " smallest " << c.smallest);
        CProps_PVR pvr;
        std::copy(std::begin(c.k), std::end(c.k), pvr.Values().conductivity);
        TObjRef<IScalarProp> prop;
        EXPECT_EQ(pvr.GetConductivityProp(prop, c.smallest), c.answer);
        // Holds for the refused row too: the answer is false there, yet the accessor is set and
        // points at axis 0. Callers have to go by the result and not by whether the accessor is
        // filled.
        ASSERT_TRUE(prop);
        // Tied components have equal values, so reading could not tell which one was chosen.
        // Writing -1, which appears in no row, marks the component behind the accessor.
        prop->Set(-1.0);
        EXPECT_EQ(pvr.Values().conductivity[c.axis], -1.0) << "the accessor points at the axis";
    }
    CProps_PVR pvr;
    EXPECT_FALSE(pvr.IsConductivityZero());
    std::fill(std::begin(pvr.Values().conductivity), std::end(pvr.Values().conductivity), 0.0);
    EXPECT_TRUE(pvr.IsConductivityZero());
}

TEST_F(CProps_PVRTest, HeatSourceOnlyWhileConducting)
{
    CProps_PVR pvr;
    pvr.GetHeatSource().SetPower(4.0);
    ObjRefHolder<CProps_HSx> heatSource;
    EXPECT_TRUE(pvr.GetHeatSourceProps(heatSource));
    // The holder gets the set's own heat source and not a copy, so changes made through it reach
    // the set.
    EXPECT_EQ(heatSource.Get(), &pvr.GetHeatSource());
    EXPECT_TRUE(HasHeatPowerProp(pvr));

    pvr.Values().thermalType = CProps_PVR::THERMAL_FIXED_TEMPERATURE;
    // The holder still refers to the heat source from the first request, so a refusal has to clear
    // it as well as answer false; otherwise a caller could go on using a source that no longer
    // applies.
    EXPECT_FALSE(pvr.GetHeatSourceProps(heatSource));
    EXPECT_FALSE(heatSource);
    EXPECT_FALSE(HasHeatPowerProp(pvr));
    // Starts out pointing at the density so that the check below can tell a cleared accessor from
    // one that was merely left alone.
    TObjRef<IDependentProp> power(&pvr.Values().density);
    EXPECT_FALSE(pvr.GetHeatPowerProp(power));
    EXPECT_FALSE(power);
}

// The piece's conductivities are expressed along the parent's axes. The placement exchanges x and
// z, so 1, 2, 3 become 3, 2, 1, and the minus sign of the turned axis must not reach the value.
// The power is scaled by the share: 10.0 times 0.25 is 2.5.
TEST_F(CProps_PVRTest, PiecesTurnTheConductivity)
{
    CProps_PVR pvr;
    pvr.Values().conductivity[0] = 1.0;
    pvr.Values().conductivity[1] = 2.0;
    pvr.Values().conductivity[2] = 3.0;
    // Axis 2 is one that the placement moves, so the check below would fail if the flow axis were
    // turned along with the conductivity.
    pvr.Values().libFlowAxis = 2;
    pvr.GetHeatSource().SetPower(10.0);
    // Local x along parent -z, local z along parent +x.
    CTransform placement;
    ASSERT_TRUE(placement.SetFromSignedAxes(3, 2, -1));
    ObjRefHolder<CModelProps> piece;
    ASSERT_TRUE(pvr.CloneTransformed(nullptr, placement, 0.25, piece));
    const auto& turned = static_cast<const CProps_PVR&>(*piece);
    EXPECT_EQ(turned.Values().conductivity[0], 3.0);
    EXPECT_EQ(turned.Values().conductivity[1], 2.0);
    EXPECT_EQ(turned.Values().conductivity[2], 1.0) << "made non-negative";
    EXPECT_EQ(turned.Values().libFlowAxis, 2) << "flow axes stay local";
    EXPECT_EQ(turned.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 2.5);

    piece.Clear();
    // Even an identity placement with the full share makes a new set and answers true, where
    // CProps_PPR would hand out itself. The piece therefore never refers to pvr, which is a local
    // variable here.
    EXPECT_TRUE(pvr.CloneTransformed(nullptr, CTransform(), 1.0, piece)) << "always a copy";
    EXPECT_NE(piece.Get(), &pvr);
}

// Two sets can count as equal and still differ in their conductivity components or library flow
// axis. Code that uses equality to skip an update has to look at those fields itself, as
// NewestArchiveForm does after loading.
TEST_F(CProps_PVRTest, Equality)
{
    const CProps_PVR base;
    const struct
    {
        const char* name;
        void (*change)(CProps_PVR&);
        bool equal;
    } cases[] = {
        {"library flow axis is not compared", [](CProps_PVR& p) { p.Values().libFlowAxis = 1; },
         true},
        {"conductivity components are not compared",
         [](CProps_PVR& p) { p.Values().conductivity[1] = 9.0; }, true},
        {"custom flow axis", [](CProps_PVR& p) { p.Values().customFlowAxis = 1; }, false},
        {"pin size", [](CProps_PVR& p) { p.Values().pinSizeLengthwise = 0.001; }, false},
        {"fixed temperature", [](CProps_PVR& p) { p.Values().fixedTemperature.SetValue(300.0); },
         false},
        {"initial temperature (base)", [](CProps_PVR& p) { p.Values().initialTemperature = 1.0; },
         false},
        {"heat source", [](CProps_PVR& p) { p.GetHeatSource().SetPower(1.0); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_PVR changed;
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(base), c.equal);
    }
}

CProps_PVR MakeChanged()
{
    CProps_PVR pvr;
    CProps_PVR::TValues& v = pvr.Values();
    v.thermalType = 0;
    v.fixedTemperature.SetIndependentValue(300.0);
    v.conductivity[0] = 1.0;
    v.conductivity[1] = 2.0;
    v.conductivity[2] = 3.0;
    v.initialTemperature = 305.0;
    v.density.SetIndependentValue(1200.0);
    v.heatCapacity.SetIndependentValue(1500.0);
    v.emissivity = 0.6;
    v.inertialResistance = 20.0;
    v.permeability = 1e9;
    v.legacyOpenRatio = 0.3;
    v.emissivityEnabled = 0;
    v.type = CProps_PVR::TYPE_CUSTOM_FILTER;
    v.expertOpenRatio = 0.35;
    v.libVelocity = 1.1;
    v.libPressureDrop = 25.0;
    v.libOpenRatio = 0.25;
    v.libFilter = 2;
    v.libFlowAxis = 1;
    v.customInput = 1;
    v.customFlowRate.SetIndependentValue(0.03);
    v.customVelocity = 1.5;
    v.customPressureDrop = 3.0;
    v.customOpenRatio = 0.45;
    v.customFlowAxis = 2;
    v.conductivityTable.SetIndependentValue(0.5);
    v.pinFinModel = 1;
    v.pinFinKind = 2;
    v.pinsWidthwise = 4;
    v.pinsLengthwise = 5;
    v.pinSizeWidthwise = 0.001;
    v.pinSizeLengthwise = 0.002;
    v.pinOffsetWidthwise = 0.003;
    v.pinOffsetLengthwise = 0.004;
    v.solarAbsorptivity = 0.2;
    pvr.GetHeatSource().SetPower(7.0);
    return pvr;
}

Bytes NewestBytes()
{
    // The entries follow the order of the assignments in MakeChanged. Fixed temperature, density,
    // heat capacity, custom flow rate and conductivity table are dependent properties, each
    // written as a flag byte, the constant and a function that is null here. OldClass(3) points
    // back to CModelProps, the third entry CArchive numbers after CProps_PVR and its object,
    // because the heat source's base tags end in that class again.
    return Cat({NewClass("CProps_PVR", 10),
                NewClass("CModelProps", 0),
                Int(0),
                Byte(0),
                Dbl(300.0),
                Null(),
                Dbl(1.0),
                Dbl(2.0),
                Dbl(3.0),
                Dbl(305.0),
                Byte(0),
                Dbl(1200.0),
                Null(),
                Byte(0),
                Dbl(1500.0),
                Null(),
                Dbl(0.6),
                Dbl(20.0),
                Dbl(1e9),
                Dbl(0.3),
                Int(0),
                Int(CProps_PVR::TYPE_CUSTOM_FILTER),
                Dbl(0.35),
                Dbl(1.1),
                Dbl(25.0),
                Dbl(0.25),
                Int(2),
                Int(1),
                Int(1),
                Byte(0),
                Dbl(0.03),
                Null(),
                Dbl(1.5),
                Dbl(3.0),
                Dbl(0.45),
                Int(2),
                Byte(0),
                Dbl(0.5),
                Null(),
                Int(1),
                Int(2),
                Int(4),
                Int(5),
                Dbl(0.001),
                Dbl(0.002),
                Dbl(0.003),
                Dbl(0.004),
                Dbl(0.2),
                NewClass("CProps_HS3", 1),
                NewClass("CProps_HSx", 5),
                OldClass(3),
                ConstantHeatSourceFields(7.0)});
}

TEST_F(CProps_PVRTest, NewestArchiveForm)
{
    const CProps_PVR pvr = MakeChanged();
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&pvr); }), NewestBytes());
    const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(NewestBytes());
    ASSERT_TRUE(read);
    const auto& loaded = static_cast<const CProps_PVR&>(*read);
    EXPECT_TRUE(loaded.IsEqual(pvr));
    // IsEqual does not compare the conductivity components or the library flow axis, so they need
    // checks of their own after loading.
    EXPECT_EQ(loaded.Values().conductivity[2], 3.0);
    EXPECT_EQ(loaded.Values().libFlowAxis, 1);
    EXPECT_EQ(loaded.Values().density.GetIndependentValue(), 1200.0);
}

// The power starts as a double ahead of the densities, becomes a dependent property in schema 2,
// and moves to the end as a heat source object in schema 9. The densities stay plain doubles up to
// schema 9 and become dependent properties only in the newest form.
TEST_F(CProps_PVRTest, OlderArchiveForms)
{
    const Bytes conductivity = Cat({Dbl(1.0), Dbl(2.0), Dbl(3.0)});
    const Bytes field7 = Cat({Dbl(0.6), Dbl(20.0), Dbl(1e9), Dbl(0.3)});
    // Begins with the emissivity switch, which schemas 1 and 2 store as a lone Int(0) after
    // field7. The rows from schema 3 on therefore expect 1 and the two before them 0.
    const Bytes filters = Cat({Int(1), Int(CProps_PVR::TYPE_LIBRARY_FILTER), Dbl(0.35), Dbl(1.1),
                               Dbl(25.0), Dbl(0.25), Int(2), Int(1)});
    const Bytes customValues = Cat({Dbl(1.5), Dbl(3.0), Dbl(0.45), Int(2)});
    const Bytes pins =
        Cat({Int(1), Int(2), Int(4), Int(5), Dbl(0.001), Dbl(0.002), Dbl(0.003), Dbl(0.004)});
    const Bytes tag = NewClass("CModelProps", 0);
    const auto cls = [](std::uint16_t schema) { return NewClass("CProps_PVR", schema); };
    const Bytes power = Cat({Byte(0), Dbl(7.0), Null()});
    const Bytes densities = Cat({Dbl(1200.0), Dbl(1500.0)});

    // Holds the fields whose result depends on the schema. A field that a form lacks gets a fixed
    // substitute: 1 for the custom input before schema 7, 1.0 for the conductivity table before 4,
    // no pins before 5, an absorptivity of 0.9 before 6 and a temperature of 293.15 before 2. The
    // expert ratio instead repeats the legacy 0.3 until schema 3 stores its own 0.35.
    struct TExpect
    {
        int type;
        int emissivityEnabled;
        double expertOpenRatio;
        int customInput;
        double conductivityTable;
        int pinsLengthwise;
        double solarAbsorptivity;
        double initialTemperature;
        // Time is expected only in schema 8, whose last byte is a time flag set to 1. The other
        // rows carry a constant power and must read as constant.
        int mode;
    };
    // New fields are not always appended: schema 7 puts the flow rate between filters and
    // customValues, and schema 2 puts the initial temperature between the power and the densities.
    const struct
    {
        const char* name;
        Bytes bytes;
        TExpect e;
    } cases[] = {
        {"schema 0: no tag, plain doubles, coefficients only",
         Cat({cls(0), Int(1), Dbl(300.0), conductivity, Dbl(7.0), densities, field7}),
         {CProps_PVR::TYPE_COEFFICIENTS, 1, 0.3, 1, 1.0, 0, 0.9, 293.15, HEAT_SOURCE_CONSTANT}},
        {"schema 1: emissivity switch",
         Cat({cls(1), Int(1), Dbl(300.0), conductivity, Dbl(7.0), densities, field7, Int(0)}),
         {CProps_PVR::TYPE_COEFFICIENTS, 0, 0.3, 1, 1.0, 0, 0.9, 293.15, HEAT_SOURCE_CONSTANT}},
        {"schema 2: tag, initial temperature, coefficients only",
         Cat({cls(2), tag, Int(1), Byte(0), Dbl(300.0), Null(), conductivity, power, Dbl(305.0),
              densities, field7, Int(0)}),
         {CProps_PVR::TYPE_COEFFICIENTS, 0, 0.3, 1, 1.0, 0, 0.9, 305.0, HEAT_SOURCE_CONSTANT}},
        {"schema 3: resistance types",
         Cat({cls(3), tag, Int(1), Byte(0), Dbl(300.0), Null(), conductivity, power, Dbl(305.0),
              densities, field7, filters, customValues}),
         {CProps_PVR::TYPE_LIBRARY_FILTER, 1, 0.35, 1, 1.0, 0, 0.9, 305.0, HEAT_SOURCE_CONSTANT}},
        {"schema 4: conductivity table",
         Cat({cls(4), tag, Int(1), Byte(0), Dbl(300.0), Null(), conductivity, power, Dbl(305.0),
              densities, field7, filters, customValues, Byte(0), Dbl(0.5), Null()}),
         {CProps_PVR::TYPE_LIBRARY_FILTER, 1, 0.35, 1, 0.5, 0, 0.9, 305.0, HEAT_SOURCE_CONSTANT}},
        {"schema 5: pins",
         Cat({cls(5), tag, Int(1), Byte(0), Dbl(300.0), Null(), conductivity, power, Dbl(305.0),
              densities, field7, filters, customValues, Byte(0), Dbl(0.5), Null(), pins}),
         {CProps_PVR::TYPE_LIBRARY_FILTER, 1, 0.35, 1, 0.5, 5, 0.9, 305.0, HEAT_SOURCE_CONSTANT}},
        {"schema 6: solar absorptivity",
         Cat({cls(6), tag, Int(1), Byte(0), Dbl(300.0), Null(), conductivity, power, Dbl(305.0),
              densities, field7, filters, customValues, Byte(0), Dbl(0.5), Null(), pins, Dbl(0.2)}),
         {CProps_PVR::TYPE_LIBRARY_FILTER, 1, 0.35, 1, 0.5, 5, 0.2, 305.0, HEAT_SOURCE_CONSTANT}},
        {"schema 7: custom flow rate",
         Cat({cls(7),       tag,       Int(1),   Byte(0), Dbl(300.0), Null(),  conductivity, power,
              Dbl(305.0),   densities, field7,   filters, Int(0),     Byte(0), Dbl(0.03),    Null(),
              customValues, Byte(0),   Dbl(0.5), Null(),  pins,       Dbl(0.2)}),
         {CProps_PVR::TYPE_LIBRARY_FILTER, 1, 0.35, 0, 0.5, 5, 0.2, 305.0, HEAT_SOURCE_CONSTANT}},
        {"schema 8: temperature power with time flag",
         Cat({cls(8),    tag,        Int(1),       Byte(0),  Dbl(300.0), Null(), conductivity,
              power,     Dbl(305.0), densities,    field7,   filters,    Int(0), Byte(0),
              Dbl(0.03), Null(),     customValues, Byte(0),  Dbl(0.5),   Null(), pins,
              Dbl(0.2),  Byte(2),    Byte(0),      Dbl(7.0), Null(),     Null(), Null(),
              Dbl(0.0),  Int(0),     Byte(1)}),
         {CProps_PVR::TYPE_LIBRARY_FILTER, 1, 0.35, 0, 0.5, 5, 0.2, 305.0, HEAT_SOURCE_TIME}},
        {"schema 9: heat source object, plain densities",
         Cat({cls(9),
              tag,
              Int(1),
              Byte(0),
              Dbl(300.0),
              Null(),
              conductivity,
              Dbl(305.0),
              densities,
              field7,
              filters,
              Int(0),
              Byte(0),
              Dbl(0.03),
              Null(),
              customValues,
              Byte(0),
              Dbl(0.5),
              Null(),
              pins,
              Dbl(0.2),
              NewClass("CProps_HS3", 1),
              NewClass("CProps_HSx", 5),
              OldClass(3),
              ConstantHeatSourceFields(7.0)}),
         {CProps_PVR::TYPE_LIBRARY_FILTER, 1, 0.35, 0, 0.5, 5, 0.2, 305.0, HEAT_SOURCE_CONSTANT}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(c.bytes);
        ASSERT_TRUE(read);
        const auto& pvr = static_cast<const CProps_PVR&>(*read);
        const CProps_PVR::TValues& v = pvr.Values();
        // Stored as a bare double in schemas 0 and 1 and as a dependent property from schema 2 on;
        // both must give the same constant.
        EXPECT_EQ(v.fixedTemperature.GetIndependentValue(), 300.0);
        EXPECT_EQ(v.conductivity[1], 2.0);
        EXPECT_EQ(v.density.GetIndependentValue(), 1200.0);
        EXPECT_EQ(v.heatCapacity.GetIndependentValue(), 1500.0);
        EXPECT_EQ(v.type, c.e.type);
        EXPECT_EQ(v.emissivityEnabled, c.e.emissivityEnabled);
        EXPECT_EQ(v.expertOpenRatio, c.e.expertOpenRatio);
        EXPECT_EQ(v.customInput, c.e.customInput);
        EXPECT_EQ(v.conductivityTable.GetIndependentValue(), c.e.conductivityTable);
        EXPECT_FALSE(v.conductivityTable.IsDependent());
        EXPECT_EQ(v.pinsLengthwise, c.e.pinsLengthwise);
        EXPECT_EQ(v.solarAbsorptivity, c.e.solarAbsorptivity);
        EXPECT_EQ(v.initialTemperature, c.e.initialTemperature);
        // The power must arrive in the heat source from each of its storage forms, whether double,
        // property or object.
        EXPECT_EQ(pvr.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 7.0);
        EXPECT_EQ(pvr.GetHeatSource().GetMode(), c.e.mode);
    }
}

TEST_F(CProps_PVRTest, DamagedOrNewerArchives)
{
    const Bytes newest = NewestBytes();
    // CProps_PPR derives from CModelProps too and is still refused as a base tag, so the tag has
    // to name the base class itself. Schema 11 is one above the newest and must be reported as a
    // schema error, which lets a caller tell a newer file from a damaged one. The shortened stream
    // ends long before the heat source.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"schema 11", Cat({NewClass("CProps_PVR", 11), NewClass("CModelProps", 0)}),
         CArchiveException::badSchema},
        {"base tag of another class", Cat({NewClass("CProps_PVR", 10), NewClass("CProps_PPR", 9)}),
         CArchiveException::badClass},
        {"cut short", Bytes(newest.begin(), newest.begin() + 100), CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CModelProps>(c.bytes), c.cause);
    }
}
} // namespace
