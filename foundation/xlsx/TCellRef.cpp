// TCellRef: cell places and their "A1" text.
#include "foundation/xlsx/TCellRef.h"

// Converts between cell places and their A1 text, treating column letters as base 26 digits that
// run from 1 to 26, with no zero digit.
std::optional<TCellRef> TCellRef::Parse(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    std::uint32_t column = 0;
    const std::size_t columnStart = i;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        int letter = -1;
        if (c >= 'A' && c <= 'Z')
            letter = c - 'A';
        else if (c >= 'a' && c <= 'z')
            letter = c - 'a';
        if (letter < 0)
            break;
        column = column * 26 + static_cast<std::uint32_t>(letter + 1);
        // Checked after each letter, so the value cannot overflow however long the text is: it is
        // at most 16384 * 26 + 26 before the test.
        if (column > kMaxColumn)
            return std::nullopt;
    }
    if (i == columnStart)
        return std::nullopt;
    if (i < text.size() && text[i] == '$')
        ++i;
    std::uint32_t row = 0;
    const std::size_t rowStart = i;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        row = row * 10 + static_cast<std::uint32_t>(c - '0');
        if (row > kMaxRow)
            return std::nullopt;
    }
    if (i == rowStart || row == 0)
        return std::nullopt;
    return TCellRef{row, column};
}

std::string TCellRef::ColumnName(std::uint32_t column)
{
    std::string name;
    while (column > 0)
    {
        // Taking 1 off first gives Z a digit of its own: 28 gives 27 % 26 = 1, a B, then 27 / 26 =
        // 1, which puts an A in front: AB.
        const std::uint32_t digit = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

std::string TCellRef::ToString() const
{
    return ColumnName(column) + std::to_string(row);
}
