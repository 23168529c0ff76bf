// Element blocks: the counters of the resource check over small block trees, the pre-order
// numbering, and the build of a whole model whose elements must cover exactly the cells of
// the approximation's fragments.
#include "grid/elements/CSolvElemsContainer.h"

#include "tests/check/SessionLogRecorder.h"
#include "tests/grid/elements/ElementTreeTestSupport.h"
#include "tests/grid/elements/ElementValues.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"

#include "check/CPreprocObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FSR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
// One block of a test tree. The constructor of CCounterModel reads the list front to back and
// looks a parent up among the blocks already made, so a parent has to stand before its children.
struct TBlockLayout
{
    /// Index of the parent block in the list; -1 for the root.
    int parent;
    // Grid lines per axis, not cells: {4, 3, 2} means 24 nodes but only 3 x 2 x 1 = 6 cells.
    int lines[3];
    int elements;
    // Zone elements go to a list of their own in the block, yet weigh in the memory estimate like
    // ordinary ones: 8 elements and 2 zones count as 10.
    int zones;
};

struct TCounterCase
{
    const char* name;
    std::vector<TBlockLayout> blocks;
    // The root is left out of this and the three sums below, whatever its own grid and elements
    // are.
    int blockCount;
    std::int64_t nodes;
    // Sum over the blocks of (lines - 1) multiplied over the three axes, so a single line on one
    // axis brings a block's share to 0.
    std::int64_t cells;
    std::int64_t memory;
    /// Expected numbers of the blocks in list order.
    std::vector<int> numbers;
};

/// A block tree with grids of evenly spaced lines and placeholder elements, for the counters.
class CCounterModel
{
public:
    // Builds the grids and blocks in list order. The blocks get real grid lines, because nodes and
    // cells are counted from them, but their elements are built from null pointers and serve only
    // to be counted.
    explicit CCounterModel(const std::vector<TBlockLayout>& layouts)
    {
        for (const TBlockLayout& layout : layouts)
        {
            // The grid sits behind a unique_ptr, so the address stored in the block below stays
            // good when the vector grows.
            auto& grid = *m_grids.emplace_back(std::make_unique<CSolverGrid>());
            for (int axis = 0; axis < 3; ++axis)
            {
                for (int i = 0; i < layout.lines[axis]; ++i)
                    (void)grid.GetAxis(axis).Insert(std::make_unique<CEditableGridNode>(i * 0.1),
                                                   0.0, false);
                // Renumbering waits until the last line of the axis has been inserted, so that the
                // numbers fit the finished axis.
                grid.GetAxis(axis).Renumber();
            }
            auto block = std::make_unique<CSolvElemsContainer>();
            block->m_pGrid = &grid;
            CGridNode* const none[6] = {};
            for (int i = 0; i < layout.elements; ++i)
                block->AddElement(std::make_unique<CSolvElemBox>(nullptr, nullptr, none));
            for (int i = 0; i < layout.zones; ++i)
                block->m_zoneElements.push_back(std::make_unique<CSolvElemZone>(nullptr, none));
            // Taken before the move below, which leaves the unique_ptr empty. The tree then owns
            // the block and this pointer only refers to it.
            CSolvElemsContainer* raw = block.get();
            if (layout.parent < 0)
                root = std::move(block);
            else
                blocks[static_cast<std::size_t>(layout.parent)]->AddChild(std::move(block));
            // Appended for the root too, so that positions in this vector equal positions in the
            // layout list and later layouts can name this block as parent.
            blocks.push_back(raw);
        }
    }

    // Declared before the root and therefore destroyed after it: the blocks hold plain pointers to
    // these grids.
    std::vector<std::unique_ptr<CSolverGrid>> m_grids;
    std::unique_ptr<CSolvElemsContainer> root;
    // Non-owning, in list order, which can differ from the order of the numbering.
    std::vector<CSolvElemsContainer*> blocks;
};
} // namespace

// Runs the counters on the root of each tree and compares the sums, then checks the block numbers
// one by one against the list.
TEST(CSolvElemsContainerTest, CountersAndNumbersFollowTheBlockTree)
{
    // In the nested case, entry 4 hangs below entry 2 and entry 3 below the root. Depth first
    // gives 0, 1, 2, then entry 4 gets 3 and entry 3 gets 4, hence {0, 1, 2, 4, 3} in list order.
    const TCounterCase cases[] = {
        {"the root alone counts nothing", {{-1, {5, 5, 5}, 3, 1}}, 0, 0, 0, 0, {0}},
        {"one block: 4 x 3 x 2 lines",
         {{-1, {9, 9, 9}, 0, 0}, {0, {4, 3, 2}, 10, 0}},
         1, 24, 6, 0, {0, 1}},
        // 27000 x 3.54e-4 + 10 x 0.0267 = 9.825 and 2000 x 3.54e-4 = 0.708: each block is
        // cut to its integer part before the sum, so 9, not 10.
        {"the memory estimate takes each block's integer part",
         {{-1, {2, 2, 2}, 0, 0}, {0, {30, 30, 30}, 8, 2}, {0, {20, 10, 10}, 0, 0}},
         2, 29000, 24389 + 19 * 81, 9, {0, 1, 2}},
        {"an axis with one line has no cells",
         {{-1, {2, 2, 2}, 0, 0}, {0, {1, 4, 4}, 0, 0}},
         1, 16, 0, 0, {0, 1}},
        {"nested blocks are numbered depth first",
         {{-1, {2, 2, 2}, 0, 0},
          {0, {2, 2, 2}, 0, 0},
          {1, {2, 2, 2}, 0, 0},
          {0, {2, 2, 2}, 0, 0},
          {2, {2, 2, 2}, 0, 0}},
         4, 32, 4, 0, {0, 1, 2, 4, 3}},
        {"elements alone: 100 x 0.0267 = 2.67",
         {{-1, {2, 2, 2}, 0, 0}, {0, {2, 2, 2}, 75, 25}},
         1, 8, 1, 2, {0, 1}},
    };
    for (const TCounterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCounterModel model(c.blocks);
        NumberBlocks(*model.root);
        // The counters start at -1 to show that a call on the root with true discards what the
        // variable held. If it added to the old value, each result would be one too low.
        int blocks = -1;
        std::int64_t nodes = -1;
        std::int64_t cells = -1;
        std::int64_t memory = -1;
        model.root->CountBlocks(blocks, true);
        model.root->CountNodesAndCells(nodes, cells, true);
        model.root->EstimateSolverMemory(memory, true);
        EXPECT_EQ(blocks, c.blockCount);
        EXPECT_EQ(nodes, c.nodes);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(memory, c.memory);
        for (std::size_t i = 0; i < model.blocks.size(); ++i)
            EXPECT_EQ(model.blocks[i]->m_nBlockNumber, c.numbers[i]) << "block " << i;
        EXPECT_EQ(model.root->GetMaxTableSize(), 0);
    }
}

namespace
{
// A package with a unit cube as its interior, to which each test adds components before it builds
// the element tree. The log recorder and the grid factory are declared before the package, so they
// exist when it is built and outlive it.
class CWholeModelTest : public testing::Test
{
protected:
    CWholeModelTest() : m_package(new CPackageObj) { m_package->Build({1.0, 1.0, 1.0}); }

    // Creates a component, places it in the coordinates of its parent and hands it over. The
    // returned pointer does not own the component: the local holder lets go on return, and from
    // then on the parent keeps it alive.
    CCompObj* Add(CGroupObj& parent, int kind, int geom, const TPoint3D& at,
                  const TPoint3D& size)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geom);
        // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and cannot be
        // used in a method that returns a pointer.
        EXPECT_TRUE(component);
        component->GetGeometry()->SetSize(size);
        component->SetTransform(CTransform(at, {}));
        parent.AddChild(component.Get());
        return component.Get();
    }

    CGroupObj& Interior() { return *m_package->GetInterior(); }

    CSessionLogRecorder m_log;
    CGridFactoryScope m_factory;
    ObjRefHolder<CPackageObj> m_package;
};

/// Whether the element's range is the fragment's, or lies inside it flat on one axis (the
/// end and wall plates of a fragment).
bool IsFragmentElement(const CSolvElem& element, const CApproxFragmentObj& fragment)
{
    int e[6];
    int f[6];
    element.GetCellIndexRange(e);
    fragment.GetNodeIndices(f);
    return std::equal(std::begin(e), std::end(e), std::begin(f));
}

// Checks the range axis by axis; entries 2 * axis and 2 * axis + 1 are its low and high index.
// Equal low and high are accepted, because a plate is flat on its normal axis.
void ExpectInsideFragment(const CSolvElem& element, const CApproxFragmentObj& fragment)
{
    int e[6];
    int f[6];
    element.GetCellIndexRange(e);
    fragment.GetNodeIndices(f);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_GE(e[2 * axis], f[2 * axis]);
        EXPECT_LE(e[2 * axis + 1], f[2 * axis + 1]);
        EXPECT_LE(e[2 * axis], e[2 * axis + 1]);
    }
}
} // namespace

TEST_F(CWholeModelTest, ElementsCoverExactlyTheCellsOfTheFragments)
{
    // A nested zone cuts the block and the heat pipe that cross its faces.
    ObjRefHolder<CGroupObj> zone(new CGroupObj);
    // With the 0.3 box added below, the zone reaches from 0.5 to 0.8 on each axis.
    zone->SetTransform(CTransform({0.5, 0.5, 0.5}, {}));
    Interior().AddChild(zone.Get());
    // The grid of its own is what makes the group a nested block with elements apart from those of
    // the package.
    ASSERT_NE(CreateObjectGrid(zone.Get(), GRID_ZONE), nullptr);
    Add(*zone, PROPS_NUL, GEOM_BOX, {0, 0, 0}, {0.3, 0.3, 0.3});

    // Spans x 0.4 to 0.6 and lies within the zone in y and z, so the zone's low x face at 0.5
    // splits it in two. The heat pipe, from 0.45 to 0.65, is split by the same face. The other
    // components added to the interior miss the zone on at least one axis and stay whole.
    Add(Interior(), PROPS_SBL, GEOM_BOX, {0.4, 0.55, 0.55}, {0.2, 0.1, 0.1});
    Add(Interior(), PROPS_PLT, GEOM_RECT, {0.1, 0.1, 0.2}, {0.3, 0.2, 0.0});
    Add(Interior(), PROPS_CLP, GEOM_BOX, {0.1, 0.5, 0.1}, {0.05, 0.05, 0.2});
    Add(Interior(), PROPS_HPP, GEOM_BOX, {0.45, 0.6, 0.7}, {0.2, 0.02, 0.02});
    Add(Interior(), PROPS_RES, GEOM_BOX, {0.2, 0.3, 0.6}, {0.03, 0.03, 0.01});
    Add(Interior(), PROPS_THV, GEOM_BOX, {0.3, 0.1, 0.6}, {0.02, 0.02, 0.002});
    Add(Interior(), PROPS_CPL, GEOM_BOX, {0.1, 0.8, 0.8}, {0.1, 0.05, 0.01});
    Add(Interior(), PROPS_RGN, GEOM_BOX, {0.1, 0.1, 0.4}, {0.2, 0.2, 0.2});
    Add(Interior(), PROPS_HS3, GEOM_BOX, {0.7, 0.1, 0.1}, {0.1, 0.1, 0.1});

    // Comes after the last Add, because the tree is built from the model as it stands here.
    CElementTree tree(*m_package);
    ASSERT_EQ(tree.Package().m_children.size(), 1u);
    int blocks = 0;
    // The package's block and the nested one; the root above them is not counted.
    tree.blocks->CountBlocks(blocks, true);
    EXPECT_EQ(blocks, 2);

    // Filled by both calls of checkBlock, so the pieces of a cut component add up across the two
    // blocks.
    std::map<const CCompObj*, int> fragmentsPerComponent;
    // Matches fragments and elements in both directions: each fragment needs an element with its
    // full range, and each element needs a source. An ASSERT failing in here leaves only the
    // lambda, not the test.
    auto checkBlock = [&](const CSolvElemsContainer& block)
    {
        for (const auto& fragment : block.m_pGrid->m_pZone->GetObjectFragments())
        {
            const CCompObj* component = fragment->GetObject()->GetComponent();
            SCOPED_TRACE(component->GetProps()->GetTypeCode());
            // The box that merely gives the zone its extent is not expected to yield an element,
            // and it stays out of the fragment count.
            if (fragment->GetObject()->m_nKind == PROPS_NUL)
                continue;
            ++fragmentsPerComponent[component];
            ASSERT_FALSE(fragment->m_bLost);
            int matching = 0;
            for (const auto& element : block.m_elements)
            {
                // Compared by address: an element belongs to the very fragment it was built from,
                // not to another piece of the same component.
                if (element->GetSource() != fragment.get())
                    continue;
                ExpectInsideFragment(*element, *fragment);
                if (IsFragmentElement(*element, *fragment))
                    ++matching;
            }
            // At least one, not exactly one, since a companion element may repeat the range of the
            // element it goes with.
            EXPECT_GE(matching, 1);
        }
        for (const auto& element : block.m_elements)
            EXPECT_NE(element->GetSource(), nullptr);
    };
    checkBlock(tree.Package());
    checkBlock(*tree.Package().m_children[0]);
    // The block and the heat pipe crossing the zone were cut; everything else is whole.
    for (const auto& [component, count] : fragmentsPerComponent)
    {
        const int kind = component->GetProps()->GetTypeCode();
        SCOPED_TRACE(kind);
        EXPECT_EQ(count, kind == PROPS_SBL || kind == PROPS_HPP ? 2 : 1);
    }
    // The nested zone stands in its parent block as a zone element on the zone's lines.
    ASSERT_EQ(tree.Package().m_zoneElements.size(), 1u);
    int zoneRange[6];
    int expected[6];
    tree.Package().m_zoneElements[0]->GetCellIndexRange(zoneRange);
    tree.Package().m_children[0]->m_pGrid->m_pZone->GetNodeIndices(expected);
    EXPECT_TRUE(std::equal(std::begin(zoneRange), std::end(zoneRange), std::begin(expected)));
    EXPECT_EQ(tree.Package().m_zoneElements[0]->m_nBlockNumber, -1);
    // Only messages that begin with this text fail the test; other lines logged during the build
    // are let through.
    EXPECT_TRUE(m_log.lines.empty() ||
                std::none_of(m_log.lines.begin(), m_log.lines.end(),
                             [](const std::string& l) { return l.find("Solver elements") == 0; }));
}

TEST_F(CWholeModelTest, CylindersGetCellsAndASurfaceAndAPointNothing)
{
    // Two cylinders, so that the order of cells and surfaces is tested across components and not
    // just within one. The counters below use the same indices, and index 2 is the point.
    const CCompObj* shapes[] = {
        Add(Interior(), PROPS_SBL, GEOM_CYLINDER, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.2}),
        Add(Interior(), PROPS_SBL, GEOM_CYLINDER, {0.5, 0.5, 0.1}, {0.1, 0.1, 0.2}),
        Add(Interior(), PROPS_MPO, GEOM_POINT, {0.3, 0.3, 0.3}, {0, 0, 0})};
    CElementTree tree(*m_package);
    int cells[2] = {0, 0};
    int surfaces[2] = {0, 0};
    bool surfaceSeen[2] = {false, false};
    for (const auto& element : tree.Package().m_elements)
    {
        EXPECT_NE(element->GetComponent(), shapes[2]);
        for (int k = 0; k < 2; ++k)
            if (element->GetComponent() == shapes[k])
            {
                if (element->IsSurface())
                {
                    ++surfaces[k];
                    surfaceSeen[k] = true;
                }
                else
                {
                    // The surface pass comes after every cut cell.
                    EXPECT_FALSE(surfaceSeen[0] || surfaceSeen[1]);
                    ++cells[k];
                }
            }
    }
    for (int k = 0; k < 2; ++k)
    {
        // The number of cut cells depends on the grid lines, so only their presence is checked,
        // while the surface is exactly one per cylinder.
        EXPECT_GT(cells[k], 0);
        EXPECT_EQ(surfaces[k], 1);
    }
    for (const std::string& line : m_log.lines)
        EXPECT_NE(line.find("Solver elements"), 0u) << line;
}

TEST_F(CWholeModelTest, PiecesOfAComponentCutByAZoneShareItsPowerAndFlow)
{
    // The zone's low x face at 0.5 cuts [0.45, 0.65] into a quarter outside and three
    // quarters inside.
    ObjRefHolder<CGroupObj> zone(new CGroupObj);
    // The zone covers x 0.5 to 0.9 and y and z 0.2 to 0.8. The three cut components lie inside it
    // in y and z, so its low x face alone divides them.
    zone->SetTransform(CTransform({0.5, 0.2, 0.2}, {}));
    Interior().AddChild(zone.Get());
    ASSERT_NE(CreateObjectGrid(zone.Get(), GRID_ZONE), nullptr);
    Add(*zone, PROPS_NUL, GEOM_BOX, {0, 0, 0}, {0.4, 0.6, 0.6});

    CCompObj* solid = Add(Interior(), PROPS_SBL, GEOM_BOX, {0.45, 0.3, 0.3}, {0.2, 0.1, 0.1});
    // Of these 8.0, the piece outside should carry 2.0 and the piece inside 6.0.
    ASSERT_TRUE(solid->GetProps()->SetParamValue(7, 8.0));
    CCompObj* source = Add(Interior(), PROPS_HS3, GEOM_BOX, {0.45, 0.5, 0.5}, {0.2, 0.1, 0.1});
    ASSERT_TRUE(source->GetProps()->SetParamValue(7, 8.0));
    CCompObj* inflow = Add(Interior(), PROPS_FSR, GEOM_RECT, {0.45, 0.3, 0.6}, {0.2, 0.1, 0});
    // Splits into 0.1 outside and 0.3 inside the zone.
    static_cast<CProps_FSR*>(inflow->GetProps())->SetMassFlowRate(0.4);
    // Built like a box.
    CCompObj* keptBox = Add(Interior(), PROPS_SBL, GEOM_CUTOUT_BOX, {0.1, 0.1, 0.1},
                            {0.1, 0.1, 0.1});

    CElementTree tree(*m_package);
    // The order matches the shares below: outside first, then inside. at(0) throws if the nested
    // block is absent.
    const CSolvElemsContainer* blocks[2] = {&tree.Package(), tree.Package().m_children.at(0).get()};
    const double shares[2] = {0.25, 0.75};
    for (int b = 0; b < 2; ++b)
    {
        SCOPED_TRACE(b ? "inside the zone" : "outside the zone");
        std::vector<const CSolvElem*> ofSolid, ofSource, ofInflow;
        for (const auto& element : blocks[b]->m_elements)
        {
            if (element->GetComponent() == solid)
                ofSolid.push_back(element.get());
            if (element->GetComponent() == source)
                ofSource.push_back(element.get());
            if (element->GetComponent() == inflow)
                ofInflow.push_back(element.get());
        }
        // The solid and its heat-source companion with its share of the power.
        ASSERT_EQ(ofSolid.size(), 2u);
        // The lists keep the order of the block's elements, so these indices also require the
        // solid to come before its companion.
        EXPECT_EQ(ofSolid[0]->GetPropsKind(), PROPS_SBL);
        EXPECT_NEAR(PowerOf(*ofSolid[1]), 8.0 * shares[b], 1e-9);
        EXPECT_EQ(RangeOf(*ofSolid[0]), RangeOf(*ofSolid[1]));
        // The heat source carries its share itself.
        ASSERT_EQ(ofSource.size(), 1u);
        EXPECT_NEAR(PowerOf(*ofSource[0]), 8.0 * shares[b], 1e-9);
        // The flow source's plates share its flow.
        ASSERT_EQ(ofInflow.size(), 1u);
        // The two pieces report different flows although they come from one component, so the
        // value is read from the element's own props and not from the component's.
        const auto* flow = DynamicDowncast<CProps_FSR>(ofInflow[0]->GetProps());
        ASSERT_NE(flow, nullptr);
        EXPECT_NEAR(flow->GetMassFlowRate(), 0.4 * shares[b], 1e-12);
        // The rectangle has no extent in z, which makes z its normal axis.
        EXPECT_EQ(ofInflow[0]->GetNormalAxis(), 2);
    }
    // Filtered by kind as well, so that a companion of another kind would not be taken for a
    // second box.
    const auto kept = std::ranges::count_if(
        tree.Package().m_elements, [&](const auto& e)
        { return e->GetComponent() == keptBox && e->GetPropsKind() == PROPS_SBL; });
    EXPECT_EQ(kept, 1);
}

TEST_F(CWholeModelTest, ALostFragmentMakesNoElement)
{
    const CCompObj* block = Add(Interior(), PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, {0.1, 0.1, 0.1});
    CElementTree tree(*m_package);
    // Looks through the block's current list on each call, so the same lambda serves before and
    // after the rebuild.
    auto count = [&]
    {
        return std::ranges::count_if(tree.Package().m_elements,
                                     [&](const auto& e) { return e->GetComponent() == block; });
    };
    // Without this the final 0 would prove nothing, as the block might have had no element from
    // the start.
    EXPECT_GE(count(), 1);
    for (const auto& fragment : tree.Package().m_pGrid->m_pZone->GetObjectFragments())
        if (fragment->GetObject()->GetComponent() == block)
            fragment->m_bLost = true;
    // Builds a second time into the same block. A count of 0 afterwards shows both that the lost
    // fragment is passed over and that the elements of the first build are gone.
    tree.Package().BuildGridElements();
    EXPECT_EQ(count(), 0);
}
