// Tracing streamlines must cost little more than the velocity lookups its steps need: 10^3
// streamlines through a smooth field on a grid of 10^6 cells, the time per accepted step
// beside the time of the lookups one accepted step makes through the field container's
// VectorAtPoint (three fourth-order steps for the step doubling: eleven lookups). Goal: at
// most 2x. The trace also reports its time per unit of length traced, which shorter steps
// cannot flatter.
#include "viewer/fields/CBoundaryDetector.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CStreamIntegrator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

constexpr int kCells = 100; // per axis: 10^6 cells
constexpr int kSeeds = 1000;
constexpr int kStepsPerLine = 100;
constexpr int kLookupsPerStep = 11;

std::uint32_t Next(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

struct TFlow
{
    TFlow()
    {
        std::vector<double> lines;
        for (int i = 0; i <= kCells; ++i)
            lines.push_back(static_cast<double>(i) / kCells);
        root = std::make_unique<CGrid>();
        for (int axis = 0; axis < 3; ++axis)
            (void)root->SetAxis(axis, TArray1D(lines));
        fields = std::make_unique<CScalarFieldContainer>(*root);
        for (int c = 0; c < 3; ++c)
        {
            CScalarField* field = fields->GetOrCreateField(&components[c]);
            CScalarFieldBlock& block = field->GetRootBlock();
            const double two = 2 * std::numbers::pi;
            for (int k = 0; k <= kCells; ++k)
                for (int j = 0; j <= kCells; ++j)
                    for (int i = 0; i <= kCells; ++i)
                    {
                        const double x = lines[i], y = lines[j], z = lines[k];
                        const double v[3] = {1.0 + 0.3 * std::sin(two * y),
                                             0.3 * std::cos(two * x) + 0.1 * std::sin(two * z),
                                             0.2 * std::sin(two * x + two * y)};
                        block.At(i, j, k) = v[c];
                    }
            field->ResetExtremes();
        }
        for (int c = 0; c < 3; ++c)
            vector.m_components[c] = &components[c];
        detector.Rebuild(*root);
        context.SetDomain(root.get());
        context.SetDetectors(&detector, &detector);
        context.SetVelocityFields(fields->FindField(&components[0]),
                                  fields->FindField(&components[1]),
                                  fields->FindField(&components[2]));
        std::uint32_t state = 17;
        for (int s = 0; s < kSeeds; ++s)
        {
            std::array<double, 3> seed;
            for (double& c : seed)
                c = 0.05 + 0.9 * (Next(state) % 100000) / 100000.0;
            seeds.push_back(seed);
        }
    }

    CSVarDescriptor components[3] = {{"VX", 1u}, {"VY", 1u}, {"VZ", 1u}};
    CVVarDescriptor vector;
    std::unique_ptr<CGrid> root;
    std::unique_ptr<CScalarFieldContainer> fields;
    CBoundaryDetector detector;
    CStreamIntegrator context;
    std::vector<std::array<double, 3>> seeds;
};

TFlow& Flow()
{
    static TFlow flow;
    return flow;
}

void BM_TraceStreamlines(benchmark::State& state)
{
    TFlow& flow = Flow();
    std::int64_t steps = 0;
    double length = 0.0;
    for (auto _ : state)
        for (const std::array<double, 3>& seed : flow.seeds)
        {
            TraceCursor cursor;
            cursor.ResetCell();
            cursor.ResetColourCache();
            if (!flow.context.BeginTrace(cursor, seed.data()))
                continue;
            for (int i = 0; i < kStepsPerLine && flow.context.Advance(cursor, false); ++i)
                ++steps;
            length += cursor.distance;
            benchmark::DoNotOptimize(cursor.position[0]);
        }
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate |
                                                           benchmark::Counter::kInvert);
    state.counters["length"] =
        benchmark::Counter(length, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TraceStreamlines)->Unit(benchmark::kMillisecond);

// The lookups of one accepted step: eleven VectorAtPoint calls at points near each other, as
// the stages of a step lie within a cell or two.
void BM_StepLookups(benchmark::State& state)
{
    TFlow& flow = Flow();
    std::int64_t steps = 0;
    std::uint32_t random = 5;
    double sink = 0.0;
    for (auto _ : state)
        for (const std::array<double, 3>& seed : flow.seeds)
        {
            TPoint3D p{seed[0], seed[1], seed[2]};
            for (int i = 0; i < kStepsPerLine; ++i)
            {
                for (int l = 0; l < kLookupsPerStep; ++l)
                {
                    const TPoint3D q{p.x + 1e-3 * (Next(random) % 8), p.y, p.z};
                    double v[3];
                    if (flow.fields->VectorAtPoint(&flow.vector, q, v))
                        sink += v[0];
                }
                p.x = std::fmod(p.x + 0.004, 0.95);
                ++steps;
            }
        }
    benchmark::DoNotOptimize(sink);
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepLookups)->Unit(benchmark::kMillisecond);

} // namespace
