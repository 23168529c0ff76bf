// PastedTable: the points of a table pasted as text, as a spreadsheet copies it: one point a
// line, argument and value separated by a tab, further fields ignored. Each field is read as
// a leading number in the C locale (blanks before it, anything after it ignored).
#pragma once

#include <string_view>
#include <vector>

struct TPastedPoint
{
    /// Argument and value in the units the text was written in.
    double fields[2] = {0.0, 0.0};
    /// Whether each field held a finite number.
    bool valid[2] = {false, false};
};

/// One entry per line: a line runs up to a line feed; its first field up to the first
/// carriage return, line feed or tab, and, when a tab follows, its second field up to the
/// next of them. A text without a final line end still counts its last line.
std::vector<TPastedPoint> ParsePastedTable(std::string_view text);
