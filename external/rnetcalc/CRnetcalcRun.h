// CRnetcalcRun: the resistor-network solver program's work: its arguments ("-inp:<box list>",
// "-out:<result>", "-qtop:<top heat>", "-sr"), the box list read, the two resistances solved and
// written as "Rjb Rjc" (through a temporary file renamed over the result). "-qtop:q" holds both
// faces with q percent (1 to 99) of the heat leaving through the top; without it each face is
// held in turn (see CPackageConduction). "-sr" is taken and logged: the side resistance is not
// part of the result. A fault writes no result file and ends with a code other than 0, its
// reason (for a damaged box list, the line) in the log.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rnetcalc
{

struct TRnetcalcOptions
{
    std::string input;
    std::string output;
    /// The percentage of the heat that leaves through the top; -1 when not given.
    int topHeat = -1;
    /// "-sr": the side resistance is asked for.
    bool sideResistance = false;
};

class CRnetcalcRun
{
public:
    enum EExit
    {
        kSuccess = 0,
        kBadArguments = 2,
        kBadInput = 3,
        kNoSolution = 4,
        kCannotWrite = 5,
    };

    /// What "--help" shows.
    static constexpr const char* kUsage =
        "Usage: rnetcalc -inp:<box list> -out:<result> [-qtop:<percent>] [-sr]\n"
        "Solves the junction resistances of a package's box list and writes \"Rjb Rjc\".\n"
        "  -qtop:<percent>  both faces held, that share of the heat (1-99) through the top\n"
        "  -sr              the side resistance is asked for (logged only)\n"
        "  --help           shows this text\n";

    /// Reads the arguments (each its own, so that paths may hold blanks). False with `error`
    /// for an unknown or repeated one, or when the input or output is missing.
    [[nodiscard]] static bool ParseArguments(const std::vector<std::string>& arguments,
                                             TRnetcalcOptions& options, std::string& error);
    /// The whole run, its log lines into `log`; returns the program's exit code.
    static int Run(const std::vector<std::string>& arguments, std::ostream& log);
    /// The result file's text: R junction-board, then R junction-case, to the last digit.
    static std::string FormatResult(double junctionBoard, double junctionCase);
};

} // namespace rnetcalc
