// Hand-built records of the solver's monitor file, as the solver writes them: little-endian
// int32 and float32 values, the probe entries after the five residuals.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace monitor_bytes
{
using Bytes = std::vector<std::uint8_t>;

inline void PutInt(Bytes& bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

inline void PutFloat(Bytes& bytes, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt(bytes, static_cast<std::int32_t>(bits));
}

/// One probe entry's three values.
using TProbe = std::array<float, 3>;

/// A whole record; `count` overrides the probe count written (for damaged records).
inline Bytes Record(std::int32_t iteration, std::int32_t flag, std::array<float, 5> residuals,
                    const std::vector<TProbe>& probes = {},
                    std::optional<std::int32_t> count = std::nullopt)
{
    Bytes bytes;
    PutInt(bytes, iteration);
    PutInt(bytes, flag);
    for (const float r : residuals)
        PutFloat(bytes, r);
    PutInt(bytes, count.value_or(static_cast<std::int32_t>(probes.size())));
    for (const TProbe& probe : probes)
    {
        PutInt(bytes, 7);
        for (const float v : probe)
            PutFloat(bytes, v);
    }
    return bytes;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace monitor_bytes
