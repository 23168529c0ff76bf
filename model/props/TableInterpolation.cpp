// TableInterpolation: finding where an argument falls among a table's arguments, and the
// linear and bilinear interpolation on top of it.
#include "model/props/TableInterpolation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
/// Where x falls among a table's arguments: at an equal argument, or between the nearest
/// argument below (lo) and the nearest above (hi).
struct TBracket
{
    int exact = -1;
    int lo = -1;
    int hi = -1;
};

/// False when x is NaN or outside [first, last argument]. The neighbours are taken by value,
/// not by position, so that args[lo] < x < args[hi] holds strictly even for a table that is
/// not ascending: the interpolation never divides by zero.
bool FindBracket(const double* args, std::size_t n, double x, TBracket& out)
{
    out = TBracket();
    if (n == 0 || std::isnan(x) || x < args[0] || x > args[n - 1])
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (args[i] == x)
        {
            out.exact = static_cast<int>(i);
            return true;
        }
    for (std::size_t i = 0; i < n; ++i)
    {
        const int k = static_cast<int>(i);
        if (args[i] < x && (out.lo < 0 || args[i] >= args[out.lo]))
            out.lo = k; // the last of equal arguments below
        if (args[i] > x && (out.hi < 0 || args[i] < args[out.hi]))
            out.hi = k; // the first of equal arguments above
    }
    return out.lo >= 0 && out.hi >= 0;
}

/// Linear between (x0, v0) and (x1, v1) at x, x0 < x < x1; 0 next to a stored 0.
double LinearOrZero(double x, double x0, double v0, double x1, double v1)
{
    if (v0 == 0.0 || v1 == 0.0)
        return 0.0;
    return v0 + (x - x0) / (x1 - x0) * (v1 - v0);
}
} // namespace

void Table2D::Create(int rows, int columns)
{
    if (rows < 0 || columns < 0)
        throw std::invalid_argument("Table2D::Create: negative row or column count");
    std::vector<double> values(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    std::vector<double> rowArguments(static_cast<std::size_t>(rows));
    std::vector<double> columnArguments(static_cast<std::size_t>(columns));
    m_values = std::move(values);
    m_rowArguments = std::move(rowArguments);
    m_columnArguments = std::move(columnArguments);
    m_rows = rows;
    m_columns = columns;
}

void Table2D::Fill(int n, std::span<const double> values, std::span<const double> rowArguments,
                   std::span<const double> columnArguments)
{
    const bool copyValues = n > 0 && static_cast<std::size_t>(n) <= m_values.size();
    if ((copyValues && values.size() < static_cast<std::size_t>(n)) ||
        rowArguments.size() < m_rowArguments.size() ||
        columnArguments.size() < m_columnArguments.size())
        throw std::invalid_argument("Table2D::Fill: fewer numbers given than the table takes");
    if (copyValues)
        std::copy_n(values.begin(), n, m_values.begin());
    std::copy_n(rowArguments.begin(), m_rowArguments.size(), m_rowArguments.begin());
    std::copy_n(columnArguments.begin(), m_columnArguments.size(), m_columnArguments.begin());
}

bool InterpolateTable(const Table1D& table, double x, double& y)
{
    y = 0.0;
    const std::size_t n = std::min(table.arguments.size(), table.values.size());
    const double* args = table.arguments.data();
    const double* values = table.values.data();
    TBracket at;
    if (!FindBracket(args, n, x, at))
        return false;
    if (at.exact >= 0)
        y = values[at.exact];
    else
        y = LinearOrZero(x, args[at.lo], values[at.lo], args[at.hi], values[at.hi]);
    return true;
}

bool LookupTable2D(const Table2D& table, double a, double b, double& value)
{
    value = 0.0;
    const std::vector<double>& rows = table.GetRowArguments();
    const std::vector<double>& columns = table.GetColumnArguments();
    TBracket r;
    TBracket c;
    if (!FindBracket(rows.data(), rows.size(), a, r) ||
        !FindBracket(columns.data(), columns.size(), b, c))
        return false;

    if (r.exact >= 0 && c.exact >= 0)
    {
        value = table.GetValue(r.exact, c.exact);
    }
    else if (r.exact >= 0)
    {
        value = LinearOrZero(b, columns[c.lo], table.GetValue(r.exact, c.lo), columns[c.hi],
                             table.GetValue(r.exact, c.hi));
    }
    else if (c.exact >= 0)
    {
        value = LinearOrZero(a, rows[r.lo], table.GetValue(r.lo, c.exact), rows[r.hi],
                             table.GetValue(r.hi, c.exact));
    }
    else
    {
        const double alo = rows[r.lo];
        const double ahi = rows[r.hi];
        const double blo = columns[c.lo];
        const double bhi = columns[c.hi];
        value = ((bhi - b) * (ahi - a) * table.GetValue(r.lo, c.lo) +
                 (bhi - b) * (a - alo) * table.GetValue(r.hi, c.lo) +
                 (ahi - a) * (b - blo) * table.GetValue(r.lo, c.hi) +
                 (a - alo) * (b - blo) * table.GetValue(r.hi, c.hi)) /
                ((ahi - alo) * (bhi - blo));
    }
    return true;
}
