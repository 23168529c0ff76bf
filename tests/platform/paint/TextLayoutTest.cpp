// TextLayout: prefix marks, line breaking, ellipses and the UTF-8 cleaning, with a measure
// of ten pixels per byte.
#include "platform/paint/TextLayout.h"

#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Each test runs a table of inputs through one TextLayout function and compares the text, offsets
// or counts it gives. Line breaking and ellipses take their widths from this callback instead of a
// font, so the expected results follow from byte counts alone. A two-byte UTF-8 letter therefore
// measures 20.
int TenPerByte(std::string_view text)
{
    return 10 * static_cast<int>(text.size());
}

} // namespace

TEST(TextLayoutTest, PrefixMarks)
{
    // Underline positions index the stripped text, not the source. In "&&&x" the first pair
    // becomes a literal "&" and the third mark underlines x, now at index 1. A mark at the very
    // end disappears and underlines nothing.
    struct Case
    {
        const char* text;
        const char* shown;
        std::vector<int> underlined;
    } cases[] = {
        {"&File", "File", {0}}, {"Save &As", "Save As", {5}}, {"A && B", "A & B", {}},
        {"end&", "end", {}},    {"&&&x", "&x", {1}},          {"&a&b", "ab", {0, 1}},
        {"", "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const TextLayout::PrefixText result = TextLayout::StripPrefixes(c.text);
        EXPECT_EQ(result.text, c.shown);
        EXPECT_EQ(result.underlined, c.underlined);
    }
}

TEST(TextLayoutTest, BreakingLines)
{
    // Starts are byte offsets into the source, so a "\r\n" pair moves the next start by two. "one
    // two" measures 70 and fits a width of exactly 70, but at 60 it splits. A word wider than the
    // line stays whole, and spaces at a break belong to neither line. Without DT_WORDBREAK the
    // width has no effect.
    struct Case
    {
        const char* text;
        UINT format;
        int width;
        std::vector<std::string> lines;
        std::vector<int> starts;
    } cases[] = {
        {"a\nbc\r\nd\re", 0, 100, {"a", "bc", "d", "e"}, {0, 2, 6, 8}},
        {"a\nb", DT_SINGLELINE, 100, {"ab"}, {0}},
        {"one two three", DT_WORDBREAK, 70, {"one two", "three"}, {0, 8}},
        {"one two three", DT_WORDBREAK, 60, {"one", "two", "three"}, {0, 4, 8}},
        {"enormousword x", DT_WORDBREAK, 30, {"enormousword", "x"}, {0, 13}},
        {"one   two", DT_WORDBREAK, 40, {"one", "two"}, {0, 6}},
        {"one two", 0, 30, {"one two"}, {0}},
        {"", 0, 30, {""}, {0}},
        {"last\n", 0, 100, {"last"}, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.width);
        std::vector<std::string> lines;
        std::vector<int> starts;
        for (const TextLayout::Line& line :
             TextLayout::BreakLines(c.text, c.format, c.width, TenPerByte))
        {
            lines.push_back(line.text);
            starts.push_back(line.start);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(TextLayoutTest, Ellipsis)
{
    // The dots take 30 of the width: at 60, 30 remain for "abc". At word ends, 90 leaves room for
    // "abc de", which is cut back to "abc". The dots appear even where they do not fit, and the
    // kept count is in source bytes.
    struct Case
    {
        const char* text;
        int width;
        bool atWords;
        const char* result;
        int kept;
    } cases[] = {
        {"short", 50, false, "short", 5},
        {"abcdefgh", 60, false, "abc...", 3},
        {"abc def ghi", 90, true, "abc...", 3},
        {"abcdefgh", 20, false, "...", 0},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 50, false, "\xC3\xA9...", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string line = c.text;
        EXPECT_EQ(TextLayout::Ellipsize(line, c.width, c.atWords, TenPerByte), c.kept);
        EXPECT_EQ(line, c.result);
    }
}

TEST(TextLayoutTest, MalformedUtf8BecomesQuestionMarks)
{
    // Each rejected byte becomes its own question mark, so the three-byte surrogate gives three.
    // The nul case passes its length of 5 because a plain literal would end at the zero byte.
    struct Case
    {
        std::string text;
        std::string result;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xE2\x82\xAC and \xF0\x9F\x98\x80", "\xE2\x82\xAC and \xF0\x9F\x98\x80"},
        {"bad \xFF end", "bad ? end"},
        {"cut \xC3", "cut ?"},
        {"overlong \xC0\xAF", "overlong ??"},
        {"surrogate \xED\xA0\x80", "surrogate ???"},
        {std::string("nul\0x", 5), "nul?x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(TextLayout::ValidUtf8(c.text), c.result);
    }
}
