// CComponentMesh: the triangulated surface of a "Solid Surface" component part as the plot
// file gives it (triangles with their normals, and line segments), kept in doubles.
#pragma once

#include "foundation/Array.h"
#include "foundation/TPoint3D.h"

/// One triangle: corners, the file's normal, its area and its edge vectors.
struct TMeshTriangle
{
    TPoint3D a;
    TPoint3D b;
    TPoint3D c;
    TPoint3D normal;
    double area = 0.0;
    TPoint3D ab; ///< b - a
    TPoint3D bc; ///< c - b
    TPoint3D ca; ///< a - c
};

struct TMeshSegment
{
    TPoint3D from;
    TPoint3D to;
};

class CComponentMesh
{
public:
    /// Appends a triangle from 12 floats: the normal, then corners A, B and C (x, y, z each).
    void AddTriangle(const float values[12]);
    /// Appends a segment from 6 floats: two points.
    void AddSegment(const float values[6]);
    int GetTriangleCount() const { return m_triangles.GetCount(); }
    int GetSegmentCount() const { return m_segments.GetCount(); }
    /// The triangle `i`; null outside 0 .. count - 1.
    const TMeshTriangle* GetTriangle(int i) const;
    /// The segment `i`; null outside 0 .. count - 1.
    const TMeshSegment* GetSegment(int i) const;
    int GetVertexCount() const { return 3 * m_triangles.GetCount(); }

private:
    Array<TMeshTriangle> m_triangles;
    Array<TMeshSegment> m_segments;
};
