// A program the tests start in the background (a window manager on the test's display, say)
// and end by its process id.
#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

class CBackgroundProgram
{
public:
    explicit CBackgroundProgram(std::vector<std::string> arguments)
    {
        m_pid = ::fork();
        if (m_pid == 0)
        {
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~CBackgroundProgram()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    CBackgroundProgram(const CBackgroundProgram&) = delete;
    CBackgroundProgram& operator=(const CBackgroundProgram&) = delete;

private:
    pid_t m_pid = -1;
};
