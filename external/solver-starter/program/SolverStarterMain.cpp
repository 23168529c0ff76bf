// Entry of "solver-starter": the commands run in the current folder, the task folder; the
// solver programs are looked for beside this program.
#include "external/solver-starter/SolverStarter.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A lost connection must not end the starter before it has ended its solver's run.
    std::signal(SIGPIPE, SIG_IGN);
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string folder = error ? std::string(".") : self.parent_path().string();
    return solver_starter::RunCommand(std::vector<std::string>(argv + 1, argv + argc), folder,
                                      stdout);
}
