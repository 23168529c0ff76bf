// Configuration files of a result with 10^4 plot objects (probes, mark-ups and results tables):
// the document's write of the whole state (snapshot, archive, a new file renamed over the old
// one) and read back, beside the same snapshot's archive written to and read from a memory
// file; goal: at most 2x. BM_PairedGoal gives both ratios, processor time and wall time, as
// medians of rounds that run the two sides one after the other.
#include "BenchFit.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CPlot3DState.h"

#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CProbe.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kPlotObjects = 10000;

/// The document on a small result, with the plot objects put straight into its groups.
struct TBenchResult
{
    TBenchResult()
    {
        SetCurrentStringTable("quenvale");
        folder = std::filesystem::temp_directory_path() /
                 ("configuration-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string plot = (folder / "result.plt").string();
        std::string cause;
        doc.SetComponentDataFactory([] { return nullptr; });
        if (!CPlotFileWriter::Write(plot, plotfile_test::RichModel(1), cause) ||
            !doc.OpenDocumentFile(plot.c_str()))
            return;
        for (int i = 0; i < kPlotObjects; ++i)
        {
            const double f = static_cast<double>(i) / kPlotObjects;
            switch (i % 3)
            {
            case 0:
            {
                auto probe = std::make_unique<CObjManProbe>(
                    std::make_unique<CProbe>(TPoint3D{f, 1.0 - f, 0.5}));
                probe->SetName(("Probe-" + std::to_string(i)).c_str());
                doc.GetProbes()->InsertChild(std::move(probe));
                break;
            }
            case 1:
            {
                auto label = std::make_unique<CObjManLabel>(TLabelPoint{f, 1.0 - f}, i % 2);
                label->SetName(("Text-" + std::to_string(i)).c_str());
                doc.GetMarkUps()->InsertChild(std::move(label));
                break;
            }
            default:
            {
                auto table = std::make_unique<CObjManTable>();
                table->SetName(("Table-" + std::to_string(i)).c_str());
                doc.GetTables()->InsertChild(std::move(table));
                break;
            }
            }
        }
        path = (folder / "state.pcf").string();
        ready = true;
    }
    ~TBenchResult() { std::filesystem::remove_all(folder); }

    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    std::filesystem::path folder;
    std::string path;
    CPlot3DDoc doc;
    bool ready = false;
};

TBenchResult& Result()
{
    static TBenchResult result;
    return result;
}

void BM_ConfigurationFileWriteRead(benchmark::State& state)
{
    TBenchResult& result = Result();
    if (!result.ready)
    {
        state.SkipWithError("the result could not be opened");
        return;
    }
    for (auto _ : state)
    {
        if (!result.doc.GetConfigurationPart().WriteConfigurationFile(result.path.c_str()))
        {
            state.SkipWithError("not written");
            return;
        }
        std::unique_ptr<CPlot3DState> read =
            result.doc.GetConfigurationPart().ReadConfigurationFile(result.path.c_str());
        benchmark::DoNotOptimize(read.get());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(result.path));
}

/// The configuration written to its file and read back; false when it was not written.
bool FileRoundTrip(TBenchResult& result)
{
    if (!result.doc.GetConfigurationPart().WriteConfigurationFile(result.path.c_str()))
        return false;
    std::unique_ptr<CPlot3DState> read =
        result.doc.GetConfigurationPart().ReadConfigurationFile(result.path.c_str());
    benchmark::DoNotOptimize(read.get());
    return true;
}

/// The same state's archive written to a memory file and read back.
void MemoryRoundTrip(TBenchResult& result)
{
    const std::unique_ptr<CPlot3DState> snapshot =
        result.doc.GetHistoryPart().CaptureState(0x3FF, nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(snapshot.get());
        ar.Close();
    }
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = &result.doc;
    std::unique_ptr<CPlot3DState> read(
        static_cast<CPlot3DState*>(ar.ReadOwnedObject(RUNTIME_CLASS(CPlot3DState))));
    ar.Close();
    benchmark::DoNotOptimize(read.get());
}

void BM_ArchiveMemoryRoundTrip(benchmark::State& state)
{
    TBenchResult& result = Result();
    if (!result.ready)
    {
        state.SkipWithError("the result could not be opened");
        return;
    }
    for (auto _ : state)
        MemoryRoundTrip(result);
}

/// The goal: each round runs the file's round trip, then the memory's, and takes the ratios
/// of their processor and wall times; the medians are reported.
void BM_PairedGoal(benchmark::State& state)
{
    TBenchResult& result = Result();
    if (!result.ready)
    {
        state.SkipWithError("the result could not be opened");
        return;
    }
    const auto wall = [] { return std::chrono::steady_clock::now(); };
    std::vector<double> cpu, elapsed;
    for (auto _ : state)
    {
        const double c0 = bench::ThreadSeconds();
        const auto w0 = wall();
        if (!FileRoundTrip(result))
        {
            state.SkipWithError("not written");
            return;
        }
        const double c1 = bench::ThreadSeconds();
        const auto w1 = wall();
        MemoryRoundTrip(result);
        const double c2 = bench::ThreadSeconds();
        const auto w2 = wall();
        cpu.push_back((c1 - c0) / (c2 - c1));
        elapsed.push_back(std::chrono::duration<double>(w1 - w0).count() /
                          std::chrono::duration<double>(w2 - w1).count());
    }
    const double cpuRatio = bench::Median(cpu);
    const double wallRatio = bench::Median(elapsed);
    state.counters["cpu_file_over_memory"] = cpuRatio;
    state.counters["wall_file_over_memory"] = wallRatio;
    std::printf("goal configuration file round trip <= 2 x memory file: processor time %.2f %s, "
                "wall time %.2f %s\n",
                cpuRatio, cpuRatio <= 2.0 ? "met" : "MISSED", wallRatio,
                wallRatio <= 2.0 ? "met" : "MISSED");
}

/// The two halves of the first, apart: the write's time is mostly the disk's (the new file
/// and its folder are flushed before and after the rename).
void BM_ConfigurationFileWrite(benchmark::State& state)
{
    TBenchResult& result = Result();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            result.doc.GetConfigurationPart().WriteConfigurationFile(result.path.c_str()));
}

void BM_ConfigurationFileRead(benchmark::State& state)
{
    TBenchResult& result = Result();
    if (!result.ready ||
        !result.doc.GetConfigurationPart().WriteConfigurationFile(result.path.c_str()))
    {
        state.SkipWithError("not written");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            result.doc.GetConfigurationPart().ReadConfigurationFile(result.path.c_str()));
}

BENCHMARK(BM_ConfigurationFileWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveMemoryRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigurationFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigurationFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedGoal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(41);

} // namespace
