// The report gathered on this machine: written scrambled, it unscrambles to the sections in
// their order with their rulers, carries the application's texts and leaves no network-tool
// output behind; and the collectors fill every value.
#include "AppTestSupport.h"

#include "app/SysInfo.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// The report is gathered from the real machine, so the test checks its shape and the two texts
// passed in, not the machine's own values.
TEST(SysInfoTest, WrittenReportUnscramblesToItsSections)
{
    const TempFolder testFolder("sys-info");
    const fs::path folder = testFolder.Path();
    const fs::path path = folder / "support.csi";
    // An old file is placed at the target first. The scrambled text read back must still begin
    // with the CSI header, so a report appended behind the old text would fail.
    WriteTextFile(path, "an earlier report");
    ASSERT_TRUE(WriteSystemInformationReport(path.c_str(), "Pre-processor version:\t1\r\n",
                                             "Total number of commands: 7\n"));
    std::string text = ReadTextFile(path);
    ASSERT_GT(text.size(), 200u);
    EXPECT_NE(text.substr(0, 5), "CSI\n\n");
    // ScrambleSupportBytes is its own inverse, so the one call that scrambled the file for writing
    // also makes it readable here.
    ScrambleSupportBytes(text);
    EXPECT_EQ(text.substr(0, 5), "CSI\n\n");

    const char* titles[] = {"IPCONFIG INFORMATION",   "PROCESSOR INFORMATION",
                            "OS INFORMATION",         "MEMORY INFORMATION",
                            "SOCKET INFORMATION",     "HARD DRIVE INFORMATION",
                            " VERSION INFORMATION  ", " COMMANDS STATISTIC   "};
    // Dash counts paired with the titles by index. They do not follow the title's length: IPCONFIG
    // INFORMATION has 20 characters and a ruler of 21.
    const std::size_t rulers[] = {21, 21, 14, 18, 18, 22, 22, 22};
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(titles); ++i)
    {
        SCOPED_TRACE(titles[i]);
        const std::string ruler(rulers[i], '-');
        const std::string head = ruler + "\n" + titles[i] + "\n" + ruler + "\n";
        // The search resumes behind the previous heading, so a section that stands too early in
        // the report is not found.
        const std::size_t found = text.find(head, at);
        ASSERT_NE(found, std::string::npos);
        // A find would also match the tail of a longer ruler. A line break just before the match
        // proves that the ruler has exactly the expected length.
        EXPECT_EQ(text[found - 1], '\n');
        at = found + head.size();
    }
    for (const char* line :
         {"\nNumber of CPUs: ", "\nOS:           ", "\nTotal:         ", "\nAvail Virtual: ",
          "\nVersion:       2.0\n", "\nDomain Name:   ", "\nUDP Max:       65507\n",
          "\nPre-processor version:\t1\r\n\n\n", "\nTotal number of commands: 7\n\n"})
    {
        // Each text starts with a line break, so it matches only at the start of a line.
        SCOPED_TRACE(line);
        EXPECT_NE(text.find(line), std::string::npos);
    }
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "support.out"));
}

TEST(SysInfoTest, CollectorsFillEveryValue)
{
    SysInfo info;
    info.CollectAll();
    // std::stoi throws when the text does not start with a number, so an empty or worded count
    // fails the test too.
    EXPECT_GE(std::stoi(info.GetCpu().GetProcessorCount().str()), 1);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(info.GetCpu().GetProcessorText().Left(12), "\nCPU String:");
#endif
    EXPECT_NE(info.GetOs().GetDescription().Find(" Version "), -1);
    for (const CString& text : info.GetMemory().GetTexts())
        EXPECT_FALSE(text.IsEmpty());
    EXPECT_NE(info.GetMemory().GetTotalPhysical().Find(' '), -1);
    for (const CString& text : info.GetSockets().GetTexts())
        EXPECT_FALSE(text.IsEmpty());
    for (const DriveStats& drive : info.GetDrives().GetDrives())
    {
        SCOPED_TRACE(drive.GetName().GetString());
        // The report lists only fixed and network drives. A machine that shows neither leaves the
        // loop without a pass, which is accepted.
        EXPECT_TRUE(drive.GetType() == kDriveFixed || drive.GetType() == kDriveNetwork);
        EXPECT_FALSE(drive.GetTotal().IsEmpty());
    }
}
} // namespace
