// Conducting-body resistor models become two-resistor networks with resistances from the
// component's size and the body's conductivity; networks stay as they are.
#include "document/CRMUpdater.h"

#include "tests/document/UpdaterTestSupport.h"

#include "model/props/CProps_RES.h"
#include "model/tree/CGroupObj.h"

#include <gtest/gtest.h>

namespace
{
using namespace updater_test;

// Each case puts a body and a network of the same size and conductivity into one group and runs
// the updater once. Only the model type tells the two apart, so it alone must decide which one is
// converted.
TEST(CRMUpdaterTest, BodiesBecomeNetworksOfTheirSizeAndConductivity)
{
    // The vertical value is half the height over the x y face, the lateral one half of x over the
    // y z face. A conductivity of zero would divide by zero, so kNoPathResistance is expected
    // there instead.
    const struct
    {
        const char* name;
        TPoint3D size;
        double k;
        double vertical;
        double lateral;
    } cases[] = {
        // z / (2 x y k) = 0.002 / 0.0008; x / (2 y z k) = 0.02 / 0.00008.
        {"flat package", {0.02, 0.01, 0.002}, 2.0, 2.5, 250.0},
        {"unit cube", {1.0, 1.0, 1.0}, 0.5, 1.0, 1.0},
        // A body that does not conduct has no path at all.
        {"no conductivity",
         {0.02, 0.01, 0.002},
         0.0,
         CProps_RES::kNoPathResistance,
         CProps_RES::kNoPathResistance},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        ObjRefHolder<CCompObj> body = MakeComponent(PROPS_RES, c.size);
        ObjRefHolder<CCompObj> network = MakeComponent(PROPS_RES, c.size);
        auto& old = PropsOf<CProps_RES>(*body);
        old.SetModelType(RESISTOR_MODEL_BODY);
        // Neither the network type expected after the run, which is 5, nor a value that may simply
        // stay.
        old.SetNetworkType(3);
        old.SetBodyConductivity(c.k);
        auto& current = PropsOf<CProps_RES>(*network);
        current.SetBodyConductivity(c.k);
        group->AddChild(body.Get());
        group->AddChild(network.Get());

        CRMUpdater updater;
        RunOver(updater, group.Get());

        EXPECT_EQ(old.GetModelType(), RESISTOR_MODEL_NETWORK);
        EXPECT_EQ(old.GetNetworkType(), 5);
        // Both vertical resistances get the same value, because each stands for one half of the
        // body.
        EXPECT_DOUBLE_EQ(old.GetResistanceJB(), c.vertical);
        EXPECT_DOUBLE_EQ(old.GetResistanceJC(), c.vertical);
        EXPECT_DOUBLE_EQ(old.GetResistanceJS(), c.lateral);
        // The untouched network is compared with newly made properties, so the test does not
        // depend on what their defaults are.
        const CProps_RES defaults;
        EXPECT_EQ(current.GetModelType(), RESISTOR_MODEL_NETWORK);
        EXPECT_EQ(current.GetNetworkType(), defaults.GetNetworkType());
        EXPECT_EQ(current.GetResistanceJB(), defaults.GetResistanceJB());
        EXPECT_EQ(current.GetResistanceJC(), defaults.GetResistanceJC());
        EXPECT_EQ(current.GetResistanceJS(), defaults.GetResistanceJS());
    }
}
} // namespace
