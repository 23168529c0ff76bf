// Tests of the global physics settings: defaults, the archive form of the newest and the
// older schemas against hand-built bytes, the JSON form and the derived physics.
#include "document/CGlobalSettings.h"

#include "ReportRecorder.h"
#include "SettingsTestSupport.h"

#include "document/IMaterialNames.h"
#include "tests/model/FakeDefaultDocSettings.h"

#include "model/JsonTypedObject.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace settings_bytes;

namespace
{
// This is the default SolarAlpha. The tests compare it with EXPECT_EQ, so it has to be the same
// double that the settings hold; a literal with fewer digits would fail.
constexpr double kQuarterPi = 0.7853981633974483;

/// A settings set whose every stored member differs from its default and from the others.
CGlobalSettings MakeDistinct()
{
    CGlobalSettings s;
    s.nMediumType = 1;
    s.Gas_fMolecularMass = 30.5;
    s.Gas_fHeatCapacity = 1010.5;
    s.Gas_fCharEnergyK = 80.5;
    s.Gas_fCollisionDiam = 3.5;
    s.Gas_bMonoatomic = 1;
    s.Gas_fRelHumidity = 45.5;
    s.Liq_fDynViscosity = 0.0011;
    s.Liq_fConductivity = 0.61;
    s.Liq_fDensity = 998.5;
    s.Liq_fHeatCapacity = 4100.5;
    s.Liq_fBeta = 0.0003;
    s.depLiq_fDynViscosity.SetIndependentValue(0.0012);
    // New settings carry a density table. The null function given here leaves the property without
    // one, so it is stored as a plain value, as PlainProp(false, 997.5) in DistinctBody expects.
    s.depLiq_fDensity.SetLoaded(false, 997.5, nullptr);
    s.depLiq_fConductiity.SetIndependentValue(0.62);
    s.fGVector0 = 0.5;
    s.fGVector1 = -9.5;
    s.fGVector2 = 0.25;
    s.fTemperature = 300.5;
    s.fPressure = 99000.5;
    s.fLengthScale = 2.5;
    s.bAutoLengthScale = 0;
    s.bEnableHeatTransfer = 0;
    s.bEnableRadiation = 0;
    s.nRadiationModel = 1;
    s.fIRelMaxPatchSize = 0.15;
    s.fERelMaxPatchSize = 0.35;
    s.fRadUrelax = 0.75;
    s.bEnableFlow = 0;
    s.nFlowMode = 0;
    // The model has to be one that a load keeps. A 2 or a 4 would come back as 3 or 5 and the
    // round trip would no longer compare equal.
    s.nTurbModel = 1;
    s.fPrandtlNum = 0.85;
    s.fTurbulence = 0.0002;
    s.fTurbulenceDM = 0.02;
    s.fConstantC = 0.2;
    s.fUrelaxFactor = 0.4;
    s.fIntIterTol = 0.7;
    s.fTimeScaleSA = 0.6;
    // A load resets this flag to 0, so a 1 here would not survive the round trip. It would also
    // disagree with the default argument of DistinctBody.
    s.bTurbCoarseGrid = 0;
    s.bUseSecundov = 1;
    s.fMinRadsrfRelSize = 0.02;
    s.bSpecifyAltitude = 1;
    s.fAltitude = 1500.5;
    s.bSolarEnabled = 1;
    s.SolarAlpha = 0.5;
    s.SolarBeta = 0.25;
    s.fSolarHeatFlux = 900.5;
    s.fNVector0 = 0.0;
    s.fNVector1 = 0.0;
    s.fNVector2 = 1.0;
    // The sun direction is derived from the solar switch, gravity, north and the two angles, so
    // this call has to come after those assignments. Made earlier, it would use default values for
    // whatever was not set yet.
    s.UpdateSolarVector();
    return s;
}

/// The newest form of MakeDistinct, written out field by field; `coarseGrid` is the stored
/// coarse-grid flag.
Bytes DistinctBody(int coarseGrid = 0)
{
    // The medium comes first, then the gas values with the monoatomic flag and the humidity, then
    // the five plain liquid values. The humidity 45.5 stands between the flag and the viscosity;
    // schema 3 has nothing at that place.
    const Bytes fluid =
        Cat({Int(1), Dbl(30.5), Dbl(1010.5), Dbl(80.5), Dbl(3.5), Int(1), Dbl(45.5), Dbl(0.0011),
                Dbl(0.61), Dbl(998.5), Dbl(4100.5), Dbl(0.0003)});
    const Bytes environment = Cat({Dbl(0.5), Dbl(-9.5), Dbl(0.25), Dbl(300.5), Dbl(99000.5)});
    const Bytes heat = Cat({Int(0), Int(0), Int(1), Dbl(0.15), Dbl(0.35), Dbl(0.75)});
    const Bytes flow =
        Cat({Int(0), Int(0), Int(1), Dbl(0.85), Dbl(0.0002), Dbl(0.02), Dbl(0.2), Dbl(0.4)});
    const Bytes altitude = Cat({Dbl(0.02), Int(1), Dbl(1500.5)});
    const Bytes liquid = Cat({PlainProp(false, 0.0012), PlainProp(false, 997.5)});
    // The switch, two angles, heat flux and north vector are stored, but not the sun direction
    // that follows from them. A load has to compute it again.
    const Bytes solar =
        Cat({Int(1), Dbl(0.5), Dbl(0.25), Dbl(900.5), Dbl(0.0), Dbl(0.0), Dbl(1.0)});
    // The coarse-grid flag is the one value a caller can vary. A test stores 1 here to show that a
    // load still ends with 0.
    const Bytes turbulence = Cat({Int(coarseGrid), Int(1), Dbl(0.7), Dbl(0.6)});
    // Conductivity stands apart from the viscosity and density above, after the turbulence group,
    // so the three dependent properties do not form one block in the stream.
    const Bytes conductivity = PlainProp(false, 0.62);
    const Bytes lengthScale = Cat({Dbl(2.5), Int(0)});
    // The groups are joined in stream order, which is not the order of assignment in MakeDistinct:
    // the length scale, for example, comes last. The format carries no field names, so moving a
    // group breaks both the byte comparison and the load.
    return Cat({fluid, environment, heat, flow, altitude, liquid, solar, turbulence,
                   conductivity, lengthScale});
}

// Two integers with nothing between them, as the heat transfer and radiation switches stand in
// schema 0.
Bytes Ints2(int a, int b)
{
    return Cat({Int(a), Int(b)});
}

/// Schema 0: the oldest fluid group and no optional group.
Bytes Schema0Body(int turbModel)
{
    // The values are medium, molecular mass, viscosity, conductivity, heat capacity, density and
    // Liq_fBeta. There is a single heat capacity, 1005, and a load must copy it to both the gas
    // and the liquid member.
    const Bytes fluid =
        Cat({Int(0), Dbl(29.0), Dbl(0.001), Dbl(0.6), Dbl(1005.0), Dbl(990.0), Dbl(0.0002)});
    const Bytes environment = Cat({Dbl(0.0), Dbl(-9.81), Dbl(0.0), Dbl(295.0), Dbl(100000.0)});
    // Heat transfer and radiation switches, then flow mode and turbulence.
    const Bytes switches = Ints2(1, 1);
    // The group starts with the flow mode, as this schema has no flow switch and a load must turn
    // flow on by itself. The final 0.7 is the relaxation factor, which a load replaces with 0.3.
    const Bytes flow =
        Cat({Int(1), Int(turbModel), Dbl(0.9), Dbl(0.0001), Dbl(0.01), Dbl(0.18), Dbl(0.7)});
    return Cat({fluid, environment, switches, flow});
}

/// Schema 3: a full fluid group without humidity, radiation details and flow switch, nothing
/// from schema 4 on.
Bytes Schema3Body(int turbModel)
{
    // The gas and the liquid have their own heat capacities here, 1000 and 4000. The dynamic
    // viscosity 0.001 follows the monoatomic flag directly, because the humidity is not stored.
    const Bytes fluid = Cat({Int(0), Dbl(28.0), Dbl(1000.0), Dbl(70.0), Dbl(3.6), Int(0),
                                Dbl(0.001), Dbl(0.6), Dbl(990.0), Dbl(4000.0), Dbl(0.0002)});
    const Bytes environment = Cat({Dbl(0.0), Dbl(-9.81), Dbl(0.0), Dbl(295.0), Dbl(100000.0)});
    // Heat transfer, radiation, its model and patch sizes, relaxation and the flow switch.
    const Bytes radiation = Cat({Int(1), Int(1), Int(1), Dbl(0.2), Dbl(0.4), Dbl(0.8), Int(0)});
    const Bytes flow =
        Cat({Int(1), Int(turbModel), Dbl(0.9), Dbl(0.0001), Dbl(0.01), Dbl(0.18), Dbl(0.7)});
    return Cat({fluid, environment, radiation, flow});
}

// Returns a new function by raw pointer, which the tests hand straight to SetDependenceFunc. The
// points keep the order given; that matters because the liquid properties are taken from the first
// point.
CPieceLinearFunc* MakeTable(std::initializer_list<CPieceLinearFunc::TPoint> points)
{
    Array<CPieceLinearFunc::TPoint> table;
    for (const CPieceLinearFunc::TPoint& point : points)
        table.Add(point);
    return new CPieceLinearFunc(std::move(table));
}

// Puts the class tag with its schema number in front of a body. The reader picks the field layout
// by that number, so the body must be built for the same schema, or for the newest one when the
// number is higher.
Bytes WithTag(std::uint16_t schema, const Bytes& body)
{
    return Cat({NewClass("CGlobalSettings", schema), body});
}

class CGlobalSettingsTest : public ::testing::Test
{
protected:
    // Factory profile whatever another test registered.
    CDocDefaultsFake m_factory;
    // Members are constructed in declaration order and destroyed in reverse, so the profile must
    // be declared before its registration. Swapping the two would leave the registration referring
    // to a profile that is already destroyed.
    TScopedRegistration<const IDefaultDocSettings> m_registration{m_factory};
};
} // namespace

TEST_F(CGlobalSettingsTest, NewSettingsHaveTheFactoryDefaults)
{
    const CGlobalSettings s(nullptr);
    // Integers and doubles share one table as doubles. The integer members need an explicit cast,
    // since list initialization does not allow a narrowing conversion from a non-constant int.
    const struct
    {
        const char* name;
        double actual;
        double expected;
    } cases[] = {{"nMediumType", double(s.nMediumType), 0},
                 {"Gas_fMolecularMass", s.Gas_fMolecularMass, 28.96},
                 {"Gas_fHeatCapacity", s.Gas_fHeatCapacity, 1007.0},
                 {"Gas_fCharEnergyK", s.Gas_fCharEnergyK, 78.6},
                 {"Gas_fCollisionDiam", s.Gas_fCollisionDiam, 3.711},
                 {"Gas_bMonoatomic", double(s.Gas_bMonoatomic), 0},
                 {"Gas_fRelHumidity", s.Gas_fRelHumidity, 0},
                 {"Liq_fDynViscosity", s.Liq_fDynViscosity, 0.000959},
                 {"Liq_fConductivity", s.Liq_fConductivity, 0.606},
                 {"Liq_fDensity", s.Liq_fDensity, 1000.0},
                 {"Liq_fHeatCapacity", s.Liq_fHeatCapacity, 4181.0},
                 {"Liq_fBeta", s.Liq_fBeta, 0.0002275},
                 {"depLiq_fDynViscosity", s.depLiq_fDynViscosity.GetIndependentValue(), 0.000959},
                 {"depLiq_fDensity", s.depLiq_fDensity.GetIndependentValue(), 1000.0},
                 {"depLiq_fConductiity", s.depLiq_fConductiity.GetIndependentValue(), 0.606},
                 {"fGVector0", s.fGVector0, 0},
                 {"fGVector1", s.fGVector1, -9.81},
                 {"fGVector2", s.fGVector2, 0},
                 {"fTemperature", s.fTemperature, 293.15},
                 {"fPressure", s.fPressure, 101325.0},
                 {"fLengthScale", s.fLengthScale, 1.0},
                 {"bAutoLengthScale", double(s.bAutoLengthScale), 1},
                 {"bEnableHeatTransfer", double(s.bEnableHeatTransfer), 1},
                 {"bEnableRadiation", double(s.bEnableRadiation), 1},
                 {"nRadiationModel", double(s.nRadiationModel), 0},
                 {"fIRelMaxPatchSize", s.fIRelMaxPatchSize, 0.1},
                 {"fERelMaxPatchSize", s.fERelMaxPatchSize, 0.3},
                 {"fRadUrelax", s.fRadUrelax, 1.0},
                 {"bEnableFlow", double(s.bEnableFlow), 1},
                 {"nFlowMode", double(s.nFlowMode), 1},
                 {"nTurbModel", double(s.nTurbModel), 5},
                 {"fPrandtlNum", s.fPrandtlNum, 0.9},
                 {"fTurbulence", s.fTurbulence, 0.00015},
                 {"fTurbulenceDM", s.fTurbulenceDM, 0.01},
                 {"fConstantC", s.fConstantC, 0.18},
                 {"fUrelaxFactor", s.fUrelaxFactor, 0.3},
                 {"fIntIterTol", s.fIntIterTol, 1.0},
                 {"fTimeScaleSA", s.fTimeScaleSA, 1.0},
                 {"bTurbCoarseGrid", double(s.bTurbCoarseGrid), 0},
                 {"bUseSecundov", double(s.bUseSecundov), 0},
                 {"fMinRadsrfRelSize", s.fMinRadsrfRelSize, 0.01},
                 {"bSpecifyAltitude", double(s.bSpecifyAltitude), 0},
                 {"fAltitude", s.fAltitude, 0},
                 {"bSolarEnabled", double(s.bSolarEnabled), 0},
                 {"SolarAlpha", s.SolarAlpha, kQuarterPi},
                 {"SolarBeta", s.SolarBeta, 0},
                 {"fSolarHeatFlux", s.fSolarHeatFlux, 1100.0},
                 {"fNVector0", s.fNVector0, -1},
                 {"fNVector1", s.fNVector1, 0},
                 {"fNVector2", s.fNVector2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_FALSE(s.depLiq_fDynViscosity.IsDependent());
    EXPECT_FALSE(s.depLiq_fConductiity.IsDependent());
    EXPECT_EQ(s.GetDocument(), nullptr);

    // The liquid density follows the 51-point water table.
    ASSERT_TRUE(s.depLiq_fDensity.IsDependent());
    const CPieceLinearFunc* table = s.depLiq_fDensity.GetFunc();
    ASSERT_EQ(table->GetCount(), 51);
    EXPECT_EQ(table->GetPoints()[0].argument, 273.15);
    EXPECT_EQ(table->GetPoints()[0].value, 999.87);
    // Point 2 lies at 277.15 K and holds the largest density of the table. The fluid report test
    // depends on this 1000.0 when it checks what is passed to the name lookup.
    EXPECT_EQ(table->GetPoints()[2].value, 1000.0);
    // The points are 2 K apart: point 25 lies at 273.15 + 50 = 323.15 and point 50 at 373.15.
    // These arguments get a small rounding tolerance, while the densities are compared exactly.
    EXPECT_DOUBLE_EQ(table->GetPoints()[25].argument, 323.15);
    EXPECT_EQ(table->GetPoints()[25].value, 988.1);
    EXPECT_DOUBLE_EQ(table->GetPoints()[50].argument, 373.15);
    EXPECT_EQ(table->GetPoints()[50].value, 958.4);

    // The point starts as (1, 1, 1), so the zero vector expected below must have been written by
    // GetSolarVector. With solar radiation off there is no direction to report.
    TPoint3D sun(1, 1, 1);
    s.GetSolarVector(sun);
    EXPECT_EQ(sun, TPoint3D());
}

TEST_F(CGlobalSettingsTest, ProfileSetsConditionsFlowAndRadiation)
{
    // One profile number becomes a switch and a mode. Flow 0 is off with mode 1, flow 1 is on with
    // mode 0 and flow 2 is on with mode 1. Radiation 0 is off, 1 is model 0 and 2 is model 1. In
    // the last row the unknown flow 7 acts like 2 and the unknown radiation -1 like 1.
    const struct
    {
        int flow, radiation;
        int enableFlow, flowMode, enableRadiation, radiationModel;
    } cases[] = {{0, 0, 0, 1, 0, 0}, {1, 1, 1, 0, 1, 0}, {2, 2, 1, 1, 1, 1}, {7, -1, 1, 1, 1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flow " << c.flow << " radiation " << c.radiation);
        CDocDefaultsFake profile;
        profile.m_referenceTemperature = 310.0;
        profile.m_referencePressure = 90000.0;
        profile.m_flowRegime = c.flow;
        profile.m_radiationModel = c.radiation;
        // This takes the place of the fixture's profile for one pass. The settings have to be
        // constructed after it, because the constructor is what reads the profile.
        const TScopedRegistration<const IDefaultDocSettings> registration(profile);
        const CGlobalSettings s(nullptr);
        EXPECT_EQ(s.fTemperature, 310.0);
        EXPECT_EQ(s.fPressure, 90000.0);
        EXPECT_EQ(s.bEnableFlow, c.enableFlow);
        EXPECT_EQ(s.nFlowMode, c.flowMode);
        EXPECT_EQ(s.bEnableRadiation, c.enableRadiation);
        EXPECT_EQ(s.nRadiationModel, c.radiationModel);
    }
}

TEST_F(CGlobalSettingsTest, StoresTheNewestFormByteForByteAndReadsItBack)
{
    const CGlobalSettings s = MakeDistinct();
    const Bytes expected = WithTag(16, DistinctBody());
    // Comparing whole byte strings also catches a change of field order or width that a round trip
    // alone would hide, since store and load could change together.
    EXPECT_EQ(StoreObject(&s), expected);

    const auto loaded = LoadObject<CGlobalSettings>(expected);
    EXPECT_TRUE(loaded->IsEqual(s));
    TPoint3D stored, read;
    s.GetSolarVector(stored);
    loaded->GetSolarVector(read);
    EXPECT_EQ(read, stored);
    // Without this check two zero vectors would pass as equal. A non-zero result shows that the
    // load computed the direction, which is not part of the stored bytes.
    EXPECT_NE(read, TPoint3D());
}

TEST_F(CGlobalSettingsTest, DefaultsRoundTripWithTheirDensityTable)
{
    // DistinctBody holds properties without tables. The default density has one, so this round
    // trip covers the stored form of a property with its function.
    const CGlobalSettings s(nullptr);
    const auto loaded = LoadObject<CGlobalSettings>(StoreObject(&s));
    EXPECT_TRUE(loaded->IsEqual(s));
    EXPECT_TRUE(loaded->depLiq_fDensity.IsDependent());
}

TEST_F(CGlobalSettingsTest, ANewerSchemaIsReadLikeTheNewest)
{
    // Schema 17 is one above the 16 that a store writes, and the body is unchanged. The load has
    // to use the newest layout for it rather than refuse the number.
    const auto loaded = LoadObject<CGlobalSettings>(WithTag(17, DistinctBody()));
    EXPECT_TRUE(loaded->IsEqual(MakeDistinct()));
}

TEST_F(CGlobalSettingsTest, ReadsTheOldestSchema)
{
    const auto s = LoadObject<CGlobalSettings>(WithTag(0, Schema0Body(1)));
    EXPECT_EQ(s->nMediumType, 0);
    EXPECT_EQ(s->Gas_fMolecularMass, 29.0);
    EXPECT_EQ(s->Liq_fDynViscosity, 0.001);
    EXPECT_EQ(s->Liq_fConductivity, 0.6);
    EXPECT_EQ(s->Gas_fHeatCapacity, 1005.0);
    EXPECT_EQ(s->Liq_fHeatCapacity, 1005.0);
    EXPECT_EQ(s->Liq_fDensity, 990.0);
    EXPECT_EQ(s->Liq_fBeta, 0.0002);
    // The bytes of schema 0 end the gas data at the molecular mass and the shared heat capacity,
    // so these members must come out with the values that new settings have.
    EXPECT_EQ(s->Gas_fCharEnergyK, 78.6);
    EXPECT_EQ(s->Gas_fCollisionDiam, 3.711);
    EXPECT_EQ(s->Gas_bMonoatomic, 0);
    EXPECT_EQ(s->Gas_fRelHumidity, 0.0);
    EXPECT_EQ(s->fTemperature, 295.0);
    EXPECT_EQ(s->fPressure, 100000.0);
    EXPECT_EQ(s->nRadiationModel, 0);
    EXPECT_EQ(s->fIRelMaxPatchSize, 0.1);
    EXPECT_EQ(s->fERelMaxPatchSize, 0.3);
    EXPECT_EQ(s->fRadUrelax, 1.0);
    EXPECT_EQ(s->bEnableFlow, 1);
    EXPECT_EQ(s->nFlowMode, 1);
    EXPECT_EQ(s->nTurbModel, 1);
    EXPECT_EQ(s->fConstantC, 0.18);
    EXPECT_EQ(s->fUrelaxFactor, 0.3);
    EXPECT_EQ(s->fMinRadsrfRelSize, 0.01);
    EXPECT_EQ(s->bSpecifyAltitude, 0);
    EXPECT_EQ(s->fAltitude, 0.0);
    // The dependent properties are filled from the plain liquid values just read. The density must
    // therefore be the constant 990 without a table, not the water table that a new object starts
    // with.
    EXPECT_FALSE(s->depLiq_fDynViscosity.IsDependent());
    EXPECT_EQ(s->depLiq_fDynViscosity.GetIndependentValue(), 0.001);
    EXPECT_FALSE(s->depLiq_fDensity.IsDependent());
    EXPECT_EQ(s->depLiq_fDensity.GetIndependentValue(), 990.0);
    EXPECT_EQ(s->depLiq_fConductiity.GetIndependentValue(), 0.6);
    EXPECT_EQ(s->bSolarEnabled, 0);
    EXPECT_EQ(s->fSolarHeatFlux, 1100.0);
    EXPECT_EQ(s->fNVector0, -1.0);
    EXPECT_EQ(s->bUseSecundov, 0);
    // These two fallbacks are not the factory defaults: new settings have 1.0 for both, while a
    // file without the values gets 0.1 and 0.3. Replacing one set by the other would change how
    // old files load.
    EXPECT_EQ(s->fIntIterTol, 0.1);
    EXPECT_EQ(s->fTimeScaleSA, 0.3);
    EXPECT_EQ(s->fLengthScale, 1.0);
    EXPECT_EQ(s->bAutoLengthScale, 1);
}

TEST_F(CGlobalSettingsTest, FlowSwitchOfTheEarlySchemas)
{
    // Schema 1: no switch, flow on. Schema 2: the switch follows the radiation switch.
    const Bytes fluid =
        Cat({Int(0), Dbl(28.0), Dbl(1000.0), Dbl(70.0), Dbl(3.6), Int(0), Dbl(0.001), Dbl(0.6),
                Dbl(990.0), Dbl(4000.0), Dbl(0.0002), Dbl(0.0), Dbl(-9.81), Dbl(0.0), Dbl(295.0),
                Dbl(100000.0), Int(1), Int(0)});
    const Bytes turbulence =
        Cat({Int(0), Int(5), Dbl(0.9), Dbl(0.0001), Dbl(0.01), Dbl(0.18), Dbl(0.5)});
    // The turbulence group follows the heat transfer and radiation switches directly. Its first
    // integer is the flow mode, so reading a flow switch here would shift everything after it.
    const auto one = LoadObject<CGlobalSettings>(WithTag(1, Cat({fluid, turbulence})));
    EXPECT_EQ(one->bEnableFlow, 1);
    EXPECT_EQ(one->Gas_fHeatCapacity, 1000.0);
    EXPECT_EQ(one->Liq_fHeatCapacity, 4000.0);
    // The inserted integer is the flow switch, and it is the whole difference from the schema 1
    // body. A reader using the schema 1 layout would take it for the flow mode and leave flow on.
    const auto two = LoadObject<CGlobalSettings>(WithTag(2, Cat({fluid, Int(0), turbulence})));
    EXPECT_EQ(two->bEnableFlow, 0);
    EXPECT_EQ(two->nFlowMode, 0);
}

TEST_F(CGlobalSettingsTest, ASchema3FileGetsTheOldDefaultsOfLaterGroups)
{
    const auto s = LoadObject<CGlobalSettings>(WithTag(3, Schema3Body(5)));
    EXPECT_EQ(s->nRadiationModel, 1);
    EXPECT_EQ(s->fIRelMaxPatchSize, 0.2);
    EXPECT_EQ(s->fERelMaxPatchSize, 0.4);
    EXPECT_EQ(s->fRadUrelax, 0.8);
    EXPECT_EQ(s->bEnableFlow, 0);
    // Neither the humidity nor the solar and iteration values below are in the body, so the load
    // has to supply them. The solar values equal those of new settings, but the tolerance 0.1 and
    // the time scale 0.3 do not.
    EXPECT_EQ(s->Gas_fRelHumidity, 0.0);
    EXPECT_EQ(s->bSolarEnabled, 0);
    EXPECT_EQ(s->SolarAlpha, kQuarterPi);
    EXPECT_EQ(s->SolarBeta, 0.0);
    EXPECT_EQ(s->fNVector0, -1.0);
    EXPECT_EQ(s->fNVector1, 0.0);
    EXPECT_EQ(s->fNVector2, 0.0);
    EXPECT_EQ(s->fIntIterTol, 0.1);
    EXPECT_EQ(s->fTimeScaleSA, 0.3);
    // Stored 0.7, replaced below schema 14.
    EXPECT_EQ(s->fUrelaxFactor, 0.3);
}

TEST_F(CGlobalSettingsTest, TurbulenceModelsWithoutWallFunctionsComeBackWithThem)
{
    // The index is the stored model and the entry is the model after the load: 2 becomes 3 and 4
    // becomes 5, while 0, 1, 3 and 5 stay.
    const int expected[] = {0, 1, 3, 3, 5, 5};
    for (int stored = 0; stored <= 5; ++stored)
    {
        SCOPED_TRACE(stored);
        EXPECT_EQ(LoadObject<CGlobalSettings>(WithTag(0, Schema0Body(stored)))->nTurbModel,
                  expected[stored]);
        CGlobalSettings s = MakeDistinct();
        s.nTurbModel = stored;
        // The second round trip uses the newest schema, so the replacement is checked at both ends
        // of the schema range and not just for old files.
        EXPECT_EQ(LoadObject<CGlobalSettings>(StoreObject(&s))->nTurbModel, expected[stored]);
    }
}

TEST_F(CGlobalSettingsTest, CoarseGridOptionIsOffAfterEveryLoad)
{
    const auto loaded = LoadObject<CGlobalSettings>(WithTag(16, DistinctBody(1)));
    EXPECT_EQ(loaded->bTurbCoarseGrid, 0);
    // The flag is ignored but its bytes must still be consumed. Skipping them would shift
    // bUseSecundov and the values after it, and the settings would no longer compare equal.
    EXPECT_TRUE(loaded->IsEqual(MakeDistinct()));
}

TEST_F(CGlobalSettingsTest, TheOwnerComesFromTheArchivesDocument)
{
    CFakeSettingsDocument document;
    // The owner is not part of the stream; it is handed over beside the bytes. The same bytes
    // loaded without a document must give a null owner, as the last check shows.
    const auto loaded =
        LoadObject<CGlobalSettings>(WithTag(16, DistinctBody()), document.AsArchiveDocument());
    EXPECT_EQ(loaded->GetDocument(), &document);
    EXPECT_EQ(LoadObject<CGlobalSettings>(WithTag(16, DistinctBody()))->GetDocument(), nullptr);
}

TEST_F(CGlobalSettingsTest, ADamagedArchiveLeavesTheSettingsAsTheyWere)
{
    Bytes body = DistinctBody();
    // Cutting three bytes damages the last stored value, the automatic length scale flag.
    // Everything before it is still readable, so the failure comes as late as possible.
    body.resize(body.size() - 3);
    EXPECT_EQ(ReadFailure<CGlobalSettings>(WithTag(16, body)), CArchiveException::endOfFile);

    CGlobalSettings s(nullptr);
    const CGlobalSettings before(nullptr);
    // Serialize is called here on an existing object and not through the class tag. The body
    // therefore has no tag in front, and the schema has to be set by hand before the call.
    EXPECT_THROW(LoadBytes(body,
                           [&](CArchive& ar)
                           {
                               ar.SetObjectSchema(16);
                               s.Serialize(ar);
                           }),
                 CArchiveException);
    // Nearly all values were read before the exception. A reader that assigned members while
    // reading would leave them changed here, so nothing may be assigned until the whole body has
    // been read.
    EXPECT_TRUE(s.IsEqual(before));
}

TEST_F(CGlobalSettingsTest, JsonCarriesEveryKeyedMember)
{
    const CGlobalSettings s = MakeDistinct();
    nlohmann::json json = nlohmann::json::object();
    s.ToJson(json);
    // The library keeps object keys sorted, not in the order of writing. Upper case sorts before
    // lower case, so SolarBeta comes before bEnableFlow, and a new key must be put into the
    // expected list at its sorted place.
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    const std::vector<std::string> expected = {"Gas_bMonoatomic",
                                               "Gas_fCharEnergyK",
                                               "Gas_fCollisionDiam",
                                               "Gas_fHeatCapacity",
                                               "Gas_fMolecularMass",
                                               "Gas_fRelHumidity",
                                               "Liq_fBeta",
                                               "Liq_fConductivity",
                                               "Liq_fDensity",
                                               "Liq_fDynViscosity",
                                               "Liq_fHeatCapacity",
                                               "SolarAlpha",
                                               "SolarBeta",
                                               "bEnableFlow",
                                               "bEnableHeatTransfer",
                                               "bEnableRadiation",
                                               "bSolarEnabled",
                                               "bSpecifyAltitude",
                                               "bTurbCoarseGrid",
                                               "bUseSecundov",
                                               "depLiq_fConductiity",
                                               "depLiq_fDensity",
                                               "depLiq_fDynViscosity",
                                               "fAltitude",
                                               "fConstantC",
                                               "fERelMaxPatchSize",
                                               "fGVector0",
                                               "fGVector1",
                                               "fGVector2",
                                               "fIRelMaxPatchSize",
                                               "fIntIterTol",
                                               "fMinRadsrfRelSize",
                                               "fNVector0",
                                               "fNVector1",
                                               "fNVector2",
                                               "fPrandtlNum",
                                               "fPressure",
                                               "fRadUrelax",
                                               "fSolarHeatFlux",
                                               "fTemperature",
                                               "fTimeScaleSA",
                                               "fTurbulence",
                                               "fTurbulenceDM",
                                               "fUrelaxFactor",
                                               "nFlowMode",
                                               "nMediumType",
                                               "nRadiationModel",
                                               "nTurbModel"};
    EXPECT_EQ(keys, expected);
    // The number kind matters, because a read ignores a member of the wrong kind. Switches are
    // written as integers and not as JSON booleans, and a whole value such as 1.0 still has to be
    // written as a float.
    EXPECT_TRUE(json["nMediumType"].is_number_integer());
    EXPECT_TRUE(json["bSolarEnabled"].is_number_integer());
    EXPECT_TRUE(json["fNVector2"].is_number_float());
    EXPECT_EQ(json["depLiq_fDensity"]["IndependentValue"], 997.5);

    CGlobalSettings read(nullptr);
    // A value without a table writes none, and a read keeps the table it has.
    read.depLiq_fDensity.SetLoaded(false, 1000.0, nullptr);
    read.FromJson(json);
    // The length scale is not part of the JSON form.
    read.fLengthScale = s.fLengthScale;
    read.bAutoLengthScale = s.bAutoLengthScale;
    EXPECT_TRUE(read.IsEqual(s));
}

TEST_F(CGlobalSettingsTest, JsonReadKeepsMissingAndMistypedMembers)
{
    CGlobalSettings s(nullptr);
    // The temperature is a float and the turbulence model an integer, so both are taken. The
    // pressure 5 is an integer and the mode 0.0 a float, so those members keep 101325 and 1.
    const nlohmann::json json = {
        {"fTemperature", 300.0}, {"fPressure", 5}, {"nFlowMode", 0.0}, {"nTurbModel", 2}};
    s.FromJson(json);
    EXPECT_EQ(s.fTemperature, 300.0);
    EXPECT_EQ(s.fPressure, 101325.0);
    EXPECT_EQ(s.nFlowMode, 1);
    // The JSON read keeps model 2 as it is, while an archive load would turn it into 3.
    EXPECT_EQ(s.nTurbModel, 2);
    // The density key is missing from the object, so the default table has to survive the read.
    EXPECT_TRUE(s.depLiq_fDensity.IsDependent());
}

TEST_F(CGlobalSettingsTest, FluidPropertiesFollowTheirFormulas)
{
    struct Case
    {
        int medium;
        double t;
        double density, viscosity, conductivity;
    };
    const double t = 300.0, p = 101325.0, m = 28.96;
    // This is the ideal gas law with the molecular mass in kg/kmol: 101325 * 28.96 / 300 / 8314.34
    // is about 1.176.
    const double gasDensity = p * m / t / 8314.34;
    // The water formulas count from 273.0 and not from 273.15, so 300 K enters them as 27.0. The
    // density is then 995.7 / 0.997041, about 998.66.
    const double water = t - 273.0;
    // Medium 1 takes 999.87, the first point of its density table, whatever the temperature, and
    // divides the dynamic viscosity by it. The fit for medium 2 gives the kinematic viscosity
    // directly. Medium 3 and the unknown numbers 4 and -1 share density and viscosity 1.0 but
    // differ in conductivity, 0.001 against 0.
    const Case cases[] = {{0, t, gasDensity, 1.717e-5 * std::pow(t / 273.0, 0.683) / gasDensity,
                           0.0244 * std::pow(t / 273.0, 0.82)},
                          {1, t, 999.87, 0.000959 / 999.87, 0.606},
                          {2, t, 995.7 / (water * 4.83e-4 + 0.984),
                           1.78e-6 / (1 + 0.0337 * water + 2.21e-4 * water * water),
                           0.553 * (1 + 0.003 * water)},
                          {3, t, 1.0, 1.0, 0.001},
                          {4, t, 1.0, 1.0, 0.0},
                          {-1, t, 1.0, 1.0, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.medium);
        CGlobalSettings s(nullptr);
        s.nMediumType = c.medium;
        s.fTemperature = c.t;
        EXPECT_DOUBLE_EQ(s.GetFluidDensity(), c.density);
        EXPECT_DOUBLE_EQ(s.GetKinematicViscosity(), c.viscosity);
        EXPECT_DOUBLE_EQ(s.GetFluidConductivity(), c.conductivity);
    }
}

TEST_F(CGlobalSettingsTest, LiquidTakesTheFirstTablePointOrTheConstant)
{
    CGlobalSettings s(nullptr);
    s.nMediumType = CGlobalSettings::kLiquid;
    // Zero cannot serve as a density, since the kinematic viscosity divides by it. The result
    // falls back to 1000, while a usable constant such as 850 is taken as it is.
    s.depLiq_fDensity.SetIndependentValue(0.0);
    EXPECT_EQ(s.GetLiquidDensity(), 1000.0);
    s.depLiq_fDensity.SetIndependentValue(850.0);
    EXPECT_EQ(s.GetLiquidDensity(), 850.0);
    // The settings are at 293.15 K, where interpolation would give about 0.00134. The expected
    // 0.002 shows that the first point is used instead.
    s.depLiq_fDynViscosity.SetDependenceFunc(MakeTable({{280.0, 0.002}, {300.0, 0.001}}));
    EXPECT_DOUBLE_EQ(s.GetKinematicViscosity(), 0.002 / 850.0);
    // The fallback to 1000 must also apply when the zero comes from the first point of a table and
    // not from the constant.
    s.depLiq_fDensity.SetDependenceFunc(MakeTable({{280.0, 0.0}}));
    EXPECT_EQ(s.GetLiquidDensity(), 1000.0);
}

TEST_F(CGlobalSettingsTest, ZeroOrNonFiniteInputsGiveFiniteProperties)
{
    const double bad[] = {0.0, -5.0, NAN, INFINITY};
    for (int medium = 0; medium <= 3; ++medium)
    {
        for (double value : bad)
        {
            SCOPED_TRACE(testing::Message() << "medium " << medium << " input " << value);
            // Each pass spoils one input and leaves the other two at their defaults. The
            // conditional expression below yields the member itself, so the assignment changes
            // that member of s.
            for (int which = 0; which < 3; ++which)
            {
                CGlobalSettings s(nullptr);
                s.nMediumType = medium;
                (which == 0   ? s.fTemperature
                 : which == 1 ? s.fPressure
                              : s.Gas_fMolecularMass) = value;
                EXPECT_TRUE(std::isfinite(s.GetFluidDensity()));
                EXPECT_TRUE(std::isfinite(s.GetKinematicViscosity()));
                EXPECT_TRUE(std::isfinite(s.GetFluidConductivity()));
                // The bad value is also passed as the relative humidity. When the temperature or
                // the pressure is spoiled too, the function has to cope with two bad inputs at
                // once.
                const auto air =
                    CGlobalSettings::ComputeHumidAir(s.fPressure, s.fTemperature, value);
                EXPECT_TRUE(std::isfinite(air.viscosity));
                EXPECT_TRUE(std::isfinite(air.conductivity));
                EXPECT_TRUE(std::isfinite(air.density));
            }
        }
    }
    // A zero gas input falls back to the default, not to 0 or infinity.
    CGlobalSettings s(nullptr);
    const double normal = s.GetFluidDensity();
    s.Gas_fMolecularMass = 0.0;
    EXPECT_EQ(s.GetFluidDensity(), normal);
    // Water at the poles of its viscosity fit.
    s.nMediumType = CGlobalSettings::kWater;
    // This is the larger root of 1 + 0.0337 w + 2.21e-4 w * w, the denominator of the viscosity
    // fit. It lies at w of about -40.35, that is near 232.65 K, where a plain division could give
    // infinity.
    s.fTemperature = 273.0 + (-0.0337 + std::sqrt(0.0337 * 0.0337 - 4 * 2.21e-4)) / (2 * 2.21e-4);
    EXPECT_TRUE(std::isfinite(s.GetKinematicViscosity()));
}

TEST_F(CGlobalSettingsTest, PressureFromAltitude)
{
    // Up to 11000 m, and below sea level, a power law applies. The rows at 20000 and 25000 m use
    // an exponential that counts from 11000 m, hence 9000 and 14000. The rows at 30000 m, at
    // -1e300, which overflows the power law, and at NaN expect the earlier pressure.
    const struct
    {
        double altitude, expected;
    } cases[] = {{0.0, 101325.0},
                 {11000.0, 101325.0 * std::pow((288.15 - 0.006499 * 11000.0) / 288.15, 5.256616)},
                 {20000.0, 22632.8 * std::exp(-0.0001576812 * 9000.0)},
                 {25000.0, 22632.8 * std::exp(-0.0001576812 * 14000.0)},
                 {30000.0, 12345.0},
                 {-500.0, 101325.0 * std::pow((288.15 + 0.006499 * 500.0) / 288.15, 5.256616)},
                 {-1e300, 12345.0},
                 {NAN, 12345.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.altitude);
        CGlobalSettings s(nullptr);
        // This start value comes from neither formula, so finding it again shows that an altitude
        // without a result left the pressure alone.
        s.fPressure = 12345.0;
        s.fAltitude = c.altitude;
        EXPECT_DOUBLE_EQ(s.PressureFromAltitude(), c.expected);
        // The method both returns the pressure and stores it in fPressure, so the two have to
        // agree, also when the altitude is rejected.
        EXPECT_DOUBLE_EQ(s.fPressure, c.expected);
    }
    CGlobalSettings s(nullptr);
    s.fAltitude = 11000.0;
    // The power law must end close to 22632.8, the value from which the exponential starts, or the
    // pressure would jump at 11000 m.
    EXPECT_NEAR(s.PressureFromAltitude(), 22632.0, 2.0);
}

TEST_F(CGlobalSettingsTest, HumidAirProperties)
{
    // Dry air at 20 °C: textbook values.
    const auto dry = CGlobalSettings::ComputeHumidAir(101325.0, 293.15, 0.0);
    // The gas constant is 8310 here but 8314.34 in GetFluidDensity. The two densities of dry air
    // therefore differ slightly, about 1.2046 against 1.2039, and should not be compared exactly.
    EXPECT_DOUBLE_EQ(dry.density, 28.96 * 101325.0 / (8310.0 * 293.15));
    EXPECT_NEAR(dry.viscosity, 1.81e-5, 0.03e-5);
    EXPECT_NEAR(dry.conductivity, 0.0257, 0.001);
    // Moist air is lighter.
    const auto moist = CGlobalSettings::ComputeHumidAir(101325.0, 293.15, 80.0);
    EXPECT_LT(moist.density, dry.density);
    // The lower bound catches a vapour share that is far too large: at 20 °C even 80 % humidity
    // takes less than 2 % off the density.
    EXPECT_GT(moist.density, 0.98 * dry.density);

    CGlobalSettings s(nullptr);
    s.Gas_fRelHumidity = 50.0;
    // Without gravity the update must give a constant density. The same call with gravity, further
    // down, gives a table over temperature instead.
    s.fGVector0 = s.fGVector1 = s.fGVector2 = 0.0;
    s.UpdateHumidAirProperties();
    // New settings have the pressure 101325 and the temperature 293.15, so this direct call has
    // the same inputs as the update and the results can be compared exactly.
    const auto air = CGlobalSettings::ComputeHumidAir(101325.0, 293.15, 50.0);
    EXPECT_EQ(s.Liq_fDynViscosity, air.viscosity);
    EXPECT_FALSE(s.depLiq_fDynViscosity.IsDependent());
    // The plain member and the independent value of the dependent property both have to change.
    // Updating one of them would leave two different viscosities in the same settings.
    EXPECT_EQ(s.depLiq_fDynViscosity.GetIndependentValue(), air.viscosity);
    EXPECT_EQ(s.Liq_fConductivity, air.conductivity);
    EXPECT_FALSE(s.depLiq_fDensity.IsDependent());
    EXPECT_EQ(s.depLiq_fDensity.GetIndependentValue(), air.density);

    s.fGVector1 = -9.81;
    s.UpdateHumidAirProperties();
    ASSERT_TRUE(s.depLiq_fDensity.IsDependent());
    const CPieceLinearFunc* table = s.depLiq_fDensity.GetFunc();
    ASSERT_EQ(table->GetCount(), 101);
    EXPECT_EQ(table->GetPoints()[0].argument, 273.15);
    EXPECT_DOUBLE_EQ(table->GetPoints()[100].argument, 373.15);
    // The 101 points are 1 K apart from 273.15 to 373.15, so point 20 is the air at 293.15 K.
    // Pressure and humidity stay fixed along the table.
    EXPECT_EQ(table->GetPoints()[20].value,
              CGlobalSettings::ComputeHumidAir(101325.0, 273.15 + 20, 50.0).density);
}

TEST_F(CGlobalSettingsTest, SolarDirection)
{
    const double halfPi = 1.5707963267948966;
    // A north of (-1, 1, 0) has the unit vector (-0.707, 0.707, 0), whose horizontal part has the
    // length 0.707. The result for the tilted row scales with that length, so its components are
    // this root and not 1.
    const double kHalfRoot = std::sqrt(0.5);
    // The vector points towards the sun, against gravity, and is not of unit length: at 45 degrees
    // the first row gives (-1, 1, 0). A quarter turn of azimuth takes north -x to -z, which is
    // clockwise seen from above. A zero vector means that there is no direction.
    const struct
    {
        const char* name;
        int enabled;
        TPoint3D gravity, north;
        double alpha, beta;
        TPoint3D expected;
    } cases[] = {
        {"down y, north -x", 1, {0, -9.81, 0}, {-1, 0, 0}, kQuarterPi, 0, {-1, 1, 0}},
        {"down -x, north z", 1, {-9.81, 0, 0}, {0, 0, 1}, kQuarterPi, 0, {1, 0, 1}},
        {"down +x, north z", 1, {9.81, 0, 0}, {0, 0, 1}, kQuarterPi, 0, {-1, 0, 1}},
        {"azimuth quarter turn", 1, {0, -9.81, 0}, {-1, 0, 0}, kQuarterPi, halfPi, {0, 1, -1}},
        {"sun at zenith", 1, {0, -9.81, 0}, {-1, 0, 0}, halfPi, 0, {0, 1, 0}},
        // The horizontal part of the unit north is not made unit again.
        {"north tilted", 1, {0, -9.81, 0}, {-1, 1, 0}, kQuarterPi, 0, {-kHalfRoot, kHalfRoot, 0}},
        {"off", 0, {0, -9.81, 0}, {-1, 0, 0}, kQuarterPi, 0, {0, 0, 0}},
        {"north along gravity", 1, {0, -9.81, 0}, {0, 2, 0}, kQuarterPi, 0, {0, 0, 0}},
        {"no gravity", 1, {0, 0, 0}, {-1, 0, 0}, kQuarterPi, 0, {0, 0, 0}},
        {"no north", 1, {0, -9.81, 0}, {0, 0, 0}, kQuarterPi, 0, {0, 0, 0}},
        // Values that are not numbers give no direction, never NaN.
        {"gravity not a number", 1, {0, NAN, 0}, {-1, 0, 0}, kQuarterPi, 0, {0, 0, 0}},
        {"north infinite", 1, {0, -9.81, 0}, {-INFINITY, 0, 0}, kQuarterPi, 0, {0, 0, 0}},
        {"elevation not a number", 1, {0, -9.81, 0}, {-1, 0, 0}, NAN, 0, {0, 0, 0}},
        {"azimuth infinite", 1, {0, -9.81, 0}, {-1, 0, 0}, kQuarterPi, INFINITY, {0, 0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGlobalSettings s(nullptr);
        s.bSolarEnabled = c.enabled;
        s.fGVector0 = c.gravity.x;
        s.fGVector1 = c.gravity.y;
        s.fGVector2 = c.gravity.z;
        s.fNVector0 = c.north.x;
        s.fNVector1 = c.north.y;
        s.fNVector2 = c.north.z;
        s.SolarAlpha = c.alpha;
        s.SolarBeta = c.beta;
        s.UpdateSolarVector();
        TPoint3D sun;
        s.GetSolarVector(sun);
        // An exact comparison would fail, because the cosine of the double nearest to half pi is
        // about 6e-17 and not 0.
        EXPECT_NEAR(sun.x, c.expected.x, 1e-12);
        EXPECT_NEAR(sun.y, c.expected.y, 1e-12);
        EXPECT_NEAR(sun.z, c.expected.z, 1e-12);
    }
}

TEST_F(CGlobalSettingsTest, LengthScaleFromTheModel)
{
    CFakeSettingsDocument document;
    document.m_largestDimension = 2.0;
    // The box has the edges 0.5, 1.5 and 0.25, and its largest edge 1.5 is the expected scale. It
    // differs from the model's 2.0, so the result shows which source was used.
    document.m_interior.SetCorners(TPoint3D(0, 0, 0), TPoint3D(0.5, 1.5, 0.25));
    const struct
    {
        const char* name;
        int automatic;
        bool preproc;
        int fans;
        bool interior;
        double expected;
    } cases[] = {{"manual", 0, true, 0, true, 7.0},
                 {"no preprocessed data", 1, false, 0, true, 2.0},
                 {"fans", 1, true, 2, true, 2.0},
                 {"interior without fans", 1, true, 0, true, 1.5},
                 {"no interior", 1, true, 0, false, 2.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        document.m_bHasPreproc = c.preproc;
        document.m_activeFans = c.fans;
        document.m_bHasInterior = c.interior;
        CGlobalSettings s(&document);
        s.fLengthScale = 7.0;
        s.bAutoLengthScale = c.automatic;
        s.UpdateLengthScale();
        EXPECT_EQ(s.fLengthScale, c.expected);
    }
    // The automatic scale is on by default, but without a document there is nothing to measure, so
    // the value set by hand has to remain.
    CGlobalSettings orphan(nullptr);
    orphan.fLengthScale = 7.0;
    orphan.UpdateLengthScale();
    EXPECT_EQ(orphan.fLengthScale, 7.0);
}

namespace
{
class CFakeMaterialNames : public IMaterialNames
{
public:
    CString FindGasName(double molecularMass, double, int, double, double) const override
    {
        // The gas is recognized by its molecular mass alone, and the comparison is exact because
        // the default 28.96 is passed through unchanged.
        return molecularMass == 28.96 ? "Air" : "";
    }
    CString FindLiquidName(double conductivity, double density, double viscosity,
                           double heatCapacity) const override
    {
        // The arguments are kept in call order so that the report test can check which values were
        // passed: conductivity, density, viscosity and heat capacity.
        m_liquid = {conductivity, density, viscosity, heatCapacity};
        return "Water";
    }
    // The lookups are const in the interface, so recording their arguments needs a mutable member.
    mutable std::vector<double> m_liquid;
};

// Runs one report into a recorder and returns its lines. Kind 0 is the environment, 1 the fluid, 2
// the flow and 3 the heat transfer, while -1 writes the four sections in one go.
std::vector<std::string> Report(const CGlobalSettings& s, int kind,
                                const ISettingsDocument* document = nullptr)
{
    CReportRecorder recorder;
    s.WriteReport(&recorder, document, kind);
    return recorder.m_lines;
}
} // namespace

TEST_F(CGlobalSettingsTest, ReportOfEnvironmentAndFluid)
{
    CGlobalSettings s(nullptr);
    EXPECT_EQ(Report(s, 0),
              (std::vector<std::string>{"Section 15", "Property 166", "Double 293.15",
                                        "Property 165", "Double 101325", "Property 128",
                                        "Vector 0 -9.81 0", "EndSection"}));
    s.bSpecifyAltitude = 1;
    s.fAltitude = 500.0;
    // The altitude row comes after the pressure and before gravity, so index 5 now holds property
    // 261 where it held 128.
    EXPECT_EQ(Report(s, 0)[5], "Property 261");

    const std::vector<std::string> gasRows = {
        "Property 151", "Double 28.96", "Property 130", "Double 1007",  "Property 106",
        "Double 78.6",  "Property 107", "Double 3.711", "Property 152", "Bool 0",
        "Property 167", "Double 0",     "EndSection"};
    // No name lookup has been registered by this test yet, so the gas must be reported as Unknown.
    // The registration below changes this to Air while the numbers stay the same.
    std::vector<std::string> unknown = {"Section 32", "Property 150", "Enum 0, Unknown"};
    unknown.insert(unknown.end(), gasRows.begin(), gasRows.end());
    EXPECT_EQ(Report(s, 1), unknown);

    CFakeMaterialNames names;
    const TScopedRegistration<const IMaterialNames> registration(names);
    EXPECT_EQ(Report(s, 1)[2], "Enum 0, Air");

    s.nMediumType = CGlobalSettings::kLiquid;
    const std::vector<std::string> liquid = Report(s, 1);
    EXPECT_EQ(liquid[2], "Enum 1, Water");
    // The largest values of the dependent properties: the density table's largest is 1000.
    EXPECT_EQ(names.m_liquid, (std::vector<double>{0.606, 1000.0, 0.000959, 4181.0}));
    EXPECT_EQ(liquid[3], "Property 114");
    EXPECT_EQ(liquid[5], "Property 174");
    EXPECT_EQ(liquid[7], "Table 441");
    // This is counted from the end: the last line is EndSection, before it comes the value and
    // before that the property number. The check then does not depend on how many lines the
    // density table takes.
    EXPECT_EQ(liquid[liquid.size() - 3], "Property 130");

    // Medium 2 takes its properties from built-in formulas, so the section has neither a material
    // name nor property rows.
    s.nMediumType = CGlobalSettings::kWater;
    EXPECT_EQ(Report(s, 1),
              (std::vector<std::string>{"Section 32", "Property 150", "Enum 2", "EndSection"}));
}

TEST_F(CGlobalSettingsTest, ReportOfFlowByTurbulenceModel)
{
    // Flow switched off leaves the switch row alone, and mode 0 ends after the mode. The models
    // add their own inputs after 0.9: model 0 adds 0.00015 and 0.18, model 1 adds 0.01, model 3
    // adds 0.00015 and the relaxation 0.3, and model 5 adds nothing.
    const struct
    {
        int enable, mode, model;
        std::vector<std::string> tail;
    } cases[] = {
        {0, 1, 5, {}},
        {1, 0, 5, {"Property 126", "Enum 0"}},
        {1,
         1,
         0,
         {"Property 126", "Enum 1", "Property 181", "Enum 0", "Property 162", "Double 0.9",
          "Property 179", "Double 0.00015", "Property 110", "Double 0.18"}},
        {1,
         1,
         1,
         {"Property 126", "Enum 1", "Property 181", "Enum 1", "Property 162", "Double 0.9",
          "Property 180", "Double 0.01"}},
        {1,
         1,
         3,
         {"Property 126", "Enum 1", "Property 181", "Enum 3", "Property 162", "Double 0.9",
          "Property 179", "Double 0.00015", "Property 182", "Double 0.3"}},
        {1,
         1,
         5,
         {"Property 126", "Enum 1", "Property 181", "Enum 5", "Property 162", "Double 0.9"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.enable << c.mode << c.model);
        CGlobalSettings s(nullptr);
        s.bEnableFlow = c.enable;
        s.nFlowMode = c.mode;
        s.nTurbModel = c.model;
        std::vector<std::string> expected = {"Section 24", "Property 119",
                                             c.enable ? "Bool 1" : "Bool 0"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        expected.push_back("EndSection");
        EXPECT_EQ(Report(s, 2), expected);
    }
}

TEST_F(CGlobalSettingsTest, ReportOfHeatTransfer)
{
    CFakeSettingsDocument document;
    // The report multiplies the relative patch sizes by the model scale, so the defaults 0.1 and
    // 0.3 appear as 0.2 and 0.6.
    document.m_modelScale = 2.0;
    CGlobalSettings s(nullptr);
    s.nRadiationModel = 1;
    s.bSolarEnabled = 1;
    EXPECT_EQ(Report(s, 3, &document),
              (std::vector<std::string>{"Section 31", "Property 120", "Bool 1", "Property 121",
                                        "Bool 1", "Property 164", "Enum 1", "Property 148",
                                        "Double 0.2", "Property 147", "Double 0.6", "Property 223",
                                        "Double 1", "Property 122", "Bool 1", "EndSection"}));
    // Radiation and solar radiation are still switched on in s, yet their rows must vanish once
    // heat transfer is off.
    s.bEnableHeatTransfer = 0;
    EXPECT_EQ(Report(s, 3, &document),
              (std::vector<std::string>{"Section 31", "Property 120", "Bool 0", "EndSection"}));
    const std::vector<std::string> all = Report(s, -1, &document);
    EXPECT_EQ(all.front(), "Section 15");
    EXPECT_EQ(std::count(all.begin(), all.end(), "EndSection"), 4);
    // A null recorder must be accepted. There is nothing to compare; the test passes if the call
    // returns normally.
    s.WriteReport(nullptr, &document, -1);
}

TEST_F(CGlobalSettingsTest, TypedJsonFormAndModelInterface)
{
    // The document's JSON form names the class and makes it again by that name.
    const CGlobalSettings s = MakeDistinct();
    nlohmann::json document = nlohmann::json::object();
    WriteJsonTypedObject<CGlobalSettings>(document, "GlobalSettings", &s);
    EXPECT_EQ(document["GlobalSettings"]["Type"], "CGlobalSettings");
    // The object is created on the heap and handed to the caller, so the unique_ptr has to take it
    // over at once.
    const std::unique_ptr<CGlobalSettings> read(
        CreateJsonTypedObject<CGlobalSettings>(document, "GlobalSettings"));
    ASSERT_NE(read, nullptr);
    // The default heat flux is 1100 and the default medium 0, so 900.5 and 1 show that the members
    // were read and the object was not merely created.
    EXPECT_EQ(read->fSolarHeatFlux, 900.5);
    EXPECT_EQ(read->nMediumType, 1);

    // Model objects read the settings through their interface.
    const IGlobalSettings& model = s;
    EXPECT_EQ(model.GetTemperature(), 300.5);
    EXPECT_EQ(model.GetPressure(), 99000.5);
    // The computed properties must be the same through the interface and through the class, so
    // model objects see the physics of the chosen medium.
    EXPECT_EQ(model.GetFluidConductivity(), s.GetFluidConductivity());
    EXPECT_EQ(model.GetKinematicViscosity(), s.GetKinematicViscosity());
}
