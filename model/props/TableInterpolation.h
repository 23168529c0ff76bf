// TableInterpolation: one- and two-dimensional lookups in the loss-coefficient tables of vents
// and planar porous resistances: linear between stored points, exact at stored arguments, 0
// next to a stored 0, and a miss outside the table's ranges.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

/// One-dimensional table: ascending arguments and their values, pairwise. When the two
/// lists differ in length, the table is as long as the shorter.
struct Table1D
{
    std::vector<double> arguments;
    std::vector<double> values;
};

/// Two-dimensional table: rows × columns values stored row after row (row i, column j at
/// i × columns + j), with ascending row and column arguments.
class Table2D
{
public:
    /// Makes the three arrays, all zero. Negative counts throw std::invalid_argument.
    void Create(int rows, int columns);
    /// Copies the first `n` values (none when n is not positive or exceeds rows × columns)
    /// and all row and column arguments. Lists shorter than what is to be copied from them
    /// throw std::invalid_argument and change nothing.
    void Fill(int n, std::span<const double> values, std::span<const double> rowArguments,
              std::span<const double> columnArguments);

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    /// Row i, column j (valid indexes only).
    double GetValue(int i, int j) const { return m_values[Index(i, j)]; }
    const std::vector<double>& GetRowArguments() const { return m_rowArguments; }
    const std::vector<double>& GetColumnArguments() const { return m_columnArguments; }

private:
    std::size_t Index(int i, int j) const
    {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(m_columns) +
               static_cast<std::size_t>(j);
    }

    int m_rows = 0;
    int m_columns = 0;
    std::vector<double> m_values;
    std::vector<double> m_rowArguments;
    std::vector<double> m_columnArguments;
};

/// The table's value at x: the stored value at an equal argument; otherwise linear between
/// the nearest arguments below and above x, or 0 when either of their values is exactly 0.
/// x outside [first, last argument], NaN, or an empty table: y = 0 and false.
bool InterpolateTable(const Table1D& table, double x, double& y);

/// The table's value at row argument a and column argument b: exact where both hit stored
/// arguments; linear along the one that lies between two (0 when either neighbour's value is
/// exactly 0); bilinear over the four corners where both do (zeros used as they are).
/// Either argument outside its range, NaN, or an empty table: value = 0 and false.
bool LookupTable2D(const Table2D& table, double a, double b, double& value);
