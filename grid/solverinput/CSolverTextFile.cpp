// The solver's text files through a file replacement, with every write and the close checked.
#include "grid/solverinput/CSolverTextFile.h"

#include <utility>

namespace
{
// Large enough that a grid file of millions of lines costs few system calls.
constexpr std::size_t kFlushSize = 1 << 16;
} // namespace

CSolverTextFile::CSolverTextFile(std::string path) : m_file(std::move(path))
{
    if (!m_file.IsOpen())
        Fail(m_file.GetCause());
}

bool CSolverTextFile::Write(std::string_view text)
{
    if (m_failed || m_closed)
        return false;
    m_pending += text;
    return m_pending.size() < kFlushSize || Flush();
}

bool CSolverTextFile::Flush()
{
    if (m_failed)
        return false;
    if (!m_pending.empty() && !m_file.Write(m_pending))
    {
        Fail(m_file.GetCause());
        return false;
    }
    m_pending.clear();
    return true;
}

bool CSolverTextFile::Close()
{
    if (m_closed)
        return !m_failed;
    const bool written = Flush();
    m_closed = true;
    if (!written)
        return false;
    if (!m_file.Commit())
    {
        Fail(m_file.GetCause());
        return false;
    }
    return true;
}

void CSolverTextFile::Fail(std::string_view cause)
{
    if (m_failed)
        return;
    m_failed = true;
    m_error = FormatWriteError(GetPath(), cause);
}

std::string CSolverTextFile::FormatWriteError(const std::string& path, std::string_view cause)
{
    std::string error = "The file \"" + path + "\" could not be written";
    if (!cause.empty())
    {
        error += " (";
        error += cause;
        error += ')';
    }
    return error + '.';
}
