// The inside test samples many points of an imported body for every cell of its block
// approximation: its cost per point on a round body, on an axis-aligned one (whose rays run
// through edges and along faces, where the exact predicates take their slow path), the cost
// of the orientation test alone, and of building the box tree.
#include "foundation/ExactPredicates.h"
#include "foundation/TMeshBoxNode.h"
#include "foundation/TMeshEdge.h"
#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
/// A closed mesh built as the importer builds one: shared vertices, edges found again.
struct Body
{
    TTriMesh mesh;
    std::unique_ptr<TMeshBoxNode> tree;

    void Add(TMeshVertex* a, TMeshVertex* b, TMeshVertex* c)
    {
        const auto edge = [](TMeshVertex* p, TMeshVertex* q)
        {
            TMeshEdge* e = p->FindEdgeTo(q);
            return e ? e : new TMeshEdge(p, q);
        };
        mesh.AddFace(new TMeshFace(edge(a, b), edge(b, c), edge(c, a)));
    }
};

/// A sphere of radius 1 from `rings` latitude rings of 2 × `rings` points and two poles.
std::unique_ptr<Body> Sphere(int rings)
{
    auto body = std::make_unique<Body>();
    const int around = 2 * rings;
    const double pi = std::acos(-1.0);
    auto* north = new TMeshVertex(0, 0, 1);
    auto* south = new TMeshVertex(0, 0, -1);
    std::vector<std::vector<TMeshVertex*>> ring(rings);
    for (int i = 0; i < rings; ++i)
    {
        const double theta = pi * (i + 1) / (rings + 1);
        for (int j = 0; j < around; ++j)
        {
            const double phi = 2 * pi * j / around;
            ring[i].push_back(new TMeshVertex(std::sin(theta) * std::cos(phi),
                                              std::sin(theta) * std::sin(phi), std::cos(theta)));
        }
    }
    for (int j = 0; j < around; ++j)
    {
        const int k = (j + 1) % around;
        body->Add(north, ring[0][j], ring[0][k]);
        body->Add(south, ring[rings - 1][k], ring[rings - 1][j]);
        for (int i = 0; i + 1 < rings; ++i)
        {
            body->Add(ring[i][j], ring[i + 1][j], ring[i + 1][k]);
            body->Add(ring[i][j], ring[i + 1][k], ring[i][k]);
        }
    }
    body->tree = body->mesh.BuildBoxTree();
    return body;
}

/// The box [0, n]^3 with every face cut into unit squares of two triangles.
std::unique_ptr<Body> GridBox(int n)
{
    auto body = std::make_unique<Body>();
    std::vector<TMeshVertex*> grid((n + 1) * (n + 1) * (n + 1), nullptr);
    const auto at = [&](int x, int y, int z)
    {
        TMeshVertex*& v = grid[(z * (n + 1) + y) * (n + 1) + x];
        if (!v)
            v = new TMeshVertex(x, y, z);
        return v;
    };
    for (int u = 0; u < n; ++u)
    {
        for (int v = 0; v < n; ++v)
        {
            for (const int side : {0, n})
            {
                body->Add(at(side, u, v), at(side, u + 1, v), at(side, u + 1, v + 1));
                body->Add(at(side, u, v), at(side, u + 1, v + 1), at(side, u, v + 1));
                body->Add(at(u, side, v), at(u + 1, side, v), at(u + 1, side, v + 1));
                body->Add(at(u, side, v), at(u + 1, side, v + 1), at(u, side, v + 1));
                body->Add(at(u, v, side), at(u + 1, v, side), at(u + 1, v + 1, side));
                body->Add(at(u, v, side), at(u + 1, v + 1, side), at(u, v + 1, side));
            }
        }
    }
    body->tree = body->mesh.BuildBoxTree();
    return body;
}

void RunQueries(benchmark::State& state, const Body& body, const std::vector<TPoint3D>& points)
{
    std::vector<std::unique_ptr<TMeshVertex>> vertices;
    for (const TPoint3D& p : points)
        vertices.push_back(std::make_unique<TMeshVertex>(p));
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PointInMesh(body.tree.get(), vertices[i].get(), false));
        i = (i + 1) % vertices.size();
    }
}
} // namespace

static void BM_PointInMeshSphere(benchmark::State& state)
{
    const auto body = Sphere(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> coordinate(-1.2, 1.2);
    std::vector<TPoint3D> points(4096);
    for (TPoint3D& p : points)
        p = {coordinate(rng), coordinate(rng), coordinate(rng)};
    RunQueries(state, *body, points);
    state.counters["faces"] = body->mesh.GetFaceCount();
}
BENCHMARK(BM_PointInMeshSphere)->Arg(16)->Arg(64)->Arg(256);

static void BM_PointInMeshGridBoxOnGridPoints(benchmark::State& state)
{
    // Points on the half-unit grid: their rays run along faces and through edges and corners.
    const int n = static_cast<int>(state.range(0));
    const auto body = GridBox(n);
    std::vector<TPoint3D> points;
    for (int z = -1; z <= 2 * n + 1; z += 3)
        for (int y = -1; y <= 2 * n + 1; y += 3)
            for (int x = -1; x <= 2 * n + 1; x += 3)
                points.push_back({x * 0.5, y * 0.5, z * 0.5});
    RunQueries(state, *body, points);
    state.counters["faces"] = body->mesh.GetFaceCount();
}
BENCHMARK(BM_PointInMeshGridBoxOnGridPoints)->Arg(4)->Arg(16);

static void BM_Orient3D(benchmark::State& state)
{
    // Range 0: points in general position (the filter decides); 1: exactly coplanar points
    // (all at one height); 2: nearly coplanar points (rounded onto the plane).
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    std::vector<TPoint3D> p(4 * 1024);
    for (std::size_t i = 0; i < p.size(); i += 4)
    {
        for (std::size_t k = 0; k < 3; ++k)
            p[i + k] = {coordinate(rng), coordinate(rng), coordinate(rng)};
        if (state.range(0) == 0)
            p[i + 3] = {coordinate(rng), coordinate(rng), coordinate(rng)};
        else if (state.range(0) == 1)
            p[i + 3] = {p[i].x, p[i + 1].y, p[i].z};
        else
            p[i + 3] = p[i] + (p[i + 1] - p[i]) * 0.3 + (p[i + 2] - p[i]) * 0.3;
        if (state.range(0) == 1)
            p[i + 1].z = p[i + 2].z = p[i].z;
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Orient3D(p[i], p[i + 1], p[i + 2], p[i + 3]));
        i = (i + 4) % p.size();
    }
}
BENCHMARK(BM_Orient3D)->Arg(0)->Arg(1)->Arg(2);

static void BM_BuildBoxTree(benchmark::State& state)
{
    const auto body = Sphere(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(body->mesh.BuildBoxTree());
    state.counters["faces"] = body->mesh.GetFaceCount();
}
BENCHMARK(BM_BuildBoxTree)->Arg(64)->Arg(256);
