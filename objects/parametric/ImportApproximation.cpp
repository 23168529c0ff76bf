// The grid lines and block approximation of an imported body. Threads: the ray casting runs
// one worker per axis joined by a barrier; the cell marking is an OpenMP loop; the three run
// merges run one thread per axis, each collecting its refinement lines on its own until the
// join. Progress goes through the caller's reporter from the calling thread only.
#include "objects/parametric/ImportApproximation.h"

#include "document/IProgressRunner.h"

#include "foundation/TMeshBoxTree.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include "platform/CStringTable.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace
{
constexpr unsigned int kCreatingGridText = 1798;
constexpr unsigned int kProcessingText = 1752;
// ApproximateByBlocks treats given lines closer together than this as one. The refinement passes
// that follow use the step of the axis instead.
constexpr double kLineTolerance = 1e-6;
// How far apart the ends of two open edges may lie and still be joined by CloseHoles. Welding
// compares coordinates exactly, so small cracks between triangles are bridged there and not in the
// weld.
constexpr double kHoleTolerance = 2e-5;

/// The other two axes of a ray along axis a, in the order (1, 2), (2, 0), (0, 1).
constexpr int kU[3] = {1, 2, 0};
constexpr int kV[3] = {2, 0, 1};

// The format must hold one integer placeholder, since `percent` is the sole argument; a literal
// percent sign is written as two.
CString Percent(const CString& format, int percent)
{
    CString text;
    text.Format(format.GetString(), percent);
    return text;
}

// Without a reporter there is nobody to ask, so the work runs to its end.
bool StopRequested(const TApproxProgress& progress)
{
    return progress.reporter && progress.reporter->IsStopRequested();
}

void Report(const TApproxProgress& progress, const CString& text, int position)
{
    if (progress.reporter && !progress.reporter->IsStopRequested())
        progress.reporter->ReportProgress(text, position);
}

/// Runs the workers on their own threads while the calling thread forwards the percentage
/// they publish; returns once all have ended.
template <typename Worker>
void RunWorkers(int count, const Worker& worker, const std::atomic<int>& percent,
                const std::function<void(int)>& report)
{
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    // Starts at the full count before the first thread exists. Counting up from inside the threads
    // would let the loop below see 0 and leave before the workers had begun.
    std::atomic<int> running{count};
    for (int t = 0; t < count; ++t)
        threads.emplace_back(
            [&, t]
            {
                worker(t);
                running.fetch_sub(1);
            });
    int sent = -1;
    while (running.load() > 0)
    {
        // Just rising percentages are passed on, so the display does not step back. The callers in
        // this document also look for a stop request inside `report`, so that check runs when the
        // percentage has grown.
        const int p = percent.load();
        if (p > sent)
        {
            report(p);
            sent = p;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::thread& thread : threads)
        thread.join();
    // A worker can publish its last value between the final poll and its end, so the percentage is
    // read once more after the join.
    const int p = percent.load();
    if (p > sent)
        report(p);
}

// The cross product of two sides is as long as the parallelogram they span; half of it is the
// triangle's area, whatever the order of the corners.
double TriangleArea(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    const TPoint3D n = CrossProduct(b - a, c - a);
    return 0.5 * std::sqrt(DotProduct(n, n));
}

/// One triangle as the rays see it: its normal, corners and plane offset d = -(n . p0),
/// computed once, and the box of its corners.
struct TTrianglePlane
{
    TPoint3D normal;
    TPoint3D points[3];
    double d = 0.0;
    TPoint3D min;
    TPoint3D max;
};

TTrianglePlane PlaneOf(const TImportTriangle& t)
{
    TTrianglePlane plane;
    plane.normal = t.normal;
    for (int c = 0; c < 3; ++c)
        plane.points[c] = t.points[c];
    // A point x of the plane then satisfies n . x + d = 0, which the ray casting solves for the
    // one coordinate it does not know.
    plane.d = -DotProduct(t.normal, t.points[0]);
    plane.min = plane.max = t.points[0];
    for (int c = 1; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
        {
            plane.min[k] = std::min(plane.min[k], t.points[c][k]);
            plane.max[k] = std::max(plane.max[k], t.points[c][k]);
        }
    return plane;
}

/// One axis's ray casting: the thin-part lines of axis a from rays through the cell centres
/// of the other two axes. Reads `lines` only.
std::vector<double> ApproximationGridWorker(const std::vector<TTrianglePlane>& planes,
                                            const TGridLines& lines, int a,
                                            const std::atomic<bool>& stop,
                                            std::atomic<int>* percent)
{
    const int u = kU[a];
    const int v = kV[a];
    // A copy of this axis's own lines, which grows as thin parts are found. The shared lines stay
    // as they are, because the other two workers read them for their cell centres at the same
    // time.
    std::vector<double> L = lines[static_cast<std::size_t>(a)];
    const std::vector<double>& U = lines[static_cast<std::size_t>(u)];
    const std::vector<double>& V = lines[static_cast<std::size_t>(v)];
    std::vector<double> crossings;
    std::vector<unsigned char> flags;
    // A count of lines gives one cell fewer. With one line or none the result is 0 or -1, the
    // loops do not run and the lines come back as given.
    const int cellsU = static_cast<int>(U.size()) - 1;
    const int cellsV = static_cast<int>(V.size()) - 1;
    for (int i = 0; i < cellsU && !stop.load(std::memory_order_relaxed); ++i)
    {
        for (int j = 0; j < cellsV; ++j)
        {
            TPoint3D P;
            P[u] = 0.5 * (U[static_cast<std::size_t>(i)] + U[static_cast<std::size_t>(i) + 1]);
            P[v] = 0.5 * (V[static_cast<std::size_t>(j)] + V[static_cast<std::size_t>(j) + 1]);
            crossings.clear();
            flags.clear();
            for (const TTrianglePlane& tri : planes)
            {
                // The ray is endless along a, so the box is compared on the other two axes alone.
                // This cheap test discards most far-off triangles before the plane and area
                // calculations.
                if (P[u] < tri.min[u] || P[u] > tri.max[u] || P[v] < tri.min[v] ||
                    P[v] > tri.max[v])
                    continue;
                const TPoint3D& n = tri.normal;
                // A face almost parallel to the ray has no well-defined crossing, and dividing by
                // its tiny normal component would throw the point far away.
                if (!(std::fabs(n[a]) > 1e-6))
                    continue;
                // Solves n . P + d = 0 for the coordinate along the ray. With a = 2, normal (0, 0,
                // 1) and a corner at z = 5, d is -5 and P[2] becomes 5.
                P[a] = -(n[u] * P[u] + n[v] * P[v] + tri.d) / n[a];
                if (!TriangleContainsPoint(tri.points[0], tri.points[1], tri.points[2], P))
                    continue;
                std::size_t at = 0;
                bool near = false;
                for (; at < crossings.size(); ++at)
                {
                    // A ray through an edge shared by two triangles meets both at the same place.
                    // Counting that crossing twice would shift the pairs formed below, so one
                    // within 1e-6 of a known crossing is dropped, and the triangle that came first
                    // decides the flag.
                    if (std::fabs(crossings[at] - P[a]) <= 1e-6)
                    {
                        near = true;
                        break;
                    }
                }
                if (near)
                    continue;
                // The crossings stay ascending, and the flag goes in at the same index so that
                // both lists remain parallel. A flag of 1 means that the normal points against the
                // ray, which is an entry into the body when normals face outwards.
                at = static_cast<std::size_t>(
                    std::upper_bound(crossings.begin(), crossings.end(), P[a]) -
                    crossings.begin());
                crossings.insert(crossings.begin() + static_cast<std::ptrdiff_t>(at), P[a]);
                flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(at),
                             n[a] < 0.0 ? 1 : 0);
            }
            // Rounds down to an even count, so 5 crossings give 4. A last crossing without a
            // partner starts no pair, though the search below may still pick it as a second end.
            const std::size_t even = crossings.size() & ~std::size_t(1);
            // Pairing: an entering pair takes the next leaving crossing as its second end.
            for (std::size_t k = 0; k + 1 < even; k += 2)
            {
                if (flags[k] != 1 || flags[k + 1] != 1)
                    continue;
                // Example: crossings 1, 2, 3, 4 with flags 1, 1, 0, 0. For k = 0 the first 0 is at
                // m = 2, so the values become 1, 3, 2, 4 and the flags 1, 0, 1, 0. The pairs are
                // then (1, 3) and (2, 4), as for two overlapping solids. From here on the list
                // need not be ascending.
                for (std::size_t m = k + 2; m < crossings.size(); ++m)
                {
                    if (flags[m] == 0)
                    {
                        std::swap(crossings[k + 1], crossings[m]);
                        flags[m] = 1;
                        flags[k + 1] = 0;
                        break;
                    }
                }
            }
            // Thin parts: a cell wider than the solid (or gap) between a pair gets lines
            // as far apart as that thickness.
            for (std::size_t k = 0; k + 1 < even; k += 2)
            {
                // Two crossings in the same direction bound neither a solid nor a gap, so their
                // distance says nothing about thickness. Both mixed orders count: 1 then 0 is
                // material, 0 then 1 is the space between.
                if (flags[k] == flags[k + 1])
                    continue;
                const double lo = crossings[k];
                const double hi = crossings[k + 1];
                const double mid = 0.5 * (lo + hi);
                const double g = hi - lo;
                for (std::size_t c = 0; c + 1 < L.size(); ++c)
                {
                    if (!(L[c] <= mid && mid <= L[c + 1]))
                        continue;
                    const double w = L[c + 1] - L[c];
                    if (w > g && g > 0.0)
                    {
                        // Example: a cell 10 wide around a part 3 thick gives q = 3, so three
                        // lines at 2.5, 5 and 7.5 from the cell's start. The n + 1 pieces come out
                        // narrower than the part, since n + 1 exceeds w / g. The limit of 1e6
                        // keeps an extremely thin part from flooding the axis with lines.
                        const double q = std::floor(w / g);
                        if (std::isfinite(q) && q >= 1.0 && q < 1e6)
                        {
                            const int n = static_cast<int>(q);
                            std::vector<double> added;
                            added.reserve(static_cast<std::size_t>(n));
                            for (int m = 1; m <= n; ++m)
                                added.push_back(L[c] + m * w / (n + 1));
                            L.insert(L.begin() + static_cast<std::ptrdiff_t>(c) + 1,
                                     added.begin(), added.end());
                        }
                    }
                    // One cell per pair is split, the first that holds the midpoint. Because L
                    // keeps the new lines, a later ray through the same plate usually finds cells
                    // already narrow enough and adds nothing.
                    break;
                }
            }
        }
        if (percent)
        {
            const int N = std::max<int>(1, static_cast<int>(L.size()));
            percent->store(std::min(100, (i + 1) * 100 / N));
        }
    }
    return L;
}

/// The body as a closed mesh: corners welded where they coincide exactly, holes of four or
/// more corners filled.
struct TWeldedBody
{
    std::vector<TPoint3D> points;
    std::vector<std::array<int, 3>> faces;
};

TWeldedBody WeldTriangles(const std::vector<TImportTriangle>& triangles)
{
    TWeldedBody body;
    std::map<std::tuple<double, double, double>, int> index;
    for (const TImportTriangle& t : triangles)
    {
        std::array<int, 3> face{};
        for (int c = 0; c < 3; ++c)
        {
            const TPoint3D& p = t.points[c];
            // The index offered is the one the point would get if it were new; for coordinates
            // already in the map, emplace keeps the old entry and returns its index. NaN would
            // break the ordering of the map, and ApproximateBody rejects such bodies before they
            // get here.
            const auto [it, added] = index.emplace(std::make_tuple(p.x, p.y, p.z),
                                                   static_cast<int>(body.points.size()));
            if (added)
                body.points.push_back(p);
            face[static_cast<std::size_t>(c)] = it->second;
        }
        // A triangle with two corners welded into one has no area and would add an edge from a
        // point to itself, which would then be counted as open.
        if (face[0] != face[1] && face[1] != face[2] && face[0] != face[2])
            body.faces.push_back(face);
    }
    return body;
}

/// Closes the loops of open edges (edges without exactly two faces) by strips of triangles
/// taken alternately from both ends of each loop; loops of three corners stay open.
void CloseHoles(TWeldedBody& body)
{
    std::map<std::pair<int, int>, int> faceCount;
    for (const auto& f : body.faces)
        for (int e = 0; e < 3; ++e)
        {
            int a = f[static_cast<std::size_t>(e)];
            int b = f[static_cast<std::size_t>((e + 1) % 3)];
            // The smaller index goes first, so the two faces at an edge count under the same key
            // although they normally run along it in opposite directions.
            if (a > b)
                std::swap(a, b);
            ++faceCount[{a, b}];
        }
    std::vector<std::pair<int, int>> open;
    // A count of 1 is the rim of a hole. Edges shared by three or more faces are taken as open
    // too, so they can become part of a loop.
    for (const auto& [edge, count] : faceCount)
        if (count != 2)
            open.push_back(edge);
    std::vector<bool> used(open.size(), false);
    auto near = [&](int a, int b)
    {
        return TPoint3D::IsNear(body.points[static_cast<std::size_t>(a)],
                                body.points[static_cast<std::size_t>(b)], kHoleTolerance);
    };
    for (std::size_t start = 0; start < open.size(); ++start)
    {
        if (used[start])
            continue;
        used[start] = true;
        // The loop grows from its tail: the first unused open edge with an end near the tail is
        // taken, whichever way round it is stored, and its far end becomes the new tail. Used
        // edges are not offered again, so the search ends even when the chain does not close.
        std::vector<int> loop{open[start].first, open[start].second};
        bool closed = false;
        while (!closed)
        {
            const int end = loop.back();
            bool extended = false;
            for (std::size_t e = 0; e < open.size(); ++e)
            {
                if (used[e])
                    continue;
                int other = -1;
                if (near(open[e].first, end))
                    other = open[e].second;
                else if (near(open[e].second, end))
                    other = open[e].first;
                if (other < 0)
                    continue;
                used[e] = true;
                loop.push_back(other);
                extended = true;
                // The loop counts as closed when the new tail lies near the first point. The
                // comparison is by position, so the two may be different welded points.
                closed = near(other, loop.front());
                break;
            }
            if (!extended)
                break;
        }
        // A chain that ran out of edges is given up without faces. Its edges stay marked as used,
        // so no later loop starts from them or passes through them.
        if (!closed)
            continue;
        loop.pop_back(); // the closing point repeats the first
        const int n = static_cast<int>(loop.size());
        if (n < 4)
            continue;
        auto at = [&](int i) { return body.points[static_cast<std::size_t>(loop[static_cast<std::size_t>(i)])]; };
        int lo = 0;
        int hi = n - 1;
        bool fromLow = true;
        // Example with 5 corners: (0, 1, 4) moves lo to 1, (1, 3, 4) moves hi to 3, (1, 2, 3)
        // moves lo to 2, and the loop ends. That gives n - 2 triangles. Working from both ends
        // avoids a fan in which all triangles share one corner.
        while (hi - lo >= 2)
        {
            std::array<int, 3> idx{};
            if (fromLow)
            {
                idx = {lo, lo + 1, hi};
                ++lo;
            }
            else
            {
                idx = {lo, hi - 1, hi};
                --hi;
            }
            fromLow = !fromLow;
            const TPoint3D a = at(idx[0]);
            const TPoint3D b = at(idx[1]);
            const TPoint3D c = at(idx[2]);
            const auto length = [](const TPoint3D& p, const TPoint3D& q)
            { return std::sqrt(DotProduct(p - q, p - q)); };
            // A triangle with two coinciding corners is left out. lo or hi has already moved by
            // then, so the strip goes on with the next corner.
            if (length(a, b) <= 1e-10 || length(b, c) <= 1e-10 || length(c, a) <= 1e-10)
                continue;
            body.faces.push_back({loop[static_cast<std::size_t>(idx[0])],
                                  loop[static_cast<std::size_t>(idx[1])],
                                  loop[static_cast<std::size_t>(idx[2])]});
        }
    }
}

} // namespace

TBodyMesh::TBodyMesh() = default;
TBodyMesh::TBodyMesh(TBodyMesh&&) noexcept = default;
TBodyMesh& TBodyMesh::operator=(TBodyMesh&&) noexcept = default;
TBodyMesh::~TBodyMesh() = default;

TBodyMesh BuildBodyMesh(const std::vector<TImportTriangle>& triangles)
{
    TWeldedBody body = WeldTriangles(triangles);
    CloseHoles(body);
    TBodyMesh result;
    // There is one box per face in the order of `body.faces`, with the faces that fill holes
    // included. MarkInsideCells needs them all: a face missing here could change the answer of the
    // inside test without any cell near it being tested again.
    result.faceBoxes.reserve(body.faces.size());
    for (const auto& f : body.faces)
    {
        TBodyMesh::TFaceBox box;
        box.min = box.max = body.points[static_cast<std::size_t>(f[0])];
        for (int c = 1; c < 3; ++c)
        {
            const TPoint3D& p = body.points[static_cast<std::size_t>(f[static_cast<std::size_t>(c)])];
            for (int k = 0; k < 3; ++k)
            {
                box.min[k] = std::min(box.min[k], p[k]);
                box.max[k] = std::max(box.max[k], p[k]);
            }
        }
        result.faceBoxes.push_back(box);
    }
    TTriMesh mesh;
    std::vector<TMeshVertex*> vertices;
    vertices.reserve(body.points.size());
    // Vertices used by no face are never handed to the mesh: free them here.
    std::vector<std::unique_ptr<TMeshVertex>> owned;
    for (const TPoint3D& p : body.points)
    {
        owned.push_back(std::make_unique<TMeshVertex>(p));
        vertices.push_back(owned.back().get());
    }
    std::vector<bool> inMesh(vertices.size(), false);
    std::vector<TMeshVertex*> corners;
    corners.reserve(body.faces.size() * 3);
    for (const auto& f : body.faces)
        for (int c : f)
        {
            corners.push_back(vertices[static_cast<std::size_t>(c)]);
            inMesh[static_cast<std::size_t>(c)] = true;
        }
    for (std::size_t v = 0; v < owned.size(); ++v)
        if (inMesh[v])
            (void)owned[v].release();
    // The corners go in flat, three in a row per face. Faces that meet at a welded point pass the
    // same pointer, so the mesh knows them as neighbours.
    mesh.AddTriangles(corners);
    result.tree = std::make_unique<TMeshBoxTree>(mesh);
    return result;
}

std::unique_ptr<TMeshBoxTree> BuildMeshFromTriangles(const std::vector<TImportTriangle>& triangles)
{
    return BuildBodyMesh(triangles).tree;
}

namespace
{
/// The index of the first value in the ascending centres that is not below x.
int FirstNotBelow(const std::vector<double>& centres, double x)
{
    return static_cast<int>(std::lower_bound(centres.begin(), centres.end(), x) -
                            centres.begin());
}

/// The index of the first value in the ascending centres that lies above x.
int FirstAbove(const std::vector<double>& centres, double x)
{
    return static_cast<int>(std::upper_bound(centres.begin(), centres.end(), x) -
                            centres.begin());
}

std::vector<double> CellCentres(const std::vector<double>& lines)
{
    std::vector<double> centres;
    if (lines.size() > 1)
        centres.reserve(lines.size() - 1);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        centres.push_back(0.5 * (lines[i] + lines[i + 1]));
    return centres;
}
} // namespace

// Fills one byte per cell, 1 when the cell's centre lies inside. The caller must supply nx * ny *
// nz bytes, with x running fastest, then y, then z. False means that `afterSlab` asked for a stop
// and the cells are incomplete. With no mesh or no cells it returns true and leaves the bytes
// untouched.
bool MarkInsideCells(const TBodyMesh& body, const TGridLines& lines, int threads,
                     std::vector<unsigned char>& cells,
                     const std::function<bool(int done, int total)>& afterSlab)
{
    const std::vector<double> X = CellCentres(lines[0]);
    const std::vector<double> Y = CellCentres(lines[1]);
    const std::vector<double> Z = CellCentres(lines[2]);
    const int nx = static_cast<int>(X.size());
    const int ny = static_cast<int>(Y.size());
    const int nz = static_cast<int>(Z.size());
    if (!body.tree || nx == 0 || ny == 0 || nz == 0)
        return true;
    const TMeshBoxTree& tree = *body.tree;

    // The faces per z slab whose boxes reach the slab's centre plane.
    std::vector<std::vector<int>> slabFaces(static_cast<std::size_t>(nz));
    for (std::size_t f = 0; f < body.faceBoxes.size(); ++f)
    {
        const TBodyMesh::TFaceBox& box = body.faceBoxes[f];
        // The two searches give a half-open range that includes centres exactly on the box's
        // border. With centres 1, 2, 3 and a box from 1.5 to 2 the range is index 1 up to but not
        // including 2. A face that lies between two centres gets an empty range and reaches no
        // slab.
        const int last = FirstAbove(Z, box.max.z);
        for (int k = FirstNotBelow(Z, box.min.z); k < last; ++k)
            slabFaces[static_cast<std::size_t>(k)].push_back(static_cast<int>(f));
    }

    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    const int count = threads > 0 ? threads : omp_get_max_threads();
    // The inside test casts its ray along +x, so two centres of one row along x differ only by
    // the faces the ray meets between them; such a face reaches the segment between them with
    // its box. Where no face box does, the second centre has the first one's answer, and only
    // the centres next to the surface are tested. A stop skips the remaining slabs: no thread
    // leaves the loop early.
#pragma omp parallel num_threads(count)
    {
        // Declared inside the parallel region, so each thread has lists of its own and reuses
        // their storage from slab to slab.
        std::vector<std::vector<int>> rowFaces(static_cast<std::size_t>(ny));
        std::vector<unsigned char> dirty(static_cast<std::size_t>(nx), 0);
#pragma omp for schedule(dynamic)
        for (int k = 0; k < nz; ++k)
        {
            if (stop.load(std::memory_order_relaxed))
                continue;
            for (std::vector<int>& row : rowFaces)
                row.clear();
            for (const int f : slabFaces[static_cast<std::size_t>(k)])
            {
                const TBodyMesh::TFaceBox& box = body.faceBoxes[static_cast<std::size_t>(f)];
                const int last = FirstAbove(Y, box.max.y);
                for (int j = FirstNotBelow(Y, box.min.y); j < last; ++j)
                    rowFaces[static_cast<std::size_t>(j)].push_back(f);
            }
            for (int j = 0; j < ny; ++j)
            {
                // dirty[i]: a face box reaches the segment from centre i - 1 to centre i.
                std::fill(dirty.begin(), dirty.end(), 0);
                for (const int f : rowFaces[static_cast<std::size_t>(j)])
                {
                    const TBodyMesh::TFaceBox& box = body.faceBoxes[static_cast<std::size_t>(f)];
                    // Example: centres 1, 2, 3, 4 and a box from 2.2 to 2.6. Both searches give
                    // index 2, so dirty[2] is set, the step from centre 2 to centre 3. The upper
                    // end is included here, unlike in the slab and row ranges. Index 0 has no step
                    // before it, and a box past the last centre is cut back to nx - 1.
                    const int first = std::max(1, FirstNotBelow(X, box.min.x));
                    const int last = std::min(nx - 1, FirstAbove(X, box.max.x));
                    for (int i = first; i <= last; ++i)
                        dirty[static_cast<std::size_t>(i)] = 1;
                }
                // The start of this row in the flat array. A thread writes the rows of its own
                // slab k alone, so the threads need no lock on the cells.
                unsigned char* row = cells.data() + static_cast<std::size_t>(nx) *
                                                        (static_cast<std::size_t>(j) +
                                                         static_cast<std::size_t>(ny) *
                                                             static_cast<std::size_t>(k));
                const double cy = Y[static_cast<std::size_t>(j)];
                const double cz = Z[static_cast<std::size_t>(k)];
                // The first centre of a row has no predecessor to copy from, so it is tested
                // whatever the boxes say; the rest of the row builds on its answer.
                bool inside = tree.Contains(TPoint3D{X[0], cy, cz});
                row[0] = inside ? 1 : 0;
                for (int i = 1; i < nx; ++i)
                {
                    if (dirty[static_cast<std::size_t>(i)])
                        inside = tree.Contains(TPoint3D{X[static_cast<std::size_t>(i)], cy, cz});
                    row[i] = inside ? 1 : 0;
                }
            }
            // The counter covers the slabs of all threads, but the callback runs on thread 0,
            // which is the calling thread. A slab finished elsewhere shows up in the next call
            // from thread 0.
            const int finished = done.fetch_add(1) + 1;
            if (omp_get_thread_num() == 0 && afterSlab && !afterSlab(finished, nz))
                stop.store(true);
        }
    }
    return !stop.load();
}

namespace
{

/// The lines a merge thread adds during a pass, kept apart from the pass's lines.
struct TPendingLines
{
    std::array<std::vector<double>, 3> lines;
};

// The read-only view that the three merge threads share during a pass. It owns nothing: tree,
// lines, tolerances and cells must outlive the threads. `n` counts cells, which is one less than
// the lines of the axis.
struct TBlockContext
{
    const TMeshBoxTree* tree = nullptr;
    const TGridLines* lines = nullptr;
    const double* tolerances = nullptr;
    const unsigned char* cells = nullptr;
    int n[3] = {0, 0, 0};
};

bool HasLineNear(const std::vector<double>& lines, double x, double tolerance)
{
    // The lines must be ascending. The first line at or above x - tolerance is the sole candidate:
    // if it lies beyond x + tolerance, so do the ones after it.
    auto it = std::lower_bound(lines.begin(), lines.end(), x - tolerance);
    return it != lines.end() && *it <= x + tolerance;
}

/// The inside volume of a cell from eight samples at its quarter points; on each axis where
/// the samples disagree, a line at the cell's middle (unless one lies within the axis's
/// tolerance), which sets `refined`.
double SampleCell(const TBlockContext& c, TPendingLines& pending, const double lo[3],
                  const double hi[3], bool& refined)
{
    const TCellSamples samples = SampleCellPoints(*c.tree, lo, hi);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!samples.differs[axis])
            continue;
        const double x = 0.5 * (lo[axis] + hi[axis]);
        const double t = c.tolerances[axis];
        // This is what brings the passes to an end. The middle of a cell narrower than twice the
        // tolerance lies within the tolerance of the cell's own borders: with t = 0.01, a cell
        // 0.015 wide has its middle 0.0075 from them and is not split again.
        if (HasLineNear((*c.lines)[static_cast<std::size_t>(axis)], x, t))
            continue;
        // The new line goes to the thread's own list, because the other threads are reading the
        // pass's lines. `refined` is set just when the line was really added, not when an earlier
        // cell of this thread had already asked for it.
        if (InsertGridLine(pending.lines[static_cast<std::size_t>(axis)], x, t))
            refined = true;
    }
    // Eight samples stand for an eighth of the cell each: a 2 x 2 x 2 cell with 6 samples inside
    // counts as 8 * 6 / 8 = 6.
    return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]) * samples.inside / 8.0;
}

/// The inside volume of a run one cell wide across axis a: its end cells sampled, the cells
/// between counted full.
double RunVolume(const TBlockContext& c, TPendingLines& pending, int a, const TCellRun& run,
                 bool& refined)
{
    double lo[3];
    double hi[3];
    for (int k = 0; k < 3; ++k)
    {
        const std::vector<double>& L = (*c.lines)[static_cast<std::size_t>(k)];
        lo[k] = L[static_cast<std::size_t>(run.first[k])];
        // `last` is the index of the last cell in the run, so the upper border is the line one
        // further on.
        hi[k] = L[static_cast<std::size_t>(run.last[k]) + 1];
    }
    const std::vector<double>& A = (*c.lines)[static_cast<std::size_t>(a)];
    const double firstHi = A[static_cast<std::size_t>(run.first[a]) + 1];
    const double lastLo = A[static_cast<std::size_t>(run.last[a])];
    double cellLo[3] = {lo[0], lo[1], lo[2]};
    double cellHi[3] = {hi[0], hi[1], hi[2]};
    cellHi[a] = firstHi;
    double sum = SampleCell(c, pending, cellLo, cellHi, refined);
    // A run of one cell has been sampled already; without this test it would count twice.
    if (run.last[a] > run.first[a])
    {
        cellLo[a] = lastLo;
        cellHi[a] = hi[a];
        sum += SampleCell(c, pending, cellLo, cellHi, refined);
    }
    if (run.last[a] > run.first[a] + 1)
    {
        double full = lastLo - firstHi;
        for (int k = 0; k < 3; ++k)
            if (k != a)
                full *= hi[k] - lo[k];
        sum += full;
    }
    return sum;
}

// What one axis's thread produces in a pass. Each thread writes to a result of its own, so no lock
// is needed, and the results are read after the join.
struct TMergeResult
{
    double volume = 0.0;
    std::vector<TCellRun> runs;
    bool refined = false;
    TPendingLines pending;
};

/// The runs of marked cells along axis a, merged per slab and then over the slabs.
void MergeCellRuns(const TBlockContext& c, int a, TMergeResult& out, const std::atomic<bool>& stop,
                   std::atomic<int>* percent, int from, int span)
{
    // Outer, middle and scanned axes, and the per-slab and final merge axes.
    static constexpr int kOuter[3] = {2, 0, 1};
    static constexpr int kMiddle[3] = {1, 2, 0};
    static constexpr int kSlabMerge[3] = {1, 2, 0};
    // For axis 0 the slabs lie along z, the rows along y and the scan along x. The runs of a slab
    // are first joined along y into plates, and the plates then along z into blocks. The other two
    // axes follow by rotating the three roles.
    static constexpr int kFinalMerge[3] = {2, 0, 1};
    const int outer = kOuter[a];
    const int middle = kMiddle[a];
    const int nx = c.n[0];
    const int ny = c.n[1];
    auto cell = [&](const int idx[3])
    {
        return c.cells[static_cast<std::size_t>(idx[0]) +
                       static_cast<std::size_t>(nx) *
                           (static_cast<std::size_t>(idx[1]) +
                            static_cast<std::size_t>(ny) * static_cast<std::size_t>(idx[2]))];
    };
    out.volume = 0.0;
    out.runs.clear();
    const int N = c.n[outer];
    std::vector<TCellRun> slab;
    for (int o = 0; o < N; ++o)
    {
        if (stop.load(std::memory_order_relaxed))
            break;
        slab.clear();
        for (int m = 0; m < c.n[middle]; ++m)
        {
            int idx[3] = {0, 0, 0};
            idx[outer] = o;
            idx[middle] = m;
            int s = 0;
            while (s < c.n[a])
            {
                idx[a] = s;
                if (!cell(idx))
                {
                    ++s;
                    continue;
                }
                // Extends the run while the next cell is marked. Cells 0 1 1 0 1 give the runs 1
                // to 2 and 4 to 4.
                int e = s;
                while (e + 1 < c.n[a])
                {
                    idx[a] = e + 1;
                    if (!cell(idx))
                        break;
                    ++e;
                }
                TCellRun run;
                run.first[outer] = run.last[outer] = o;
                run.first[middle] = run.last[middle] = m;
                run.first[a] = s;
                run.last[a] = e;
                // The volume is taken while the run is still one cell wide. After merging, the end
                // cells of the single rows could no longer be told apart, and sampling needs them.
                out.volume += RunVolume(c, out.pending, a, run, out.refined);
                slab.push_back(run);
                s = e + 1;
            }
        }
        // Merging slab by slab keeps the lists short, and just the surviving runs move on, so the
        // final merge meets plates and not single rows.
        MergeRuns(kSlabMerge[a], slab);
        for (const TCellRun& run : slab)
            if (!run.merged)
                out.runs.push_back(run);
        if (percent)
            percent->store(from + static_cast<int>(span * static_cast<double>(o + 1) / N));
    }
    // Runs absorbed in this last merge stay in the list with `merged` set, so whoever reads the
    // result has to skip them.
    MergeRuns(kFinalMerge[a], out.runs);
}

/// What the three merge threads of a pass share: the pass's cells and lines, one result per
/// axis, the stop flag, and the percentage the reporting thread publishes.
struct TPassParams
{
    TBlockContext context;
    TMergeResult* merged = nullptr;
    const std::atomic<bool>* stop = nullptr;
    std::atomic<int>* percent = nullptr;
    int reportingAxis = 0;
    int from = 0;
    int span = 0;
};

/// The thread routine of one axis's merge.
void MergeThreadProc(const TPassParams& params, int axis)
{
    MergeCellRuns(params.context, axis, params.merged[axis], *params.stop,
                  axis == params.reportingAxis ? params.percent : nullptr, params.from,
                  params.span);
}

std::string ReadMemAvailable()
{
    std::ifstream in("/proc/meminfo");
    std::string line;
    // Returns the rest of the line behind the 13 characters of the label. Where the file or the
    // line does not exist, the text is empty and GetAvailableMemory answers 0.
    while (std::getline(in, line))
        if (line.rfind("MemAvailable:", 0) == 0)
            return line.substr(13);
    return {};
}
} // namespace

TCellSamples SampleCellPoints(const TMeshBoxTree& tree, const double lo[3], const double hi[3])
{
    // inside[a][b][c]: the sample at 1/4 (0) or 3/4 (1) of the cell on x, y and z.
    bool inside[2][2][2];
    TCellSamples samples;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int d = 0; d < 2; ++d)
            {
                const double f[3] = {a ? 0.75 : 0.25, b ? 0.75 : 0.25, d ? 0.75 : 0.25};
                TPoint3D p;
                // The samples lie a quarter of the way in from the borders: a cell from 0 to 4 is
                // sampled at 1 and 3 on that axis.
                for (int k = 0; k < 3; ++k)
                    p[k] = lo[k] + f[k] * (hi[k] - lo[k]);
                inside[a][b][d] = tree.Contains(p);
                samples.inside += inside[a][b][d] ? 1 : 0;
            }
    for (int axis = 0; axis < 3; ++axis)
        for (int u = 0; u < 2 && !samples.differs[axis]; ++u)
            for (int v = 0; v < 2 && !samples.differs[axis]; ++v)
            {
                // The pair of samples compared has the same place on the other two axes and
                // differs along `axis` alone. There are four such pairs per axis, and the first
                // one that disagrees settles it: the surface passes between them.
                const bool first = axis == 0 ? inside[0][u][v] : axis == 1 ? inside[u][0][v] : inside[u][v][0];
                const bool second = axis == 0 ? inside[1][u][v] : axis == 1 ? inside[u][1][v] : inside[u][v][1];
                samples.differs[axis] = first != second;
            }
    return samples;
}

// The free memory in bytes, from a figure in units of 1024 bytes. 0 means that it could not be
// read, which the approximation pass takes as no known limit and not as no memory.
std::uint64_t GetAvailableMemory()
{
    std::istringstream in(ReadMemAvailable());
    std::uint64_t kib = 0;
    if (!(in >> kib))
        return 0;
    return kib * 1024;
}

bool TriangleContainsPoint(const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2,
                           const TPoint3D& p)
{
    const double A = TriangleArea(p0, p1, p2);
    // Turns away triangles without area and NaN, and keeps the division by A below from meeting 0.
    if (!(A > 0.0))
        return false;
    // The point forms three triangles with the corners. For a point inside, their areas add up to
    // A; outside or off the plane they add up to more. With corners (0, 0), (2, 0), (0, 2) the
    // area is 2, while the point (2, 2) gives 2 + 2 + 2 = 6.
    const double A0 = TriangleArea(p, p1, p2);
    const double A1 = TriangleArea(p0, p, p2);
    const double A2 = TriangleArea(p0, p1, p);
    const double e = A * 1e-5;
    if (!(e > std::fabs(A0 + A1 + A2 - A) / A))
        return false;
    // One vanishing area means that the point lies on a side, which is accepted. Two mean that it
    // lies on a corner, which is refused.
    const int small = (A0 <= e ? 1 : 0) + (A1 <= e ? 1 : 0) + (A2 <= e ? 1 : 0);
    return small <= 1;
}

// Expects ascending lines and leaves them ascending. False means that a line within the tolerance
// already stands for x and nothing was added, which callers use to tell whether the grid has
// changed.
bool InsertGridLine(std::vector<double>& lines, double x, double tolerance)
{
    if (HasLineNear(lines, x, tolerance))
        return false;
    lines.insert(std::upper_bound(lines.begin(), lines.end(), x), x);
    return true;
}

void RefineLinesToStep(std::vector<double>& lines, double step)
{
    std::size_t i = 0;
    while (i + 1 < lines.size())
    {
        const double w = lines[i + 1] - lines[i];
        const double ratio = w / step;
        // Skips intervals that cannot be divided sensibly: a step of 0 gives an infinite or NaN
        // ratio, and a negative step a negative one. The limit of 1e7 keeps the cast to int in
        // range and the number of new lines bounded; such an interval stays whole.
        if (!(std::isfinite(ratio) && ratio > 0.0) || ratio >= 1e7)
        {
            ++i;
            continue;
        }
        // Example: an interval of 10 with step 4 has ratio 2.5, so n = 2 lines make three parts of
        // 3.33. The parts come out narrower than the step, because n + 1 exceeds the ratio. An
        // interval below the step gets n = 0 and stays as it is; one equal to the step is halved.
        const int n = static_cast<int>(std::floor(ratio));
        std::vector<double> added;
        added.reserve(static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k)
            added.push_back(lines[i] + k * w / (n + 1));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, added.begin(),
                     added.end());
        // Jumps over the new lines to the old right border. The parts are fine enough already and
        // must not be divided again.
        i += static_cast<std::size_t>(n) + 1;
    }
}

double ComputeTrianglesVolume(const std::vector<TImportTriangle>& triangles)
{
    double sum = 0.0;
    // Each triangle and the origin span a tetrahedron whose signed volume is a sixth of this
    // product. In a closed body the parts outside cancel out, so its position does not matter. The
    // sign follows the winding: (1,0,0), (0,1,0), (0,0,1) contributes 1/6, the reverse order -1/6.
    for (const TImportTriangle& t : triangles)
        sum += DotProduct(t.points[0], CrossProduct(t.points[1], t.points[2]));
    return sum / 6.0;
}

CString FindBodyFault(const std::vector<TImportTriangle>& triangles)
{
    if (triangles.empty())
        return "the body has no triangles";
    TPoint3D lo{DBL_MAX, DBL_MAX, DBL_MAX};
    TPoint3D hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (const TImportTriangle& t : triangles)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
            {
                const double v = t.points[c][k];
                // Has to come before the minimum and maximum: a NaN can slip through those
                // comparisons and leave a box that looks valid.
                if (!std::isfinite(v))
                    return "a vertex of the body is not a finite number";
                lo[k] = std::min(lo[k], v);
                hi[k] = std::max(hi[k], v);
            }
    for (int k = 0; k < 3; ++k)
        if (!(hi[k] > lo[k]))
            return "the bounding box of the body is flat";
    return {};
}

void InitGridLines(const std::vector<TImportTriangle>& triangles, TGridLines& lines)
{
    for (auto& axis : lines)
        axis.clear();
    TPoint3D lo{DBL_MAX, DBL_MAX, DBL_MAX};
    TPoint3D hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (const TImportTriangle& t : triangles)
    {
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
            {
                lo[k] = std::min(lo[k], t.points[c][k]);
                hi[k] = std::max(hi[k], t.points[c][k]);
            }
        const TPoint3D& n = t.normal;
        if (DotProduct(n, n) == 0.0)
            continue;
        // A face perpendicular to an axis has a normal with a single component above the limit. A
        // line at its position lets the blocks end exactly on that face: a normal of (0, 0, -1)
        // puts a z line at the face's z. Sloping faces get no line here.
        const bool zero[3] = {std::fabs(n.x) <= 1e-5, std::fabs(n.y) <= 1e-5,
                              std::fabs(n.z) <= 1e-5};
        for (int k = 0; k < 3; ++k)
            if (!zero[k] && zero[(k + 1) % 3] && zero[(k + 2) % 3])
                lines[static_cast<std::size_t>(k)].push_back(t.points[0][k]);
    }
    // Without triangles lo and hi still hold their start values, which must not become lines.
    if (triangles.empty())
        return;
    for (int k = 0; k < 3; ++k)
    {
        std::vector<double>& L = lines[static_cast<std::size_t>(k)];
        L.insert(L.begin(), lo[k]);
        L.push_back(hi[k]);
        std::sort(L.begin(), L.end());
        // Lines closer together than 0.2% of the extent are thinned out, walking down from the
        // highest. With 0, 4, 9.99 and 10 the limit is 0.02: 10 is kept, 9.99 is dropped because
        // it lies above 9.98, and 4 and 0 are kept. Coinciding lines from the triangles of one
        // flat face disappear the same way.
        const double t = 0.002 * (L.back() - L.front());
        std::vector<double> kept{L.back()};
        for (std::size_t i = L.size() - 1; i-- > 0;)
        {
            if (L[i] > kept.back() - t)
                continue;
            kept.push_back(L[i]);
        }
        // The kept lines were collected from the top down, so they are copied in reverse to be
        // ascending again.
        L.assign(kept.rbegin(), kept.rend());
    }
}

// Adds lines where rays find parts thinner than the cells. On a stop it returns false and `lines`
// keeps its old content, because the new lines are gathered apart and moved in at the end. In a
// batch it shows no progress of its own.
bool BuildApproximationGrid(const std::vector<TImportTriangle>& triangles, TGridLines& lines,
                            const TApproxProgress& progress)
{
    const CString format = LoadResStringOr(kCreatingGridText, "Creating approximation grid - %d%%");
    const bool reports = !progress.IsBatch();
    if (reports)
        Report(progress, Percent(format, 0), 0);
    std::vector<TTrianglePlane> planes;
    planes.reserve(triangles.size());
    for (const TImportTriangle& t : triangles)
        planes.push_back(PlaneOf(t));
    // The axis with the most lines reports.
    const std::size_t nx = lines[0].size();
    const std::size_t ny = lines[1].size();
    const std::size_t nz = lines[2].size();
    // The comparisons are strict, so a tie goes to the axis with the higher index.
    const int reporting = nx > ny && nx > nz ? 0 : ny > nz ? 1 : 2;
    std::atomic<bool> stop{false};
    std::atomic<int> percent{0};
    // The count must equal the number of workers started below; with fewer arrivals the workers
    // would wait for ever.
    std::barrier sync(3);
    TGridLines result;
    auto worker = [&](int a)
    {
        std::vector<double> L =
            ApproximationGridWorker(planes, lines, a, stop, a == reporting ? &percent : nullptr);
        // No worker replaces its lines while another still reads them.
        sync.arrive_and_wait();
        // Each worker writes its own element of `result`, so the three moves need no lock.
        result[static_cast<std::size_t>(a)] = std::move(L);
    };
    RunWorkers(3, worker, percent,
               [&](int p)
               {
                   if (StopRequested(progress))
                       stop.store(true);
                   else if (reports)
                       Report(progress, Percent(format, p), p);
               });
    // The reporter is asked again, since a stop may have come after the last percentage was
    // forwarded.
    if (stop.load() || StopRequested(progress))
        return false;
    lines = std::move(result);
    if (reports)
        Report(progress, "Done.", 100);
    return true;
}

// Joins runs that follow one another without a gap along m and have the same extent on the other
// two axes. The first run of a chain grows, and the others are marked as merged but stay in the
// list. With x from 0 to 3, the runs at y = 0, 1 and 2 become one from 0 to 2; a run at y = 1 with
// x from 0 to 2 stays apart.
void MergeRuns(int m, std::vector<TCellRun>& runs)
{
    // Ascending starts along m ensure that a run is registered before the piece that continues it
    // comes up.
    std::stable_sort(runs.begin(), runs.end(),
                     [m](const TCellRun& a, const TCellRun& b) { return a.first[m] < b.first[m]; });
    const int p = (m + 1) % 3;
    const int q = (m + 2) % 3;
    // The run that a piece starting at a given cell along m, of the same extent across,
    // would continue.
    using Key = std::tuple<int, int, int, int, int>;
    std::map<Key, std::size_t> open;
    for (std::size_t s = 0; s < runs.size(); ++s)
    {
        TCellRun& run = runs[s];
        if (run.merged)
            continue;
        const Key key{run.first[p], run.last[p], run.first[q], run.last[q], run.first[m]};
        auto it = open.find(key);
        if (it != open.end())
        {
            TCellRun& r = runs[it->second];
            r.last[m] = run.last[m];
            run.merged = true;
            const std::size_t owner = it->second;
            // The old key names an end that the run no longer has. It is replaced by the cell
            // after the new end, where the next piece would have to start.
            open.erase(it);
            open[{r.first[p], r.last[p], r.first[q], r.last[q], r.last[m] + 1}] = owner;
        }
        else
        {
            open[{run.first[p], run.last[p], run.first[q], run.last[q], run.last[m] + 1}] = s;
        }
    }
}

void PruneGridLines(TGridLines& lines, const std::vector<TApproxBox>& boxes)
{
    for (int k = 0; k < 3; ++k)
    {
        std::vector<double>& L = lines[static_cast<std::size_t>(k)];
        double tol = DBL_MAX;
        for (std::size_t i = 0; i + 1 < L.size(); ++i)
            tol = std::min(tol, 0.5 * (L[i + 1] - L[i]));
        std::vector<bool> marked(L.size(), false);
        auto mark = [&](double x)
        {
            for (std::size_t i = 0; i < L.size(); ++i)
            {
                if (std::fabs(L[i] - x) > tol)
                    continue;
                if (marked[i])
                    return; // another box's face holds this line already
                marked[i] = true;
                return;
            }
        };
        // Lines on which no box begins or ends are left unmarked and dropped, so the grid keeps
        // what the boxes need and no more.
        for (const TApproxBox& box : boxes)
        {
            mark(box.min[k]);
            mark(box.max[k]);
        }
        std::vector<double> kept;
        for (std::size_t i = 0; i < L.size(); ++i)
            if (marked[i])
                kept.push_back(L[i]);
        L = std::move(kept);
    }
}

namespace
{
enum class EPassOutcome
{
    Done,
    Stopped,
    NoMemory,
};

/// One pass on the current lines: the cells whose centres lie inside marked (in a parallel
/// loop that reports from its first thread), then the runs merged along each axis on three
/// threads of their own, each with its own estimate, runs and refinement lines. Progress
/// goes out through `report` from the calling thread only: marking covers `markSpan` points
/// from `base`, merging the `mergeSpan` after them.
EPassOutcome RunApproximationPass(const TBodyMesh& body, const TGridLines& lines,
                                  const TApproxSettings& settings,
                                  const TApproxProgress& progress,
                                  const std::function<void(int)>& report, int base, int markSpan,
                                  int mergeSpan, TMergeResult merged[3])
{
    const int n[3] = {static_cast<int>(lines[0].size()) - 1,
                      static_cast<int>(lines[1].size()) - 1,
                      static_cast<int>(lines[2].size()) - 1};
    // Multiplied as doubles, because the product easily exceeds an int: 3000 cells per axis make
    // 2.7e10.
    const double cellCount = static_cast<double>(n[0]) * n[1] * n[2];
    const std::uint64_t memory =
        settings.availableMemory ? settings.availableMemory : GetAvailableMemory();
    // A cell takes one byte, so the count compares directly with the memory. A memory of 0 means
    // unknown and leaves the decision to the allocation below. The fixed limit keeps the cast to a
    // 64-bit size in range.
    if ((memory != 0 && cellCount > static_cast<double>(memory)) || cellCount > 9.0e18)
        return EPassOutcome::NoMemory;
    std::vector<unsigned char> cells;
    try
    {
        cells.assign(static_cast<std::size_t>(cellCount), 0);
    }
    catch (const std::bad_alloc&)
    {
        return EPassOutcome::NoMemory;
    }

    const bool marked = MarkInsideCells(body, lines, settings.threads, cells,
                                        [&](int finished, int total)
                                        {
                                            if (StopRequested(progress))
                                                return false;
                                            // Integer arithmetic within the marking share: from
                                            // base 0 with a span of 70, 5 of 10 slabs give 35.
                                            report(base + markSpan * finished / total);
                                            return true;
                                        });
    if (!marked || StopRequested(progress))
        return EPassOutcome::Stopped;

    std::atomic<bool> stop{false};
    std::atomic<int> percent{base + markSpan};
    TPassParams params;
    params.context.tree = body.tree.get();
    params.context.lines = &lines;
    params.context.tolerances = settings.steps;
    params.context.cells = cells.data();
    for (int k = 0; k < 3; ++k)
        params.context.n[k] = n[k];
    params.merged = merged;
    params.stop = &stop;
    params.percent = &percent;
    // Picks the merge whose outer loop has the most slabs, for the finest progress steps: axis 0
    // walks over z, axis 2 over y and axis 1 over x. The last is also the choice when there is a
    // tie for the largest count.
    params.reportingAxis =
        n[2] > n[0] && n[2] > n[1] ? 0 : n[1] > n[0] && n[1] > n[2] ? 2 : 1;
    params.from = base + markSpan;
    params.span = mergeSpan;
    // Emptied before the threads start; otherwise the pending lines and the `refined` flag of the
    // previous pass would carry over and could keep the passes going.
    for (int a = 0; a < 3; ++a)
        merged[a] = TMergeResult{};
    // The workers use `params`, the cells and the flags of this function by reference. That holds
    // because RunWorkers returns after joining them.
    RunWorkers(
        3, [&](int a) { MergeThreadProc(params, a); }, percent,
        [&](int p)
        {
            if (StopRequested(progress))
                stop.store(true);
            else
                report(p);
        });
    if (stop.load() || StopRequested(progress))
        return EPassOutcome::Stopped;
    return EPassOutcome::Done;
}
} // namespace

TApproxResult ApproximateByBlocks(const std::vector<TImportTriangle>& triangles,
                                  const TGridLines& given, const TApproxSettings& settings,
                                  const TApproxProgress& progress)
{
    TApproxResult result;
    result.volume = ComputeTrianglesVolume(triangles);
    const double V = result.volume;
    TGridLines lines;
    // Inserting one by one sorts the lines and drops near duplicates, so the later searches can
    // rely on ascending lines whatever the caller passes.
    for (int k = 0; k < 3; ++k)
        for (const double x : given[static_cast<std::size_t>(k)])
            InsertGridLine(lines[static_cast<std::size_t>(k)], x, kLineTolerance);
    for (const auto& L : lines)
        if (L.size() < 2)
        {
            result.outcome = EApproxOutcome::BadBody;
            result.reason = "the approximation grid has no cells";
            return result;
        }

    const TBodyMesh body = BuildBodyMesh(triangles);
    const CString format = LoadResStringOr(kProcessingText, "Processing imported geometry - %d%%");
    const bool batch = progress.IsBatch();
    // In a batch a body gets an equal slice of the scale. With 4 bodies the share is 25, so the
    // body with index 2 starts at 50, marks over 17 points and merges over 7. The fractions are
    // cut off, so the slice is not overrun.
    const int share = batch ? 100 / progress.batchCount : 100;
    const int base = batch ? share * progress.batchIndex : 0;
    const CString& text = batch ? progress.batchText : format;
    const int markSpan = batch ? static_cast<int>(0.7 * share) : 70;
    const int mergeSpan = batch ? static_cast<int>(0.3 * share) : 30;
    const bool reports = !batch || share > 1;
    int sent = batch ? base : -1;
    auto report = [&](int p)
    {
        // A further pass starts at `base` again. Those lower values are held back, so the display
        // waits until the work passes the highest value shown so far.
        if (reports && p > sent)
        {
            Report(progress, Percent(text, p), p);
            sent = p;
        }
    };
    if (!batch)
        report(0);

    TMergeResult merged[3];
    TGridLines snapshot;
    int best = 0;
    for (;;)
    {
        // The runs of a pass are indices into exactly these lines, while `lines` may grow for the
        // next pass. The boxes at the end have to be read from the matching set.
        snapshot = lines;
        const EPassOutcome pass = RunApproximationPass(body, lines, settings, progress,
                                                       report, base, markSpan, mergeSpan, merged);
        if (pass == EPassOutcome::NoMemory)
        {
            result.outcome = EApproxOutcome::NoMemory;
            return result;
        }
        if (pass == EPassOutcome::Stopped)
        {
            result.outcome = EApproxOutcome::Stopped;
            return result;
        }

        // The axis whose estimate comes closest to the body's volume; axis 0 when none is a
        // number (a body of no volume).
        best = 0;
        double smallest = 1e30;
        for (int a = 0; a < 3; ++a)
        {
            // The error in percent of the volume. With V = 100 and estimates of 96, 103 and 99 the
            // errors are 4, 3 and 1, so axis 2 wins.
            const double e = std::fabs(V - merged[a].volume) / V * 100.0;
            if (e < smallest)
            {
                smallest = e;
                best = a;
            }
        }
        // The best axis alone decides whether to go on. If it asked for no new line the result
        // stands, even when another axis did; otherwise the lines of all three threads enter the
        // next pass.
        if (!merged[best].refined)
            break;
        // Another pass on the lines every thread added.
        for (const TMergeResult& m : merged)
            for (int k = 0; k < 3; ++k)
                for (const double x : m.pending.lines[static_cast<std::size_t>(k)])
                    InsertGridLine(lines[static_cast<std::size_t>(k)], x, settings.steps[k]);
    }

    result.lines = snapshot;
    result.bestAxis = best;
    result.approxVolume = merged[best].volume;
    result.boxesVolume = 0.0;
    for (const TCellRun& run : merged[best].runs)
    {
        if (run.merged)
            continue;
        TApproxBox box;
        for (int k = 0; k < 3; ++k)
        {
            const std::vector<double>& L = snapshot[static_cast<std::size_t>(k)];
            box.min[k] = L[static_cast<std::size_t>(run.first[k])];
            box.max[k] = L[static_cast<std::size_t>(run.last[k]) + 1];
        }
        // The full volume of the boxes, while `approxVolume` comes from the sampled end cells. The
        // two differ where a surface cuts through the outer cells of a box.
        result.boxesVolume +=
            (box.max.x - box.min.x) * (box.max.y - box.min.y) * (box.max.z - box.min.z);
        result.boxes.push_back(box);
    }
    // A body without volume has no relative error, and the largest double marks that case.
    result.relativeError = V != 0.0 ? std::fabs(V - result.approxVolume) / V : DBL_MAX;
    if (!batch)
        Report(progress, "Done.", 100);
    result.outcome = EApproxOutcome::Built;
    return result;
}

// Takes a body from triangles to boxes. The order matters: the fault check ensures finite,
// non-flat input, InitGridLines sets lines at the extents and the axis-aligned faces, the ray
// casting adds lines for thin parts, and the step refinement then divides what is still too wide.
// The final call builds the boxes and prunes the lines.
TApproxResult ApproximateBody(const std::vector<TImportTriangle>& triangles,
                              const TApproxSettings& settings, const TApproxProgress& progress)
{
    TApproxResult result;
    result.reason = FindBodyFault(triangles);
    if (!result.reason.IsEmpty())
    {
        result.outcome = EApproxOutcome::BadBody;
        return result;
    }
    TGridLines lines;
    InitGridLines(triangles, lines);
    if (!BuildApproximationGrid(triangles, lines, progress))
    {
        result.outcome = EApproxOutcome::Stopped;
        return result;
    }
    // The step of each axis is also the tolerance within which the refinement passes
    // absorb their lines: an automatic axis's stored step may be stale (or the new
    // layout's 1e-8, with which the passes would halve the boundary cells until the memory
    // runs out).
    TApproxSettings effective = settings;
    for (int k = 0; k < 3; ++k)
    {
        std::vector<double>& L = lines[static_cast<std::size_t>(k)];
        // An automatic step is 1% of the axis's extent, or 5% for a porous body: an extent of 0.2
        // gives 0.002 or 0.01. The division comes after the thin-part lines, so those stay where
        // they are and just the intervals between them are divided.
        const double step = settings.autoStep[k]
                                ? (L.back() - L.front()) * (settings.porous ? 0.05 : 0.01)
                                : settings.steps[k];
        RefineLinesToStep(L, step);
        effective.steps[k] = step;
    }
    return BuildApproximationBoxes(triangles, lines, effective, progress);
}

TApproxResult BuildApproximationBoxes(const std::vector<TImportTriangle>& triangles,
                                      const TGridLines& lines, const TApproxSettings& settings,
                                      const TApproxProgress& progress)
{
    TApproxResult result;
    // A kind above 2 is replaced by one box over the whole grid, without mesh, cells or passes.
    // Each axis needs at least one line here, since the first and last are read without a test.
    if (settings.kind > 2)
    {
        result.volume = ComputeTrianglesVolume(triangles);
        TApproxBox box;
        for (int k = 0; k < 3; ++k)
        {
            box.min[k] = lines[static_cast<std::size_t>(k)].front();
            box.max[k] = lines[static_cast<std::size_t>(k)].back();
        }
        result.boxes.push_back(box);
        result.lines = lines;
    }
    else
    {
        result = ApproximateByBlocks(triangles, lines, settings, progress);
        // Handed back as it is, so that the outcome and reason of a stop, a memory shortage or a
        // grid without cells reach the caller.
        if (result.outcome != EApproxOutcome::Built)
            return result;
    }
    // Pruning comes last, because it needs the final boxes to know which lines are still in use.
    PruneGridLines(result.lines, result.boxes);
    result.outcome = EApproxOutcome::Built;
    return result;
}
