// CScalarValidityMask: per-node validity shared by the variables of one kind.
#include "viewer/fields/CScalarValidityMask.h"

#include "viewer/fields/CGrid.h"

// Keeps one byte array per grid, found by the grid's address, that starts all valid and can only
// be changed towards invalid, so marks from several fields add up.
CScalarValidityMaskBlock::CScalarValidityMaskBlock(const CGrid& grid) : m_grid(grid)
{
    m_values.Allocate(grid.GetLineCount(0), grid.GetLineCount(1), grid.GetLineCount(2));
    m_values.Fill(1);
}

CScalarValidityMask::CScalarValidityMask(const CGrid& root)
{
    AddBlocks(root);
}

// Recurses through the child grids, so FindBlock needs just one map lookup at any depth.
void CScalarValidityMask::AddBlocks(const CGrid& grid)
{
    m_blocks.emplace(&grid, std::make_unique<CScalarValidityMaskBlock>(grid));
    for (const CGrid* child : grid.GetChildren())
        AddBlocks(*child);
}

CScalarValidityMaskBlock* CScalarValidityMask::FindBlock(const CGrid* grid) const
{
    const auto it = m_blocks.find(grid);
    return it == m_blocks.end() ? nullptr : it->second.get();
}

const TArray3D<std::uint8_t>* CScalarValidityMask::FindArray(const CGrid* grid) const
{
    const CScalarValidityMaskBlock* block = FindBlock(grid);
    return block ? &block->GetArray() : nullptr;
}
