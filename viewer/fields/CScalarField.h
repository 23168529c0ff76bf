// CScalarField: one scalar variable's node values over the whole grid tree of a time step,
// one block per grid, with trilinear interpolation at a located point and the extremes over
// the tree (each place counted once: in the finest grid, except on a child's boundary, where
// the coarser grid's node wins a tie).
#pragma once

#include "viewer/fields/CScalarFieldBlock.h"

#include "foundation/TPoint3D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

class CGridLocation;
class CScalarFieldContainer;
class CScalarValidityMask;
class CSVarDescriptor;

class CScalarField
{
public:
    /// A field with a block for every grid below `root`; values uninitialised.
    CScalarField(const CSVarDescriptor* variable, CScalarFieldContainer& container,
                 const CGrid& root, CScalarValidityMask* mask);
    CScalarField(const CScalarField&) = delete;
    CScalarField& operator=(const CScalarField&) = delete;
    ~CScalarField();

    const CSVarDescriptor* GetVariable() const { return m_variable; }
    CScalarFieldContainer& GetContainer() const { return m_container; }
    /// The validity mask the field shares; null when all its nodes are valid.
    CScalarValidityMask* GetMask() const { return m_mask; }
    CScalarFieldBlock& GetRootBlock() const { return *m_root; }
    /// The block of `grid`; null for a grid of another tree.
    CScalarFieldBlock* FindBlock(const CGrid* grid) const;
    /// Nodes of all grids together.
    std::int64_t GetNodeCount() const { return m_nodeCount; }

    /// Writes the values of all grids, block after block depth first (the root first, then
    /// each child's tree in child order), each x fastest. Refused, nothing written, when the
    /// count differs from GetNodeCount. Clears the extremes.
    [[nodiscard]] bool SetValues(std::span<const double> values, EGridError* error = nullptr);

    /// The trilinear interpolation at a location that LocatePoint produced in this field's
    /// tree; NaN for a record that is not located there. Validity is not consulted: an
    /// invalid node contributes its stored 0.
    double ValueAt(const CGridLocation& location) const;

    double GetMinValue() const;
    double GetMaxValue() const;
    TPoint3D GetMinPoint() const;
    TPoint3D GetMaxPoint() const;
    /// The grid and node of the minimum or maximum.
    const CGrid* GetMinGrid() const;
    const CGrid* GetMaxGrid() const;
    void GetMinNode(int node[3]) const;
    void GetMaxNode(int node[3]) const;
    /// Clears the cached extremes of the field and its blocks; call after writing values.
    void ResetExtremes();

private:
    struct TExtreme
    {
        const CGrid* grid = nullptr;
        int node[3] = {0, 0, 0};
        double value = 0.0;
    };
    void ComputeExtremes() const;
    void MergeExtremes(const CScalarFieldBlock& block) const;

    const CSVarDescriptor* m_variable;
    CScalarFieldContainer& m_container;
    CScalarValidityMask* m_mask;
    std::unique_ptr<CScalarFieldBlock> m_root;
    std::unordered_map<const CGrid*, CScalarFieldBlock*> m_blocks;
    std::int64_t m_nodeCount = 0;
    // Computed on the first request, until ResetExtremes.
    mutable bool m_extremesValid = false;
    mutable TExtreme m_min;
    mutable TExtreme m_max;
};
