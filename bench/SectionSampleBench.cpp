// Sampling a section must cost about what reading its plane costs: on a root grid of 216^3
// (about 10^7) cells, refreshing a section's scalar between two grid planes (a blend of two
// planes, the validity check and the per-cell weights) beside copying one plane's node values
// out of the field; goal: at most 3x the copy, for each normal.
#include "BenchFit.h"
#include "BenchSectionSource.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/IPlotSectionSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kLines = 217;

CBenchSectionSource& Source()
{
    static CBenchSectionSource source(kLines, false, true);
    return source;
}

// The plane between lines 108 and 109 of the normal axis.
constexpr double kPosition = 1.0805;

/// Copies the plane of line 108 across `normal` out of the field, row by row.
class CPlaneCopy
{
public:
    explicit CPlaneCopy(int normal)
        : m_values(Source()
                       .m_fields->FindBlock(&Source().m_variable, Source().m_root.get())
                       ->GetValues()),
          m_axes(CPlotSection::kAxisOrder[normal]),
          m_raster(static_cast<std::size_t>(kLines) * kLines)
    {
    }
    void Run()
    {
        const double* plane = m_values.GetData() + 108 * m_values.GetStride(m_axes[2]);
        const std::ptrdiff_t su = m_values.GetStride(m_axes[0]);
        const std::ptrdiff_t sv = m_values.GetStride(m_axes[1]);
        double* out = m_raster.data();
        for (int r = 0; r < kLines; ++r)
            for (int c = 0; c < kLines; ++c)
                *out++ = plane[r * sv + c * su];
        benchmark::DoNotOptimize(m_raster.data());
        benchmark::ClobberMemory();
    }

private:
    const TArray3D<double>& m_values;
    const int* m_axes;
    std::vector<double> m_raster;
};

/// A section across `normal` between lines 108 and 109, its scalar refreshed on each run.
class CSectionSample
{
public:
    explicit CSectionSample(int normal) : m_section(&Source())
    {
        m_section.SetNormal(normal, false);
        m_section.SetPosition(kPosition, false);
        m_section.SetScalarVariable(&Source().m_variable, false);
        m_section.RefreshAll();
    }
    void Run()
    {
        m_section.RefreshValues();
        benchmark::DoNotOptimize(m_section.GetRootPiece());
    }

private:
    CPlotSection m_section;
};

void BM_CopyPlane(benchmark::State& state)
{
    CPlaneCopy copy(static_cast<int>(state.range(0)));
    for (auto _ : state)
        copy.Run();
}

void BM_SampleSection(benchmark::State& state)
{
    CSectionSample sample(static_cast<int>(state.range(0)));
    for (auto _ : state)
        sample.Run();
}

/// Sampling time over copying time per normal: the goal is at most 3. Each run measures both
/// itself, so that it reads nothing another benchmark left (repetitions may run in any order,
/// and every repetition must give the same counters).
void BM_SampleOverCopy(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (int normal = 0; normal < 3; ++normal)
        {
            CPlaneCopy copy(normal);
            CSectionSample sample(normal);
            const double copySeconds = bench::SecondsPerRun(copy, 200);
            const double sampleSeconds = bench::SecondsPerRun(sample, 50);
            state.counters["ratio_normal" + std::to_string(normal)] =
                copySeconds > 0 ? sampleSeconds / copySeconds : 0.0;
        }
    }
}

} // namespace

BENCHMARK(BM_CopyPlane)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleSection)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleOverCopy)->Iterations(1);
