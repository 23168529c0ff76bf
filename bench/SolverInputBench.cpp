// Writing the solver input of a model of 10^6 cells must cost at most twice as much as
// formatting the same text in memory: the grid file and the elements file of one block of
// 100 x 100 x 100 cells holding 10^4 conducting blocks of 10 x 10 x 1 cells (with all their
// property lines), written through the file replacement to a temporary folder, beside the
// same records formatted into memory. The summary reports the ratio of the two.
//
// Built with the other benchmarks, never run by the tests; run it by hand: SolverInputBench.
#include "BenchFit.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"
#include "grid/solverinput/CElementsFileWriter.h"
#include "grid/solverinput/CGridFileWriter.h"

#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStdioFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kCells = 100;
constexpr int kBlockSide = 10;

/// One block of kCells^3 cells filled with conducting blocks of 10 x 10 x 1 cells.
class CModel
{
public:
    CModel()
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            for (int i = 0; i <= kCells; ++i)
                (void)m_grid.GetAxis(axis).Insert(std::make_unique<CAnchorGridNode>(i * 0.001),
                                                  0.0, false);
            m_grid.GetAxis(axis).Renumber();
        }
        m_root.AddChild(std::make_unique<CSolvElemsContainer>());
        CSolvElemsContainer& block = *m_root.m_children[0];
        block.m_nBlockNumber = 1;
        block.m_pGrid = &m_grid;
        ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
        component->SetName("Block");
        m_object = ObjRefHolder<CPreprocObj>(new CPreprocObj);
        m_object->SetComponent(component.Get());
        m_object->m_nKind = PROPS_SBL;
        for (int x = 0; x < kCells; x += kBlockSide)
            for (int y = 0; y < kCells; y += kBlockSide)
                for (int z = 0; z < kCells; ++z)
                {
                    m_fragments.push_back(
                        std::make_unique<CApproxFragmentObj>(m_object.Get(), TBox3D()));
                    const int range[6] = {x, x + kBlockSide, y, y + kBlockSide, z, z + 1};
                    CGridNode* nodes[6];
                    for (int face = 0; face < 6; ++face)
                        nodes[face] = &m_grid.GetAxis(face / 2).GetAt(range[face]);
                    block.AddElement(std::make_unique<CSolvElemBox>(
                        m_fragments.back().get(), component->GetProps(), nodes));
                }
    }

    CSolvElemsContainer& Root() { return m_root; }

private:
    CSolverGrid m_grid;
    ObjRefHolder<CPreprocObj> m_object;
    std::vector<std::unique_ptr<CApproxFragmentObj>> m_fragments;
    CSolvElemsContainer m_root;
};

CModel& Model()
{
    static CModel model;
    return model;
}

const std::string kHeader = "# Project: \"/bench/a.prj\"\n# OnGoSave: \"\"\n# Version: 1; t\n";

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WriteFiles(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("solver-input-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    TElementsFileContext context;
    context.headerLines = kHeader;
    Model();
    double seconds = 0.0;
    double cpu = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::ThreadSeconds();
        std::string error;
        if (!CGridFileWriter::WriteFile((folder / "grid.dat").string(), kHeader, Model().Root(),
                                        error) ||
            !CElementsFileWriter::WriteElementsFile((folder / "elements.dat").string(), Model().Root(),
                                            context, error))
            state.SkipWithError(error.c_str());
        seconds += Seconds(start);
        cpu += bench::ThreadSeconds() - cpuStart;
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(folder / "elements.dat") +
                                               std::filesystem::file_size(folder / "grid.dat")) /
                           1e6;
    std::filesystem::remove_all(folder);
    if (state.iterations() > 0)
    {
        bench::CRunRecord::Get().SetRate("files", state.iterations() / seconds);
        bench::CRunRecord::Get().SetRate("files_cpu", state.iterations() / cpu);
    }
}
BENCHMARK(BM_WriteFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FormatInMemory(benchmark::State& state)
{
    TElementsFileContext context;
    context.headerLines = kHeader;
    std::vector<char> buffer(64u << 20);
    double seconds = 0.0;
    double cpu = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::ThreadSeconds();
        std::string grid = "# Grid File \n" + kHeader;
        for (const auto& child : Model().Root().m_children)
            grid += CGridFileWriter::FormatBlockRecord(*child);
        // A stream over a buffer made once, large enough for the whole text: the formatting
        // alone, without a file or a growing buffer.
        CStdioFile file;
        file.m_pStream = fmemopen(buffer.data(), buffer.size(), "w");
        CElementsFileWriter::WriteElementBlocks(file, Model().Root(), context, true);
        benchmark::DoNotOptimize(grid.size() + std::ftell(file.m_pStream));
        file.Close();
        seconds += Seconds(start);
        cpu += bench::ThreadSeconds() - cpuStart;
    }
    if (state.iterations() > 0)
    {
        bench::CRunRecord::Get().SetRate("memory", state.iterations() / seconds);
        bench::CRunRecord::Get().SetRate("memory_cpu", state.iterations() / cpu);
    }
}
BENCHMARK(BM_FormatInMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The goal: files at most twice the time of the text in memory (elapsed time, which includes
/// putting the files on disk; the processor-time ratio is reported beside it).
void BM_Goals(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const double ratio = bench::CRunRecord::Get().Ratio("memory", "files");
    state.counters["files_over_memory"] = ratio;
    state.counters["files_over_memory_cpu"] =
        bench::CRunRecord::Get().Ratio("memory_cpu", "files_cpu");
    state.SetLabel(ratio <= 2.0 ? "goal met" : "goal missed");
}
BENCHMARK(BM_Goals)->Iterations(1);
} // namespace
