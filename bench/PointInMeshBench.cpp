// The inside test of an imported body against an independent exact implementation (CGAL's
// side-of-triangle-mesh test over its AABB tree) on a sphere of about 100k triangles: the
// same query points (random, fixed seed, in the sphere's bounding box) for the flat tree, the
// pointer tree and CGAL, whose answers are compared before anything is timed. Each run also
// counts the allocations per query. CGAL stays in this one file.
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
#include <random>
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

/// A sphere of radius 1 from `rings` latitude rings of 2 × `rings` points and two poles, as
/// points and outward-facing triangles: 4 × rings² triangles.
struct SphereData
{
    std::vector<TPoint3D> points;
    std::vector<std::array<int, 3>> triangles;
};

SphereData Sphere(int rings)
{
    SphereData s;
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

/// Both structures over one sphere and the query points; built once for every benchmark.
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

    explicit Fixture(int rings)
    {
        const SphereData s = Sphere(rings);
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

        std::mt19937 rng(20261212);
        const TBox3D box = mesh.GetBounds().box;
        std::uniform_real_distribution<double> x(box.min.x, box.max.x), y(box.min.y, box.max.y),
            z(box.min.z, box.max.z);
        points.resize(1 << 14);
        for (TPoint3D& p : points)
        {
            p = {x(rng), y(rng), z(rng)};
            vertices.push_back(std::make_unique<TMeshVertex>(p));
        }

        // Every answer agrees between the three, before anything is timed.
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const TPoint3D& p = points[i];
            const CGAL::Bounded_side side = (*cgalInside)(Kernel::Point_3(p.x, p.y, p.z));
            const bool cgal = side == CGAL::ON_BOUNDED_SIDE;
            same = same && side != CGAL::ON_BOUNDARY && cgal == flatTree->Contains(p) &&
                   cgal == PointInMesh(nodeTree.get(), vertices[i].get(), false);
            inside += cgal ? 1 : 0;
        }
    }
};

const Fixture& SphereFixture()
{
    static const Fixture fixture(158);
    return fixture;
}

/// Times `query` over the query points in turn and reports queries per second and
/// allocations per query.
template <typename Query> void Run(benchmark::State& state, std::size_t count, Query query)
{
    std::size_t i = 0;
    const long before = g_allocations.load();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(query(i));
        i = i + 1 == count ? 0 : i + 1;
    }
    state.counters["allocs/query"] = static_cast<double>(g_allocations.load() - before) /
                                     static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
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
    return true;
}
} // namespace

static void BM_SphereInsideFlatTree(benchmark::State& state)
{
    const Fixture& f = SphereFixture();
    if (Ready(state, f))
        Run(state, f.points.size(),
            [&](std::size_t i) { return f.flatTree->Contains(f.points[i]); });
}
BENCHMARK(BM_SphereInsideFlatTree);

static void BM_SphereInsideNodeTree(benchmark::State& state)
{
    const Fixture& f = SphereFixture();
    if (Ready(state, f))
        Run(state, f.points.size(),
            [&](std::size_t i)
            { return PointInMesh(f.nodeTree.get(), f.vertices[i].get(), false); });
}
BENCHMARK(BM_SphereInsideNodeTree);

static void BM_SphereInsideCgal(benchmark::State& state)
{
    const Fixture& f = SphereFixture();
    if (!Ready(state, f))
        return;
    std::vector<Kernel::Point_3> points;
    for (const TPoint3D& p : f.points)
        points.emplace_back(p.x, p.y, p.z);
    Run(state, points.size(), [&](std::size_t i) { return (*f.cgalInside)(points[i]); });
}
BENCHMARK(BM_SphereInsideCgal);
