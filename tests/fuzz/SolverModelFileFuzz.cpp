// Fuzz target: the stand-in solver's reader of the model file. A damaged file must end in the
// reader's own error, never in a crash or a huge allocation.
#include "tests/fuzz/FuzzSupport.h"

#include "external/solver/input/CModelFileReader.h"
#include "external/solver/input/CSolverInputError.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        (void)solver::CModelFileReader::Read(
            "zuv.dat", std::string(reinterpret_cast<const char*>(data), size));
    }
    catch (const solver::CSolverInputError&)
    {
    }
    return 0;
}
