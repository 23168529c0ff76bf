// STEP import's hand-over: an assembly of 200 parts converted by the converter library, each
// part written as an STL file and read back by our reader, beside the kernel reading the same
// file and meshing the same parts with the same settings and nothing more. Goal: the hand-over
// adds at most 30 % (ratio of the two times at most 1.3). Besides each side alone, one run
// alternates the two sides and divides the medians of their processor times, which a busy
// machine disturbs far less than the wall clock.
#include "BenchFit.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlReader.h"

#include "external/tarrow/TarrowEntries.h"

#include "platform/CSharedLibrary.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kParts = 200;
// The converter's meshing settings.
constexpr double kRelativeDeflection = 0.002;
constexpr double kAngularDeflection = 0.1;

const fs::path& AssemblyFile()
{
    static const fs::path path = [] {
        const fs::path file = fs::temp_directory_path() / "step_convert_bench.step";
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (int i = 0; i < kParts; ++i)
        {
            const double x = 30.0 * (i % 20);
            const double y = 30.0 * (i / 20);
            if (i % 2)
                builder.Add(compound, BRepPrimAPI_MakeCylinder(
                                          gp_Ax2(gp_Pnt(x, y, 0), gp::DZ()), 5 + i % 7, 10 + i % 13)
                                          .Shape());
            else
                builder.Add(compound,
                            BRepPrimAPI_MakeBox(gp_Pnt(x, y, 0), 10 + i % 5, 12, 8 + i % 3).Shape());
        }
        STEPControl_Writer writer;
        Interface_Static::SetCVal("write.step.unit", "MM");
        writer.Transfer(compound, STEPControl_AsIs);
        writer.Write(file.c_str());
        return file;
    }();
    return path;
}

struct THandOver
{
    std::string stl;
    long long triangles = 0;
};

void OnPart(void* context)
{
    auto* handOver = static_cast<THandOver*>(context);
    CStlImportData data;
    if (ReadStlFile(data, handOver->stl.c_str()))
        handOver->triangles += data.m_triangles.GetCount();
}

int NeverCancel(void*)
{
    return 0;
}

/// The converter's entry, or null with the library's error in `error`.
TarrowConvertFn ConverterEntry(std::string& error)
{
    static CSharedLibrary library(TARROW_LIBRARY);
    TarrowConvertFn convert = nullptr;
    if (!library.Resolve(convert, "Tarrow"))
        error = library.GetError();
    return convert;
}

/// One conversion of the assembly, each part handed over through its STL file and our reader.
void ConvertOnce(TarrowConvertFn convert, THandOver& handOver)
{
    handOver.triangles = 0;
    int cell = 0;
    const int result = convert(AssemblyFile().c_str(), handOver.stl.c_str(), &OnPart, &NeverCancel,
                               &handOver, &cell);
    benchmark::DoNotOptimize(result);
}

/// The kernel alone: the same file read and the same solids meshed with the same settings.
int KernelOnce()
{
    STEPControl_Reader reader;
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    reader.ReadFile(AssemblyFile().c_str());
    reader.TransferRoots();
    IMeshTools_Parameters parameters;
    parameters.Deflection = kRelativeDeflection;
    parameters.Angle = kAngularDeflection;
    parameters.Relative = Standard_True;
    int parts = 0;
    for (TopExp_Explorer solids(reader.OneShape(), TopAbs_SOLID); solids.More(); solids.Next())
    {
        BRepMesh_IncrementalMesh mesher(solids.Current(), parameters);
        benchmark::DoNotOptimize(mesher.IsDone());
        ++parts;
    }
    return parts;
}

THandOver MakeHandOver()
{
    return THandOver{(fs::temp_directory_path() / "step_convert_bench.stl").string()};
}

void BM_ConvertThroughStlHandOver(benchmark::State& state)
{
    std::string error;
    const TarrowConvertFn convert = ConverterEntry(error);
    if (!convert)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    THandOver handOver = MakeHandOver();
    for (auto _ : state)
        ConvertOnce(convert, handOver);
    state.counters["triangles"] = static_cast<double>(handOver.triangles);
}

void BM_KernelReadAndMeshOnly(benchmark::State& state)
{
    int parts = 0;
    for (auto _ : state)
        parts = KernelOnce();
    state.counters["parts"] = static_cast<double>(parts);
}

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// The goal's ratio: the two sides alternate (which goes first alternates too) and the medians
/// of their processor times are divided.
void BM_HandOverOverKernel(benchmark::State& state)
{
    constexpr double kGoal = 1.3;
    std::string error;
    const TarrowConvertFn convert = ConverterEntry(error);
    if (!convert)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    THandOver handOver = MakeHandOver();
    // Once each unmeasured: the file, the library and the kernel's tables are made.
    ConvertOnce(convert, handOver);
    (void)KernelOnce();
    std::vector<double> through, kernel;
    for (auto _ : state)
    {
        const auto timeHandOver = [&]
        {
            const double start = ProcessSeconds();
            ConvertOnce(convert, handOver);
            through.push_back(ProcessSeconds() - start);
        };
        const auto timeKernel = [&]
        {
            const double start = ProcessSeconds();
            (void)KernelOnce();
            kernel.push_back(ProcessSeconds() - start);
        };
        if (through.size() % 2 == 0)
        {
            timeHandOver();
            timeKernel();
        }
        else
        {
            timeKernel();
            timeHandOver();
        }
    }
    const double ratio = bench::Median(through) / bench::Median(kernel);
    state.counters["handover_cpu_ms"] = 1e3 * bench::Median(through);
    state.counters["kernel_cpu_ms"] = 1e3 * bench::Median(kernel);
    state.counters["handover_over_kernel"] = ratio;
    state.counters["goal_met"] = ratio <= kGoal ? 1 : 0;
    std::printf("hand-over %.0f ms, kernel alone %.0f ms (processor time, medians of %zu): "
                "%.2f times%s\n",
                1e3 * bench::Median(through), 1e3 * bench::Median(kernel), through.size(), ratio,
                ratio <= kGoal ? " (goal <= 1.3: met)" : " (goal <= 1.3: NOT met)");
}
} // namespace

BENCHMARK(BM_ConvertThroughStlHandOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelReadAndMeshOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOverOverKernel)->Unit(benchmark::kMillisecond)->Iterations(7);
