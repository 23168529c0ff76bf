// The block passes after the builders: covered baffles, overlapping region plates, heat-pipe
// joints and cut shapes that span several cells.
#include "grid/elements/ElementPasses.h"

#include "tests/grid/elements/ElementValues.h"
#include "tests/grid/elements/HandMadeElements.h"

#include "grid/lines/CSolverGrid.h"

#include "model/props/CProps_FANx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Counts the cells a flat range covers: the extents along the two axes other than `normal` are
// multiplied. The normal axis has to be left out because a plate starts and ends on the same line
// there, and that zero would wipe out the product. {0, 4, 0, 2, 2, 2} with normal 2 gives 4 x 2 =
// 8.
int Area(const TRange& r, int normal)
{
    int area = 1;
    for (int axis = 0; axis < 3; ++axis)
        if (axis != normal)
            area *= r[2 * axis + 1] - r[2 * axis];
    return area;
}

// The sources come from m_made and the elements point back to them, so m_made is declared first:
// members are destroyed in reverse order, and the block goes before the sources its elements name.
// Tests that run a table of cases use a local block per case and share only m_made.
class ElementPassesTest : public testing::Test
{
protected:
    CHandMadeElements m_made;
    CSolvElemsContainer m_block;
};
} // namespace

TEST_F(ElementPassesTest, ABaffleInsideAPlateOfAMeetingKindGoes)
{
    CApproxFragmentObj& plate = m_made.Source(PROPS_PLT, GEOM_RECT);
    CApproxFragmentObj& solidPlate = m_made.Source(PROPS_SBL, GEOM_RECT);
    CApproxFragmentObj& baffle = m_made.Source(PROPS_PLT, GEOM_BAFFLE);
    CApproxFragmentObj& otherBaffle = m_made.Source(PROPS_PLT, GEOM_BAFFLE);
    m_made.Add<CSolvElemPlate>(m_block, plate, {0, 6, 0, 6, 3, 3}, nullptr, 2);
    m_made.Add<CSolvElemPlate>(m_block, solidPlate, {0, 6, 0, 6, 5, 5}, nullptr, 2);
    // Inside the plate of its own kind: removed.
    m_made.Add<CSolvElemPlate>(m_block, baffle, {1, 2, 1, 3, 3, 3}, nullptr, 2);
    // Inside the solid plate, a pair that does not meet: kept; and one reaching beyond the
    // plate: kept.
    m_made.Add<CSolvElemPlate>(m_block, otherBaffle, {1, 2, 1, 3, 5, 5}, nullptr, 2);
    // On x this baffle runs from 5 to 7 while the plate ends at 6, so only half of it is covered.
    // Partial cover must neither remove nor trim it.
    m_made.Add<CSolvElemPlate>(m_block, otherBaffle, {5, 7, 1, 3, 3, 3}, nullptr, 2);
    RemoveCoveredBaffles(m_block);
    // The size is asserted before the indexing below. The checks by index also fix the order: the
    // survivors close up over the removed third element and keep their sequence.
    ASSERT_EQ(m_block.m_elements.size(), 4u);
    EXPECT_EQ(m_block.m_elements[0]->GetSource(), &plate);
    EXPECT_EQ(m_block.m_elements[1]->GetSource(), &solidPlate);
    // The two baffles that stay have the same source, so only their ranges can tell them apart.
    EXPECT_EQ(RangeOf(*m_block.m_elements[2]), (TRange{1, 2, 1, 3, 5, 5}));
    EXPECT_EQ(RangeOf(*m_block.m_elements[3]), (TRange{5, 7, 1, 3, 3, 3}));
}

TEST_F(ElementPassesTest, AFanThatLosesBafflePlatesKeepsItsFlow)
{
    // A fan baffle of 10 m3/s in three plates with shares 0.2, 0.3 and 0.5; a wall patch
    // plate covers some of them.
    const TRange plates[] = {{1, 2, 1, 3, 3, 3}, {2, 4, 1, 3, 3, 3}, {4, 6, 1, 3, 3, 3}};
    // The shares add up to 1. When plates go, the flow of those left is divided by the sum of
    // their shares, which brings the total back to 10.
    const double shares[] = {0.2, 0.3, 0.5};
    struct TCase
    {
        const char* name;
        TRange wall;
        std::vector<double> kept;
    };
    // In the first case the wall ends at x = 3: it covers the plate from 1 to 2 but not the one
    // from 2 to 4. Shares 0.3 and 0.5 remain, so flows 3 and 5 become 3 / 0.8 = 3.75 and 5 / 0.8 =
    // 6.25, again 10 together. In the last case the remaining share is 0, and there must be no
    // plate left to divide by it.
    const TCase cases[] = {
        {"one covered: the others take its share", {0, 3, 0, 6, 3, 3}, {3.0 / 0.8, 5.0 / 0.8}},
        {"two covered", {0, 4, 0, 6, 3, 3}, {5.0 / 0.5}},
        {"none covered", {0, 6, 0, 6, 5, 5}, {2.0, 3.0, 5.0}},
        {"all covered: nothing left to scale", {0, 6, 0, 6, 3, 3}, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new block per case keeps the elements and the m_fanPlates entries of one case from
        // counting in the next.
        CSolvElemsContainer block;
        CApproxFragmentObj& wall = m_made.Source(PROPS_EWP, GEOM_RECT);
        CApproxFragmentObj& fan = m_made.Source(PROPS_FAN, GEOM_BAFFLE);
        auto* model = DynamicDowncast<CProps_FANx>(fan.GetObject()->GetComponent()->GetProps());
        ASSERT_NE(model, nullptr);
        model->Values().m_flowDp.SetIndependentValue(10.0);
        const int w[6] = {c.wall[0], c.wall[1], c.wall[2], c.wall[3], c.wall[4], c.wall[5]};
        m_made.Add<CSolvElemPlate>(block, wall, w, nullptr, 2);
        for (int k = 0; k < 3; ++k)
        {
            // Each plate gets its own clone holding its part of the flow, here 2, 3 or 5. With one
            // shared set, scaling one plate would change the others and the model as well.
            ObjRefHolder<CModelProps> piece(model->Clone());
            DynamicDowncast<CProps_FANx>(piece.Get())
                ->Values()
                .m_flowDp.SetIndependentValue(10.0 * shares[k]);
            const int r[6] = {plates[k][0], plates[k][1], plates[k][2],
                              plates[k][3], plates[k][4], plates[k][5]};
            CSolvElem& plate = m_made.Add<CSolvElemPlate>(block, fan, r, piece.Get(), 2);
            // This entry ties the plate to its fan object and its share. The list has to be filled
            // before the pass runs, since the share is not stored in the plate's arguments.
            block.m_fanPlates.push_back({fan.GetObject(), &plate, shares[k]});
        }
        RemoveCoveredBaffles(block);

        std::vector<double> kept;
        // Plates are picked by their source, which leaves out the wall, and their flows are
        // gathered in block order, the order in which the expected values are listed.
        for (const auto& element : block.m_elements)
            if (element->GetSource() == &fan)
                kept.push_back(DynamicDowncast<CProps_FANx>(element->GetProps())
                                   ->Values()
                                   .m_flowDp.GetIndependentValue());
        ASSERT_EQ(kept.size(), c.kept.size());
        for (std::size_t k = 0; k < kept.size(); ++k)
            EXPECT_NEAR(kept[k], c.kept[k], 1e-12);
        // The model's own fan is not touched.
        EXPECT_EQ(model->Values().m_flowDp.GetIndependentValue(), 10.0);
    }
}

// Here the plates are added with a null set, so they hold the component's own one instead of a
// clone. Rescaling in place would then write to the model: with half the share lost, its 10 would
// turn into 10 / 0.5 = 20.
TEST_F(ElementPassesTest, AFanPlateHoldingTheModelsOwnSetLeavesTheModelAlone)
{
    CApproxFragmentObj& wall = m_made.Source(PROPS_EWP, GEOM_RECT);
    CApproxFragmentObj& fan = m_made.Source(PROPS_FAN, GEOM_BAFFLE);
    auto* model = DynamicDowncast<CProps_FANx>(fan.GetObject()->GetComponent()->GetProps());
    ASSERT_NE(model, nullptr);
    model->Values().m_flowDp.SetIndependentValue(10.0);
    m_made.Add<CSolvElemPlate>(m_block, wall, {0, 3, 0, 6, 3, 3}, nullptr, 2);
    CSolvElem& covered = m_made.Add<CSolvElemPlate>(m_block, fan, {1, 2, 1, 3, 3, 3}, nullptr, 2);
    CSolvElem& open = m_made.Add<CSolvElemPlate>(m_block, fan, {4, 6, 1, 3, 4, 4}, nullptr, 2);
    m_block.m_fanPlates.push_back({fan.GetObject(), &covered, 0.5});
    m_block.m_fanPlates.push_back({fan.GetObject(), &open, 0.5});
    RemoveCoveredBaffles(m_block);
    EXPECT_EQ(m_block.m_elements.size(), 2u);
    EXPECT_EQ(model->Values().m_flowDp.GetIndependentValue(), 10.0);
}

TEST_F(ElementPassesTest, OverlappingRegionPlatesKeepOnlyTheirPartsOutsideTheOverlap)
{
    CApproxFragmentObj& region = m_made.Source(PROPS_RGN, GEOM_RECT);
    CApproxFragmentObj& source = m_made.Source(PROPS_FSR, GEOM_BOX);
    // This plate and the next share the square from 2 to 4 on x and y. Both have the same source,
    // so neither has precedence by kind, and the areas below show that both give the square up.
    m_made.Add<CSolvElemPlate>(m_block, region, {0, 4, 0, 4, 2, 2}, nullptr, 2);
    m_made.Add<CSolvElemPlate>(m_block, region, {2, 6, 2, 6, 2, 2}, nullptr, 2);
    // Another plane: untouched.
    m_made.Add<CSolvElemPlate>(m_block, region, {2, 6, 2, 6, 4, 4}, nullptr, 2);
    // Inside a flow source: removed.
    m_made.Add<CSolvElemBox>(m_block, source, {6, 9, 6, 9, 6, 9}, nullptr);
    m_made.Add<CSolvElemBox>(m_block, region, {7, 8, 7, 8, 7, 8}, nullptr);
    ResolveRegions(m_block);

    int area = 0;
    int onPlane2 = 0;
    for (const auto& element : m_block.m_elements)
    {
        const TRange r = RangeOf(*element);
        SCOPED_TRACE(testing::PrintToString(r));
        EXPECT_NE(r, (TRange{7, 8, 7, 8, 7, 8}));
        if (element->GetNormalAxis() != 2 || r[4] != 2)
            continue;
        ++onPlane2;
        area += Area(r, 2);
        // No piece reaches into the overlap [2, 4] x [2, 4].
        const bool inside = r[0] < 4 && r[1] > 2 && r[2] < 4 && r[3] > 2;
        EXPECT_FALSE(inside);
        EXPECT_EQ(element->GetProps(), region.GetObject()->GetComponent()->GetProps());
    }
    // Each plate loses the 2 x 2 overlap: 12 + 12, in two pieces each (an L shape).
    EXPECT_EQ(area, 24);
    // The count depends on how the L shapes are cut: two rectangles per plate and no needless
    // splitting. The area alone would not notice extra pieces.
    EXPECT_EQ(onPlane2, 4);
    // The flow source, the plate on the other plane and the four pieces.
    EXPECT_EQ(m_block.m_elements.size(), 6u);
}

TEST_F(ElementPassesTest, HeatPipesTouchingFaceToFaceGetAJointAcrossTheThinnerPipe)
{
    CApproxFragmentObj& pipeA = m_made.Source(PROPS_HPP, GEOM_BOX);
    CApproxFragmentObj& pipeB = m_made.Source(PROPS_HPP, GEOM_BOX);
    // Returns the set in a holder. The holders a and b live to the end of the test, because the
    // pipes of all cases use these sets and they are read again after the pass.
    auto solid = [](double kx, double ky, double kz)
    {
        ObjRefHolder<CProps_SBL> set(new CProps_SBL);
        set->SetConductivity(kx, ky, kz);
        return set;
    };
    const ObjRefHolder<CProps_SBL> a = solid(2000, 198.1, 198.1);
    // The largest conductivity is negative on purpose. The joint must get 3000 on all axes, the
    // greatest magnitude found in either set; a signed maximum would pick 2000 from the other
    // pipe.
    const ObjRefHolder<CProps_SBL> b = solid(102.5, -3000, 102.5);
    struct TCase
    {
        const char* name;
        TRange e;
        TRange f;
        bool joined;
        TRange joint;
    };
    // The joint spans the common range on the axes along the contact and the thinner pipe's range
    // on the axis across it. In the first case x is 1 to 4 and y 0 to 2, and as the lower pipe is
    // 1 thick against 2, z is 0 to 1. Crossing pipes already share a volume, so the joint is just
    // the intersection. Pipes meeting only along an edge have no common face and get none.
    const TCase cases[] = {
        {"on top: the thinner lower pipe's thickness", {0, 4, 0, 2, 0, 1}, {1, 6, 0, 2, 1, 3},
         true, {1, 4, 0, 2, 0, 1}},
        {"on top: the thinner upper pipe's thickness", {0, 4, 0, 2, 0, 3}, {1, 6, 0, 2, 3, 4},
         true, {1, 4, 0, 2, 3, 4}},
        {"equal thickness: the later pipe's", {0, 4, 0, 2, 0, 2}, {1, 6, 0, 2, 2, 4}, true,
         {1, 4, 0, 2, 2, 4}},
        {"crossing: the common volume", {0, 4, 0, 2, 0, 2}, {1, 3, 0, 6, 1, 3}, true,
         {1, 3, 0, 2, 1, 2}},
        {"apart", {0, 4, 0, 2, 0, 1}, {0, 4, 0, 2, 2, 3}, false, {}},
        {"only an edge in common", {0, 4, 0, 2, 0, 1}, {0, 4, 2, 4, 1, 2}, false, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSolvElemsContainer block;
        const int e[6] = {c.e[0], c.e[1], c.e[2], c.e[3], c.e[4], c.e[5]};
        const int f[6] = {c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5]};
        m_made.Add<CSolvElemBox>(block, pipeA, e, a.Get());
        m_made.Add<CSolvElemBox>(block, pipeB, f, b.Get());
        JoinHeatPipes(block);
        ASSERT_EQ(block.m_elements.size(), c.joined ? 3u : 2u);
        if (!c.joined)
            continue;
        const CSolvElem& joint = *block.m_elements[2];
        EXPECT_EQ(RangeOf(joint), c.joint);
        // The joint belongs to the first pipe even where its thickness comes from the second one.
        EXPECT_EQ(joint.GetSource(), &pipeA);
        const auto* set = DynamicDowncast<CProps_SBL>(joint.GetProps());
        ASSERT_NE(set, nullptr);
        // The joint needs a set of its own: raising the conductivities in the first pipe's set
        // would change that pipe too.
        EXPECT_NE(set, a.Get());
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(set->GetConductivity(axis), 3000.0);
        // The pipes keep their own sets.
        EXPECT_EQ(a->GetConductivity(0), 2000.0);
    }
}

TEST_F(ElementPassesTest, CutShapesSpanningSeveralCellsAcrossTheCutBecomeBoxes)
{
    CApproxFragmentObj& shape = m_made.Source(PROPS_SBL, GEOM_PRISM);
    // A zero component means the cut runs parallel to that axis, so the shape may be any length
    // along z while x and y must stay one cell wide. The oblique normal has no zero, which makes
    // the span on all three axes count.
    const double alongZ[3] = {1, -1, 0};
    const double oblique[3] = {1, 1, 1};
    struct TCase
    {
        const char* name;
        // A function rather than data, because the cases create different element types. The
        // arrays and the source are captured by reference and outlive the calls in the loop.
        std::function<CSolvElem&(CSolvElemsContainer&)> make;
        /// 0 kept as it is, 1 replaced by a box, 2 dropped.
        int outcome;
    };
    const TCase cases[] = {
        {"prism, one cell across the cut, long along it",
         [&](auto& b) -> CSolvElem& {
             return m_made.Add<CSolvElemPrism>(b, shape, {0, 1, 0, 1, 0, 5}, nullptr, alongZ, 0);
         },
         0},
        {"prism, two cells across the cut",
         [&](auto& b) -> CSolvElem& {
             return m_made.Add<CSolvElemPrism>(b, shape, {0, 2, 0, 1, 0, 1}, nullptr, alongZ, 0);
         },
         1},
        {"prism variant stays whatever it spans",
         [&](auto& b) -> CSolvElem& {
             return m_made.Add<CSolvElemPrism>(b, shape, {0, 2, 0, 2, 0, 1}, nullptr, alongZ, 1);
         },
         0},
        {"baffle, two cells across the cut",
         [&](auto& b) -> CSolvElem& {
             return m_made.Add<CSolvElemBaffle>(b, shape, {0, 1, 0, 2, 0, 1}, nullptr, alongZ);
         },
         2},
        {"tetrahedron in one cell",
         [&](auto& b) -> CSolvElem& {
             return m_made.Add<CSolvElemTetrahedron>(b, shape, {3, 4, 3, 4, 3, 4}, nullptr,
                                                     oblique);
         },
         0},
        {"pyramid over two cells",
         [&](auto& b) -> CSolvElem& {
             return m_made.Add<CSolvElemPyramid>(b, shape, {3, 4, 3, 4, 3, 5}, nullptr, oblique);
         },
         1},
        {"heptahedron over two cells",
         [&](auto& b) -> CSolvElem& {
             return m_made.Add<CSolvElemHeptahedron>(b, shape, {3, 5, 3, 4, 3, 4}, nullptr,
                                                     oblique);
         },
         1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSolvElemsContainer block;
        CApproxFragmentObj& other = m_made.Source(PROPS_SBL, GEOM_BOX);
        // Plain boxes stand before and after the shape under test, so a replacement that moved to
        // the end or a removal of the wrong element would show.
        m_made.Add<CSolvElemBox>(block, other, {0, 1, 0, 1, 0, 1}, nullptr);
        const CSolvElem& made = c.make(block);
        // Range and set are read now because the pass may replace or drop the element, after which
        // `made` must not be used.
        const TRange range = RangeOf(made);
        CModelProps* props = made.GetProps();
        m_made.Add<CSolvElemBox>(block, other, {5, 6, 5, 6, 5, 6}, nullptr);
        ReplaceMultiCellCutShapes(block);
        ASSERT_EQ(block.m_elements.size(), c.outcome == 2 ? 2u : 3u);
        EXPECT_EQ(block.m_elements.back()->GetSource(), &other);
        if (c.outcome == 2)
            continue;
        // A replacement takes the old element's position, range, set and source; only its being a
        // cut shape changes.
        const CSolvElem& now = *block.m_elements[1];
        EXPECT_EQ(RangeOf(now), range);
        EXPECT_EQ(now.GetProps(), props);
        EXPECT_EQ(now.GetSource(), &shape);
        EXPECT_EQ(now.IsCutShape(), c.outcome == 0);
    }
}

TEST_F(ElementPassesTest, RunsOfCellsShareTheComponentsPowerByArea)
{
    CSolverGrid grid;
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int i = 0; i < 10; ++i)
            (void)grid.GetAxis(axis).Insert(std::make_unique<CEditableGridNode>(i * 0.1), 0.0,
                                            false);
        grid.GetAxis(axis).Renumber();
    }
    m_block.m_pGrid = &grid;
    CApproxFragmentObj& shape = m_made.Source(PROPS_SBL, GEOM_CYLINDER);
    CModelProps& props = *shape.GetObject()->GetComponent()->GetProps();
    // The total to be shared out. The companions below must add up to it, 6 + 4 = 10, so the test
    // stops if the value is not accepted.
    ASSERT_TRUE(props.SetParamValue(7, 10.0));

    // Columns along x from index 2, runs along y from index 1, extruded over z [4, 6].
    const int range[6] = {2, 4, 1, 6, 4, 6};
    std::vector<CellRun> runs(2);
    // Column 0, rows 0 to 3. Shifted by the range's starts 2 and 1 this becomes the box {2, 3, 1,
    // 4}, with a single cut cell above it, at y 4 to 5.
    runs[0] = {0, 0, 0, 3, 1, -1, 0.0};
    // Column 1, rows 1 to 2, gives the box {3, 4, 2, 3} with a cut cell on either side of it on y.
    // The share in both runs starts at 0 and is written by the call.
    runs[1] = {1, -1, 1, 2, 1, 1, 0.0};
    // The second column is 0.2 wide although the grid lines are 0.1 apart. This shows that areas
    // are taken from these coordinates: grid widths would give shares of 0.75 and 0.25 instead of
    // 0.6 and 0.4.
    const std::vector<double> columns = {0.0, 0.1, 0.3};
    const std::vector<double> rows = {0.0, 0.1, 0.2, 0.3, 0.4};
    BuildCellRuns(m_block, shape, range, 0, 1, 2, columns, rows, runs, false, false);
    // Areas 0.3 x 0.1 and 0.1 x 0.2.
    EXPECT_NEAR(runs[0].share, 0.6, 1e-12);
    EXPECT_NEAR(runs[1].share, 0.4, 1e-12);

    struct TExpected
    {
        TRange range;
        int kind; // 0 box, 1 heat-source companion, 2 prism
        double power;
        double normal[3];
    };
    // Elements come run by run: the box, its companion with the power on the same range, then the
    // cut cells from low to high y. A power of -1 and an empty normal mark values that are not
    // checked for that kind.
    const TExpected expected[] = {
        {{2, 3, 1, 4, 4, 6}, 0, -1, {}},
        {{2, 3, 1, 4, 4, 6}, 1, 6.0, {}},
        {{2, 3, 4, 5, 4, 6}, 2, -1, {1, -1, 0}},
        {{3, 4, 2, 3, 4, 6}, 0, -1, {}},
        {{3, 4, 2, 3, 4, 6}, 1, 4.0, {}},
        {{3, 4, 1, 2, 4, 6}, 2, -1, {-1, 1, 0}},
        {{3, 4, 3, 4, 4, 6}, 2, -1, {1, 1, 0}},
    };
    ASSERT_EQ(m_block.m_elements.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        const CSolvElem& element = *m_block.m_elements[i];
        const TExpected& e = expected[i];
        EXPECT_EQ(RangeOf(element), e.range);
        EXPECT_EQ(element.GetSource(), &shape);
        if (e.kind == 1)
        {
            EXPECT_NEAR(PowerOf(element), e.power, 1e-12);
            EXPECT_NE(element.GetPropsKind(), PROPS_SBL);
        }
        else
        {
            EXPECT_EQ(element.GetPropsKind(), PROPS_SBL);
        }
        EXPECT_EQ(element.IsCutShape(), e.kind == 2);
        if (e.kind == 2)
        {
            const auto& cut = static_cast<const CSolvElemNonRect&>(element);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(cut.GetCutNormal()[axis], e.normal[axis]);
        }
    }

    // A baffle makes only its cut cells; a plate only its run plates; no area, nothing.
    CSolvElemsContainer baffles;
    baffles.m_pGrid = &grid;
    BuildCellRuns(baffles, shape, range, 0, 1, 2, columns, rows, runs, true, false);
    // One cut cell from the first run and two from the second; neither boxes nor heat-source
    // companions are made.
    EXPECT_EQ(baffles.m_elements.size(), 3u);
    for (const auto& element : baffles.m_elements)
        EXPECT_TRUE(element->IsKindOf(RUNTIME_CLASS(CSolvElemBaffle)));
    CSolvElemsContainer plates;
    plates.m_pGrid = &grid;
    BuildCellRuns(plates, shape, range, 0, 1, 2, columns, rows, runs, false, true);
    ASSERT_EQ(plates.m_elements.size(), 4u);
    EXPECT_EQ(plates.m_elements[0]->GetNormalAxis(), 2);
    CSolvElemsContainer empty;
    empty.m_pGrid = &grid;
    // The columns have three coordinates, so index 2 is already the last line and no width lies
    // beyond it. The total area is then zero, and no share can be formed from it.
    std::vector<CellRun> flat = {{2, 0, 0, 2, 0, 0, 0.0}};
    BuildCellRuns(empty, shape, range, 0, 1, 2, columns, rows, flat, false, false);
    EXPECT_TRUE(empty.m_elements.empty());
}
