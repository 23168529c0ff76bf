// Fuzz target: plot files as the viewer opens them: the header, variables, grid tree,
// components with meshes, component-data block, report and every time step, then each other
// step's fields read again from its offset.
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/PlotFileReader.h"

#include "foundation/CUnitsTable.h"

#include <unistd.h>

#include <string>

namespace
{

class CAllSteps : public IFrameProcessor
{
public:
    int ProcessFrame(int step, const CScalarFieldContainer*) override { return step + 1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("fuzz_plot_file_" + std::to_string(::getpid()) + ".plt");
    static const CUnitsTable units = []
    {
        CUnitsTable table;
        table.SetDefaults();
        return table;
    }();
    fuzz::WriteInputFile(path, data, size);
    CPlotFileData plot;
    plot.m_units = &units;
    if (OpenPlotFile(plot, path.string()))
    {
        CAllSteps processor;
        (void)plot.ForEachTimeStep(processor, 0);
    }
    return 0;
}
