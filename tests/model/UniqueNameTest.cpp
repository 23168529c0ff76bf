// The unique-name rule: free names stay, trailing numbers count on in "-%d" and "%d", kept
// tails, numbers too big to count on, refused formats, and a checker that accepts nothing.
#include "model/UniqueName.h"

#include "model/INameChecker.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>

namespace
{
/// Takes the names it was given; every other name is unique.
class CSetChecker : public INameChecker
{
public:
    explicit CSetChecker(std::set<std::string> taken) : m_taken(std::move(taken)) {}
    bool IsValid(const char*) const override { return true; }
    bool IsUnique(const char* name) const override
    {
        ++m_calls;
        return m_taken.count(name) == 0;
    }
    mutable int m_calls = 0;

private:
    std::set<std::string> m_taken;
};

class CRefuseAll : public INameChecker
{
public:
    bool IsValid(const char*) const override { return true; }
    bool IsUnique(const char*) const override { return false; }
};

TEST(UniqueNameTest, TableOfCases)
{
    const struct
    {
        const char* name;
        std::set<std::string> taken;
        const char* format;
        int tail;
        bool unchanged;
        const char* expected;
    } cases[] = {
        {"Block", {}, "-%d", 0, true, "Block"},
        {"Block", {"Block"}, "-%d", 0, false, "Block-1"},
        {"Block-7", {"Block-7"}, "-%d", 0, false, "Block-8"},
        {"Block-7", {"Block-7", "Block-8", "Block-9"}, "-%d", 0, false, "Block-10"},
        {"Fan-9", {"Fan-9"}, "-%d", 0, false, "Fan-10"},
        {"Fan-x", {"Fan-x"}, "-%d", 0, false, "Fan-x-1"},
        {"Block-007", {"Block-007"}, "-%d", 0, false, "Block-8"},
        {"A-1-2", {"A-1-2"}, "-%d", 0, false, "A-1-3"},
        {"Block--3", {"Block--3"}, "-%d", 0, false, "Block--4"},
        {"12", {"12"}, "-%d", 0, false, "12-1"},
        {"-5", {"-5"}, "-%d", 0, false, "-6"},
        {"", {""}, "-%d", 0, false, "-1"},
        // A kept tail (a file's extension) stays behind the number.
        {"case-2.hcc", {"case-2.hcc"}, "-%d", 4, false, "case-3.hcc"},
        {"case.hcc", {"case.hcc", "case-1.hcc"}, "-%d", 4, false, "case-2.hcc"},
        // A tail not shorter than the name leaves none.
        {"abc", {"abc"}, "-%d", 3, false, "abc-1"},
        {"abc", {"abc"}, "-%d", 10, false, "abc-1"},
        {"abc", {"abc"}, "-%d", -2, false, "abc-1"},
        // The tail counts characters: a two-byte one is not split.
        {"K\xC3\xBChler\xC3\xA4",
         {"K\xC3\xBChler\xC3\xA4"},
         "-%d",
         1,
         false,
         "K\xC3\xBChler-1\xC3\xA4"},
        // Without a prefix only the last digit is the number.
        {"Item", {"Item"}, "%d", 0, false, "Item1"},
        {"Item12", {"Item12"}, "%d", 0, false, "Item13"},
        {"Item19", {"Item19"}, "%d", 0, false, "Item110"},
        // Text after the number in the format follows it.
        {"Name", {"Name"}, "(%d)", 0, false, "Name(1)"},
        // A number too big to count on is part of the base.
        {"Part-2147483647", {"Part-2147483647"}, "-%d", 0, false, "Part-2147483647-1"},
        {"Part-99999999999999999999",
         {"Part-99999999999999999999"},
         "-%d",
         0,
         false,
         "Part-99999999999999999999-1"},
        {"Part-2147483646", {"Part-2147483646"}, "-%d", 0, false, "Part-2147483647"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.format + " tail " + std::to_string(c.tail));
        const CSetChecker checker(c.taken);
        CString out = "untouched";
        EXPECT_EQ(MakeUniqueName(checker, c.name, out, c.format, c.tail), c.unchanged);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(UniqueNameTest, NameAndOutNameMayBeTheSameString)
{
    const CSetChecker checker({"Block-1"});
    CString name = "Block-1";
    EXPECT_FALSE(MakeUniqueName(checker, name, name, "-%d", 0));
    EXPECT_EQ(name, "Block-2");
}

TEST(UniqueNameTest, NullNameIsTheEmptyName)
{
    const CSetChecker checker({});
    CString out = "untouched";
    EXPECT_TRUE(MakeUniqueName(checker, nullptr, out, "-%d", 0));
    EXPECT_EQ(out, "");
}

TEST(UniqueNameTest, FormatsOtherThanTextWithOneNumberAreRefused)
{
    const CSetChecker checker({"Block"});
    for (const char* format : {"", "-", "-%s", "-%d-%d", "%%d", "%5.2f", "-%x"})
    {
        SCOPED_TRACE(format);
        CString out = "untouched";
        EXPECT_THROW((void)MakeUniqueName(checker, "Block", out, format, 0), std::invalid_argument);
        EXPECT_EQ(out, "untouched");
    }
    CString out;
    EXPECT_THROW((void)MakeUniqueName(checker, "Block", out, nullptr, 0), std::invalid_argument);
}

TEST(UniqueNameTest, SearchEndsWhenNothingIsAccepted)
{
    const CRefuseAll checker;
    CString out = "untouched";
    EXPECT_THROW((void)MakeUniqueName(checker, "Block", out, "-%d", 0), std::runtime_error);
    EXPECT_EQ(out, "untouched");
}

TEST(UniqueNameTest, SearchEndsWhenTheNumberWouldOverflow)
{
    // Only two numbers are left below the largest one: both taken, the search stops there
    // rather than wrapping round.
    const CSetChecker checker({"Part-2147483645", "Part-2147483646", "Part-2147483647"});
    CString out = "untouched";
    EXPECT_THROW((void)MakeUniqueName(checker, "Part-2147483645", out, "-%d", 0),
                 std::runtime_error);
    EXPECT_EQ(checker.m_calls, 3);
    EXPECT_EQ(out, "untouched");
}
} // namespace
