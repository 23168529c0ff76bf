// Text forms of the program's packed version for the About box and the system report.
#pragma once

#include "platform/CString.h"

#include <cstdint>

/// The packed version used when the program carries none: 2.35.0167.
inline constexpr std::uint32_t kFallbackModuleVersion = 0x02230000u | 167u;

/// "%2.2d.%2.2d.%4.4d" of major, minor and build with a leading '0' turned into a blank, so
/// the text is always 10 characters wide (" 5.55.0500", "21.00.0100"); " 0.00.0000" for the
/// packed value 0xFFFFFFFF (no version).
CString FormatVersionField(std::uint32_t packed);
