// CLocaleNumberFormat: the user's number conventions as the locale that the user's environment
// names (LC_ALL, LC_NUMERIC, LANG) gives them. The program registers it at start-up, so that
// the tables it writes for the user's spreadsheet program are separated as that program
// expects; the process itself keeps the C locale for every number it reads and writes.
#pragma once

#include "document/IUserNumberFormat.h"

class CLocaleNumberFormat : public IUserNumberFormat
{
public:
    /// The environment locale's decimal separator, '.' when that locale cannot be found.
    char GetDecimalSeparator() const override;
    /// Grouped as the user's default locale (every category) groups thousands.
    CString FormatInteger(std::int64_t value) const override;
};
