// The local back end: the run folder as the task folder, the solver as a held process of this
// program, its watcher as the thread that tells the end.
#include "solver/run/CLocalSolverStarter.h"

#include "solver/run/SolverServerSettings.h"

#include "foundation/FileUtils.h"

#include "platform/CFileReplacement.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

/// Copies `source` over `target` through a new file beside it; nothing when both are one file.
bool CopyReplacing(const fs::path& source, const fs::path& target, std::error_code& error)
{
    if (fs::equivalent(source, target, error))
        return true;
    int code = 0;
    if (CopyFileReplacing(source.c_str(), target.c_str(), code))
    {
        error.clear();
        return true;
    }
    error.assign(code, std::generic_category());
    return false;
}
} // namespace

CLocalSolverStarter::CLocalSolverStarter(const CString& taskFolder) : m_folder(taskFolder)
{
    while (m_folder.GetLength() > 1 && (m_folder.Right(1) == "/" || m_folder.Right(1) == "\\"))
        m_folder = m_folder.Left(m_folder.GetLength() - 1);
}

CString CLocalSolverStarter::InFolder(const CString& name) const
{
    if (name.IsEmpty() || name.Left(1) == "/")
        return name;
    return m_folder + "/" + name;
}

int CLocalSolverStarter::Start(const CString& solverName, const CString& runList,
                               const CString& output, int /*flags*/, ISolverEvents* sink)
{
    if (m_run.IsRunning())
        return Fail(kServerErrorBusy, "a solver of this program runs in " + m_folder.str());
    // A run that ended before lets its monitor data go here, on the caller's thread.
    m_run.Release();

    TProcessStart start;
    start.program = solverName;
    start.arguments = m_options.arguments;
    start.environment = m_options.environment;
    start.workingFolder = m_folder + "/.";
    start.inputFile = InFolder(runList);
    start.outputFile = InFolder(output);
    start.appendOutput = true;
    start.errorToOutput = true;
    if (solverName.IsEmpty())
        return Fail(kServerErrorStart, "no solver program");
    if (!m_run.StartHeld(start))
        return Fail(kServerErrorStart, m_run.GetStartError().str());

    std::shared_ptr<CMonitorFeed> feed = m_options.held ? m_options.held() : nullptr;
    CLocalSolverRun::TEvents events;
    events.recordsStored = m_options.recordsStored;
    events.ended = [sink]
    {
        if (sink)
            sink->OnSolverEvent(0);
    };
    if (!m_run.Follow(m_folder + "/.", InFolder(m_options.monitorFile), std::move(feed),
                      std::move(events)))
    {
        // Without its watcher the run would never end: the solver does not run at all.
        (void)m_run.GetProcess().Terminate();
        return Fail(kServerErrorStart, "the run folder " + m_folder.str() + " cannot be followed");
    }
    // The priority holds from the solver's first instruction; a refusal leaves it as it is.
    (void)m_run.SetNiceValue(m_options.niceValue);
    (void)m_run.Resume();
    return 0;
}

int CLocalSolverStarter::Finish()
{
    m_run.Release();
    return 0;
}

int CLocalSolverStarter::GetServerName(CString& name)
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return Fail(kServerErrorNoAnswer, "this computer has no name");
    name = host;
    return 0;
}

int CLocalSolverStarter::PutFiles(const std::vector<CString>& localPaths)
{
    for (const CString& path : localPaths)
    {
        std::error_code error;
        if (!CopyReplacing(path.GetString(),
                           fs::path(m_folder.GetString()) / fs::path(path.GetString()).filename(),
                           error))
            return Fail(kServerErrorTransfer, path.str() + ": " + error.message());
    }
    return 0;
}

int CLocalSolverStarter::WriteTaskFile(const CString& name, const std::string& bytes)
{
    CFileReplacement file(InFolder(name).str());
    if (!file.IsOpen() || !file.Write(bytes) || !file.Commit())
        return Fail(kServerErrorTransfer, file.GetTarget() + ": " + file.GetCause());
    return 0;
}

int CLocalSolverStarter::RemoveTaskFiles(const std::vector<CString>& names)
{
    return RemoveFilesIn(m_folder.str(), names);
}

int CLocalSolverStarter::GetFiles(const std::vector<CString>& names, const CString& localFolder)
{
    for (const CString& name : names)
    {
        const fs::path source = fs::path(m_folder.GetString()) / name.GetString();
        std::error_code error;
        if (!CopyReplacing(source, fs::path(localFolder.GetString()) / name.GetString(), error))
            return Fail(kServerErrorTransfer, source.string() + ": " + error.message());
    }
    return 0;
}
