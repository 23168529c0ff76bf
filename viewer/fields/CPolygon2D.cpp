// Polygons merged along shared axis-parallel edges, and their lists.
#include "viewer/fields/CPolygon2D.h"

#include <algorithm>
#include <iterator>

namespace
{

// Joins polygons that share a stretch of an axis-parallel edge into one outline and keeps lists of
// such outlines. The edge maps hold vertex indices, so a change of the vertices has to be followed
// by RebuildEdgeIndex before the next merge or split. A merge splices the other vertex cycle into
// this one and leaves it to RemoveRedundantPoints to dissolve the doubled stretch. AddMerged runs
// the sequence: merge, absorb neighbours, then split where the outline meets itself. Coordinates
// are compared exactly, so edges that differ by rounding do not count as lying on one line.
bool OnOneAxisLine(const TPoint2D& a, const TPoint2D& b, const TPoint2D& c)
{
    return (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CPolygon2D

void CPolygon2D::SetPoints(const TPoint2D* points, int count, bool orient, bool clean)
{
    if (!points || count <= 0)
        return;
    // Points from an earlier call stay in front of the new ones.
    m_points.insert(m_points.end(), points, points + count);
    if (clean)
    {
        RemoveRedundantPoints();
        if (m_points.size() < 3)
        {
            RebuildEdgeIndex();
            return;
        }
    }
    if (orient && count >= 3)
    {
        const TPoint2D& p0 = points[0];
        const TPoint2D& p1 = points[1];
        const TPoint2D& p2 = points[2];
        // Compares the two products of the cross product of the first two edges: (0,0), (0,1),
        // (1,1) gives 1 * 1 > 0 * 0, a clockwise turn, and the order is reversed. Three collinear
        // points give equality and leave it alone.
        if ((p1.y - p0.y) * (p2.x - p1.x) > (p2.y - p1.y) * (p1.x - p0.x))
            std::reverse(m_points.begin(), m_points.end());
    }
    RebuildEdgeIndex();
}

// With x0 < x1 and y0 < y1 the corners run counter-clockwise, which files the right edge in
// m_vertical[0] and the left one in m_vertical[1]. A neighbour built the same way thus meets it
// with an edge of opposite direction, as merging requires.
void CPolygon2D::SetRectangle(double x0, double y0, double x1, double y1)
{
    m_points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    RebuildEdgeIndex();
}

void CPolygon2D::Clear()
{
    m_points.clear();
    RebuildEdgeIndex();
}

// Does not touch the edge maps or bounds; the caller rebuilds them.
void CPolygon2D::RemoveRedundantPoints()
{
    if (m_points.size() < 3)
        return;
    std::size_t i = 0;
    while (i < m_points.size())
    {
        const std::size_t n = m_points.size();
        if (n < 3)
        {
            m_points.clear();
            return;
        }
        const std::size_t before = (i + n - 1) % n;
        const TPoint2D& a = m_points[before];
        const TPoint2D& b = m_points[i];
        const TPoint2D& c = m_points[(i + 1) % n];
        if (a == c)
        {
            // A spike out and back: its tip and one of its feet go.
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(std::max(before, i)));
            // The larger index went first, so the smaller one still names the right vertex. For i
            // = 0 the pair is n - 1 and 0.
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(std::min(before, i)));
            i = 0;
        }
        else if (OnOneAxisLine(a, b, c))
        {
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
            // A removal gives the remaining vertices new neighbours, so one already passed may
            // have become redundant; the scan starts over.
            i = 0;
        }
        else
            ++i;
    }
    if (m_points.size() < 3)
        m_points.clear();
}

// Multimaps are used because several edges can lie on one line. The last vertex pairs with the
// first, which closes the outline.
void CPolygon2D::RebuildEdgeIndex()
{
    for (int d = 0; d < 2; ++d)
    {
        m_vertical[d].clear();
        m_horizontal[d].clear();
    }
    const int n = GetCount();
    if (n == 0)
    {
        std::fill(std::begin(m_bounds), std::end(m_bounds), 0.0);
        return;
    }
    m_bounds[0] = m_bounds[2] = m_points[0].x;
    m_bounds[1] = m_bounds[3] = m_points[0].y;
    for (int i = 0; i < n; ++i)
    {
        const TPoint2D& q = m_points[static_cast<std::size_t>(i)];
        const TPoint2D& r = m_points[static_cast<std::size_t>((i + 1) % n)];
        m_bounds[0] = std::min(m_bounds[0], q.x);
        m_bounds[1] = std::min(m_bounds[1], q.y);
        m_bounds[2] = std::max(m_bounds[2], q.x);
        m_bounds[3] = std::max(m_bounds[3], q.y);
        // Slanted edges enter neither map and so never take part in a merge or split.
        if (q.x == r.x)
            m_vertical[q.y <= r.y ? 0 : 1].emplace(q.x, i);
        else if (q.y == r.y)
            m_horizontal[q.x <= r.x ? 0 : 1].emplace(q.y, i);
    }
}

bool CPolygon2D::MergeAlong(const CPolygon2D& other, bool vertical, int d)
{
    const EdgeMap& mine = vertical ? m_vertical[d] : m_horizontal[d];
    const EdgeMap& theirs = vertical ? other.m_vertical[1 - d] : other.m_horizontal[1 - d];
    const int n = GetCount();
    const int on = other.GetCount();
    auto position = [vertical](const TPoint2D& p) { return vertical ? p.y : p.x; };
    for (const auto& [key, e] : mine)
    {
        const auto [first, last] = theirs.equal_range(key);
        for (auto it = first; it != last; ++it)
        {
            const int f = it->second;
            const double h = position(m_points[static_cast<std::size_t>(e)]);
            const double m = position(m_points[static_cast<std::size_t>((e + 1) % n)]);
            const double g = position(other.m_points[static_cast<std::size_t>(f)]);
            const double l = position(other.m_points[static_cast<std::size_t>((f + 1) % on)]);
            // The strict comparisons demand a stretch of some length. With d = 0, an edge 0 to 4
            // overlaps one running 6 to 2 (0 < 6, 4 > 2), but not one running 8 to 4, which only
            // shares an end point.
            const bool overlap = d == 0 ? (h < g && m > l) : (m < l && h > g);
            if (!overlap)
                continue;
            // The other's cycle from the end of its edge round to the start of it goes in
            // after this edge's start; the doubled run along the line then disappears.
            std::vector<TPoint2D> inserted;
            inserted.reserve(static_cast<std::size_t>(on));
            for (int k = 0; k < on; ++k)
                inserted.push_back(other.m_points[static_cast<std::size_t>((f + 1 + k) % on)]);
            // For the unit square at the origin and its right neighbour, e = 1 and f = 3: the
            // neighbour's four corners go in after (1,0), and the cleanup leaves (0,0), (2,0),
            // (2,1), (0,1).
            m_points.insert(m_points.begin() + e + 1, inserted.begin(), inserted.end());
            RemoveRedundantPoints();
            RebuildEdgeIndex();
            // The rebuild has cleared the map being iterated, so the loop must not go on.
            return true;
        }
    }
    return false;
}

bool CPolygon2D::MergeIfTouching(const CPolygon2D& other)
{
    if (GetCount() < 3 || other.GetCount() < 3)
        return false;
    const double* a = m_bounds;
    const double* b = other.m_bounds;
    // Boxes that merely touch pass, since polygons sharing an edge have boxes that meet without
    // overlapping.
    if (a[0] > b[2] || b[0] > a[2] || a[1] > b[3] || b[1] > a[3])
        return false;
    // The first success ends the chain, so one call joins along one stretch at most.
    return MergeAlong(other, true, 0) || MergeAlong(other, true, 1) ||
           MergeAlong(other, false, 0) || MergeAlong(other, false, 1);
}

bool CPolygon2D::SplitAtSelfContact(bool horizontal, CPolygon2D& target)
{
    const EdgeMap* maps = horizontal ? m_horizontal : m_vertical;
    const int n = GetCount();
    auto position = [horizontal](const TPoint2D& p) { return horizontal ? p.x : p.y; };
    for (const auto& [key, i] : maps[0])
    {
        const auto [first, last] = maps[1].equal_range(key);
        for (auto it = first; it != last; ++it)
        {
            const int j = it->second;
            const double m = position(m_points[static_cast<std::size_t>(i)]);
            const double w = position(m_points[static_cast<std::size_t>((i + 1) % n)]);
            const double l = position(m_points[static_cast<std::size_t>(j)]);
            const double v = position(m_points[static_cast<std::size_t>((j + 1) % n)]);
            if (!(m < l && w > v))
                continue;
            // The vertices from the end of the first edge to the start of the second.
            std::vector<TPoint2D> cut;
            std::vector<TPoint2D> kept;
            for (int k = 0; k < n; ++k)
            {
                const int index = (i + 1 + k) % n;
                // With n = 8, i = 1 and j = 5 the limit is 3, so vertices 2 to 5 are cut and 6, 7,
                // 0, 1 kept. Adding n keeps the limit non-negative when j lies before i.
                const bool between = k <= (j - (i + 1) + n) % n;
                (between ? cut : kept).push_back(m_points[static_cast<std::size_t>(index)]);
            }
            m_points = std::move(kept);
            target.m_points.insert(target.m_points.end(), cut.begin(), cut.end());
            RemoveRedundantPoints();
            RebuildEdgeIndex();
            target.RemoveRedundantPoints();
            target.RebuildEdgeIndex();
            return true;
        }
    }
    return false;
}

bool CPolygon2D::ContainsPoint(double x, double y) const
{
    const int n = GetCount();
    if (n < 3)
        return false;
    bool inside = false;
    for (int i = 0; i < n; ++i)
    {
        const TPoint2D& c = m_points[static_cast<std::size_t>(i)];
        const TPoint2D& d = m_points[static_cast<std::size_t>((i + n - 1) % n)];
        // Counts the edges crossed to the left of the point. The half-open y ranges count a shared
        // vertex once and skip horizontal edges, which also keeps the divisor from being zero. For
        // a square from 0 to 2, x = 2 is inside and x = 0 is not.
        if (((y >= c.y && y < d.y) || (y >= d.y && y < c.y)) &&
            x > (d.x - c.x) * (y - c.y) / (d.y - c.y) + c.x)
            inside = !inside;
    }
    return inside;
}

// ---------------------------------------------------------------------------------------------
// CPolygonList

void CPolygonList::AddPolygon(const TPoint2D* points, int count, bool orient, bool clean)
{
    m_polygons.emplace_back();
    m_polygons.back().SetPoints(points, count, orient, clean);
    if (m_polygons.back().GetCount() < 3)
        m_polygons.pop_back();
}

void CPolygonList::AddMerged(const CPolygon2D& polygon)
{
    for (auto c = m_polygons.begin(); c != m_polygons.end(); ++c)
    {
        if (!c->MergeIfTouching(polygon))
            continue;
        // The same rectangle wound the opposite way cancels completely and leaves no vertices.
        if (c->GetCount() == 0)
        {
            m_polygons.erase(c);
            return;
        }
        // List iterators survive the erasure of other elements, so c stays valid throughout.
        for (auto o = m_polygons.begin(); o != m_polygons.end();)
        {
            if (o != c && c->MergeIfTouching(*o))
                o = m_polygons.erase(o);
            else
                ++o;
        }
        m_polygons.emplace_back();
        CPolygon2D& cut = m_polygons.back();
        // The vertical try leaves the new polygon empty when it fails, so the horizontal try can
        // fill the same one.
        const bool split = c->SplitAtSelfContact(false, cut) || c->SplitAtSelfContact(true, cut);
        if (!split || cut.GetCount() == 0)
            m_polygons.pop_back();
        return;
    }
    m_polygons.push_back(polygon);
}

bool CPolygonList::ContainsPoint(double x, double y) const
{
    return std::any_of(m_polygons.begin(), m_polygons.end(),
                       [x, y](const CPolygon2D& p) { return p.ContainsPoint(x, y); });
}

int CPolygonList::CountPoints() const
{
    int count = 0;
    for (const CPolygon2D& p : m_polygons)
        count += p.GetCount();
    return count;
}

// The counts locate the polygons: each starts at the sum of the counts before it.
void CPolygonList::Flatten(std::vector<TPoint2D>& points, std::vector<int>& counts) const
{
    points.clear();
    counts.clear();
    for (const CPolygon2D& p : m_polygons)
    {
        points.insert(points.end(), p.GetPoints().begin(), p.GetPoints().end());
        counts.push_back(p.GetCount());
    }
}
