// The modeller's command-file mode: an unattended check that the model, exchange and output
// paths work, run in the current folder without a main window and without questions.
#pragma once

#include "platform/CString.h"

class CAppObj;

/// Builds the sample model in a new project and writes the solver input set, the report, the
/// picture, the project and its JSON form into the current folder, then the log "Sorvik.log".
/// The command file is named in the log; its contents are not read.
void RunCommandFile(CAppObj& app, const CString& commandFile);
