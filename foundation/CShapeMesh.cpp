// CShapeMesh: building a solid from face loops, placing it, and the separating-axis test with
// the face planes of both solids and the planes spanned by pairs of their edges.
#include "foundation/CShapeMesh.h"

#include "foundation/CTransform.h"

#include <stdexcept>
#include <string>

void CShapeMesh::AddPoint(double x, double y, double z)
{
    ReserveVertices(m_points.GetCount() + 1);
    m_points.Add({x, y, z});
}

bool CShapeMesh::AddEdge(int a, int b, std::int32_t& out)
{
    const int count = m_points.GetCount();
    if (a < 0 || a >= count || b < 0 || b >= count)
        throw std::out_of_range("CShapeMesh: edge " + std::to_string(a) + "-" + std::to_string(b) +
                                " refers to a point beyond the " + std::to_string(count) +
                                " points");
    for (int i = 0; i < m_edges.GetCount(); ++i)
    {
        const TEdge& edge = m_edges[i];
        if (edge.from == a && edge.to == b)
        {
            out = i + 1;
            return false;
        }
        if (edge.from == b && edge.to == a)
        {
            out = -i - 1;
            return false;
        }
    }
    TEdge edge;
    edge.from = a;
    edge.to = b;
    edge.direction = m_points[b] - m_points[a];
    m_edges.Add(edge);
    out = m_edges.GetCount();
    return true;
}

void CShapeMesh::AddFace(const int* loop, int n)
{
    // Checked before anything changes, so that a bad loop leaves the solid as it was.
    if (loop == nullptr || n < 3)
        throw std::invalid_argument("CShapeMesh: a face needs at least 3 corners, not " +
                                    std::to_string(n));
    for (int i = 0; i < n; ++i)
    {
        if (loop[i] < 0 || loop[i] >= m_points.GetCount())
            throw std::invalid_argument("CShapeMesh: face corner " + std::to_string(i) +
                                        " is point " + std::to_string(loop[i]) + " of " +
                                        std::to_string(m_points.GetCount()));
    }

    const std::int32_t index = m_faces.GetCount();
    TFace face;
    face.edges.EnsureCapacity(n);
    for (int i = 0; i < n; ++i)
        face.edges.Add(0);
    int prev = loop[n - 1];
    for (int i = 0; i < n; ++i)
    {
        const int cur = loop[i];
        std::int32_t ref = 0;
        AddEdge(prev, cur, ref);
        // Slot k holds the edge from loop[k] to loop[k + 1].
        face.edges[(i + n - 1) % n] = ref;
        if (ref < 0)
            m_edges[-ref - 1].face2 = index;
        else
            m_edges[ref - 1].face1 = index;
        prev = cur;
    }
    face.plane = TPlane3D::FromPoints(m_points[loop[0]], m_points[loop[1]], m_points[loop[2]]);
    m_faces.Add(face);
}

void CShapeMesh::Transform(const CTransform& placement)
{
    for (TPoint3D& p : m_points)
        p = placement.TransformPoint(p);
    for (TEdge& edge : m_edges)
        placement.GetOrientation().Apply(edge.direction, edge.direction);
    for (TFace& face : m_faces)
        face.plane.Transform(placement);
}

void CShapeMesh::Clear()
{
    m_points = Array<TPoint3D>();
    m_edges = Array<TEdge>();
    m_faces = Array<TFace>();
}

int CShapeMesh::ClassifyPoints(const TPlane3D& plane, double t, bool touching) const
{
    int side = 0;
    for (const TPoint3D& p : m_points)
    {
        const int c = plane.Classify(p, t);
        if (c == 0)
        {
            if (!touching)
                return 0;
        }
        else if (c != side)
        {
            if (side != 0)
                return 0;
            side = c;
        }
    }
    return side;
}

bool CShapeMesh::Intersects(const CShapeMesh& other, double t, bool touching) const
{
    for (const TFace& face : m_faces)
    {
        if (other.ClassifyPoints(face.plane, t, touching) == 1)
            return false;
    }
    for (const TFace& face : other.m_faces)
    {
        if (ClassifyPoints(face.plane, t, touching) == 1)
            return false;
    }
    for (const TEdge& e : m_edges)
    {
        for (const TEdge& g : other.m_edges)
        {
            TPlane3D plane;
            plane.n = CrossProduct(e.direction, g.direction);
            if (plane.n.IsZero())
                continue; // parallel edges: the face planes have decided
            plane.n.Normalize();
            plane.d = -DotProduct(plane.n, m_points[e.from]);
            // The plane runs through edge e, so this solid always touches it; only the other
            // solid's distance from it may decide whether touching counts.
            const int sideA = ClassifyPoints(plane, t, true);
            const int sideB = other.ClassifyPoints(plane, t, touching);
            if (sideA * sideB < 0)
                return false;
        }
    }
    return true;
}
