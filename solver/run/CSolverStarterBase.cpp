// The failure detail of the starter back ends.
#include "solver/run/CSolverStarterBase.h"

#include "solver/run/RemoteCommand.h"
#include "solver/run/SolverServerSettings.h"

#include "platform/CProcess.h"
#include "platform/CThread.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Keeps the words behind the last failure under one mutex, so that one thread can fail while
// another asks for the text, and reads a starter program's answers out of its log. A log is read
// whole and split into lines, and the first line with the wanted word decides. AwaitStarterAnswer
// covers the beginning of a run and ReportStarterEnd its end; both take the process as already
// started by the caller.
std::string CSolverStarterBase::GetErrorText(int code) const
{
    std::lock_guard lock(m_mutex);
    // Codes come in both signs, as a failed Finish returns its code negated; 5 and -5 give the
    // same text.
    return SolverServerErrorText(code < 0 ? -code : code, m_detail);
}

int CSolverStarterBase::Fail(int code, const std::string& detail)
{
    std::lock_guard lock(m_mutex);
    m_detail = detail;
    return code;
}

int CSolverStarterBase::RemoveFilesIn(const std::string& folder, const std::vector<CString>& names)
{
    for (const CString& name : names)
    {
        const std::filesystem::path file =
            std::filesystem::path(folder) / std::filesystem::path(name.str()).filename();
        // With an error code object, remove does not throw, and a file that is not there sets no
        // error.
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error)
            return Fail(kServerErrorTransfer, file.string() + ": " + error.message());
    }
    return 0;
}

std::string CSolverStarterBase::ReadStarterText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool CSolverStarterBase::FindStarterLine(const std::vector<std::string>& lines,
                                         const std::string& word, std::string& rest)
{
    for (const std::string& line : lines)
    {
        // The blank belongs to the match: for "end", the line "end 3" gives "3", while "ended 3"
        // is passed over.
        if (line.rfind(word + " ", 0) == 0)
        {
            rest = line.substr(word.size() + 1);
            return true;
        }
    }
    return false;
}

int CSolverStarterBase::StarterEndCode(const std::string& rest)
{
    int code = 0;
    const char* first = rest.data();
    const char* last = first + rest.size();
    // from_chars takes a minus but no plus, so "+7" is read from the 7 on.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, code);
    return error == std::errc() ? code : 0;
}

int CSolverStarterBase::AwaitStarterAnswer(CProcess& start, const std::string& log, int answerMs,
                                           int pollMs)
{
    // The starter says "started" once the solver runs, or why it could not start it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerMs);
    std::string rest;
    while (true)
    {
        // Asked before the log is read: a program that ends in between gets one more round, so its
        // last words are not missed.
        const bool running = start.IsRunning();
        const std::vector<std::string> lines = TextLines(ReadStarterText(log));
        if (FindStarterLine(lines, "started", rest))
            return 0;
        if (FindStarterLine(lines, "failed", rest) || !running ||
            std::chrono::steady_clock::now() > deadline)
        {
            if (start.IsRunning())
                (void)start.Terminate();
            (void)start.Wait();
            // Without a "failed" line the last line of the log serves as the reason, often the
            // outside program's own error.
            if (rest.empty())
                rest = lines.empty() ? "no answer from the starter" : lines.back();
            return Fail(rest.rfind("busy", 0) == 0 ? kServerErrorBusy : kServerErrorStart, rest);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

void CSolverStarterBase::ReportStarterEnd(CThread& thread, CProcess& start, const std::string& log,
                                          int pollMs, ISolverEvents* sink)
{
    while (!start.Wait(pollMs))
    {
        if (thread.IsStopRequested())
            return;
    }
    // The owner may have ended the program itself while stopping; such an end is not told to the
    // sink.
    if (thread.IsStopRequested())
        return;
    std::string rest;
    int code = 0;
    if (FindStarterLine(TextLines(ReadStarterText(log)), "end", rest))
        code = StarterEndCode(rest);
    if (sink)
        sink->OnSolverEvent(code);
}
