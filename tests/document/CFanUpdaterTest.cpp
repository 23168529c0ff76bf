// Fan flow rates take the share |f| that older files kept in the z component of the flow
// direction: the constant and every flow value of the fan curve, never its pressure drops,
// and only for a share between the smallest normal double and 1. A set changes once, however
// many components hold it, and a marked set keeps its values.
#include "document/CFanUpdater.h"

#include "tests/document/UpdaterTestSupport.h"

#include "model/props/CProps_EFN.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_FSR.h"
#include "model/tree/CGroupObj.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
using namespace updater_test;
using namespace func_points;

const Points kCurve = {{0.0, 0.02}, {40.0, 0.01}, {80.0, 0.0}};

void SetOldFlow(CProps_FANx& fan, double z)
{
    // The x component completes a unit vector, about 0.866 for z = 0.5. The clamp keeps the root
    // real for z = 1.5, where 1 - 2.25 is negative. A NaN z also gives x = 0, because std::max
    // returns its first argument when the comparison is false.
    fan.Values().m_flowDirection = TPoint3D{std::sqrt(std::max(0.0, 1.0 - z * z)), 0.0, z};
    fan.Values().m_flowDp.SetIndependentValue(0.04);
    fan.Values().m_flowDp.SetDependenceFunc(MakeFunc(kCurve).Get());
    fan.Values().m_flowTransient.SetIndependentValue(0.03);
}

Points Scaled(double factor)
{
    Points points = kCurve;
    for (TPoint& point : points)
        point.value *= factor;
    return points;
}

TEST(CFanUpdaterTest, FlowTakesTheShareKeptInTheDirection)
{
    const double subnormal = std::numeric_limits<double>::denorm_min();
    const struct
    {
        const char* name;
        double z;
        // The factor is |z| for an accepted share and 1.0 where the flow must stay as it was.
        double factor;
    } cases[] = {
        {"half", 0.5, 0.5},
        {"against the axis", -0.25, 0.25},
        {"whole", 1.0, 1.0},
        {"whole against the axis", -1.0, 1.0},
        {"smallest normal", DBL_MIN, DBL_MIN},
        {"zero", 0.0, 1.0},
        {"subnormal", subnormal, 1.0},
        {"beyond one", 1.5, 1.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const int kind : {PROPS_FAN, PROPS_EFN})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << " kind " << kind);
            ObjRefHolder<CGroupObj> group(new CGroupObj);
            ObjRefHolder<CCompObj> component = MakeComponent(kind);
            auto& fan = PropsOf<CProps_FANx>(*component);
            SetOldFlow(fan, c.z);
            group->AddChild(component.Get());

            CFanUpdater updater;
            RunOver(updater, group.Get());

            EXPECT_EQ(fan.Values().m_flowDp.GetIndependentValue(), 0.04 * c.factor);
            EXPECT_EQ(PointsOf(fan.Values().m_flowDp.GetFunc()), Scaled(c.factor));
            EXPECT_TRUE(fan.Values().m_flowDp.IsDependent());
            // The transient flow is a control value: the share applies to m_flowDp and must not
            // reach it.
            EXPECT_EQ(fan.Values().m_flowTransient.GetIndependentValue(), 0.03);
            // A share of exactly 1 leaves the numbers alone but still sets the flag, which tells
            // the "whole" rows from the rejected ones. NaN fails both comparisons, so no flag is
            // expected for it.
            const bool changed = std::fabs(c.z) >= DBL_MIN && std::fabs(c.z) <= 1.0;
            EXPECT_EQ(fan.GetPropsFlags(), changed ? CFanUpdater::kFlowScaledFlag : 0);
        }
}

TEST(CFanUpdaterTest, SharedSetsChangeOnceAndMarkedSetsNot)
{
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    ObjRefHolder<CCompObj> first = MakeComponent(PROPS_FAN);
    // The second component is built on the first one's property object, so the traversal meets
    // that set twice. Scaling once per component would give 0.04 * 0.25 = 0.01 instead of 0.02.
    ObjRefHolder<CCompObj> second = CreateComponentWithProps(first->GetProps(), GEOM_BOX, false);
    ObjRefHolder<CCompObj> marked = MakeComponent(PROPS_EFN);
    ObjRefHolder<CCompObj> source = MakeComponent(PROPS_FSR);
    SetOldFlow(PropsOf<CProps_FANx>(*first), 0.5);
    SetOldFlow(PropsOf<CProps_FANx>(*marked), 0.5);
    // The direction still holds the valid share 0.5, so it is the flag that must keep these values
    // unchanged.
    marked->GetProps()->SetPropsFlags(CFanUpdater::kFlowScaledFlag);
    group->AddChild(first.Get());
    group->AddChild(second.Get());
    group->AddChild(marked.Get());
    group->AddChild(source.Get());

    CFanUpdater updater;
    RunOver(updater, group.Get());
    // Another run, as a second load step would be, changes nothing more either.
    RunOver(updater, group.Get());

    EXPECT_EQ(PropsOf<CProps_FANx>(*second).Values().m_flowDp.GetIndependentValue(), 0.02);
    EXPECT_EQ(PointsOf(PropsOf<CProps_FANx>(*second).Values().m_flowDp.GetFunc()), Scaled(0.5));
    EXPECT_EQ(PropsOf<CProps_FANx>(*marked).Values().m_flowDp.GetIndependentValue(), 0.04);
    EXPECT_EQ(PointsOf(PropsOf<CProps_FANx>(*marked).Values().m_flowDp.GetFunc()), kCurve);
    // A property set of another kind and a null pointer must both be answered with false.
    EXPECT_FALSE(CFanUpdater::UpdateProps(source->GetProps()));
    EXPECT_FALSE(CFanUpdater::UpdateProps(nullptr));
}
} // namespace
