// Marking the cells of an imported body's approximation grid: the cells of a 100 x 100 x 100
// grid over a sphere mesh whose centres lie inside, by our marking loop on one and on four
// threads, beside CGAL's side-of-mesh test of the same centres on one thread. The answers are
// compared before anything is timed. Goals: our loop on one thread no slower than CGAL
// (ours_over_cgal <= 1), and four threads at least 2.5 times faster than one (speedup_4 >= 2.5,
// wall time; it needs four free cores). On a shared machine the wall time mostly measures the
// wait for a core, so the summary also gives what the threads' processor times say, however
// busy the machine is (run with OMP_WAIT_POLICY=passive, or the threads' spinning at the
// loop's end counts as work):
// - speedup_4_cpu: the one-thread run's processor time over a quarter of the four threads'
//   summed time, the speedup on four free cores when the slabs spread evenly over the threads
//   (the loop hands them out one at a time);
// - longest_thread_4: the one-thread run's time over the longest time one thread of the
//   four-thread run spent (a thread that waited longer for a core took fewer slabs, so on a
//   busy machine this is below what free cores give);
// - waiting_1, waiting_4: the share of the runs' wall time their threads spent ready but
//   waiting for a core.
#include "BenchFit.h"

#include "objects/parametric/ImportApproximation.h"

#include "foundation/TMeshBoxTree.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using CgalInside = CGAL::Side_of_triangle_mesh<CgalMesh, Kernel>;

constexpr int kCells = 100;

/// A unit sphere of 4 x rings² triangles (rings latitude rings of 2 x rings points, two poles).
std::vector<TImportTriangle> Sphere(int rings)
{
    const int around = 2 * rings;
    const double pi = std::numbers::pi;
    auto at = [&](int i, int j)
    {
        if (i < 0)
            return TPoint3D(0, 0, 1);
        if (i >= rings)
            return TPoint3D(0, 0, -1);
        const double theta = pi * (i + 1) / (rings + 1);
        const double phi = 2 * pi * (j % around) / around;
        return TPoint3D(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                        std::cos(theta));
    };
    std::vector<TImportTriangle> out;
    auto add = [&](const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
    {
        TImportTriangle t;
        t.points[0] = a;
        t.points[1] = b;
        t.points[2] = c;
        t.normal = CrossProduct(b - a, c - a);
        t.normal.Normalize();
        out.push_back(t);
    };
    for (int j = 0; j < around; ++j)
    {
        add(at(-1, 0), at(0, j), at(0, j + 1));
        add(at(rings, 0), at(rings - 1, j + 1), at(rings - 1, j));
        for (int i = 0; i + 1 < rings; ++i)
        {
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return out;
}

struct Fixture
{
    Fixture()
    {
        triangles = Sphere(40);
        for (auto& axis : lines)
            for (int i = 0; i <= kCells; ++i)
                axis.push_back(-1.01 + 2.02 * i / kCells);
        body = BuildBodyMesh(triangles);
        std::map<std::tuple<double, double, double>, CgalMesh::Vertex_index> index;
        auto vertex = [&](const TPoint3D& p)
        {
            auto it = index.find({p.x, p.y, p.z});
            if (it == index.end())
                it = index.emplace(std::make_tuple(p.x, p.y, p.z),
                                   mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)))
                         .first;
            return it->second;
        };
        for (const TImportTriangle& t : triangles)
            mesh.add_face(vertex(t.points[0]), vertex(t.points[1]), vertex(t.points[2]));
        cgal = std::make_unique<CgalInside>(mesh);
    }

    std::vector<unsigned char> Ours(int threads) const
    {
        std::vector<unsigned char> cells(static_cast<std::size_t>(kCells) * kCells * kCells, 0);
        MarkInsideCells(body, lines, threads, cells, {});
        return cells;
    }

    std::vector<unsigned char> Cgal() const
    {
        std::vector<unsigned char> cells(static_cast<std::size_t>(kCells) * kCells * kCells, 0);
        auto centre = [&](int axis, int i)
        {
            const auto& L = lines[static_cast<std::size_t>(axis)];
            return 0.5 * (L[static_cast<std::size_t>(i)] + L[static_cast<std::size_t>(i) + 1]);
        };
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j)
                for (int k = 0; k < kCells; ++k)
                    if ((*cgal)(Kernel::Point_3(centre(0, i), centre(1, j), centre(2, k))) ==
                        CGAL::ON_BOUNDED_SIDE)
                        cells[static_cast<std::size_t>(i) +
                              kCells * (static_cast<std::size_t>(j) + kCells * static_cast<std::size_t>(k))] = 1;
        return cells;
    }

    std::vector<TImportTriangle> triangles;
    TGridLines lines;
    TBodyMesh body;
    CgalMesh mesh;
    std::unique_ptr<CgalInside> cgal;
};

/// Per thread of the process: nanoseconds on a processor and nanoseconds waiting for one
/// while ready to run (the kernel's schedstat), by thread id.
struct TThreadClock
{
    double running = 0;
    double waiting = 0;
};
std::map<std::string, TThreadClock> ThreadClocks()
{
    std::map<std::string, TThreadClock> clocks;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        std::ifstream stat(task.path() / "schedstat");
        TThreadClock clock;
        if (stat >> clock.running >> clock.waiting)
            clocks[task.path().filename().string()] = clock;
    }
    return clocks;
}

/// Between two readings, in seconds: the threads' summed processor time, the longest one
/// thread spent, and their summed waiting time.
struct TThreadTimes
{
    double summed = 0;
    double longest = 0;
    double waiting = 0;
};
TThreadTimes ThreadTimesBetween(const std::map<std::string, TThreadClock>& before,
                                const std::map<std::string, TThreadClock>& after)
{
    TThreadTimes times;
    for (const auto& [id, clock] : after)
    {
        const auto it = before.find(id);
        const TThreadClock start = it == before.end() ? TThreadClock{} : it->second;
        const double running = 1e-9 * (clock.running - start.running);
        times.summed += running;
        times.longest = std::max(times.longest, running);
        times.waiting += 1e-9 * (clock.waiting - start.waiting);
    }
    return times;
}

const Fixture& GetFixture()
{
    static const Fixture fixture;
    return fixture;
}

void BM_MarkCells(benchmark::State& state)
{
    const Fixture& f = GetFixture();
    const int threads = static_cast<int>(state.range(0));
    if (f.Ours(threads) != f.Cgal())
    {
        state.SkipWithError("our cells differ from CGAL's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Ours(threads));
}
BENCHMARK(BM_MarkCells)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CgalSideOfMesh(benchmark::State& state)
{
    const Fixture& f = GetFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Cgal());
}
BENCHMARK(BM_CgalSideOfMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The goals side by side, the best of five runs of each: the single-threaded ones in the
/// calling thread's processor time (a busy machine does not count against either), the
/// speedup in wall time.
void BM_Summary(benchmark::State& state)
{
    const Fixture& f = GetFixture();
    auto best = [](const auto& work, bool wall)
    {
        double least = 1e30;
        for (int r = 0; r < 5; ++r)
        {
            const auto start = std::chrono::steady_clock::now();
            const double cpu = bench::ThreadSeconds();
            benchmark::DoNotOptimize(work());
            const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
            least = std::min(least, wall ? s.count() : bench::ThreadSeconds() - cpu);
        }
        return least;
    };
    // The threads' times of the run, of five, whose threads summed the least processor time,
    // and the share of its wall time they waited.
    auto threadTimes = [&f](int threads, double& waitingShare)
    {
        TThreadTimes least;
        least.summed = 1e30;
        for (int r = 0; r < 5; ++r)
        {
            const auto before = ThreadClocks();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(f.Ours(threads));
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
            const TThreadTimes times = ThreadTimesBetween(before, ThreadClocks());
            if (times.summed < least.summed)
            {
                least = times;
                waitingShare = times.waiting / (threads * wall.count());
            }
        }
        return least;
    };
    double one = 0, oneWall = 0, four = 0, cgal = 0;
    TThreadTimes oneThread, fourThreads;
    double oneWaiting = 0, fourWaiting = 0;
    for (auto _ : state)
    {
        one = best([&] { return f.Ours(1); }, false);
        cgal = best([&] { return f.Cgal(); }, false);
        oneWall = best([&] { return f.Ours(1); }, true);
        four = best([&] { return f.Ours(4); }, true);
        oneThread = threadTimes(1, oneWaiting);
        fourThreads = threadTimes(4, fourWaiting);
    }
    state.counters["ours_over_cgal"] = one / cgal;
    state.counters["speedup_4"] = oneWall / four;
    state.counters["speedup_4_cpu"] = oneThread.summed / (fourThreads.summed / 4);
    state.counters["longest_thread_4"] = oneThread.summed / fourThreads.longest;
    state.counters["waiting_1"] = oneWaiting;
    state.counters["waiting_4"] = fourWaiting;
}
BENCHMARK(BM_Summary)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
