// What the application object's tests share: start-up options that keep every test apart
// (its own shared block, temporary parent and profile folder, no change of the current
// folder), and the command-state probe.
#pragma once

#include "app/CAppObj.h"

#include "tests/platform/window/CProbeCmdUI.h"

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

/// Bytes of no file format, the same every run: what a file damaged beyond repair holds.
inline std::string NoiseBytes(std::size_t size)
{
    std::string noise(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    return noise;
}

/// Options for a headless start inside `folder`.
inline TAppObjOptions TestAppOptions(const std::filesystem::path& folder)
{
    TAppObjOptions options;
    options.sharedBlockName =
        FormatString("SorvikAppTest-%d-%s", static_cast<int>(getpid()), folder.filename().c_str());
    options.tempParent = folder.c_str();
    options.configFolder = folder / "config";
    options.changeToDocumentsFolder = false;
    options.countRunningCopies = [] { return std::optional<int>(); };
    // No update server: start-up asks nobody.
    options.updateServer = TUpdateServer{CString(), CString()};
    // Crash reports of the test's own, and no handlers in the test program.
    options.crashDataFolder = folder / "data";
    options.installCrashHandlers = false;
    return options;
}
