// The group's power shares: a power set on each component becomes the group's total, split by
// the components' volumes or surface areas; what has no share is left alone.
#include "model/tree/CGroupObj.h"

#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/// A component of the kind and shape, of that size, with its heat power (when the kind has
/// one) set to `power`, appended to the group.
CCompObj* AddPart(CGroupObj& group, int kind, int shape, const TPoint3D& size, double power)
{
    const ObjRefHolder<CCompObj> part = CreateComponent(kind, shape);
    part->SetSize(size);
    TObjRef<IDependentProp> prop;
    if (part->GetProps()->GetHeatPowerProp(prop))
        prop->SetIndependentValue(power);
    group.AddChild(part.Get());
    return part.Get();
}

double PowerOf(const CCompObj& part)
{
    TObjRef<IDependentPropConst> prop;
    const CModelProps& props = *part.GetProps();
    return props.GetHeatPowerProp(prop) ? prop->GetIndependentValue() : -1.0;
}
} // namespace

TEST(CGroupObjPowerTest, SharesFollowTheVolumesOrAreasAndSumToThePowerSet)
{
    struct TCase
    {
        const char* name;
        std::function<void(CGroupObj&)> distribute;
        std::function<double(const CCompGeom&)> measure;
    };
    const TCase cases[] = {
        {"volume", [](CGroupObj& g) { g.DistributePowerByVolume(); },
         [](const CCompGeom& s) { return s.GetVolume(); }},
        {"area", [](CGroupObj& g) { g.DistributePowerByArea(); },
         [](const CCompGeom& s) { return s.GetSurfaceArea(); }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CGroupObj> group(new CGroupObj);
        CCompObj* a = AddPart(*group, PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, 6.0);
        CCompObj* b = AddPart(*group, PROPS_SBL, GEOM_PRISM, {0.2, 0.1, 0.3}, 6.0);
        CCompObj* d = AddPart(*group, PROPS_SBL, GEOM_BOX, {0.3, 0.1, 0.1}, 6.0);
        // A nested group takes no share and keeps its parts' powers.
        const ObjRefHolder<CGroupObj> inner(new CGroupObj);
        CCompObj* nested = AddPart(*inner, PROPS_SBL, GEOM_BOX, {1, 1, 1}, 6.0);
        group->AddChild(inner.Get());
        c.distribute(*group);
        const double sum = c.measure(*a->GetGeometry()) + c.measure(*b->GetGeometry()) +
                           c.measure(*d->GetGeometry());
        for (const CCompObj* part : {a, b, d})
            EXPECT_NEAR(PowerOf(*part), 6.0 * c.measure(*part->GetGeometry()) / sum, 1e-12);
        EXPECT_NEAR(PowerOf(*a) + PowerOf(*b) + PowerOf(*d), 6.0, 1e-12);
        EXPECT_EQ(PowerOf(*nested), 6.0);
    }
}

TEST(CGroupObjPowerTest, AGroupWithoutComponentsOrMeasuresIsUntouched)
{
    const ObjRefHolder<CGroupObj> empty(new CGroupObj);
    empty->DistributePowerByVolume();
    EXPECT_EQ(empty->GetChildCount(), 0);

    // Plates have no volume: no shares to give, and no power turned into NaN.
    const ObjRefHolder<CGroupObj> flat(new CGroupObj);
    CCompObj* plate = AddPart(*flat, PROPS_SBL, GEOM_RECT, {0.1, 0.1, 0}, 4.0);
    flat->DistributePowerByVolume();
    EXPECT_EQ(PowerOf(*plate), 4.0);
}
