// Loading an IC packages library of ten thousand packages from its file beside cloning the same
// tree in memory (which makes the same nodes and layouts without reading a byte). The goal: the
// load within twice the clone. The packages are copies of the standard library's, in folders of
// a hundred. The goal comes from rounds that take both sides next to each other, in the
// thread's processor time.
#include "BenchFit.h"
#include "BenchModelTree.h"

#include "objects/packages/CChipsManager.h"

#include "platform/CStringTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kPackages = 10000;
constexpr int kPerFolder = 100;

/// The library file, written once for the program's run.
class CLibraryFile
{
public:
    CLibraryFile()
        : m_path((std::filesystem::temp_directory_path() /
                  ("sorvik-library-bench-" + std::to_string(getpid()) + ".scl"))
                     .string())
    {
        bench::KeepFreedMemory();
        SetCurrentStringTable("sorvik");
        const std::unique_ptr<CChipsManager> manager = CreateChipsManager();
        std::vector<const CChipsBrowserNode_Chip*> standard;
        const CChipsLib& source = *manager->GetStandardLibrary();
        for (int type = 0; type < source.GetFolderCount(); ++type)
            for (int i = 0; i < source.GetFolder(type)->GetPackageCount(); ++i)
                standard.push_back(source.GetFolder(type)->GetPackage(i));
        m_tree = std::make_unique<CChipsLib>("Bench Library", -1, 0);
        CChipsBrowserNode_Dir* folder = nullptr;
        for (int i = 0; i < kPackages; ++i)
        {
            if (i % kPerFolder == 0)
                folder = m_tree->AddFolder(CString(("Folder " + std::to_string(i / kPerFolder)).c_str()));
            const CChipsBrowserNode_Chip& from = *standard[static_cast<std::size_t>(i) % standard.size()];
            std::unique_ptr<CChipsBrowserNode> copy(from.Clone());
            folder->AddStandardItem(std::move(copy));
        }
        const CString target(m_path.c_str());
        m_ok = m_tree->SaveFile(&target);
        // The benchmark's own copy holds no lock on the file it loads.
        m_tree = std::make_unique<CChipsLib>("Bench Library", -1, 0);
        m_ok = m_ok && m_tree->LoadFile(target);
    }
    ~CLibraryFile() { std::filesystem::remove(m_path); }

    bool IsReady() const { return m_ok; }
    void Load() const
    {
        // A library that holds this file's lock loads it again as another program would.
        CChipsLib library("load", -1, 0);
        benchmark::DoNotOptimize(library.LoadFile(CString(m_path.c_str())));
    }
    void Clone() const
    {
        const std::unique_ptr<CChipsBrowserNode> copy(m_tree->Clone());
        benchmark::DoNotOptimize(copy.get());
    }

private:
    std::string m_path;
    std::unique_ptr<CChipsLib> m_tree;
    bool m_ok = false;
};

const CLibraryFile& File()
{
    static const CLibraryFile file;
    return file;
}

void BM_LoadLibrary(benchmark::State& state)
{
    if (!File().IsReady())
    {
        state.SkipWithError("the library file could not be written");
        return;
    }
    for (auto _ : state)
        File().Load();
    state.SetItemsProcessed(state.iterations() * kPackages);
}

void BM_CloneLibrary(benchmark::State& state)
{
    for (auto _ : state)
        File().Clone();
    state.SetItemsProcessed(state.iterations() * kPackages);
}

/// Processor seconds of one call of `work`.
template <class Work> double Seconds(Work&& work)
{
    const double start = bench::ThreadSeconds();
    work();
    return bench::ThreadSeconds() - start;
}

/// Every round loads and clones; the goal is the median of the rounds' ratios.
void BM_Goal(benchmark::State& state)
{
    if (!File().IsReady())
    {
        state.SkipWithError("the library file could not be written");
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        File().Load();
        File().Clone();
    }
    std::vector<double> ratios, loads, clones;
    for (auto _ : state)
    {
        loads.push_back(Seconds([] { File().Load(); }));
        clones.push_back(Seconds([] { File().Clone(); }));
        ratios.push_back(loads.back() / clones.back());
    }
    const double ratio = bench::Median(ratios);
    state.counters["load_over_clone"] = ratio;
    state.counters["ms_load"] = bench::Median(loads) * 1e3;
    state.counters["ms_clone"] = bench::Median(clones) * 1e3;
    state.SetLabel(ratio <= 2.0 ? "goal met" : "goal missed");
}
} // namespace

BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Goal)->Unit(benchmark::kMillisecond)->Iterations(9);
