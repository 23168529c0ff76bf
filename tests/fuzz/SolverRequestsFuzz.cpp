// Fuzz target: the stand-in solver's readers of what the modeller tells it besides the case:
// the request file and the task file's output choices. Any bytes give a request or none, and
// output choices, or the text reader's own error.
#include "tests/fuzz/FuzzSupport.h"

#include "external/solver/exchange/CStopFile.h"
#include "external/solver/exchange/TaskOutputs.h"
#include "external/solver/input/CSolverInputError.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)solver::CStopFile::Parse(bytes);
    try
    {
        (void)solver::ReadTaskOutputs("task.dat", std::string(bytes));
    }
    catch (const solver::CSolverInputError&)
    {
    }
    return 0;
}
