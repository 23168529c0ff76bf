// Solar heat loads on small hand-made blocks: the faces that see the sun get one load per
// cell, what lies between a cell and the sun shades it (a vent by its fraction), and a second
// preparation leaves one set of loads.
#include "grid/elements/SolarLoads.h"

#include "tests/grid/elements/CutCellGrid.h"
#include "tests/grid/elements/ElementValues.h"

#include "model/props/CProps_EVT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

namespace
{
using TRect = std::array<int, 6>;
constexpr double kFlux = 1000.0;

/// Ten cells of 0.1 on every axis; conducting solid blocks, and vents.
class CSunlitModel
{
public:
    CSunlitModel() : grid(PROPS_SBL, GEOM_BOX, {EvenLines(10), EvenLines(10), EvenLines(10)})
    {
        static_cast<CProps_SBL*>(grid.component->GetProps())->SetType(1);
        TObjRef<IScalarPropConst> absorptivity;
        EXPECT_TRUE(static_cast<const CModelProps*>(grid.component->GetProps())
                        ->GetSolarAbsorptivityProp(absorptivity));
        alpha = absorptivity->Get();
    }

    CSolvElem& Add(const TRect& r, CModelProps* props = nullptr)
    {
        CGridNode* nodes[6];
        for (int face = 0; face < 6; ++face)
            nodes[face] = &grid.grid.GetAxis(face / 2).GetAt(r[static_cast<std::size_t>(face)]);
        return grid.block.AddElement(std::make_unique<CSolvElemBox>(
            grid.fragment.get(), props ? props : grid.component->GetProps(), nodes));
    }

    /// The loads by their cell (low corner indices and the face axis) and power.
    std::map<std::array<int, 4>, double> Loads() const
    {
        std::map<std::array<int, 4>, double> out;
        for (const auto& element : grid.block.m_elements)
        {
            if (!element->m_nTemporaryLoad)
                continue;
            int r[6];
            element->GetCellIndexRange(r);
            int axis = 0;
            while (axis < 3 && r[2 * axis] != r[2 * axis + 1])
                ++axis;
            EXPECT_LT(axis, 3) << "a load has no thickness on its face axis";
            EXPECT_EQ(element->GetPropsKind(), PROPS_HS2);
            out[{r[0], r[2], r[4], axis}] = PowerOf(*element);
        }
        return out;
    }

    CCutCellGrid grid;
    double alpha = 0.0;
};
} // namespace

TEST(SolarLoadsTest, LitFromAboveOnlyTheTopFaceTakesLoads)
{
    CSunlitModel model;
    model.Add({2, 4, 2, 4, 2, 4});
    AddSolarLoads(model.grid.block, {0, 0, 1}, kFlux);
    const auto loads = model.Loads();
    ASSERT_EQ(loads.size(), 4u);
    for (const auto& [cell, power] : loads)
    {
        EXPECT_EQ(cell[2], 4);
        EXPECT_EQ(cell[3], 2);
        EXPECT_NEAR(power, kFlux * 0.01 * model.alpha, 1e-9);
    }
}

TEST(SolarLoadsTest, ShadowsOfOpaqueBlocksAndVents)
{
    struct TCase
    {
        const char* name;
        /// The transmittance of the vent above the lower block's x 2..3 half; < 0: an opaque
        /// block there.
        double vent;
        double shadedShare;
    };
    const TCase cases[] = {{"behind an opaque block", -1.0, 0.0}, {"behind a vent of 0.3", 0.3, 0.3}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSunlitModel model;
        model.Add({2, 4, 2, 4, 2, 4});
        ObjRefHolder<CModelProps> vent(CreateModelProps(PROPS_EVT));
        if (c.vent >= 0.0)
            static_cast<CProps_EVT*>(vent.Get())->Values().solarTransmittance = c.vent;
        model.Add({2, 3, 2, 4, 6, 6}, c.vent >= 0.0 ? vent.Get() : nullptr);
        AddSolarLoads(model.grid.block, {0, 0, 1}, kFlux);
        const auto loads = model.Loads();
        const double full = kFlux * 0.01 * model.alpha;
        for (const int x : {2, 3})
            for (const int y : {2, 3})
            {
                SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
                const auto it = loads.find({x, y, 4, 2});
                const double expected = x == 2 ? full * c.shadedShare : full;
                if (expected > 0.0)
                {
                    ASSERT_NE(it, loads.end());
                    EXPECT_NEAR(it->second, expected, 1e-9);
                }
                else
                {
                    EXPECT_EQ(it, loads.end());
                }
            }
    }
}

TEST(SolarLoadsTest, PreparingTwiceLeavesOneSetOfLoads)
{
    CSunlitModel model;
    model.Add({2, 4, 2, 4, 2, 4});
    const TPoint3D sun(0.6, 0.0, 0.8);
    for (int run = 0; run < 2; ++run)
    {
        RemoveTemporaryElements(model.grid.block);
        AddSolarLoads(model.grid.block, sun, kFlux);
    }
    const auto loads = model.Loads();
    // The high x face (4 cells at 0.6 of the flux) and the high z face (4 at 0.8).
    EXPECT_EQ(loads.size(), 8u);
    EXPECT_EQ(model.grid.block.m_elements.size(), 1u + 8u);
    for (const auto& [cell, power] : loads)
        EXPECT_NEAR(power, kFlux * 0.01 * model.alpha * (cell[3] == 0 ? 0.6 : 0.8), 1e-9);
    // No flux: nothing; the pass is not run by its caller then, and makes nothing.
    RemoveTemporaryElements(model.grid.block);
    AddSolarLoads(model.grid.block, sun, 0.0);
    EXPECT_TRUE(model.Loads().empty());
}
