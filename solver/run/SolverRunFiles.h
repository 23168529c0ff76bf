// The files of one solver run: the exchange files in the run folder under their fixed names,
// the run list "batch.dat" that hands the solver every path, the name of the project copy
// saved for the run, and the line that heads the solver's console output when the project's
// minimum object size is not the default one.
#pragma once

#include "platform/CString.h"

#include <string>

class CSorvikDoc;

/// Every path of a run, in the run folder unless the run's settings place it elsewhere.
struct TSolverRunFiles
{
    CString task;
    CString elements;
    CString grid;
    CString model;
    CString stub;
    CString block;
    CString report;
    CString objective;
    CString picture;
    CString runList;
    CString monitor;
    CString stop;
    CString status;
    CString output;
    /// The results: the restart field read, the field, listing and plot files written.
    CString restart;
    CString field;
    CString listing;
    CString plot;
};

/// The exchange files of a run folder (which ends with a separator); the result paths are
/// left empty for the caller.
TSolverRunFiles MakeSolverRunFiles(const CString& runFolder);

/// The project copy of a run: ".Solver" before the extension of the file name, or appended
/// when it has none.
CString MakeSolverCopyPath(const CString& projectPath);

/// The run list's 16 lines (grid, task, elements, restart, field, listing, plot, stop,
/// monitor, status, model, stub, block, report, objective-function request, picture), each
/// ended by CR LF as the solver's text files are.
std::string FormatSolverRunList(const TSolverRunFiles& files);

/// The console's first line for a minimum object size other than the default (1e-6); empty
/// for the default. `format` is the text with "%g" for the size.
CString FormatMinObjectSizeWarning(const CString& format, double minObjectSize);

/// A run starts: the document keeps the path of the project copy saved for it (or of the
/// project itself) and the start time now, in the C locale's "%c" form, for the headers of
/// the run's input files. A local time that cannot be had throws std::invalid_argument.
void StampSolverCopy(CSorvikDoc& document, const CString& path);
