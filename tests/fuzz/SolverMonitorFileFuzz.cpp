// Fuzz target: the reader of the solver's monitor file. Any bytes must end in whole records
// or an ended pass, never in a crash or an allocation larger than the input.
#include "tests/fuzz/FuzzSupport.h"

#include "solver/run/SolverMonitorFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t values = 0;
    (void)ParseSolverMonitorRecords(std::span<const std::uint8_t>(data, size),
                                    [&values](const TSolverMonitorRecord& record)
                                    { values += record.values.size(); });
    // Three values per 16-byte probe entry: never more than the input can hold.
    if (values > 3 * (size / 16))
        std::abort();
    return 0;
}
