// The programs' own packed version: major << 24 | minor << 16 | build, shown "%d.%02d.%04d".
// It is compiled in; the modeller, the viewer and our stand-in programs all carry it.
#pragma once

#include "platform/CString.h"

#include <cstdint>

inline constexpr std::uint32_t MakePackedVersion(unsigned major, unsigned minor, unsigned build)
{
    return (major & 0xFFu) << 24 | (minor & 0xFFu) << 16 | (build & 0xFFFFu);
}

/// 21.00.0100
inline constexpr std::uint32_t kProgramVersion = MakePackedVersion(21, 0, 100);

/// "%d.%02d.%04d" of major, minor and build: 21.00.0100.
CString FormatPackedVersion(std::uint32_t packed);
