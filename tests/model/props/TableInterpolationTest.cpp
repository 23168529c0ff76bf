// TableInterpolation: exact hits, linear and bilinear interpolation, the zero-neighbour rule,
// misses outside the ranges, empty and unordered tables, and how a 2-D table is filled.
#include "model/props/TableInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One lookup in a one-column table. On a miss the expected y is 0, because the lookup writes its
// output in that case too.
struct TCase
{
    const char* name;
    double x;
    bool found;
    double y;
};

void ExpectCases(const Table1D& table, const std::vector<TCase>& cases)
{
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A start value that no case expects, so a lookup that returns without writing y is
        // noticed.
        double y = 123.0;
        EXPECT_EQ(InterpolateTable(table, c.x, y), c.found);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

/// Rows 1, 2, 4 by columns 10, 20, 30:
///   1 | 1    2    3
///   2 | 4    0.01 0
///   4 | 7    8    9
Table2D SmallTable()
{
    Table2D t;
    t.Create(3, 3);
    // Row after row, three values to a row. The 0.01 is small but not zero, so it takes part in
    // interpolation, while the 0 beside it triggers the zero-neighbour rule.
    const double values[] = {1, 2, 3, 4, 0.01, 0, 7, 8, 9};
    const double rows[] = {1, 2, 4};
    const double columns[] = {10, 20, 30};
    t.Fill(9, values, rows, columns);
    return t;
}
} // namespace

TEST(TableInterpolation, InterpolateTable)
{
    // At 0.3, halfway between 0.2 and 0.4, the result is the mean of 1.22 and 1.1, which is 1.16.
    // Arguments outside 0 to 0.4 are misses and are not extrapolated.
    const Table1D table{{0, 0.2, 0.4}, {1.35, 1.22, 1.1}};
    ExpectCases(table, {
                           {"exact hit", 0.2, true, 1.22},
                           {"first argument", 0.0, true, 1.35},
                           {"last argument", 0.4, true, 1.1},
                           {"between", 0.3, true, 1.16},
                           {"above the last", 0.5, false, 0},
                           {"below the first", -0.1, false, 0},
                           {"NaN", kNaN, false, 0},
                           {"infinity", kInf, false, 0},
                       });

    // A zero on either side makes the result 0 instead of a blend: 1.5 lies between the values 0
    // and 4 and gives 0, not 2. At 2.5 the neighbours are 4 and 8, so the usual mean of 6 comes
    // out.
    ExpectCases(Table1D{{1, 2, 3}, {0, 4, 8}}, {
                                                   {"zero neighbour below", 1.5, true, 0},
                                                   {"stored zero", 1, true, 0},
                                                   {"no zero neighbour", 2.5, true, 6},
                                               });
    ExpectCases(Table1D{{1, 2}, {4, 0}}, {{"zero neighbour above", 1.5, true, 0}});
}

TEST(TableInterpolation, InterpolateTableOnOddTables)
{
    ExpectCases(Table1D{}, {{"empty", 0, false, 0}});
    ExpectCases(Table1D{{5}, {2}},
                {{"one point, hit", 5, true, 2}, {"one point, miss", 6, false, 0}});
    // The shorter list decides the length.
    ExpectCases(Table1D{{0, 1, 2}, {10, 20}},
                {{"inside", 0.5, true, 15}, {"cut off", 1.5, false, 0}});
    // Repeated arguments: the first equal one gives the value; between, the nearest neighbours.
    ExpectCases(Table1D{{0, 1, 1, 2}, {0.5, 1, 3, 5}}, {
                                                           {"repeated hit", 1, true, 1},
                                                           {"after the repeat", 1.5, true, 4},
                                                       });
    // Not ascending: neighbours are taken by value, so nothing divides by zero.
    double y = 0;
    // The nearest argument below 2 is 1 and the nearest above is 3, although 3 is stored first.
    EXPECT_TRUE(InterpolateTable(Table1D{{0, 3, 1, 4}, {1, 2, 3, 4}}, 2, y));
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_DOUBLE_EQ(y, 2.5); // between (1, 3) and (3, 2)
}

TEST(TableInterpolation, LookupTable2D)
{
    const Table2D t = SmallTable();
    struct Case
    {
        const char* name;
        double a, b;
        bool found;
        double value;
    };
    // When one argument matches exactly, the lookup works along that single row or column and the
    // zero-neighbour rule applies: (2, 25) lies between 0.01 and 0 and gives 0. Row 3 in column 10
    // lies halfway between 4 and 7 and gives 5.5. When neither argument matches, four corners are
    // weighted and the rule does not apply.
    const Case cases[] = {
        {"both exact", 2, 20, true, 0.01},
        {"corner", 4, 30, true, 9},
        {"row exact, column between", 1, 15, true, 1.5},
        {"row exact, zero neighbour in the row", 2, 25, true, 0},
        {"row between, column exact", 3, 10, true, 5.5},
        {"row between, zero neighbour in the column", 3, 30, true, 0},
        // ((20-15)(2-1.5)·1 + (20-15)(1.5-1)·4 + (2-1.5)(15-10)·2 + (1.5-1)(15-10)·0.01) / 10
        {"both between", 1.5, 15, true, 1.7525},
        // Zero corners are used as they are: (5·1·0.01 + 5·1·8 + 1·5·0 + 1·5·9) / 20
        {"both between, a zero corner", 3, 25, true, 4.2525},
        {"row below", 0.5, 20, false, 0},
        {"row above", 4.5, 20, false, 0},
        {"column below", 2, 5, false, 0},
        {"column above", 2, 31, false, 0},
        {"row NaN", kNaN, 20, false, 0},
        {"column NaN", 2, kNaN, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // As in the one-column cases, a miss must overwrite this with 0.
        double value = 123.0;
        EXPECT_EQ(LookupTable2D(t, c.a, c.b, value), c.found);
        EXPECT_NEAR(value, c.value, 1e-12);
    }

    // A table that was never given a size is a plain miss, and the output is still set to 0.
    Table2D empty;
    double value = 1;
    EXPECT_FALSE(LookupTable2D(empty, 0, 0, value));
    EXPECT_EQ(value, 0);
    // Columns without any row count as empty too.
    empty.Create(0, 3);
    EXPECT_FALSE(LookupTable2D(empty, 0, 0, value));
}

TEST(TableInterpolation, Table2DCreateAndFill)
{
    Table2D t;
    t.Create(2, 3);
    EXPECT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetColumnCount(), 3);
    // A new table starts with all cells at 0, which the later checks use to recognise cells that
    // were not filled.
    EXPECT_EQ(t.GetValue(1, 2), 0);

    // Seven values for six cells, so that a count of 7 is refused because of the size of the table
    // and not because the list is too short.
    const double values[] = {1, 2, 3, 4, 5, 6, 7};
    const double rows[] = {10, 20};
    const double columns[] = {1, 2, 3};

    // Fewer values than cells: the first n, row after row.
    t.Fill(4, values, rows, columns);
    // The fourth value has index 3 = 1 * 3 + 0, so it lands in row 1, column 0. The cell after it
    // keeps its 0.
    EXPECT_EQ(t.GetValue(1, 0), 4);
    EXPECT_EQ(t.GetValue(1, 1), 0);
    EXPECT_EQ(t.GetRowArguments(), (std::vector<double>{10, 20}));
    EXPECT_EQ(t.GetColumnArguments(), (std::vector<double>{1, 2, 3}));

    // A count of no values or more than the table holds copies no value, but the arguments.
    for (int n : {0, -1, 7})
    {
        SCOPED_TRACE(n);
        Table2D u;
        u.Create(2, 3);
        u.Fill(n, values, rows, columns);
        EXPECT_EQ(u.GetValue(0, 0), 0);
        EXPECT_EQ(u.GetRowArguments(), (std::vector<double>{10, 20}));
    }

    // Lists too short for what is to be copied change nothing.
    Table2D v;
    v.Create(2, 3);
    // Each of the three calls shortens one list by a single entry: 5 of 6 values, 1 of 2 rows, 2
    // of 3 columns.
    EXPECT_THROW(v.Fill(6, std::span<const double>(values, 5), rows, columns),
                 std::invalid_argument);
    EXPECT_THROW(v.Fill(6, values, std::span<const double>(rows, 1), columns),
                 std::invalid_argument);
    EXPECT_THROW(v.Fill(6, values, rows, std::span<const double>(columns, 2)),
                 std::invalid_argument);
    // Neither values nor arguments have changed, so the lengths of all three lists must be checked
    // before the first one is copied.
    EXPECT_EQ(v.GetValue(0, 0), 0);
    EXPECT_EQ(v.GetRowArguments(), (std::vector<double>{0, 0}));

    // A negative size is refused before anything is resized, so the table keeps its two rows.
    EXPECT_THROW(v.Create(-1, 2), std::invalid_argument);
    EXPECT_EQ(v.GetRowCount(), 2);
}
