// Faults of the run's input files.
#include "external/solver/input/CSolverInputError.h"

namespace solver
{

CSolverInputError::CSolverInputError(std::string file, int line, const std::string& what)
    : std::runtime_error(what), m_file(std::move(file)), m_line(line)
{
}

std::string CSolverInputError::ConsoleLine() const
{
    return m_file + "(" + std::to_string(m_line) + "): " + what();
}

} // namespace solver
