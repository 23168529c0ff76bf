// Outside pressures of vents, openings and enclosure fans become relative to the reference
// pressure once: the constant and every table value lose it, the set is marked, and a marked
// set (or one met a second time) keeps its values. The enclosure sides' kept sets follow.
#include "document/CAmbientUpdater.h"

#include "tests/document/UpdaterTestSupport.h"

#include "model/props/CProps_EFN.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

namespace
{
using namespace updater_test;
using namespace func_points;

constexpr double kReference = 101325.0;

/// The outside pressure of a vent, opening or enclosure fan.
CDependentPropImpl& PressureOf(CModelProps& props)
{
    if (auto* vent = dynamic_cast<CProps_EVT*>(&props))
        return vent->Values().gaugePressure;
    if (auto* opening = dynamic_cast<CProps_EOP*>(&props))
        return opening->Values().m_gaugePressure;
    return dynamic_cast<CProps_EFN&>(props).GetGaugePressure();
}

/// An absolute pressure as older files stored it: 50 Pa above the reference, with a table
/// over time.
void SetAbsolute(CDependentPropImpl& pressure)
{
    pressure.SetIndependentValue(kReference + 50.0);
    pressure.SetDependenceFunc(
        MakeFunc({{0.0, kReference + 10.0}, {60.0, kReference - 20.0}}).Get());
}

void ExpectRelative(const CDependentPropImpl& pressure)
{
    EXPECT_EQ(pressure.GetIndependentValue(), 50.0);
    EXPECT_EQ(PointsOf(pressure.GetFunc()), (Points{{0.0, 10.0}, {60.0, -20.0}}));
    EXPECT_TRUE(pressure.IsDependent());
}

void ExpectAbsolute(const CDependentPropImpl& pressure)
{
    EXPECT_EQ(pressure.GetIndependentValue(), kReference + 50.0);
    EXPECT_EQ(PointsOf(pressure.GetFunc()),
              (Points{{0.0, kReference + 10.0}, {60.0, kReference - 20.0}}));
}

TEST(CAmbientUpdaterTest, UnmarkedSetsLoseTheReferencePressureOnce)
{
    for (const int kind : {PROPS_EVT, PROPS_EOP, PROPS_EFN})
    {
        SCOPED_TRACE(kind);
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        ObjRefHolder<CCompObj> old = MakeComponent(kind);
        ObjRefHolder<CCompObj> marked = MakeComponent(kind);
        // One set held by two components changes once.
        ObjRefHolder<CCompObj> sharing = CreateComponentWithProps(old->GetProps(), GEOM_BOX, false);
        SetAbsolute(PressureOf(*old->GetProps()));
        SetAbsolute(PressureOf(*marked->GetProps()));
        marked->GetProps()->SetPropsFlags(CAmbientUpdater::kGaugePressureFlag | 0x4);
        group->AddChild(old.Get());
        group->AddChild(marked.Get());
        group->AddChild(sharing.Get());

        CAmbientUpdater updater(kReference);
        RunOver(updater, group.Get());

        ExpectRelative(PressureOf(*old->GetProps()));
        EXPECT_EQ(old->GetProps()->GetPropsFlags(), CAmbientUpdater::kGaugePressureFlag);
        ExpectAbsolute(PressureOf(*marked->GetProps()));
        EXPECT_EQ(marked->GetProps()->GetPropsFlags(), CAmbientUpdater::kGaugePressureFlag | 0x4);

        // A second run finds every set marked.
        RunOver(updater, group.Get());
        ExpectRelative(PressureOf(*old->GetProps()));
    }
}

TEST(CAmbientUpdaterTest, OtherKindsAreLeftAlone)
{
    ObjRefHolder<CCompObj> wall = MakeComponent(PROPS_EWP);
    ObjRefHolder<CCompObj> fan = MakeComponent(PROPS_FAN);
    const CAmbientUpdater updater(kReference);
    EXPECT_FALSE(updater.UpdateProps(wall->GetProps()));
    EXPECT_FALSE(updater.UpdateProps(fan->GetProps()));
    EXPECT_FALSE(updater.UpdateProps(nullptr));
    EXPECT_EQ(wall->GetProps()->GetPropsFlags(), 0);
    EXPECT_EQ(fan->GetProps()->GetPropsFlags(), 0);
}

TEST(CAmbientUpdaterTest, EnclosureSidesKeptSetsChangeOnceEach)
{
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({0.3, 0.2, 0.1});
    CEnclosureObj* enclosure = package->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    // Side 0 shows its vent, so its component shares the kept vent set; the others keep theirs.
    enclosure->GetSide(0)->SetSideKind(PROPS_EVT);
    for (int index = 0; index < 6; ++index)
        for (const int kind : {PROPS_EVT, PROPS_EOP, PROPS_EFN})
            SetAbsolute(PressureOf(*enclosure->GetSide(index)->FindSideProps(kind)));
    ASSERT_EQ(enclosure->GetSide(0)->GetSideComponent()->GetProps(),
              enclosure->GetSide(0)->FindSideProps(PROPS_EVT));

    CAmbientUpdater updater(kReference);
    RunOver(updater, package.Get());
    updater.UpdateEnclosureSides(package.Get());

    for (int index = 0; index < 6; ++index)
        for (const int kind : {PROPS_EVT, PROPS_EOP, PROPS_EFN})
        {
            SCOPED_TRACE(testing::Message() << "side " << index << " kind " << kind);
            ExpectRelative(PressureOf(*enclosure->GetSide(index)->FindSideProps(kind)));
        }
    // Without a package or an enclosure there is nothing to do.
    updater.UpdateEnclosureSides(nullptr);
    ObjRefHolder<CPackageObj> empty(new CPackageObj);
    updater.UpdateEnclosureSides(empty.Get());
}
} // namespace
