// The crash report as the signal handler leaves it and as the next start reads it back: a
// text of "Key: value" lines, the raw frame addresses and the process's memory map at the
// moment of the crash (which turns an address into a module and an offset). Read back, it is
// outside bytes: every count is checked before it is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The first line of a report as the handler writes it.
constexpr std::string_view kCrashReportTitle = "Sorvik crash report 1";
/// The header keys the handler writes and the reader looks for.
constexpr std::string_view kCrashKeyFault = "Fault";
constexpr std::string_view kCrashKeyCopy = "Copy";
constexpr std::string_view kCrashKeyFrames = "Frames";
constexpr std::string_view kCrashModulesLine = "Modules:";
constexpr std::string_view kCrashEndLine = "End";
/// At most this many frames are written and read.
constexpr std::size_t kMaxCrashFrames = 128;
/// Header lines and module lines beyond these make a report unreadable.
constexpr std::size_t kMaxCrashHeaderLines = 64;
constexpr std::size_t kMaxCrashModuleLines = 100000;

/// One line of a memory map: [start, end) holds the bytes of `path` from `offset` on.
struct TCrashModuleMapping
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t offset = 0;
    std::uint64_t inode = 0;
    std::string path;
};

struct TCrashReport
{
    /// The header lines in their order.
    std::vector<std::pair<std::string, std::string>> header;
    /// The frame addresses, innermost first.
    std::vector<std::uint64_t> frames;
    /// The mapped files at the crash (lines without a file are left out).
    std::vector<TCrashModuleMapping> modules;
    /// Whether the report ended with its end line (a handler that died half-way leaves none).
    bool complete = false;

    /// The value of header `key`; empty when missing.
    std::string GetValue(std::string_view key) const;
};

/// Reads a report; empty with `error` set when the text is not one.
[[nodiscard]] std::optional<TCrashReport> ParseCrashReport(std::string_view text,
                                                           std::string& error);

/// Reads one line of a memory map ("start-end perms offset dev inode [path]"); false when the
/// line is not one. A line without a path gives an empty path.
[[nodiscard]] bool ParseModuleMapping(std::string_view line, TCrashModuleMapping& mapping);

/// Every line of a memory map that names a file.
[[nodiscard]] std::vector<TCrashModuleMapping> ParseModuleMappings(std::string_view text);

/// The mapping that holds `address`; null when none does.
[[nodiscard]] const TCrashModuleMapping*
FindModuleMapping(const std::vector<TCrashModuleMapping>& modules, std::uint64_t address);

/// What is known of one frame's code.
struct TResolvedFrame
{
    std::string function;
    std::string file;
    unsigned line = 0;
};

/// The report for people: its header, one line per frame (module and offset, and the function
/// and source line where `resolved` knows them; `resolved` may be shorter than the frames),
/// and the memory map.
[[nodiscard]] std::string FormatReadableCrashReport(const TCrashReport& report,
                                                   const std::vector<TResolvedFrame>& resolved);
