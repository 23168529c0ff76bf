// The solver's last word on a run: the final non-empty line of its console output
// "output.dat", read from the file's last 1024 bytes (a status line that starts before them
// is seen cut). Carriage returns, line feeds and Ctrl-Z all end lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// How many bytes at the end of the console output are looked at.
inline constexpr std::size_t kSolverStatusTailBytes = 1024;

/// The last non-empty line of `tail`, blanks trimmed at both ends; empty when there is none.
std::string FindSolverStatusLine(std::string_view tail);

/// Reads the status line of the console output at `path`; false when the file cannot be
/// opened or read (`line` is then empty).
[[nodiscard]] bool ReadSolverStatusLine(const std::string& path, std::string& line);
