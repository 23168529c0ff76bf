// Text utilities that dialogs share: integer lists as blank-separated text, the escaping of
// characters that the report and label formats treat specially, and the columns of a list
// view from a table.
#pragma once

#include "platform/CString.h"

#include <cstdint>

class CListCtrl;

/// The numbers in "%d", separated by single blanks; empty for a count of 0 or less.
CString FormatIntList(const int* values, int count);

/// Reads up to `count` numbers one after another (blanks between); stops at the first that
/// is not a number or does not fit an int. Returns how many were read; 0 for a null text, a
/// null array or a count of 0 or less.
int ParseIntList(const char* text, int* values, int count);

/// Every character of "&<>!@#$[]" becomes "&" + its decimal code + ";"; the rest is copied.
CString EscapeSpecialChars(const char* text);

/// One column of InsertListColumns: a text, or a string id (as ListColumnText makes it).
struct TListColumnDef
{
    const char* text;
    int width;
    int format;
};

/// A string id in the place of a column text: values below 0x10000 are ids.
inline const char* ListColumnText(unsigned int stringId)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(stringId));
}

/// Inserts columns 0 .. count - 1 from the table, loading texts given as string ids.
void InsertListColumns(CListCtrl& list, int count, const TListColumnDef* table);
