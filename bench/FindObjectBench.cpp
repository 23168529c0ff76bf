// Find Object's search by partial name over a model of 100,000 components, beside a bare walk
// of the same tree that compares the same names the same way (case folded): the search's own
// cost over the least a name search must do. The goal is at most 1.5 times the bare walk.
#include "dialogs/editing/CFindObjectSearch.h"

#include "BenchModelTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>

namespace
{
constexpr std::string_view kText = "BLOCK 9999";

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

int BareWalk(const CNodeObj& node)
{
    const std::string& name = node.GetName().str();
    int found = std::search(name.begin(), name.end(), kText.begin(), kText.end(),
                            [](char a, char b) { return Upper(a) == b; }) != name.end()
                    ? 1
                    : 0;
    if (const CGroupObj* group = node.AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            found += BareWalk(*group->GetChild(i));
    return found;
}

void BM_BareNameWalk(benchmark::State& state)
{
    const ObjRefHolder<CGroupObj> root = bench::MakeModelTree(bench::Nesting::wide);
    for (auto _ : state)
        benchmark::DoNotOptimize(BareWalk(*root));
}
BENCHMARK(BM_BareNameWalk)->Unit(benchmark::kMillisecond);

void BM_FindByPartialName(benchmark::State& state)
{
    const ObjRefHolder<CGroupObj> root = bench::MakeModelTree(bench::Nesting::wide);
    TFindObjectSettings settings;
    settings.nameMode = 2;
    settings.text = "block 9999";
    settings.typeMode = 0;
    const CFindObjectSearch search(settings, false);
    for (auto _ : state)
    {
        int found = 0;
        search.Search(root.Get(), root.Get(), [&](CNodeObj&, const CString&) { ++found; });
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindByPartialName)->Unit(benchmark::kMillisecond);
} // namespace
