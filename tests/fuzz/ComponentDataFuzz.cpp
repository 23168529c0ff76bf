// Fuzz target: the model file's component tree read by the component-data library; what it
// reads must write back to the same bytes.
#include "tests/fuzz/FuzzSupport.h"

#include "external/zuvdata/CZuvData.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    CZuvData* read = nullptr;
    std::string error;
    if (!CZuvData::ReadObject(data, size, &read, error))
        return 0;
    std::string again;
    read->WriteObject(again);
    read->Release();
    if (again != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    return 0;
}
