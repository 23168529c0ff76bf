// Power files: the heat powers of a model's objects written to and read from a spreadsheet
// workbook (.xlsx) or a text table (.csv), so that many powers can be filled in outside the
// modeller. Object names are paths below the model root. In a workbook a constant power is a
// number beside the name and a power that follows a table is a formula naming the title cell
// of that table ("Table k", two columns of points below it); a text table has one line per
// object with its constant.
#pragma once

#include "document/CPowerObjCollector.h"

#include "model/props/CDependentPropImpl.h"

#include "platform/CString.h"

#include <cstddef>
#include <istream>
#include <string>
#include <utility>
#include <vector>

class CNodeObj;
class CXlsxWorkbook;
class CXlsxWorksheet;
struct TCellRef;

/// One row or line of an imported power file.
struct TPowerEntry
{
    CString name;
    CDependentPropImpl value;
    /// What the import list shows: the number ("%g") or the title of the value's table.
    CString text;
    /// The object the row applies to; null when none matches.
    CNodeObj* object = nullptr;
    /// The row names several objects alike: it is left out as an unmatched one.
    bool ambiguous = false;
};

/// How reading a power file went. The entries read before a failure are kept.
struct TPowerReadResult
{
    bool ok = true;
    /// The message for the user when not ok.
    CString message;
    /// What exactly was wrong, for the message's detail or the log.
    CString cause;
    /// Lines of a text table left out: no separator, no number after it, or too long.
    int skippedLines = 0;
    /// The number (from 1) of the first such line; 0 when none.
    int firstSkippedLine = 0;
};

/// The most rows read from a workbook, points read from one table and lines from a text table.
inline constexpr int kMaxPowerRows = 1000000;
/// The longest line of a text table.
inline constexpr std::size_t kMaxPowerLineLength = 4096;

/// True when the path names a text table: its last four characters are ".csv" in any case.
bool IsCsvPowerPath(const CString& path);

/// The workbook of the objects' powers: worksheet "Sheet1", names in column A, constants or
/// table formulas in column B, tables k at columns 3k+1 and 3k+2.
CXlsxWorkbook MakePowerWorkbook(const std::vector<TPowerObject>& objects);
/// The text table: "name<separator>%e\n" for each object, tables by their constant.
std::string MakePowerCsv(const std::vector<TPowerObject>& objects, const CString& separator);

/// Writes the objects' powers to `path`, as a text table with the user's list separator when
/// IsCsvPowerPath, else as a workbook. The file is written under a temporary name and renamed
/// over the target. False with `message` for the user when it cannot be written; a file that
/// was at the target is then left as it was.
[[nodiscard]] bool WritePowerFile(const CString& path, const std::vector<TPowerObject>& objects,
                                  CString& message);

/// The (x, y) points below `reference`: from the next row down, the reference's column and
/// the one after, while both cells hold numbers (at most kMaxPowerRows points). Numbers are
/// rounded as imported values are.
std::vector<std::pair<double, double>> ReadPowerTable(const CXlsxWorksheet& sheet,
                                                      const TCellRef& reference);
/// Reads the rows of a worksheet into `entries` (appended): from row 1 while column A holds a
/// non-empty text and column B a number or a formula naming a table that has points.
void ReadPowerWorksheet(const CXlsxWorksheet& sheet, std::vector<TPowerEntry>& entries);
/// Reads the lines of a text table into `entries` (appended). The separator is the first
/// `separator`, else the first ","; the value is a C-locale number, with a decimal comma
/// taken where the separator is not a comma. Returns the number of lines left out; the first
/// of them (counted from 1) goes to `firstSkipped` when given.
int ReadPowerCsv(std::istream& in, const CString& separator, std::vector<TPowerEntry>& entries,
                 int* firstSkipped = nullptr);
/// Reads a power file (the form by IsCsvPowerPath) into `entries` (appended).
TPowerReadResult ReadPowerFile(const CString& path, std::vector<TPowerEntry>& entries);

/// A number as imported: integers that fit 32 bits stay exact, other finite numbers are
/// rounded to single precision.
double RoundImportedPower(double value);

/// Gives each entry the one object with power below `root` that it names, compared without
/// case: a name without "/" names the objects of that exact name; a name holding "/" names the
/// objects whose path (hidden levels left out) ends with it at a level boundary. An entry that
/// names no object, or several, gets none; several also mark it ambiguous. So "U1" never takes
/// "U10" nor a group "BOARD-U1", and each entry is matched on its own.
void MatchPowerEntries(CNodeObj* root, std::vector<TPowerEntry>& entries);
/// Sets the power of every entry's matched object; returns how many were set.
int ApplyPowerEntries(const std::vector<TPowerEntry>& entries);
