// The number and line formats of the solver's text files, always in the C locale (the toolkit
// may set a locale with a decimal comma, which the solver would misread). Reals are "%17.9E"
// with at least two exponent digits, integers "%8d", lines end in LF.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

/// "%17.9E": a double in the solver's real field (upper-case E, two or more exponent digits).
std::string FormatSolverReal(double value);
/// "%8d": an integer right-aligned in eight columns.
std::string FormatSolverInteger(long long value);

/// "%8d               %s\n": an integer line with its key or comment.
std::string FormatIntegerLine(long long value, std::string_view key);
/// "%17.9E      %s\n": a real line with its key or comment.
std::string FormatRealLine(double value, std::string_view key);
/// "%8c               %s\n": a flag line, T or F, with its key.
std::string FormatFlagLine(bool value, std::string_view key);

/// "%c" of the C locale ("Sun Dec 13 12:55:00 2026"), whatever the process locale is.
std::string FormatSolverTime(const std::tm& time);
