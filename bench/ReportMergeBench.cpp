// The project report merge on a 20 MB embedded report beside copying the same report line by
// line into a file (goal: the merge at most 1.5 times the copy). The report is paragraphs with
// the markers the merge acts on sprinkled through it: component blocks, total power lines and
// a section that is switched off.
#include "viewer/document/CPlot3DDoc.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
// 20 MiB, that is 20 x 1048576 = 20971520 bytes. It is the size at which the generator stops, and
// also the byte count both benchmarks credit to each pass, so their throughputs compare directly.
constexpr std::size_t kReportBytes = 20u << 20;

// Whole blocks are added until the size is reached, so the text ends slightly above it and no
// marker pair is cut. A block is about 20 KB, nearly all of it the 200 paragraphs, which gives
// roughly a thousand blocks.
std::string BigReport()
{
    std::string report = "<html><body>\n<!--SORVIK REPORT VERSION 1-->\n";
    int block = 0;
    while (report.size() < kReportBytes)
    {
        for (int i = 0; i < 200; ++i)
            report += "<p>Some text of the modeller's report, line " + std::to_string(i) +
                      ", with a value (<span class=\"unit\">W</span>) : 1.5</p>\n";
        report += "<p>Total Power (W) : 1</p>\n";
        // The running number keeps every component name distinct: /Group/Block-0, /Group/Block-1
        // and so on.
        const std::string name = "/Group/Block-" + std::to_string(block++);
        report += "<!--BEGIN SORVIK COMPONENT [" + name + "]-->\n<h2>block</h2>\n";
        // This pair sits inside the SORVIK pair of the same name and already holds a paragraph, so
        // the block is not empty when the merge meets it.
        report += "<!--BEGIN QUENVALE COMPONENT [" + name + "]-->\n<p>old</p>\n";
        report += "<!--END QUENVALE COMPONENT [" + name + "]-->\n";
        report += "<!--END SORVIK COMPONENT [" + name + "]-->\n";
        report += "<!-- Begin Section [Grid]-->\n<p>grid</p>\n<!-- End Section -->\n";
    }
    return report + "</body></html>\n";
}

// The smallest plot data that can carry the report: one grid with two points per axis, hence 2 x 2
// x 2 = 8 values in the field.
TPlotFileModel ReportModel()
{
    TPlotFileModel model;
    model.title = "report";
    model.variables = {{"T", "", 7, 0, 3, {0, 0, 0}}};
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {std::vector<float>{0, 1}, std::vector<float>{0, 1}, std::vector<float>{0, 1}};
    model.grids = {grid};
    TPlotStep step;
    step.time = 1;
    step.fields = {{1, {{1, std::vector<float>(8, 300.0f)}}}};
    model.steps = {step};
    model.report = BigReport();
    return model;
}

/// A document holding the big report, on the headless host.
struct TReportBench
{
    TReportBench()
    {
        SetCurrentStringTable("quenvale");
        host.Install();
        // The process id keeps benchmark processes running at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("report-merge-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "big.plt").string();
        std::string cause;
        doc.SetComponentDataFactory([] { return nullptr; });
        // The steps depend on each other and stop at the first failure: the file must be written
        // before it can be opened, and opened before its report can be looked for.
        ok = CPlotFileWriter::Write(file, ReportModel(), cause) &&
             doc.OpenDocumentFile(file.c_str()) && doc.HasEmbeddedReport();
        doc.GetReportPart().GetReportSettings().m_reportFile =
            (folder / "report.htm").string().c_str();
        // Switches off the section that every block of the report contains.
        doc.GetReportPart().GetReportSettings().m_bGrid = 0;
    }
    ~TReportBench()
    {
        host.Uninstall();
        // The overload taking an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Declared before the document, so it is destroyed after it.
    CHeadlessHost host;
    CPlot3DDoc doc;
    std::filesystem::path folder;
    bool ok = true;
};

void BM_MergeReport(benchmark::State& state)
{
    // Writing and opening the plot file happen here, outside the timed loop.
    TReportBench bench;
    if (!bench.ok)
    {
        state.SkipWithError("no document");
        return;
    }
    for (auto _ : state)
        if (!bench.doc.GetReportPart().MergeProjectReport())
            state.SkipWithError("the merge failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kReportBytes));
}
BENCHMARK(BM_MergeReport)->Unit(benchmark::kMillisecond);

void BM_CopyLineByLine(benchmark::State& state)
{
    TReportBench bench;
    // The handle stays the document's: it is read here but not closed.
    std::FILE* report = bench.doc.GetData().m_reportFile;
    if (!bench.ok || !report)
    {
        state.SkipWithError("no document");
        return;
    }
    const std::string out = (bench.folder / "copy.htm").string();
    // Report lines are about 100 characters, so each read takes one whole line.
    char line[1024];
    for (auto _ : state)
    {
        // The previous pass left the position at the end; without this, later passes would copy
        // nothing.
        std::rewind(report);
        std::FILE* file = std::fopen(out.c_str(), "wb");
        while (std::fgets(line, sizeof line, report))
            std::fputs(line, file);
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kReportBytes));
}
BENCHMARK(BM_CopyLineByLine)->Unit(benchmark::kMillisecond);

} // namespace
