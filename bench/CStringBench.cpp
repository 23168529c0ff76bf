// Formatting numbers into text is on the path of every solver file the modeller writes.
#include "platform/CString.h"

#include <benchmark/benchmark.h>

static void BM_FormatReal(benchmark::State& state)
{
    CString s;
    double v = 1.0;
    for (auto _ : state)
    {
        s.Format("%17.9E      %s\n", v, "value");
        v += 0.5;
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatReal);
