// A fault in one of the run's input files: the file, the line (1 up; 0 for the file as a
// whole) and what is wrong. The solver program prints it as one console line and ends.
#pragma once

#include <stdexcept>
#include <string>

namespace solver
{

class CSolverInputError : public std::runtime_error
{
public:
    CSolverInputError(std::string file, int line, const std::string& what);

    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }
    /// "<file>(<line>): <what>", the console line.
    std::string ConsoleLine() const;

private:
    std::string m_file;
    int m_line;
};

} // namespace solver
