// Tests of the HTML and RTF escapers.
#include "foundation/TextEscape.h"

#include <gtest/gtest.h>

TEST(TextEscapeTest, EachFormatEscapesItsOwnCharacters)
{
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
