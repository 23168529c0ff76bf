// Entry of the solver programs "Solver" and "Solver8": one source, the precision chosen at
// build time. Started by the modeller with "-p<pid>", the run list on standard input and the
// run folder as the current directory. A fault in the input ends the program with one console
// line naming the file and the line, exit code 2 and no status line.
#include "external/solver/SolverPrecision.h"
#include "external/solver/exchange/TaskOutputs.h"
#include "external/solver/input/CSolverCaseReader.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CSolverTextReader.h"
#include "external/solver/input/CTaskFileReader.h"
#include "external/solver/input/SolverRunList.h"
#include "external/solver/input/TSolverCase.h"
#include "external/solver/run/SolverRunCase.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include <signal.h>
#include <unistd.h>
#include <sys/types.h>

namespace
{

/// The exit code of a command line the program cannot use (2 is a fault in the input).
constexpr int kUsageError = 3;

/// Ends the program once the process `pid` is gone: a solver outliving the modeller that
/// started it would run on unseen.
void WatchStarter(long pid)
{
    std::thread(
        [pid]
        {
            while (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::printf("The starting process %ld has ended: the solver stops\n", pid);
            std::fflush(stdout);
            std::_Exit(1);
        })
        .detach();
}

/// Reads the run's input into a case and says on the console what of it this solver leaves
/// out, and what it holds.
solver::TSolverCase ReadCase(const solver::TRunList& paths)
{
    const solver::TTaskSettings task = solver::CTaskFileReader::ReadFile(paths[solver::kTaskFile]);
    for (const std::string& note : solver::TaskNotes(task))
        std::printf("%s\n", note.c_str());
    solver::TSolverCase solverCase = solver::ReadSolverCase(paths);
    solverCase.outputs = solver::ReadTaskOutputs(
        paths[solver::kTaskFile], solver::CSolverTextReader::ReadText(paths[solver::kTaskFile]));
    // The multigrid options beside the task file bound the inner iterations of a time step.
    const std::string& taskPath = paths[solver::kTaskFile];
    const std::size_t slash = taskPath.find_last_of("/\\");
    const std::string options =
        (slash == std::string::npos ? std::string() : taskPath.substr(0, slash + 1)) + "amg.in";
    if (::access(options.c_str(), R_OK) == 0)
        solverCase.task.innerIterations = solver::CTaskFileReader::ReadInnerIterations(
            options, solver::CSolverTextReader::ReadText(options), solverCase.task.innerIterations);
    for (const std::string& note : solverCase.notes)
        std::printf("%s\n", note.c_str());
    std::printf("%s\n", solver::SolverCaseSummary(solverCase).c_str());
    std::fflush(stdout);
    return solverCase;
}

/// The program's name as it was started ("Solver" or "Solver8").
const char* ProgramName(const char* argv0)
{
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

void PrintUsage(std::FILE* out, const char* name)
{
    std::fprintf(out,
                 "Usage: %s [-pPID] < RUNLIST\n"
                 "       %s --help | --version\n"
                 "\n"
                 "The %s precision solver. It reads the run list on standard input: 16 lines,\n"
                 "the paths of the grid, task, elements, restart field, field, listing, plot,\n"
                 "stop, monitor, status, model, sub-model stub, sub-model block, report,\n"
                 "objective-function request and picture files, as the modeller writes them\n"
                 "(\"batch.dat\" in its run folder). It solves the case, writes the results and\n"
                 "monitor records to those paths and ends with its status line.\n"
                 "\n"
                 "  -pPID      end when the process PID (the program that started the run) ends\n"
                 "  --help     show this text and end\n"
                 "  --version  show which precision this solver computes in and end\n"
                 "\n"
                 "Exit codes: 0 the run ended, 1 the starting process ended first, 2 a fault in\n"
                 "the input (one line names the file and the line), 3 wrong usage.\n",
                 name, name, sizeof(solver::Real) == 8 ? "double" : "single");
}

} // namespace

int main(int argc, char** argv)
{
    const char* name = ProgramName(argv[0]);
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("%s precision solver\n", sizeof(solver::Real) == 8 ? "double" : "single");
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            PrintUsage(stdout, name);
            return 0;
        }
        if (std::strncmp(argv[i], "-p", 2) == 0)
        {
            char* end = nullptr;
            const long pid = std::strtol(argv[i] + 2, &end, 10);
            if (end == argv[i] + 2 || *end != '\0' || pid <= 0)
            {
                std::fprintf(stderr, "%s: '%s' names no process: -p takes a process id, as in "
                                     "-p1234\n",
                             name, argv[i]);
                return kUsageError;
            }
            WatchStarter(pid);
            continue;
        }
        std::fprintf(stderr, "%s: unknown option '%s'\n", name, argv[i]);
        PrintUsage(stderr, name);
        return kUsageError;
    }
    // Typed at a terminal, the run list would be waited for without a word.
    if (::isatty(STDIN_FILENO))
    {
        std::fprintf(stderr, "%s: the run list is read from standard input, which is a "
                             "terminal; give it as in: %s < batch.dat\n",
                     name, name);
        PrintUsage(stderr, name);
        return kUsageError;
    }
    try
    {
        const solver::TRunList paths = solver::ReadRunList(std::cin);
        const solver::TSolverCase solverCase = ReadCase(paths);
        return solver::RunSolverCase<solver::Real>(solverCase, paths, std::cout);
    }
    catch (const solver::CSolverInputError& error)
    {
        std::printf("%s\n", error.ConsoleLine().c_str());
        return 2;
    }
}
