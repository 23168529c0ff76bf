// The element stage over a grid tree for the tests: every grid generated, then one element
// block per grid below the root, built parents first and numbered in pre-order, as the
// pipeline does it.
#pragma once

#include "tests/grid/GridTreeTestSupport.h"

#include "grid/elements/CSolvElemsContainer.h"

#include <memory>

class CElementTree
{
public:
    explicit CElementTree(CNodeObj& root) : grids(root)
    {
        grids.GenerateAll();
        if (grids.grids.empty())
            return;
        blocks = std::make_unique<CSolvElemsContainer>();
        blocks->m_pGrid = grids.grids[0].get();
        blocks->m_pApprox = &grids.approx;
        for (CSolverGrid* child : grids.grids[0]->m_children)
            AddBlock(*blocks, *child);
        NumberBlocks(*blocks);
    }

    /// The block of the package's grid (the first below the root).
    CSolvElemsContainer& Package() { return *blocks->m_children.at(0); }

    CGridTree grids;
    /// Destroyed before the grids: the elements point at their lines.
    std::unique_ptr<CSolvElemsContainer> blocks;

private:
    void AddBlock(CSolvElemsContainer& parent, CSolverGrid& grid)
    {
        CSolvElemsContainer& block = parent.AddChild(std::make_unique<CSolvElemsContainer>());
        block.m_pGrid = &grid;
        block.m_pApprox = &grids.approx;
        block.BuildGridElements();
        for (CSolverGrid* child : grid.m_children)
            AddBlock(block, *child);
    }
};
