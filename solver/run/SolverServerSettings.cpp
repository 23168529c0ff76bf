// The remote back ends' settings, guarded for the probe threads that read them.
#include "solver/run/SolverServerSettings.h"

#include "platform/CProfileStore.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace
{
// Guards `s_settings`, which is touched only by the getter and setter below.
std::mutex s_mutex;
TSolverServerSettings s_settings;
} // namespace

TSolverServerSettings GetSolverServerSettings()
{
    std::lock_guard lock(s_mutex);
    // The copy is made before the lock is released, so a caller works on a whole snapshot that a
    // later change does not reach.
    return s_settings;
}

void SetSolverServerSettings(const TSolverServerSettings& settings)
{
    std::lock_guard lock(s_mutex);
    s_settings = settings;
}

CString GetSshConfigPath(const TSolverServerSettings& settings)
{
    if (!settings.sshConfig.IsEmpty())
        return settings.sshConfig;
    // Without HOME the path becomes "/.ssh/config" at the root, as constructing a string from a
    // null pointer is not allowed.
    const char* home = std::getenv("HOME");
    return (std::string(home ? home : "") + "/.ssh/config").c_str();
}

int GetLocalSlotCount(const TSolverServerSettings& settings)
{
    // A count of 0 or more is the user's own choice, and 0 stays 0; a negative one means the count
    // is worked out from the processors.
    if (settings.localSlots >= 0)
        return std::min(settings.localSlots, kMaxLocalSlots);
    // hardware_concurrency may give 0 when it cannot tell. The outer max then still offers one
    // slot, and the inner one prevents a division by zero. 16 processors with 4 threads a run give
    // 4 slots; 6 give 1.
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, processors / std::max(1, settings.solverThreads));
}

std::string SolverServerErrorText(int code, const std::string& detail)
{
    std::string text;
    switch (code)
    {
    case kServerErrorUnknownKind:
        text = "The server name must be \"ssh:HOST\", \"slurm:NODE\" or \"local:N\".";
        break;
    case kServerErrorNoAnswer:
        text = "The server does not answer.";
        break;
    case kServerErrorNoStarter:
        text = "The server has no solver starter.";
        break;
    case kServerErrorBusy:
        text = "The server is busy with another run.";
        break;
    case kServerErrorTransfer:
        text = "Files could not be copied to or from the server.";
        break;
    case kServerErrorStart:
        text = "The solver could not be started on the server.";
        break;
    case kServerErrorFinish:
        text = "The end of the run could not be tidied up on the server.";
        break;
    default:
        // A code without a text of its own still shows its number.
        text = "Error " + std::to_string(code) + ".";
        break;
    }
    // The detail goes on a second line, and without one no line end is left hanging.
    return detail.empty() ? text : text + "\n" + detail;
}

TSolverServerSettings ReadSolverServerSettings(const CProfileStore& store)
{
    constexpr const char* kSection = "Solver Servers";
    TSolverServerSettings settings;
    // Each text is read with the value already in `settings` as its fallback, so a missing entry
    // keeps the struct's default.
    settings.sshConfig = store.GetProfileString(kSection, "SshConfig", settings.sshConfig);
    settings.starterProgram =
        store.GetProfileString(kSection, "StarterProgram", settings.starterProgram);
    settings.slurmSharedFolder =
        store.GetProfileString(kSection, "SlurmSharedFolder", settings.slurmSharedFolder);
    // A number, or a text of one; 0 offers no slot; anything else keeps the default.
    auto slots = static_cast<int>(store.GetProfileInt(kSection, "LocalSlots", kDefaultLocalSlots));
    // The default may mean a missing entry or one stored as text, so the entry is read again as a
    // string. At most three digits are taken, which keeps atoi within 999 and refuses signs and
    // blanks: "12" gives 12, "-1" changes nothing.
    if (slots == kDefaultLocalSlots)
    {
        const std::string text = store.GetProfileString(kSection, "LocalSlots", "").str();
        if (!text.empty() && text.size() <= 3 &&
            text.find_first_not_of("0123456789") == std::string::npos)
            slots = std::atoi(text.c_str());
    }
    // A number out of range falls back to the default here, whereas GetLocalSlotCount cuts one
    // that is too large down to the maximum.
    settings.localSlots = slots >= 0 && slots <= kMaxLocalSlots ? slots : kDefaultLocalSlots;
    return settings;
}
