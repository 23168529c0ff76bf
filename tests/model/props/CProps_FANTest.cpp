// CProps_FAN: the fan inside the model: its power (offered while the fan works, parameter 7,
// heat source), archive forms from the earliest on, the density ratio at the active document's
// conditions, and the copies for solver pieces: scaled, turned and density-corrected, or a
// perforated plate for a failed fan.
#include "model/props/CProps_FAN.h"

#include "model/props/CProps_EFN.h"
#include "model/props/CProps_HS2.h"
#include "model/props/CProps_PPR.h"
#include "model/props/PorousLossCoefficients.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/CCompObj.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FanPartBytes.h"
#include "tests/model/KindTestSupport.h"

#include "foundation/CTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace props_bytes;
using namespace kind_test;

/// A component of 0.08 × 0.08 × 0.02, as the program builds it: a box shape, nothing
/// registered for its size.
ObjRefHolder<CCompObj> MakeFanComponent()
{
    // The failed fan test relies on these sizes: the plate's expected hole diameter and thickness
    // are to be read against the 0.08 side and the 0.02 depth.
    ObjRefHolder<CCompObj> component(new CCompObj);
    const ObjRefHolder<CGeom_Box> box(new CGeom_Box);
    box->SetSize(TPoint3D(0.08, 0.08, 0.02));
    component->SetGeometry(box.Get());
    return component;
}

// As in the other fixtures of this kind, the source is registered from the start but has no
// document, so a test must set m_pDocument before the conditions below have an effect.
class CProps_FANTest : public ::testing::Test
{
protected:
    CProps_FANTest()
    {
        // Both conditions differ from the reference values 101325 and 293.15, so the density ratio
        // is clearly not 1: about 0.790 × 0.936 = 0.739.
        m_document.m_globalSettings.m_pressure = 80000.0;
        m_document.m_globalSettings.m_temperature = 313.15;
    }

    CFakeModelDocument m_document;
    CFakeDocumentSource m_active;
    TScopedRegistration<IActiveDocumentSource> m_activeRegistration{m_active};
};

// The power exists in the object all the time, but the failed flag decides whether others can see
// it. The accessor, the free function HasHeatPowerProp and equality must agree on that.
TEST_F(CProps_FANTest, PowerIsOfferedWhileTheFanWorks)
{
    CProps_FAN fan;
    EXPECT_EQ(fan.GetTypeCode(), PROPS_FAN);
    // The base class recorded at run time has to be CProps_FANx, the class whose record stands
    // inside the archive forms tested below.
    EXPECT_EQ(RUNTIME_CLASS(CProps_FAN)->m_pBaseClass, RUNTIME_CLASS(CProps_FANx));
    EXPECT_TRUE(fan.HasPropertiesDialog());
    // An object from the kind table must equal one built directly, so the table makes the right
    // class with the same defaults.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_FAN));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsEqual(fan));

    fan.GetPower().SetIndependentValue(4.0);
    TObjRef<IDependentProp> power;
    ASSERT_TRUE(fan.GetHeatPowerProp(power));
    EXPECT_EQ(power->GetIndependentValue(), 4.0);
    fan.Values().m_bFailed = 1;
    // The reference still holds the property from the successful call above. A refusal must clear
    // it as well as return false, or a caller could go on using the power of a failed fan.
    EXPECT_FALSE(fan.GetHeatPowerProp(power));
    EXPECT_FALSE(power);
    EXPECT_FALSE(HasHeatPowerProp(fan));

    // A failed fan's power is not offered, so it takes no part in equality.
    CProps_FAN other;
    other.Values().m_bFailed = 1;
    EXPECT_TRUE(other.IsEqual(fan));
    // Once both fans work again, the 4.0 in one of them counts and the two differ, although
    // nothing but the flag has changed.
    fan.Values().m_bFailed = 0;
    other.Values().m_bFailed = 0;
    EXPECT_FALSE(other.IsEqual(fan));

    // Resets the power from 4.0 to zero even when no document is given.
    fan.SetDefaults(nullptr);
    EXPECT_TRUE(fan.GetPower().IsZero());
}

// Parameter 7 is the power and takes a number or a table. The others in the first list are
// supported too, but 8 can't be read as a table.
TEST_F(CProps_FANTest, Parameters)
{
    CProps_FAN fan;
    for (const int type : {7, 8, 9, 62})
        EXPECT_TRUE(fan.IsParamSupported(type)) << type;
    // For a number that is not supported all three calls must say no, so that reading or writing
    // can't get past IsParamSupported.
    for (const int type : {71, 72, 10})
    {
        double value = 0.0;
        EXPECT_FALSE(fan.IsParamSupported(type)) << type;
        EXPECT_FALSE(fan.GetParamValue(type, value)) << type;
        EXPECT_FALSE(fan.SetParamValue(type, 1.0)) << type;
    }

    CDependentPropImpl table(2.0);
    table.SetDependenceFunc(MakeFunc({{0, 1}, {60, 3}}).Get());
    EXPECT_TRUE(fan.SetParamDependent(7, table));
    EXPECT_TRUE(fan.GetPower().IsEqual(table));
    // The tables are equal in content but are separate objects, so a later change to the caller's
    // table does not reach the fan.
    EXPECT_NE(fan.GetPower().GetFunc(), table.GetFunc()) << "a copy, not the same table";
    CDependentPropImpl read;
    EXPECT_TRUE(fan.GetParamDependent(7, read));
    EXPECT_TRUE(read.IsEqual(table));
    EXPECT_FALSE(fan.GetParamDependent(8, read));
    EXPECT_EQ(fan.GetMaxTableSize(), 2);

    // Writing a plain number has to switch the table off too; otherwise the fan would go on using
    // the table and the 6.5 would have no effect.
    EXPECT_TRUE(fan.SetParamValue(7, 6.5));
    EXPECT_FALSE(fan.GetPower().IsDependent());
    double value = 0.0;
    EXPECT_TRUE(fan.GetParamValue(7, value));
    EXPECT_EQ(value, 6.5);

    // Writing parameter 62 also chooses how the flow is entered: a velocity other than zero
    // selects the velocity, zero goes back to the rate. The order matters, since 0.0 must undo the
    // choice that 2.5 made.
    const struct
    {
        double velocity;
        int flowInput;
    } velocities[] = {{2.5, CProps_FANx::FLOW_INPUT_VELOCITY}, {0.0, CProps_FANx::FLOW_INPUT_RATE}};
    for (const auto& c : velocities)
    {
        SCOPED_TRACE(c.velocity);
        EXPECT_TRUE(fan.SetParamValue(62, c.velocity));
        EXPECT_EQ(fan.Values().m_nFlowSpec, c.flowInput);
    }
}

// A fan without power gives no heat source. With power it gives one in time mode that carries the
// whole table, while the temperature power receives just the constant part.
TEST_F(CProps_FANTest, HeatSourceFromThePower)
{
    CProps_FAN fan;
    ObjRefHolder<CProps_HSx> source;
    EXPECT_FALSE(fan.GetHeatSourceProps(source)) << "no power";
    EXPECT_FALSE(source);

    // The constant 3.0 lies beside a table from 2 to 4, so it can be told from the table's end
    // points when it turns up in the temperature power below.
    fan.GetPower().SetValue(3.0);
    fan.GetPower().SetDependenceFunc(MakeFunc({{0, 2}, {10, 4}}).Get());
    ASSERT_TRUE(fan.GetHeatSourceProps(source));
    EXPECT_EQ(source->GetTypeCode(), PROPS_HS2);
    EXPECT_EQ(source->GetMode(), HEAT_SOURCE_TIME);
    EXPECT_TRUE(source->GetTimePower().IsEqual(fan.GetPower()));
    EXPECT_EQ(source->GetTemperaturePower().GetIndependentValue(), 3.0);

    ObjRefHolder<CProps_HSx> again;
    ASSERT_TRUE(fan.GetHeatSourceProps(again));
    EXPECT_NE(again.Get(), source.Get()) << "a new heat source for every call";
}

// The ratio is pressure over 101325 times 293.15 over temperature. Whenever the conditions can't
// be had or can't be used, the answer is 1.0, which leaves a flow curve uncorrected.
TEST_F(CProps_FANTest, DensityRatio)
{
    const CProps_FAN fan;
    EXPECT_EQ(fan.GetDensityRatio(), 1.0) << "no active document";
    m_active.m_pDocument = &m_document;
    EXPECT_DOUBLE_EQ(fan.GetDensityRatio(), (80000.0 / 101325.0) * (293.15 / 313.15));
    m_document.m_bHasGlobalSettings = false;
    EXPECT_EQ(fan.GetDensityRatio(), 1.0);
    m_document.m_bHasGlobalSettings = true;
    // The temperature is the divisor, so zero has to be caught before the division.
    m_document.m_globalSettings.m_temperature = 0.0;
    EXPECT_EQ(fan.GetDensityRatio(), 1.0) << "no ratio at 0 K";
}

// One call does three things to the copy: flow rates and power are multiplied by the fraction,
// direction and spin are turned with the placement, and curve arguments are multiplied by the
// density ratio if the fan asks for it.
TEST_F(CProps_FANTest, PiecesAreScaledTurnedAndDensityCorrected)
{
    m_active.m_pDocument = &m_document;
    CProps_FAN fan;
    CProps_FANx::TValues& v = fan.Values();
    v.m_dAngularVelocity = 200.0;
    v.m_flowDp.SetValue(0.02);
    v.m_flowDp.SetDependenceFunc(MakeFunc({{0, 0.04}, {100, 0}}).Get());
    v.m_flowT.SetValue(0.01);
    v.m_flowT.SetDependenceFunc(MakeFunc({{300, 0.01}, {320, 0.03}}).Get());
    v.m_flowTransient.SetIndependentValue(0.5);
    fan.GetPower().SetValue(6.0);
    fan.GetPower().SetDependenceFunc(MakeFunc({{0, 6}, {30, 8}}).Get());
    // Worked out here from the document's conditions, about 0.739, so the expected arguments do
    // not rest on GetDensityRatio.
    const double ratio = (80000.0 / 101325.0) * (293.15 / 313.15);

    // Local z along parent -y.
    CTransform placement;
    ASSERT_TRUE(placement.SetFromSignedAxes(1, -3, 2));
    // With the correction off the factor is 1.0 and the pressure argument 100 stays. With it on
    // the argument becomes about 73.9, while the flow values on the curve are the same in both
    // cases.
    const struct
    {
        int densityCorrection;
        double argumentFactor;
    } cases[] = {{0, 1.0}, {1, ratio}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.densityCorrection);
        v.m_bAltitudeAdjusted = c.densityCorrection;
        ObjRefHolder<CModelProps> piece;
        ASSERT_TRUE(fan.CloneTransformed(nullptr, placement, 0.25, piece));
        ASSERT_EQ(piece->GetTypeCode(), PROPS_FAN);
        // The holder must be the one owner of the new piece. A count of 2 would mean that a
        // reference was left behind and the piece would never be freed.
        EXPECT_EQ(piece->GetRefCount(), 1);
        const auto& turned = static_cast<const CProps_FAN&>(*piece);
        const CProps_FANx::TValues& t = turned.Values();
        // The default direction +z becomes -y under this placement, and the angular velocity
        // changes sign with it, from 200 to -200.
        EXPECT_EQ(t.m_dAngularVelocity, -200.0);
        EXPECT_EQ(t.m_flowDirection, (TPoint3D{0, -1, 0}));

        // A quarter of the flow: the constant goes from 0.02 to 0.005 and the first point of the
        // curve from 0.04 to 0.01.
        EXPECT_EQ(t.m_flowDp.GetIndependentValue(), 0.005);
        const Points curve = PointsOf(t.m_flowDp.GetFunc());
        // The number of points is asserted first because the lines below index into the list; a
        // lost point should end the test, not read past the end.
        ASSERT_EQ(curve.size(), 2u);
        EXPECT_DOUBLE_EQ(curve[1].argument, 100.0 * c.argumentFactor);
        EXPECT_EQ(curve[0].value, 0.01);
        const Points byTemperature = PointsOf(t.m_flowT.GetFunc());
        ASSERT_EQ(byTemperature.size(), 2u);
        EXPECT_DOUBLE_EQ(byTemperature[0].argument, 300.0 * c.argumentFactor);
        EXPECT_EQ(byTemperature[1].value, 0.0075);
        EXPECT_EQ(t.m_flowTransient.GetIndependentValue(), 0.125);

        // The power follows the fraction; its arguments (time) stay.
        const Points power = PointsOf(turned.GetPower().GetFunc());
        ASSERT_EQ(power.size(), 2u);
        EXPECT_EQ(power[1].argument, 30.0);
        EXPECT_EQ(power[1].value, 2.0);
        EXPECT_EQ(turned.GetPower().GetIndependentValue(), 1.5);

        EXPECT_EQ(PointsOf(fan.Values().m_flowDp.GetFunc())[1].argument, 100.0)
            << "the fan itself is left alone";
    }
}

// A plate needs the size of the component. Without a component or without a shape the call returns
// false and the piece is the failed fan itself; with a box it returns true and gives a new plate.
TEST_F(CProps_FANTest, FailedFanBecomesAPerforatedPlate)
{
    // Held by reference count, since the piece takes a reference to this fan in the cases without
    // a size. An object on the stack could not be shared that way.
    const ObjRefHolder<CProps_FAN> held(new CProps_FAN);
    CProps_FAN& fan = *held;
    fan.Values().m_bFailed = 1;
    fan.GetPower().SetIndependentValue(5.0);

    ObjRefHolder<CModelProps> piece;
    const ObjRefHolder<CCompObj> unshaped(new CCompObj);
    // The cast gives the null the same type as the other element; without it the type of the
    // braced list could not be deduced.
    for (CCompObj* component : {static_cast<CCompObj*>(nullptr), unshaped.Get()})
    {
        SCOPED_TRACE(component ? "component without a shape" : "no component");
        EXPECT_FALSE(fan.CloneTransformed(component, CTransform(), 1.0, piece))
            << "no size known";
        EXPECT_EQ(piece.Get(), &fan);
    }

    const ObjRefHolder<CCompObj> component = MakeFanComponent();
    ASSERT_TRUE(fan.CloneTransformed(component.Get(), CTransform(), 0.5, piece));
    ASSERT_EQ(piece->GetTypeCode(), PROPS_PPR);
    EXPECT_EQ(piece->GetRefCount(), 1);
    const CProps_PPR::TValues& v = static_cast<const CProps_PPR&>(*piece).Values();
    EXPECT_EQ(v.type, RESISTANCE_PERFORATED_PLATE);
    // 0.0528 is 0.66 of the box's 0.08 side, and the thickness expected below, 0.01, is half of
    // its 0.02 depth.
    EXPECT_DOUBLE_EQ(v.holeDiameter, 0.0528);
    EXPECT_EQ(v.plateOpenRatio, 0.5);
    EXPECT_EQ(v.thickness, 0.01);
    EXPECT_EQ(v.reVelocity, 1.0);
    EXPECT_EQ(v.failedFan, 1);
    EXPECT_EQ(v.libOpenRatio, 0.18) << "the rest keeps the plate's defaults";
    EXPECT_FALSE(HasHeatPowerProp(fan));
}

// A curve counts as flow by being there, even when each of its values is zero, so the sign is 1.
// With the table switched off, the constant decides, and as it was never set the sign is 0.
TEST_F(CProps_FANTest, FlowSignOfACurveOfZeros)
{
    CProps_FAN fan;
    fan.Values().m_nFlowType = CProps_FANx::FLOW_SPEC_CURVE;
    fan.Values().m_flowDp.SetDependenceFunc(MakeFunc({{0, 0}, {50, 0}}).Get());
    EXPECT_EQ(fan.GetFlowSign(), 1);
    fan.Values().m_flowDp.SetDependent(false);
    EXPECT_EQ(fan.GetFlowSign(), 0);
}

// CopyFrom accepts another kind of fan, but that source has no power to give. The shared values
// are then replaced and the power of the target stays.
TEST_F(CProps_FANTest, CopiesTakeThePowerOnlyFromAFan)
{
    CProps_FAN fan;
    fan.GetPower().SetIndependentValue(7.0);
    // The gauge is there to be lost: the enclosure fan has none, so a count of 0 after copying
    // shows that the list is replaced, not merged.
    fan.Values().m_gauges.Add("G");
    const ObjRefHolder<CModelProps> clone(fan.Clone());
    EXPECT_TRUE(clone->IsEqual(fan));
    EXPECT_EQ(static_cast<const CProps_FAN&>(*clone).GetPower().GetIndependentValue(), 7.0);

    CProps_EFN enclosureFan;
    enclosureFan.Values().m_dAngularVelocity = 12.0;
    fan.CopyFrom(enclosureFan);
    EXPECT_EQ(fan.Values().m_dAngularVelocity, 12.0);
    EXPECT_EQ(fan.Values().m_gauges.GetCount(), 0);
    EXPECT_EQ(fan.GetPower().GetIndependentValue(), 7.0);

    // From a CProps_FAN the power is copied too; the target starts without one, so equality would
    // fail if the 7.0 were left out.
    CProps_FAN target;
    target.CopyFrom(fan);
    EXPECT_TRUE(target.IsEqual(fan));
}

// The power is written after the fan part and exists from schema 2 on. The test covers the bytes
// written now, reading of the older forms, refused input and a read that breaks off halfway.
TEST_F(CProps_FANTest, ArchiveForms)
{
    // A dependent power: flag 1, the constant 2.0, then the table as an object with its own class
    // record and points.
    const Bytes power =
        Cat({Byte(1), Dbl(2.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 2}, {60, 3}})});
    CProps_FAN fan;
    fan.Values().m_flowDp.SetIndependentValue(0.01);
    fan.GetPower().SetValue(2.0);
    fan.GetPower().SetDependenceFunc(MakeFunc({{0, 2}, {60, 3}}).Get());
    const Bytes newest = Cat({NewClass("CProps_FAN", 2), FanPart8(ConstantDependent(0.01)), power});
    EXPECT_EQ(StoreProps(fan), newest);

    const Bytes curve = Cat(
        {Byte(1), Dbl(0.01), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 0.05}, {50, 0}})});
    // The fan part of schema 7, which has no flow choice of its own.
    const auto fanPart7 = [](const Bytes& flowRate)
    {
        // The three doubles 0, 0, -2 are the stored direction. It comes back as (0, 0, -1) in the
        // cases below, so reading brings it to unit length.
        return Cat({NewClass("CProps_FANx", 7), NewClass("CModelProps", 0), Dbl(0.0), Dbl(0.0005),
                    Dbl(0.03), flowRate, Dbl(0), Dbl(0), Dbl(-2), Int(0), Int(0), Dbl(0), Int(0),
                    Dbl(5.0), Dbl(0.9), Int(0)});
    };
    // Where the form has no flow choice, reading derives it from the flow rate: a table gives
    // FLOW_SPEC_CURVE, a plain number FLOW_SPEC_CONSTANT. The earliest form has no direction
    // either, which leaves the default +z.
    const struct
    {
        const char* name;
        Bytes bytes;
        bool powered;
        int flowSpec;
        TPoint3D direction;
        bool curve;
    } cases[] = {
        {"schema 2", newest, true, CProps_FANx::FLOW_SPEC_CONSTANT, {0, 0, 1}, false},
        {"schema 2 over a fan part of schema 7 with a curve",
         Cat({NewClass("CProps_FAN", 2), fanPart7(curve), power}),
         true,
         CProps_FANx::FLOW_SPEC_CURVE,
         {0, 0, -1},
         true},
        {"schema 1: no power",
         Cat({NewClass("CProps_FAN", 1), fanPart7(ConstantDependent(0.01))}),
         false,
         CProps_FANx::FLOW_SPEC_CONSTANT,
         {0, 0, -1},
         false},
        {"schema 0: the earliest fan part",
         Cat({NewClass("CProps_FAN", 0), Dbl(0.0), Dbl(0.0005), Dbl(0.03),
              PointBytes({{0, 0.05}, {50, 0}})}),
         false,
         CProps_FANx::FLOW_SPEC_CURVE,
         {0, 0, 1},
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CProps_FAN> read = ReadProps<CProps_FAN>(c.bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetPower().IsDependent(), c.powered);
        EXPECT_EQ(read->GetPower().GetIndependentValue(), c.powered ? 2.0 : 0.0);
        EXPECT_EQ(read->Values().m_nFlowType, c.flowSpec);
        EXPECT_EQ(read->Values().m_flowDirection, c.direction);
        EXPECT_EQ(read->Values().m_flowDp.IsDependent(), c.curve);
    }
    EXPECT_TRUE(ReadProps<CProps_FAN>(newest)->IsEqual(fan));

    // Two different refusals: a schema number above the newest gives badSchema, while a known
    // schema followed by the wrong class where the fan part belongs gives badClass.
    EXPECT_EQ(ReadFailure<CProps_FAN>(Cat({NewClass("CProps_FAN", 3), FanPart8(power)})),
              CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_FAN>(Cat({NewClass("CProps_FAN", 2), NewClass("CModelProps", 0)})),
              CArchiveException::badClass);

    // A direct read that fails leaves the fan as it was.
    const Bytes cut(newest.begin() + 16, newest.end() - 10);
    CProps_FAN kept;
    kept.GetPower().SetIndependentValue(9.0);
    kept.Values().m_dAngularVelocity = 3.0;
    // Since the failure comes after the fan part, the unchanged angular velocity shows that values
    // already read are not put into the fan until the whole read has succeeded.
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { kept.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(kept.GetPower().GetIndependentValue(), 9.0);
    EXPECT_EQ(kept.Values().m_dAngularVelocity, 3.0);
}
} // namespace
