// Names and source lines for the frames of a crash report, found at the next start, when
// reading debug information is safe. An address of the crashed process is moved to the same
// file offset in this process; only files that are still the same (same path, same inode) and
// loaded here can be read that way.
#pragma once

#include "common/CrashReportFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The module beside the program that reads debug information, and its entry point, which
/// fills frames[i] with what is known of addresses[i] of this process (0: nothing to look up).
inline constexpr const char* kCrashSymbolModule = "libsorvik_crash_symbols.so";
inline constexpr const char* kCrashSymbolEntry = "SorvikResolveAddresses";
using TResolveAddresses = void (*)(const std::uint64_t* addresses, std::size_t count,
                                   TResolvedFrame* frames);

/// One entry per frame of `report`, empty where nothing is known (all empty when the symbol
/// module cannot be opened).
[[nodiscard]] std::vector<TResolvedFrame> ResolveCrashFrames(const TCrashReport& report);

/// The address in a process mapped as `current` that holds what `address` held in a process
/// mapped as `crashed`; 0 when that file is not mapped here or is no longer the same file.
[[nodiscard]] std::uint64_t
TranslateCrashAddress(std::uint64_t address, const std::vector<TCrashModuleMapping>& crashed,
                      const std::vector<TCrashModuleMapping>& current);
