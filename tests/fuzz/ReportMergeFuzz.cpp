// Fuzz target: the modeller's project report as a plot file carries it, merged by the viewer
// with its results into the report file (markers, sections and component blocks in any order,
// cut short or run together, lines of any length).
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/document/CPlot3DDoc.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <unistd.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    static const std::filesystem::path folder = []
    {
        const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                           ("fuzz_report_merge_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        SetCurrentStringTable("quenvale");
        return made;
    }();
    static const struct TCleanUp
    {
        ~TCleanUp()
        {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    } cleanUp;
    // Message boxes of a report that does not merge are answered at once.
    static CHeadlessHost host;
    static const bool installed = (host.Install(), true);
    (void)installed;

    TPlotFileModel model;
    model.variables = {{"T", "", 7, 0, 3, {0, 0, 0}}};
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {std::vector<float>{0, 1}, std::vector<float>{0, 1}, std::vector<float>{0, 1}};
    model.grids = {grid};
    TPlotComponentRecord block;
    block.name = "block";
    block.gridId = 1;
    block.box = {1, 2, 1, 2, 1, 2};
    model.components = {block};
    TPlotStep step;
    step.time = 1;
    step.fields = {{1, {{1, std::vector<float>(8, 300.0f)}}}};
    step.surfaceValues.emplace_back();
    step.deviceParams.emplace_back();
    model.steps = {step};
    model.report.assign(reinterpret_cast<const char*>(data), size);
    const std::string plot = (folder / "report.plt").string();
    std::string cause;
    if (!CPlotFileWriter::Write(plot, model, cause))
        return 0;
    CPlot3DDoc doc;
    doc.SetComponentDataFactory([] { return nullptr; });
    if (!doc.OpenDocumentFile(plot.c_str()) || !doc.HasEmbeddedReport())
        return 0;
    doc.GetReportSettings().m_reportFile = (folder / "report.htm").string().c_str();
    doc.AddReportItem("/Components list/block");
    (void)doc.MergeProjectReport();
    return 0;
}
