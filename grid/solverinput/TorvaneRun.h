// The run of the geometry processor "Torvane" on a freshly written elements file: it is started
// from the modeller's program folder in the elements file's folder with the names of the grid,
// elements and counts files made from the elements file's base name, and waited for. A
// processor that does not start or ends with a failure stops the writing, with a message that
// names it.
#pragma once

#include "platform/CProcess.h"

#include <string>

/// The program file and the start of a run for the elements file at `elementsPath`.
/// `programFolder` ends in a separator ("" for the current folder).
TProcessStart MakeTorvaneStart(const std::string& programFolder, const std::string& elementsPath);

/// Runs the processor and waits for it. False with `message` naming the program when it could
/// not be started, was ended by a signal or exited with a code other than 0 (with the first
/// line of its error output).
[[nodiscard]] bool RunTorvane(const std::string& programFolder, const std::string& elementsPath,
                              std::string& message);
