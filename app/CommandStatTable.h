// The table of counted commands: 207 rows in a fixed order, each a command id and its text (a
// description, mostly the menu path, and the resource symbol in parentheses). A row's position
// is the position of its count in the stored usage block, so the order never changes.
#pragma once

#include <span>

struct TCommandStatRow
{
    /// kNoCommand for the one unused row.
    int id;
    /// Null for the unused row.
    const char* text;
};

inline constexpr int kNoCommand = -1;
inline constexpr int kCommandStatCount = 207;

std::span<const TCommandStatRow, kCommandStatCount> GetCommandStatTable();
/// The row position of a counted command; -1 for an id the table does not hold.
int FindCommandStatRow(int id);
