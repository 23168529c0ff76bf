// The run list and the task's notes.
#include "external/solver/input/SolverRunList.h"
#include "external/solver/input/CSolverInputError.h"

namespace solver
{

// Fills the path array by line position, so the order of the input lines alone decides each path's
// role, and separately turns task settings into console notes.
TRunList ReadRunList(std::istream& in)
{
    TRunList paths;
    for (int i = 0; i < kRunFileCount; ++i)
    {
        std::string line;
        if (!std::getline(in, line))
            throw CSolverInputError("batch.dat", i + 1,
                                    "the run list ends after " + std::to_string(i) +
                                        " of its 16 paths");
        // getline removes only the LF; a CR left here would become part of the file name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        paths[i] = line;
    }
    return paths;
}

std::vector<std::string> TaskNotes(const TTaskSettings& task)
{
    std::vector<std::string> notes;
    if (task.onlyHeat)
        notes.push_back("Only_Heat: the flow is not solved");
    if (task.onlyDyn)
        notes.push_back("Only_Dyn: the energy equation is not solved");
    // Any other radiation value adds no note.
    if (task.radiation == 1)
        notes.push_back("Radiation: fast, between the surfaces cut from the grid");
    else if (task.radiation == 2)
        notes.push_back("Radiation: advanced, between the radiation surfaces of the elements file");
    if (const std::string turbulence = TurbulenceNote(task); !turbulence.empty())
        notes.push_back(turbulence);
    return notes;
}

} // namespace solver
