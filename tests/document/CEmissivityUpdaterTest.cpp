// The pass that switches radiation off on components too small to radiate: which components
// lose it (size, kind, conduction, depth in the tree), and the document's use of it before
// checks and runs: the threshold from the components' own extent, one undo step when anything
// changed and none otherwise.
#include "tests/document/DocCommandTestSupport.h"
#include "tests/document/UpdaterTestSupport.h"

#include "check/CPreprocModelData.h"
#include "document/CEmissivityUpdater.h"
#include "document/CGlobalSettings.h"

#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"

#include "foundation/UpdateHints.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using updater_test::MakeComponent;

namespace
{
/// A component of the kind and size, with a change of the test's to its property set.
struct TSmallPartCase
{
    const char* name;
    int propsCode;
    TPoint3D size;
    std::function<void(CModelProps&)> setUp;
    bool switchedOff;
};

void NoChange(CModelProps&) {}

void FixedTemperature(CModelProps& props)
{
    dynamic_cast<CProps_SBL&>(props).SetType(SOLID_FIXED_TEMPERATURE);
}

/// Walks every node below the root, groups included, as the document does.
bool RunUpdater(CNodeObj* root, double threshold)
{
    CEmissivityUpdater updater(threshold);
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    TraverseNodeTree(setup, root);
    return updater.HasChanged();
}
} // namespace

TEST(CEmissivityUpdaterTest, SmallRadiatingConductorsLoseTheirRadiation)
{
    constexpr double kThreshold = 0.01;
    const std::vector<TSmallPartCase> cases = {
        {"small block", PROPS_SBL, {0.005, 0.005, 0.005}, NoChange, true},
        {"block as large as the threshold", PROPS_SBL, {0.01, 0.005, 0.005}, NoChange, false},
        {"one long side is enough", PROPS_SBL, {0.001, 0.001, 0.02}, NoChange, false},
        {"a negative extent counts by its length", PROPS_SBL, {0.001, -0.02, 0.001}, NoChange,
         false},
        {"small negative extents", PROPS_SBL, {-0.004, -0.004, 0.004}, NoChange, true},
        {"fixed-temperature block does not conduct", PROPS_SBL, {0.005, 0.005, 0.005},
         FixedTemperature, false},
        {"thin plate", PROPS_PLT, {0.005, 0.005, 0.0}, NoChange, true},
        {"resistor radiates but does not conduct", PROPS_RES, {0.005, 0.005, 0.005}, NoChange,
         false},
        {"heat source has no emissivity", PROPS_HS3, {0.005, 0.005, 0.005}, NoChange, false},
    };
    for (const TSmallPartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CGroupObj> root(new CGroupObj);
        ObjRefHolder<CCompObj> component = MakeComponent(c.propsCode, c.size);
        c.setUp(*component->GetProps());
        root->AddChild(component.Get());
        const bool radiated = HasEmissivityProp(*component->GetProps());

        EXPECT_EQ(RunUpdater(root.Get(), kThreshold), c.switchedOff);
        EXPECT_EQ(HasEmissivityProp(*component->GetProps()), radiated && !c.switchedOff);
        // A component that lost its radiation is not small and radiating any more: a second
        // pass finds nothing to change.
        EXPECT_FALSE(RunUpdater(root.Get(), kThreshold));
    }
}

TEST(CEmissivityUpdaterTest, ComponentsInNestedGroupsAreFoundAndNoThresholdChangesNothing)
{
    ObjRefHolder<CGroupObj> root(new CGroupObj);
    ObjRefHolder<CGroupObj> outer(new CGroupObj);
    ObjRefHolder<CGroupObj> inner(new CGroupObj);
    root->AddChild(outer.Get());
    outer->AddChild(inner.Get());
    ObjRefHolder<CCompObj> deep = MakeComponent(PROPS_SBL, {0.002, 0.002, 0.002});
    ObjRefHolder<CCompObj> large = MakeComponent(PROPS_SBL, {0.5, 0.5, 0.5});
    inner->AddChild(deep.Get());
    root->AddChild(large.Get());
    auto& deepBlock = updater_test::PropsOf<CProps_SBL>(*deep);
    auto& largeBlock = updater_test::PropsOf<CProps_SBL>(*large);

    EXPECT_FALSE(RunUpdater(root.Get(), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(RunUpdater(root.Get(), 0.0));
    EXPECT_EQ(deepBlock.GetEmissivityEnabled(), 1);

    EXPECT_TRUE(RunUpdater(root.Get(), 0.01));
    EXPECT_EQ(deepBlock.GetEmissivityEnabled(), 0);
    EXPECT_EQ(largeBlock.GetEmissivityEnabled(), 1);
}

namespace
{
/// A new project with an undo history and the preprocessed model the program gives every
/// document; the test adds box-shaped components to the interior.
class CSorvikDocEmissivitiesTest : public CDocCommandTestBase
{
protected:
    CSorvikDocEmissivitiesTest()
    {
        doc.InitNewDocument();
        doc.GetPackageRoot()->SetSize(TPoint3D(1.0, 1.0, 1.0));
        doc.GetGlobalSettingsObject()->fMinRadsrfRelSize = 0.01;
        doc.AddListener(&recorder);
    }
    ~CSorvikDocEmissivitiesTest() override { doc.RemoveListener(&recorder); }

    CCompObj* Add(const char* name, int propsCode, const TPoint3D& size)
    {
        ObjRefHolder<CCompObj> made = MakeComponent(propsCode, size);
        made->SetName(name);
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        return made.Get();
    }

    /// Whether the interior's component of that name radiates (after an undo the objects are
    /// new ones).
    bool Radiates(const char* name) const
    {
        const CNodeObj* node = doc.GetPackageRoot()->GetInterior()->FindChildByName(name);
        const CCompObj* component = node ? node->AsCompObj() : nullptr;
        return component && HasEmissivityProp(*component->GetProps());
    }

    int AppearanceHints() const
    {
        int count = 0;
        for (std::uint64_t hint : recorder.hints)
            count += (hint & kHintAppearance) ? 1 : 0;
        return count;
    }

    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc{preprocFactory};
    CQuietDoc doc;
    CHintRecorder recorder;
};
} // namespace

TEST_F(CSorvikDocEmissivitiesTest, ASwitchIsOneUndoStepAndAPassWithoutOneLeavesNone)
{
    Add("Board", PROPS_SBL, {0.8, 0.8, 0.8});
    Add("Chip", PROPS_SBL, {0.005, 0.005, 0.002});
    Add("Foil", PROPS_PLT, {0.004, 0.004, 0.0});
    doc.SetModifiedFlag(FALSE);
    const int steps = doc.GetUndo().GetIndex();

    EXPECT_TRUE(doc.UpdateEmissivities());
    EXPECT_FALSE(Radiates("Chip"));
    EXPECT_FALSE(Radiates("Foil"));
    EXPECT_TRUE(Radiates("Board"));
    EXPECT_EQ(doc.GetUndo().GetIndex(), steps + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(AppearanceHints(), 1);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);

    // Nothing is small and radiating any more: no step, no hint.
    EXPECT_FALSE(doc.UpdateEmissivities());
    EXPECT_EQ(doc.GetUndo().GetIndex(), steps + 1);
    EXPECT_EQ(AppearanceHints(), 1);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);

    doc.GetUndo().OnEditUndo();
    EXPECT_TRUE(Radiates("Chip"));
    EXPECT_TRUE(Radiates("Foil"));
}

TEST_F(CSorvikDocEmissivitiesTest, NothingSmallEnoughLeavesTheDocumentUnchanged)
{
    Add("Board", PROPS_SBL, {0.8, 0.8, 0.8});
    Add("Chip", PROPS_SBL, {0.02, 0.02, 0.02});
    doc.SetModifiedFlag(FALSE);
    const int steps = doc.GetUndo().GetIndex();

    EXPECT_FALSE(doc.UpdateEmissivities());
    EXPECT_TRUE(Radiates("Chip"));
    EXPECT_EQ(doc.GetUndo().GetIndex(), steps);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(AppearanceHints(), 0);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
}

TEST_F(CSorvikDocEmissivitiesTest, TheThresholdFollowsTheComponentsExtentNotTheEnclosure)
{
    // A 3 m rack reaches out of the 1 m enclosure: 1 % of the model is 30 mm, and a 20 mm
    // part is small; measured against the enclosure it would not be.
    Add("Rack", PROPS_SBL, {3.0, 0.5, 0.5});
    Add("Part", PROPS_SBL, {0.02, 0.02, 0.02});

    EXPECT_TRUE(doc.UpdateEmissivities());
    EXPECT_FALSE(Radiates("Part"));
    EXPECT_TRUE(Radiates("Rack"));
}
