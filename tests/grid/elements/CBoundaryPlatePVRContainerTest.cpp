// Boundary plates of porous blocks on small hand-made blocks: side faces of directional
// volumes get plates except on the domain's boundary, coinciding plates merge, and plate
// elements cut them away.
#include "grid/elements/CBoundaryPlatePVRContainer.h"

#include "tests/grid/elements/CutCellGrid.h"

#include "model/props/CProps_PVR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace
{
using TRect = std::array<int, 6>;

/// Ten cells of 0.1 on every axis in a domain of 1 x 1 x 1; porous elements of one
/// component whose resistance type and flow axis the test sets.
class CPorousModel
{
public:
    CPorousModel(int type, int flowAxis)
        : grid(PROPS_PVR, GEOM_BOX, {EvenLines(10), EvenLines(10), EvenLines(10)})
    {
        auto& values = static_cast<CProps_PVR*>(grid.component->GetProps())->Values();
        values.type = type;
        values.libFlowAxis = flowAxis;
        values.customFlowAxis = flowAxis;
    }

    CSolvElem& Add(const TRect& r, int plateNormal = -1)
    {
        CGridNode* nodes[6];
        for (int face = 0; face < 6; ++face)
            nodes[face] = &grid.grid.GetAxis(face / 2).GetAt(r[static_cast<std::size_t>(face)]);
        if (plateNormal >= 0)
            return grid.block.AddElement(std::make_unique<CSolvElemPlate>(
                grid.fragment.get(), grid.component->GetProps(), nodes, plateNormal));
        return grid.block.AddElement(std::make_unique<CSolvElemBox>(
            grid.fragment.get(), grid.component->GetProps(), nodes));
    }

    /// The plates as (axis, plane, range).
    std::multiset<std::array<int, 6>> Build()
    {
        plates.Build(grid.block, TPoint3D(1.0, 1.0, 1.0));
        std::multiset<std::array<int, 6>> out;
        for (const auto& p : plates.GetPlates())
            out.insert({p->axis, p->plane, p->range[0], p->range[1], p->range[2], p->range[3]});
        return out;
    }

    CCutCellGrid grid;
    CBoundaryPlatePVRContainer plates;
};

using TPlates = std::multiset<std::array<int, 6>>;
} // namespace

TEST(CBoundaryPlatePVRContainerTest, SideFacesOfDirectionalVolumes)
{
    struct TCase
    {
        const char* name;
        int type;
        int flowAxis;
        TPlates expected;
    };
    // The block spans x 2..4, y 0..3, z 2..5: its low y face lies on the domain's boundary.
    const TCase cases[] = {
        {"library filter along x: z faces, then the high y face",
         CProps_PVR::TYPE_LIBRARY_FILTER,
         0,
         {{2, 2, 2, 4, 0, 3}, {2, 5, 2, 4, 0, 3}, {1, 3, 2, 5, 2, 4}}},
        {"custom filter along z: y face, then x faces",
         CProps_PVR::TYPE_CUSTOM_FILTER,
         2,
         {{1, 3, 2, 5, 2, 4}, {0, 2, 0, 3, 2, 5}, {0, 4, 0, 3, 2, 5}}},
        {"coefficients: no direction, no plates", CProps_PVR::TYPE_COEFFICIENTS, 0, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPorousModel model(c.type, c.flowAxis);
        model.Add({2, 4, 0, 3, 2, 5});
        EXPECT_EQ(model.Build(), c.expected);
    }
}

TEST(CBoundaryPlatePVRContainerTest, CoincidingPlatesMergeAndPlateElementsCutThem)
{
    {
        SCOPED_TRACE("two blocks touching along y");
        CPorousModel model(CProps_PVR::TYPE_LIBRARY_FILTER, 0);
        model.Add({2, 4, 1, 3, 2, 4});
        model.Add({2, 4, 3, 5, 2, 4});
        // The plates on y = 3 coincide and become one; the z plates only touch.
        EXPECT_EQ(model.Build(), (TPlates{{2, 2, 2, 4, 1, 3},
                                          {2, 4, 2, 4, 1, 3},
                                          {1, 1, 2, 4, 2, 4},
                                          {2, 2, 2, 4, 3, 5},
                                          {2, 4, 2, 4, 3, 5},
                                          {1, 5, 2, 4, 2, 4},
                                          {1, 3, 2, 4, 2, 4}}));
    }
    {
        SCOPED_TRACE("two blocks overlapping on a plane");
        CPorousModel model(CProps_PVR::TYPE_LIBRARY_FILTER, 0);
        model.Add({1, 5, 1, 3, 2, 4});
        model.Add({3, 7, 1, 3, 3, 5});
        // On y = 1 (in-plane z, then x) z 2..4 by x 1..5 and z 3..5 by x 3..7 become: each
        // one's part outside the common z range 3..4, then within it the first's whole x range
        // and the second's part beyond it.
        const TPlates plates = model.Build();
        for (const std::array<int, 6>& piece : std::initializer_list<std::array<int, 6>>{
                 {1, 1, 2, 3, 1, 5}, {1, 1, 4, 5, 3, 7}, {1, 1, 3, 4, 1, 5}, {1, 1, 3, 4, 5, 7}})
            EXPECT_EQ(plates.count(piece), 1u) << piece[2] << piece[3] << piece[4] << piece[5];
        std::size_t onPlane = 0;
        for (const auto& plate : plates)
            onPlane += plate[0] == 1 && plate[1] == 1 ? 1 : 0;
        EXPECT_EQ(onPlane, 4u);
    }
    {
        SCOPED_TRACE("plate elements on the planes");
        CPorousModel model(CProps_PVR::TYPE_LIBRARY_FILTER, 0);
        model.Add({2, 4, 2, 4, 2, 4});
        // Covers the low z plate wholly and the high y plate in its middle.
        model.Add({1, 6, 1, 6, 2, 2}, 2);
        model.Add({3, 4, 4, 4, 3, 4}, 1);
        const TPlates plates = model.Build();
        EXPECT_EQ(plates.count({2, 2, 2, 4, 2, 4}), 0u);
        // High y (plane 4, in-plane z then x): below the element on z, then within its z span
        // below it on x.
        EXPECT_EQ(plates.count({1, 4, 2, 3, 2, 4}), 1u);
        EXPECT_EQ(plates.count({1, 4, 3, 4, 2, 3}), 1u);
        EXPECT_EQ(plates.size(), 1u + 1u + 2u);
    }
}
