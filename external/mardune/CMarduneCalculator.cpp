// The calculator's lines: the formula evaluator of the program, the units table's conversions
// and the history.
#include "external/mardune/CMarduneCalculator.h"

#include "foundation/CSimpleFEval.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TExprComp.h"
#include "foundation/TExprProgram.h"

#include <cmath>
#include <cstdio>

namespace
{
// Strips spaces and tabs only, so " 2 + 3\t" becomes "2 + 3". A string with nothing else in it
// gives an empty one, which Evaluate uses to detect a missing expression.
std::string Trim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}
} // namespace

CMarduneCalculator::CMarduneCalculator() : m_units(std::make_unique<CUnitsTable>())
{
    m_units->SetDefaults();
}

// Defined here and not in the header, where CUnitsTable is only declared: unique_ptr needs the
// complete type to delete the table.
CMarduneCalculator::~CMarduneCalculator() = default;

std::string CMarduneCalculator::FormatValue(double value)
{
    if (value == 0.0)
        return "0"; // also for -0
    char text[64];
    // The g format drops trailing zeros and turns to an exponent for very large or small values.
    // Fifteen digits also hide binary rounding: 0.1 + 0.2 shows as 0.3.
    std::snprintf(text, sizeof text, "%.*g", kDigits, value);
    return text;
}

TMarduneResult CMarduneCalculator::Evaluate(const std::string& line)
{
    TMarduneResult result;
    const std::size_t colon = line.find(':');
    // Without a colon, find gives npos and substr takes the whole line as the expression.
    const std::string expression = Trim(line.substr(0, colon));
    if (expression.empty())
    {
        result.error = "There is no expression.";
        return result;
    }
    try
    {
        TExprComp compiler;
        TExprProgram program;
        compiler.Compile(expression.c_str(), program);
        CSimpleFEval functions;
        TExprEval evaluator(&functions);
        result.value = evaluator.Evaluate(program);
    }
    catch (const TEEEBase& error)
    {
        result.error = error.GetMessage();
        return result;
    }
    if (!std::isfinite(result.value))
    {
        result.error = "The expression has no finite value.";
        return result;
    }
    // The value is passed as both input and output. This works because the input is taken by copy
    // and the output is written only on success, so a failed conversion leaves the unconverted
    // value with ok still false.
    if (colon != std::string::npos &&
        !ConvertByNames(line.substr(colon + 1), result.value, result.value, result.error))
        return result;
    result.ok = true;
    result.text = FormatValue(result.value);
    // The history keeps the line with its conversion, as in "25.4 * 2 : mm -> in = 2". Lines that
    // failed have returned before this point.
    m_history.push_back(Trim(line) + " = " + result.text);
    return result;
}

std::vector<std::string> CMarduneCalculator::QuantityNames() const
{
    std::vector<std::string> names;
    for (int q = 0; q < m_units->GetQuantityCount(); ++q)
        names.push_back(m_units->GetQuantity(q)->GetName().GetString());
    return names;
}

std::vector<std::string> CMarduneCalculator::UnitNames(int quantity) const
{
    std::vector<std::string> names;
    if (quantity < 0 || quantity >= m_units->GetQuantityCount())
        return names;
    const TQuantityDef* q = m_units->GetQuantity(quantity);
    for (int u = 0; u < q->GetUnitCount(); ++u)
        names.push_back(q->GetUnit(u)->GetName().GetString());
    return names;
}

bool CMarduneCalculator::Convert(int quantity, int from, int to, double value,
                                 double& converted) const
{
    if (quantity < 0 || quantity >= m_units->GetQuantityCount())
        return false;
    const int units = m_units->GetQuantity(quantity)->GetUnitCount();
    if (from < 0 || from >= units || to < 0 || to >= units)
        return false;
    // Goes through the table's own value for the quantity: FromUnit leads into it and ToUnit out
    // of it, so no factor for each pair of units is needed. `converted` stays untouched when an
    // index was refused above.
    converted =
        m_units->ToUnit(quantity, to, m_units->FromUnit(quantity, from, value, false), false);
    return true;
}

bool CMarduneCalculator::ConvertByNames(const std::string& tail, double value, double& converted,
                                        std::string& error) const
{
    const std::size_t arrow = tail.find("->");
    if (arrow == std::string::npos)
    {
        error = "A conversion reads \": <unit> -> <unit>\".";
        return false;
    }
    // For the tail " mm -> in" the arrow is at 4: the first four characters trim to "mm", and the
    // text from 6, past the two characters of the arrow, trims to "in".
    const CString from(Trim(tail.substr(0, arrow)).c_str());
    const CString to(Trim(tail.substr(arrow + 2)).c_str());
    // The first quantity that has both units: a name may stand in several quantities, and
    // the two must be of one.
    for (int q = 0; q < m_units->GetQuantityCount(); ++q)
    {
        const TQuantityDef* quantity = m_units->GetQuantity(q);
        const int a = quantity->FindUnit(from);
        const int b = quantity->FindUnit(to);
        if (a >= 0 && b >= 0)
            return Convert(q, a, b, value, converted);
    }
    error = "\"" + std::string(from.GetString()) + "\" and \"" + to.GetString() +
            "\" are not units of one quantity.";
    return false;
}

std::string CMarduneCalculator::HistoryText() const
{
    std::string text;
    for (const std::string& line : m_history)
        text += line + "\n";
    return text;
}
