// String tables: the text format with its escapes and errors, lookup of missing ids, the
// compiled-in tables of both programs and the process's current table.
#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
/// Puts back the current table when a test has swapped it.
class CCurrentTableGuard
{
public:
    // Shares ownership, so the old table survives while a test makes others current.
    CCurrentTableGuard() : m_saved(GetCurrentStringTable()) {}
    // Runs as well when an ASSERT or an exception ends the test early, so later tests find the
    // table they expect.
    ~CCurrentTableGuard() { SetCurrentStringTable(*m_saved); }

private:
    std::shared_ptr<const CStringTable> m_saved;
};
} // namespace

TEST(CStringTableTest, ReadsEntriesWithEscapes)
{
    // The text opens with a UTF-8 byte order mark, which must be skipped for the first line to
    // count as a comment. Extra tabs after an id only align the text and are dropped, which is why
    // entry 5 needs an escape for its leading tab. Trailing spaces stay, but the "\r" before the
    // line end goes.
    const CStringTable table = CStringTable::Parse("\xEF\xBB\xBF# comment\n"
                                                   "\n"
                                                   "1\tplain text\n"
                                                   "2\t\t\taligned  with  spaces \r\n"
                                                   "3\tline\\nbreak\\ttab\\\\back\\\\nslash\n"
                                                   "4\t\n"
                                                   "5\t\\tleading tab\n"
                                                   "6\t# not a comment",
                                                   "test");
    EXPECT_EQ(table.GetCount(), 6u);
    EXPECT_EQ(table.LoadString(1), "plain text");
    EXPECT_EQ(table.LoadString(2), "aligned  with  spaces ");
    // Escapes are read from left to right: the doubled backslash before "nslash" yields one
    // backslash, and the n after it is then an ordinary letter, not a line break.
    EXPECT_EQ(table.LoadString(3), "line\nbreak\ttab\\back\\nslash");
    CString text = "old";
    // An entry with empty text is still found; only the return value tells it from a missing id.
    EXPECT_TRUE(table.LoadString(4, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(table.LoadString(5), "\tleading tab");
    EXPECT_EQ(table.LoadString(6), "# not a comment");
}

TEST(CStringTableTest, MissingIdGivesFalseAndEmptyText)
{
    const CStringTable table = CStringTable::Parse("7\tseven\n", "test");
    // Filled beforehand to show that a failed lookup clears the caller's text.
    CString text = "left over";
    EXPECT_FALSE(table.LoadString(8, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(table.LoadString(8), "");
    EXPECT_FALSE(table.Contains(8));
    EXPECT_TRUE(table.Contains(7));
}

TEST(CStringTableTest, RejectsMalformedLinesNamingThem)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"1\tok\n2 no tab\n", "t.txt line 2: expected an id, a tab and the text"},
        {"x1\ttext", "t.txt line 1: bad string id \"x1\""},
        {"+1\ttext", "t.txt line 1: bad string id \"+1\""},
        {" 1\ttext", "t.txt line 1: bad string id \" 1\""},
        {"65536\ttext", "t.txt line 1: bad string id \"65536\""},
        {"\ttext", "t.txt line 1: bad string id \"\""},
        {"1\ta\\qb", "t.txt line 1: unknown escape \\q"},
        {"1\tends with\\", "t.txt line 1: backslash at end of line"},
        {"# c\n5\tone\n5\ttwo\n", "t.txt line 3: string id 5 appears twice"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            CStringTable::Parse(c.text, "t.txt");
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& e)
        {
            // Compares the whole message, so rewording one in the parser means changing this table
            // too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(CStringTableTest, EachProgramHasItsOwnCompiledInTable)
{
    // Both tables use the same id for the program's title, so the name passed in decides which
    // text comes back.
    const CStringTable sorvik = CStringTable::ForProgram("sorvik");
    const CStringTable quenvale = CStringTable::ForProgram("quenvale");
    EXPECT_EQ(sorvik.LoadString(57344), "Sorvik");
    EXPECT_EQ(quenvale.LoadString(57344), "Quenvale");
    EXPECT_THROW(CStringTable::ForProgram("nobody"), std::runtime_error);
}

TEST(CStringTableTest, CurrentTableServesLoadResString)
{
    // Declared before the first change. The next check relies on earlier tests having restored the
    // table as well.
    const CCurrentTableGuard guard;
    EXPECT_EQ(LoadResString(57344), "Sorvik"); // the modeller's table until one is set

    SetCurrentStringTable("quenvale");
    EXPECT_EQ(LoadResString(57344), "Quenvale");

    // Replaces the current table as a whole: ids known only to the former one, such as 57344, are
    // no longer found.
    SetCurrentStringTable(CStringTable::Parse("60001\tfirst\n", "test"));
    CString text;
    EXPECT_TRUE(LoadResString(60001, text));
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(LoadResString(57344, text));
    EXPECT_EQ(text, "");

    // A failed switch leaves the current table in place, so 60001 still resolves.
    EXPECT_THROW(SetCurrentStringTable("nobody"), std::runtime_error);
    EXPECT_EQ(LoadResString(60001), "first");
}

TEST(CStringTableTest, LoadResStringOrFallsBackOnMissingOrEmptyText)
{
    const CCurrentTableGuard guard;
    // Id 60002 is present with no text. LoadString would report it as found, but LoadResStringOr
    // treats it like the missing 60003.
    SetCurrentStringTable(CStringTable::Parse("60001\tfirst\n60002\t\n", "test"));
    const struct
    {
        unsigned int id;
        const char* expected;
    } cases[] = {
        {60001, "first"},    // the table's text wins
        {60002, "fallback"}, // an empty text is no text
        {60003, "fallback"}, // a missing id
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoadResStringOr(c.id, "fallback"), c.expected);
    }
}
