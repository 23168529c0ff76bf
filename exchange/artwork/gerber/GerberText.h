// Text helpers of the Gerber reader: splitting at a delimiter, printf formatting without a
// fixed buffer, the leading-number rule and the checked conversion to integer units.
#pragma once

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace Gerber
{
/// An error that ends the reading of a file; its text is the diagnostic.
class GerberError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Appends the pieces of `text` between `delimiter`s; adjacent delimiters give empty pieces, a
/// final delimiter none.
void SplitString(const std::string& text, char delimiter, std::list<std::string>& out);
void SplitStringToVector(const std::string& text, char delimiter, std::vector<std::string>& out);

std::string FormatString(const char* format, double value);
std::string FormatString(const char* format, double first, double second);
std::string FormatString(const char* format, double value, int count);
std::string FormatString(const char* format, int value);
std::string FormatString(const char* format, int value, const std::string& text);
std::string FormatString(const char* format, const std::string& text);

inline bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

/// The value of the longest leading decimal number (sign, digits, one point) of `text`; 0 when
/// there is none. No exponents, no blanks, no "inf" or "nan".
double LeadingNumber(const std::string& text);

/// Coordinates beyond this magnitude are refused, whatever the width of the clipping library's
/// points.
constexpr double kCoordinateLimit = 1073741824.0;

/// Truncates toward zero into integer units; a value beyond the coordinate limit (or not a
/// number) raises the clipping library's "Coordinate outside allowed range" before any
/// conversion, as a library of 32-bit points would.
int ToUnits(double value);

/// A decimal digit string as an int, saturated at the int maximum.
int DigitsToInt(const std::string& digits);
} // namespace Gerber
