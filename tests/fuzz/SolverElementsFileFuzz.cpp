// Fuzz target: the stand-in solver's reader of the elements file and the building of the run's
// description from it over a fixed grid. A damaged file must end in the reader's own error,
// never in a crash, an index out of range or a huge allocation.
#include "tests/fuzz/FuzzSupport.h"

#include "external/solver/input/CElementsFileReader.h"
#include "external/solver/input/CSolverCaseReader.h"
#include "external/solver/input/CSolverInputError.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        const solver::TElementsFile elements =
            solver::CElementsFileReader::Read("elements.dat", text);
        // Two blocks, the second nested in the first, so that ranges and nesting are checked.
        std::vector<solver::TGridBlockLines> grid(2);
        grid[0].number = 1;
        grid[0].lines = {std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{0, 1, 2, 3},
                         std::vector<double>{0, 1, 2}};
        grid[1].number = 2;
        grid[1].lines = {std::vector<double>{0, 1, 1.5, 2, 3}, std::vector<double>{0, 1, 2, 3},
                         std::vector<double>{0, 1, 2}};
        (void)solver::BuildSolverCase(solver::TTaskSettings{}, grid, "elements.dat", elements,
                                      solver::TModelFile{});
    }
    catch (const solver::CSolverInputError&)
    {
    }
    return 0;
}
