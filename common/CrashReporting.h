// Crash reports of both programs. At start-up the set-up deletes reports older than a year,
// prepares everything a report needs in fixed buffers and installs handlers for the fatal
// signals, which run on their own stack. A handler writes the report with system calls alone
// (no allocation, no buffered output, no locks): the frame addresses and the process's memory
// map, then a copy of it into the current project's folder; the process then ends with the
// signal it had. The next start reads each new report back, names its frames (reading debug
// information is safe there), writes the readable report over both copies and tells the user
// where the report lies.
//
// A program that hangs has no hot key here: the user sends it SIGQUIT (Ctrl+\ in its terminal,
// or kill -QUIT), which writes the same report and ends it.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The registered name, shared by both programs, and the older name whose reports are purged.
constexpr const char* kCrashAppName = "Sorvik";
constexpr const char* kCrashOldAppName = "Sorvik Application";
constexpr const char* kSupportEMail = "support@orvo-research.example";
constexpr const char* kSupportUrl = "https://www.orvo-research.example";
/// A report older than this many seconds (366 days less one second) is deleted at start.
constexpr std::time_t kCrashReportLifetime = 31622399;
/// The text shown at the next start: the report's file name and the folder of its copy.
constexpr unsigned kCrashReportMessageId = 1974;

struct TCrashReportSetup
{
    std::string appName = kCrashAppName;
    /// Whose report folders are purged, in this order.
    std::vector<std::string> purgedNames = {kCrashOldAppName, kCrashAppName};
    std::string supportEMail = kSupportEMail;
    std::string supportUrl = kSupportUrl;
    /// The program's version as the report shows it.
    std::string versionText;
    /// Below which the report folders lie; empty for the user's data folder.
    std::filesystem::path dataFolder;
    /// Where the copy goes without a project; empty for no copy: the report then lies in the
    /// report folder below the user's data folder only.
    std::filesystem::path documentsFolder;
    /// Whether the signal handlers are installed (the reports of earlier runs are read anyway).
    bool installHandlers = true;
    /// Shows the message about a report of an earlier run; none when empty.
    std::function<void(const std::string&)> showMessage;
};

/// The user's data folder ($XDG_DATA_HOME, else ~/.local/share); empty when neither is known.
[[nodiscard]] std::filesystem::path GetUserDataFolder();

/// <data folder>/<application name>/reports
[[nodiscard]] std::filesystem::path GetCrashReportFolder(const std::filesystem::path& dataFolder,
                                                         const std::string& appName);
/// The application name without blanks, then "_error_report_".
[[nodiscard]] std::string GetCrashReportPrefix(const std::string& appName);
/// Local midnight of the day in the six characters after the prefix (YYMMDD, year 2000 + YY);
/// empty when the name does not carry a valid date there.
[[nodiscard]] std::optional<std::time_t> GetCrashReportDate(const std::string& fileName,
                                                            const std::string& prefix);
/// Deletes the reports of `appName` dated more than kCrashReportLifetime before `now`; files
/// without the prefix or a valid date are left alone. Returns how many were deleted.
int PurgeOldCrashReports(const std::filesystem::path& dataFolder, const std::string& appName,
                         std::time_t now);

/// What the next start did with one report of an earlier run.
struct TCrashReportNotice
{
    /// The readable report in the report folder.
    std::filesystem::path reportPath;
    /// The folder whose copy the message names (the report folder when no copy was made).
    std::filesystem::path copyFolder;
    std::string message;
};

/// Reads every new report of `setup.appName`, writes the readable report over it and over its
/// copy, and shows the message for each.
std::vector<TCrashReportNotice> ShowPendingCrashReports(const TCrashReportSetup& setup);

/// The whole set-up, in order: the purge, the report's fixed parts and the handlers, then the
/// reports of earlier runs. False when the handlers could not be installed.
bool InstallCrashReporting(const TCrashReportSetup& setup);

/// The project whose folder gets the copy of a report: its file path, or empty for none (the
/// set-up's folder for the copy then, if any). Called whenever the active project's path may have changed; a
/// handler reading it at that moment still finds a whole path.
void SetCrashReportProject(const std::string& projectPath);
/// The folder, with a trailing '/', that a report's copy would go to now; empty for none.
[[nodiscard]] std::string GetCrashReportCopyFolder();
