// CSolverStarterBase: what every starter back end shares, local or remote: the failure detail
// behind the last failure code (the outside program's own words), which the user sees with the
// code's text; and the starter program's answers in its log, which the back ends that run it
// (through ssh or on this computer) read alike.
#pragma once

#include "solver/run/ISolverStarter.h"

#include <mutex>
#include <string>
#include <vector>

class CProcess;
class CThread;

class CSolverStarterBase : public ISolverStarter
{
public:
    std::string GetErrorText(int code) const override;

    /// The rest of the first line that starts with `word` and a blank.
    static bool FindStarterLine(const std::vector<std::string>& lines, const std::string& word,
                                std::string& rest);
    /// The end code the starter wrote after "end ": its leading decimal number; 0 when there is
    /// none or it does not fit an int.
    static int StarterEndCode(const std::string& rest);

protected:
    /// Remembers `detail` for GetErrorText and returns `code`.
    int Fail(int code, const std::string& detail);

    /// Waits for the starter program's first answer in `log`: 0 once it says "started"; the
    /// busy or start failure code (with its words) when it says "failed", ends, or says nothing
    /// within `answerMs`, the program then stopped.
    int AwaitStarterAnswer(CProcess& start, const std::string& log, int answerMs, int pollMs);
    /// Waits for the starter program to end (returning early when `thread` is asked to stop)
    /// and tells `sink` the end code it wrote in `log` (0 when it wrote none).
    static void ReportStarterEnd(CThread& thread, CProcess& start, const std::string& log,
                                 int pollMs, ISolverEvents* sink);
    /// The text of a file, empty when it cannot be read.
    static std::string ReadStarterText(const std::string& path);
    /// RemoveTaskFiles for a task folder this computer reaches as a folder of its own.
    int RemoveFilesIn(const std::string& folder, const std::vector<CString>& names);

private:
    mutable std::mutex m_mutex; // the watch thread fails too
    std::string m_detail;
};
