// Starting the geometry processor and judging how it ended.
#include "grid/solverinput/TorvaneRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
/// The position after the last "/" or "\" of the path; 0 when there is none.
std::size_t NameStart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

/// A file for the processor's error output, removed again when the run is judged.
class CErrorFile
{
public:
    CErrorFile()
    {
        // With an error code the lookup reports a missing temporary folder here and does not
        // throw.
        std::error_code ec;
        std::string folder = std::filesystem::temp_directory_path(ec).string();
        if (ec || folder.empty())
            folder = "/tmp";
        std::string pattern = folder + "/torvane-XXXXXX";
        // mkstemp creates the file and overwrites the six X characters in place, so the pattern
        // holds the real name only after this call.
        const int fd = mkstemp(pattern.data());
        if (fd >= 0)
        {
            // Only the name is kept, as the process start takes a path. If no file could be
            // created, the path stays empty: nothing is removed later and the failure message
            // simply has no detail.
            close(fd);
            m_path = pattern;
        }
    }
    ~CErrorFile()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // file under the other.
    CErrorFile(const CErrorFile&) = delete;
    CErrorFile& operator=(const CErrorFile&) = delete;

    const std::string& GetPath() const { return m_path; }
    std::string FirstLine() const
    {
        // A file that cannot be opened, or is empty, leaves the line empty, which the caller takes
        // as no detail.
        std::ifstream in(m_path);
        std::string line;
        std::getline(in, line);
        return line;
    }

private:
    std::string m_path;
};
} // namespace

TProcessStart MakeTorvaneStart(const std::string& programFolder, const std::string& elementsPath)
{
    const std::size_t nameStart = NameStart(elementsPath);
    // For "out/case.elm" the name starts at 4, the base becomes "case", and the arguments are
    // case.grd, case.elm and case.grh. The extension is cut by length alone, so its letters are
    // not checked.
    std::string base = elementsPath.substr(nameStart);
    // The base name is the file name less its extension of three letters and the dot.
    base = base.size() > 4 ? base.substr(0, base.size() - 4) : std::string();
    TProcessStart start;
    start.program = (programFolder + "Torvane").c_str();
    for (const char* extension : {".grd", ".elm", ".grh"})
        start.arguments.push_back((base + extension).c_str());
    // The arguments carry no folder, so they are found only relative to this one; for
    // "out/case.elm" it is "out". A bare file name leaves the working folder unset.
    if (nameStart > 0)
        start.workingFolder = elementsPath.substr(0, nameStart - 1).c_str();
    return start;
}

bool RunTorvane(const std::string& programFolder, const std::string& elementsPath,
                std::string& message)
{
    TProcessStart start = MakeTorvaneStart(programFolder, elementsPath);
    const std::string program = start.program.GetString();
    // Declared before the process, so the file outlives it and is deleted on every return path,
    // after the message has been put together.
    CErrorFile errors;
    start.errorFile = errors.GetPath().c_str();
    CProcess process;
    if (!process.Start(start))
    {
        message = "The geometry processor \"" + program + "\" could not be started (" +
                  process.GetError().GetString() + ").";
        return false;
    }
    if (!process.Wait())
    {
        message = "The geometry processor \"" + program + "\" could not be waited for.";
        return false;
    }
    // The exit code counts only for a process that exited by itself; one ended by a signal is a
    // failure whatever the code says.
    if (process.GetState() == CProcess::EState::Exited && process.GetExitCode() == 0)
        return true;
    message = "The geometry processor \"" + program + "\" failed";
    if (process.GetState() == CProcess::EState::Exited)
        message += " with exit code " + std::to_string(process.GetExitCode());
    else
        message += " (ended by signal " + std::to_string(process.GetTermSignal()) + ")";
    // Read only after the wait, when the processor has finished writing its errors.
    const std::string line = errors.FirstLine();
    message += line.empty() ? "." : ": " + line;
    return false;
}
