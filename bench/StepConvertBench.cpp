// STEP import's hand-over: an assembly of 200 parts converted by the converter library, each
// part written as an STL file and read back by our reader, beside the kernel reading the same
// file and meshing the same parts with the same settings and nothing more. Goal: the hand-over
// adds at most 30 % (ratio of the two times at most 1.3).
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

#include <filesystem>
#include <string>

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

void BM_ConvertThroughStlHandOver(benchmark::State& state)
{
    static CSharedLibrary library(TARROW_LIBRARY);
    TarrowConvertFn convert = nullptr;
    if (!library.Resolve(convert, "Tarrow"))
    {
        state.SkipWithError(library.GetError().c_str());
        return;
    }
    const fs::path step = AssemblyFile();
    THandOver handOver{(fs::temp_directory_path() / "step_convert_bench.stl").string()};
    for (auto _ : state)
    {
        handOver.triangles = 0;
        int cell = 0;
        const int result = convert(step.c_str(), handOver.stl.c_str(), &OnPart, &NeverCancel,
                                   &handOver, &cell);
        benchmark::DoNotOptimize(result);
    }
    state.counters["triangles"] = static_cast<double>(handOver.triangles);
}

void BM_KernelReadAndMeshOnly(benchmark::State& state)
{
    const fs::path step = AssemblyFile();
    long long triangles = 0;
    for (auto _ : state)
    {
        STEPControl_Reader reader;
        Interface_Static::SetCVal("xstep.cascade.unit", "MM");
        reader.ReadFile(step.c_str());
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
        triangles = parts;
    }
    state.counters["parts"] = static_cast<double>(triangles);
}
} // namespace

BENCHMARK(BM_ConvertThroughStlHandOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelReadAndMeshOnly)->Unit(benchmark::kMillisecond);
