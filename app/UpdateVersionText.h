// The version text of the update server: four lines "major.minor", the main product's first,
// then the PCB edition's, a third product's and one this program does not use. Versions are
// compared in a 16-bit form with the major number in the high byte.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

struct TUpdateVersion
{
    int major = 0;
    int minor = 0;
};

inline constexpr std::size_t kUpdateVersionLines = 4;
using TUpdateVersions = std::array<TUpdateVersion, kUpdateVersionLines>;

/// Reads the four pairs as the C format "%d.%d\n%d.%d\n%d.%d\n%d.%d" would: blanks may stand
/// before each number and between the pairs, and anything after the fourth pair is ignored.
/// Empty when a pair is missing or cut, or a number is not a plain decimal from 0 to 255.
[[nodiscard]] std::optional<TUpdateVersions> ParseUpdateVersionText(std::string_view text);

/// The 16-bit form: (major & 0xFF) << 8 | (minor & 0xFF).
constexpr int PackUpdateVersion(const TUpdateVersion& version)
{
    return (version.major & 0xFF) << 8 | (version.minor & 0xFF);
}
