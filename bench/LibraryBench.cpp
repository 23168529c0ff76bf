// Loading a library of ten thousand units from its file beside cloning the same tree in memory
// (which makes the same nodes and objects without reading a byte), for the IC packages
// libraries (.scl) and the data-centre libraries (.dcl). The goal: the load within twice the
// clone. The units are copies of the standard library's, in folders of a hundred. The goal
// comes from rounds that take both sides next to each other, in the thread's processor time.
#include "BenchFit.h"
#include "BenchModelTree.h"

#include "objects/datacenter/CDCManager.h"
#include "objects/packages/CChipsManager.h"

#include "platform/CStringTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kUnits = 10000;
constexpr int kPerFolder = 100;

/// The items of a standard library's tree, in tree order.
template <class TDir, class TNode> void CollectItems(const TDir& dir, std::vector<const TNode*>& items)
{
    for (int i = 0; i < dir.GetFolderCount(); ++i)
        CollectItems(*dir.GetFolder(i), items);
    for (int i = 0; i < dir.GetItemCount(); ++i)
        items.push_back(dir.GetItem(i));
}

/// A library file of one family, written once for the program's run.
template <class TLib, class TNode> class TLibraryFile
{
public:
    /// `standard` is the family's standard library, whose items are copied.
    TLibraryFile(const char* extension, const TLib& standard)
        : m_path((std::filesystem::temp_directory_path() /
                  ("sorvik-library-bench-" + std::to_string(getpid()) + extension))
                     .string())
    {
        std::vector<const TNode*> items;
        CollectItems(standard, items);
        m_tree = std::make_unique<TLib>("Bench Library", -1, 0);
        decltype(m_tree->AddFolder(CString())) folder = nullptr;
        for (int i = 0; i < kUnits && !items.empty(); ++i)
        {
            if (i % kPerFolder == 0)
                folder = m_tree->AddFolder(CString(("Folder " + std::to_string(i / kPerFolder)).c_str()));
            std::unique_ptr<TNode> copy(items[static_cast<std::size_t>(i) % items.size()]->Clone());
            folder->AddStandardItem(std::move(copy));
        }
        const CString target(m_path.c_str());
        m_ok = !items.empty() && m_tree->SaveFile(&target);
        // The benchmark's own copy holds no lock on the file it loads.
        m_tree = std::make_unique<TLib>("Bench Library", -1, 0);
        m_ok = m_ok && m_tree->LoadFile(target);
    }
    ~TLibraryFile() { std::filesystem::remove(m_path); }

    bool IsReady() const { return m_ok; }
    void Load() const
    {
        // A library that holds this file's lock loads it again as another program would.
        TLib library("load", -1, 0);
        benchmark::DoNotOptimize(library.LoadFile(CString(m_path.c_str())));
    }
    void Clone() const
    {
        const std::unique_ptr<TNode> copy(m_tree->Clone());
        benchmark::DoNotOptimize(copy.get());
    }

private:
    std::string m_path;
    std::unique_ptr<TLib> m_tree;
    bool m_ok = false;
};

using TChipsFile = TLibraryFile<CChipsLib, CChipsBrowserNode>;
using TDCFile = TLibraryFile<CDCLib, CDCLibNode>;

void Prepare()
{
    static const bool prepared = []
    {
        bench::KeepFreedMemory();
        SetCurrentStringTable("sorvik");
        return true;
    }();
    (void)prepared;
}

const TChipsFile& ChipsFile()
{
    Prepare();
    static const std::unique_ptr<CChipsManager> manager = CreateChipsManager();
    static const TChipsFile file(".scl", *manager->GetStandardLibrary());
    return file;
}

const TDCFile& DCFile()
{
    Prepare();
    static const CDCManager manager;
    static const TDCFile file(".dcl", *manager.GetStandardLibrary());
    return file;
}

template <class TFile> void Load(benchmark::State& state, const TFile& file)
{
    if (!file.IsReady())
    {
        state.SkipWithError("the library file could not be written");
        return;
    }
    for (auto _ : state)
        file.Load();
    state.SetItemsProcessed(state.iterations() * kUnits);
}

template <class TFile> void Clone(benchmark::State& state, const TFile& file)
{
    for (auto _ : state)
        file.Clone();
    state.SetItemsProcessed(state.iterations() * kUnits);
}

/// Processor seconds of one call of `work`.
template <class Work> double Seconds(Work&& work)
{
    const double start = bench::ThreadSeconds();
    work();
    return bench::ThreadSeconds() - start;
}

/// Every round loads and clones; the goal is the median of the rounds' ratios.
template <class TFile> void Goal(benchmark::State& state, const TFile& file)
{
    if (!file.IsReady())
    {
        state.SkipWithError("the library file could not be written");
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        file.Load();
        file.Clone();
    }
    std::vector<double> ratios, loads, clones;
    for (auto _ : state)
    {
        loads.push_back(Seconds([&] { file.Load(); }));
        clones.push_back(Seconds([&] { file.Clone(); }));
        ratios.push_back(loads.back() / clones.back());
    }
    const double ratio = bench::Median(ratios);
    state.counters["load_over_clone"] = ratio;
    state.counters["ms_load"] = bench::Median(loads) * 1e3;
    state.counters["ms_clone"] = bench::Median(clones) * 1e3;
    state.SetLabel(ratio <= 2.0 ? "goal met" : "goal missed");
}

void BM_LoadLibrary(benchmark::State& state) { Load(state, ChipsFile()); }
void BM_CloneLibrary(benchmark::State& state) { Clone(state, ChipsFile()); }
void BM_Goal(benchmark::State& state) { Goal(state, ChipsFile()); }
void BM_LoadDCLibrary(benchmark::State& state) { Load(state, DCFile()); }
void BM_CloneDCLibrary(benchmark::State& state) { Clone(state, DCFile()); }
void BM_DCGoal(benchmark::State& state) { Goal(state, DCFile()); }
} // namespace

BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Goal)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_LoadDCLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneDCLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DCGoal)->Unit(benchmark::kMillisecond)->Iterations(9);
