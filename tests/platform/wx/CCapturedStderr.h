// Standard error sent to a file while a GUI test runs, so that the test can read what the
// toolkit wrote there (its warnings and critical messages go nowhere else).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

/// Sends what the toolkit writes to standard error into a file while it lives.
class CCapturedStderr
{
public:
    explicit CCapturedStderr(const std::filesystem::path& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CCapturedStderr() { Restore(); }
    /// Puts standard error back and gives what was written meanwhile.
    std::string Restore()
    {
        if (m_saved >= 0)
        {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_path;
    int m_saved = -1;
};
