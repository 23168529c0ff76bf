// TMeshBoxTree: building the flat tree (midpoint splits of the face centres, halving by count
// where they fail or the tree grows deep) and the inside test on it.
//
// The query's segment runs from p along +x to a far end f = (F, p.y, p.z) with F beyond every
// corner. With a row p - f = (p.x - F, 0, 0), three of the five orientation tests of the
// crossing test reduce to a 2-D orientation in the y-z plane: Orient3D(a, p, c, f) has the
// sign of Orient2D_yz(a, c, p), as p.x - F < 0 exactly. Both are exact in sign, so wherever
// the 2-D value is not 0 it decides as the perturbed 3-D test would; where it is 0 (the ray
// runs through an edge or a corner) the perturbed test itself decides.
#include "foundation/TMeshBoxTree.h"

#include "foundation/ExactPredicates.h"
#include "foundation/TMeshFace.h"
#include "foundation/TTriMesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
/// A triangle while the tree is built.
struct TItem
{
    TBox3D box;
    TPoint3D centre;
    std::uint32_t index;
};

/// A node still to fill: its place (the root, or one side of a pair) and its triangles.
struct TTask
{
    std::uint32_t pair;
    std::uint32_t side;
    std::uint32_t begin, end;
    int depth;
};
constexpr std::uint32_t kRoot = ~std::uint32_t{0};

/// The float nearest to v on the side of `direction`, so a box rounded this way only grows.
float RoundedTowards(double v, double direction)
{
    float f = static_cast<float>(v);
    if (direction > 0 ? f < v : f > v)
        f = std::nextafter(f, static_cast<float>(direction));
    return f;
}

bool IsFinite(const TPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

int SignOf(double v)
{
    return (v > 0.0) - (v < 0.0);
}

/// The sign of Orient2D, with its floating-point filter inline: nearly every call of the
/// query is decided here, and only the doubtful rest pays for the call and the exact sum.
inline int Orient2DSign(double ax, double ay, double bx, double by, double cx, double cy)
{
    // Orient2D's own bound: (3 + 16 eps) eps times the sum of the products' magnitudes.
    constexpr double kEpsilon = 0x1p-53;
    constexpr double kBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    const double bound = kBound * (std::fabs(left) + std::fabs(right));
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    return SignOf(Orient2D(ax, ay, bx, by, cx, cy));
}
} // namespace

TMeshBoxTree::TMeshBoxTree(const TTriMesh& mesh)
{
    std::vector<TCorners> corners;
    std::vector<TItem> items;
    for (const TMeshFace* face : mesh.GetFaces())
    {
        const TMeshVertex* a = face->GetCorner(0);
        const TMeshVertex* b = face->GetCorner(1);
        const TMeshVertex* c = face->GetCorner(2);
        if (!a || !b || !c || a == b || b == c || a == c || !IsFinite(a->GetPoint()) ||
            !IsFinite(b->GetPoint()) || !IsFinite(c->GetPoint()))
            continue;
        const TBox3D box = face->GetBox();
        m_bounds.Include(box);
        corners.push_back({{a->GetPoint(), a->GetSerial()},
                           {b->GetPoint(), b->GetSerial()},
                           {c->GetPoint(), c->GetSerial()}});
        items.push_back({box, box.GetCenter(), static_cast<std::uint32_t>(items.size())});
    }
    // Strictly beyond the bounds whatever their position, also when their maximum x is 0.
    const double maxX = m_bounds.max.x;
    m_farX = maxX + std::max(std::fabs(maxX) / 10, 1.0);
    if (items.empty())
        return;

    m_pairs.reserve(items.size() / kLeafSize + 1);
    std::vector<TTask> pending{{kRoot, 0, 0, static_cast<std::uint32_t>(items.size()), 1}};
    while (!pending.empty())
    {
        const TTask task = pending.back();
        pending.pop_back();
        m_depth = std::max(m_depth, task.depth);

        TBox3D box, centres;
        for (std::uint32_t i = task.begin; i < task.end; ++i)
        {
            box.Include(items[i].box);
            centres.IncludePoint(items[i].centre);
        }
        TNode node = MakeNode(box);
        node.first = task.begin;
        node.count = task.end - task.begin;
        if (node.count > kLeafSize)
        {
            // Split along the longest side of the centres' box at its middle; where that
            // leaves one side empty (centres that coincide or lie one rounding step apart),
            // or from kMedianDepth on, at the median instead, which halves the count.
            const TPoint3D size = centres.GetSize();
            const int axis =
                size.x >= size.y ? (size.x >= size.z ? 0 : 2) : (size.y >= size.z ? 1 : 2);
            TItem* const begin = items.data() + task.begin;
            TItem* const end = items.data() + task.end;
            TItem* middle = begin;
            if (task.depth < kMedianDepth)
            {
                const double split = (centres.min[axis] + centres.max[axis]) / 2;
                middle = std::partition(
                    begin, end, [&](const TItem& item) { return item.centre[axis] <= split; });
            }
            if (middle == begin || middle == end)
            {
                middle = begin + (end - begin) / 2;
                std::nth_element(begin, middle, end,
                                 [&](const TItem& l, const TItem& r)
                                 { return l.centre[axis] < r.centre[axis]; });
            }
            const auto pair = static_cast<std::uint32_t>(m_pairs.size());
            m_pairs.emplace_back();
            node.first = pair;
            node.count = 0;
            const auto half = static_cast<std::uint32_t>(task.begin + (middle - begin));
            pending.push_back({pair, 1, half, task.end, task.depth + 1});
            pending.push_back({pair, 0, task.begin, half, task.depth + 1});
        }
        (task.pair == kRoot ? m_root : m_pairs[task.pair].child[task.side]) = node;
    }
    assert(m_depth <= kMaxDepth);

    // The triangles in leaf order, so that a leaf's triangles lie side by side.
    m_corners.reserve(items.size());
    m_shadows.reserve(items.size());
    for (const TItem& item : items)
    {
        const TCorners& t = corners[item.index];
        m_corners.push_back(t);
        m_shadows.push_back({t.a.point.y, t.a.point.z, t.b.point.y, t.b.point.z, t.c.point.y,
                             t.c.point.z, t.a.point.x, t.b.point.x, t.c.point.x});
    }
}

TMeshBoxTree::TNode TMeshBoxTree::MakeNode(const TBox3D& box)
{
    constexpr double up = HUGE_VAL;
    constexpr double down = -HUGE_VAL;
    TNode node{};
    node.maxX = RoundedTowards(box.max.x, up);
    node.minY = RoundedTowards(box.min.y, down);
    node.maxY = RoundedTowards(box.max.y, up);
    node.minZ = RoundedTowards(box.min.z, down);
    node.maxZ = RoundedTowards(box.max.z, up);
    return node;
}

bool TMeshBoxTree::IsCrossed(std::uint32_t triangle, const TRankedPoint& p,
                             const TRankedPoint& far) const
{
    // The edge tests first: they read only the y-z shadow and reject nearly every candidate.
    // Each is Orient3DPerturbed of the crossing test with the segment taken from p to f.
    const TShadow& s = m_shadows[triangle];
    const double py = p.point.y, pz = p.point.z;
    int ac = Orient2DSign(s.ay, s.az, s.cy, s.cz, py, pz);
    int ba = Orient2DSign(s.by, s.bz, s.ay, s.az, py, pz);
    if (ac != 0 && ba != 0 && ac != ba)
        return false;
    int cb = Orient2DSign(s.cy, s.cz, s.by, s.bz, py, pz);
    if (cb != 0 && ((ac != 0 && cb != ac) || (ba != 0 && cb != ba)))
        return false;

    // The full corners, with their serial numbers, are read only where a test gives 0. The
    // 3-D determinant is then exactly 0 as well (it is the 2-D one times p.x - F, never 0), so
    // only the perturbation is left to evaluate.
    const TCorners& t = m_corners[triangle];
    if (ac == 0)
        ac = Orient3DPerturbedTie(t.a, p, t.c, far);
    if (ba == 0)
        ba = Orient3DPerturbedTie(t.a, t.b, p, far);
    if (cb == 0)
        cb = Orient3DPerturbedTie(t.b, t.c, p, far);
    if (ac != ba || ac != cb)
        return false;
    // The ray passes inside the triangle's shadow, on the side `ac` tells: it crosses the
    // triangle when p lies on one side of its plane and f on the other, in that sense.
    const TPoint3D a{s.ax, s.ay, s.az}, b{s.bx, s.by, s.bz}, c{s.cx, s.cy, s.cz};
    const auto side = [&](const TRankedPoint& q)
    {
        const double det = Orient3D(a, b, c, q.point);
        return det != 0.0 ? SignOf(det) : Orient3DPerturbed(t.a, t.b, t.c, q);
    };
    return side(far) == ac && side(p) == -ac;
}

bool TMeshBoxTree::Contains(const TPoint3D& p, bool invert) const
{
    if (m_corners.empty() || !IsFinite(p))
        return invert;
    // The query point and the far end rank ahead of every mesh vertex, as in PointInMesh.
    const TRankedPoint query{p, 0};
    const TRankedPoint far{TPoint3D{m_farX, p.y, p.z}, 1};
    if (!IsReachable(m_root, p))
        return invert;

    // Depth first; the second child waits on the stack only when the ray reaches it.
    const TNode* stack[kMaxDepth];
    int top = 0;
    const TNode* node = &m_root;
    bool inside = false;
    for (;;)
    {
        if (node->count != 0)
        {
            for (std::uint32_t i = node->first; i < node->first + node->count; ++i)
                inside ^= IsCrossed(i, query, far);
        }
        else
        {
            const TPair& children = m_pairs[node->first];
            const bool first = IsReachable(children.child[0], p);
            const bool second = IsReachable(children.child[1], p);
            if (first)
            {
                if (second)
                    stack[top++] = &children.child[1];
                node = &children.child[0];
                continue;
            }
            if (second)
            {
                node = &children.child[1];
                continue;
            }
        }
        if (top == 0)
            break;
        node = stack[--top];
    }
    return inside != invert;
}
