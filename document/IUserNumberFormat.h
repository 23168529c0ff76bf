// IUserNumberFormat: the user's own number conventions, which the program itself never uses
// for its numbers but which decide how files meant for the user's spreadsheet program are
// separated. The application registers the user's locale at start-up; batch code and tests
// without it get the C conventions, whatever the environment says.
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

/// Headless: the C conventions ('.').
template <> const IUserNumberFormat& TRegistry<const IUserNumberFormat>::Headless();

/// The registered query's answer, or '.'.
char GetUserDecimalSeparator();
/// The separator between the values of a line in the user's text tables: ";" where the
/// decimal separator is a comma, "," elsewhere.
CString GetUserListSeparator();
