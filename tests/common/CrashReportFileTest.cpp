// The crash report read back: what makes a report unreadable, what a cut-short report keeps,
// and the module and offset of each frame in the readable form.
#include "common/CrashReportFile.h"
#include "common/CrashSymbols.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks the crash report parser and its readable output on texts built in memory. Report() puts a
// fixed header before the frames and tail of a test, and ParseCrashReport returns either a report
// or nothing, with the reason in `error`. The last two tests call the mapping parser and the
// address translation directly. The map here has two mappings of files, then one with inode 0 and
// a bracketed name, and one without a name.
const std::string kMap = "555555554000-555555556000 r-xp 00001000 08:01 42 /opt/sorvik/bin/sorvik\n"
                         "7ffff7a00000-7ffff7a10000 r-xp 00000000 08:01 7 /usr/lib/libc.so.6\n"
                         "7ffff7ff0000-7ffff7ff1000 r-xp 00000000 00:00 0 [vdso]\n"
                         "7ffff7ff2000-7ffff7ff3000 rw-p 00000000 00:00 0\n";

// `frames` must bring its own count line. An empty `tail` gives a report that stops right after
// its frames.
std::string Report(const std::string& frames, const std::string& tail)
{
    return "Sorvik crash report 1\nApplication: Sorvik\nFault: 0x0000555555554100\n"
           "Copy: /home/u/projects/\n" +
           frames + tail;
}
} // namespace

TEST(CrashReportFileTest, WholeReport)
{
    std::string error;
    const auto report = ParseCrashReport(
        Report("Frames: 2\n0x0000555555554100\n0x00007ffff7a00010\n",
               "Modules:\n" + kMap + "End\n"),
        error);
    ASSERT_TRUE(report) << error;
    EXPECT_TRUE(report->complete);
    EXPECT_EQ(report->GetValue("Copy"), "/home/u/projects/");
    EXPECT_EQ(report->GetValue("Missing"), "");
    ASSERT_EQ(report->frames.size(), 2u);
    // Only mappings of files count.
    ASSERT_EQ(report->modules.size(), 2u);
    EXPECT_EQ(report->modules[0].inode, 42u);

    // One resolved frame is given for two addresses, so the second line shows only module and
    // offset. The offset is the address less the mapping's start plus its file offset: 0x100 +
    // 0x1000 = 0x1100 for the first frame.
    const std::string readable =
        FormatReadableCrashReport(*report, {TResolvedFrame{"Crash()", "/src/a.cpp", 12}});
    EXPECT_NE(readable.find("#0   0x0000555555554100 (sorvik+0x1100) in Crash() at /src/a.cpp:12\n"),
              std::string::npos)
        << readable;
    EXPECT_NE(readable.find("#1   0x00007ffff7a00010 (libc.so.6+0x10)\n"), std::string::npos);
    EXPECT_EQ(readable.find("cut short"), std::string::npos);
}

TEST(CrashReportFileTest, CutShortReportKeepsWhatItHas)
{
    std::string error;
    const auto noMap = ParseCrashReport(Report("Frames: 1\n0x0000555555554100\n", ""), error);
    ASSERT_TRUE(noMap) << error;
    EXPECT_FALSE(noMap->complete);
    // The first map line takes 72 characters with its line end, so 90 keep it whole and cut the
    // second inside its address range. That partial line is dropped, which leaves one module.
    const auto halfMap = ParseCrashReport(
        Report("Frames: 1\n0x0000555555554100\n", "Modules:\n" + kMap.substr(0, 90)), error);
    ASSERT_TRUE(halfMap) << error;
    EXPECT_FALSE(halfMap->complete);
    EXPECT_EQ(halfMap->modules.size(), 1u);
    EXPECT_NE(FormatReadableCrashReport(*halfMap, {}).find("cut short"), std::string::npos);
}

TEST(CrashReportFileTest, UnreadableReports)
{
    struct TCase
    {
        std::string text;
        std::string error;
    };
    // Each text breaks one rule, and the exact wording of the error is checked. The address with
    // 17 hex digits is 2 to the power 64, one more than 64 bits can hold.
    const TCase cases[] = {
        {"", "not a crash report of this program"},
        {"Sorvik crash report 2\nFrames: 0\n", "not a crash report of this program"},
        {"Sorvik crash report 1\nApplication: Sorvik\n", "the report ends before its frames"},
        {"Sorvik crash report 1\nno key here\nFrames: 0\n", "a header line has no key"},
        {"Sorvik crash report 1\n: value\nFrames: 0\n", "a header line has no key"},
        {"Sorvik crash report 1\nFrames: 129\n", "the frame count is not valid"},
        {"Sorvik crash report 1\nFrames: -1\n", "the frame count is not valid"},
        {"Sorvik crash report 1\nFrames: 2\n0x10\n", "a frame address is missing or not valid"},
        {"Sorvik crash report 1\nFrames: 1\n0x\n", "a frame address is missing or not valid"},
        {"Sorvik crash report 1\nFrames: 1\n0x10000000000000000\n",
         "a frame address is missing or not valid"},
        {"Sorvik crash report 1\nFrames: 0\nSomething else\n", "the memory map is missing"},
        {"Sorvik crash report 1\n" + std::string() + [] {
             std::string lines;
             // The loop includes 64, so it writes 65 well-formed lines and only their number is at
             // fault.
             for (int i = 0; i <= 64; ++i)
                 lines += "K" + std::to_string(i) + ": v\n";
             return lines;
         }() + "Frames: 0\n",
         "the header is too long"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseCrashReport(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CrashReportFileTest, MappingLines)
{
    TCrashModuleMapping mapping;
    // The path is the whole rest of the line, with its spaces and the "(deleted)" mark.
    EXPECT_TRUE(ParseModuleMapping("1000-2000 r-xp 00000000 08:01 5 /a b/c.so (deleted)",
                                   mapping));
    EXPECT_EQ(mapping.path, "/a b/c.so (deleted)");
    EXPECT_FALSE(ParseModuleMapping("2000-1000 r-xp 00000000 08:01 5 /x", mapping));
    EXPECT_FALSE(ParseModuleMapping("1000 r-xp 00000000 08:01 5 /x", mapping));
    EXPECT_FALSE(ParseModuleMapping("1000-2000 r-xp zz 08:01 5 /x", mapping));
    EXPECT_FALSE(ParseModuleMapping("", mapping));
}

TEST(CrashReportFileTest, AddressesMoveToTheSameFileOffset)
{
    const std::vector<TCrashModuleMapping> crashed = {
        {0x5000, 0x6000, 0x1000, 42, "/bin/sorvik"}};
    const std::vector<TCrashModuleMapping> current = {
        {0x9000, 0xA000, 0x0000, 42, "/bin/sorvik"}, {0xA000, 0xB000, 0x1000, 42, "/bin/sorvik"}};
    // 0x5010 lies 0x10 into a mapping of file offset 0x1000, so the offset sought is 0x1010. Both
    // current mappings have the right inode, but only the second covers that offset: 0xA000 + 0x10
    // = 0xA010.
    EXPECT_EQ(TranslateCrashAddress(0x5010, crashed, current), 0xA010u);
    // Not mapped at the crash, or the file was replaced since (another inode).
    EXPECT_EQ(TranslateCrashAddress(0x7000, crashed, current), 0u);
    // Path, range and offset match the mapping that worked above; the inode alone makes the result
    // 0.
    const std::vector<TCrashModuleMapping> rebuilt = {
        {0xA000, 0xB000, 0x1000, 43, "/bin/sorvik"}};
    EXPECT_EQ(TranslateCrashAddress(0x5010, crashed, rebuilt), 0u);
}
