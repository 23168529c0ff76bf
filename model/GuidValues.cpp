// Identifier archive form and random identifiers from a generator seeded once per process by
// the system's entropy source.
#include "model/GuidValues.h"

#include "platform/CArchive.h"

#include <cstdint>
#include <random>

void WriteGuid(CArchive& ar, const GUID& guid)
{
    ar << guid.Data1 << guid.Data2 << guid.Data3;
    for (const std::uint8_t byte : guid.Data4)
        ar << byte;
}

void ReadGuid(CArchive& ar, GUID& guid)
{
    GUID read;
    ar >> read.Data1 >> read.Data2 >> read.Data3;
    for (std::uint8_t& byte : read.Data4)
        ar >> byte;
    guid = read;
}

GUID CreateNewGuid()
{
    static std::mt19937_64 generator = []
    {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    GUID guid;
    guid.Data1 = static_cast<std::uint32_t>(high >> 32);
    guid.Data2 = static_cast<std::uint16_t>(high >> 16);
    // Version 4 in the top nibble of Data3, variant 1 in the top bits of Data4[0].
    guid.Data3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<std::uint8_t>(low >> (8 * (7 - i)));
    guid.Data4[0] = static_cast<std::uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
    return guid;
}
