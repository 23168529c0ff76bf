// Sampling a section must cost about what reading its plane costs: on a root grid of 216^3
// (about 10^7) cells, refreshing a section's scalar between two grid planes (a blend of two
// planes, the validity check and the per-cell weights) beside copying one plane's node values
// out of the field; goal: at most 3x the copy, for each normal.
#include "BenchFit.h"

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

class CBenchSource : public IPlotSectionSource
{
public:
    CBenchSource() : m_variable("T", 0x3u)
    {
        std::vector<double> lines(kLines);
        for (int i = 0; i < kLines; ++i)
            lines[static_cast<std::size_t>(i)] = i * 0.01 + (i % 3) * 0.001;
        m_root = std::make_unique<CGrid>();
        for (int axis = 0; axis < 3; ++axis)
            (void)m_root->SetAxis(axis, TArray1D(lines));
        m_fields = std::make_unique<CScalarFieldContainer>(*m_root);
        CScalarField* field = m_fields->GetOrCreateField(&m_variable);
        std::vector<double> values(static_cast<std::size_t>(field->GetNodeCount()));
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<double>(i % 1013);
        (void)field->SetValues(values);
    }
    const CGrid* GetRootGrid() const override { return m_root.get(); }
    const CScalarFieldContainer* GetCurrentFields() const override { return m_fields.get(); }
    int GetPlotComponentCount() const override { return 0; }
    const CPlotComponent* GetPlotComponent(int) const override { return nullptr; }
    CSVarDescriptor* FindScalarVariable(const char*) const override { return &m_variable; }
    CVVarDescriptor* FindVectorVariable(const char*) const override { return nullptr; }
    void GetDomainExtent(int axis, double& low, double& high) const override
    {
        low = m_root->GetBoxMin()[axis];
        high = m_root->GetBoxMax()[axis];
    }
    TComponentNodeInfo GetComponentNode(const CPlotComponent*) const override { return {}; }
    void AnnounceChange(std::uint32_t) override {}
    bool IsMeshDisplayMode() const override { return true; }
    CPlotSection* GetCurrentSection() const override { return nullptr; }

    mutable CSVarDescriptor m_variable;
    std::unique_ptr<CGrid> m_root;
    std::unique_ptr<CScalarFieldContainer> m_fields;
};

CBenchSource& Source()
{
    static CBenchSource source;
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
