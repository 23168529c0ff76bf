// Rebuilding a pin heat sink from its layout beside cloning the same generated parts in memory
// (which makes the same objects without working out a single one). The goals: the rebuild
// within twice the clone, and ten times the pins within twelve times the time. Argument: the
// number of pins. The goals come from rounds that take every side next to the others, in the
// thread's processor time: the machine is shared, and measured apart the sides met whatever
// load it had at their time.
#include "BenchFit.h"
#include "BenchModelTree.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "model/tree/CGroupObj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double kPinSize = 0.001;
constexpr double kPitch = 0.0025;
constexpr int kSmall = 1000;
constexpr int kLarge = 10000;

/// A pin heat sink of `pins` pins (a field as square as the count allows), built once.
ObjRefHolder<CHeatSinkPinsObj> MakePinField(int pins)
{
    // Both sides allocate and free as many blocks a round: keep the freed memory in the heap,
    // so that neither pays for faulting pages in again.
    bench::KeepFreedMemory();
    const int across = pins >= kLarge ? 100 : 40;
    const int along = pins / across;
    ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
    sink->SetPinFins(true);
    sink->SetDefaults(nullptr);
    CHeatSinkPinsLayout& layout = *sink->GetHeatSinkLayout();
    layout.FinsX = across;
    layout.FinsY = along;
    layout.FinSize = {kPinSize, kPinSize, 0.02};
    layout.PitchX = layout.PitchY = kPitch;
    layout.BaseSizeX = (across - 1) * kPitch + kPinSize;
    layout.BaseSizeY = (along - 1) * kPitch + kPinSize;
    sink->Regenerate();
    return sink;
}

/// Copies of a heat sink's generated parts; the copies of the last round go when the next are
/// made, as the old parts go in a rebuild.
class CPartCopies
{
public:
    explicit CPartCopies(const CHeatSinkPinsObj& sink)
        : m_sink(sink), m_copies(static_cast<std::size_t>(sink.GetGeneratedCount()))
    {
    }
    void Make()
    {
        for (int i = 0; i < m_sink.GetGeneratedCount(); ++i)
            m_copies[static_cast<std::size_t>(i)] =
                ObjRefHolder<CNodeObj>(m_sink.GetChild(i)->Clone());
        benchmark::DoNotOptimize(m_copies.data());
    }

private:
    const CHeatSinkPinsObj& m_sink;
    std::vector<ObjRefHolder<CNodeObj>> m_copies;
};

void BM_Regenerate(benchmark::State& state)
{
    const ObjRefHolder<CHeatSinkPinsObj> sink = MakePinField(static_cast<int>(state.range(0)));
    for (auto _ : state)
        sink->Regenerate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CloneGeneratedParts(benchmark::State& state)
{
    const ObjRefHolder<CHeatSinkPinsObj> sink = MakePinField(static_cast<int>(state.range(0)));
    CPartCopies copies(*sink);
    for (auto _ : state)
        copies.Make();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

using bench::Median;

/// Processor seconds of one call of `work`, the mean over `repeats` calls.
template <class Work> double Seconds(int repeats, Work&& work)
{
    const double start = bench::ThreadSeconds();
    for (int i = 0; i < repeats; ++i)
        work();
    return (bench::ThreadSeconds() - start) / repeats;
}

/// Every round rebuilds and clones both sizes (the small one ten times, to measure as long);
/// the goals are the medians of the rounds' ratios.
void BM_Goals(benchmark::State& state)
{
    const ObjRefHolder<CHeatSinkPinsObj> small = MakePinField(kSmall);
    const ObjRefHolder<CHeatSinkPinsObj> large = MakePinField(kLarge);
    CPartCopies smallCopies(*small);
    CPartCopies largeCopies(*large);
    const int smallRepeats = 10;
    const auto round = [&](std::vector<double>* times)
    {
        const double values[4] = {
            Seconds(smallRepeats, [&] { small->Regenerate(); }),
            Seconds(smallRepeats, [&] { smallCopies.Make(); }),
            Seconds(1, [&] { large->Regenerate(); }),
            Seconds(1, [&] { largeCopies.Make(); }),
        };
        for (int i = 0; times && i < 4; ++i)
            times[i].push_back(values[i]);
    };
    for (int i = 0; i < 3; ++i)
        round(nullptr);
    std::vector<double> times[4];
    std::vector<double> smallOverClone, largeOverClone, largeOverSmall;
    for (auto _ : state)
    {
        round(times);
        smallOverClone.push_back(times[0].back() / times[1].back());
        largeOverClone.push_back(times[2].back() / times[3].back());
        largeOverSmall.push_back(times[2].back() / times[0].back());
    }
    const double small1 = Median(smallOverClone);
    const double large1 = Median(largeOverClone);
    const double growth = Median(largeOverSmall);
    state.counters["rebuild_over_clone@1000"] = small1;
    state.counters["rebuild_over_clone@10000"] = large1;
    state.counters["rebuild_10000_over_1000"] = growth;
    state.counters["ms_rebuild@1000"] = Median(times[0]) * 1e3;
    state.counters["ms_clone@1000"] = Median(times[1]) * 1e3;
    state.counters["ms_rebuild@10000"] = Median(times[2]) * 1e3;
    state.counters["ms_clone@10000"] = Median(times[3]) * 1e3;
    const bool met = small1 <= 2.0 && large1 <= 2.0 && growth <= 12.0;
    state.SetLabel(met ? "goals met" : "goals missed");
}
} // namespace

BENCHMARK(BM_Regenerate)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneGeneratedParts)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Goals)->Unit(benchmark::kMillisecond)->Iterations(15);
