// Crash reports: a child process that crashes leaves its report and the copy beside its
// project; the next start reads it back, names the frames and shows the message; old reports
// are purged by the date in their names.
#include "common/CrashReporting.h"

#include "tests/common/CommonTestSupport.h"

#include "platform/CStringTable.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> FileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A real fault is what is wanted here: the undefined-behaviour sanitizer would stop the program
// with its own report before the write faults.
[[gnu::noinline, gnu::no_sanitize("undefined")]] void CrashByNullWrite()
{
    *static_cast<volatile int*>(nullptr) = 1;
}

class CrashReportingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_testFolder.Path();
        m_setup.dataFolder = m_folder / "data";
        m_setup.documentsFolder = m_folder / "documents";
        m_setup.versionText = "21.00.0100";
        std::filesystem::create_directories(m_setup.documentsFolder);
        std::filesystem::create_directories(m_folder / "project");
    }

    std::filesystem::path ReportFolder() const
    {
        return GetCrashReportFolder(m_setup.dataFolder, kCrashAppName);
    }

    // Runs `crash` in a child that installed the crash reporting; its end signal.
    int RunCrashingChild(const std::string& projectPath, const std::function<void()>& crash)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            InstallCrashReporting(m_setup);
            SetCrashReportProject(projectPath);
            crash();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

    // The next start, which only shows the earlier reports.
    std::vector<std::string> NextStart()
    {
        std::vector<std::string> messages;
        TCrashReportSetup setup = m_setup;
        setup.installHandlers = false;
        setup.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
        InstallCrashReporting(setup);
        return messages;
    }

    TempFolder m_testFolder{"crash-reports"};
    std::filesystem::path m_folder;
    TCrashReportSetup m_setup;
};
} // namespace

TEST_F(CrashReportingTest, CrashLeavesReportAndCopyShownAtNextStart)
{
    const std::filesystem::path project = m_folder / "project" / "board.hcc";
    ASSERT_EQ(RunCrashingChild(project.string(), &CrashByNullWrite), SIGSEGV);

    // The report as the handler left it, and its copy beside the project.
    const std::vector<std::string> raw = FileNames(ReportFolder());
    ASSERT_EQ(raw.size(), 1u);
    const std::string stem = raw[0].substr(0, raw[0].size() - 4);
    EXPECT_EQ(raw[0].substr(stem.size()), ".raw");
    EXPECT_EQ(stem.rfind("Sorvik_error_report_", 0), 0u) << stem;
    EXPECT_EQ(FileNames(m_folder / "project"), std::vector<std::string>{stem + ".txt"});
    const std::string rawText = ReadTextFile(ReportFolder() / raw[0]);
    EXPECT_NE(rawText.find("Signal: 11 SIGSEGV"), std::string::npos);
    EXPECT_NE(rawText.find("Support: " + std::string(kSupportEMail)), std::string::npos);
    EXPECT_NE(rawText.find("\nEnd\n"), std::string::npos);

    // The next start: one message naming the report and the project's folder.
    const std::vector<std::string> messages = NextStart();
    ASSERT_EQ(messages.size(), 1u);
    const std::string expected = [&]
    {
        std::string text = LoadResString(kCrashReportMessageId).GetString();
        text.replace(text.find("%s"), 2, stem + ".txt");
        text.replace(text.find("%s"), 2, (m_folder / "project").string());
        return text;
    }();
    EXPECT_EQ(messages[0], expected);

    // The readable report replaced the raw one, here and beside the project; its stack names
    // the function that crashed.
    EXPECT_EQ(FileNames(ReportFolder()), std::vector<std::string>{stem + ".txt"});
    const std::string readable = ReadTextFile(ReportFolder() / (stem + ".txt"));
    EXPECT_NE(readable.find("Signal: 11 SIGSEGV"), std::string::npos);
    EXPECT_NE(readable.find("Stack:\n#0"), std::string::npos);
    EXPECT_NE(readable.find("CrashByNullWrite"), std::string::npos) << readable;
    EXPECT_NE(readable.find("CrashReportingTest.cpp:"), std::string::npos) << readable;
    EXPECT_EQ(ReadTextFile(m_folder / "project" / (stem + ".txt")), readable);

    // Shown once only.
    EXPECT_TRUE(NextStart().empty());
}

TEST_F(CrashReportingTest, AbortWithoutProjectCopiesToDocuments)
{
    ASSERT_EQ(RunCrashingChild(std::string(), [] { std::raise(SIGABRT); }), SIGABRT);
    const std::vector<std::string> copies = FileNames(m_setup.documentsFolder);
    ASSERT_EQ(copies.size(), 1u);

    const std::vector<std::string> messages = NextStart();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(copies[0]), std::string::npos);
    EXPECT_NE(messages[0].find("(" + m_setup.documentsFolder.string() + ")"), std::string::npos);
    EXPECT_NE(ReadTextFile(m_setup.documentsFolder / copies[0]).find("Signal: 6 SIGABRT"),
              std::string::npos);
}

TEST_F(CrashReportingTest, ProjectFolderThatCannotTakeTheCopy)
{
    // The project's folder is gone: the report stays in the report folder, which the message
    // names.
    const std::filesystem::path project = m_folder / "gone" / "board.hcc";
    ASSERT_EQ(RunCrashingChild(project.string(), &CrashByNullWrite), SIGSEGV);
    const std::vector<std::string> messages = NextStart();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("(" + ReportFolder().string() + ")"), std::string::npos);
}

TEST_F(CrashReportingTest, DamagedReportIsKeptAndShown)
{
    // Dated today, so that the purge before it leaves it.
    const std::string stem =
        "Sorvik_error_report_" + CrashReportDateText(std::time(nullptr)) + "-120000-7";
    std::filesystem::create_directories(ReportFolder());
    const std::string bytes = "Sorvik crash report 1\nFrames: 99999\n";
    WriteTextFile(ReportFolder() / (stem + ".raw"), bytes);
    const std::vector<std::string> messages = NextStart();
    ASSERT_EQ(messages.size(), 1u);
    const std::string readable = ReadTextFile(ReportFolder() / (stem + ".txt"));
    EXPECT_NE(readable.find("could not be read (the frame count is not valid)"),
              std::string::npos);
    EXPECT_NE(readable.find(bytes), std::string::npos);
    EXPECT_EQ(FileNames(ReportFolder()), std::vector<std::string>{stem + ".txt"});
}

TEST_F(CrashReportingTest, PurgeByTheDateInTheName)
{
    // Noon of a fixed local day; report dates counted back from it.
    std::tm noon = {};
    noon.tm_year = 124;
    noon.tm_mon = 5;
    noon.tm_mday = 15;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t now = std::mktime(&noon);
    const auto dated = [now](const std::string& prefix, int daysAgo, const std::string& rest)
    {
        return prefix + CrashReportDateText(now - static_cast<std::time_t>(daysAgo) * 86400) +
               rest;
    };

    struct TCase
    {
        std::string appName;
        std::string file;
        bool kept;
    };
    const std::string prefix = "Sorvik_error_report_";
    const std::string oldPrefix = "SorvikApplication_error_report_";
    const TCase cases[] = {
        {"Sorvik", dated(prefix, 366, "-101010-1.txt"), false},
        {"Sorvik", dated(prefix, 400, ".raw"), false},
        {"Sorvik", dated(prefix, 365, "-101010-2.txt"), true},
        {"Sorvik", dated(prefix, 0, ".txt"), true},
        {"Sorvik", dated("Other_error_report_", 400, ".txt"), true}, // not ours
        {"Sorvik", dated(prefix, 400, ""), true},  // not longer than the prefix and date
        {"Sorvik", prefix + "991399.txt", true},   // month 13
        {"Sorvik", prefix + "990100.txt", true},   // day 0
        {"Sorvik", prefix + "9901x1.txt", true},   // not digits
        {"Sorvik Application", dated(oldPrefix, 366, ".zip"), false},
        {"Sorvik Application", dated(oldPrefix, 10, ".zip"), true},
    };
    for (const TCase& c : cases)
    {
        std::filesystem::create_directories(GetCrashReportFolder(m_setup.dataFolder, c.appName));
        WriteTextFile(GetCrashReportFolder(m_setup.dataFolder, c.appName) / c.file, "x");
    }
    EXPECT_EQ(PurgeOldCrashReports(m_setup.dataFolder, "Sorvik", now), 2);
    EXPECT_EQ(PurgeOldCrashReports(m_setup.dataFolder, "Sorvik Application", now), 1);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(std::filesystem::exists(GetCrashReportFolder(m_setup.dataFolder, c.appName) /
                                          c.file),
                  c.kept);
    }
    // Without a data folder nothing is looked at.
    EXPECT_EQ(PurgeOldCrashReports({}, "Sorvik", now), 0);
}
