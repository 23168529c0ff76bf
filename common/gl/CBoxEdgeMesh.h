// CBoxEdgeMesh: the edges of many boxes as one indexed line list, each corner and each edge
// kept once. Boxes of a grid share most of their corners and edges; drawing the shared ones
// once paints the same pixels (every edge is the same colour, and an edge drawn twice lands on
// the same fragments) at a fraction of the work.
#pragma once

#include "foundation/TBox3D.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class CBoxEdgeMesh
{
public:
    /// Empties the mesh and its lookups.
    void Clear();
    /// Adds the twelve edges of the box (as AppendBoxEdgeIndexed gives them: the same corners and order, each from its
    /// lower corner to its upper one), leaving out edges the mesh holds already: ones with the
    /// same end corners, bit for bit in float, in the same direction. Up to a million corners
    /// every repeated edge is left out; past that, one whose corners were met long before may
    /// be kept twice (drawing it twice paints the same pixels).
    void AddBox(const TBox3D& box);
    /// Makes room for that many more boxes at once.
    void Reserve(std::size_t boxes);
    /// Frees the lookups that AddBox needs; the mesh stays drawable. Adding after this starts
    /// the lookups afresh, so edges added before are no longer recognised.
    void EndAdding();
    /// Every edge as a GL line, in one call.
    void Draw() const;

    /// x y z per corner.
    const std::vector<float>& GetCorners() const { return m_corners; }
    /// Pairs of corner numbers, one pair per edge.
    const std::vector<std::uint32_t>& GetIndices() const { return m_indices; }

private:
    std::uint32_t CornerId(const float (&corner)[3]);
    void AddEdge(std::uint32_t a, std::uint32_t b, int axis);
    void GrowCornerSlots();

    std::vector<float> m_corners;
    std::vector<std::uint32_t> m_indices;
    /// Open addressing over the corners: the corner and its number + 1, 0 for a free slot.
    struct TCornerSlot
    {
        float xyz[3] = {0, 0, 0};
        std::uint32_t id = 0;
    };
    std::vector<TCornerSlot> m_cornerSlots;
    std::size_t m_slotsUsed = 0;
    /// Per corner and axis, the far corner + 1 of the first edge leaving it along the axis;
    /// edges to other far corners (grids that do not meet cell to cell) go to m_otherEdges.
    std::vector<std::uint32_t> m_firstEdge;
    std::unordered_set<std::uint64_t> m_otherEdges;
};
