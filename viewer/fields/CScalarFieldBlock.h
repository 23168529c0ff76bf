// CScalarFieldBlock: the node values of one variable on one grid of the tree, with a block
// for every child grid below it, and the block's own extremes over the nodes that no child
// grid covers.
#pragma once

#include "viewer/fields/CGrid.h"
#include "viewer/fields/TArray3D.h"

#include "foundation/Array.h"

#include <span>

class CScalarField;
class CScalarValidityMask;
class CScalarValidityMaskBlock;

class CScalarFieldBlock
{
public:
    /// The block of `grid` and, recursively, of every grid below it; values uninitialised.
    /// The mask blocks are looked up in `mask` (none without one). Throws std::length_error
    /// for a grid with more nodes than the strides reach.
    CScalarFieldBlock(const CGrid& grid, CScalarField& field, const CScalarValidityMask* mask);
    CScalarFieldBlock(const CScalarFieldBlock&) = delete;
    CScalarFieldBlock& operator=(const CScalarFieldBlock&) = delete;
    ~CScalarFieldBlock();

    const CGrid& GetGrid() const { return m_grid; }
    CScalarField& GetField() const { return m_field; }
    /// One block per child grid, in the grid's child order.
    const Array<CScalarFieldBlock*>& GetChildren() const { return m_children; }
    CScalarValidityMaskBlock* GetMaskBlock() const { return m_maskBlock; }
    const TArray3D<double>& GetValues() const { return m_values; }
    double& At(int i, int j, int k) { return m_values.At(i, j, k); }
    double At(int i, int j, int k) const { return m_values.At(i, j, k); }
    /// Writes the node values (x fastest, then y, then z). Refused, nothing written, when
    /// their count differs from the grid's nodes. Clears the cached extremes.
    [[nodiscard]] bool SetValues(std::span<const double> values, EGridError* error = nullptr);
    /// A view of nodes [i0, i1] x [j0, j1] x [k0, k1] (inclusive), valid while the block lives.
    TArray3D<double> GetSubView(int i0, int i1, int j0, int j1, int k0, int k1) const
    {
        return m_values.SubView(i0, i1, j0, j1, k0, k1);
    }

    /// Nodes of the block's smallest and largest value among those no child grid covers
    /// (nodes on a child's boundary lines count) and that are valid; the first in storage
    /// order on a tie; node (0, 0, 0) when none is eligible.
    void GetMinNode(int node[3]) const;
    void GetMaxNode(int node[3]) const;
    void ResetExtremes() { m_extremesValid = false; }

private:
    void ComputeExtremes() const;

    const CGrid& m_grid;
    CScalarField& m_field;
    Array<CScalarFieldBlock*> m_children; // owned
    CScalarValidityMaskBlock* m_maskBlock = nullptr;
    TArray3D<double> m_values;
    // Computed on first request, until the values change.
    mutable bool m_extremesValid = false;
    mutable int m_minNode[3] = {0, 0, 0};
    mutable int m_maxNode[3] = {0, 0, 0};
};
