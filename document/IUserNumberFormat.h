// IUserNumberFormat: the user's own number conventions, which the program itself never uses
// for its numbers but which decide how files meant for the user's spreadsheet program are
// separated. The application registers the user's locale at start-up; batch code and tests
// without it get the C conventions, whatever the environment says.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <cstdint>

class IUserNumberFormat
{
public:
    /// The character the user writes between a number's whole part and its fraction.
    virtual char GetDecimalSeparator() const = 0;
    /// A whole number as the user writes it, its digits grouped as the user's locale groups
    /// them (plain where it does not, and by default).
    virtual CString FormatInteger(std::int64_t value) const;

protected:
    IUserNumberFormat() = default;
    IUserNumberFormat(const IUserNumberFormat&) = default;
    IUserNumberFormat& operator=(const IUserNumberFormat&) = default;
    ~IUserNumberFormat() = default;
};

/// Headless: the C conventions ('.', no digit grouping).
template <> const IUserNumberFormat& TRegistry<const IUserNumberFormat>::Headless();

/// The registered query's answer, or '.'.
char GetUserDecimalSeparator();
/// The separator between the values of a line in the user's text tables: ";" where the
/// decimal separator is a comma, "," elsewhere.
CString GetUserListSeparator();
/// The registered query's answer for a whole number, plain without one.
CString FormatUserInteger(std::int64_t value);
/// The digits of `value` with `separator` between the groups that `grouping` gives, in the C
/// library's form: each byte a group size from the right, the last one repeating, a 0 byte
/// (or the end) repeating the one before, CHAR_MAX or a negative size ending the grouping. An
/// empty grouping or separator gives the plain number.
CString GroupDigits(std::int64_t value, const char* separator, const char* grouping);
