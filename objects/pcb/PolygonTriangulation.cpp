// Polygon-with-holes triangulation over CGAL's constrained Delaunay triangulation. The rings
// are inserted as constraints; faces are then marked inside or outside by how many
// constraints lie between them and the infinite face (odd: inside), which covers the outer
// ring less its holes. CGAL stays in this one file.
#include "objects/pcb/PolygonTriangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <deque>
#include <limits>

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
constexpr std::uint32_t kNoIndex = std::numeric_limits<std::uint32_t>::max();

struct TFaceInfo
{
    /// -1 until visited; then the number of constraints crossed from the infinite face.
    int nesting = -1;
    bool InDomain() const { return nesting % 2 == 1; }
};

struct TVertexInfo
{
    /// The point's index in the input; kNoIndex for a point made where constraints cross.
    std::uint32_t index = kNoIndex;
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<TVertexInfo, Kernel>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<TFaceInfo, Kernel>;
using Fb = CGAL::Constrained_triangulation_face_base_2<Kernel, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

double SignedArea(const std::vector<TPoint2D>& points, std::size_t start, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const TPoint2D& a = points[start + i];
        const TPoint2D& b = points[start + (i + 1) % count];
        sum += a.x * b.y - a.y * b.x;
    }
    return 0.5 * sum;
}

/// Flood fill from `start` over faces not separated by a constraint, all at `level`; the
/// faces across constraints are queued for the next level.
void MarkDomain(Cdt& cdt, Cdt::Face_handle start, int level, std::deque<Cdt::Edge>& border)
{
    std::deque<Cdt::Face_handle> queue{start};
    while (!queue.empty())
    {
        const Cdt::Face_handle face = queue.front();
        queue.pop_front();
        if (face->info().nesting != -1)
            continue;
        face->info().nesting = level;
        for (int i = 0; i < 3; ++i)
        {
            const Cdt::Edge edge(face, i);
            const Cdt::Face_handle next = face->neighbor(i);
            if (next->info().nesting != -1)
                continue;
            if (cdt.is_constrained(edge))
                border.push_back(edge);
            else
                queue.push_back(next);
        }
    }
}
} // namespace

std::vector<std::uint32_t> TriangulatePolygonWithHoles(const std::vector<TPoint2D>& points,
                                                       const std::vector<std::int32_t>& ringSizes)
{
    std::vector<std::uint32_t> triangles;
    Cdt cdt;
    std::size_t start = 0;
    bool outerDone = false;
    for (const std::int32_t size : ringSizes)
    {
        if (size < 0 || static_cast<std::size_t>(size) > points.size() - start)
            break;
        const std::size_t count = static_cast<std::size_t>(size);
        const std::size_t first = start;
        start += count;
        const bool outer = !outerDone;
        outerDone = true;
        if (count < 3)
            continue;
        const double area = SignedArea(points, first, count);
        if (!std::isfinite(area) || area == 0.0)
        {
            // Without its outer ring the polygon covers nothing.
            if (outer)
                return triangles;
            continue;
        }
        std::vector<Cdt::Vertex_handle> ring;
        ring.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            const TPoint2D& p = points[first + i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return {};
            const Cdt::Vertex_handle v = cdt.insert(Kernel::Point_2(p.x, p.y));
            // A point repeated keeps the index it was first seen under.
            if (v->info().index == kNoIndex)
                v->info().index = static_cast<std::uint32_t>(first + i);
            ring.push_back(v);
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            const Cdt::Vertex_handle a = ring[i];
            const Cdt::Vertex_handle b = ring[(i + 1) % count];
            if (a != b)
                cdt.insert_constraint(a, b);
        }
    }
    if (cdt.dimension() != 2)
        return triangles;

    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
        f->info().nesting = -1;
    std::deque<Cdt::Edge> border;
    MarkDomain(cdt, cdt.infinite_face(), 0, border);
    while (!border.empty())
    {
        const Cdt::Edge edge = border.front();
        border.pop_front();
        const Cdt::Face_handle next = edge.first->neighbor(edge.second);
        if (next->info().nesting == -1)
            MarkDomain(cdt, next, edge.first->info().nesting + 1, border);
    }

    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
    {
        if (!f->info().InDomain())
            continue;
        const std::uint32_t a = f->vertex(0)->info().index;
        const std::uint32_t b = f->vertex(1)->info().index;
        const std::uint32_t c = f->vertex(2)->info().index;
        if (a == kNoIndex || b == kNoIndex || c == kNoIndex)
            continue;
        triangles.insert(triangles.end(), {a, b, c});
    }
    return triangles;
}
