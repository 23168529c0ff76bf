// Nested anchor lines moved onto the lines of their enclosing grids: the distance window, the
// midpoint limits, the kinds that move, and blocks two levels apart.
#include "grid/solverinput/GridLineSnapping.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr double kMinSize = 1e-6;

/// A chain of blocks, each with its own grid, the first the outermost.
class CBlockChain
{
public:
    explicit CBlockChain(int depth)
    {
        CSolvElemsContainer* parent = &root;
        for (int i = 0; i < depth; ++i)
        {
            grids.push_back(std::make_unique<CSolverGrid>());
            CSolvElemsContainer& block = parent->AddChild(std::make_unique<CSolvElemsContainer>());
            block.m_pGrid = grids.back().get();
            blocks.push_back(&block);
            parent = &block;
        }
    }

    /// Lines of the kind on the X axis of block `b`.
    void AddLines(int b, int kind, const std::vector<double>& coordinates)
    {
        CGridNodesArray& axis = grids[static_cast<std::size_t>(b)]->GetAxis(0);
        for (const double c : coordinates)
        {
            std::unique_ptr<CGridNode> line;
            if (kind == GRID_NODE_ANCHOR)
                line = std::make_unique<CAnchorGridNode>(c);
            else if (kind == GRID_NODE_FIXED)
                line = std::make_unique<CFixedGridNode>(c);
            else
                line = std::make_unique<CEditableGridNode>(c);
            ASSERT_GE(axis.Insert(std::move(line), 0.0, false), 0);
        }
        axis.Renumber();
    }

    std::vector<double> Lines(int b) const
    {
        std::vector<double> out;
        grids[static_cast<std::size_t>(b)]->GetAxis(0).GetCoordinates(out, GRID_NODE_ALL_KINDS);
        return out;
    }

    CSolvElemsContainer root;
    /// Destroyed after the blocks, which point at them.
    std::vector<std::unique_ptr<CSolverGrid>> grids;
    std::vector<CSolvElemsContainer*> blocks;
};

TEST(GridLineSnappingTest, OnlyAnAnchorLineWithinTheWindowMovesOntoTheEnclosingLine)
{
    struct TCase
    {
        const char* name;
        int kind;
        double line;
        /// The nested line afterwards.
        double expected;
    };
    const TCase cases[] = {
        {"anchor 1e-7 away", GRID_NODE_ANCHOR, 0.5 + 1e-7, 0.5},
        {"anchor below", GRID_NODE_ANCHOR, 0.5 - 5e-7, 0.5},
        {"anchor at the minimum size", GRID_NODE_ANCHOR, 0.5 + 1e-6, 0.5 + 1e-6},
        {"anchor already on it", GRID_NODE_ANCHOR, 0.5, 0.5},
        {"editable line", GRID_NODE_EDITABLE, 0.5 + 1e-7, 0.5 + 1e-7},
        {"fixed line", GRID_NODE_FIXED, 0.5 + 1e-7, 0.5 + 1e-7},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBlockChain chain(2);
        chain.AddLines(0, GRID_NODE_ANCHOR, {0.0, 0.5, 1.0});
        chain.AddLines(1, GRID_NODE_ANCHOR, {0.3});
        chain.AddLines(1, c.kind, {c.line});
        chain.AddLines(1, GRID_NODE_ANCHOR, {0.7});
        SnapChildGridLines(*chain.blocks[0], false, kMinSize);
        EXPECT_EQ(chain.Lines(1), (std::vector<double>{0.3, c.expected, 0.7}));
        EXPECT_EQ(chain.Lines(0), (std::vector<double>{0.0, 0.5, 1.0}));
    }
}

TEST(GridLineSnappingTest, ABlockTwoLevelsDownFollowsTheOutermostGrid)
{
    CBlockChain chain(3);
    chain.AddLines(0, GRID_NODE_ANCHOR, {0.0, 0.25, 1.0});
    chain.AddLines(1, GRID_NODE_ANCHOR, {0.1, 0.9});
    chain.AddLines(2, GRID_NODE_ANCHOR, {0.2, 0.25 + 2e-7, 0.3});
    SnapChildGridLines(*chain.blocks[0], false, kMinSize);
    EXPECT_EQ(chain.Lines(2), (std::vector<double>{0.2, 0.25, 0.3}));
    // Its index is still its place, as the elements read it.
    EXPECT_EQ(chain.grids[2]->GetAxis(0).GetAt(1).m_nIndex, 1);
}

TEST(GridLineSnappingTest, ALineOutsideItsMidpointsStays)
{
    // The nearest anchor (0.3) lies 5e-7 from 0.3 + 5e-7, but its neighbour 0.3 + 8e-7 puts
    // the midpoint at 0.3 + 4e-7, below the enclosing line: moving would pass the neighbour.
    CBlockChain chain(2);
    chain.AddLines(0, GRID_NODE_ANCHOR, {0.0, 0.3 + 5e-7, 1.0});
    chain.AddLines(1, GRID_NODE_ANCHOR, {0.3 - 1e-3, 0.3});
    chain.AddLines(1, GRID_NODE_EDITABLE, {0.3 + 8e-7});
    SnapChildGridLines(*chain.blocks[0], false, kMinSize);
    EXPECT_EQ(chain.Lines(1), (std::vector<double>{0.3 - 1e-3, 0.3, 0.3 + 8e-7}));
}
} // namespace
