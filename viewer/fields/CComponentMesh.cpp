// CComponentMesh: the triangulated surface of a component part.
#include "viewer/fields/CComponentMesh.h"

#include <cmath>

namespace
{

TPoint3D Point(const float* v)
{
    return {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])};
}

TPoint3D Minus(const TPoint3D& p, const TPoint3D& q)
{
    return {p.x - q.x, p.y - q.y, p.z - q.z};
}

} // namespace

// Edges run head to tail around the triangle (a to b, b to c, c to a), so reversing one would
// break the loop. The file's normal is stored unchanged, neither scaled nor compared with the
// corner order.
void CComponentMesh::AddTriangle(const float values[12])
{
    TMeshTriangle t;
    t.normal = Point(values);
    t.a = Point(values + 3);
    t.b = Point(values + 6);
    t.c = Point(values + 9);
    t.ab = Minus(t.b, t.a);
    t.bc = Minus(t.c, t.b);
    t.ca = Minus(t.a, t.c);
    const TPoint3D ac = Minus(t.c, t.a);
    const TPoint3D cross = {t.ab.y * ac.z - t.ab.z * ac.y, t.ab.z * ac.x - t.ab.x * ac.z,
                            t.ab.x * ac.y - t.ab.y * ac.x};
    // Half the length of ab x ac. Corners (0,0,0), (3,0,0), (0,4,0) give a cross product of
    // (0,0,12) and area 6; corners in a line give 0.
    t.area = 0.5 * std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z);
    m_triangles.Add(t);
}

void CComponentMesh::AddSegment(const float values[6])
{
    m_segments.Add({Point(values), Point(values + 3)});
}

const TMeshTriangle* CComponentMesh::GetTriangle(int i) const
{
    return i >= 0 && i < m_triangles.GetCount() ? &m_triangles[i] : nullptr;
}

const TMeshSegment* CComponentMesh::GetSegment(int i) const
{
    return i >= 0 && i < m_segments.GetCount() ? &m_segments[i] : nullptr;
}
