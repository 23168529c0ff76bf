// CMarduneCalculator: the working of the Mardune calculator, apart from its window. A line is an
// expression in the words of the program's formulas (the constants "pi", "e", "deg" and the
// functions "sin", "cos", "tg", "arcsin", "arccos", "arctg", "lg", "ln", "sqrt", "mod"),
// optionally followed by a unit conversion ": <unit> -> <unit>" between two units of one
// quantity of the units table ("25.4 * 2 : mm -> in" gives 2). Each line evaluated goes into
// the history as "<line> = <result>"; the history can be had as text to copy.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CUnitsTable;

struct TMarduneResult
{
    bool ok = false;
    double value = 0.0;
    /// The value with its digits ("2", "0.333333333333333", "1.5e-09").
    std::string text;
    /// Why the line has no value; empty when it has one.
    std::string error;
};

class CMarduneCalculator
{
public:
    /// Significant digits of a result.
    static constexpr int kDigits = 15;

    /// With the built-in units table.
    CMarduneCalculator();
    ~CMarduneCalculator();
    CMarduneCalculator(const CMarduneCalculator&) = delete;
    CMarduneCalculator& operator=(const CMarduneCalculator&) = delete;

    /// Evaluates the line; a line with a value goes into the history.
    TMarduneResult Evaluate(const std::string& line);

    /// The quantities of the units table by name, in its order.
    std::vector<std::string> QuantityNames() const;
    /// The unit names of quantity `quantity` (an index of QuantityNames); none outside it.
    std::vector<std::string> UnitNames(int quantity) const;
    /// `value` in unit `from` of the quantity, in unit `to` of it; false for an index naming
    /// no quantity or unit.
    bool Convert(int quantity, int from, int to, double value, double& converted) const;

    /// The value with kDigits significant digits and no trailing zeros.
    static std::string FormatValue(double value);

    const std::vector<std::string>& GetHistory() const { return m_history; }
    /// The history, one line each, for the clipboard.
    std::string HistoryText() const;
    void ClearHistory() { m_history.clear(); }

private:
    /// The conversion of a line's tail ("mm -> in"); false with `error` when the units are not
    /// two of one quantity.
    bool ConvertByNames(const std::string& tail, double value, double& converted,
                        std::string& error) const;

    std::unique_ptr<CUnitsTable> m_units;
    std::vector<std::string> m_history;
};
