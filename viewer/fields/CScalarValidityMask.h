// CScalarValidityMask: which nodes of the grid tree hold a value, shared by every variable of
// one kind (those defined in the fluid, in solids, or in both), so that a node undefined for
// one of them is invalid for all.
#pragma once

#include "viewer/fields/TArray3D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class CGrid;

/// The mask of one grid: one byte per node, 1 valid and 0 invalid, x fastest.
class CScalarValidityMaskBlock
{
public:
    /// All nodes valid.
    explicit CScalarValidityMaskBlock(const CGrid& grid);

    const CGrid& GetGrid() const { return m_grid; }
    const TArray3D<std::uint8_t>& GetArray() const { return m_values; }
    bool IsValid(int i, int j, int k) const { return m_values.At(i, j, k) != 0; }
    void SetInvalid(int i, int j, int k) { m_values.At(i, j, k) = 0; }
    /// A view of nodes [i0, i1] x [j0, j1] x [k0, k1] (inclusive), valid while the block lives.
    TArray3D<std::uint8_t> GetSubView(int i0, int i1, int j0, int j1, int k0, int k1) const
    {
        return m_values.SubView(i0, i1, j0, j1, k0, k1);
    }

private:
    const CGrid& m_grid;
    TArray3D<std::uint8_t> m_values;
};

/// One mask block for every grid of a tree.
class CScalarValidityMask
{
public:
    /// All-valid blocks for `root` and every grid below it.
    explicit CScalarValidityMask(const CGrid& root);
    CScalarValidityMask(const CScalarValidityMask&) = delete;
    CScalarValidityMask& operator=(const CScalarValidityMask&) = delete;

    /// The block of `grid`; null for a grid of another tree.
    CScalarValidityMaskBlock* FindBlock(const CGrid* grid) const;
    /// The byte array of `grid`'s block; null likewise.
    const TArray3D<std::uint8_t>* FindArray(const CGrid* grid) const;

private:
    void AddBlocks(const CGrid& grid);

    std::unordered_map<const CGrid*, std::unique_ptr<CScalarValidityMaskBlock>> m_blocks;
};
