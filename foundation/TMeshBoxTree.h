// TMeshBoxTree: the box tree over the triangles of a closed mesh in flat form, built for the
// inside test that samples many points of one body: nodes in one array with their children
// side by side, the corners of the triangles copied in leaf order, and a query that needs no
// memory beyond its stack. It gives the answers of PointInMesh on the pointer tree.
#pragma once

#include "foundation/TBox3D.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TPoint3D.h"

#include <cstdint>
#include <vector>

class TTriMesh;

class TMeshBoxTree
{
public:
    /// A tree over the faces `mesh` holds now. It keeps copies of their corners (points and
    /// serial numbers), so it does not point into the mesh: it stays usable after the mesh
    /// goes, and sees none of the mesh's later changes. Faces with a missing or repeated
    /// corner or a coordinate that is no finite number take no part, as no segment crosses
    /// them.
    explicit TMeshBoxTree(const TTriMesh& mesh);

    /// Number of triangles in the tree.
    int GetTriangleCount() const { return static_cast<int>(m_corners.size()); }
    /// Number of nodes, leaves included (0 for no triangles).
    int GetNodeCount() const
    {
        return m_corners.empty() ? 0 : 1 + 2 * static_cast<int>(m_pairs.size());
    }
    /// The box of the triangles in the tree (the empty box when there are none).
    const TBox3D& GetBounds() const { return m_bounds; }

    /// Whether p lies inside the mesh, negated when `invert` is set: the answer of PointInMesh
    /// on the mesh's pointer tree for the same point, decided by the same exact, perturbed
    /// predicates (a point on the surface belongs to the body when an infinitely small step
    /// along +z, then +y, then +x takes it inside). A point with a non-finite coordinate lies
    /// outside. Exact under the predicates' assumption (coordinates below 1e90 in
    /// magnitude). Allocates nothing; several threads may ask at once.
    bool Contains(const TPoint3D& p, bool invert = false) const;

    /// Longest path from the root to a leaf, in nodes; the query's stack holds this many
    /// entries at most. Midpoint splits give way to halving by count below kMedianDepth, so
    /// it stays below kMaxDepth for any number of triangles that fits the indices.
    int GetDepth() const { return m_depth; }
    static constexpr int kMedianDepth = 64;
    static constexpr int kMaxDepth = kMedianDepth + 34;
    /// Most triangles a leaf holds.
    static constexpr int kLeafSize = 4;

private:
    /// The parts of a box that a ray in +x can miss (the minimum x never stops it), rounded
    /// outwards to floats: the box only ever grows, so no triangle the ray reaches is missed,
    /// and two siblings take 64 bytes. (Aligning the pairs to cache lines showed no gain in
    /// the benchmark, and over-aligned storage bypasses the allocator's caches.)
    struct TNode
    {
        float maxX, minY, maxY, minZ, maxZ;
        /// A leaf: its first triangle and their number. An inner node (count 0): the index
        /// of the pair that holds its children.
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t unused;
    };
    struct TPair
    {
        TNode child[2];
    };
    /// The corners a, b, c without their serial numbers, which only the perturbed tests of
    /// degenerate cases read; the edge tests read only y and z.
    struct TShadow
    {
        double ay, az, by, bz, cy, cz;
        double ax, bx, cx;
    };
    struct TCorners
    {
        TRankedPoint a, b, c;
    };

    static TNode MakeNode(const TBox3D& box);
    static bool IsReachable(const TNode& node, const TPoint3D& p)
    {
        return !(p.x > node.maxX || p.y < node.minY || p.y > node.maxY || p.z < node.minZ ||
                 p.z > node.maxZ);
    }
    bool IsCrossed(std::uint32_t triangle, const TRankedPoint& p, const TRankedPoint& far) const;

    TNode m_root{};
    std::vector<TPair> m_pairs;
    std::vector<TShadow> m_shadows;
    std::vector<TCorners> m_corners;
    TBox3D m_bounds;
    /// The x of the segment's far end: strictly beyond the bounds.
    double m_farX = 0;
    int m_depth = 0;
};
