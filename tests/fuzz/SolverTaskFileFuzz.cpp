// Fuzz target: the stand-in solver's readers of the task file and of the multigrid options
// beside it. A damaged file must end in the reader's own error, never in a crash or a huge
// allocation.
#include "tests/fuzz/FuzzSupport.h"

#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CTaskFileReader.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        (void)solver::CTaskFileReader::Read("task.dat", text);
    }
    catch (const solver::CSolverInputError&)
    {
    }
    try
    {
        (void)solver::CTaskFileReader::ReadInnerIterations("amg.in", text, 100);
    }
    catch (const solver::CSolverInputError&)
    {
    }
    return 0;
}
