// Storing and loading the model tree in its archive form, each beside its anchor: the save
// beside writing the same bytes to a memory file in one go, the load beside cloning the same
// tree in memory (which makes the same objects without reading anything). Two floors under
// the save show where its time goes: writing the same number of bytes as single values, and
// visiting the objects it writes.
// Argument 0: all components in one group; 1: groups of ten nested five deep.
#include "BenchModelTree.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/tree/CNodeObj.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// Every allocation of the program is counted, so that the load and the clone report how many
// blocks and bytes each component costs them.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_allocatedBytes{0};
} // namespace

// The replacements pair malloc with free themselves; the compiler sees only the free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{
/// Counts the allocations of the timed part of each iteration.
class CAllocationCount
{
public:
    void Start()
    {
        m_allocations = g_allocations.load();
        m_bytes = g_allocatedBytes.load();
    }
    void Stop()
    {
        m_totalAllocations += g_allocations.load() - m_allocations;
        m_totalBytes += g_allocatedBytes.load() - m_bytes;
    }
    /// Per component and iteration, as the benchmark's counters.
    void Report(benchmark::State& state) const
    {
        const double per = static_cast<double>(state.iterations()) * bench::kComponentCount;
        state.counters["allocs_per_comp"] = static_cast<double>(m_totalAllocations) / per;
        state.counters["bytes_per_comp"] = static_cast<double>(m_totalBytes) / per;
    }

private:
    std::uint64_t m_allocations = 0;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_totalAllocations = 0;
    std::uint64_t m_totalBytes = 0;
};

// Growth step of the memory files the tree is stored into.
constexpr unsigned int kGrowBytes = 1u << 20;
constexpr int kArchiveBuffer = 4096;

const CGroupObj& ModelTree(bool nested)
{
    static const ObjRefHolder<CGroupObj> trees[2] = {bench::MakeModelTree(bench::Nesting::flat),
                                                     bench::MakeModelTree(bench::Nesting::wide)};
    return *trees[nested ? 1 : 0];
}

std::vector<std::uint8_t> StoreTree(const CGroupObj& root)
{
    CMemFile file(kGrowBytes);
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    ar.WriteObject(&root);
    ar.Close();
    const std::uint8_t* data = file.GetBufferPtr();
    return std::vector<std::uint8_t>(data, data + file.GetLength());
}

const std::vector<std::uint8_t>& TreeBytes(bool nested)
{
    static const std::vector<std::uint8_t> bytes[2] = {StoreTree(ModelTree(false)),
                                                       StoreTree(ModelTree(true))};
    return bytes[nested ? 1 : 0];
}

/// A memory file written in place into `target`, a block that is already in memory: the
/// save and its anchor then differ in nothing but how they produce the bytes.
void AttachTarget(CMemFile& file, std::vector<std::uint8_t>& target)
{
    file.Attach(target.data(), static_cast<unsigned int>(target.size()), kGrowBytes);
}

void BM_ArchiveRawWrite(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = TreeBytes(state.range(0) != 0);
    std::vector<std::uint8_t> target(bytes.size());
    for (auto _ : state)
    {
        CMemFile file;
        AttachTarget(file, target);
        file.Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
        benchmark::DoNotOptimize(file.GetBufferPtr());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ArchiveRawWrite)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ArchiveSave(benchmark::State& state)
{
    const CGroupObj& root = ModelTree(state.range(0) != 0);
    const std::vector<std::uint8_t>& bytes = TreeBytes(state.range(0) != 0);
    std::vector<std::uint8_t> target(bytes.size());
    for (auto _ : state)
    {
        CMemFile file;
        AttachTarget(file, target);
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        ar.WriteObject(&root);
        ar.Close();
        if (file.GetLength() != bytes.size() || file.GetBufferPtr() != target.data())
            state.SkipWithError("the archive's size changed");
        benchmark::DoNotOptimize(file.GetBufferPtr());
    }
    if (target != bytes)
        state.SkipWithError("the archive's bytes changed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ArchiveSave)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A second floor: the archive's bytes written as 32-bit values one at a time through the
// archive, with no objects behind them. Any writer of this format that stores a model value
// by value pays at least this.
void BM_ArchiveWriteValues(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = TreeBytes(state.range(0) != 0);
    std::vector<std::uint8_t> target(bytes.size());
    const std::size_t values = bytes.size() / sizeof(std::int32_t);
    for (auto _ : state)
    {
        CMemFile file;
        AttachTarget(file, target);
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        for (std::size_t i = 0; i < values; ++i)
            ar << static_cast<std::int32_t>(i);
        ar.Close();
        benchmark::DoNotOptimize(file.GetBufferPtr());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * values * sizeof(std::int32_t)));
}
BENCHMARK(BM_ArchiveWriteValues)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

/// Calls one virtual function of every node and of each component's shape, property set and
/// look, the objects the save must visit whatever it writes; returns how many it called.
std::uint64_t VisitTree(const CNodeObj& node)
{
    std::uint64_t visited = 1;
    const CRuntimeClass* const cls = node.GetRuntimeClass();
    if (cls == RUNTIME_CLASS(CGroupObj))
    {
        const auto& group = static_cast<const CGroupObj&>(node);
        for (int i = 0; i < group.GetChildCount(); ++i)
            visited += VisitTree(*group.GetChild(i));
    }
    else if (cls == RUNTIME_CLASS(CCompObj))
    {
        const auto& component = static_cast<const CCompObj&>(node);
        const CObject* const parts[] = {component.GetGeometry(), component.GetProps(),
                                        component.GetVisualProps()};
        for (const CObject* part : parts)
        {
            if (part)
            {
                benchmark::DoNotOptimize(part->GetRuntimeClass());
                ++visited;
            }
        }
    }
    return visited;
}

// A floor under the save rather than an anchor: visiting the tree's objects in the save's
// order without writing anything. The objects are spread over the heap, so this costs one
// memory access per object that the processor cannot predict, and the save pays it too.
void BM_ArchiveVisitTree(benchmark::State& state)
{
    const CGroupObj& root = ModelTree(state.range(0) != 0);
    std::uint64_t visited = 0;
    for (auto _ : state)
        visited = VisitTree(root);
    state.counters["objects"] = static_cast<double>(visited);
}
BENCHMARK(BM_ArchiveVisitTree)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ArchiveCloneTree(benchmark::State& state)
{
    const CGroupObj& root = ModelTree(state.range(0) != 0);
    CAllocationCount count;
    for (auto _ : state)
    {
        count.Start();
        ObjRefHolder<CNodeObj> copy(root.Clone());
        benchmark::DoNotOptimize(copy.Get());
        count.Stop();
        state.PauseTiming();
        copy.Clear();
        state.ResumeTiming();
    }
    count.Report(state);
}
BENCHMARK(BM_ArchiveCloneTree)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ArchiveLoad(benchmark::State& state)
{
    const std::vector<std::uint8_t>& stored = TreeBytes(state.range(0) != 0);
    std::vector<std::uint8_t> bytes(stored);
    CAllocationCount count;
    for (auto _ : state)
    {
        count.Start();
        ObjRefHolder<CNodeObj> root;
        {
            // The archive goes before the tree: whatever it holds of the tree it gives back
            // within the load.
            CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
            CArchive ar(&file, CArchive::load, kArchiveBuffer);
            root = ObjRefHolder<CNodeObj>(ReadNodeObj(ar));
        }
        count.Stop();
        if (!root)
            state.SkipWithError("the tree did not load");
        benchmark::DoNotOptimize(root.Get());
        // Released untimed, as the clone is: both measure making the tree only.
        state.PauseTiming();
        root.Clear();
        state.ResumeTiming();
    }
    count.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ArchiveLoad)
    ->MinWarmUpTime(1)
    ->ArgName("nested")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
} // namespace
