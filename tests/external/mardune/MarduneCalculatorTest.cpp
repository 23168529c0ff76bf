// The calculator's lines: the formula words, unit conversions of the units table, the digits of
// a result, refusals that keep the history as it was, and the history's text.
#include "external/mardune/CMarduneCalculator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Drives one calculator object per test and checks the text, the refusals and the history it gives
// back. A line goes through Evaluate, which returns either ok with a text or an error; an accepted
// line also joins the history, so the order of calls shows there. Convert and UnitNames take
// indexes into the lists the calculator itself hands out.
TEST(CMarduneCalculatorTest, EvaluatesLinesToTheirDigits)
{
    const struct
    {
        const char* line;
        // Fifteen significant digits with trailing zeros dropped: sqrt(2) rounds to
        // 1.41421356237310 and so loses its last 0. sin(pi) in doubles is about 1.2e-16, yet must
        // read 0, and a negated zero must not show a minus sign.
        const char* text;
    } cases[] = {
        {"1 + 2 * 3", "7"},
        {"1 / 3", "0.333333333333333"},
        {"2 ^ 10", "1024"},
        {"sqrt(2)", "1.4142135623731"},
        {"sin(pi)", "0"},
        {"cos(60 * deg)", "0.5"},
        {"lg(1000) + ln(e)", "4"},
        {"mod(17, 5)", "2"},
        {"1.5e-9 * 2", "3e-09"},
        {"-(2 - 2)", "0"},
        // A conversion after the expression, within the quantity of both units.
        {"25.4 * 2 : mm -> in", "2"},
        {"100 : C -> F", "212"},
        {"0 : C -> K", "273.15"},
        {"1 : mi -> km", "1.609344"},
        {"90 : deg -> rad", "1.5707963267949"},
    };
    CMarduneCalculator calculator;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const TMarduneResult result = calculator.Evaluate(c.line);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.text, c.text);
        EXPECT_TRUE(result.error.empty());
    }
    // The calculator is shared by the whole loop, so each accepted line must have added exactly
    // one entry, the oldest in front.
    EXPECT_EQ(calculator.GetHistory().size(), std::size(cases));
    EXPECT_EQ(calculator.GetHistory().front(), "1 + 2 * 3 = 7");
}

TEST(CMarduneCalculatorTest, RefusesLinesWithoutAValueAndKeepsTheHistory)
{
    CMarduneCalculator calculator;
    // One good line first, so that a refusal which adds to the history or empties it shows below.
    ASSERT_TRUE(calculator.Evaluate("6 * 7").ok);
    for (const char* line : {"", "   ", "1 +", "2 * (3", "sqrt(-1)", "1 / 0", "x + 1",
                             "frob(2)", "lg(0)", "1 : mm -> C", "1 : mm", "1 : parsec -> mm",
                             "10 ^ 400"})
    {
        SCOPED_TRACE(line);
        const TMarduneResult result = calculator.Evaluate(line);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_EQ(calculator.HistoryText(), "6 * 7 = 42\n");
    calculator.ClearHistory();
    EXPECT_EQ(calculator.HistoryText(), "");
}

TEST(CMarduneCalculatorTest, ConvertsBetweenTheUnitsOfAQuantityByIndex)
{
    CMarduneCalculator calculator;
    const std::vector<std::string> quantities = calculator.QuantityNames();
    // Looked up by name, so the order of the quantities is free; -1 remains when it is missing and
    // stops the test before it serves as an index.
    int temperature = -1;
    for (std::size_t q = 0; q < quantities.size(); ++q)
        if (quantities[q] == "Temperature")
            temperature = static_cast<int>(q);
    ASSERT_GE(temperature, 0);
    const std::vector<std::string> units = calculator.UnitNames(temperature);
    // This order gives the indexes used below: 0 is K, 1 is C, 2 is F.
    ASSERT_EQ(units, (std::vector<std::string>{"K", "C", "F"}));
    double converted = 0.0;
    // -40 is where both scales meet: (-40 - 32) * 5 / 9 = -40.
    ASSERT_TRUE(calculator.Convert(temperature, 2, 1, -40.0, converted));
    EXPECT_NEAR(converted, -40.0, 1e-12);
    ASSERT_TRUE(calculator.Convert(temperature, 0, 0, 5.0, converted));
    EXPECT_DOUBLE_EQ(converted, 5.0);
    // Indexes that name nothing.
    EXPECT_FALSE(calculator.Convert(temperature, 3, 0, 1.0, converted));
    EXPECT_FALSE(calculator.Convert(temperature, 0, -1, 1.0, converted));
    // The size is the first index past the end.
    EXPECT_FALSE(calculator.Convert(static_cast<int>(quantities.size()), 0, 0, 1.0, converted));
    EXPECT_FALSE(calculator.Convert(-1, 0, 0, 1.0, converted));
    EXPECT_TRUE(calculator.UnitNames(-1).empty());
}

} // namespace
