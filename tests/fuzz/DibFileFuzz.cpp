// Fuzz target: bitmap files read into an in-memory bitmap, as the viewer reads its palette file
// and pictures; what reads must write back as a file that reads the same.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"

#include "platform/CMemFile.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
bool ReadFrom(std::vector<std::uint8_t>& bytes, TDIBMem& dib)
{
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return ReadDibFromFile(file, dib);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    TDIBMem dib;
    if (!ReadFrom(bytes, dib))
    {
        // A refused file leaves nothing made.
        if (dib.GetInfo().header || dib.GetInfo().bits)
            __builtin_trap();
        return 0;
    }
    const TWinDIBInfo& info = dib.GetInfo();
    const std::string written = DibFileBytes(dib);
    std::vector<std::uint8_t> again(written.begin(), written.end());
    TDIBMem back;
    if (!ReadFrom(again, back))
        __builtin_trap();
    const TWinDIBInfo& other = back.GetInfo();
    if (other.width != info.width || other.height != info.height || other.colours != info.colours ||
        other.stride != info.stride ||
        std::memcmp(other.bits, info.bits, static_cast<std::size_t>(info.stride) * info.height) !=
            0)
        __builtin_trap();
    return 0;
}
