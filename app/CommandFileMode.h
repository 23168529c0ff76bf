// The modeller's command-file mode: an unattended check that the model, exchange and output
// paths work, run in the current folder without a main window and without questions.
#pragma once

#include "platform/CString.h"

class CAppObj;

/// What the command-file mode's run came to, as the program's exit code.
enum ECommandFileStatus
{
    kCommandFileConverged = 0,    ///< the run converged, or reached its assigned time
    kCommandFileNotConverged = 1, ///< it diverged, stopped or ran out of iterations
    kCommandFileRunFailed = 2,    ///< it did not start, or the solver refused its input
    /// The run ended (converged or not) but an output could not be written: the solver input
    /// set, the report, the project, its JSON form or the log.
    kCommandFileOutputFailed = 3,
};

/// Builds the sample model in a new project, adds the body of "cube.stl" when the current folder
/// holds one that reads, and writes the solver input set, the report, the picture, the project
/// and its JSON form into the current folder; then runs the solver on the project as Start would,
/// waits for its end without a window (the end's message goes to standard error) and writes the
/// log "Sorvik.log". The command file is named in the log; its
/// contents are not read. Each output that could not be written is named on standard error.
/// Returns the run's ECommandFileStatus.
int RunCommandFile(CAppObj& app, const CString& commandFile);
