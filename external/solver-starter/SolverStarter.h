// The solver starter's commands, run in the task folder of one server (its current folder):
// "name" prints the computer's name; "busy" prints 1 while a run holds the folder, else 0;
// "start SOLVER RUNLIST OUTPUT [FLAGS]" runs the solver there and prints "started PID" once it
// runs, then "end CODE" when it is over (the run time in milliseconds when the run converged,
// else 0); "finish" ends a solver left running by a start whose connection was lost.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace solver_starter
{

/// Exit codes of the program.
enum EExit
{
    kExitOk = 0,
    kExitFailed = 1, ///< the command could not be carried out; its line tells why
    kExitUsage = 2,
    kExitBusy = 3, ///< another run holds the task folder
};

/// Runs the command `args` (without the program name) in the current folder; `programFolder`
/// is where the solver programs are found. Lines go to `out`.
int RunCommand(const std::vector<std::string>& args, const std::string& programFolder,
               std::FILE* out);

/// The solver program file for the name the modeller asks for ("solver.exe", "Solver8"): a
/// trailing ".exe" is dropped and the name matched in `programFolder` regardless of case;
/// empty when there is no such program. Names with a folder in them are refused.
std::string FindSolverProgram(const std::string& programFolder, std::string name);

/// The end code of a run: `runTimeMs` when the last status line says the run converged
/// (or reached its assigned time), else 0. At least 1 when converged, so that a converged
/// run is never told as a failed one.
int EndCode(std::string_view statusLine, long long runTimeMs);

/// The last non-empty line of the tail of a console output, blanks trimmed.
std::string LastStatusLine(const std::string& outputPath);

} // namespace solver_starter
