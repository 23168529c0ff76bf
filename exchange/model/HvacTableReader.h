// The readers of an HVAC layout's comma-separated tables: blocks, supply openings and exhaust
// openings, one record per line after a header line.
#pragma once

#include "document/HvacModel.h"

#include <stdexcept>
#include <string>
#include <vector>

/// A field of a table that is not a number; it never leaves the readers.
class HvacImportException : public std::runtime_error
{
public:
    HvacImportException() : std::runtime_error("HVAC file import error") {}
};

/// Replaces `fields` by the comma-separated fields of `line` (a field may be quoted, a doubled
/// quote inside it standing for one) and returns their number. A line ending in a comma has no
/// empty last field.
int SplitCsvLine(const std::string& line, std::vector<std::string>& fields);

/// The blocks table: at least 14 fields a line. False when the file cannot be read, a line has
/// too few fields or a field is not a number; `rows` then holds the lines read before.
bool ReadHvacBlocks(const char* path, std::vector<HvacBlockRecord>& rows);
/// A supply or exhaust table: at least 12 fields a line, the last a whole number.
bool ReadHvacOpenings(const char* path, std::vector<HvacOpeningRecord>& rows);
