// Which nodes may stand as temperature probes: monitor probes always, solid blocks and
// resistor models only with their monitoring flag, gauges apart, anything else never.
#include "model/tree/TemperatureProbes.h"

#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include <gtest/gtest.h>

namespace
{
// Runs a table of property kinds and extra flags through the probe and gauge tests, one fresh
// component for each row, then asks about nodes that have no property set. The two answers are
// checked separately, as a gauge is not a temperature probe.
struct TProbeCase
{
    int kind;
    int extraFlag;
    bool probe;
    bool gauge;
};

// Finds the concrete set by cast, as only these two classes are given the flag here. For other
// kinds the call does nothing, so the flag in the PROPS_PLT row never reaches its set.
void SetExtraFlag(CModelProps& props, int flag)
{
    if (auto* block = dynamic_cast<CProps_SBL*>(&props))
        block->SetExtraFlag(flag);
    else if (auto* resistor = dynamic_cast<CProps_RES*>(&props))
        resistor->SetExtraFlag(flag);
}
} // namespace

TEST(TemperatureProbesTest, KindsAndFlagsDecide)
{
    const TProbeCase cases[] = {
        {PROPS_MPO, 0, true, false}, {PROPS_SBL, 0, false, false}, {PROPS_SBL, 1, true, false},
        {PROPS_RES, 0, false, false}, {PROPS_RES, 2, true, false}, {PROPS_GAU, 0, false, true},
        {PROPS_PLT, 1, false, false}, {PROPS_HS3, 0, false, false},
    };
    for (const TProbeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flag " << c.extraFlag);
        const ObjRefHolder<CCompObj> component = CreateComponent(c.kind, GEOM_BOX);
        // Stops the test here, because the next line goes through the component.
        ASSERT_TRUE(component);
        SetExtraFlag(*component->GetProps(), c.extraFlag);
        EXPECT_EQ(IsTemperatureProbeNode(component.Get()), c.probe);
        EXPECT_EQ(IsGaugeNode(component.Get()), c.gauge);
    }
}

TEST(TemperatureProbesTest, NodesWithoutASetAreNeither)
{
    EXPECT_FALSE(IsTemperatureProbeNode(nullptr));
    EXPECT_FALSE(IsGaugeNode(nullptr));
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    EXPECT_FALSE(IsTemperatureProbeNode(group.Get()));
}
