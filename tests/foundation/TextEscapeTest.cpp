// Tests of the HTML and RTF escapers.
#include "platform/TextEscape.h"

#include <gtest/gtest.h>

TEST(TextEscapeTest, EachFormatEscapesItsOwnCharacters)
{
    // Existing entities are not recognised: the ampersand of "&amp;" is escaped again, so text
    // must pass through EscapeHtml only once.
    struct TCase
    {
        const char* text;
        const char* html;
        const char* rtf;
    };
    const TCase cases[] = {
        {"", "", ""},
        {"plain W/m*K", "plain W/m*K", "plain W/m*K"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f", "a&b<c>d\"e'f"},
        {"\\par {bold}", "\\par {bold}", "\\\\par \\{bold\\}"},
        {"&amp;", "&amp;amp;", "&amp;"},
        {"\xc2\xb0"
         "C",
         "\xc2\xb0"
         "C",
         "\xc2\xb0"
         "C"}, // UTF-8 passes through
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapeHtml(c.text), c.html);
        EXPECT_EQ(EscapeRtf(c.text), c.rtf);
    }
    EXPECT_EQ(EscapeHtml(nullptr), "");
    EXPECT_EQ(EscapeRtf(nullptr), "");
}

TEST(TextEscapeTest, RtfNonAsciiInSevenBits)
{
    // Braces and backslashes are not escaped here, so EscapeRtf has to run first; in the other
    // order it would double the backslashes written by this step. Units above 0x7FFF are written
    // as signed 16-bit numbers: U+FFFD is 65533 - 65536 = -3. U+1F600 splits into D83D and DE00,
    // giving -10179 and -8704.
    struct TCase
    {
        const char* text;
        const char* rtf;
    };
    const TCase cases[] = {
        {"plain {x}", "plain {x}"},
        {"\xc3\xa9t\xc3\xa9", "\\'e9t\\'e9"},            // in Windows-1252
        {"\xe2\x82\xac", "\\'80"},                       // the euro sign's own byte
        {"\xd0\x96", "\\u1046?"},                        // beyond Windows-1252
        {"\xef\xbf\xbd", "\\u-3?"},                      // above 0x7FFF: negative
        {"\xf0\x9f\x98\x80", "\\u-10179?\\u-8704?"},     // beyond 16 bits: a surrogate pair
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EncodeRtfNonAscii(c.text), c.rtf) << c.text;
    EXPECT_EQ(EncodeRtfNonAscii(nullptr), "");
}
