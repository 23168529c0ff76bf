// CSolverInputWriter: the whole solver input set of a project, in its order: the task file
// with "amg.in", the grid file (after the nested grids are aligned with their enclosing
// grids), the model file, the elements file with the run of the geometry processor on it, the
// sub-model boundary block file and the sub-model stub file. The first failure ends the
// writing with a message naming the file or program; files written before it stay.
#pragma once

#include <string>

class CSolvElemsContainer;
class CSorvikDoc;
struct TSolverInputOptions;
struct TSolverInputPaths;
struct TSolverInputResult;

class CSolverInputWriter
{
public:
    /// `root` is the project's element tree, brought up to date by the grids that own it
    /// (null when the model has no grid). `programFolder` is where the geometry processor lies
    /// (ending in a separator); empty takes the running program's folder. The project is
    /// only read: what the writing computed is in `result`, for the caller to keep.
    [[nodiscard]] static bool WriteSolverInput(CSorvikDoc& document, CSolvElemsContainer* root,
                                               const TSolverInputPaths& paths,
                                               const TSolverInputOptions& options,
                                               TSolverInputResult& result,
                                               const std::string& programFolder = {});

    /// The run's start time: the document's own, or, when it has none yet, the current local
    /// time, so that every file of a run carries the same time once the caller keeps it.
    static std::string GetRunStartTime(const CSorvikDoc& document);
    /// The three common header lines of the solver's text files for a run started at `time`.
    static std::string FormatFileHeader(const CSorvikDoc& document, const std::string& time);
};
