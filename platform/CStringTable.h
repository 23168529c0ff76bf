// CStringTable: the user-visible texts of a program by numeric id, read from the text file
// resources/<program>/strings.txt compiled into the program. One table is the current one
// for the process (the running program's, set at start-up); LoadResString reads from it.
//
// File format, UTF-8, one entry a line: the decimal id (0..65535), one or more tabs, the
// text. In the text \n is a line break, \t a tab and \\ a backslash; no other escape is
// allowed. Empty lines and lines whose first character is '#' are skipped; a trailing
// carriage return is ignored.
#pragma once

#include "platform/CString.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string_view>

class CStringTable
{
public:
    CStringTable() = default;

    /// Reads table text; `origin` names it in error messages. Throws std::runtime_error,
    /// naming the origin and line, for a malformed line, a bad escape or a repeated id.
    static CStringTable Parse(std::string_view text, std::string_view origin);
    /// The compiled-in table of a program ("sorvik", "quenvale"); throws std::runtime_error
    /// when the program has none or it is malformed.
    static CStringTable ForProgram(std::string_view program);

    /// The text of an id; false with an empty text when the table has no such id.
    bool LoadString(unsigned int id, CString& text) const;
    /// The text of an id; empty when the table has no such id.
    CString LoadString(unsigned int id) const;
    bool Contains(unsigned int id) const { return m_texts.count(id) != 0; }
    std::size_t GetCount() const { return m_texts.size(); }

private:
    std::map<unsigned int, CString> m_texts;
};

/// Makes `table` the process's current table (at start-up; tests swap tables too).
void SetCurrentStringTable(CStringTable table);
/// Makes the compiled-in table of `program` current; throws as CStringTable::ForProgram.
void SetCurrentStringTable(std::string_view program);
/// Until one is set, the current table is the modeller's ("sorvik"), or empty when that
/// is not compiled into the program.
std::shared_ptr<const CStringTable> GetCurrentStringTable();

/// The text of an id in the current table; empty when missing.
CString LoadResString(unsigned int id);
/// The text of an id in the current table; false with an empty text when missing.
bool LoadResString(unsigned int id, CString& text);
/// The text of an id in the current table, or `fallback` when it is missing or empty (a
/// table without the text, as in tests and the stand-in programs, still gives a usable one).
CString LoadResStringOr(unsigned int id, const char* fallback);
