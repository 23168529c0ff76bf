// Fuzz target: the stand-in solver's reader of its kept view factors. A damaged file must be
// refused, never crash or allocate beyond its own size.
#include "tests/fuzz/FuzzSupport.h"

#include "external/solver/TRadiationExchange.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The key and the surface count the run would expect: those the bytes claim, so that the
    // reader gets past its header; the count is the run's and stays modest.
    std::uint64_t key = 0, count = 0;
    if (size >= 20)
    {
        std::memcpy(&key, data + 4, sizeof key);
        std::memcpy(&count, data + 12, sizeof count);
    }
    std::vector<std::vector<solver::TRadiationExchange::TEntry>> rows;
    (void)solver::ReadViewFactorBytes(bytes, key, static_cast<std::size_t>(count % 4096), rows);
    return 0;
}
