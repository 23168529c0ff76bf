// Windows-1252 conversion: the code page's table, characters it lacks, malformed UTF-8, and
// byte strings that must survive a round trip through UTF-8.
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp1252Test, ToUtf8FollowsTheTable)
{
    const struct
    {
        std::string bytes;
        const char* utf8;
    } cases[] = {
        {"Air(20\xB0"
         "C)",
         "Air(20°C)"},
        {"\x80", "€"},
        {"\x85\x8A\x99\x9F", "…Š™Ÿ"},
        {"\xA0\xB5\xFF", "\xC2\xA0µÿ"},
        // Bytes the code page leaves undefined read as the C1 controls of the same number.
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {std::string("a\0b", 3), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8 ? std::string(c.utf8) : c.bytes);
    }
}

TEST(Cp1252Test, FromUtf8ReplacesWhatTheCodePageLacks)
{
    const struct
    {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"Air(20°C)", "Air(20\xB0"
                      "C)"},
        {"€ “x” — ™", "\x80 \x93x\x94 \x97 \x99"},
        {"Ω ≤ 😀", "? ? ?"},
        {"\xC2\x80", "?"},    // U+0080: its byte means the euro sign
        {"\xC2\x81", "\x81"}, // the undefined bytes come back
        // Malformed UTF-8: one "?" per broken sequence, the rest kept.
        {"a\xFF"
         "b",
         "a?b"},
        {"a\xE2\x82", "a?"},
        {"\xE2\x82"
         "b",
         "?b"},
        {"\xC0\xAF", "??"},           // overlong form
        {"\xED\xA0\x80", "???"},      // encoded surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"\x80x", "?x"},              // stray continuation byte
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp1252FromUtf8(c.utf8), c.bytes);
    }
}

TEST(Cp1252Test, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Cp1252FromUtf8(utf8), all);
    EXPECT_EQ(Cp1252ToUtf8(Cp1252FromUtf8(utf8)), utf8);
}

TEST(Cp1252Test, MalformedUtf8ShowsAsReplacementCharacters)
{
    const struct
    {
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"plain.hcc", "plain.hcc"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "café 😀"},
        {"caf\xE9.hcc", "caf\uFFFD.hcc"}, // a Windows-1252 name
        {"a\xFF\xFE"
         "b",
         "a\uFFFD\uFFFD"
         "b"},
        {"a\xE2\x82", "a\uFFFD"}, // cut short: one for the valid beginning
        {"\xE2\x82"
         "b",
         "\uFFFD"
         "b"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},           // overlong form
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\x80x", "\uFFFDx"},                   // stray continuation byte
        {std::string("a\0b", 3), nullptr},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ReplaceMalformedUtf8(c.bytes), c.shown ? std::string(c.shown) : c.bytes);
    }
}

// One code point at a time: its byte, or -1 where the page has none (a literal "?" has one).
TEST(Cp1252Test, ByteOfACodePoint)
{
    const struct
    {
        char32_t codePoint;
        int byte;
    } cases[] = {
        {U'A', 0x41}, {U'?', 0x3F}, {0x20AC, 0x80}, {0x0081, 0x81}, {0x00FF, 0xFF},
        {0x0080, -1}, {0x0100, -1}, {0x03A9, -1},   {0xFFFD, -1},   {0x1F600, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        EXPECT_EQ(Cp1252Byte(c.codePoint), c.byte);
    }
    // A malformed sequence reads as the replacement character and moves on by its length.
    const std::string text = "\xE2\x82x\xC3\xA9";
    size_t pos = 0;
    char32_t cp = 0;
    EXPECT_FALSE(NextUtf8CodePoint(text, pos, cp));
    EXPECT_EQ(cp, 0xFFFDu);
    EXPECT_EQ(pos, 2u);
    pos = 3;
    EXPECT_TRUE(NextUtf8CodePoint(text, pos, cp));
    EXPECT_EQ(cp, 0xE9u);
    EXPECT_EQ(pos, 5u);
}
