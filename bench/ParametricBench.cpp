// Rebuilding a pin heat sink from its layout beside its anchor, cloning the same generated
// parts in memory (which makes the same objects without working out a single one). The goals:
// the rebuild within twice the clone, and ten times the pins within twelve times the time.
// Argument: the number of pins.
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "model/tree/CGroupObj.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr double kPinSize = 0.001;
constexpr double kPitch = 0.0025;

/// A pin heat sink of `pins` pins (a field as square as the count allows), built once.
ObjRefHolder<CHeatSinkPinsObj> MakePinField(int pins)
{
    const int across = pins >= 10000 ? 100 : 40;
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
    // The copies of the last round go when the next are made, as the old parts go in a rebuild.
    std::vector<ObjRefHolder<CNodeObj>> copies(sink->GetGeneratedCount());
    for (auto _ : state)
    {
        for (int i = 0; i < sink->GetGeneratedCount(); ++i)
            copies[i] = ObjRefHolder<CNodeObj>(sink->GetChild(i)->Clone());
        benchmark::DoNotOptimize(copies.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_Regenerate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneGeneratedParts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
