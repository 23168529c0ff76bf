// Fuzz target: the model file's component tree read by the component-data library; what it
// reads in the current form must write back to the same bytes, and what it reads in an older
// form must read back equal from the current form it writes.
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
    // The form version follows the four bytes of the mark, little-endian.
    const std::uint32_t form =
        static_cast<std::uint32_t>(data[4]) | static_cast<std::uint32_t>(data[5]) << 8 |
        static_cast<std::uint32_t>(data[6]) << 16 | static_cast<std::uint32_t>(data[7]) << 24;
    if (form == CZuvData::kFormVersion)
    {
        read->Release();
        if (again != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
        return 0;
    }
    CZuvData* current = nullptr;
    if (!CZuvData::ReadObject(again.data(), again.size(), &current, error) ||
        !current->IsEqual(*read))
        std::abort();
    current->Release();
    read->Release();
    return 0;
}
