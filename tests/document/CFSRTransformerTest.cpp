// Early flow sources' volume flows become mass flows at the fluid's density.
#include "document/CFSRTransformer.h"

#include "document/CGlobalSettings.h"

#include "model/props/CProps_FSR.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

namespace
{
// The cast yields null when the property object is not a CProps_FSR, so the test asserts the
// result once before it dereferences it.
CProps_FSR* SourceOf(CCompObj& component)
{
    return dynamic_cast<CProps_FSR*>(component.GetProps());
}

TEST(CFSRTransformerTest, MarkedSourcesGetTheMassFlowOfTheirVolumeFlow)
{
    CGlobalSettings settings;
    struct Case
    {
        const CGlobalSettings* settings;
        double density;
    };
    // The second case has no settings and expects density 1.0, so the volume flow 0.5 must come
    // out as the mass flow 0.5.
    for (const Case& test : {Case{&settings, settings.GetFluidDensity()}, Case{nullptr, 1.0}})
    {
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        ObjRefHolder<CCompObj> early = CreateComponent(16, 0);
        ObjRefHolder<CCompObj> current = CreateComponent(16, 0);
        ASSERT_NE(SourceOf(*early), nullptr);
        SourceOf(*early)->SetLegacyLoad(1);
        SourceOf(*early)->SetMassFlowInput(0);
        SourceOf(*early)->SetLegacyFlowRate(0.5);
        SourceOf(*current)->SetMassFlowRate(0.25);
        // This legacy rate is bait: no legacy mark is set here, so the mass flow must stay 0.25
        // and not become 9.0 times the density.
        SourceOf(*current)->SetLegacyFlowRate(9.0);
        group->AddChild(early.Get());
        group->AddChild(current.Get());

        CFSRTransformer transformer(test.settings);
        NodeTraversalSetup setup;
        setup.processor = &transformer;
        TraverseNodeTree(setup, group.Get());

        EXPECT_EQ(SourceOf(*early)->GetMassFlowRate(), 0.5 * test.density);
        EXPECT_EQ(SourceOf(*early)->GetMassFlowInput(), 1);
        // The mark has to go together with the conversion, since the mark is what selects a source
        // for it.
        EXPECT_EQ(SourceOf(*early)->GetLegacyLoad(), 0);
        EXPECT_EQ(SourceOf(*current)->GetMassFlowRate(), 0.25);
    }
}
} // namespace
