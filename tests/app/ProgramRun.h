// Running the modeller program itself in a test: its environment in a folder of the test's own
// (home, configuration, data and temporary folders), the display it is given or none, the
// folder it starts in, and what it printed and answered.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

/// The program's exit code, standard output and standard error.
struct TRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(int fd)
{
    std::string text;
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(n));
    return text;
}

/// Runs `program` with `arguments`, DISPLAY set to `display` (unset for null) and its folders
/// below `home`; it starts in `workFolder`, or where the test runs when that is empty.
inline TRun RunProgram(const char* program, const std::vector<std::string>& arguments,
                       const char* display,
                       const std::filesystem::path& home,
                       const std::filesystem::path& workFolder = {})
{
    const std::filesystem::path out = home / "out.txt";
    const std::filesystem::path err = home / "err.txt";
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        ::setenv("TMPDIR", home.c_str(), 1);
        if (display)
            ::setenv("DISPLAY", display, 1);
        else
            ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        if (!workFolder.empty() && ::chdir(workFolder.c_str()) != 0)
            std::_Exit(125);
        // The descriptors, not the streams, go to the files: standard error stays unbuffered,
        // as on a terminal, so that a line written just before _exit is kept.
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0)
            std::_Exit(126);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        std::_Exit(127);
    }
    TRun run;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    for (const auto& [path, text] : {std::pair{out, &run.out}, std::pair{err, &run.err}})
    {
        std::FILE* file = std::fopen(path.c_str(), "r");
        if (file)
        {
            *text = ReadAll(::fileno(file));
            std::fclose(file);
        }
    }
    return run;
}
