// The arithmetic of aperture macros.
#include "exchange/artwork/gerber/MacroExpression.h"

#include "exchange/artwork/gerber/GerberText.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace Gerber
{
namespace
{
/// A malformed number: the whole expression counts 0.
class MacroNumberError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Limit on the '(' characters of one expression, checked before parsing starts: 64 pass, the 65th
// is refused.
constexpr int kMaxBracketDepth = 64;

// '$' counts as a letter, so a variable such as $1 is read by the same name scan as sin.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An operand must begin here: an empty text is a substring past the end.
void RequireOperand(const std::string& text)
{
    if (text.empty())
        throw std::out_of_range("macro expression: operand missing");
}
} // namespace

// The lowest precedence level: its operands are whole products, so * and / bind tighter. It folds
// from the left, each time going on with the text the last operand left over: "5-2-1" runs through
// 5, 3 and 2.
ParseResult ParseSum(const std::string& text, const MacroVariables& variables, std::ostream& out)
{
    ParseResult result = ParseProduct(text, variables, out);
    while (!result.rest.empty() && (result.rest[0] == '+' || result.rest[0] == '-'))
    {
        const char sign = result.rest[0];
        // When nothing follows the sign, substr(1) is empty and ParseAtom throws
        // std::out_of_range.
        const ParseResult next = ParseProduct(result.rest.substr(1), variables, out);
        result.value = sign == '+' ? result.value + next.value : result.value - next.value;
        result.rest = next.rest;
    }
    return result;
}

// The same left-to-right loop one level down: "8/4/2" is 2/2 = 1. A minus right after an operator
// is left to ParseAtom, so "2*-3" is -6.
ParseResult ParseProduct(const std::string& text, const MacroVariables& variables,
                         std::ostream& out)
{
    ParseResult result = ParseBracket(text, variables, out);
    while (!result.rest.empty() && (result.rest[0] == '*' || result.rest[0] == '/'))
    {
        const char op = result.rest[0];
        const ParseResult next = ParseBracket(result.rest.substr(1), variables, out);
        result.value = op == '*' ? result.value * next.value : result.value / next.value;
        result.rest = next.rest;
    }
    return result;
}

// Closes the recursion: what follows a '(' goes back to ParseSum, any other text straight on to
// ParseAtom. A missing ')' costs only a message; the value is kept.
ParseResult ParseBracket(const std::string& text, const MacroVariables& variables,
                         std::ostream& out)
{
    if (text.empty() || text[0] != '(')
        return ParseAtom(text, variables, out);
    ParseResult result = ParseSum(text.substr(1), variables, out);
    if (!result.rest.empty() && result.rest[0] == ')')
        result.rest = result.rest.substr(1);
    else
        out << "Error: not close bracket\n";
    return result;
}

// Reads one variable, function call or number with an optional minus in front. The minus is
// applied last, so it covers the result of a function and not its argument.
ParseResult ParseAtom(const std::string& text, const MacroVariables& variables, std::ostream& out)
{
    RequireOperand(text);
    std::string rest = text;
    const bool negative = rest[0] == '-';
    if (negative)
    {
        rest = rest.substr(1);
        RequireOperand(rest);
    }
    ParseResult result;
    if (IsLetter(rest[0]))
    {
        std::size_t end = 1;
        while (end < rest.size() && (IsLetter(rest[end]) || IsDigit(rest[end])))
            ++end;
        const std::string name = rest.substr(0, end);
        rest = rest.substr(end);
        if (!rest.empty() && rest[0] == '(')
        {
            // ParseBracket consumes the argument with both its brackets, so result.rest already
            // begins behind the ')'.
            result = ParseBracket(rest, variables, out);
            result.value = ApplyFunction(name, result.value, out);
        }
        else
        {
            const auto found = variables.find(name);
            if (found == variables.end())
                out << "Error: Try get unexists variable '" << name << "'\n";
            // An unknown variable counts as 0 and parsing goes on behind its name.
            result.value = found == variables.end() ? 0.0 : found->second;
            result.rest = rest;
        }
    }
    else
    {
        result = ParseNumber(rest);
    }
    if (negative)
        result.value = -result.value;
    return result;
}

// Finds where the number ends and leaves its value to LeadingNumber: "1.5*2" gives 1.5 and the
// rest "*2". A second point throws, so "1.2.3" is refused and not read as 1.2.
ParseResult ParseNumber(const std::string& text)
{
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '-')
    {
        pos = 1;
        if (text.size() == 1)
            throw MacroNumberError("can't get valid number in '" + text + "'");
    }
    bool point = false;
    bool any = false;
    for (; pos < text.size(); ++pos)
    {
        const char c = text[pos];
        if (c == '.')
        {
            if (point)
                throw MacroNumberError("not valid number '" + text.substr(0, pos + 1) + "'");
            point = true;
        }
        else if (!IsDigit(c))
            break;
        any = true;
    }
    if (!any)
        throw MacroNumberError("can't get valid number in '" + text + "'");
    return {LeadingNumber(text.substr(0, pos)), text.substr(pos)};
}

// The argument is in radians, as the standard functions take it. Names must match exactly; an
// unknown one is reported and hands its argument back, so "foo(2)" counts 2.
double ApplyFunction(const std::string& name, double argument, std::ostream& out)
{
    if (name == "sin")
        return std::sin(argument);
    if (name == "cos")
        return std::cos(argument);
    if (name == "tan")
        return std::tan(argument);
    out << "function '" << name << "' is not defined\n";
    return argument;
}

double EvaluateMacroExpression(const MacroVariables& variables, const std::string& text,
                               std::ostream& out)
{
    // Each bracket costs a few frames and a copy of the text: deep nesting is refused before it
    // can exhaust the stack.
    int depth = 0;
    // A ')' does not lower the count, so this is the total of opening brackets, an upper bound for
    // the nesting.
    for (const char c : text)
        if (c == '(' && ++depth > kMaxBracketDepth)
        {
            out << "Error: brackets nested too deep in \"" << text.substr(0, 80) << "\"\n";
            return 0.0;
        }
    try
    {
        const ParseResult result = ParseSum(text, variables, out);
        // A rest means that parsing stopped early, yet the value so far is still returned: "3 + 4"
        // gives 3, because a blank is no operator.
        if (!result.rest.empty())
            out << "Error: can't full parse \"" << text << "\" rest: " << result.rest << '\n';
        return result.value;
    }
    catch (const MacroNumberError& error)
    {
        // Only malformed numbers end here; the std::out_of_range of a missing operand passes on to
        // the caller.
        out << error.what() << '\n';
        return 0.0;
    }
}
} // namespace Gerber
