// What the tests of the start-up pieces share with the application's tests: a folder of a
// test's own, and the day as crash report names carry it.
#pragma once

#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

/// The local day of `when` as crash report names carry it: YYMMDD.
inline std::string CrashReportDateText(std::time_t when)
{
    std::tm local = {};
    ::localtime_r(&when, &local);
    char date[16];
    std::strftime(date, sizeof date, "%y%m%d", &local);
    return date;
}

/// A folder of the test's own below the system's temporary folder, made empty.
inline std::filesystem::path MakeTestFolder(const std::string& what)
{
    static std::atomic<int> serial{0};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (what + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
