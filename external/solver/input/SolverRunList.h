// The solver program's start: the run list's paths on standard input, and the console lines
// that tell what of the task this solver leaves out.
#pragma once

#include "external/solver/input/CTaskFileReader.h"

#include <array>
#include <istream>
#include <string>
#include <vector>

namespace solver
{

/// The run list's paths in their order (grid, task, elements, restart field, field, listing,
/// plot, stop, monitor, status, model, sub-model stub, sub-model block, report, objective-
/// function request, picture).
enum ERunFile
{
    kGridFile,
    kTaskFile,
    kElementsFile,
    kRestartFile,
    kFieldFile,
    kListingFile,
    kPlotFile,
    kStopFile,
    kMonitorFile,
    kStatusFile,
    kModelFile,
    kSubmodelStubFile,
    kSubmodelBlockFile,
    kReportFile,
    kObjectiveFile,
    kPictureFile,
    kRunFileCount
};

using TRunList = std::array<std::string, kRunFileCount>;

/// Reads the 16 paths, one a line (LF or CR LF); fewer throw CSolverInputError for "batch.dat".
TRunList ReadRunList(std::istream& in);

/// The console lines for what the task asks and this solver does not do, or does otherwise.
std::vector<std::string> TaskNotes(const TTaskSettings& task);

} // namespace solver
