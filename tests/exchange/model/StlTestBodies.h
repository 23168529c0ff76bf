// Bodies for the STL tests: boxes and faceted cylinders as triangle lists, written as binary or
// ASCII STL text.
#pragma once

#include "exchange/model/CStlImportData.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace stltest
{
/// Indices of the length quantity's units.
inline constexpr int kMillimetres = 0;
inline constexpr int kMetres = 2;

using Corner = std::array<double, 3>;
using Tri = std::array<Corner, 3>;

/// The twelve outward triangles of the box from lo to hi.
inline std::vector<Tri> BoxTriangles(const Corner& lo, const Corner& hi)
{
    auto c = [&](int i, int j, int k) -> Corner {
        return {i ? hi[0] : lo[0], j ? hi[1] : lo[1], k ? hi[2] : lo[2]};
    };
    const int quads[6][4][3] = {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                                {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                                {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
                                {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
                                {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
                                {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    std::vector<Tri> tris;
    for (const auto& q : quads)
    {
        const Corner a = c(q[0][0], q[0][1], q[0][2]);
        const Corner b = c(q[1][0], q[1][1], q[1][2]);
        const Corner d = c(q[2][0], q[2][1], q[2][2]);
        const Corner e = c(q[3][0], q[3][1], q[3][2]);
        tris.push_back({a, b, d});
        tris.push_back({a, d, e});
    }
    return tris;
}

/// A faceted cylinder of `segments` along `axis`, radius r, from 0 to length, centred on the
/// other axes at the origin; every corner lies on a rim. Its triangles face outwards along z
/// and x, inwards along y.
inline std::vector<Tri> CylinderTriangles(int axis, double r, double length, int segments)
{
    const int i = axis == 0 ? 1 : 0;
    const int j = axis == 2 ? 1 : 2;
    auto point = [&](double angle, double h) {
        Corner p{};
        p[static_cast<std::size_t>(axis)] = h;
        p[static_cast<std::size_t>(i)] = r * std::cos(angle);
        p[static_cast<std::size_t>(j)] = r * std::sin(angle);
        return p;
    };
    std::vector<Tri> tris;
    for (int s = 0; s < segments; ++s)
    {
        const double a0 = 2 * M_PI * s / segments;
        const double a1 = 2 * M_PI * (s + 1) / segments;
        const Corner p0 = point(a0, 0), p1 = point(a1, 0), q0 = point(a0, length),
                     q1 = point(a1, length);
        tris.push_back({p0, p1, q1});
        tris.push_back({p0, q1, q0});
        // Caps as fans from the first rim corner, so that no corner lies off the rims.
        if (s > 0 && s + 1 < segments)
        {
            const Corner f0 = point(0, 0), f1 = point(0, length);
            tris.push_back({f0, p1, p0});
            tris.push_back({f1, q0, q1});
        }
    }
    return tris;
}

inline void PutFloat(std::string& out, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
}

/// The count field holds the number of triangles given.
constexpr std::int64_t kCountOfTriangles = INT64_MIN;

inline std::string BinaryStl(const std::vector<Tri>& tris, const std::string& header = "binary body",
                      std::int64_t count = kCountOfTriangles)
{
    std::string out = header;
    out.resize(80, '\0');
    const auto n = static_cast<std::uint32_t>(count == kCountOfTriangles ? tris.size() : count);
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<char>((n >> (8 * b)) & 0xFF));
    for (const Tri& t : tris)
    {
        for (int k = 0; k < 3; ++k)
            PutFloat(out, 0.0f);
        for (const Corner& c : t)
            for (double v : c)
                PutFloat(out, static_cast<float>(v));
        out += std::string(2, '\0');
    }
    return out;
}

inline std::string AsciiStl(const std::vector<Tri>& tris, const std::string& name = "body")
{
    std::string out = "solid " + name + "\n";
    char line[200];
    for (const Tri& t : tris)
    {
        out += "  facet normal 0 0 0\n    outer loop\n";
        for (const Corner& c : t)
        {
            std::snprintf(line, sizeof line, "      vertex %.9g %.9g %.9g\n", c[0], c[1], c[2]);
            out += line;
        }
        out += "    endloop\n  endfacet\n";
    }
    return out + "endsolid " + name + "\n";
}

/// The data as the reader leaves it after reading these triangles: every corner in the bounds,
/// the triangles with an area kept with their normals.
inline void FillData(CStlImportData& data, const std::vector<Tri>& tris, const char* title = "body")
{
    data.Clear();
    data.m_title = title;
    for (const Tri& t : tris)
    {
        StlTriangle s;
        double* corners[3] = {s.p1, s.p2, s.p3};
        for (int c = 0; c < 3; ++c)
        {
            for (int k = 0; k < 3; ++k)
                corners[c][k] = t[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
            data.IncludePoint(corners[c]);
        }
        if (s.ComputeNormal())
            data.m_triangles.Add(s);
    }
}
} // namespace stltest
