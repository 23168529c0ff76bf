// CSimpleFEval and EvalFormula: the constants, the ten functions with their exact zeros and
// domain errors, and the one-call evaluation of a text.
#include "foundation/CSimpleFEval.h"

#include "foundation/TExprComp.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace
{

/// The value of `text`, or the evaluator error code as a negative number minus 100.
double Evaluate(const char* text)
{
    TExprComp compiler;
    TExprProgram program;
    compiler.Compile(text, program);
    CSimpleFEval functions;
    TExprEval evaluator(&functions);
    try
    {
        return evaluator.Evaluate(program);
    }
    catch (const TExprEval::Exception& e)
    {
        EXPECT_EQ(e.GetOpIndex(), 0);
        return -100.0 - e.GetCode();
    }
}

constexpr double kPi = 3.141592653589793;
constexpr double kUndefinedVariable = -101;
constexpr double kUndefinedFunction = -102;
constexpr double kDivisionByZero = -103;
constexpr double kOutOfDomain = -104;

} // namespace

TEST(CSimpleFEvalTest, ConstantsAndFunctions)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {
        {"pi", kPi},
        {"PI", kPi},
        {"e", 2.718281828459045},
        {"Deg", 0.017453292519943295},
        {"deg*180", kPi},
        {"x", kUndefinedVariable},
        {"SIN(PI)", 0.0},
        {"sin(-2*pi)", 0.0},
        {"sin(pi/2)", 1.0},
        {"cos(pi/2)", 0.0},
        {"cos(-pi/2)", 0.0},
        {"cos(0)", 1.0},
        {"tg(pi)", 0.0},
        {"tg(pi/4)", std::tan(kPi / 4)},
        {"tg(pi/2)", kOutOfDomain},
        {"tg(-pi/2)", kOutOfDomain},
        {"arcsin(1)", kPi / 2},
        {"arcsin(1.5)", kOutOfDomain},
        {"arccos(-1)", kPi},
        {"arccos(-1.01)", kOutOfDomain},
        {"arctg(1)", kPi / 4},
        {"lg(1000)", 3.0},
        {"lg(0)", kOutOfDomain},
        {"ln(e)", 1.0},
        {"ln(-1)", kOutOfDomain},
        {"sqrt(16)", 4.0},
        {"sqrt(0)", 0.0},
        {"sqrt(-1)", kOutOfDomain},
        {"mod(7,3)", 1.0},
        {"mod(7.5,2)", 1.5},
        {"mod(7)", kUndefinedFunction},
        {"mod(-7,3)", kOutOfDomain},
        {"mod(7,0)", kDivisionByZero},
        {"sqrt(16, 99)", 4.0}, // further arguments are ignored
        {"cosh(1)", kUndefinedFunction},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Evaluate(c.text), c.value);
    }
    // The exact zeros are exact, not merely close.
    EXPECT_EQ(Evaluate("sin(pi)"), 0.0);
    EXPECT_EQ(Evaluate("cos(pi/2)"), 0.0);
}

TEST(CSimpleFEvalTest, EvalFormula)
{
    double value = -1.0;
    EXPECT_TRUE(EvalFormula("deg*180", value));
    EXPECT_EQ(value, kPi);

    struct Case
    {
        const char* text;
    } failing[] = {{nullptr}, {"x+1"}, {"1/0"}, {"2+"}, {"2;3"}, {"mod(7)"}};
    for (const Case& c : failing)
    {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        value = 42.0;
        EXPECT_FALSE(EvalFormula(c.text, value));
        EXPECT_EQ(value, 42.0);
    }
}

TEST(CSimpleFEvalTest, NumbersReadWithADecimalPointInAnyLocale)
{
    // Only meaningful where such a locale is installed; the C locale is always present.
    const char* const locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "C"};
    for (const char* name : locales)
    {
        if (!std::setlocale(LC_ALL, name))
            continue;
        SCOPED_TRACE(name);
        double value = 0;
        EXPECT_TRUE(EvalFormula("1.5 * 2", value));
        EXPECT_EQ(value, 3.0);
        EXPECT_FALSE(EvalFormula("1,5", value));
    }
    std::setlocale(LC_ALL, "C");
}
