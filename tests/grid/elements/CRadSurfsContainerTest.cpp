// Radiation surfaces on small hand-made blocks: shared areas of touching faces vanish, faces
// of poor conductors are divided into patches, edge-on plates give no side faces, and
// crossing surfaces are split along the crossing line.
#include "grid/elements/CRadSurfsContainer.h"

#include "tests/grid/elements/CutCellGrid.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace
{
using TRect = std::array<int, 6>;

/// Ten cells of 0.1 on every axis, a solid block component whose faces the elements share.
class CRadiationModel
{
public:
    explicit CRadiationModel(double conductivity)
        : grid(PROPS_SBL, GEOM_BOX, {EvenLines(10), EvenLines(10), EvenLines(10)})
    {
        auto* solid = DynamicDowncast<CProps_SBL>(grid.component->GetProps());
        for (int axis = 0; axis < 3; ++axis)
            solid->SetConductivity(axis, conductivity);
    }

    CSolvElem& Box(const TRect& r)
    {
        CGridNode* nodes[6];
        Nodes(r, nodes);
        return grid.block.AddElement(std::make_unique<CSolvElemBox>(
            grid.fragment.get(), grid.component->GetProps(), nodes));
    }
    CSolvElem& Plate(const TRect& r, int normal)
    {
        CGridNode* nodes[6];
        Nodes(r, nodes);
        return grid.block.AddElement(std::make_unique<CSolvElemPlate>(
            grid.fragment.get(), grid.component->GetProps(), nodes, normal));
    }

    /// The surfaces as (signed axis, plane, range) of the element.
    std::multiset<std::array<int, 6>> Surfaces(const CRadSurfsContainer& c, const CSolvElem* of)
    {
        std::multiset<std::array<int, 6>> out;
        for (const auto& s : c.GetSurfaces())
            if (s->element == of)
                out.insert({s->signedAxis, s->plane, s->range[0], s->range[1], s->range[2],
                            s->range[3]});
        return out;
    }

    CCutCellGrid grid;

private:
    void Nodes(const TRect& r, CGridNode* (&out)[6])
    {
        for (int face = 0; face < 6; ++face)
            out[face] = &grid.grid.GetAxis(face / 2).GetAt(r[static_cast<std::size_t>(face)]);
    }
};
} // namespace

TEST(CRadSurfsContainerTest, TouchingFacesLoseTheirSharedArea)
{
    CRadiationModel model(100.0);
    const CSolvElem& a = model.Box({0, 2, 0, 2, 0, 2});
    const CSolvElem& b = model.Box({2, 4, 0, 1, 0, 1});
    CRadSurfsContainer surfaces;
    surfaces.Build(model.grid.block, {});
    // a's high x face keeps the part that b does not cover: above b on y, then within b's y
    // span above it on z; b's low x face lies wholly on a's and vanishes.
    EXPECT_EQ(model.Surfaces(surfaces, &a),
              (std::multiset<std::array<int, 6>>{{-1, 0, 0, 2, 0, 2},
                                                  {1, 2, 1, 2, 0, 2},
                                                  {1, 2, 0, 1, 1, 2},
                                                  {-2, 0, 0, 2, 0, 2},
                                                  {2, 2, 0, 2, 0, 2},
                                                  {-3, 0, 0, 2, 0, 2},
                                                  {3, 2, 0, 2, 0, 2}}));
    EXPECT_EQ(model.Surfaces(surfaces, &b).size(), 5u);
    EXPECT_EQ(surfaces.GetCount(), 12);
    // The surfaces come in the order x, y, z.
    int lastAxis = 0;
    for (const auto& s : surfaces.GetSurfaces())
    {
        EXPECT_GE(s->Axis(), lastAxis);
        lastAxis = s->Axis();
    }
}

TEST(CRadSurfsContainerTest, PoorConductorsAreDividedIntoPatches)
{
    struct TCase
    {
        const char* name;
        double conductivity;
        double fluid;
        /// Surfaces of the block's high z face.
        std::size_t patches;
    };
    // Patches of 0.25: every patch ends on the first line at least 0.249 from its start (3
    // cells), the last takes what remains: 0..3, 3..6, 6..9 on each axis of a 9-cell face.
    const TCase cases[] = {
        {"conductivity 2 in air", 2.0, 0.026, 9},
        {"conductivity 10 in air", 10.0, 0.026, 1},
        {"a liquid", 2.0, 1.5, 1},
        {"no fluid conduction", 2.0, 0.0, 9},
        {"a poor fluid: the threshold is 0.25 / k", 20.0, 0.005, 9},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRadiationModel model(c.conductivity);
        const CSolvElem& box = model.Box({0, 9, 0, 9, 0, 9});
        CRadSurfsContainer surfaces;
        TRadiationSettings settings;
        settings.fluidConductivity = c.fluid;
        settings.modelScale = 1.0;
        settings.internalRelPatchSize = 0.25;
        surfaces.Build(model.grid.block, settings);
        std::size_t top = 0;
        for (const auto& s : model.Surfaces(surfaces, &box))
            top += s[0] == 3 ? 1 : 0;
        EXPECT_EQ(top, c.patches);
        if (c.patches == 9)
        {
            EXPECT_EQ(model.Surfaces(surfaces, &box).count({3, 9, 3, 6, 6, 9}), 1u);
        }
    }
}

TEST(CRadSurfsContainerTest, PlatesAndCrossings)
{
    CRadiationModel model(100.0);
    // A plate seen edge-on from x and y: only its two z faces.
    const CSolvElem& plate = model.Plate({2, 6, 1, 3, 2, 2}, 2);
    const CSolvElem& box = model.Box({0, 4, 0, 4, 0, 4});
    CRadSurfsContainer surfaces;
    surfaces.Build(model.grid.block, {});
    // The plate's first face crosses the box's high x face at x = 4, z = 2: the face is cut
    // on y at the plate's span and its middle at the plate's plane; the plate's face at the
    // box face's plane. The plate's second face meets only pieces now and stays whole.
    EXPECT_EQ(model.Surfaces(surfaces, &box).count({1, 4, 0, 1, 0, 4}), 1u);
    EXPECT_EQ(model.Surfaces(surfaces, &box).count({1, 4, 3, 4, 0, 4}), 1u);
    EXPECT_EQ(model.Surfaces(surfaces, &box).count({1, 4, 1, 3, 0, 2}), 1u);
    EXPECT_EQ(model.Surfaces(surfaces, &box).count({1, 4, 1, 3, 2, 4}), 1u);
    EXPECT_EQ(model.Surfaces(surfaces, &box).size(), 5u + 4u);
    EXPECT_EQ(model.Surfaces(surfaces, &plate),
              (std::multiset<std::array<int, 6>>{{-3, 2, 2, 4, 1, 3},
                                                  {-3, 2, 4, 6, 1, 3},
                                                  {3, 2, 2, 6, 1, 3}}));
    for (const auto& s : surfaces.GetSurfaces())
        EXPECT_EQ(s->split, 0);
}
