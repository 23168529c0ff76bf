// IUserNumberFormat: the user's own number conventions, which the program itself never uses
// for its numbers but which decide how files meant for the user's spreadsheet program are
// separated. The application may register its own answer; otherwise the locale the user's
// environment names is asked.
#pragma once

#include "platform/CString.h"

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

/// Registers the query (non-owning); null removes it. Returns the one before.
const IUserNumberFormat* SetUserNumberFormat(const IUserNumberFormat* format);
/// The registered query's answer; without one, the decimal separator of the locale that the
/// environment (LC_ALL, LC_NUMERIC, LANG) names, '.' when that cannot be found.
char GetUserDecimalSeparator();
/// The separator between the values of a line in the user's text tables: ";" where the
/// decimal separator is a comma, "," elsewhere.
CString GetUserListSeparator();

/// Registers a query for the lifetime of this object and then puts back the one before.
class CUserNumberFormatRegistration
{
public:
    explicit CUserNumberFormatRegistration(const IUserNumberFormat& format)
        : m_previous(SetUserNumberFormat(&format))
    {
    }
    ~CUserNumberFormatRegistration() { SetUserNumberFormat(m_previous); }
    CUserNumberFormatRegistration(const CUserNumberFormatRegistration&) = delete;
    CUserNumberFormatRegistration& operator=(const CUserNumberFormatRegistration&) = delete;

private:
    const IUserNumberFormat* m_previous;
};
