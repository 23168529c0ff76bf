// Every program of the build, started from a shell as a user would: "--help" says how to use it
// and ends well, with no display and nothing on standard input; an option it does not know is
// named in the error, and the program ends with a failure.
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

TEST(ProgramUsageTest, EveryProgramSaysHowToUseItAndNamesWhatIsWrong)
{
    const TempFolder testFolder("program-usage");
    const fs::path home = testFolder.Path();
    const struct
    {
        const char* program;
        const char* usage;
        const char* unknown;
        int unknownExit;
        const char* says;
    } cases[] = {
        {"sorvik", "Usage: sorvik", "--frobnicate", 2, "unknown option '--frobnicate'"},
        {"quenvale", "Usage: quenvale", "--frobnicate", 2, "unknown option '--frobnicate'"},
        {"Solver", "Usage: Solver", "--frobnicate", 3, "unknown option '--frobnicate'"},
        {"Solver8", "Usage: Solver8", "--frobnicate", 3, "unknown option '--frobnicate'"},
        {"Solver", "Usage: Solver", "-pXYZ", 3, "'-pXYZ' names no process"},
        {"Torvane", "Usage: Torvane", "grid.grd", 2, "three file names are needed, 1 given"},
        {"solver-starter", "Usage: solver-starter", "run", 2, "unknown command \"run\""},
        {"solver-starter", "Usage: solver-starter", "busy now", 2, "\"busy\" takes no arguments"},
        {"rnetcalc", "Usage: rnetcalc", "--frobnicate", 2, "unknown argument \"--frobnicate\""},
        {"mardune", "Usage: mardune", "--frobnicate", 2, "unknown option '--frobnicate'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.program) + " " + c.unknown);
        const std::string program = (fs::path(SORVIK_PROGRAM_FOLDER) / c.program).string();
        const TRun help = RunProgram(program.c_str(), {"--help"}, nullptr, home, home);
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_EQ(help.out.rfind(c.usage, 0), 0u) << help.out << help.err;
        EXPECT_NE(help.out.find("--help"), std::string::npos) << help.out;

        std::vector<std::string> arguments;
        for (std::size_t start = 0; start <= std::string(c.unknown).size();)
        {
            const std::string all = c.unknown;
            const std::size_t blank = std::min(all.find(' ', start), all.size());
            arguments.push_back(all.substr(start, blank - start));
            start = blank + 1;
        }
        const TRun wrong = RunProgram(program.c_str(), arguments, nullptr, home, home);
        EXPECT_EQ(wrong.exitCode, c.unknownExit) << wrong.out << wrong.err;
        EXPECT_NE((wrong.out + wrong.err).find(c.says), std::string::npos)
            << wrong.out << wrong.err;
    }
    fs::remove_all(home);
}

} // namespace
