// GUID: a 128-bit identifier in the platform's layout (one 32-bit, two 16-bit and eight 8-bit
// fields), the identity of model nodes across saves and copies.
#pragma once

#include <cstdint>

struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    bool operator==(const GUID& other) const = default;
};
