// Radiation surfaces, view factors and radiosities of one block.
#include "external/solver/TRadiationExchange.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace solver
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kStefanBoltzmann = 5.670374419e-8; // W/m2 K4

using TVector = std::array<double, 3>;

TVector Minus(const TVector& a, const TVector& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const TVector& a, const TVector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
TVector Cross(const TVector& a, const TVector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// Gauss-Legendre points and weights on [0, 1], orders 1 to 6.
struct TGauss
{
    // Point x[k] carries weight w[k]. The weights of one order sum to 1, so a weighted sum over
    // the points is already the mean over the interval.
    std::vector<double> x, w;
};
// Returns a table built on the first call. C++ guards the initialisation of a function's static,
// so the parallel loop that reaches this through RectangleViewFactor needs no lock. Orders outside
// 1 to 6 are clamped to the nearest end.
const TGauss& Gauss(int order)
{
    static const std::array<TGauss, 6> table = []
    {
        const std::array<std::vector<double>, 6> nodes{
            std::vector<double>{0.0},
            {-0.5773502691896257, 0.5773502691896257},
            {-0.7745966692414834, 0.0, 0.7745966692414834},
            {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526},
            {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640},
            {-0.9324695142031521, -0.6612093864662645, -0.2386191860831969, 0.2386191860831969,
             0.6612093864662645, 0.9324695142031521}};
        const std::array<std::vector<double>, 6> weights{
            std::vector<double>{2.0},
            {1.0, 1.0},
            {0.5555555555555556, 0.8888888888888888, 0.5555555555555556},
            {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538},
            {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
             0.2369268850561891},
            {0.1713244923791704, 0.3607615730481386, 0.4679139345726910, 0.4679139345726910,
             0.3607615730481386, 0.1713244923791704}};
        std::array<TGauss, 6> out;
        for (int n = 0; n < 6; ++n)
            for (std::size_t k = 0; k < nodes[n].size(); ++k)
            {
                // Shifts the usual points on [-1, 1] to [0, 1]: the order 2 point -0.5774 becomes
                // 0.2113, and its weight 1 becomes 0.5.
                out[n].x.push_back(0.5 * (nodes[n][k] + 1.0));
                out[n].w.push_back(0.5 * weights[n][k]);
            }
        return out;
    }();
    return table[std::clamp(order, 1, 6) - 1];
}

// The corners go round the rectangle, so neighbours in the array, and the last with the first,
// share an edge; PointToPolygon walks them that way. The turning direction is the same for both
// values of `high`. The coordinate along `axis` is taken from `lo`, which lies in the rectangle's
// plane.
std::array<TVector, 4> Corners(const TRadiationRectangle& r)
{
    const int u = (r.axis + 1) % 3, v = (r.axis + 2) % 3;
    std::array<TVector, 4> c{r.lo, r.lo, r.lo, r.lo};
    c[1][u] = r.hi[u];
    c[2][u] = r.hi[u];
    c[2][v] = r.hi[v];
    c[3][v] = r.hi[v];
    return c;
}

TVector Normal(const TRadiationRectangle& r)
{
    TVector n{0, 0, 0};
    n[r.axis] = r.high ? 1.0 : -1.0;
    return n;
}

/// How far `point` lies in front of the rectangle's plane.
double Front(const TRadiationRectangle& r, const TVector& point)
{
    // Positive on the side the rectangle faces, zero in its plane, negative behind it.
    return (point[r.axis] - r.lo[r.axis]) * (r.high ? 1.0 : -1.0);
}

/// The view factor from a point with normal n to a polygon, by Lambert's contour integral over
/// the part of the polygon in front of the point.
double PointToPolygon(const TVector& x, const TVector& n, const std::array<TVector, 4>& corners)
{
    // Clip to the half-space in front of the point (Sutherland-Hodgman on one plane).
    TVector clipped[8];
    // Each of the four edges can add its start corner and a crossing, so eight places hold
    // whatever the clipping leaves.
    int count = 0;
    for (int k = 0; k < 4; ++k)
    {
        const TVector& a = corners[k];
        const TVector& b = corners[(k + 1) % 4];
        const double da = Dot(Minus(a, x), n), db = Dot(Minus(b, x), n);
        // A corner exactly in the plane counts as in front. Both tests use the same >= so that an
        // edge ending in the plane is cut consistently.
        if (da >= 0.0)
            clipped[count++] = a;
        if ((da >= 0.0) != (db >= 0.0))
        {
            // The two distances differ in sign here, so the divisor cannot be zero. With da = 1
            // and db = -3 the crossing lies at s = 0.25 of the way from a to b.
            const double s = da / (da - db);
            clipped[count++] = {a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]),
                                a[2] + s * (b[2] - a[2])};
        }
    }
    // Fewer than three corners enclose no area: the polygon lies behind the point or touches its
    // plane.
    if (count < 3)
        return 0.0;
    double sum = 0.0;
    for (int k = 0; k < count; ++k)
    {
        const TVector r1 = Minus(clipped[k], x), r2 = Minus(clipped[(k + 1) % count], x);
        const TVector c = Cross(r1, r2);
        const double length = std::sqrt(Dot(c, c));
        // The point is in line with this edge, or the clipping shrank the edge to nothing.
        // Skipping it avoids dividing by zero below.
        if (length <= 1e-300)
            continue;
        // One edge's term: the angle it spans as seen from the point, times the cosine between n
        // and the normal of the plane through the point and the edge. atan2 stays accurate for
        // very small angles and for those near 180 degrees, where an arc cosine would lose digits.
        sum += std::atan2(length, Dot(r1, r2)) * Dot(n, c) / length;
    }
    // The sign depends only on which way the corners turn, and Corners ignores the facing side, so
    // the magnitude is what counts.
    return std::fabs(sum) / (2.0 * kPi);
}

// A necessary test, not a sufficient one: each rectangle needs at least one corner in front of the
// other's plane. Coplanar rectangles and those standing back to back fail. Where a target lies
// partly behind, the pair passes and PointToPolygon clips the hidden part away.
bool Faces(const TRadiationRectangle& a, const TRadiationRectangle& b)
{
    const auto anyFront = [](const TRadiationRectangle& of, const TRadiationRectangle& r)
    {
        // Grows with the plane's coordinate, so that rounding in a coordinate far from the origin
        // does not make a coplanar corner count as in front.
        const double tolerance = 1e-12 * (1.0 + std::fabs(of.lo[of.axis]));
        for (const TVector& c : Corners(r))
            if (Front(of, c) > tolerance)
                return true;
        return false;
    };
    return anyFront(a, b) && anyFront(b, a);
}

/// Points of a rectangle at the centres of an m x m split, moved off it by `offset`.
std::vector<TVector> SamplePoints(const TRadiationRectangle& r, int m, double offset)
{
    // The point of split indices (a, b) is stored at a * m + b. For m = 2 the points 0 and 3 are
    // diagonal to each other, as are 1 and 2; ComputeViewFactors relies on this order when it
    // picks its ray pairs.
    const int u = (r.axis + 1) % 3, v = (r.axis + 2) % 3;
    std::vector<TVector> points;
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b)
        {
            TVector p = r.lo;
            p[u] = r.lo[u] + (a + 0.5) / m * (r.hi[u] - r.lo[u]);
            p[v] = r.lo[v] + (b + 0.5) / m * (r.hi[v] - r.lo[v]);
            p[r.axis] += r.high ? offset : -offset;
            points.push_back(p);
        }
    return points;
}

// Takes the running hash and returns the new one, so calls can be chained. The result depends on
// the order of the bytes and of the calls, and a change to either makes stored view factor files
// fail their key test.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

/// Cuts cells [0, n) of an axis into runs no longer than `size` (m): a run ends on the first
/// line at least `size` from its start (0: one run).
std::vector<int> Breaks(const std::vector<double>& lines, int n, double size)
{
    std::vector<int> breaks{0};
    if (size > 0.0)
        for (int i = 1; i < n; ++i)
            if (lines[i] - lines[breaks.back()] >= size * (1.0 - 1e-9))
                breaks.push_back(i);
    breaks.push_back(n);
    return breaks;
}

/// Rectangles of equal keys (not -1) in an nu x nv plane of keys, within the tiles the
/// breaks make: (u0, u1, v0, v1, key), half-open cell ranges.
std::vector<std::array<int, 5>> Rectangles(const std::vector<int>& keys, int nu, int nv,
                                           const std::vector<int>& uBreaks,
                                           const std::vector<int>& vBreaks)
{
    // A greedy cover: cells are scanned row by row, and each one not yet taken grows a rectangle
    // along u first, then along v by whole rows. With nu = 3 and the rows 5 5 7 and 5 5 5 in one
    // tile, the result is (0,2,0,2,5), (2,3,0,1,7) and (2,3,1,2,5). The rectangles never overlap
    // and together hold every cell with a key of 0 or more.
    std::vector<std::array<int, 5>> out;
    std::vector<char> taken(keys.size(), 0);
    for (std::size_t tu = 0; tu + 1 < uBreaks.size(); ++tu)
        for (std::size_t tv = 0; tv + 1 < vBreaks.size(); ++tv)
        {
            const int u0 = uBreaks[tu], u1 = uBreaks[tu + 1];
            const int v0 = vBreaks[tv], v1 = vBreaks[tv + 1];
            for (int v = v0; v < v1; ++v)
                for (int u = u0; u < u1; ++u)
                {
                    const std::size_t at = static_cast<std::size_t>(v) * nu + u;
                    if (keys[at] < 0 || taken[at])
                        continue;
                    const int key = keys[at];
                    // The taken test keeps a growing rectangle from running into one laid down
                    // earlier with the same key.
                    const auto free = [&](int a, int b)
                    {
                        const std::size_t i = static_cast<std::size_t>(b) * nu + a;
                        return keys[i] == key && !taken[i];
                    };
                    int ue = u + 1;
                    while (ue < u1 && free(ue, v))
                        ++ue;
                    int ve = v + 1;
                    // A row is added only if it is free over the full width found above; the first
                    // row that fails ends the growth, which keeps the shape a rectangle.
                    for (; ve < v1; ++ve)
                    {
                        bool row = true;
                        for (int a = u; a < ue && row; ++a)
                            row = free(a, ve);
                        if (!row)
                            break;
                    }
                    for (int b = v; b < ve; ++b)
                        for (int a = u; a < ue; ++a)
                            taken[static_cast<std::size_t>(b) * nu + a] = 1;
                    out.push_back({u, ue, v, ve, key});
                }
            (void)nv;
        }
    return out;
}

/// Whether the block's faces of `face` over cells [r0, r1) x [r2, r3) of its other two axes all
/// have a patch.
bool FacePatched(const TFacePatches& patches, const std::array<int, 3>& n, int face,
                 const std::array<int, 4>& r)
{
    // Faces are numbered 2 * axis, plus 1 for the high side, so face 3 is the high face of axis 1.
    // The patch is looked up by the cell that touches the face. One face without a patch is enough
    // for a false result.
    const int axis = face / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int b = r[2]; b < r[3]; ++b)
        for (int a = r[0]; a < r[1]; ++a)
        {
            std::array<int, 3> cell{};
            cell[axis] = face % 2 == 1 ? n[axis] - 1 : 0;
            cell[u] = a;
            cell[v] = b;
            if (patches.At(static_cast<EFace>(face), cell[0], cell[1], cell[2]) < 0)
                return false;
        }
    return true;
}

/// The balance of a block face's wall of `patch` over `cells` cells of that half width: a
/// wall held by a coefficient, or taking in a flux, has a temperature of its own between its
/// air and what lies beyond it; the others have none (off).
TWallBalance WallBalanceOf(const TPatch& patch, double halfWidth, std::size_t cells)
{
    TWallBalance wall;
    if (patch.kind != EPatchKind::HeatTransfer && patch.kind != EPatchKind::Flux)
        return wall;
    wall.on = true;
    // The two kinds share one balance with the other's term set to zero: a heat transfer wall has
    // no flux of its own, and a flux wall has no coefficient to the outside. A negative
    // coefficient is taken as 0.
    wall.heatTransfer = patch.kind == EPatchKind::HeatTransfer ? std::max(patch.value, 0.0) : 0.0;
    wall.outside = patch.ambient;
    wall.flux = patch.kind == EPatchKind::Flux ? patch.value : 0.0;
    wall.halfWidth = halfWidth;
    // Both arrays run parallel to the surface's cells and are indexed with the same counter in
    // Update, so `cells` must be the final length of that list. The temperatures stay NaN until
    // the first balance is solved, and `inner` is filled at each Update.
    wall.surface.assign(cells, std::numeric_limits<double>::quiet_NaN());
    wall.inner.assign(cells, 0.0);
    return wall;
}

} // namespace

double TRadiationRectangle::Area() const
{
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    return (hi[u] - lo[u]) * (hi[v] - lo[v]);
}

std::array<double, 3> TRadiationRectangle::Centre() const
{
    return {0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), 0.5 * (lo[2] + hi[2])};
}

namespace
{
/// The shortest distance between two rectangles (0 where they touch).
double RectangleGap(const TRadiationRectangle& a, const TRadiationRectangle& b)
{
    double squared = 0.0;
    for (int k = 0; k < 3; ++k)
    {
        // Positive only on an axis where the two ranges do not overlap. Gaps of 3, 4 and 0 along
        // the axes give a distance of 5.
        const double gap = std::max({0.0, b.lo[k] - a.hi[k], a.lo[k] - b.hi[k]});
        squared += gap * gap;
    }
    return std::sqrt(squared);
}

/// The factor from `from` to `to` by Gauss points of `order` over `from`.
double GaussViewFactor(const TRadiationRectangle& from, const std::array<TVector, 4>& corners,
                       int order)
{
    // The mean over `from` of the point factor to the target, from order x order points. The
    // integral over the target is done by the contour formula, so the order governs only the
    // integration over the source. Since the weights sum to 1, no division by the area is needed.
    const TGauss& gauss = Gauss(order);
    const int u = (from.axis + 1) % 3, v = (from.axis + 2) % 3;
    const TVector n = Normal(from);
    double sum = 0.0;
    for (std::size_t a = 0; a < gauss.x.size(); ++a)
        for (std::size_t b = 0; b < gauss.x.size(); ++b)
        {
            TVector x = from.lo;
            x[u] = from.lo[u] + gauss.x[a] * (from.hi[u] - from.lo[u]);
            x[v] = from.lo[v] + gauss.x[b] * (from.hi[v] - from.lo[v]);
            sum += gauss.w[a] * gauss.w[b] * PointToPolygon(x, n, corners);
        }
    return sum;
}
} // namespace

// The factor from `from` to `to` with nothing between them; blocking is applied by the caller.
// `order` is a lower limit that the distance between the two can raise. The result is a mean over
// `from`, so swapping the arguments gives a different number, and area times factor is what agrees
// both ways.
double RectangleViewFactor(const TRadiationRectangle& from, const TRadiationRectangle& to,
                           int order)
{
    if (!Faces(from, to) || !(from.Area() > 0.0))
        return 0.0;
    const std::array<TVector, 4> corners = Corners(to);
    // The integrand changes over the distance between the two: where a source is many times
    // that distance across (a small patch close under the edge of a large one), its points
    // are spread over tiles of about twice the distance, each taking its order from it.
    const double gap = RectangleGap(from, to);
    const int u = (from.axis + 1) % 3, v = (from.axis + 2) % 3;
    const double du = from.hi[u] - from.lo[u], dv = from.hi[v] - from.lo[v];
    constexpr int kMostTiles = 4;
    // With a gap of 0.1, an extent of 0.3 gets 2 tiles, and an extent of 1 would need 5 but is
    // held at 4. Rectangles that touch have no gap to measure by and stay in one piece.
    const auto tilesAlong = [&](double extent)
    {
        return gap > 0.0
                   ? std::clamp(static_cast<int>(std::ceil(extent / (2.0 * gap))), 1, kMostTiles)
                   : 1;
    };
    const int nu = tilesAlong(du), nv = tilesAlong(dv);
    // Measured on one tile, not the whole source: an extent of 1 in 4 tiles at a gap of 0.1 gives
    // 2.5 and so order 4. With no gap the ratio is 0, which leaves the caller's order in charge.
    const double ratio = gap > 0.0 ? std::max(du / nu, dv / nv) / gap : 0.0;
    const int tileOrder = std::max(order, ratio < 0.1   ? 1
                                          : ratio < 0.5 ? 2
                                          : ratio < 1.5 ? 3
                                          : ratio < 4.0 ? 4
                                                        : 6);
    if (nu == 1 && nv == 1)
        return GaussViewFactor(from, corners, tileOrder);
    double sum = 0.0;
    for (int a = 0; a < nu; ++a)
        for (int b = 0; b < nv; ++b)
        {
            // Neighbouring tiles compute their common edge with the same expression, so no strip
            // is left out or counted twice.
            TRadiationRectangle tile = from;
            tile.lo[u] = from.lo[u] + du * a / nu;
            tile.hi[u] = from.lo[u] + du * (a + 1) / nu;
            tile.lo[v] = from.lo[v] + dv * b / nv;
            tile.hi[v] = from.lo[v] + dv * (b + 1) / nv;
            sum += GaussViewFactor(tile, corners, tileOrder);
        }
    // The tiles have equal areas, so their plain mean is the mean over the whole source.
    return sum / (nu * nv);
}

// Picks the order from the longest side of `from` against the distance between the centres: a side
// of 1 at a distance of 4 gives 0.25 and order 2. Coinciding centres give the highest order.
// ComputeViewFactors also uses the result to choose between one ray and eight, so a change to
// these limits changes the blocking test as well.
int ViewFactorOrder(const TRadiationRectangle& from, const TRadiationRectangle& to)
{
    const TVector d = Minus(to.Centre(), from.Centre());
    const double distance = std::sqrt(Dot(d, d));
    double size = 0.0;
    for (int a = 0; a < 3; ++a)
        size = std::max(size, from.hi[a] - from.lo[a]);
    const double ratio = distance > 0.0 ? size / distance : 1e9;
    return ratio < 0.1 ? 1 : ratio < 0.5 ? 2 : ratio < 1.5 ? 3 : ratio < 4.0 ? 4 : 6;
}

TRayGrid::TRayGrid(const TBlockModel& model, const TFacePlates& plates)
    : m_model(model), m_plates(plates)
{
    for (int a = 0; a < 3; ++a)
        m_n[a] = model.Cells(a);
    m_solid.resize(model.CellCount());
    // The flags are set once here and Clear reads them in place of the materials, so a material
    // changed later is not seen by an existing grid.
    for (std::size_t c = 0; c < m_solid.size(); ++c)
        m_solid[c] = model.MaterialOf(c).fluid ? 0 : 1;
}

int TRayGrid::CellOf(int axis, double x) const
{
    const std::vector<double>& lines = m_model.lines[axis];
    const int cell =
        static_cast<int>(std::upper_bound(lines.begin(), lines.end(), x) - lines.begin()) - 1;
    return std::clamp(cell, 0, m_n[axis] - 1);
}

bool TRayGrid::Clear(const std::array<double, 3>& a, const std::array<double, 3>& b) const
{
    std::array<int, 3> c{}, target{}, step{};
    std::array<double, 3> tMax{}, direction{};
    const double inf = std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        c[axis] = CellOf(axis, a[axis]);
        target[axis] = CellOf(axis, b[axis]);
        direction[axis] = b[axis] - a[axis];
        // An axis along which the segment does not move gets an infinite tMax, so it is not chosen
        // before an axis with a crossing left, and its zero direction is not divided by.
        step[axis] = direction[axis] > 0.0 ? 1 : direction[axis] < 0.0 ? -1 : 0;
        if (step[axis] == 0)
            tMax[axis] = inf;
        else
        {
            const double next = m_model.lines[axis][c[axis] + (step[axis] > 0 ? 1 : 0)];
            tMax[axis] = (next - a[axis]) / direction[axis];
        }
    }
    // The walk below tests a cell on entering it, so the starting cell needs a test of its own.
    if (m_solid[m_model.Index(c[0], c[1], c[2])])
        return false;
    while (c != target)
    {
        int m = 0;
        // On a tie the lower axis goes first, so a ray through an edge between cells passes
        // through one of the side cells, and that cell can block it.
        if (tMax[1] < tMax[m])
            m = 1;
        if (tMax[2] < tMax[m])
            m = 2;
        // The next crossing lies beyond b although the target cell was not reached, which rounding
        // can cause when b is close to a line. Nothing blocked the way so far, so the ray counts
        // as clear. The negated test also ends the walk on a NaN.
        if (!(tMax[m] <= 1.0))
            return true;
        // The plate sits on the line being crossed: the upper line of the cell when moving up, its
        // own index when moving down. It has to be worked out before c is advanced.
        std::array<int, 3> face = c;
        if (step[m] > 0)
            face[m] += 1;
        if (m_plates.Any())
        {
            const int plate = m_plates.At(m, face[0], face[1], face[2]);
            if (plate >= 0 && !m_model.plates[plate].porous)
                return false;
        }
        c[m] += step[m];
        if (c[m] < 0 || c[m] >= m_n[m])
            return true;
        if (m_solid[m_model.Index(c[0], c[1], c[2])])
            return false;
        // Recomputed from the start point, not summed up step by step, so rounding does not build
        // up over a long ray.
        tMax[m] = (m_model.lines[m][c[m] + (step[m] > 0 ? 1 : 0)] - a[m]) / direction[m];
    }
    return true;
}

TRadiationExchange::TRadiationExchange(const TBlockModel& model, const TBlockGeometry& geometry,
                                       const TFacePlates& plates)
    : m_model(model)
{
    // The surfaces come first because everything after depends on their number and order: the key
    // hashes their rectangles, and the exchange rows are indexed by them.
    BuildSurfaces(geometry, plates);
    // The key: the surfaces' rectangles and what blocks the rays.
    std::uint64_t key = 14695981039346656037ull;
    // Emissivities and temperatures are not hashed, as area times view factor depends on geometry
    // alone. A stored file therefore stays valid when only they change and the rectangles remain
    // the same.
    for (const TSurface& s : m_surfaces)
    {
        key = Mix(key, s.rectangle.lo.data(), sizeof(double) * 3);
        key = Mix(key, s.rectangle.hi.data(), sizeof(double) * 3);
        const int side = s.rectangle.axis * 2 + (s.rectangle.high ? 1 : 0);
        key = Mix(key, &side, sizeof side);
    }
    for (std::size_t c = 0; c < model.CellCount(); ++c)
    {
        const char solid = model.MaterialOf(c).fluid ? 0 : 1;
        key = Mix(key, &solid, 1);
    }
    // Porous plates are left out of the key because Clear lets rays through them.
    for (const TPlate& plate : model.plates)
        if (!plate.porous)
        {
            key = Mix(key, &plate.axis, sizeof plate.axis);
            key = Mix(key, &plate.line, sizeof plate.line);
            key = Mix(key, plate.cells.lo.data(), sizeof(int) * 3);
            key = Mix(key, plate.cells.hi.data(), sizeof(int) * 3);
        }
    m_key = key;
    const std::string& file = model.radiation.viewFactorFile;
    if (!file.empty() && ReadFile(file))
        m_readFromFile = true;
    else
    {
        // The rows are corrected before they are written, so a file that was read needs no
        // correction. A file that is absent, or was made for another key, is replaced by the new
        // result.
        ComputeViewFactors(plates);
        CorrectRows();
        if (!file.empty())
            WriteFile(file);
    }
    // A surface that no ray leaves unblocked exchanges nothing: given off, its heat would
    // go nowhere. It takes no part, as a surface of emissivity 0.
    for (std::size_t i = 0; i < m_surfaces.size(); ++i)
        if (m_exchange[i].empty())
            m_surfaces[i].emissivity = 0.0;
    // Has to come last: packing empties m_exchange, which both the writing of the file and the
    // search for surfaces without partners read.
    Pack();
    m_radiosity.assign(m_surfaces.size(), 0.0);
    m_irradiation.assign(m_surfaces.size(), 0.0);
    m_emission.assign(m_surfaces.size(), 0.0);
}

namespace
{
/// Whether a cell of indices `c` lies in a block of `n` cells along the axes.
bool CellInside(const std::array<int, 3>& n, const std::array<int, 3>& c)
{
    for (int a = 0; a < 3; ++a)
        if (c[a] < 0 || c[a] >= n[a])
            return false;
    return true;
}
} // namespace

void TRadiationExchange::AddRectangle(const TBlockGeometry& geometry, const TSurfaceRange& r,
                                      double emissivity, double fixed, int linkId, bool heatInFront)
{
    // A surface over cells [u0, u1) x [v0, v1) of the plane `line` of `axis`: its faces whose
    // front cell is fluid, their heat into the cells behind (or in front, where those behind
    // do not conduct it: a plate's side, a block face).
    const TBlockModel& model = m_model;
    const std::array<int, 3>& n = geometry.n;
    const auto fluid = [&](std::array<int, 3> c)
    { return model.MaterialOf(model.Index(c[0], c[1], c[2])).fluid; };
    const int axis = r.axis, line = r.line;
    const bool high = r.high;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    TSurface s;
    s.rectangle.axis = axis;
    s.rectangle.high = high;
    // The rectangle is flat: both ends along its own axis are the same grid line, and the
    // functions above take its plane from `lo`.
    s.rectangle.lo[axis] = s.rectangle.hi[axis] = model.lines[axis][line];
    s.rectangle.lo[u] = model.lines[u][r.u0];
    s.rectangle.hi[u] = model.lines[u][r.u1];
    s.rectangle.lo[v] = model.lines[v][r.v0];
    s.rectangle.hi[v] = model.lines[v][r.v1];
    s.area = s.rectangle.Area();
    s.emissivity = std::clamp(emissivity, 0.0, 1.0);
    s.fixedTemperature = fixed;
    s.linkId = linkId;
    // Written as a negation so that a NaN area is dropped together with a zero one.
    if (!(s.area > 0.0))
        return;
    double kept = 0.0;
    for (int b = r.v0; b < r.v1; ++b)
        for (int a = r.u0; a < r.u1; ++a)
        {
            std::array<int, 3> front{}, behind{};
            front[axis] = high ? line : line - 1;
            behind[axis] = high ? line - 1 : line;
            front[u] = behind[u] = a;
            front[v] = behind[v] = b;
            if (!CellInside(n, front) || !fluid(front))
                continue;
            const double area = geometry.width[u][a] * geometry.width[v][b];
            // Counted before the fixed temperature test, so a surface held at a temperature is
            // still kept although it lists no cells. It needs none, because Update passes no heat
            // from it to the cells.
            kept += area;
            if (!std::isnan(fixed))
                continue;
            // The cell behind takes the heat only if it exists and is solid. Testing that it is
            // inside the block first matters, because a surface on the block's own face has no
            // cell behind it to look up.
            const bool inFront = heatInFront || !CellInside(n, behind) || fluid(behind);
            const std::array<int, 3>& cell = inFront ? front : behind;
            s.cells.emplace_back(model.Index(cell[0], cell[1], cell[2]), area);
        }
    if (!(kept > 0.0))
        return;
    // Turns areas into shares that sum to 1: faces of 1 and 3 become 0.25 and 0.75. Update
    // multiplies them by the surface's area to get back each cell's part.
    for (auto& [cell, share] : s.cells)
        share /= kept;
    m_surfaces.push_back(std::move(s));
}

void TRadiationExchange::AddSurface(const TBlockGeometry& geometry, const TSurfaceRange& r,
                                    double emissivity, double fixed, int linkId, bool heatInFront)
{
    // Where some of the range's faces have no fluid in front (a body standing against a
    // wall), the rest is cut into rectangles of its own: a surface's rectangle is what
    // radiates and what its view factors are sampled over, and one reaching behind the body
    // would see through it, or, sampled there, see nothing and give off into nowhere.
    const std::array<int, 3>& n = geometry.n;
    const int u = (r.axis + 1) % 3, v = (r.axis + 2) % 3;
    const int nu = r.u1 - r.u0, nv = r.v1 - r.v0;
    if (nu <= 0 || nv <= 0)
        return;
    // 0 marks a face with fluid in front and -1 one without, which are the values Rectangles
    // collects and skips.
    std::vector<int> open(static_cast<std::size_t>(nu) * nv, -1);
    bool all = true;
    for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nu; ++a)
        {
            std::array<int, 3> front{};
            front[r.axis] = r.high ? r.line : r.line - 1;
            front[u] = r.u0 + a;
            front[v] = r.v0 + b;
            const bool fluidFront =
                CellInside(n, front) &&
                m_model.MaterialOf(m_model.Index(front[0], front[1], front[2])).fluid;
            open[static_cast<std::size_t>(b) * nu + a] = fluidFront ? 0 : -1;
            all = all && fluidFront;
        }
    // A range that is open throughout stays one surface; only a partly covered one is split. One
    // range can thus yield no surface, one or several, and those from a split share the emissivity
    // and the link id.
    if (all)
    {
        AddRectangle(geometry, r, emissivity, fixed, linkId, heatInFront);
        return;
    }
    for (const auto& part : Rectangles(open, nu, nv, {0, nu}, {0, nv}))
    {
        // The parts count cells from the corner of the range, so its start is added to get back to
        // block indices.
        TSurfaceRange piece = r;
        piece.u0 = r.u0 + part[0];
        piece.u1 = r.u0 + part[1];
        piece.v0 = r.v0 + part[2];
        piece.v1 = r.v0 + part[3];
        AddRectangle(geometry, piece, emissivity, fixed, linkId, heatInFront);
    }
}

void TRadiationExchange::BuildSurfaces(const TBlockGeometry& geometry, const TFacePlates& plates)
{
    const TBlockModel& model = m_model;
    const std::array<int, 3>& n = geometry.n;
    if (n[0] <= 0 || n[1] <= 0 || n[2] <= 0)
        return;
    const auto fluid = [&](std::array<int, 3> c)
    { return model.MaterialOf(model.Index(c[0], c[1], c[2])).fluid; };
    const TFacePatches patches(model);
    // The surfaces of the solids and plates: as the input lists them, else cut from the grid.
    if (!model.radiationPatches.empty())
        for (const TRadiationPatch& p : model.radiationPatches)
        {
            const int u = (p.axis + 1) % 3, v = (p.axis + 2) % 3;
            // A listed surface that reaches beyond the block is cut to it, and one with nothing
            // left inside is skipped below.
            const int u0 = std::clamp(p.cells.lo[u], 0, n[u]),
                      u1 = std::clamp(p.cells.hi[u], 0, n[u]);
            const int v0 = std::clamp(p.cells.lo[v], 0, n[v]),
                      v1 = std::clamp(p.cells.hi[v], 0, n[v]);
            // An axis of n cells has n + 1 lines, so a line index of n is still valid.
            if (p.line < 0 || p.line > n[p.axis] || u0 >= u1 || v0 >= v1)
                continue;
            // A surface of a wall on the block's own face is that face, which radiates below
            // as its patch says (at a wall's own temperature, not its air's).
            const bool lowFace = p.line == 0 && p.high, highFace = p.line == n[p.axis] && !p.high;
            // Requires the whole range to be patched; otherwise the listed surface is kept with
            // its own emissivity.
            if ((lowFace || highFace) &&
                FacePatched(patches, n, 2 * p.axis + (highFace ? 1 : 0), {u0, u1, v0, v1}))
                continue;
            // A NaN for the fixed temperature means that the surface follows its cells'
            // temperatures.
            AddSurface(geometry, {p.axis, p.line, p.high, u0, u1, v0, v1}, p.emissivity,
                       std::numeric_limits<double>::quiet_NaN(), p.linkId, false);
        }
    else
    {
        // Keys: a solid material's index, or 65536 + a plate's index.
        constexpr int kPlateKey = 65536;
        for (int axis = 0; axis < 3; ++axis)
        {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::vector<int> uBreaks =
                Breaks(model.lines[u], n[u], model.radiation.patchSize);
            const std::vector<int> vBreaks =
                Breaks(model.lines[v], n[v], model.radiation.patchSize);
            std::vector<int> keys(static_cast<std::size_t>(n[u]) * n[v]);
            // Only the lines inside the block are visited here, each from both sides; the block's
            // outer faces are handled after this. Having a cell on both sides is what lets `front`
            // and `behind` be looked up without a bounds test.
            for (int line = 1; line < n[axis]; ++line)
                for (const bool high : {true, false})
                {
                    bool any = false;
                    for (int b = 0; b < n[v]; ++b)
                        for (int a = 0; a < n[u]; ++a)
                        {
                            std::array<int, 3> front{}, behind{}, face{};
                            front[axis] = high ? line : line - 1;
                            behind[axis] = high ? line - 1 : line;
                            front[u] = behind[u] = face[u] = a;
                            front[v] = behind[v] = face[v] = b;
                            face[axis] = line;
                            int key = -1;
                            // A face is a surface only where fluid can see it. A solid behind it
                            // comes first; a plate counts only with fluid on both sides and when
                            // it is not porous. Equal keys are merged later, so neighbouring cells
                            // of one material form a single surface, while different materials
                            // stay apart.
                            if (fluid(front))
                            {
                                const std::size_t cell =
                                    model.Index(behind[0], behind[1], behind[2]);
                                const TMaterial& material = model.MaterialOf(cell);
                                const int plate =
                                    plates.Any() ? plates.At(axis, face[0], face[1], face[2]) : -1;
                                if (!material.fluid && material.emissivity > 0.0)
                                    key = model.cellMaterial.empty() ? 0 : model.cellMaterial[cell];
                                else if (material.fluid && plate >= 0 &&
                                         !model.plates[plate].porous &&
                                         model.plates[plate].emissivity[high ? 1 : 0] > 0.0)
                                    key = kPlateKey + plate;
                            }
                            keys[static_cast<std::size_t>(b) * n[u] + a] = key;
                            any = any || key >= 0;
                        }
                    if (!any)
                        continue;
                    for (const auto& r : Rectangles(keys, n[u], n[v], uBreaks, vBreaks))
                    {
                        // Undoes the key: 65538 stands for plate 2, and 3 for material 3. The two
                        // ranges stay apart as long as the material indices are below 65536.
                        const int key = r[4];
                        const double emissivity =
                            key >= kPlateKey
                                ? model.plates[key - kPlateKey].emissivity[high ? 1 : 0]
                                : model.materials[key].emissivity;
                        // A plate's surface is its own; a solid's goes by the cells behind.
                        const int link =
                            key >= kPlateKey ? model.plates[key - kPlateKey].linkId : 65535;
                        // The last argument sends a plate's heat to the fluid cell in front of it,
                        // and a solid's into the solid behind.
                        AddSurface(geometry, {axis, line, high, r[0], r[1], r[2], r[3]}, emissivity,
                                   std::numeric_limits<double>::quiet_NaN(), link,
                                   key >= kPlateKey);
                    }
                }
        }
    }

    // The block's own faces close the enclosure: walls as their patches say, openings black
    // at the temperature of the surroundings, the rest reradiating.
    for (int face = 0; face < 6; ++face)
    {
        const int axis = face / 2;
        const bool highFace = face % 2 == 1;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::vector<int> uBreaks =
            Breaks(model.lines[u], n[u], model.radiation.facePatchSize);
        const std::vector<int> vBreaks =
            Breaks(model.lines[v], n[v], model.radiation.facePatchSize);
        std::vector<int> keys(static_cast<std::size_t>(n[u]) * n[v]);
        // The keys are shifted by 2 so that faces without a patch get one that is not negative.
        // Rectangles would skip a negative key, which would leave a hole in the enclosure.
        for (int b = 0; b < n[v]; ++b)
            for (int a = 0; a < n[u]; ++a)
            {
                std::array<int, 3> cell{};
                cell[axis] = highFace ? n[axis] - 1 : 0;
                cell[u] = a;
                cell[v] = b;
                // -2: no patch (kept apart from the -1 of "no surface").
                keys[static_cast<std::size_t>(b) * n[u] + a] =
                    patches.At(static_cast<EFace>(face), cell[0], cell[1], cell[2]) + 2;
            }
        for (const auto& r : Rectangles(keys, n[u], n[v], uBreaks, vBreaks))
        {
            const int index = r[4] - 2;
            // The defaults describe a face without a patch: with emissivity 0 its radiosity equals
            // what arrives, so it sends everything back and exchanges no net heat.
            double emissivity = 0.0;
            double fixed = std::numeric_limits<double>::quiet_NaN();
            if (index >= 0)
            {
                const TPatch& patch = model.patches[index];
                const bool open =
                    patch.kind == EPatchKind::Opening || patch.kind == EPatchKind::FixedFlow;
                // An emissivity given on the patch wins. Without one, openings count as black and
                // walls as fully reflecting.
                emissivity = !std::isnan(patch.emissivity) ? patch.emissivity : open ? 1.0 : 0.0;
                if (open)
                    fixed = patch.ambient;
                else if (patch.kind == EPatchKind::Temperature)
                    fixed = patch.value;
            }
            // AddSurface can add none or several surfaces, so everything appended since this point
            // is marked. The wall balance is made only now because its arrays need the finished
            // cell list of each surface.
            const std::size_t before = m_surfaces.size();
            AddSurface(geometry, {axis, highFace ? n[axis] : 0, !highFace, r[0], r[1], r[2], r[3]},
                       emissivity, fixed, 65535, true);
            for (std::size_t k = before; k < m_surfaces.size(); ++k)
            {
                TSurface& s = m_surfaces[k];
                s.blockFace = true;
                if (index >= 0)
                    s.wall = WallBalanceOf(model.patches[index],
                                           0.5 * geometry.width[axis][highFace ? n[axis] - 1 : 0],
                                           s.cells.size());
            }
        }
    }
}

void TRadiationExchange::ComputeViewFactors(const TFacePlates& plates)
{
    // Builds area times view factor for each pair that sees each other. This product is the same
    // from both sides, so a pair is computed once and then entered in both rows.
    const std::size_t count = m_surfaces.size();
    m_exchange.assign(count, {});
    const TRayGrid rays(m_model, plates);
    // Sample points lie a little in front of their surface, inside its front cells.
    std::vector<double> offset(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const TRadiationRectangle& r = m_surfaces[i].rectangle;
        const std::vector<double>& lines = m_model.lines[r.axis];
        // Finds the narrowest cell along the surface's axis. A thousandth of it keeps the sample
        // points inside the front cell, whichever one that is; a point left exactly on the line
        // could be placed in the solid behind.
        double width = lines.back() - lines.front();
        for (std::size_t k = 1; k < lines.size(); ++k)
            width = std::min(width, lines[k] - lines[k - 1]);
        offset[i] = 1e-3 * width;
    }
    // Each thread fills only the rows of its own i, so no lock is needed. The rows shorten as i
    // grows, since j starts after i, and the dynamic schedule evens out the load.
    std::vector<std::vector<TEntry>> upper(count);
#pragma omp parallel for schedule(dynamic, 16)
    for (std::ptrdiff_t ii = 0; ii < static_cast<std::ptrdiff_t>(count); ++ii)
    {
        const std::size_t i = static_cast<std::size_t>(ii);
        const TSurface& si = m_surfaces[i];
        for (std::size_t j = i + 1; j < count; ++j)
        {
            const TSurface& sj = m_surfaces[j];
            if (!Faces(si.rectangle, sj.rectangle))
                continue;
            // From the smaller one: the contour integral is exact over the target.
            const bool iSmaller = si.area <= sj.area;
            const TSurface& from = iSmaller ? si : sj;
            const TSurface& to = iSmaller ? sj : si;
            const int order = ViewFactorOrder(from.rectangle, to.rectangle);
            // The share of rays between the two that nothing blocks.
            const int m = order >= 3 ? 2 : 1;
            const std::vector<TVector> a = SamplePoints(si.rectangle, m, offset[i]);
            const std::vector<TVector> b = SamplePoints(sj.rectangle, m, offset[j]);
            // Each sample point to its counterpart and to the one across: 1 or 8 rays.
            int clear = 0, cast = 0;
            // Four points on each side give four pairs with p = q and four with p + q = 3, and no
            // pair meets both conditions. That makes 8 of the 16 possible rays.
            for (std::size_t p = 0; p < a.size(); ++p)
                for (std::size_t q = 0; q < b.size(); ++q)
                    if (m == 1 || p == q || p + q == 3)
                    {
                        ++cast;
                        clear += rays.Clear(a[p], b[q]) ? 1 : 0;
                    }
            if (clear == 0)
                continue;
            const double f = RectangleViewFactor(from.rectangle, to.rectangle, order);
            // Blocking scales the free factor by the share of clear rays: an area of 2, a factor
            // of 0.1 and 6 clear rays of 8 give 0.15.
            const double value = from.area * f * clear / cast;
            if (value > 0.0)
                upper[i].push_back({static_cast<std::uint32_t>(j), value});
        }
    }
    // Done in one thread, because a pair also writes to the row of its partner. Going through i in
    // order leaves every row sorted by column, independent of how the threads shared the work.
    for (std::size_t i = 0; i < count; ++i)
        for (const TEntry& e : upper[i])
        {
            m_exchange[i].push_back(e);
            m_exchange[e.column].push_back({static_cast<std::uint32_t>(i), e.value});
        }
}

void TRadiationExchange::CorrectRows()
{
    // The block is closed: every row of F sums to one. Symmetric scaling keeps A_i F_ij =
    // A_j F_ji while the rows come to their areas.
    const std::size_t count = m_surfaces.size();
    std::vector<double> scale(count, 1.0);
    for (int pass = 0; pass < 100; ++pass)
    {
        double worst = 0.0;
        for (std::size_t i = 0; i < count; ++i)
        {
            double sum = 0.0;
            for (const TEntry& e : m_exchange[i])
                sum += e.value;
            // The square root is needed because each entry is multiplied by the factors of both
            // its surfaces. Two surfaces of area 1 that see only each other with a value of 0.25
            // get a factor of 2 each, and 0.25 * 2 * 2 = 1 closes both rows. An empty row keeps
            // the factor 1.
            scale[i] = sum > 0.0 ? std::sqrt(m_surfaces[i].area / sum) : 1.0;
            worst = std::max(worst, std::fabs(scale[i] - 1.0));
        }
        if (worst < 1e-10)
            break;
        // Starts only when the factors of all rows are known. The two entries of a pair then get
        // the same product, which keeps them equal.
        for (std::size_t i = 0; i < count; ++i)
            for (TEntry& e : m_exchange[i])
                e.value *= scale[i] * scale[e.column];
    }
}

void TRadiationExchange::Pack()
{
    std::size_t total = 0;
    for (const auto& row : m_exchange)
        total += row.size();
    // Row i occupies the places from m_rowStart[i] up to m_rowStart[i + 1], so rows of 2, 0 and 3
    // entries give 0, 2, 2, 5. Columns and values are appended without clearing, so this must run
    // on empty arrays.
    m_rowStart.assign(1, 0);
    m_column.reserve(total);
    m_value.reserve(total);
    for (auto& row : m_exchange)
    {
        for (const TEntry& e : row)
        {
            m_column.push_back(e.column);
            m_value.push_back(static_cast<float>(e.value));
        }
        m_rowStart.push_back(m_column.size());
        // Swapping with an empty vector frees the row's memory, which clear() would keep, so the
        // two forms are not both held in full.
        std::vector<TEntry>().swap(row);
    }
    m_exchange.clear();
}

// Stored is area times factor, so the area of i is divided out. The row is searched from its
// start, and a pair without an entry, because it is blocked or does not face each other, gives 0.
double TRadiationExchange::ViewFactor(std::size_t i, std::size_t j) const
{
    for (std::size_t e = m_rowStart[i]; e < m_rowStart[i + 1]; ++e)
        if (m_column[e] == j)
            return m_value[e] / m_surfaces[i].area;
    return 0.0;
}

// Solves (inner + heatTransfer) Ts + emissivity sigma Ts^4 = inner Tcell + heatTransfer Toutside +
// emissivity G + flux for the wall's own temperature Ts. Whatever conduction from the air, the
// outside, radiation and the flux bring in leaves by the same paths.
double WallSurfaceTemperature(double inner, double heatTransfer, double emissivity,
                              double cellTemperature, double outside, double irradiation,
                              double flux)
{
    const double g = inner + heatTransfer;
    const double right =
        inner * cellTemperature + heatTransfer * outside + emissivity * irradiation + flux;
    const double radiating = emissivity * kStefanBoltzmann;
    // Without radiation the balance is linear: 10 and 10 for the coefficients, a cell at 300 and
    // an outside at 280 give 290. A wall tied to nothing at all takes its cell's temperature.
    if (!(radiating > 0.0))
        return g > 0.0 ? right / g : cellTemperature;
    // Only radiation is left to carry the heat off, so the fourth root gives the answer directly.
    if (!(g > 0.0))
        return std::pow(std::max(right, 0.0) / radiating, 0.25);
    // The left side rises and bends upwards: Newton's steps from a start above the root come
    // down onto it without overshooting.
    double ts = std::max({right / g, std::pow(std::max(right, 0.0) / radiating, 0.25), 0.0});
    for (int step = 0; step < 100; ++step)
    {
        const double t3 = ts * ts * ts;
        const double f = g * ts + radiating * t3 * ts - right;
        const double next = ts - f / (g + 4.0 * radiating * t3);
        // Tested against the old value before it is overwritten. The limit is relative above 1 and
        // absolute below it, so it does not shrink to nothing near zero.
        const bool done = std::fabs(next - ts) <= 1e-10 * std::max(ts, 1.0);
        ts = next;
        if (done)
            break;
    }
    return ts;
}

// Solves the radiosities for the cell temperatures `t` and returns the net heat as a linear
// source: heat - centre * (T - ambient) gives exactly the present net at T = t and falls as T
// rises. Irradiation and radiosity are kept between calls, so the result depends on earlier calls
// as well as on `t`.
void TRadiationExchange::Update(const std::vector<double>& t, double ambient,
                                std::vector<double>& heat, std::vector<double>& centre,
                                const std::function<double(std::size_t, int)>& conductivity)
{
    const std::size_t count = m_surfaces.size();
    heat.assign(t.size(), 0.0);
    centre.assign(t.size(), 0.0);
    // Black emission per area. A temperature below zero is taken as zero, since its fourth power
    // would otherwise count as a warm surface.
    const auto power = [](double temperature)
    {
        const double k = std::max(temperature, 0.0);
        return kStefanBoltzmann * k * k * k * k;
    };
    // The walls' conductances from their air cells, and what they give off at the
    // irradiation `g`: each cell's share at its wall's own temperature.
    for (TSurface& s : m_surfaces)
        if (s.wall.on)
            for (std::size_t c = 0; c < s.cells.size(); ++c)
            {
                const std::size_t cell = s.cells[c].first;
                // The caller's conductivity is used if one is given, else the material's at the
                // cell's temperature. Divided by the half cell width it becomes a conductance from
                // the cell centre to the wall: 0.025 over 0.005 gives 5.
                const double k =
                    conductivity
                        ? conductivity(cell, s.rectangle.axis)
                        : m_model.MaterialOf(cell).conductivity[s.rectangle.axis].At(t[cell]);
                s.wall.inner[c] = k > 0.0 && s.wall.halfWidth > 0.0 ? k / s.wall.halfWidth : 0.0;
            }
    // Besides returning the emission, this stores each cell's wall temperature in wall.surface, so
    // those values belong to the irradiation passed in last. The result does not include the
    // emissivity; the callers multiply by it.
    const auto wallEmission = [&](TSurface& s, double g)
    {
        double e = 0.0;
        for (std::size_t c = 0; c < s.cells.size(); ++c)
        {
            const auto [cell, share] = s.cells[c];
            const double ts =
                WallSurfaceTemperature(s.wall.inner[c], s.wall.heatTransfer, s.emissivity, t[cell],
                                       s.wall.outside, g, s.wall.flux);
            s.wall.surface[c] = ts;
            e += share * power(ts);
        }
        return e;
    };
    double largest = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        TSurface& s = m_surfaces[i];
        double e = 0.0;
        if (!std::isnan(s.fixedTemperature))
            e = power(s.fixedTemperature);
        else if (s.wall.on)
            e = wallEmission(s, m_started ? m_irradiation[i] : power(ambient));
        else
            for (const auto& [cell, share] : s.cells)
                e += share * power(t[cell]);
        m_emission[i] = e;
        largest = std::max(largest, e);
    }
    // Only the first update starts from the emissions; later ones go on from the last radiosities,
    // which are usually close to the answer.
    if (!m_started)
        m_radiosity = m_emission;
    // Gauss-Seidel on J = eps E + (1 - eps) G, G_i = sum_j A_i F_ij J_j / A_i, to the end at
    // every update, from the last radiosities: a single sweep per assembly leaves the
    // irradiation lagging the emission by a share that shrinks only by the reflectance each
    // outer iteration, which in a nearly closed enclosure of low emissivity keeps the
    // temperatures creeping long after everything else has settled. A wall of its own
    // temperature gives off as its balance with the irradiation of the sweep says.
    std::vector<double> irradiation(count, 0.0);
    const int sweeps = 1000;
    for (int sweep = 0; sweep < sweeps; ++sweep)
    {
        double change = 0.0;
        for (std::size_t i = 0; i < count; ++i)
        {
            TSurface& s = m_surfaces[i];
            double g = 0.0;
            // The stored values contain the area of i, so the sum is the power arriving and the
            // division below makes it a flux. Radiosities already renewed in this sweep are used
            // at once.
            for (std::size_t e = m_rowStart[i]; e < m_rowStart[i + 1]; ++e)
                g += m_value[e] * m_radiosity[m_column[e]];
            g /= s.area;
            irradiation[i] = g;
            if (s.wall.on && s.emissivity > 0.0)
                m_emission[i] = wallEmission(s, g);
            // For an emissivity of 0.8, an emission of 500 and an irradiation of 400 this gives
            // 400 + 80 = 480.
            const double j = s.emissivity * m_emission[i] + (1.0 - s.emissivity) * g;
            change = std::max(change, std::fabs(j - m_radiosity[i]));
            m_radiosity[i] = j;
        }
        // Measured against the largest emission found above, so the test does not depend on the
        // temperature level.
        if (change <= 1e-12 * largest)
            break;
    }
    // The lower limit keeps the irradiation moving even for a setting of 0. At 0.5 a kept value of
    // 400 and a new one of 500 give 450; the first update takes the new value in full because
    // there is nothing to blend with.
    const double relax = std::clamp(m_model.radiation.relaxation, 0.01, 1.0);
    for (std::size_t i = 0; i < count; ++i)
        m_irradiation[i] = m_started
                               ? m_irradiation[i] + relax * (irradiation[i] - m_irradiation[i])
                               : irradiation[i];
    // Set only after the loop above, which still has to tell the first update from the later ones.
    m_started = true;
    // Each cell gives off eps sigma T^4 and takes up eps G over its share of the area.
    for (std::size_t i = 0; i < count; ++i)
    {
        TSurface& s = m_surfaces[i];
        // A surface of fixed temperature lists no cells, and one of emissivity 0 has no net
        // exchange, so neither adds a source.
        if (!std::isnan(s.fixedTemperature) || s.emissivity <= 0.0)
            continue;
        if (s.wall.on)
        {
            // The wall's temperatures of the irradiation kept; its air cell takes its share
            // of the net, which falls as the cell warms the wall: d Ts / d Tp = G_in / (G_in
            // + h + 4 eps sigma Ts^3).
            m_emission[i] = wallEmission(s, m_irradiation[i]);
            for (std::size_t c = 0; c < s.cells.size(); ++c)
            {
                const auto [cell, share] = s.cells[c];
                const double inner = s.wall.inner[c], sum = inner + s.wall.heatTransfer;
                // The part of the wall's net radiation that reaches the air, the rest going
                // outside: conductances of 5 inwards and 15 outwards give 0.25. A wall with no
                // path at all hands everything to its cell.
                const double into = sum > 0.0 ? inner / sum : 1.0;
                const double area = share * s.area * s.emissivity;
                const double ts = s.wall.surface[c];
                const double radiating = 4.0 * s.emissivity * kStefanBoltzmann * ts * ts * ts;
                const double follows = sum + radiating > 0.0 ? inner / (sum + radiating) : 0.0;
                // The change of the emitted heat with the cell's temperature, through the wall's
                // fourth power and the share by which the wall follows the cell. It is not
                // negative for wall temperatures of zero and above.
                const double slope = into * area * 4.0 * kStefanBoltzmann * ts * ts * ts * follows;
                centre[cell] += slope;
                heat[cell] +=
                    into * area * (m_irradiation[i] - power(ts)) + slope * (t[cell] - ambient);
            }
            continue;
        }
        for (const auto& [cell, share] : s.cells)
        {
            const double area = share * s.area * s.emissivity;
            const double k = std::max(t[cell], 0.0);
            // The derivative of the emitted heat, 4 eps A sigma T^3, which is never negative. The
            // same term enters `heat` times (t - ambient), so it cancels at the present
            // temperature and only damps the change from it.
            const double slope = 4.0 * area * kStefanBoltzmann * k * k * k;
            centre[cell] += slope;
            heat[cell] += -area * (power(t[cell]) - m_irradiation[i]) + slope * (t[cell] - ambient);
        }
    }
}

// Net heat given off by the surface in the state of the last Update, negative where it takes up
// more than it emits. It is 0 before the first Update. A surface of fixed temperature has a value
// here too, although no cell receives it.
double TRadiationExchange::SurfaceHeat(std::size_t i) const
{
    const TSurface& s = m_surfaces[i];
    return s.area * s.emissivity * (m_emission[i] - m_irradiation[i]);
}

// Layout: a 4-byte tag, the key, the number of rows, then for each row its entry count and its
// entries. Column and value are written one by one, so no padding gets in and an entry takes 12
// bytes; a row of 3 takes 4 + 36 = 40. Numbers are in the machine's own byte order.
// ReadViewFactorBytes must follow any change.
std::string ViewFactorBytes(std::uint64_t key,
                            const std::vector<std::vector<TRadiationExchange::TEntry>>& rows)
{
    std::string out = "SVF1";
    const auto put = [&](const void* data, std::size_t size)
    { out.append(static_cast<const char*>(data), size); };
    const std::uint64_t count = rows.size();
    put(&key, sizeof key);
    put(&count, sizeof count);
    for (const auto& row : rows)
    {
        const std::uint32_t n = static_cast<std::uint32_t>(row.size());
        put(&n, sizeof n);
        for (const auto& e : row)
        {
            put(&e.column, sizeof e.column);
            put(&e.value, sizeof e.value);
        }
    }
    return out;
}

// Accepts the bytes only if they are whole and match this key and number of surfaces. `rows` is
// assigned at the very end, so a refusal leaves it as it was and the caller can compute the
// factors afresh.
bool ReadViewFactorBytes(const std::string& bytes, std::uint64_t key, std::size_t count,
                         std::vector<std::vector<TRadiationExchange::TEntry>>& rows)
{
    std::size_t at = 0;
    const auto get = [&](void* data, std::size_t size)
    {
        // `at` never passes the end, so the subtraction cannot wrap round.
        if (bytes.size() - at < size)
            return false;
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        return true;
    };
    char magic[4];
    std::uint64_t fileKey = 0, fileCount = 0;
    if (bytes.size() < 4 || !get(magic, 4) || std::memcmp(magic, "SVF1", 4) != 0 ||
        !get(&fileKey, sizeof fileKey) || !get(&fileCount, sizeof fileCount) || fileKey != key ||
        fileCount != count)
        return false;
    std::vector<std::vector<TRadiationExchange::TEntry>> read(count);
    constexpr std::size_t kEntry = sizeof(std::uint32_t) + sizeof(double);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t n = 0;
        // Checks the count against the bytes that are left before anything is allocated: with 24
        // bytes remaining a row can have at most 2 entries. A damaged count thus cannot ask for a
        // huge vector.
        if (!get(&n, sizeof n) || (bytes.size() - at) / kEntry < n)
            return false;
        read[i].resize(n);
        for (auto& e : read[i])
        {
            // Columns are later used as indices into the surfaces without a further test, so one
            // out of range has to be refused here, as are values that are negative or not finite.
            if (!get(&e.column, sizeof e.column) || !get(&e.value, sizeof e.value) ||
                e.column >= count || !std::isfinite(e.value) || e.value < 0.0)
                return false;
        }
    }
    // Bytes left over mean that the contents do not have the expected layout, so they are refused
    // as well.
    if (at != bytes.size())
        return false;
    rows = std::move(read);
    return true;
}

bool TRadiationExchange::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    return ReadViewFactorBytes(text.str(), m_key, m_surfaces.size(), m_exchange);
}

void TRadiationExchange::WriteFile(const std::string& path) const
{
    // Written under a temporary name and renamed: a run that stops halfway leaves the old
    // file or none, never half of one.
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename below. Failing to open or write is
        // not reported: the factors are in memory, and the run goes on without a stored file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        const std::string bytes = ViewFactorBytes(m_key, m_exchange);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            out.close();
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
}

// Counts the pairs that see each other by testing each ray against each box, without the grid walk
// or the contour integral. Pairs are ordered, so two surfaces that see each other count twice if
// both rows are visited. The cost grows with rows, surfaces and boxes, and `firstRow` and
// `rowStep` limit it to a sample of rows.
std::size_t TRadiationExchange::BruteForcePairs(const std::vector<TSurface>& surfaces,
                                                const std::vector<std::array<double, 6>>& boxes,
                                                std::size_t firstRow, std::size_t rowStep)
{
    std::size_t seen = 0;
    // A step of 0 is taken as 1, as the loop would not end otherwise.
    for (std::size_t i = firstRow; i < surfaces.size(); i += std::max<std::size_t>(rowStep, 1))
        for (std::size_t j = 0; j < surfaces.size(); ++j)
        {
            if (i == j)
                continue;
            const std::vector<TVector> a = SamplePoints(surfaces[i].rectangle, 2, 1e-7);
            const std::vector<TVector> b = SamplePoints(surfaces[j].rectangle, 2, 1e-7);
            int clear = 0;
            double factor = 0.0; // the point kernel cos cos / (pi r^2) over the clear rays
            const TVector ni = Normal(surfaces[i].rectangle), nj = Normal(surfaces[j].rectangle);
            for (const TVector& p : a)
                for (const TVector& q : b)
                {
                    const TVector d = Minus(q, p);
                    const double r2 = Dot(d, d);
                    // d is not normalised, so each dot product holds a factor r, and the two
                    // together need r^4 below. Facing points 2 apart give 2 * 2 / (pi * 16), which
                    // is 1 / (pi * 2^2). Taking the larger of 0 and each cosine drops points
                    // behind either surface.
                    const double kernel = r2 > 0.0
                                              ? std::max(Dot(ni, d), 0.0) *
                                                    std::max(-Dot(nj, d), 0.0) / (kPi * r2 * r2)
                                              : 0.0;
                    bool blocked = false;
                    for (const auto& box : boxes)
                    {
                        // Slab test of the segment against the box.
                        double t0 = 0.0, t1 = 1.0;
                        for (int axis = 0; axis < 3 && t0 <= t1; ++axis)
                        {
                            const double d = q[axis] - p[axis];
                            // The segment runs parallel to this pair of box faces: it is either
                            // between them, which sets no limit, or outside or on them, and then
                            // t1 = -1 ends the test as a miss.
                            if (std::fabs(d) < 1e-300)
                            {
                                if (p[axis] <= box[axis] || p[axis] >= box[axis + 3])
                                    t1 = -1.0;
                                continue;
                            }
                            double ta = (box[axis] - p[axis]) / d,
                                   tb = (box[axis + 3] - p[axis]) / d;
                            if (ta > tb)
                                std::swap(ta, tb);
                            t0 = std::max(t0, ta);
                            t1 = std::min(t1, tb);
                        }
                        // t0 to t1 is the part of the segment inside the box: from 0 to 4, a box
                        // from 1 to 2 gives 0.25 to 0.5. The strict comparison lets a ray that
                        // merely touches an edge or corner pass.
                        if (t0 < t1)
                        {
                            blocked = true;
                            break;
                        }
                    }
                    clear += blocked ? 0 : 1;
                    // Each of the 4 points on j stands for a quarter of its area, and the mean
                    // over the 4 points on i divides by 4 again, hence 16.
                    factor += blocked ? 0.0 : kernel * surfaces[j].area / 16.0;
                }
            // A clear ray alone is not enough: the factor must be positive too, so pairs whose
            // clear rays run behind either surface are not counted.
            seen += clear > 0 && factor > 0.0 ? 1 : 0;
        }
    return seen;
}

} // namespace solver
