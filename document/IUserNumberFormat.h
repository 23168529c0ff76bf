// IUserNumberFormat: the user's own number conventions, which the program itself never uses
// for its numbers but which decide how files meant for the user's spreadsheet program are
// separated. The application may register its own answer; otherwise the locale the user's
// environment names is asked.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class IUserNumberFormat
{
public:
    /// The character the user writes between a number's whole part and its fraction.
    virtual char GetDecimalSeparator() const = 0;

protected:
    IUserNumberFormat() = default;
    IUserNumberFormat(const IUserNumberFormat&) = default;
    IUserNumberFormat& operator=(const IUserNumberFormat&) = default;
    ~IUserNumberFormat() = default;
};

/// Headless: the decimal separator of the locale that the environment (LC_ALL, LC_NUMERIC,
/// LANG) names, '.' when that cannot be found.
template <> const IUserNumberFormat& TRegistry<const IUserNumberFormat>::Headless();

/// The registered query's answer, or the environment's.
char GetUserDecimalSeparator();
/// The separator between the values of a line in the user's text tables: ";" where the
/// decimal separator is a comma, "," elsewhere.
CString GetUserListSeparator();
