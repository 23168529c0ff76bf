// Closed triangle meshes for the mesh tests, built the way the importer builds them (merged
// vertices, edges reused through FindEdgeTo), with the inside answer each point must get. A
// point on the surface belongs to the body when a tiny step along +z (then +y, then +x) takes
// it inside: a box contains [min, max) on every axis.
#pragma once

#include "foundation/TAxesOrientation.h"
#include "foundation/TMeshBoxNode.h"
#include "foundation/TMeshBoxTree.h"
#include "foundation/TMeshEdge.h"
#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

struct TestBox
{
    TPoint3D min, max;

    bool ContainsHalfOpen(const TPoint3D& p) const
    {
        return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y && min.z <= p.z &&
               p.z < max.z;
    }
};

struct MeshShape
{
    std::string name;
    std::vector<TPoint3D> points;
    std::vector<std::array<int, 3>> triangles;
    /// The body as boxes: the union of `solids` without `holes`.
    std::vector<TestBox> solids;
    std::vector<TestBox> holes;
    /// Instead of boxes: a convex body bounded by the triangles' planes.
    bool convex = false;
    /// Spacing of the grid of test points.
    double step = 0.25;

    /// Index of the point, added when new (merging identical coordinates).
    int Point(const TPoint3D& p)
    {
        const auto it = std::find(points.begin(), points.end(), p);
        if (it != points.end())
            return static_cast<int>(it - points.begin());
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    }

    void Triangle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
    {
        triangles.push_back({Point(a), Point(b), Point(c)});
    }

    /// The surface of a box; `flip` picks the other diagonal on every face.
    void BoxSurface(const TPoint3D& lo, const TPoint3D& hi, bool flip)
    {
        const auto corner = [&](int i) {
            return TPoint3D{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        };
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : faces)
        {
            const TPoint3D q[4] = {corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3])};
            if (flip)
            {
                Triangle(q[0], q[1], q[2]);
                Triangle(q[0], q[2], q[3]);
            }
            else
            {
                Triangle(q[1], q[2], q[3]);
                Triangle(q[1], q[3], q[0]);
            }
        }
    }

    bool Contains(const TPoint3D& p) const
    {
        if (convex)
            return ConvexContains(p);
        const auto in = [&p](const TestBox& b) { return b.ContainsHalfOpen(p); };
        return std::any_of(solids.begin(), solids.end(), in) &&
               std::none_of(holes.begin(), holes.end(), in);
    }

    /// The shape under a signed permutation of the axes and a shift (both exact).
    MeshShape Transformed(const TAxesOrientation& o, const TPoint3D& shift) const
    {
        MeshShape out = *this;
        for (TPoint3D& p : out.points)
        {
            o.Apply(p, p);
            p += shift;
        }
        for (std::vector<TestBox>* boxes : {&out.solids, &out.holes})
        {
            for (TestBox& b : *boxes)
            {
                TPoint3D p, q;
                o.Apply(b.min, p);
                o.Apply(b.max, q);
                p += shift;
                q += shift;
                for (int k = 0; k < 3; ++k)
                {
                    b.min[k] = std::min(p[k], q[k]);
                    b.max[k] = std::max(p[k], q[k]);
                }
            }
        }
        return out;
    }

    /// A grid over the bounds widened by one step, every vertex coordinate included, and on
    /// every triangle its corners, edge midpoints and one inner point.
    std::vector<TPoint3D> TestPoints() const
    {
        std::set<double> axis[3];
        for (const TPoint3D& p : points)
        {
            for (int k = 0; k < 3; ++k)
                axis[k].insert(p[k]);
        }
        for (int k = 0; k < 3; ++k)
        {
            const double lo = *axis[k].begin() - step, hi = *axis[k].rbegin() + step;
            for (double v = lo; v <= hi; v += step)
                axis[k].insert(v);
        }
        std::vector<TPoint3D> out;
        for (const double x : axis[0])
            for (const double y : axis[1])
                for (const double z : axis[2])
                    out.push_back({x, y, z});
        for (const auto& t : triangles)
        {
            const TPoint3D &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
            for (const TPoint3D& p :
                 {a, (a + b) * 0.5, (b + c) * 0.5, (c + a) * 0.5, (a + b + c * 2.0) * 0.25})
                out.push_back(p);
        }
        return out;
    }

private:
    bool ConvexContains(const TPoint3D& p) const
    {
        TPoint3D centre;
        for (const TPoint3D& q : points)
            centre += q;
        const double n = static_cast<double>(points.size());
        for (const auto& t : triangles)
        {
            const TPoint3D &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
            TPoint3D normal = CrossProduct(b - a, c - a);
            // Outward: away from the centre (compared after scaling by the point count).
            if (DotProduct(normal, centre - a * n) > 0)
                normal = -normal;
            const double side = DotProduct(normal, p - a);
            if (side > 0)
                return false;
            if (side == 0)
            {
                const double lead = normal.z != 0 ? normal.z : normal.y != 0 ? normal.y : normal.x;
                if (lead > 0)
                    return false;
            }
        }
        return true;
    }
};

/// A mesh built from a shape. The vertices are created in an order shuffled by `seed` (so
/// their serial numbers differ from build to build), the triangles are added in a shuffled
/// order with shuffled corners; 0 keeps every order as it stands.
class BuiltMesh
{
public:
    explicit BuiltMesh(const MeshShape& shape, unsigned seed = 0)
    {
        std::mt19937 rng(seed);
        std::vector<int> order(shape.points.size());
        std::iota(order.begin(), order.end(), 0);
        if (seed)
            std::shuffle(order.begin(), order.end(), rng);
        vertices.resize(shape.points.size());
        for (const int i : order)
            vertices[i] = new TMeshVertex(shape.points[i]);

        std::vector<std::array<int, 3>> triangles = shape.triangles;
        if (seed)
        {
            std::shuffle(triangles.begin(), triangles.end(), rng);
            for (auto& t : triangles)
                std::shuffle(t.begin(), t.end(), rng);
        }
        for (const auto& t : triangles)
        {
            TMeshEdge* e[3];
            for (int i = 0; i < 3; ++i)
                e[i] = Edge(vertices[t[i]], vertices[t[(i + 1) % 3]]);
            mesh.AddFace(new TMeshFace(e[0], e[1], e[2]));
        }
        tree = mesh.BuildBoxTree();
        flat = std::make_unique<TMeshBoxTree>(mesh);
    }

    bool Inside(const TPoint3D& p, bool invert = false) const
    {
        const TMeshVertex v(p);
        return PointInMesh(tree.get(), &v, invert);
    }

    /// The inside test of one of the two trees, as a function of the point and `invert`.
    using Answers = std::function<bool(const TPoint3D&, bool)>;
    Answers PointInMeshAnswers() const
    {
        return [this](const TPoint3D& p, bool invert) { return Inside(p, invert); };
    }
    Answers FlatTreeAnswers() const
    {
        return [this](const TPoint3D& p, bool invert) { return flat->Contains(p, invert); };
    }

    static TMeshEdge* Edge(TMeshVertex* a, TMeshVertex* b)
    {
        TMeshEdge* edge = a->FindEdgeTo(b);
        return edge ? edge : new TMeshEdge(a, b);
    }

    // The set owns the mesh; the tree goes first, as it points at the faces. The flat tree
    // holds copies.
    TTriMesh mesh;
    std::unique_ptr<TMeshBoxNode> tree;
    std::unique_ptr<TMeshBoxTree> flat;
    std::vector<TMeshVertex*> vertices;
};

inline std::string Text(const TPoint3D& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}

/// Counts (and reports the first few of) the test points that `inside` decides wrongly, with
/// and without `invert`.
inline int CountWrongAnswers(const MeshShape& shape, const BuiltMesh::Answers& inside)
{
    int wrong = 0;
    for (const TPoint3D& p : shape.TestPoints())
    {
        const bool expected = shape.Contains(p);
        if (inside(p, false) != expected || inside(p, true) == expected)
        {
            if (++wrong <= 5)
                ADD_FAILURE() << Text(p) << " should be " << (expected ? "inside" : "outside");
        }
    }
    return wrong;
}

inline MeshShape UnitCube()
{
    MeshShape s;
    s.name = "cube";
    s.BoxSurface({0, 0, 0}, {1, 1, 1}, false);
    s.solids = {{{0, 0, 0}, {1, 1, 1}}};
    return s;
}

/// An L-shaped prism: the L of [0, 2] x [0, 1] and [0, 1] x [1, 2], extruded over z in [0, 1].
inline MeshShape LShape()
{
    MeshShape s;
    s.name = "L-shape";
    const double ring[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const auto at = [&](int i, double z) { return TPoint3D{ring[i % 6][0], ring[i % 6][1], z}; };
    for (const double z : {0.0, 1.0})
    {
        s.Triangle(at(0, z), at(1, z), at(2, z));
        s.Triangle(at(0, z), at(2, z), at(3, z));
        s.Triangle(at(0, z), at(3, z), at(5, z));
        s.Triangle(at(3, z), at(4, z), at(5, z));
    }
    for (int i = 0; i < 6; ++i)
    {
        s.Triangle(at(i, 0), at(i + 1, 0), at(i + 1, 1));
        s.Triangle(at(i, 0), at(i + 1, 1), at(i, 1));
    }
    s.solids = {{{0, 0, 0}, {2, 1, 1}}, {{0, 1, 0}, {1, 2, 1}}};
    return s;
}

/// A cube of side 3 with a cubic cavity of side 1 in its middle (two shells).
inline MeshShape HollowCube()
{
    MeshShape s;
    s.name = "hollow cube";
    s.BoxSurface({0, 0, 0}, {3, 3, 3}, false);
    s.BoxSurface({1, 1, 1}, {2, 2, 2}, true);
    s.solids = {{{0, 0, 0}, {3, 3, 3}}};
    s.holes = {{{1, 1, 1}, {2, 2, 2}}};
    s.step = 0.5;
    return s;
}

/// Two unit cubes side by side in one face set, sharing the face x = 1 (its vertices merged,
/// so its triangles appear twice, once from each cube, with the same or crossing diagonals).
inline MeshShape TwoCubesSharingAFace(bool sameDiagonals)
{
    MeshShape s;
    s.name = sameDiagonals ? "two cubes, same diagonals" : "two cubes, crossing diagonals";
    s.BoxSurface({0, 0, 0}, {1, 1, 1}, false);
    s.BoxSurface({1, 0, 0}, {2, 1, 1}, !sameDiagonals);
    s.solids = {{{0, 0, 0}, {2, 1, 1}}};
    return s;
}

/// A flat box [0, 2] x [0, 2] x [0, 1] full of coplanar situations: its top is a fan around a
/// centre vertex, with an extra vertex in the middle of one top edge and a triangle of zero
/// area along that edge (so the surface stays closed); its face x = 2 is a fan around its
/// centre, through which rays of inside points pass exactly.
inline MeshShape DegenerateBox()
{
    MeshShape s;
    s.name = "degenerate box";
    const TPoint3D b0{0, 0, 0}, b1{2, 0, 0}, b2{2, 2, 0}, b3{0, 2, 0};
    const TPoint3D a{0, 0, 1}, b{2, 0, 1}, c{2, 2, 1}, d{0, 2, 1};
    const TPoint3D centre{1, 1, 1}, middle{1, 0, 1}, side{2, 1, 0.5};
    s.Triangle(b0, b1, b2);
    s.Triangle(b0, b2, b3);
    s.Triangle(a, middle, centre);
    s.Triangle(middle, b, centre);
    s.Triangle(b, c, centre);
    s.Triangle(c, d, centre);
    s.Triangle(d, a, centre);
    s.Triangle(a, middle, b); // zero area
    s.Triangle(b0, b1, b);
    s.Triangle(b0, b, a);
    s.Triangle(b1, b2, side);
    s.Triangle(b2, c, side);
    s.Triangle(c, b, side);
    s.Triangle(b, b1, side);
    s.Triangle(b2, b3, d);
    s.Triangle(b2, d, c);
    s.Triangle(b3, b0, a);
    s.Triangle(b3, a, d);
    s.solids = {{{0, 0, 0}, {2, 2, 1}}};
    return s;
}

/// A tetrahedron with integer corners: three faces on the axis planes, or, skewed, no face on
/// an axis plane.
inline MeshShape Tetrahedron(bool skewed)
{
    MeshShape s;
    s.name = skewed ? "skewed tetrahedron" : "corner tetrahedron";
    const TPoint3D p[4] = {{0, 0, 0},
                           skewed ? TPoint3D{4, 1, 0} : TPoint3D{4, 0, 0},
                           skewed ? TPoint3D{1, 4, 1} : TPoint3D{0, 4, 0},
                           skewed ? TPoint3D{1, 1, 4} : TPoint3D{0, 0, 4}};
    s.Triangle(p[0], p[1], p[2]);
    s.Triangle(p[0], p[1], p[3]);
    s.Triangle(p[0], p[2], p[3]);
    s.Triangle(p[1], p[2], p[3]);
    s.convex = true;
    s.step = 0.5;
    return s;
}

inline std::vector<MeshShape> AllTestShapes()
{
    return {UnitCube(),
            LShape(),
            HollowCube(),
            TwoCubesSharingAFace(true),
            TwoCubesSharingAFace(false),
            DegenerateBox(),
            Tetrahedron(false),
            Tetrahedron(true)};
}
