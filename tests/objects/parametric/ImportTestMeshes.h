// Closed triangle meshes of our own for the imported-body tests (outward normals, corners
// counter-clockwise seen from outside), each with a test of how far a point lies outside the
// solid it approximates, and CGAL's enclosed volume of a mesh as the peer of our volumes.
#pragma once

#include "objects/parametric/ImportApproximation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace importmesh
{
using Triangles = std::vector<TImportTriangle>;

inline TImportTriangle Facet(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    TImportTriangle t;
    t.points[0] = a;
    t.points[1] = b;
    t.points[2] = c;
    t.normal = CrossProduct(b - a, c - a);
    t.normal.Normalize();
    return t;
}

/// Two triangles of the quad a b c d (counter-clockwise from outside).
inline void Quad(Triangles& out, const TPoint3D& a, const TPoint3D& b, const TPoint3D& c,
                 const TPoint3D& d)
{
    out.push_back(Facet(a, b, c));
    out.push_back(Facet(a, c, d));
}

/// A box of 12 triangles; faces in the order -x +x -y +y -z +z, two triangles each.
inline Triangles Box(const TPoint3D& lo, const TPoint3D& hi)
{
    Triangles t;
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    Quad(t, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});
    Quad(t, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
    Quad(t, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
    Quad(t, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});
    Quad(t, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0});
    Quad(t, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    return t;
}

/// A prism over a polygon in xy (counter-clockwise, star-shaped from its first corner).
inline Triangles Prism(const std::vector<std::array<double, 2>>& polygon, double z0, double z1)
{
    Triangles t;
    const std::size_t n = polygon.size();
    auto p = [&](std::size_t i, double z) { return TPoint3D(polygon[i % n][0], polygon[i % n][1], z); };
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        t.push_back(Facet(p(0, z1), p(i, z1), p(i + 1, z1)));
        t.push_back(Facet(p(0, z0), p(i + 1, z0), p(i, z0)));
    }
    for (std::size_t i = 0; i < n; ++i)
        Quad(t, p(i, z0), p(i + 1, z0), p(i + 1, z1), p(i, z1));
    return t;
}

/// A surface of revolution about z on an nu x nv grid of parameters: `at` (i, j) gives the
/// point of grid index i (around z, taken modulo nu) and j (along the profile). With poles,
/// rows 0 and nv are single points; otherwise the profile closes (j taken modulo nv).
inline Triangles Revolve(int nu, int nv, const std::function<TPoint3D(int, int)>& at, bool poles)
{
    Triangles t;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
        {
            const int i1 = (i + 1) % nu;
            const int j1 = poles ? j + 1 : (j + 1) % nv;
            const TPoint3D a = at(i, j), b = at(i1, j), c = at(i1, j1), d = at(i, j1);
            if (poles && j == 0)
                t.push_back(Facet(a, c, d));
            else if (poles && j == nv - 1)
                t.push_back(Facet(a, b, c));
            else
                Quad(t, a, b, c, d);
        }
    return t;
}

inline Triangles Sphere(const TPoint3D& c, double r, int nu, int nv)
{
    // From the south pole (j = 0) to the north pole (j = nv): outward with i counter-clockwise.
    const double pi = std::numbers::pi;
    return Revolve(nu, nv,
                   [=](int i, int j)
                   {
                       if (j == 0 || j == nv)
                           return TPoint3D(c.x, c.y, j == 0 ? c.z - r : c.z + r);
                       const double u = 2 * pi * i / nu;
                       const double v = pi * j / nv;
                       const double s = std::sin(v);
                       return TPoint3D(c.x + r * s * std::cos(u), c.y + r * s * std::sin(u),
                                       c.z - r * std::cos(v));
                   },
                   true);
}

inline Triangles Torus(double R, double r, int nu, int nv)
{
    const double pi = std::numbers::pi;
    return Revolve(nu, nv,
                   [=](int i, int j)
                   {
                       const double u = 2 * pi * i / nu;
                       const double v = 2 * pi * j / nv;
                       const double w = R + r * std::cos(v);
                       return TPoint3D(w * std::cos(u), w * std::sin(u), r * std::sin(v));
                   },
                   false);
}

/// Distance from p to an axis-aligned box (0 inside).
inline double BoxDistance(const TPoint3D& p, const TPoint3D& lo, const TPoint3D& hi)
{
    double s = 0.0;
    for (int k = 0; k < 3; ++k)
    {
        const double d = std::max({lo[k] - p[k], 0.0, p[k] - hi[k]});
        s += d * d;
    }
    return std::sqrt(s);
}

/// A test body: its triangles, the volume of the closed solid it stands for, and how far a
/// point lies outside that solid.
struct Shape
{
    std::string name;
    Triangles triangles;
    std::function<double(const TPoint3D&)> outside;
};

/// CGAL's volume of the closed mesh (its corners welded where they coincide exactly).
double CgalVolume(const Triangles& triangles);
/// True when every edge of the welded mesh belongs to exactly two triangles.
bool IsClosedMesh(const Triangles& triangles);
} // namespace importmesh
