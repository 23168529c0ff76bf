// The resistor-network solver's run from its arguments to its result file.
#include "external/rnetcalc/CRnetcalcRun.h"

#include "external/rnetcalc/CBoxListReader.h"
#include "external/rnetcalc/CPackageConduction.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rnetcalc
{
namespace
{
// `rest` is set only on a match and is empty when nothing follows the prefix, which the caller
// refuses. A text shorter than the prefix just does not match.
bool StartsWith(const std::string& s, const char* prefix, std::string& rest)
{
    const std::string p(prefix);
    if (s.compare(0, p.size(), p) != 0)
        return false;
    rest = s.substr(p.size());
    return true;
}

/// Writes the text to a temporary name beside the path and renames it over the path.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& error)
{
    // The temporary file lies in the same directory, so the rename stays within one file system
    // and a reader finds the whole new file or none of it.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings out write errors that the destructor would swallow. A
        // failed open is caught by the same test.
        out.flush();
        if (!out)
        {
            error = "\"" + path + "\" cannot be written";
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The stream was closed at the end of the block above, which Windows needs before a rename.
    // The error_code form reports failure without throwing.
    std::filesystem::rename(temporary, path, ec);
    if (ec)
    {
        error = "\"" + path + "\" cannot be written: " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace

// Arguments may come in any order, so the two required ones are checked after the loop. A repeated
// path or top-heat share is refused rather than letting the last one win.
bool CRnetcalcRun::ParseArguments(const std::vector<std::string>& arguments,
                                  TRnetcalcOptions& options, std::string& error)
{
    options = TRnetcalcOptions();
    bool haveInput = false, haveOutput = false, haveTop = false;
    for (const std::string& argument : arguments)
    {
        std::string rest;
        if (StartsWith(argument, "-inp:", rest))
        {
            if (haveInput || rest.empty())
            {
                error = "\"" + argument + "\": one input path is needed";
                return false;
            }
            options.input = rest;
            haveInput = true;
        }
        else if (StartsWith(argument, "-out:", rest))
        {
            if (haveOutput || rest.empty())
            {
                error = "\"" + argument + "\": one output path is needed";
                return false;
            }
            options.output = rest;
            haveOutput = true;
        }
        else if (StartsWith(argument, "-qtop:", rest))
        {
            int value = 0;
            // The whole value has to be a number: "-qtop:30" gives 30, while "-qtop:", "-qtop:30%"
            // and "-qtop:100" are refused.
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
            if (haveTop || ec != std::errc() || end != rest.data() + rest.size() || value < 1 ||
                value > 99)
            {
                error = "\"" + argument + "\" is no top-heat share (1 to 99 percent)";
                return false;
            }
            options.topHeat = value;
            haveTop = true;
        }
        else if (argument == "-sr")
        {
            options.sideResistance = true;
        }
        else
        {
            error = "unknown argument \"" + argument + "\"";
            return false;
        }
    }
    if (!haveInput || !haveOutput)
    {
        error = "the input and the output are needed\n" + std::string(kUsage);
        return false;
    }
    return true;
}

std::string CRnetcalcRun::FormatResult(double junctionBoard, double junctionCase)
{
    // 17 significant digits carry a double through text unchanged. A value takes at most 24
    // characters, so two of them with a space, the line end and the closing zero need 51 of the
    // 64.
    char text[64];
    std::snprintf(text, sizeof text, "%.17g %.17g\n", junctionBoard, junctionCase);
    return text;
}

// The stages run in a fixed order: arguments, reading, grid, solve, writing. The first that fails
// logs its error and ends the run with its exit code; reading and grid share kBadInput.
int CRnetcalcRun::Run(const std::vector<std::string>& arguments, std::ostream& log)
{
    if (arguments.size() == 1 && arguments[0] == "--help")
    {
        log << kUsage;
        return kSuccess;
    }
    TRnetcalcOptions options;
    std::string error;
    if (!ParseArguments(arguments, options, error))
    {
        log << "rnetcalc: " << error << '\n';
        return kBadArguments;
    }
    // No result of an earlier run may stand for this one's.
    std::error_code ec;
    // std::filesystem::remove does not count a missing file as an error, so a first run passes
    // here like a later one.
    std::filesystem::remove(options.output, ec);
    log << "rnetcalc: input \"" << options.input << "\", output \"" << options.output << "\"\n";
    if (options.topHeat >= 0)
        log << "rnetcalc: top-heat value " << options.topHeat
            << " (both faces held, that percentage of the heat through the top)\n";
    else
        log << "rnetcalc: no top-heat value (one face held at a time)\n";
    log << "rnetcalc: side resistance " << (options.sideResistance ? "asked for" : "not asked for")
        << '\n';

    std::vector<TPackageBox> boxes;
    if (!CBoxListReader::ReadFile(options.input, boxes, error))
    {
        log << "rnetcalc: " << error << '\n';
        return kBadInput;
    }
    CPackageConduction conduction;
    if (!conduction.Build(boxes, error))
    {
        log << "rnetcalc: " << error << '\n';
        return kBadInput;
    }
    // The reference points into `conduction`, so it holds only as long as that object does.
    const solver::TBlockModel& model = conduction.GetModel();
    log << "rnetcalc: " << boxes.size() << " boxes on a grid of " << model.Cells(0) << " x "
        << model.Cells(1) << " x " << model.Cells(2) << " cells\n";
    TJunctionResistances result;
    if (!conduction.Solve(result, error, options.topHeat))
    {
        log << "rnetcalc: " << error << '\n';
        return kNoSolution;
    }
    log << "rnetcalc: Rjb " << result.junctionBoard << " K/W, Rjc " << result.junctionCase
        << " K/W\n";
    // The board value comes first in the file, then the case value, both with 17 digits; the log
    // line above uses the stream's own precision.
    if (!WriteAtomically(options.output, FormatResult(result.junctionBoard, result.junctionCase),
                         error))
    {
        log << "rnetcalc: " << error << '\n';
        return kCannotWrite;
    }
    return kSuccess;
}

} // namespace rnetcalc
