// The inside test of an imported body against an independent exact implementation (CGAL's
// side-of-triangle-mesh test over its AABB tree), on two bodies of about 100k triangles: a
// sphere with query points at random in its bounding box, and a box whose faces are meshed as
// a regular grid with query points on the grid's half grid (every coordinate a multiple of
// half a cell), so that each ray along an axis runs through edges and corners of the mesh and
// some points lie on its faces. The same points go to the flat tree, the pointer tree and CGAL,
// whose answers are compared before anything is timed; a point on the surface, where CGAL
// answers "on the boundary", must get the answer of the point moved by a small step along +z,
// then +y, then +x, as the perturbed tests define it. Each run also counts the allocations per
// query, and a summary reports the flat tree's rate over CGAL's for each body. CGAL stays in
// this one file.
#include "BenchFit.h"

#include "foundation/TMeshBoxNode.h"
#include "foundation/TMeshBoxTree.h"
#include "foundation/TMeshEdge.h"
#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
std::atomic<long> g_allocations{0};
} // namespace

// Counted allocation for the whole program; the aligned forms are left as they are. The pair
// below matches malloc with free, which the compiler cannot see through its inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using CgalInside = CGAL::Side_of_triangle_mesh<CgalMesh, Kernel>;

/// A body as points and outward-facing triangles.
struct MeshData
{
    std::vector<TPoint3D> points;
    std::vector<std::array<int, 3>> triangles;
};

/// A sphere of radius 1 from `rings` latitude rings of 2 × `rings` points and two poles:
/// 4 × rings² triangles.
MeshData Sphere(int rings)
{
    MeshData s;
    const int around = 2 * rings;
    const double pi = std::acos(-1.0);
    s.points.push_back({0, 0, 1});
    s.points.push_back({0, 0, -1});
    for (int i = 0; i < rings; ++i)
    {
        const double theta = pi * (i + 1) / (rings + 1);
        for (int j = 0; j < around; ++j)
        {
            const double phi = 2 * pi * j / around;
            s.points.push_back({std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                std::cos(theta)});
        }
    }
    const auto at = [&](int i, int j) { return 2 + i * around + j; };
    for (int j = 0; j < around; ++j)
    {
        const int k = (j + 1) % around;
        s.triangles.push_back({0, at(0, j), at(0, k)});
        s.triangles.push_back({1, at(rings - 1, k), at(rings - 1, j)});
        for (int i = 0; i + 1 < rings; ++i)
        {
            s.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, k)});
            s.triangles.push_back({at(i, j), at(i + 1, k), at(i, k)});
        }
    }
    return s;
}

/// The box [0, cells]³ whose faces are meshed as grids of unit squares, each cut along the
/// same diagonal into two triangles: 12 × cells² triangles, every corner on whole numbers.
MeshData GridBox(int cells)
{
    MeshData box;
    std::map<std::tuple<int, int, int>, int> index;
    const auto point = [&](int axis, int level, int u, int v)
    {
        int c[3];
        c[axis] = level;
        c[(axis + 1) % 3] = u;
        c[(axis + 2) % 3] = v;
        const auto [it, added] =
            index.try_emplace({c[0], c[1], c[2]}, static_cast<int>(box.points.size()));
        if (added)
            box.points.push_back({double(c[0]), double(c[1]), double(c[2])});
        return it->second;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (const int level : {0, cells})
            for (int u = 0; u < cells; ++u)
                for (int v = 0; v < cells; ++v)
                {
                    const int p00 = point(axis, level, u, v), p10 = point(axis, level, u + 1, v),
                              p11 = point(axis, level, u + 1, v + 1),
                              p01 = point(axis, level, u, v + 1);
                    // Counter-clockwise in (u, v) faces along +axis: outward on the far side.
                    if (level == cells)
                    {
                        box.triangles.push_back({p00, p10, p11});
                        box.triangles.push_back({p00, p11, p01});
                    }
                    else
                    {
                        box.triangles.push_back({p00, p11, p10});
                        box.triangles.push_back({p00, p01, p11});
                    }
                }
    return box;
}

/// `count` points at random (fixed seed) in the box.
std::vector<TPoint3D> RandomPoints(const TBox3D& box, std::size_t count)
{
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> x(box.min.x, box.max.x), y(box.min.y, box.max.y),
        z(box.min.z, box.max.z);
    std::vector<TPoint3D> points(count);
    for (TPoint3D& p : points)
        p = {x(rng), y(rng), z(rng)};
    return points;
}

/// `count` points at random (fixed seed) of the half grid of [0, cells]³ and two cells
/// around it: every coordinate a multiple of 0.5.
std::vector<TPoint3D> HalfGridPoints(int cells, std::size_t count)
{
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<int> step(-4, 2 * cells + 4);
    std::vector<TPoint3D> points(count);
    for (TPoint3D& p : points)
        p = {0.5 * step(rng), 0.5 * step(rng), 0.5 * step(rng)};
    return points;
}

/// Both structures over one body and the query points; built once for every benchmark.
struct Fixture
{
    TTriMesh mesh;
    std::unique_ptr<TMeshBoxNode> nodeTree;
    std::unique_ptr<TMeshBoxTree> flatTree;
    CgalMesh cgalMesh;
    std::unique_ptr<CgalInside> cgalInside;
    std::vector<TPoint3D> points;
    std::vector<std::unique_ptr<TMeshVertex>> vertices;
    bool same = true;
    int inside = 0;
    int onSurface = 0;

    Fixture(const MeshData& s, std::vector<TPoint3D> queries) : points(std::move(queries))
    {
        std::vector<TMeshVertex*> v;
        std::vector<CgalMesh::Vertex_index> cv;
        for (const TPoint3D& p : s.points)
        {
            v.push_back(new TMeshVertex(p));
            cv.push_back(cgalMesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
        }
        const auto edge = [](TMeshVertex* a, TMeshVertex* b)
        {
            TMeshEdge* e = a->FindEdgeTo(b);
            return e ? e : new TMeshEdge(a, b);
        };
        for (const auto& t : s.triangles)
        {
            mesh.AddFace(new TMeshFace(edge(v[t[0]], v[t[1]]), edge(v[t[1]], v[t[2]]),
                                       edge(v[t[2]], v[t[0]])));
            cgalMesh.add_face(cv[t[0]], cv[t[1]], cv[t[2]]);
        }
        nodeTree = mesh.BuildBoxTree();
        flatTree = std::make_unique<TMeshBoxTree>(mesh);
        cgalInside = std::make_unique<CgalInside>(cgalMesh);

        for (const TPoint3D& p : points)
            vertices.push_back(std::make_unique<TMeshVertex>(p));

        // Every answer agrees between the three, before anything is timed. On the surface
        // the answer is that of the point a step away along +z, then +y, then +x (steps far
        // below the half cell, each far below the one before).
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const TPoint3D& p = points[i];
            CGAL::Bounded_side side = (*cgalInside)(Kernel::Point_3(p.x, p.y, p.z));
            if (side == CGAL::ON_BOUNDARY)
            {
                ++onSurface;
                side = (*cgalInside)(Kernel::Point_3(p.x + 1e-9, p.y + 1e-6, p.z + 1e-3));
            }
            const bool cgal = side == CGAL::ON_BOUNDED_SIDE;
            same = same && side != CGAL::ON_BOUNDARY && cgal == flatTree->Contains(p) &&
                   cgal == PointInMesh(nodeTree.get(), vertices[i].get(), false);
            inside += cgal ? 1 : 0;
        }
    }
};

constexpr std::size_t kQueryCount = 1 << 14;

const Fixture& SphereFixture()
{
    static const Fixture fixture = []
    {
        const MeshData sphere = Sphere(158);
        TBox3D box;
        for (const TPoint3D& p : sphere.points)
            box.IncludePoint(p);
        return Fixture(sphere, RandomPoints(box, kQueryCount));
    }();
    return fixture;
}

/// About as many triangles as the sphere (97,200).
constexpr int kGridBoxCells = 90;

const Fixture& HalfGridFixture()
{
    static const Fixture fixture(GridBox(kGridBoxCells),
                                 HalfGridPoints(kGridBoxCells, kQueryCount));
    return fixture;
}

/// Times `query` over the query points in turn and reports queries per second and
/// allocations per query; the rate is kept under `name` for the summary.
template <typename Query>
void Run(benchmark::State& state, const char* name, std::size_t count, Query query)
{
    std::size_t i = 0;
    const long before = g_allocations.load();
    const double start = bench::ThreadSeconds();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(query(i));
        i = i + 1 == count ? 0 : i + 1;
    }
    const double took = bench::ThreadSeconds() - start;
    state.counters["allocs/query"] = static_cast<double>(g_allocations.load() - before) /
                                     static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    if (took > 0)
        bench::CRunRecord::Get().SetRate(name, static_cast<double>(state.iterations()) / took);
}

bool Ready(benchmark::State& state, const Fixture& f)
{
    if (!f.same)
    {
        state.SkipWithError("the implementations disagree on some query point");
        return false;
    }
    state.counters["faces"] = f.mesh.GetFaceCount();
    state.counters["inside"] = f.inside;
    state.counters["on surface"] = f.onSurface;
    return true;
}

/// The three implementations over the fixture that `get` builds, for the body named.
using FixtureGetter = const Fixture& (*)();

void FlatTree(benchmark::State& state, FixtureGetter get, const char* body)
{
    const Fixture& f = get();
    if (Ready(state, f))
        Run(state, (std::string(body) + " flat").c_str(), f.points.size(),
            [&](std::size_t i) { return f.flatTree->Contains(f.points[i]); });
}

void NodeTree(benchmark::State& state, FixtureGetter get, const char* body)
{
    const Fixture& f = get();
    if (Ready(state, f))
        Run(state, (std::string(body) + " node").c_str(), f.points.size(),
            [&](std::size_t i)
            { return PointInMesh(f.nodeTree.get(), f.vertices[i].get(), false); });
}

void Cgal(benchmark::State& state, FixtureGetter get, const char* body)
{
    const Fixture& f = get();
    if (!Ready(state, f))
        return;
    std::vector<Kernel::Point_3> points;
    for (const TPoint3D& p : f.points)
        points.emplace_back(p.x, p.y, p.z);
    Run(state, (std::string(body) + " cgal").c_str(), points.size(),
        [&](std::size_t i) { return (*f.cgalInside)(points[i]); });
}

/// The flat tree's rate over CGAL's, per body, from the runs above.
void RateOverCgal(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const bench::CRunRecord& record = bench::CRunRecord::Get();
    for (const char* body : {"sphere", "half grid"})
    {
        const double ratio =
            record.Ratio(std::string(body) + " flat", std::string(body) + " cgal");
        if (!std::isnan(ratio))
            state.counters[std::string(body) + " flat/CGAL"] = ratio;
    }
}
} // namespace

BENCHMARK_CAPTURE(FlatTree, Sphere, SphereFixture, "sphere");
BENCHMARK_CAPTURE(NodeTree, Sphere, SphereFixture, "sphere");
BENCHMARK_CAPTURE(Cgal, Sphere, SphereFixture, "sphere");
BENCHMARK_CAPTURE(FlatTree, HalfGrid, HalfGridFixture, "half grid");
BENCHMARK_CAPTURE(NodeTree, HalfGrid, HalfGridFixture, "half grid");
BENCHMARK_CAPTURE(Cgal, HalfGrid, HalfGridFixture, "half grid");
BENCHMARK(RateOverCgal)->Iterations(1);
