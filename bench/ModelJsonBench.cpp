// Loading the model tree from its JSON text, beside parsing the same text alone: the load
// parses too, so the ratio of the two is what reading the tree's members adds to the parse.
// Argument 0: all components in one group; 1: groups of ten nested five deep; 2: groups of two
// nested seventeen deep.
#include "BenchModelTree.h"

#include "model/JsonTypedObject.h"
#include "model/tree/CNodeObj.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace
{
/// The tree's JSON text, made once for each form.
const std::string& ModelText(bench::Nesting nesting)
{
    const auto text = [](bench::Nesting nesting)
    {
        nlohmann::json value;
        WriteJsonRuntimeTypedObject(value, nullptr, bench::MakeModelTree(nesting).Get());
        return value.dump();
    };
    static const std::string texts[3] = {text(bench::Nesting::flat), text(bench::Nesting::wide),
                                         text(bench::Nesting::deep)};
    return texts[static_cast<int>(nesting)];
}

void BM_JsonParseText(benchmark::State& state)
{
    const std::string& text = ModelText(static_cast<bench::Nesting>(state.range(0)));
    for (auto _ : state)
    {
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
        // Freeing the parsed value belongs to the parse: the load frees it too.
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseText)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

void BM_JsonLoadModel(benchmark::State& state)
{
    const std::string& text = ModelText(static_cast<bench::Nesting>(state.range(0)));
    for (auto _ : state)
    {
        const nlohmann::json value = nlohmann::json::parse(text);
        ObjRefHolder<CNodeObj> root(CreateJsonTypedObject<CNodeObj>(value));
        if (!root || !root->AsGroupObj())
            state.SkipWithError("the tree did not load");
        benchmark::DoNotOptimize(root.Get());
        // The tree's release is the clone's and the archive's business, not the load's.
        state.PauseTiming();
        root.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonLoadModel)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
} // namespace
