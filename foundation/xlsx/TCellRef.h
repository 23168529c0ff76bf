// TCellRef: the place of one worksheet cell, row and column counted from 1, and its "A1"
// text form ("D1", "$G$12", "AB300").
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TCellRef
{
    /// The largest row and column a workbook may hold.
    static constexpr std::uint32_t kMaxRow = 1048576;
    static constexpr std::uint32_t kMaxColumn = 16384;

    std::uint32_t row = 1;
    std::uint32_t column = 1;

    /// Rows first, then columns: the order in which a worksheet lists its cells.
    friend auto operator<=>(const TCellRef&, const TCellRef&) = default;

    /// Reads "D1", "d1", "$D$1"; null for anything else and for places beyond the limits.
    static std::optional<TCellRef> Parse(std::string_view text);
    /// "D1".
    std::string ToString() const;
    /// "D" for column 4; empty for 0.
    static std::string ColumnName(std::uint32_t column);
};
