// Footprint shapes, their point test and outlines, and the cut of a mesh triangle.
#include "viewer/fields/CSectionFootprint.h"

#include "viewer/fields/CComponentMesh.h"
#include "viewer/fields/CPlotSection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr int kKeepPolygonsKind = 52;

// Points count from 0 here, so P3 is point 2 and lies in m_points[4] and m_points[5].
double U(const CSectionFootprint& r, int point)
{
    return r.m_points[2 * point];
}

double V(const CSectionFootprint& r, int point)
{
    return r.m_points[2 * point + 1];
}

// Accepts any two opposite corners: (5, 1) and (2, 4) give the box 2, 1, 5, 4.
void SetBox(double box[4], double u0, double v0, double u1, double v1)
{
    box[0] = std::min(u0, u1);
    box[1] = std::min(v0, v1);
    box[2] = std::max(u0, u1);
    box[3] = std::max(v0, v1);
}

} // namespace

void CSectionFootprint::GetShape(const CSectionFootprint& r, TShape& shape)
{
    shape = TShape();
    shape.m_valid = true;
    switch (r.m_kind)
    {
    case kTriangle:
        // P2 and P3 are the ends of the sloped edge. Their box holds the whole triangle only when
        // P1 is the right-angled corner and its two sides follow the axes.
        SetBox(shape.m_box, U(r, 1), V(r, 1), U(r, 2), V(r, 2));
        break;
    case kQuadrilateral:
        SetBox(shape.m_box, U(r, 1), V(r, 1), U(r, 3), V(r, 3));
        break;
    case kPentagon:
        // A pentagon is a rectangle with one corner cut off: P1 is the corner opposite the cut,
        // and P2 and P3 are the ends of the cut, so the far sides are P2's u and P3's v.
        SetBox(shape.m_box, U(r, 0), V(r, 0), U(r, 1), V(r, 2));
        break;
    default:
        // Taken without sorting, so P1 must already be the minimum corner and P2 the maximum, or
        // ContainsPoint finds nothing inside.
        shape.m_box[0] = U(r, 0);
        shape.m_box[1] = V(r, 0);
        shape.m_box[2] = U(r, 1);
        shape.m_box[3] = V(r, 1);
        break;
    }
    shape.m_rectangle = r.m_kind == kRectangle;
    shape.m_ellipse = r.m_kind == kEllipse;
    shape.m_isPolygons = r.m_kind == kPolygons;
    if (shape.m_isPolygons)
        shape.m_polygons = &r.m_polygons;
    if (r.m_kind == kTriangle || r.m_kind == kQuadrilateral || r.m_kind == kPentagon ||
        r.m_kind == kPolygons)
    {
        // The side of the sloped edge P3-E on which P1 lies is inside.
        const int e = r.m_kind == kQuadrilateral ? 3 : 1;
        double a = V(r, e) - V(r, 2);
        double b = U(r, 2) - U(r, e);
        // Flips the normal when P1 lies on its negative side. For P1 (0, 0), P2 (4, 0), P3 (0, 3),
        // a is -3, b is -4 and the test gives 12, so nothing flips and c is -12. Point (1, 1)
        // gives -7 and is inside, (3, 2) gives -17 and is outside.
        if ((V(r, 0) - V(r, 2)) * b + (U(r, 0) - U(r, 2)) * a < 0.0)
        {
            a = -a;
            b = -b;
        }
        shape.m_a = a;
        shape.m_b = b;
        shape.m_c = V(r, 2) * b + U(r, 2) * a;
    }
}

bool CSectionFootprint::ContainsPoint(const TShape& shape, double u, double v)
{
    if (!shape.m_valid || u < shape.m_box[0] || u > shape.m_box[2] || v < shape.m_box[1] ||
        v > shape.m_box[3])
        return false;
    if (shape.m_rectangle)
        return true;
    if (shape.m_ellipse)
    {
        const double cu = 0.5 * (shape.m_box[0] + shape.m_box[2]);
        const double cv = 0.5 * (shape.m_box[1] + shape.m_box[3]);
        const double ru = 0.5 * (shape.m_box[2] - shape.m_box[0]);
        const double rv = 0.5 * (shape.m_box[3] - shape.m_box[1]);
        // Strictly less, so the outline itself is outside, unlike a rectangle's border. In a box 4
        // wide and 2 high, the point 1 right of the centre gives 0.25, the one 2 right gives 1.
        // With a zero radius no point passes.
        return (v - cv) * (v - cv) / (rv * rv) + (u - cu) * (u - cu) / (ru * ru) < 1.0;
    }
    if (shape.m_isPolygons)
        return shape.m_polygons && shape.m_polygons->ContainsPoint(u, v);
    return shape.m_c <= shape.m_b * v + shape.m_a * u;
}

int CSectionFootprint::CountShapePoints(const CSectionFootprint& r)
{
    switch (r.m_kind)
    {
    // The 3 for a rectangle is no outline size: GetOutlinePoints returns no points for that kind,
    // and AddFootprint handles it before asking for the count.
    case kRectangle:
    case kTriangle:
        return 3;
    case kQuadrilateral:
        return 4;
    case kPentagon:
        return 5;
    case kEllipse:
        return kEllipsePoints;
    case kPolygons:
        return r.m_polygons.CountPoints();
    default:
        return 2;
    }
}

std::vector<TPoint2D> CSectionFootprint::GetOutlinePoints(const CSectionFootprint& r)
{
    std::vector<TPoint2D> points;
    switch (r.m_kind)
    {
    case kTriangle:
    case kQuadrilateral:
        for (int i = 0; i < (r.m_kind == kTriangle ? 3 : 4); ++i)
            points.push_back({U(r, i), V(r, i)});
        break;
    case kPentagon:
        // Three stored points give five corners: P1 (0, 0), P2 (4, 1), P3 (3, 2) become (0, 0),
        // (4, 0), (4, 1), (3, 2), (0, 2).
        points = {{U(r, 0), V(r, 0)},
                  {U(r, 1), V(r, 0)},
                  {U(r, 1), V(r, 1)},
                  {U(r, 2), V(r, 2)},
                  {U(r, 0), V(r, 2)}};
        break;
    case kEllipse:
    {
        const double ru = std::fabs(U(r, 1) - U(r, 0)) / 2.0;
        const double rv = std::fabs(V(r, 1) - V(r, 0)) / 2.0;
        for (int i = 0; i < kEllipsePoints; ++i)
        {
            // Steps of pi / 10 close the circle in exactly kEllipsePoints steps, so the two must
            // change together. It starts at the minimum-u end, and the start point is not
            // repeated.
            const double angle = i * std::numbers::pi / 10.0 - std::numbers::pi;
            points.push_back({U(r, 0) + ru + std::cos(angle) * ru,
                              V(r, 0) + rv + std::sin(angle) * rv});
        }
        break;
    }
    case kPolygons:
    {
        // The counts are dropped, so the points of all polygons come back as one run.
        std::vector<int> counts;
        r.m_polygons.Flatten(points, counts);
        break;
    }
    default:
        break;
    }
    return points;
}

void CFootprintOutline::AddFootprint(const CSectionFootprint& r, int nodeKind)
{
    if (r.m_kind == CSectionFootprint::kRectangle)
    {
        // Exact comparison: only a rectangle with no extent at all in u or v becomes a segment.
        if (U(r, 1) != U(r, 0) && V(r, 1) != V(r, 0))
        {
            CPolygon2D rectangle;
            rectangle.SetRectangle(U(r, 0), V(r, 0), U(r, 1), V(r, 1));
            m_polygons.AddMerged(rectangle);
        }
        else
            m_segments.push_back({U(r, 0), V(r, 0), U(r, 1), V(r, 1)});
    }
    else if (r.m_kind == CSectionFootprint::kPolygons && nodeKind == kKeepPolygonsKind)
    {
        for (const CPolygon2D& polygon : r.m_polygons.GetPolygons())
            m_polygons.AddMerged(polygon);
    }
    else if (CSectionFootprint::CountShapePoints(r) > 2)
    {
        const std::vector<TPoint2D> points = CSectionFootprint::GetOutlinePoints(r);
        CPolygon2D polygon;
        polygon.SetPoints(points.data(), static_cast<int>(points.size()), true, true);
        // Counted again after SetPoints, since fewer than three points enclose no area.
        if (polygon.GetCount() > 2)
            m_polygons.AddMerged(polygon);
    }
    m_flags = r.m_flags;
}

bool IntersectTriangleWithSection(const TMeshTriangle& triangle, const CPlotSection& section,
                                  double from[2], double to[2])
{
    constexpr double kTiny = 1e-15;
    const int n = section.GetAxis(2);
    const double d = section.GetPosition();
    const TPoint3D* starts[3] = {&triangle.a, &triangle.b, &triangle.c};
    const TPoint3D* edges[3] = {&triangle.ab, &triangle.bc, &triangle.ca};
    double cuts[3][3];
    int cutCount = 0;
    for (int e = 0; e < 3; ++e)
    {
        const TPoint3D& start = *starts[e];
        const TPoint3D& edge = *edges[e];
        // An edge parallel to the plane has no single crossing, and dividing by its component
        // would blow up. If it lies in the plane, the other two edges supply its end points.
        if (std::fabs(edge[n]) <= kTiny)
            continue;
        const double g = start[n] - d;
        double t = 0.0;
        if (std::fabs(g) > kTiny)
        {
            // With the plane at 1 and corners at heights 0, 2 and 3, ab is cut at t = 0.5, bc
            // gives -1 and is dropped, and ca is cut at 2/3.
            t = -g / edge[n];
            if (t < 0.0 || t > 1.0)
                continue;
        }
        for (int axis = 0; axis < 3; ++axis)
            cuts[cutCount][axis] = start[axis] + t * edge[axis];
        ++cutCount;
    }
    if (cutCount != 2)
        return false;
    if (!section.ToPlane(from, cuts[0]) || !section.ToPlane(to, cuts[1]))
        return false;
    // A triangle touching the plane with one corner gets that corner from two edges, a segment of
    // no length. The outputs are already written by then, so they count only when the result is
    // true.
    return from[0] != to[0] || from[1] != to[1];
}
