// Cell places and their "A1" text: the column letters, the dollar signs and the limits of a
// worksheet.
#include "foundation/xlsx/TCellRef.h"

#include <gtest/gtest.h>

namespace
{
// Checks the text form of cell places in both directions, and their order. A table of texts goes
// through Parse, and column names go out through ToString and back. The row and column of a
// ParseCase count only when valid is true.
struct ParseCase
{
    const char* text;
    bool valid;
    std::uint32_t row;
    std::uint32_t column;
};

TEST(TCellRefTest, ParsesPlacesWithinTheWorksheetLimits)
{
    // Letters are digits in base 26 counted from A = 1: AB is 1*26 + 2 = 28, and XFD is 24*676 +
    // 6*26 + 4 = 16384. The two very long texts would overflow 32 bits, so they must be refused
    // rather than wrap round to a valid place.
    const ParseCase cases[] = {
        {"A1", true, 1, 1},
        {"D1", true, 1, 4},
        {"d1", true, 1, 4},
        {"$D$1", true, 1, 4},
        {"$G12", true, 12, 7},
        {"AB300", true, 300, 28},
        {"XFD1048576", true, 1048576, 16384},
        {"XFE1", false, 0, 0},
        {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},
        {"1A", false, 0, 0},
        {"", false, 0, 0},
        {"A", false, 0, 0},
        {"A1B", false, 0, 0},
        {"A-1", false, 0, 0},
        {"$$A1", false, 0, 0},
        {"AAAAAAAAAAAAAAAAAAAAAA1", false, 0, 0},
        {"A99999999999999999999", false, 0, 0},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::optional<TCellRef> place = TCellRef::Parse(c.text);
        // Stops here on a mismatch, before an empty place is read.
        ASSERT_EQ(place.has_value(), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(place->row, c.row);
            EXPECT_EQ(place->column, c.column);
        }
    }
}

TEST(TCellRefTest, ColumnNamesAtTheLetterBoundaries)
{
    // There is no zero letter, so Z (26) is followed by AA (27) and ZZ (702) by AAA (703).
    const std::pair<std::uint32_t, const char*> cases[] = {{1, "A"},     {26, "Z"},     {27, "AA"},
                                                           {52, "AZ"},   {53, "BA"},    {702, "ZZ"},
                                                           {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, name] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(TCellRef::ColumnName(column), name);
        const TCellRef place{7, column};
        EXPECT_EQ(TCellRef::Parse(place.ToString()), place);
    }
}

TEST(TCellRefTest, OrdersRowsFirst)
{
    EXPECT_LT((TCellRef{1, 5}), (TCellRef{2, 1}));
    EXPECT_LT((TCellRef{2, 1}), (TCellRef{2, 3}));
}
} // namespace
