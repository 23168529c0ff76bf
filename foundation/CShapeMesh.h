// CShapeMesh: a convex solid as points, edges and faces, the form in which every geometry
// primitive describes itself for the model checks, and the separating-axis test that decides
// whether two such solids really intersect.
#pragma once

#include "foundation/Array.h"
#include "foundation/TPlane3D.h"
#include "foundation/TPoint3D.h"

#include <cstdint>

class CTransform;

class CShapeMesh
{
public:
    /// An edge between two points and the two faces that use it (-1 until set).
    struct TEdge
    {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::int32_t face1 = -1;
        std::int32_t face2 = -1;
        /// point[to] - point[from] when the edge was made; turned by Transform.
        TPoint3D direction;
    };

    /// A face: its plane (positive side outside) and its edges in loop order. A reference is
    /// k + 1 when the face runs along edge k in the edge's direction, -k - 1 when against it.
    struct TFace
    {
        TPlane3D plane;
        Array<std::int32_t> edges;
    };

    int GetPointCount() const { return m_points.GetCount(); }
    int GetPointCapacity() const { return m_points.GetCapacity(); }
    const TPoint3D& GetPoint(int i) const { return m_points[i]; }
    int GetEdgeCount() const { return m_edges.GetCount(); }
    const TEdge& GetEdge(int i) const { return m_edges[i]; }
    int GetFaceCount() const { return m_faces.GetCount(); }
    const TFace& GetFace(int i) const { return m_faces[i]; }

    /// Makes room for n points by the growth rule of Array.
    void ReserveVertices(int n) { m_points.EnsureCapacity(n); }
    void AddPoint(double x, double y, double z);
    /// Finds the edge between points a and b: out = i + 1 for edge i stored as (a, b),
    /// -i - 1 for one stored as (b, a), and false. Otherwise appends the edge (a, b), sets
    /// out to its index + 1 and returns true. Throws std::out_of_range for a point index that
    /// does not exist.
    bool AddEdge(int a, int b, std::int32_t& out);
    /// Adds a face from a loop of n point indices, counter-clockwise seen from outside; its
    /// plane runs through the first three corners. Throws std::invalid_argument, adding
    /// nothing, for fewer than three corners or a point index that does not exist.
    void AddFace(const int* loop, int n);
    /// Places the solid: points, edge directions and face planes.
    void Transform(const CTransform& placement);
    /// Frees everything; the solid is empty and usable again.
    void Clear();

    /// The side of the plane on which all points lie: +1 above, -1 below; 0 when they
    /// straddle it or all lie within t of it, and also when one does and touching is not
    /// allowed.
    int ClassifyPoints(const TPlane3D& plane, double t, bool touching) const;
    /// Whether the two convex solids intersect: false when a face plane of either solid, or
    /// a plane through an edge of this solid and parallel to an edge of other, separates
    /// them by more than t (or, when touching is allowed, with both merely touching it).
    bool Intersects(const CShapeMesh& other, double t, bool touching) const;

private:
    Array<TPoint3D> m_points;
    Array<TEdge> m_edges;
    Array<TFace> m_faces;
};
