// The Gerber reader on a generated file of 10^5 flashes and strokes, read whole, beside the
// Clipper union of the same shapes alone: the goal is at most 1.5 times the union. Both sides
// take hundreds of megabytes, which the heap keeps between them, so that neither pays for
// faulting in memory the other has freed; the goal comes from rounds that take both sides
// next to each other, in the thread's processor time.
#include "BenchFit.h"

#include "exchange/artwork/gerber/GerberReader.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
/// 5 * 10^4 flashes of a 0.3 mm circle on a 1 mm grid and as many 0.1 mm strokes between them.
const std::vector<std::string>& GeneratedLines()
{
    static const std::vector<std::string> lines = [] {
        bench::KeepFreedMemory();
        std::vector<std::string> out{"%FSLAX24Y24*%", "%MOMM*%", "%ADD10C,0.3*%", "%ADD11C,0.1*%"};
        const int columns = 250;
        const int rows = 200;
        out.push_back("D10*");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                out.push_back("X" + std::to_string(c * 10000) + "Y" + std::to_string(r * 10000) +
                              "D03*");
        out.push_back("D11*");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                out.push_back("X" + std::to_string(c * 10000) + "Y" + std::to_string(r * 10000) +
                              "D02*");
                out.push_back("X" + std::to_string(c * 10000 + 6000) + "Y" +
                              std::to_string(r * 10000 + 3000) + "D01*");
            }
        out.push_back("D02*");
        out.push_back("M02*");
        return out;
    }();
    return lines;
}

/// The shapes of the generated file's graphic objects, as the reader makes them.
const Gerber::Paths& SameShapes()
{
    static const Gerber::Paths shapes = [] {
        std::ostringstream out;
        Gerber::GerberReader reader(out);
        reader.ReadLines(GeneratedLines());
        Gerber::Paths all;
        for (const Gerber::GraphicObject& object : reader.objects)
            all.insert(all.end(), object.shape.begin(), object.shape.end());
        return all;
    }();
    return shapes;
}

void ReadWhole()
{
    std::ostringstream out;
    Gerber::GerberReader reader(out);
    auto sets = reader.ReadLines(GeneratedLines());
    benchmark::DoNotOptimize(sets);
}

void UnionAlone()
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(SameShapes(), ClipperLib::ptClip, true);
    Gerber::Paths merged;
    clipper.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftPositive, ClipperLib::pftPositive);
    benchmark::DoNotOptimize(merged);
}

void BM_GerberReadWhole(benchmark::State& state)
{
    SameShapes();
    for (auto _ : state)
        ReadWhole();
}
BENCHMARK(BM_GerberReadWhole)->Unit(benchmark::kMillisecond);

void BM_ClipperUnionOfSameShapes(benchmark::State& state)
{
    state.counters["paths"] = static_cast<double>(SameShapes().size());
    for (auto _ : state)
        UnionAlone();
}
BENCHMARK(BM_ClipperUnionOfSameShapes)->Unit(benchmark::kMillisecond);

/// Processor seconds of one call of `work`.
template <class Work> double Seconds(Work&& work)
{
    const double start = bench::ThreadSeconds();
    work();
    return bench::ThreadSeconds() - start;
}

/// Every round reads and unites; the goal is the median of the rounds' ratios.
void BM_Goal(benchmark::State& state)
{
    std::vector<double> ratios, reads, unions;
    for (auto _ : state)
    {
        reads.push_back(Seconds(ReadWhole));
        unions.push_back(Seconds(UnionAlone));
        ratios.push_back(reads.back() / unions.back());
    }
    const double ratio = bench::Median(ratios);
    state.counters["read_over_union"] = ratio;
    state.counters["s_read"] = bench::Median(reads);
    state.counters["s_union"] = bench::Median(unions);
    state.SetLabel(ratio <= 1.5 ? "goal met" : "goal missed");
}
BENCHMARK(BM_Goal)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
