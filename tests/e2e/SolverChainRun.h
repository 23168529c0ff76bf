// A project's input set written as a run writes it, the stand-in solver started on it as the
// modeller starts it, and what its console and listing say: shared by the chains that run it
// and the solver's benchmark on the modeller's grid.
#pragma once

#include "solver/run/SolverRunFiles.h"

#include "grid/CGridAndElements.h"
#include "grid/solverinput/CSolverInputWriter.h"

#include "check/CPreprocModelData.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "model/tree/CPackageObj.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace solver_chain
{
namespace fs = std::filesystem;

/// The status text of a converged run.
inline constexpr const char* kConverged = ">>>>>  Case converged";

inline std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The console's status as the modeller reads it at the end of a run: the last non-empty line
/// of the last 1024 bytes (CR, LF and Ctrl-Z end lines), without blanks at either end.
inline std::string StatusLine(const std::string& console)
{
    std::string tail = console.substr(console.size() > 1024 ? console.size() - 1024 : 0);
    std::string last;
    std::string line;
    for (const char c : tail + '\n')
    {
        if (c == '\r' || c == '\n' || c == 26)
        {
            const std::size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos)
                last = line.substr(first, line.find_last_not_of(" \t") - first + 1);
            line.clear();
        }
        else
            line += c;
    }
    return last;
}

/// The number after the label of a line of the listing that starts with `label`.
inline std::optional<double> ListingValue(const std::string& listing, const std::string& label)
{
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(label, 0) == 0)
        {
            std::istringstream rest(line.substr(label.size()));
            double value = 0.0;
            if (rest >> value)
                return value;
        }
    return std::nullopt;
}

/// The end of the console, enough to see how the run ended.
inline std::string ConsoleTail(const std::string& console)
{
    return console.substr(console.size() > 1500 ? console.size() - 1500 : 0);
}

/// The input files of `base` in `folder`, as the modeller names them.
inline TSolverInputPaths InputSetPaths(const fs::path& folder, const std::string& base)
{
    TSolverInputPaths paths;
    paths.task = folder / (base + ".tsk");
    paths.elements = folder / (base + ".elm");
    paths.grid = folder / (base + ".grd");
    paths.model = folder / (base + ".zuv");
    paths.stub = folder / (base + ".cvs");
    paths.block = folder / (base + ".cvd");
    return paths;
}

/// What writing a project's input set found: the model check's conflicts, and whether the
/// writers wrote it, with their message.
struct TInputSetWrite
{
    int conflicts = -1;
    bool written = false;
    std::string message;
};

/// Writes the input set of `doc` into `folder` under `base` as a run does: the object ids
/// renewed, the model check run, then the writers on the grids' elements, starting the geometry
/// processor in `programFolder`.
inline TInputSetWrite WriteInputSet(CSorvikDoc& doc, CGridAndElements& grids,
                                    const fs::path& folder, const std::string& base,
                                    const std::string& programFolder)
{
    TInputSetWrite write;
    doc.GetPackageRoot()->RenewObjectId();
    if (auto* data = dynamic_cast<CPreprocModelData*>(doc.GetPreprocModelData()))
    {
        data->RunModelCheck();
        write.conflicts = data->CountConflicts();
    }
    fs::create_directories(folder);
    TSolverInputResult result;
    write.written = CSolverInputWriter::WriteSolverInput(
        doc, grids.GetSolvElems(true), InputSetPaths(folder, base), {}, result, programFolder);
    write.message = result.message;
    return write;
}

/// The run list of the files of `base` in `folder`, as the modeller names them.
inline std::string RunListText(const fs::path& folder, const std::string& base)
{
    const auto in = [&](const std::string& name) { return CString((folder / name).c_str()); };
    TSolverRunFiles files;
    files.grid = in(base + ".grd");
    files.task = in(base + ".tsk");
    files.elements = in(base + ".elm");
    files.restart = in(base + ".fld");
    files.field = in(base + ".fld");
    files.listing = in(base + ".lst");
    files.plot = in(base + ".plt");
    files.stop = in("stop.dat");
    files.monitor = in("residuals.dat");
    files.status = in("status.dat");
    files.model = in(base + ".zuv");
    files.stub = in(base + ".cvs");
    files.block = in(base + ".cvd");
    files.report = in(base + ".rep");
    files.objective = in("objfunc.dat");
    files.picture = in(base + ".pcx");
    return FormatSolverRunList(files);
}

/// Starts the solver `program` as the modeller does: in the run folder, "-p" with the
/// starter's process id, the run list on standard input, standard output and error into the
/// console file, and the thread count in the environment. The display is not passed on. Its
/// exit code.
inline int RunSolver(const std::string& program, const fs::path& folder, const fs::path& runList,
                     const fs::path& console)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0 &&
            std::strncmp(*entry, "WAYLAND_DISPLAY=", 16) != 0 &&
            std::strncmp(*entry, "OMP_NUM_THREADS=", 16) != 0 &&
            std::strncmp(*entry, "OMP_WAIT_POLICY=", 16) != 0)
            environment.emplace_back(*entry);
    // The machine is shared with other tests: two threads, as a small run is set up, which
    // sleep at their barriers (threads spinning there on a busy machine take the cores from
    // the thread they wait for, and a run takes many times as long).
    environment.emplace_back("OMP_NUM_THREADS=2");
    environment.emplace_back("OMP_WAIT_POLICY=PASSIVE");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string starter = "-p" + std::to_string(::getpid());
    char* argv[] = {const_cast<char*>(program.c_str()), starter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, runList.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace solver_chain
