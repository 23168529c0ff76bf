// Building the run's description from the input files.
#include "external/solver/input/CSolverCaseReader.h"
#include "external/solver/input/CCaseBuilder.h"
#include "external/solver/input/CTaskFileReader.h"

#include <cstdio>
#include <utility>

namespace solver
{

// Assembles a run's case from its input files and sums it up for the console. ReadSolverCase reads
// the files the run list names and passes their contents to BuildSolverCase, which leaves the
// building to CCaseBuilder. SolverCaseSummary works from the finished case alone. The model is
// moved from step to step.
TSolverCase BuildSolverCase(const TTaskSettings& task, const std::vector<TGridBlockLines>& grid,
                            const std::string& elementsName, const TElementsFile& elements,
                            TModelFile model)
{
    return CCaseBuilder(task, elementsName).Build(grid, elements, std::move(model));
}

// The view factor file names are set here because BuildSolverCase is given no field path. They
// count blocks from 1: with the field file "run.f", the block at index 1 gets "run.f.vf2".
TSolverCase ReadSolverCase(const TRunList& paths)
{
    const TTaskSettings task = CTaskFileReader::ReadFile(paths[kTaskFile]);
    const std::vector<TGridBlockLines> grid = CGridFileReader::ReadFile(paths[kGridFile]);
    const TElementsFile elements = CElementsFileReader::ReadFile(paths[kElementsFile]);
    // Stays without bytes and components when the model path is empty.
    TModelFile model;
    if (!paths[kModelFile].empty())
        model = CModelFileReader::ReadFile(paths[kModelFile]);
    TSolverCase solverCase =
        BuildSolverCase(task, grid, paths[kElementsFile], elements, std::move(model));
    // The view factors are kept beside the field file, one file per block.
    if (!paths[kFieldFile].empty())
        for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
            if (solverCase.blocks[b].radiation.on)
                solverCase.blocks[b].radiation.viewFactorFile =
                    paths[kFieldFile] + ".vf" + std::to_string(b + 1);
    return solverCase;
}

std::string SolverCaseSummary(const TSolverCase& solverCase)
{
    std::size_t cells = 0;
    double power = 0.0;
    for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
    {
        const TBlockModel& block = solverCase.blocks[b];
        // Starts at 1 for the product: 10 by 20 by 30 cells add 6000.
        std::size_t n = 1;
        for (int axis = 0; axis < 3; ++axis)
            n *= static_cast<std::size_t>(block.Cells(axis));
        cells += n;
        for (const TVolumeSource& source : block.volumeSources)
            power += source.power;
        for (const TSurfaceSource& source : block.surfaceSources)
            power += source.power;
        for (const TThermalNetwork& network : block.networks)
            power += network.power;
    }
    // Four counts and one %g number stay well below this size, and snprintf would cut a longer
    // text, not overrun it.
    char text[256];
    std::snprintf(text, sizeof text, "%zu grid blocks, %zu cells, %zu components, %zu monitors, %g W",
                  solverCase.blocks.size(), cells, solverCase.components.size(),
                  solverCase.monitors.size(), power);
    return text;
}

} // namespace solver
