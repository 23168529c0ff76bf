// The element kinds: what each answers to the drawing record, the kind queries and the
// cell-count test of the cut shapes.
#include "grid/elements/CSolvElem.h"

#include "tests/grid/elements/HandMadeElements.h"

#include "grid/lines/CSolverGrid.h"

#include "tests/model/FuncPoints.h"

#include "model/props/CProps_FANx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CESideObj.h"
#include "model/tree/NodeFlags.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Members are destroyed in reverse order, so the block and its elements go before the helper that
// supplies their sources and nodes. Each test starts with an empty block.
class CSolvElemTest : public testing::Test
{
protected:
    CHandMadeElements m_made;
    CSolvElemsContainer m_block;
};

struct TDrawCase
{
    const char* name;
    double normal[3];
    int shape;
    // For prisms and baffles this is the axis of the smallest normal component, for pyramids that
    // of the largest, both by magnitude and with ties going to the lower axis. Tetrahedra and
    // heptahedra report 0.
    int axis;
    // A bit mask of normal signs. A tetrahedron sets bits 0, 1, 2 for negative x, y, z, so {1, -2,
    // 3} gives 2. A heptahedron sets them for components that are not negative, so {0, -1, 0}
    // gives 1 + 4 = 5.
    int orientation;
};
} // namespace

// Prisms, baffles and pyramids take their sign bits from the two axes that follow the reported one
// cyclically: bit 0 for the next, bit 1 for the one after. A pyramid adds 4 when its largest
// component is negative. For {-3, 1, -1} the axis is x, y gives 0, z gives 2 and x gives 4, so 6.
TEST_F(CSolvElemTest, CutShapesDrawWithTheAxisAndOrientationOfTheirCut)
{
    CApproxFragmentObj& source = m_made.Source(PROPS_SBL, GEOM_PRISM);
    // Line indices as low and high pairs for x, y, z. The lines are 0.1 apart, so the element
    // spans 0.1 to 0.2 on each axis.
    const int range[6] = {1, 2, 1, 2, 1, 2};
    // Shapes: 2 tetrahedron, 3 pyramid, 4 heptahedron, 5 prism, 6 baffle.
    const TDrawCase cases[] = {
        {"tetrahedron, all negative", {-1, -2, -3}, 2, 0, 7},
        {"tetrahedron, y negative", {1, -2, 3}, 2, 0, 2},
        {"heptahedron, all positive", {1, 2, 3}, 4, 0, 7},
        {"heptahedron, zero counts as positive", {0, -1, 0}, 4, 0, 5},
        {"prism along z: nx < 0", {-1, 1, 0}, 5, 2, 1},
        {"prism along y: cyclic z then x", {1, 0, -1}, 5, 1, 1},
        {"prism along x: ny and nz", {0, -1, -1}, 5, 0, 3},
        {"prism, |nx| = |ny| below |nz|: axis x", {1, -1, 2}, 5, 0, 1},
        {"baffle along z", {1, -1, 0}, 6, 2, 2},
        {"pyramid, z largest", {1, -1, -3}, 3, 2, 2 + 4},
        {"pyramid, y largest", {-1, 3, 1}, 3, 1, 0 + 2},
        {"pyramid, x largest and negative", {-3, 1, -1}, 3, 0, 2 + 4},
        {"pyramid, x ties y above z: x", {2, -2, 1}, 3, 0, 1},
    };
    for (const TDrawCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSolvElemsContainer block;
        const double(&n)[3] = c.normal;
        CSolvElem* element = nullptr;
        // The expected shape number also selects the class to build. With null props, Add gives
        // the element its component's own props, as the props kind checked below shows.
        switch (c.shape)
        {
        case 2:
            element = &m_made.Add<CSolvElemTetrahedron>(block, source, range, nullptr, n);
            break;
        case 3:
            element = &m_made.Add<CSolvElemPyramid>(block, source, range, nullptr, n);
            break;
        case 4:
            element = &m_made.Add<CSolvElemHeptahedron>(block, source, range, nullptr, n);
            break;
        case 5:
            element = &m_made.Add<CSolvElemPrism>(block, source, range, nullptr, n, 0);
            break;
        default:
            element = &m_made.Add<CSolvElemBaffle>(block, source, range, nullptr, n);
            break;
        }
        TSolvElemDrawRecord record;
        ASSERT_TRUE(element->FillDrawRecord(record));
        EXPECT_EQ(record.shape, c.shape);
        EXPECT_EQ(record.axis, c.axis);
        EXPECT_EQ(record.orientation, c.orientation);
        EXPECT_EQ(record.planar, 0);
        EXPECT_EQ(record.propsKind, PROPS_SBL);
        EXPECT_DOUBLE_EQ(record.coords[0], 0.1);
        EXPECT_DOUBLE_EQ(record.coords[5], 0.2);
        // The axis in the record serves drawing; a cut shape still has no normal axis of its own.
        EXPECT_EQ(element->GetNormalAxis(), -1);
        EXPECT_FALSE(element->HasEmissivity());
    }
}

// An element is drawn if its props are of its component's kind. Solids made from resistor models
// and thermal vias are exceptions and are drawn too, while one made from a cooling pipe is not.
// The hidden flag and the PCB mark suppress drawing even when the kinds agree.
TEST_F(CSolvElemTest, OnlyElementsOfTheirComponentsKindAreDrawn)
{
    // Low and high z are the same line, as a plate with normal axis 2 needs.
    const int range[6] = {0, 2, 0, 3, 4, 4};
    // Stands in for the solid a builder would attach: its kind differs from that of the components
    // it is used with.
    ObjRefHolder<CProps_SBL> solid(new CProps_SBL);
    struct TCase
    {
        const char* name;
        int componentKind;
        bool ownProps;
        std::uint32_t nodeFlags;
        bool pcbCell;
        bool drawn;
    };
    const TCase cases[] = {
        {"a plate of its own kind", PROPS_PLT, true, 0, false, true},
        {"a solid made from a cooling pipe", PROPS_CLP, false, 0, false, false},
        {"a solid made from a resistor model", PROPS_RES, false, 0, false, true},
        {"a solid made from a thermal via", PROPS_THV, false, 0, false, true},
        {"an element of a hidden component", PROPS_PLT, true, NODE_HIDDEN, false, false},
        {"a PCB cell", PROPS_PLT, true, 0, true, false},
        {"wireframe", PROPS_PLT, true, NODE_WIREFRAME, false, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CApproxFragmentObj& source = m_made.Source(c.componentKind, GEOM_BOX);
        source.GetObject()->GetComponent()->SetFlags(c.nodeFlags);
        CSolvElemPlate& plate = m_made.Add<CSolvElemPlate>(
            m_block, source, range, c.ownProps ? nullptr : solid.Get(), 2);
        plate.m_nPcbCell = c.pcbCell;
        TSolvElemDrawRecord record;
        ASSERT_EQ(plate.FillDrawRecord(record), c.drawn);
        // The record's contents are checked just for drawn elements.
        if (!c.drawn)
            continue;
        EXPECT_EQ(record.shape, 1);
        EXPECT_EQ(record.planar, 1);
        EXPECT_EQ(record.axis, 2);
        EXPECT_EQ(record.wireframe, (c.nodeFlags & NODE_WIREFRAME) ? 1 : 0);
        // For the resistor and the thermal via this is the solid's kind, not the component's.
        EXPECT_EQ(record.propsKind, plate.GetPropsKind());
        const double expected[6] = {0.0, 0.2, 0.0, 0.3, 0.4, 0.4};
        for (int face = 0; face < 6; ++face)
            EXPECT_DOUBLE_EQ(record.coords[face], expected[face]);
    }
    // The box answers the same way with its own shape and no axis.
    CApproxFragmentObj& box = m_made.Source(PROPS_SBL, GEOM_BOX);
    const CSolvElem& element = m_made.Add<CSolvElemBox>(m_block, box, {1, 3, 1, 3, 1, 3}, nullptr);
    TSolvElemDrawRecord record;
    ASSERT_TRUE(element.FillDrawRecord(record));
    EXPECT_EQ(record.shape, 0);
    // A box reports axis 0, the same as a shape lying along x, so the shape number has to be read
    // first; GetNormalAxis tells them apart with -1.
    EXPECT_EQ(record.axis, 0);
    EXPECT_EQ(element.GetNormalAxis(), -1);
    // In doubles 3 * 0.1 is not the literal 0.3, so the expectation repeats the product that gives
    // the line's coordinate.
    const TBox3D expectedBox({0.1, 0.1, 0.1}, {3 * 0.1, 3 * 0.1, 3 * 0.1});
    EXPECT_EQ(element.GetBox(), expectedBox);
}

TEST_F(CSolvElemTest, KindQueriesFollowTheKindTable)
{
    const int range[6] = {0, 1, 0, 1, 0, 1};
    const double n[3] = {1, 1, 0};
    struct TCase
    {
        int kind;
        // Expected answer of a box; the other shapes answer by their class, whatever the kind.
        bool flag6;
        bool side;
    };
    // Heat sources, cut-outs, gauges, smoke, probes and regions lack the element flag;
    // enclosure walls stand on the sides.
    const TCase cases[] = {{PROPS_SBL, true, false}, {PROPS_HS3, false, false},
                           {PROPS_RGN, false, false}, {PROPS_EWP, true, true},
                           {PROPS_EVT, true, true}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CApproxFragmentObj& source = m_made.Source(c.kind, GEOM_BOX);
        const CSolvElem& box = m_made.Add<CSolvElemBox>(m_block, source, range, nullptr);
        EXPECT_EQ(box.TestKindFlag6(), c.flag6);
        EXPECT_EQ(box.IsEnclosureSideElement(), c.side);
        // Whatever the kind, prisms, heptahedra and baffles answer true, the others false.
        EXPECT_TRUE(m_made.Add<CSolvElemPrism>(m_block, source, range, nullptr, n, 0)
                        .TestKindFlag6());
        EXPECT_TRUE(
            m_made.Add<CSolvElemBaffle>(m_block, source, range, nullptr, n).TestKindFlag6());
        EXPECT_FALSE(
            m_made.Add<CSolvElemPyramid>(m_block, source, range, nullptr, n).TestKindFlag6());
    }
    // An element without props is no enclosure side.
    CGridNode* nodes[6];
    // Building the element directly bypasses Add, which would fill in the component's props. That
    // leaves a true null, and the queries must cope with it even though the component is an
    // enclosure wall.
    m_made.Nodes(range, nodes);
    const CSolvElemBox bare(&m_made.Source(PROPS_EWP, GEOM_BOX), nullptr, nodes);
    EXPECT_FALSE(bare.IsEnclosureSideElement());
    EXPECT_FALSE(bare.HasEmissivity());
    EXPECT_EQ(bare.GetPropsKind(), -1);
}

TEST_F(CSolvElemTest, TheBlockListsNamedWallPatchesAndFindsDependentFanFlowBelowIt)
{
    const int range[6] = {0, 1, 0, 1, 0, 1};
    const double n[3] = {1, 1, 0};
    CApproxFragmentObj& named = m_made.Source(PROPS_EWP, GEOM_RECT);
    named.GetObject()->GetComponent()->SetName("Rear panel");
    CApproxFragmentObj& plain = m_made.Source(PROPS_EWP, GEOM_RECT);
    // A component still carrying the default name of its kind counts as unnamed, so its patch must
    // stay out of the list.
    plain.GetObject()->GetComponent()->SetName(FormatSideKindName(PROPS_EWP));
    CSolvElemPlate& patch = m_made.Add<CSolvElemPlate>(m_block, named, range, nullptr, 2);
    m_made.Add<CSolvElemPlate>(m_block, plain, range, nullptr, 2);
    // A cut shape of the named patch is not listed.
    m_made.Add<CSolvElemBaffle>(m_block, named, range, nullptr, n);
    // The two stale entries prove that the call empties the vector rather than appending to it.
    std::vector<CSolvElem*> patches = {nullptr, nullptr};
    EXPECT_EQ(m_block.CollectNamedWallPatches(patches), 1);
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0], &patch);

    // A fan whose flow follows a table, in a child block: found from the parent.
    CApproxFragmentObj& fan = m_made.Source(PROPS_FAN, GEOM_RECT);
    CSolvElemsContainer& child = m_block.AddChild(std::make_unique<CSolvElemsContainer>());
    m_made.Add<CSolvElemPlate>(child, fan, range, nullptr, 2);
    // The fan's flow is still a constant here, so the presence of a fan alone must not give true.
    EXPECT_FALSE(m_block.HasDependentFanFlow());
    auto* fanProps = dynamic_cast<CProps_FANx*>(fan.GetObject()->GetComponent()->GetProps());
    ASSERT_NE(fanProps, nullptr);
    CDependentPropImpl& flow = fanProps->Values().m_flowDp;
    flow.SetDependenceFunc(func_points::MakeFunc({{0.0, 0.1}, {10.0, 0.0}}).Get());
    ASSERT_TRUE(flow.SetDependent(true));
    // Confirms that the table-driven flow is the value in force, so that a failure below points to
    // the search through the blocks and not to this setup.
    ASSERT_TRUE(fanProps->GetFlowValueInForce().IsDependent());
    EXPECT_TRUE(m_block.HasDependentFanFlow());
    EXPECT_TRUE(child.HasDependentFanFlow());
}

// A kind count takes boxes and plates but passes over cut shapes, surfaces and superseded boxes.
// Of the four solid elements in the top block just the first box remains.
TEST_F(CSolvElemTest, KindCountsLeaveOutCutShapesSurfacesAndSupersededBoxes)
{
    const int range[6] = {0, 1, 0, 1, 0, 1};
    const double n[3] = {1, 0, 1};
    CApproxFragmentObj& solid = m_made.Source(PROPS_SBL, GEOM_BOX);
    CApproxFragmentObj& plate = m_made.Source(PROPS_PLT, GEOM_RECT);
    m_made.Add<CSolvElemBox>(m_block, solid, range, nullptr);
    m_made.Add<CSolvElemBox>(m_block, solid, range, nullptr).m_nSuperseded = 1;
    m_made.Add<CSolvElemPrism>(m_block, solid, range, nullptr, n, 0);
    m_made.Add<CSolvElemSurface>(m_block, solid, range, nullptr);
    m_made.Add<CSolvElemPlate>(m_block, plate, range, nullptr, 2);
    CSolvElemsContainer& child = m_block.AddChild(std::make_unique<CSolvElemsContainer>());
    m_made.Add<CSolvElemBox>(child, solid, range, nullptr);
    m_made.Add<CSolvElemBaffle>(child, solid, range, nullptr, n);
    CSolvElemsContainer& grandChild = child.AddChild(std::make_unique<CSolvElemsContainer>());
    m_made.Add<CSolvElemBox>(grandChild, solid, range, nullptr);

    EXPECT_EQ(m_block.CountElementsOfKind(PROPS_SBL), 1);
    EXPECT_EQ(m_block.CountElementsOfKind(PROPS_PLT), 1);
    // The tree count adds the levels below: one box each in the top block, the child and the
    // grandchild make 3, and starting from the child gives 2.
    EXPECT_EQ(m_block.CountElementsOfKindTree(PROPS_SBL), 3);
    EXPECT_EQ(child.CountElementsOfKindTree(PROPS_SBL), 2);
    EXPECT_EQ(m_block.CountElementsOfKindTree(PROPS_FAN), 0);
    // Cut shapes are counted per block without descending: the prism here, the baffle in the
    // child. The surface is not among them.
    EXPECT_EQ(m_block.CountNonRectElements(), 1);
    EXPECT_EQ(child.CountNonRectElements(), 1);
    EXPECT_EQ(child.m_pParent, &m_block);
    EXPECT_GE(m_block.GetMaxTableSize(), 1);

    // Clearing keeps the links unless asked, and keeps the child blocks.
    CSolverGrid grid;
    // The block merely points to this local grid, which is destroyed before the fixture's block.
    // The final Clear(true) drops the link while the grid still exists.
    m_block.m_pGrid = &grid;
    m_block.Clear(false);
    EXPECT_TRUE(m_block.m_elements.empty());
    EXPECT_EQ(m_block.m_pGrid, &grid);
    EXPECT_EQ(m_block.m_children.size(), 1u);
    m_block.Clear(true);
    EXPECT_EQ(m_block.m_pGrid, nullptr);
}
