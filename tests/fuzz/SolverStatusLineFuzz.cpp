// Fuzz target: the status line of the solver's console output. Any bytes give a line that is
// part of them, without terminators or blanks at its ends.
#include "tests/fuzz/FuzzSupport.h"

#include "solver/run/SolverStatusLine.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view tail(reinterpret_cast<const char*>(data), size);
    const std::string line = FindSolverStatusLine(tail);
    if (line.size() > size || (!line.empty() && tail.find(line) == std::string_view::npos))
        std::abort();
    if (line.find_first_of("\r\n\x1a") != std::string::npos)
        std::abort();
    return 0;
}
