// The Gerber reader on a generated file of 10^5 flashes and strokes, read whole, beside the
// Clipper union of the same shapes alone: the goal is at most 1.5 times the union.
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

void BM_GerberReadWhole(benchmark::State& state)
{
    const auto& lines = GeneratedLines();
    for (auto _ : state)
    {
        std::ostringstream out;
        Gerber::GerberReader reader(out);
        auto sets = reader.ReadLines(lines);
        benchmark::DoNotOptimize(sets);
    }
}
BENCHMARK(BM_GerberReadWhole)->Unit(benchmark::kMillisecond);

void BM_ClipperUnionOfSameShapes(benchmark::State& state)
{
    std::ostringstream out;
    Gerber::GerberReader reader(out);
    reader.ReadLines(GeneratedLines());
    Gerber::Paths shapes;
    for (const Gerber::GraphicObject& object : reader.objects)
        shapes.insert(shapes.end(), object.shape.begin(), object.shape.end());
    state.counters["paths"] = static_cast<double>(shapes.size());
    for (auto _ : state)
    {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(shapes, ClipperLib::ptClip, true);
        Gerber::Paths merged;
        clipper.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftPositive,
                        ClipperLib::pftPositive);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_ClipperUnionOfSameShapes)->Unit(benchmark::kMillisecond);
} // namespace
