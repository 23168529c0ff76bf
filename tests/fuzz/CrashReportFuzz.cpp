// Fuzz target: a crash report read back at the next start, and its readable form.
#include "tests/fuzz/FuzzSupport.h"

#include "common/CrashReportFile.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto report = ParseCrashReport(text, error))
    {
        // Every frame named, so the readable form walks its whole line.
        const std::vector<TResolvedFrame> resolved(report->frames.size(),
                                                   TResolvedFrame{"f()", "/src/f.cpp", 1});
        (void)FormatReadableCrashReport(*report, resolved);
    }
    return 0;
}
