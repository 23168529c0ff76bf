// The arithmetic of aperture macros: + - * / with brackets, variables $n, unary minus and the
// functions sin, cos and tan, evaluated by recursive descent without skipping blanks.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

namespace Gerber
{
using MacroVariables = std::map<std::string, double>;

/// A value and the text not yet consumed.
struct ParseResult
{
    double value = 0.0;
    std::string rest;
};

ParseResult ParseSum(const std::string& text, const MacroVariables& variables, std::ostream& out);
ParseResult ParseProduct(const std::string& text, const MacroVariables& variables,
                         std::ostream& out);
ParseResult ParseBracket(const std::string& text, const MacroVariables& variables,
                         std::ostream& out);
ParseResult ParseAtom(const std::string& text, const MacroVariables& variables, std::ostream& out);
ParseResult ParseNumber(const std::string& text);
double ApplyFunction(const std::string& name, double argument, std::ostream& out);

/// The value of `text`; diagnostics for unknown names, a missing ")" and trailing text, 0 for a
/// malformed number. An empty operand raises std::out_of_range.
double EvaluateMacroExpression(const MacroVariables& variables, const std::string& text,
                               std::ostream& out);
} // namespace Gerber
