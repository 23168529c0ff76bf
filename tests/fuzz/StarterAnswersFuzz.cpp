// Fuzz target: the solver starter's answers as the modeller reads them from its log ("started",
// "failed ...", "end <code>"), and the starter's own reading of the solver's console output
// (the last status line of its tail, and the end code told from it).
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/TempFolder.h"

#include "external/solver-starter/SolverStarter.h"
#include "solver/run/CSolverStarterBase.h"
#include "solver/run/RemoteCommand.h"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = TextLines(text);
    for (const char* word : {"started", "failed", "end"})
    {
        std::string rest;
        if (!CSolverStarterBase::FindStarterLine(lines, word, rest))
            continue;
        if (text.find(std::string(word) + " " + rest) == std::string::npos)
            std::abort();
        (void)CSolverStarterBase::StarterEndCode(rest);
    }

    static const TempFolder folder("fuzz-starter-answers");
    static const std::filesystem::path output = folder.Path() / "answers.out";
    fuzz::WriteInputFile(output, data, size);
    const std::string status = solver_starter::LastStatusLine(output.string());
    if (status.find_first_of("\r\n\x1a") != std::string::npos ||
        (!status.empty() && (status.front() == ' ' || status.back() == ' ')))
        std::abort();
    const long long runTimeMs = size > 0 ? static_cast<long long>(data[0]) << 40 : 0;
    const int code = solver_starter::EndCode(status, runTimeMs);
    if (code < 0)
        std::abort();
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    return 0;
}
