// CRnetcalcRun: the resistor-network solver program's work: its arguments ("-inp:<box list>",
// "-out:<result>", "-qtop:<top heat>", "-sr"), the box list read, the two resistances solved and
// written as "Rjb Rjc". A fault writes no result file and ends with a code other than 0.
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
    /// The top-heat value of the cooling; -1 when not given.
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
