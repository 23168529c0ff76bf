// Number text: what counts as a number, overflow and sign rules, shortest round-trip
// formatting, independence from a decimal-comma process locale, and grouped integers.
#include "platform/NumberText.h"

#include "CDecimalCommaLocale.h"
#include "CGroupingLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{
// Tables pair a text with the value it must parse to, and CheckAllParse puts all of them through
// the four parsers. It runs twice, once in the process's usual locale and once under a
// decimal-comma one, so a new row is covered in both. The remaining tests go the other way, from
// number to text, and partly back again through ParseDouble.
struct TDoubleCase
{
    const char* text;
    // Empty means the parse must fail. That differs from a parsed zero: "1e-400" gives 0.0, while
    // "1e309" gives nothing.
    std::optional<double> expected;
};

// White space is accepted around a number but not inside it. One side of the point may lack digits
// (".5", "5."), but not both, and an exponent needs at least one digit. Underflow succeeds as
// zero, whereas overflow of either sign is refused.
const TDoubleCase kDoubleCases[] = {
    {"2.5", 2.5},
    {" 2.5 ", 2.5},
    {"\t-2.5\n", -2.5},
    {"+7", 7.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"-.5e1", -5.0},
    {"1e3", 1000.0},
    {"1E-3", 0.001},
    {"1e+3", 1000.0},
    {"0.1", 0.1},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    {"1e-400", 0.0},
    {"1,5", std::nullopt},
    {"1.5.2", std::nullopt},
    {"1 5", std::nullopt},
    {"2.5x", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"0x10", std::nullopt},
    {"nan", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"1e309", std::nullopt},
    {"-1e309", std::nullopt},
};

// T lets one row type hold the limits of int, unsigned int and long long without narrowing.
template <typename T> struct TIntCase
{
    const char* text;
    std::optional<T> expected;
};

// The limits pass and the next value beyond them fails: 2147483647 parses, 2147483648 does not.
// Text in the form of a fraction or an exponent is refused even when its value is whole, as with
// "1.0" and "1e3".
const TIntCase<int> kIntCases[] = {
    {"42", 42},
    {" -42 ", -42},
    {"+42", 42},
    {"-0", 0},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<int>::min()},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"1.0", std::nullopt},
    {"1e3", std::nullopt},
    {"1,000", std::nullopt},
    {"12abc", std::nullopt},
    {"0x1F", std::nullopt},
    {"+-4", std::nullopt},
    {"--4", std::nullopt},
    {"+", std::nullopt},
    {"", std::nullopt},
};

// A minus sign is refused whatever follows it: "-0" fails here although the int table reads it as
// 0. A parser that looked at the value alone would let it through.
const TIntCase<unsigned int> kUnsignedCases[] = {
    {"4294967295", 4294967295u}, {" +7 ", 7u},         {"4294967296", std::nullopt},
    {"-1", std::nullopt},        {"-0", std::nullopt}, {"7.", std::nullopt},
};

// 4294967296 is 2 to the 32nd, so a result cut to 32 bits on the way would show up as 0.
const TIntCase<long long> kLongLongCases[] = {
    {"9223372036854775807", std::numeric_limits<long long>::max()},
    {" -9223372036854775808 ", std::numeric_limits<long long>::min()},
    {"9223372036854775808", std::nullopt},
    {"4294967296", 4294967296LL},
    {"+-4", std::nullopt},
    {"1e3", std::nullopt},
};

void CheckAllParse()
{
    for (const auto& c : kDoubleCases)
    {
        // The quotes make leading and trailing blanks visible in a failure message.
        SCOPED_TRACE(std::string("double \"") + c.text + "\"");
        EXPECT_EQ(ParseDouble(c.text), c.expected);
    }
    for (const auto& c : kIntCases)
    {
        SCOPED_TRACE(std::string("int \"") + c.text + "\"");
        EXPECT_EQ(ParseInt(c.text), c.expected);
    }
    for (const auto& c : kUnsignedCases)
    {
        SCOPED_TRACE(std::string("unsigned \"") + c.text + "\"");
        EXPECT_EQ(ParseUnsigned(c.text), c.expected);
    }
    for (const auto& c : kLongLongCases)
    {
        SCOPED_TRACE(std::string("long long \"") + c.text + "\"");
        EXPECT_EQ(ParseLongLong(c.text), c.expected);
    }
}
} // namespace

TEST(NumberTextTest, ParsesWholeTextOrFails)
{
    CheckAllParse();
}

TEST(NumberTextTest, ParsingIgnoresDecimalCommaLocale)
{
    const CDecimalCommaLocale comma;
    // Without an active comma locale the checks below would pass and prove nothing, hence a skip
    // instead of a success.
    if (!comma.IsActive())
        GTEST_SKIP() << "no decimal-comma locale available";
    CheckAllParse();
    EXPECT_EQ(FormatDouble(1.5), "1.5");
}

TEST(NumberTextTest, NegativeZeroKeepsItsSign)
{
    const auto value = ParseDouble("-0");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
    // The comparison above cannot see the sign, since -0.0 equals 0.0; signbit can.
    EXPECT_TRUE(std::signbit(*value));
    EXPECT_EQ(FormatDouble(*value), "-0");
}

TEST(NumberTextTest, FormatsShortestTextThatReadsBack)
{
    // These rows fix the exact spelling: an exponent has a sign and at least two digits (1e-7
    // gives "1e-07"), and no digit is spent that reading back does not need. The smallest denormal
    // needs just one, "5e-324".
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},       {100.0, "100"},  {1e20, "1e+20"},
        {-2.5, "-2.5"},     {1e-7, "1e-07"}, {1.0 / 3.0, "0.3333333333333333"},
        {5e-324, "5e-324"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDouble(c.value), c.text);
    }
    // Values that are hard to bring back: 0.1 + 0.2 needs 17 significant digits
    // (0.30000000000000004), and the last three are the smallest normal number, the largest finite
    // one and the negative smallest denormal.
    for (const double value : {0.1 + 0.2, 1.0 / 3.0, 6.02214076e23, 293.15, 2.2250738585072014e-308,
                               std::numeric_limits<double>::max(), -4.9406564584124654e-324})
    {
        SCOPED_TRACE(value);
        const auto back = ParseDouble(FormatDouble(value));
        ASSERT_TRUE(back.has_value());
        // Exact equality on purpose: the text must lead back to the same double, not to a near
        // one.
        EXPECT_EQ(*back, value);
    }
}

TEST(NumberTextTest, NonFiniteValuesFormatButDoNotParse)
{
    EXPECT_EQ(FormatDouble(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(FormatDouble(-std::numeric_limits<double>::infinity()), "-inf");
    const CString nan = FormatDouble(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan, "nan");
    // Formatting is therefore no round trip for non-finite values; code that stores the text of
    // one cannot read it back with ParseDouble.
    EXPECT_FALSE(ParseDouble(nan).has_value());
}

TEST(NumberTextTest, GroupedIntegersFollowTheGivenLocale)
{
    const std::locale commas = GroupedWith(',');
    // The last row is the edge case: the magnitude of the smallest long long does not fit a long
    // long, so negating the value before grouping would overflow.
    const struct
    {
        long long value;
        const char* grouped;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"}, // the sign stays outside the groups
        {-999999, "-999,999"},
        {4000000000LL, "4,000,000,000"}, // beyond an int
        {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatGroupedInteger(c.value, commas), c.grouped);
    }
    EXPECT_EQ(FormatGroupedInteger(1234567, GroupedWith('.')), "1.234.567");
    // The classic locale defines no grouping, so the digits stay together.
    EXPECT_EQ(FormatGroupedInteger(-1234567, std::locale::classic()), "-1234567");
}
