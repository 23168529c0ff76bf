// Numbers to and from text with the C library's C-locale rules, whatever locale the toolkit
// has set for the process: a decimal point, never a decimal comma. Parsing takes the whole
// text (blanks around the number allowed) and reports failure instead of a partial value.
// The one exception is display text with digit grouping, which takes its locale by name.
#pragma once

#include "platform/CString.h"

#include <locale>
#include <optional>
#include <string_view>

/// A decimal floating-point number: optional sign, digits with an optional point, optional
/// exponent ("2.5", "-.5", "1e-3", " 7 "). Fails on anything else, including "1,5", hex
/// forms, "nan" and "inf", and on a value beyond the range of double ("1e309"). A value
/// too small to represent becomes the nearest double, which may be a signed zero.
std::optional<double> ParseDouble(std::string_view text);

/// A decimal integer with optional sign that fits an int; no fraction, no exponent.
std::optional<int> ParseInt(std::string_view text);

/// A decimal integer with optional sign that fits a long long; no fraction, no exponent.
std::optional<long long> ParseLongLong(std::string_view text);

/// A decimal integer with optional plus sign that fits an unsigned int; a minus sign fails
/// rather than wrapping round as strtoul does.
std::optional<unsigned int> ParseUnsigned(std::string_view text);

/// The shortest text that reads back as exactly the same double ("0.1", "1e+20", "-0").
/// Non-finite values give "nan", "inf" and "-inf", which ParseDouble refuses.
/// For fixed formats use CString::Format or FormatString, which also ignore the locale.
CString FormatDouble(double value);

/// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

/// An integer with the digit grouping of `locale` ("6,000" under an English one), for
/// display only: nothing parses it back.
CString FormatGroupedInteger(long long value, const std::locale& locale);
/// The user's default locale; the classic one when the environment names none that exists.
std::locale UserDefaultLocale();
