// tarrow-step: the STEP conversion in a process of its own, so that a file the modelling kernel
// cannot cope with ends this program and never the modeller.
//
//   tarrow-step STEP-FILE STL-PATH
//
// Each part of the file is meshed into "STL-PATH.part", which is then renamed to
// "STL-PATH.ready"; the program goes on only once the caller has taken that file away (renamed
// or removed it), so at most one part waits on disk. It also stops when its caller is gone.
// Exit codes: 0 converted, 1 not converted, 3 the file could not be read, 4 wrong arguments.
#include "external/tarrow/TarrowEntries.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

TARROW_API int Tarrow(const char* stepPath, const char* stlPath, TarrowPartCallback onPart,
                      TarrowCancelCallback cancel, void* context, int* cell);

namespace
{
constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUnreadable = 3;
constexpr int kExitUsage = 4;

struct TStepChild
{
    std::string working;
    std::string ready;
    pid_t parent = 0;
    bool handedOver = true;
};

bool ParentGone(const TStepChild& child)
{
    return getppid() != child.parent;
}

/// A part is complete: hand it over and wait until it has been taken.
void HandOverPart(void* context)
{
    auto& child = *static_cast<TStepChild*>(context);
    std::error_code error;
    std::filesystem::rename(child.working, child.ready, error);
    if (error)
    {
        child.handedOver = false;
        return;
    }
    while (std::filesystem::exists(child.ready, error) && !ParentGone(child))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

int StopWhenOrphaned(void* context)
{
    const auto& child = *static_cast<const TStepChild*>(context);
    return !child.handedOver || ParentGone(child) ? 1 : 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: tarrow-step STEP-FILE STL-PATH\n");
        return kExitUsage;
    }
    TStepChild child;
    child.working = std::string(argv[2]) + ".part";
    child.ready = std::string(argv[2]) + ".ready";
    child.parent = getppid();
    int cell = 0;
    const int result =
        Tarrow(argv[1], child.working.c_str(), &HandOverPart, &StopWhenOrphaned, &child, &cell);
    std::error_code error;
    std::filesystem::remove(child.working, error);
    if (result == kTarrowUnreadable)
        return kExitUnreadable;
    if (result == kTarrowFailed || result == kTarrowCancelled || !child.handedOver)
        return kExitFailed;
    return kExitConverted;
}
