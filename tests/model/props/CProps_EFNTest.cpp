// CProps_EFN: outside-air defaults, the constant emissivity, solar switch, parameters 71 and
// 72, the density ratio (also where it cannot be formed), copies, and the copies for solver
// pieces: turned and density-corrected, or a perforated-plate vent for a failed fan.
#include "model/props/CProps_EFN.h"

#include "model/props/CProps_EVT.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/CCompObj.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FanPartBytes.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <limits>

namespace
{
using namespace props_bytes;
using func_points::MakeFunc;
using func_points::TPoint;

/// A component of 0.08 × 0.08 × 0.02, as the program builds it: a box shape, nothing
/// registered for its size.
ObjRefHolder<CCompObj> MakeFanComponent()
{
    ObjRefHolder<CCompObj> component(new CCompObj);
    const ObjRefHolder<CGeom_Box> box(new CGeom_Box);
    box->SetSize(TPoint3D(0.08, 0.08, 0.02));
    component->SetGeometry(box.Get());
    return component;
}

// The fixture declares each registration after the object it refers to. Members are destroyed in
// reverse order, so a registration ends before its target goes away; keep that order when adding
// members. The document source is registered from the start but holds no document until a test
// sets one.
class CProps_EFNTest : public ::testing::Test
{
protected:
    // A pressure well away from 101325 makes the density ratio differ visibly from 1.
    CProps_EFNTest() { m_document.m_globalSettings.m_pressure = 80000.0; }

    CFakeModelDocument m_document;
    CDocDefaultsFake m_settings;
    /// Set while the application has its settings.
    std::optional<TScopedRegistration<const IDefaultDocSettings>> m_registration;
    CFakeDocumentSource m_active;
    TScopedRegistration<IActiveDocumentSource> m_activeRegistration{m_active};
};

TEST_F(CProps_EFNTest, DefaultsAndAccessors)
{
    CProps_EFN fan;
    EXPECT_EQ(fan.GetTypeCode(), PROPS_EFN);
    EXPECT_EQ(fan.GetAmbientTemperature().GetIndependentValue(), 293.15);
    EXPECT_EQ(fan.GetGaugePressure().GetIndependentValue(), 0.0);

    // Without the application's defaults the outside air stays as it is.
    fan.GetGaugePressure().SetIndependentValue(40.0);
    // Four values are moved off their defaults. The reset below must clear the extra code and the
    // angular velocity, while the two outside-air values survive because no settings are
    // registered to replace them.
    fan.GetAmbientTemperature().SetIndependentValue(300.0);
    fan.SetExtraCode(3);
    fan.Values().m_dAngularVelocity = 7.0;
    fan.SetDefaults(nullptr);
    EXPECT_EQ(fan.GetGaugePressure().GetIndependentValue(), 40.0);
    EXPECT_EQ(fan.GetAmbientTemperature().GetIndependentValue(), 300.0);
    EXPECT_EQ(fan.GetExtraCode(), 0);
    EXPECT_EQ(fan.Values().m_dAngularVelocity, 0.0);
    // From here on the settings are registered. Their fields are changed only afterwards, and
    // SetDefaults must read them at the time of the call.
    m_registration.emplace(m_settings);
    m_settings.m_gaugePressure = 5.0;
    m_settings.m_ambientTemperature = 288.0;
    fan.SetDefaults(nullptr);
    EXPECT_EQ(fan.GetGaugePressure().GetIndependentValue(), 5.0);
    EXPECT_EQ(fan.GetAmbientTemperature().GetIndependentValue(), 288.0);

    TObjRef<ISurfacePropConst> emissivity;
    ASSERT_TRUE(static_cast<const CProps_EFN&>(fan).GetEmissivityProp(emissivity));
    EXPECT_EQ(emissivity->Get(0, 1), 1.0);
    TObjRef<IDependentPropConst> ambient;
    ASSERT_TRUE(static_cast<const CProps_EFN&>(fan).GetAmbientTemperatureProp(ambient));
    // The handle must be the fan's own temperature property, not a copy of it.
    EXPECT_EQ(ambient.Get(), fan.GetAmbientTemperature().AsConstProp());

    // The 0.4 is a marker. It must still be there after both calls, with the solar switch on and
    // then off, so the fan does not write a transmittance.
    double transmittance = 0.4;
    EXPECT_TRUE(PropsInterceptsRadiation(&fan, transmittance));
    fan.SetSolarEnabled(0);
    EXPECT_FALSE(PropsInterceptsRadiation(&fan, transmittance));
    EXPECT_EQ(transmittance, 0.4);
    TObjRef<IScalarPropConst> solar;
    EXPECT_FALSE(static_cast<const CProps_EFN&>(fan).GetSolarAbsorptivityProp(solar));

    // With the solar switch off the absorptivity takes no part in equality.
    CProps_EFN other;
    // The other fan takes the same registered outside air, 5.0 and 288, and has its switch off
    // too. Only the absorptivity is then left to differ, and it must not count.
    other.SetDefaults(nullptr);
    other.SetSolarEnabled(0);
    other.Values().m_dSolarAbsorptivity = 0.1;
    EXPECT_TRUE(other.IsEqual(fan));
    fan.SetSolarEnabled(1);
    EXPECT_FALSE(fan.IsEqual(other));
}

// Parameter 71 is the absolute outside pressure: the document's pressure plus the fan's gauge
// pressure, here 80000 - 50 = 79950. It needs an active document and can be read but not set.
// Parameter 72 is the outside temperature, which belongs to the fan and can be both read and set.
TEST_F(CProps_EFNTest, OutsideParameters)
{
    CProps_EFN fan;
    fan.GetGaugePressure().SetIndependentValue(-50.0);
    double value = 0.0;
    EXPECT_FALSE(fan.IsParamSupported(71));
    EXPECT_FALSE(fan.GetParamValue(71, value)) << "no active document";
    m_active.m_pDocument = &m_document;
    ASSERT_TRUE(fan.GetParamValue(71, value));
    EXPECT_EQ(value, 79950.0);
    EXPECT_FALSE(fan.SetParamValue(71, 1.0));

    EXPECT_TRUE(fan.IsParamSupported(72));
    EXPECT_TRUE(fan.SetParamValue(72, 305.0));
    EXPECT_TRUE(fan.GetParamValue(72, value));
    EXPECT_EQ(value, 305.0);
    EXPECT_FALSE(fan.IsParamSupported(7));
}

// The ratio is the document's pressure over 101325 times 293.15 over the outside temperature. With
// 80000 and 313.15 that is about 0.7895 × 0.9361 = 0.739. Where it cannot be formed it is 1.0,
// which leaves a fan curve unchanged.
TEST_F(CProps_EFNTest, DensityRatio)
{
    CProps_EFN fan;
    fan.GetAmbientTemperature().SetIndependentValue(313.15);
    EXPECT_EQ(fan.GetDensityRatio(), 1.0) << "no active document";
    m_active.m_pDocument = &m_document;
    EXPECT_DOUBLE_EQ(fan.GetDensityRatio(), (80000.0 / 101325.0) * (293.15 / 313.15));

    // An outside temperature of 0 K or a NaN would give an infinite or undefined ratio.
    for (const double temperature : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()})
    {
        // The active document is already set at this point, so the 1.0 can come only from the
        // temperature check. NaN is in the list because an ordinary "less than or equal to zero"
        // comparison is false for it.
        SCOPED_TRACE(temperature);
        fan.GetAmbientTemperature().SetIndependentValue(temperature);
        EXPECT_EQ(fan.GetDensityRatio(), 1.0);
    }
}

// Clone and CopyFrom differ in one point: a clone takes the extra code along, while CopyFrom
// leaves the target's own code, here 2, and takes over the solar switch, the outside air and the
// gauges.
TEST_F(CProps_EFNTest, CopiesKeepTheStoredWord)
{
    CProps_EFN fan;
    fan.SetExtraCode(8);
    fan.SetSolarEnabled(0);
    fan.GetGaugePressure().SetIndependentValue(3.0);
    fan.Values().m_gauges.Add("G");
    const ObjRefHolder<CModelProps> clone(fan.Clone());
    const auto& copy = static_cast<const CProps_EFN&>(*clone);
    EXPECT_EQ(copy.GetExtraCode(), 8);
    EXPECT_TRUE(copy.IsEqual(fan));

    CProps_EFN target;
    target.SetExtraCode(2);
    target.CopyFrom(fan);
    EXPECT_EQ(target.GetExtraCode(), 2);
    EXPECT_EQ(target.GetSolarEnabled(), 0);
    EXPECT_EQ(target.GetGaugePressure().GetIndependentValue(), 3.0);
    EXPECT_EQ(target.Values().m_gauges.GetCount(), 1);
}

TEST_F(CProps_EFNTest, PiecesAreTurnedAndDensityCorrected)
{
    m_active.m_pDocument = &m_document;
    CProps_EFN fan;
    fan.GetAmbientTemperature().SetIndependentValue(313.15);
    // The direction, the rotation and the curve are all set so that turning and density correction
    // can be seen separately. The flow value, the curve's values and the transient factor must
    // come through unchanged.
    fan.Values().m_dAngularVelocity = 200.0;
    fan.Values().m_flowDirection = TPoint3D{0, 0, 1};
    fan.Values().m_flowDp.SetValue(0.02);
    fan.Values().m_flowDp.SetDependenceFunc(MakeFunc({{0, 0.04}, {100, 0}}).Get());
    fan.Values().m_flowTransient.SetIndependentValue(0.5);
    const double ratio = (80000.0 / 101325.0) * (293.15 / 313.15);

    // Local z along parent -y.
    CTransform placement;
    ASSERT_TRUE(placement.SetFromSignedAxes(1, -3, 2));
    const struct
    {
        int densityCorrection;
        double argumentFactor;
    } cases[] = {{0, 1.0}, {1, ratio}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.densityCorrection);
        // The correction applies only when this flag is set. The curve's arguments are then
        // multiplied by the density ratio, so 100 becomes about 73.9, while its values stay the
        // same.
        fan.Values().m_bAltitudeAdjusted = c.densityCorrection;
        ObjRefHolder<CModelProps> piece;
        ASSERT_TRUE(fan.CloneTransformed(nullptr, placement, 0.5, piece));
        const auto& turned = static_cast<const CProps_EFN&>(*piece);
        // Turning the fan so that its flow points along a negative axis also reverses the sign of
        // the angular velocity.
        EXPECT_EQ(turned.Values().m_dAngularVelocity, -200.0);
        EXPECT_EQ(turned.Values().m_flowDirection, (TPoint3D{0, -1, 0}));
        const CPieceLinearFunc* curve = turned.Values().m_flowDp.GetFunc();
        ASSERT_NE(curve, nullptr);
        EXPECT_DOUBLE_EQ(curve->GetPoints()[1].argument, 100.0 * c.argumentFactor);
        EXPECT_EQ(curve->GetPoints()[0].value, 0.04) << "the fraction is not applied";
        EXPECT_EQ(turned.Values().m_flowDp.GetIndependentValue(), 0.02);
        EXPECT_EQ(turned.Values().m_flowTransient.GetIndependentValue(), 0.5);
        // The piece must have its own curve. If it shared the fan's, the correction would change
        // the source model and add up with each further piece.
        EXPECT_EQ(fan.Values().m_flowDp.GetFunc()->GetPoints()[1].argument, 100.0);
    }
}

TEST_F(CProps_EFNTest, FailedFanBecomesAVent)
{
    // Counted, since a piece may take a reference to it.
    const ObjRefHolder<CProps_EFN> held(new CProps_EFN);
    CProps_EFN& fan = *held;
    // The failed flag alone switches CloneTransformed from turning the fan to building a vent. The
    // values set here are the ones the vent has to take over.
    fan.Values().m_bFailed = 1;
    fan.Values().m_dTurbViscosity = 0.002;
    fan.Values().m_dTurbIntensity = 0.04;
    fan.SetExtraCode(6);
    fan.GetGaugePressure().SetIndependentValue(-10.0);
    fan.GetAmbientTemperature().SetValue(295.0);
    fan.GetAmbientTemperature().SetDependenceFunc(MakeFunc({{0, 290}, {60, 300}}).Get());

    ObjRefHolder<CModelProps> piece;
    const ObjRefHolder<CCompObj> unshaped(new CCompObj);
    // The cast gives both list entries the same pointer type, which the initializer list needs.
    // Without a size no vent can be made, so the call returns false and the piece is the fan
    // itself.
    for (CCompObj* component : {static_cast<CCompObj*>(nullptr), unshaped.Get()})
    {
        SCOPED_TRACE(component ? "component without a shape" : "no component");
        EXPECT_FALSE(fan.CloneTransformed(component, CTransform(), 1.0, piece))
            << "no size known";
        EXPECT_EQ(piece.Get(), &fan);
    }

    const ObjRefHolder<CCompObj> component = MakeFanComponent();
    ASSERT_TRUE(fan.CloneTransformed(component.Get(), CTransform(), 1.0, piece));
    ASSERT_EQ(piece->GetTypeCode(), PROPS_EVT);
    // The vent is a new object whose only reference is held by `piece`; replacing the earlier
    // content also released the reference to the fan.
    EXPECT_EQ(piece->GetRefCount(), 1);
    const CProps_EVT::TValues& v = static_cast<const CProps_EVT&>(*piece).Values();
    EXPECT_EQ(v.type, RESISTANCE_PERFORATED_PLATE);
    EXPECT_DOUBLE_EQ(v.holeDiameter, 0.0528);
    EXPECT_EQ(v.plateOpenRatio, 0.5);
    EXPECT_EQ(v.thickness, 0.01);
    EXPECT_EQ(v.reVelocity, 1.0);
    // The fan's turbulent viscosity and intensity land in these two differently named vent fields.
    EXPECT_EQ(v.turbulence, 0.002);
    EXPECT_EQ(v.turbulenceModel1, 0.04);
    EXPECT_EQ(v.extraCode, 6);
    EXPECT_EQ(v.failedFan, 1);
    EXPECT_EQ(v.gaugePressure.GetIndependentValue(), -10.0);
    // The temperature must be equal, curve included, yet have its own function object, so that
    // changing the vent's curve cannot reach the fan's.
    EXPECT_TRUE(v.ambientTemperature.IsEqual(fan.GetAmbientTemperature()));
    EXPECT_NE(v.ambientTemperature.GetFunc(), fan.GetAmbientTemperature().GetFunc());
    EXPECT_EQ(v.libOpenRatio, 0.18) << "the rest keeps the vent's defaults";
}
TEST_F(CProps_EFNTest, ArchiveFormsOfItsOwnFields)
{
    // The shared fan part is the same in each case, with a flow value of 0.01. The outside air
    // after it holds the gauge pressure and then the temperature, both in the same layout.
    const Bytes fanPart = FanPart8(Cat({Byte(0), Dbl(0.01), Null()}));
    const Bytes air = Cat({Byte(0), Dbl(-4.0), Null(), Byte(0), Dbl(301.0), Null()});
    const auto cls = [](std::uint16_t schema) { return NewClass("CProps_EFN", schema); };
    // Later schemas append fields at the end: 2 adds the stored word and 4 the solar switch, while
    // 3 adds none of this class's own. A field that an older archive lacks must read as its
    // default, 0 for the word and 1 for the switch.
    const struct
    {
        const char* name;
        Bytes bytes;
        int extraCode;
        int solarEnabled;
    } cases[] = {
        {"schema 1: outside air only", Cat({cls(1), fanPart, air}), 0, 1},
        {"schema 2: stored word", Cat({cls(2), fanPart, air, Int(7)}), 7, 1},
        {"schema 3", Cat({cls(3), fanPart, air, Int(7)}), 7, 1},
        {"schema 4: solar switch", Cat({cls(4), fanPart, air, Int(7), Int(0)}), 7, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CModelProps> read;
        Load(c.bytes,
             [&](CArchive& ar) {
                 read.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
             });
        ASSERT_TRUE(read);
        const auto& fan = static_cast<const CProps_EFN&>(*read);
        // The 0.01 belongs to the fan part and the next two to the outside air. All three come out
        // right only if the fan part is read to its exact end.
        EXPECT_EQ(fan.Values().m_flowDp.GetIndependentValue(), 0.01);
        EXPECT_EQ(fan.GetGaugePressure().GetIndependentValue(), -4.0);
        EXPECT_EQ(fan.GetAmbientTemperature().GetIndependentValue(), 301.0);
        EXPECT_EQ(fan.GetExtraCode(), c.extraCode);
        EXPECT_EQ(fan.GetSolarEnabled(), c.solarEnabled);
    }

    // A direct read that fails leaves the fan as it was.
    CProps_EFN fan;
    fan.Values().m_dAngularVelocity = 9.0;
    fan.SetExtraCode(3);
    // The first 60 bytes stop inside the fan part. Serialize is called directly here, without a
    // class header, on a fan that already holds values, so a read that stored fields as it went
    // would leave a mixture behind.
    const Bytes cut(fanPart.begin(), fanPart.begin() + 60);
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { fan.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(fan.Values().m_dAngularVelocity, 9.0);
    EXPECT_EQ(fan.GetExtraCode(), 3);
}
} // namespace
