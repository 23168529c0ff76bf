// The project report of a model of many components, beside its anchor: formatting the same
// rows with snprintf into one string. The report is written to a file through its writer, the
// anchor only formatted; the goal is at most twice the anchor's time, and a time per component
// that stays flat from a thousand components to ten thousand (no cost that grows with the
// model for each object, such as paths rebuilt from the root). The report of one component
// shows what every report costs whatever its size (the safe replacement of the file, the
// header and the settings sections), which weighs on the time per component at a thousand.
#include "reports/CProjectReportWriter.h"

#include "check/CPreprocModelData.h"
#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
/// A project of `count` solid blocks in groups of a hundred, and its report settings: every
/// section but the grid's.
struct TProject
{
    explicit TProject(int count)
    {
        SetCurrentStringTable("sorvik");
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        CGroupObj* group = nullptr;
        for (int i = 0; i < count; ++i)
        {
            if (i % 100 == 0)
            {
                ObjRefHolder<CGroupObj> next(new CGroupObj);
                next->SetName(("Group " + std::to_string(i / 100)).c_str());
                interior->AddChild(next.Get());
                group = next.Get();
            }
            ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
            block->SetName(("Block " + std::to_string(i)).c_str());
            block->GetGeometry()->SetSize({0.01, 0.02, 0.03});
            block->SetTransform(CTransform({0.001 * i, 0.5, 0.25}, {}));
            group->AddChild(block.Get());
        }
        CReportFileSettings& report = *doc.GetProjectSettings()->GetReportSettings();
        report.m_nReportContents = 0x01 | 0x02 | 0x10 | 0x20;
        report.m_bIncludeAll = true;
    }

    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc{preprocFactory};
    CSorvikDoc doc;
};

const std::string& ReportPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / "ProjectReportBench.htm").string();
    return path;
}

void BM_ProjectReport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TProject project(count);
    CProjectReportWriter writer;
    // The first report builds the model's preprocessed data, which later ones find ready.
    if (!writer.WriteProjectReport(project.doc, ReportPath().c_str(), 0))
        state.SkipWithError("the report was not written");
    for (auto _ : state)
        if (!writer.WriteProjectReport(project.doc, ReportPath().c_str(), 0))
            state.SkipWithError("the report was not written");
    std::filesystem::remove(ReportPath());
    state.counters["per component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The anchor: the rows of every component (heading, name, type, placement, box, size and the
// solid block's property rows) with their markup, formatted into one string.
void BM_SnprintfRows(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::string text;
        char line[512];
        for (int i = 0; i < count; ++i)
        {
            const double x = 0.001 * i;
            const auto add = [&](const char* format, auto... values)
            {
                const int n = std::snprintf(line, sizeof line, format, values...);
                text.append(line, static_cast<std::size_t>(n));
            };
            add("\n<!--BEGIN SORVIK COMPONENT [/Interior/Group %d/Block %d]-->\n", i / 100, i);
            add("<h3>Component Object</h3>\n<div class=\"indent\">\n");
            add("<p>Object Name : <span class=\"value\">\"/Interior/Group %d/Block %d\"</span>"
                "</p>\n",
                i / 100, i);
            add("<p>Object Type : <span class=\"value\">\"%s\"</span></p>\n", "Solid Block");
            const double rows[5][3] = {{x, 0.5, 0.25},
                                       {0, 0, 0},
                                       {x, 0.5, 0.25},
                                       {x + 0.01, 0.52, 0.28},
                                       {0.01, 0.02, 0.03}};
            for (const auto& row : rows)
                add("<p>Row (<span class=\"unit\">mm</span>) : X:<span class=\"value\">%g</span>; "
                    "Y:<span class=\"value\">%g</span>; Z:<span class=\"value\">%g</span>; </p>\n",
                    row[0] * 1000, row[1] * 1000, row[2] * 1000);
            // The solid block's property rows, which the report writes for every block.
            add("<h3>Properties</h3>\n<div class=\"indent\">\n");
            add("<p>Thermal Model : <span class=\"value\">%s</span></p>\n",
                "Conjugate Heat Transfer");
            add("<p>Material : <span class=\"value\">\"%s\"</span></p>\n", "Aluminum 6061-T6");
            add("<p>Thermal Conductivity (<span class=\"unit\">W/m*K</span>) : x:<span "
                "class=\"value\">%g</span>; y:<span class=\"value\">%g</span>; z:<span "
                "class=\"value\">%g</span>; </p>\n",
                167.473, 167.473, 167.473);
            add("<p>Power Type : <span class=\"value\">%s</span></p>\n", "Constant");
            add("<p>Power (<span class=\"unit\">W</span>) : <span class=\"value\">%g</span></p>\n",
                0.0);
            add("<p>Max Temperature (<span class=\"unit\">K</span>) : <span "
                "class=\"value\">%g</span></p>\n",
                573.15);
            add("<p>Emissivity : <span class=\"value\">%g</span></p>\n</div>\n", 0.9);
            add("\n<!--BEGIN QUENVALE COMPONENT [/Interior/Group %d/Block %d]-->\n", i / 100, i);
            add("\n<!--END QUENVALE COMPONENT [/Interior/Group %d/Block %d]-->\n", i / 100, i);
            add("</div>\n\n<!--END SORVIK COMPONENT [/Interior/Group %d/Block %d]-->\n", i / 100,
                i);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["per component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_ProjectReport)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
