// CScalarField: one scalar variable over the grid tree.
#include "viewer/fields/CScalarField.h"

#include "viewer/fields/CGrid.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{

// Keeps one variable's node values in a tree of blocks that mirrors the grid tree, and answers
// interpolation and extreme-value queries on it. This depth-first walk, parent before children,
// serves both the constructor, which builds the map from grid to block, and SetValues, where it
// fixes the order in which input values are handed out. Extremes are worked out on the first
// request and cached, so the const getters write to mutable members. SetValues clears that cache
// itself; code that writes through a block must call ResetExtremes.
void CollectBlocks(CScalarFieldBlock& block, std::vector<CScalarFieldBlock*>& out)
{
    out.push_back(&block);
    for (CScalarFieldBlock* child : block.GetChildren())
        CollectBlocks(*child, out);
}

} // namespace

// The root block receives *this while the field is still under construction. The variable,
// container and mask are declared before m_root and are therefore already set; the map and the
// node count are filled only afterwards.
CScalarField::CScalarField(const CSVarDescriptor* variable, CScalarFieldContainer& container,
                           const CGrid& root, CScalarValidityMask* mask)
    : m_variable(variable), m_container(container), m_mask(mask),
      m_root(std::make_unique<CScalarFieldBlock>(root, *this, mask))
{
    std::vector<CScalarFieldBlock*> blocks;
    CollectBlocks(*m_root, blocks);
    for (CScalarFieldBlock* block : blocks)
    {
        // The map holds plain pointers into the tree owned by m_root, so they live as long as the
        // field.
        m_blocks.emplace(&block->GetGrid(), block);
        m_nodeCount += block->GetValues().GetElementCount();
    }
}

CScalarField::~CScalarField() = default;

CScalarFieldBlock* CScalarField::FindBlock(const CGrid* grid) const
{
    const auto it = m_blocks.find(grid);
    return it == m_blocks.end() ? nullptr : it->second;
}

bool CScalarField::SetValues(std::span<const double> values, EGridError* error)
{
    // Checked before the first write, so a refused call leaves the old values and extremes intact.
    if (static_cast<std::int64_t>(values.size()) != m_nodeCount)
    {
        if (error)
            *error = EGridError::kCountMismatch;
        return false;
    }
    std::vector<CScalarFieldBlock*> blocks;
    CollectBlocks(*m_root, blocks);
    std::size_t at = 0;
    for (CScalarFieldBlock* block : blocks)
    {
        // Each block takes the next run of values: blocks of 8 and 27 nodes get values 0 to 7 and
        // 8 to 34.
        const auto n = static_cast<std::size_t>(block->GetValues().GetElementCount());
        if (!block->SetValues(values.subspan(at, n)))
            return false; // cannot happen: the counts were checked above
        at += n;
    }
    // Must follow the writes, or the getters would go on returning extremes of the old values.
    ResetExtremes();
    if (error)
        *error = EGridError::kNone;
    return true;
}

double CScalarField::ValueAt(const CGridLocation& location) const
{
    const CScalarFieldBlock* block = location.IsLocated() ? FindBlock(location.GetGrid()) : nullptr;
    if (!block)
        return std::numeric_limits<double>::quiet_NaN();
    double w[6];
    location.GetWeights(w);
    const int i = location.GetCell(0);
    const int j = location.GetCell(1);
    const int k = location.GetCell(2);
    // Reads a corner of the cell; an offset of 1 means the upper node on that axis.
    const auto q = [&](int a, int b, int c) { return block->At(i + a, j + b, k + c); };
    // The weights come in pairs of lower and upper node for each axis. With pairs (0.25, 0.75),
    // (1, 0) and (1, 0) the result is 0.25 * q(0, 0, 0) + 0.75 * q(1, 0, 0).
    return w[0] * (w[2] * (w[4] * q(0, 0, 0) + w[5] * q(0, 0, 1)) +
                   w[3] * (w[4] * q(0, 1, 0) + w[5] * q(0, 1, 1))) +
           w[1] * (w[2] * (w[4] * q(1, 0, 0) + w[5] * q(1, 0, 1)) +
                   w[3] * (w[4] * q(1, 1, 0) + w[5] * q(1, 1, 1)));
}

void CScalarField::ResetExtremes()
{
    m_extremesValid = false;
    for (auto& [grid, block] : m_blocks)
        block->ResetExtremes();
}

// Compares the block's own extremes with the running ones before descending, which is what lets a
// parent win a tie against its children. The running extremes must already hold a real node.
void CScalarField::MergeExtremes(const CScalarFieldBlock& block) const
{
    int node[3];
    block.GetMinNode(node);
    double v = block.At(node[0], node[1], node[2]);
    // Strictly smaller or larger only: on a tie the coarser, earlier block keeps its node.
    if (v < m_min.value)
        m_min = {&block.GetGrid(), {node[0], node[1], node[2]}, v};
    block.GetMaxNode(node);
    v = block.At(node[0], node[1], node[2]);
    if (v > m_max.value)
        m_max = {&block.GetGrid(), {node[0], node[1], node[2]}, v};
    for (const CScalarFieldBlock* child : block.GetChildren())
        MergeExtremes(*child);
}

void CScalarField::ComputeExtremes() const
{
    if (m_extremesValid)
        return;
    int node[3];
    // Starting from the root's own nodes needs no artificial start value and ensures that both
    // grid pointers are set for the point getters.
    m_root->GetMinNode(node);
    m_min = {
        &m_root->GetGrid(), {node[0], node[1], node[2]}, m_root->At(node[0], node[1], node[2])};
    m_root->GetMaxNode(node);
    m_max = {
        &m_root->GetGrid(), {node[0], node[1], node[2]}, m_root->At(node[0], node[1], node[2])};
    for (const CScalarFieldBlock* child : m_root->GetChildren())
        MergeExtremes(*child);
    m_extremesValid = true;
}

double CScalarField::GetMinValue() const
{
    ComputeExtremes();
    return m_min.value;
}

double CScalarField::GetMaxValue() const
{
    ComputeExtremes();
    return m_max.value;
}

TPoint3D CScalarField::GetMinPoint() const
{
    ComputeExtremes();
    // The grid pointer is null until ComputeExtremes has run, so the call above must stay first.
    return m_min.grid->GetNodePoint(m_min.node[0], m_min.node[1], m_min.node[2]);
}

TPoint3D CScalarField::GetMaxPoint() const
{
    ComputeExtremes();
    return m_max.grid->GetNodePoint(m_max.node[0], m_max.node[1], m_max.node[2]);
}

const CGrid* CScalarField::GetMinGrid() const
{
    ComputeExtremes();
    return m_min.grid;
}

const CGrid* CScalarField::GetMaxGrid() const
{
    ComputeExtremes();
    return m_max.grid;
}

// The indexes are relative to the grid that GetMinGrid returns and mean nothing without it.
void CScalarField::GetMinNode(int node[3]) const
{
    ComputeExtremes();
    std::copy(m_min.node, m_min.node + 3, node);
}

void CScalarField::GetMaxNode(int node[3]) const
{
    ComputeExtremes();
    std::copy(m_max.node, m_max.node + 3, node);
}
