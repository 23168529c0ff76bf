// Liquid-cooled solid blocks give way to cold plates with a custom coolant carrying the
// block's values and the cooling resistance spread over the component's largest face; blocks
// of the other types keep their set.
#include "document/CSolidBlockUpdater.h"

#include "tests/document/UpdaterTestSupport.h"

#include "model/props/CProps_CPL.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CGroupObj.h"

#include <gtest/gtest.h>

namespace
{
using namespace updater_test;

// The cases differ in which pair of sides spans the largest face, so a face taken from fixed axes
// would fail in two of them. The blocks of the other two types stand in the same group and the
// same run.
TEST(CSolidBlockUpdaterTest, CooledBlocksBecomeColdPlates)
{
    const struct
    {
        const char* name;
        TPoint3D size;
        // The product of the two longest sides, for example 0.3 x 0.2 = 0.06 in the second case.
        double largestFace;
    } cases[] = {
        {"x y largest", {0.2, 0.1, 0.05}, 0.02},
        {"y z largest", {0.01, 0.3, 0.2}, 0.06},
        {"x z largest", {0.4, 0.01, 0.1}, 0.04},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        ObjRefHolder<CCompObj> cooled = MakeComponent(PROPS_SBL, c.size);
        auto& block = PropsOf<CProps_SBL>(*cooled);
        block.SetType(SOLID_COLD_PLATE);
        block.GetDensity().SetIndependentValue(1050.0);
        // A table of the block's gives way to its constant.
        block.GetHeatCapacity().SetIndependentValue(3900.0);
        // At the coolant temperature of 300 the table would give 3500 by linear interpolation, so
        // the 3900 expected below can only be the constant.
        block.GetHeatCapacity().SetDependenceFunc(
            func_points::MakeFunc({{280.0, 3000.0}, {320.0, 4000.0}}).Get());
        block.SetCoolantFlowRate(2e-4);
        block.SetCoolantTemperature(300.0);
        block.SetCoolingResistance(0.5);
        group->AddChild(cooled.Get());
        ObjRefHolder<CCompObj> conducting = MakeComponent(PROPS_SBL, c.size);
        ObjRefHolder<CCompObj> fixed = MakeComponent(PROPS_SBL, c.size);
        PropsOf<CProps_SBL>(*fixed).SetType(SOLID_FIXED_TEMPERATURE);
        // The addresses are noted before the run. Comparing them afterwards also catches a set
        // that was replaced by an equal one.
        CModelProps* const conductingSet = conducting->GetProps();
        CModelProps* const fixedSet = fixed->GetProps();
        group->AddChild(conducting.Get());
        group->AddChild(fixed.Get());

        CSolidBlockUpdater updater;
        RunOver(updater, group.Get());

        const auto* plate = dynamic_cast<const CProps_CPL*>(cooled->GetProps());
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->GetTypeCode(), PROPS_CPL);
        EXPECT_EQ(plate->GetCoolant(), 2);
        EXPECT_EQ(plate->GetCoolantDensity(), 1050.0);
        EXPECT_EQ(plate->GetCoolantHeatCapacity(), 3900.0);
        EXPECT_EQ(plate->GetCoolantFlowRate(), 2e-4);
        EXPECT_EQ(plate->GetCoolantTemperature(), 300.0);
        // Resistance times area: 0.5 x 0.02 = 0.01 in the first case.
        EXPECT_DOUBLE_EQ(plate->GetThermalResistivity(), 0.5 * c.largestFace);
        EXPECT_EQ(conducting->GetProps(), conductingSet);
        EXPECT_EQ(fixed->GetProps(), fixedSet);
    }
}
} // namespace
