// CScalarFieldBlock: one variable's node values on one grid.
#include "viewer/fields/CScalarFieldBlock.h"

#include "viewer/fields/CScalarValidityMask.h"

#include <algorithm>
#include <cfloat>
#include <memory>

// Builds a tree of value blocks that mirrors the grid tree and caches, per block, where the
// smallest and largest eligible values sit. A block owns its child blocks but only points to the
// mask block of its grid. SetValues drops the cache, and the two node getters refill it on demand
// through ComputeExtremes. Writes through At and changes to the mask leave the cache standing, so
// whoever makes them has to call ResetExtremes afterwards.
CScalarFieldBlock::CScalarFieldBlock(const CGrid& grid, CScalarField& field,
                                     const CScalarValidityMask* mask)
    : m_grid(grid), m_field(field), m_maskBlock(mask ? mask->FindBlock(&grid) : nullptr)
{
    m_values.Allocate(grid.GetLineCount(0), grid.GetLineCount(1), grid.GetLineCount(2));
    m_children.Reserve(grid.GetChildren().GetCount());
    for (const CGrid* child : grid.GetChildren())
    {
        auto block = std::make_unique<CScalarFieldBlock>(*child, field, mask);
        m_children.Add(block.release());
    }
}

CScalarFieldBlock::~CScalarFieldBlock()
{
    for (CScalarFieldBlock* child : m_children)
        delete child;
}

bool CScalarFieldBlock::SetValues(std::span<const double> values, EGridError* error)
{
    if (static_cast<std::int64_t>(values.size()) != m_values.GetElementCount())
    {
        if (error)
            *error = EGridError::kCountMismatch;
        return false;
    }
    std::copy(values.begin(), values.end(), m_values.GetData());
    m_extremesValid = false;
    if (error)
        *error = EGridError::kNone;
    return true;
}

void CScalarFieldBlock::ComputeExtremes() const
{
    if (m_extremesValid)
        return;
    TArray3D<std::uint8_t> uncovered;
    m_grid.BuildUncoveredMask(uncovered, -1, 0);
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    std::fill(m_minNode, m_minNode + 3, 0);
    std::fill(m_maxNode, m_maxNode + 3, 0);
    const int nx = m_values.GetCount(0);
    const int ny = m_values.GetCount(1);
    const int nz = m_values.GetCount(2);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
            {
                // The mask is read only here, so a node marked invalid after the extremes were
                // cached still counts until the next reset.
                if (!uncovered.At(i, j, k) || (m_maskBlock && !m_maskBlock->IsValid(i, j, k)))
                    continue;
                const double v = m_values.At(i, j, k);
                // NaN compares false both ways and is passed over. The two tests are independent
                // because the first eligible value normally sets both extremes: for 3, 7, 3 along
                // i, node 0 sets both, node 1 takes the maximum and node 2 changes nothing.
                if (v > maximum)
                {
                    maximum = v;
                    m_maxNode[0] = i;
                    m_maxNode[1] = j;
                    m_maxNode[2] = k;
                }
                if (v < minimum)
                {
                    minimum = v;
                    m_minNode[0] = i;
                    m_minNode[1] = j;
                    m_minNode[2] = k;
                }
            }
    m_extremesValid = true;
}

void CScalarFieldBlock::GetMinNode(int node[3]) const
{
    ComputeExtremes();
    std::copy(m_minNode, m_minNode + 3, node);
}

void CScalarFieldBlock::GetMaxNode(int node[3]) const
{
    ComputeExtremes();
    std::copy(m_maxNode, m_maxNode + 3, node);
}
