// What the application object's tests share: start-up options that keep every test apart
// (its own shared block, temporary parent and profile folder, no change of the current
// folder), and the command-state probe.
#pragma once

#include "app/CAppObj.h"

#include "tests/common/CommonTestSupport.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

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
