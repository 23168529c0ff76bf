// Fuzz target: the stand-in solver's reader of its restart file. A damaged file must end in
// the reader's own error, never in a crash or a huge allocation.
#include "tests/fuzz/FuzzSupport.h"

#include "external/solver/exchange/CRestartFile.h"
#include "external/solver/input/CSolverInputError.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try
    {
        (void)solver::CRestartFile::Decode("task.fld", bytes);
    }
    catch (const solver::CSolverInputError&)
    {
    }
    return 0;
}
