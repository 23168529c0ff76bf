// CString: clamping rules of extraction, searching, trimming, tokenising and locale-free
// formatting.
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <clocale>

// Pins down how CString treats positions outside the text, what its editing calls return, and how
// it formats numbers. The tests build their own strings and share nothing, except that the locale
// test changes a process-wide setting and must put it back.
TEST(CStringTest, ExtractionClampsOutOfRangePositions)
{
    const CString s("Sorvik");
    // A negative start becomes 0 without shortening the count, so Mid(-3, 2) gives "So", not an
    // empty text. The Span calls take a set of characters, not a sequence: "Sro" matches S, o and
    // r and stops at v.
    struct Case
    {
        CString got;
        const char* want;
    } cases[] = {
        {s.Mid(2), "rvik"},     {s.Mid(2, 2), "rv"},   {s.Mid(-3, 2), "So"},
        {s.Mid(10), ""},        {s.Mid(4, 100), "ik"}, {s.Left(100), "Sorvik"},
        {s.Left(-1), ""},       {s.Right(3), "vik"},   {s.Right(99), "Sorvik"},
        {s.Right(0), ""},       {s.SpanIncluding("Sro"), "Sor"},
        {s.SpanExcluding("v"), "Sor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(CStringTest, SearchAndReplace)
{
    CString s("a.b.c.d");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find("c.d"), 4);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find('.', 99), -1);
    EXPECT_EQ(s.ReverseFind('.'), 5);
    // The order within the set does not matter: c at 4 comes before d at 6.
    EXPECT_EQ(s.FindOneOf("dc"), 4);
    EXPECT_EQ(s.Replace(".", "::"), 3);
    EXPECT_EQ(s, "a::b::c::d");
    // An empty search text matches nowhere and leaves the string as it is.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove(':'), 6);
    EXPECT_EQ(s, "abcd");
    s.Insert(2, "XY");
    // Positions outside the text are clamped: -4 inserts at the front, 99 at the end.
    s.Insert(-4, '<');
    s.Insert(99, '>');
    EXPECT_EQ(s, "<abXYcd>");
    // Index 3 is the X, since the "<" has moved everything up by one.
    s.Delete(3, 2);
    EXPECT_EQ(s, "<abcd>");
}

TEST(CStringTest, TrimAndCase)
{
    CString s("  \t Air(20°C) \r\n");
    s.Trim();
    EXPECT_EQ(s, "Air(20°C)");
    // Only ASCII letters change case, so the UTF-8 bytes of the degree sign stay intact.
    CString upper = s;
    upper.MakeUpper();
    EXPECT_EQ(upper, "AIR(20°C)");
    EXPECT_EQ(s.CompareNoCase("aIR(20°c)"), 0);
    // Plain byte order would put "abc" after "ABD", as small letters have higher codes; ignoring
    // case, c against D decides.
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    CString t("xxhixx");
    t.Trim('x');
    EXPECT_EQ(t, "hi");
    CString all("----");
    all.TrimRight("-");
    EXPECT_TRUE(all.IsEmpty());
}

TEST(CStringTest, TokenizeSkipsEmptyFieldsAndEnds)
{
    const CString s(";;one;two;;three;");
    int pos = 0;
    std::vector<CString> tokens;
    // Tokenize advances pos itself and sets it to -1 only when no token is left, so "three" is
    // still collected although just a separator follows it.
    for (CString t = s.Tokenize(";", pos); pos != -1; t = s.Tokenize(";", pos))
        tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], "one");
    EXPECT_EQ(tokens[1], "two");
    EXPECT_EQ(tokens[2], "three");
}

TEST(CStringTest, FormatIgnoresProcessLocale)
{
    // A decimal comma locale may not exist on the machine; when it does, it must not leak in.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the text that old points to.
    const std::string saved = old ? old : "C";
    const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    CString s;
    s.Format("%17.9E|%.2f", 1234.5, 0.25);
    // The number takes 15 characters, so a width of 17 puts two spaces in front.
    EXPECT_EQ(s, "  1.234500000E+03|0.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!haveComma)
        GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the C locale only";
}

TEST(CStringTest, FormatLongOutputAndAppend)
{
    CString s;
    s.Format("%s", std::string(1000, 'z').c_str());
    EXPECT_EQ(s.GetLength(), 1000);
    s.AppendFormat("%d", 42);
    // The last z before 42 shows that AppendFormat kept the earlier text.
    EXPECT_EQ(s.Right(3), "z42");
}

TEST(CStringTest, BufferAccessTrimsAtNul)
{
    CString s;
    char* p = s.GetBuffer(10);
    std::snprintf(p, 10, "abc");
    // Without a length given, the text is cut at the first NUL, so the length is 3 and not the 10
    // requested.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(CStringTest, IndexOutOfRangeThrows)
{
    CString s("ab");
    // Single-character access is not clamped as extraction is: "ab" has indexes 0 and 1, and the
    // length itself is already out of range.
    EXPECT_THROW(s.GetAt(2), std::out_of_range);
    EXPECT_THROW(s.SetAt(-1, 'x'), std::out_of_range);
}
