// The local-slot back end: the starter program as a local process in the slot's task folder;
// files are copied within this computer, each through a new name renamed over the old file.
#include "solver/run/CLocalSlotSolverStarter.h"

#include "solver/run/RemoteCommand.h"
#include "solver/run/SolverServerSettings.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

constexpr int kSlotStartAnswerMs = 30000;
constexpr int kSlotPollMs = 50;
/// The lock file the starter program holds while its solver runs.
constexpr const char* kSlotLockFile = "starter.lock";
constexpr const char* kSlotStartLog = "starter.log";

/// The slot number of "N": from 1 to `count`, else 0.
int ParseSlot(const std::string& text, int count)
{
    if (text.empty() || text.size() > 4 || text[0] == '0' ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int slot = std::atoi(text.c_str());
    return slot >= 1 && slot <= count ? slot : 0;
}

/// Copies `source` over `target` through a new file beside it.
bool CopySlotFile(const fs::path& source, const fs::path& target, std::string& why)
{
    fs::path part = target;
    part += ".part";
    std::error_code error;
    fs::copy_file(source, part, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(part, target, error);
    if (!error)
        return true;
    why = source.string() + ": " + error.message();
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
}

} // namespace

std::string CLocalSlotSolverStarter::GetSlotsFolder()
{
    const TSolverServerSettings settings = GetSolverServerSettings();
    if (!settings.localTaskFolder.IsEmpty())
        return settings.localTaskFolder.str();
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    return ((error ? fs::path("/tmp") : temp) /
            ("sorvik-slots-" + std::to_string(static_cast<long>(::getuid()))))
        .string();
}

int CLocalSlotSolverStarter::Create(const CString& slot, std::unique_ptr<ISolverStarter>& starter,
                                    std::string& reason)
{
    const TSolverServerSettings settings = GetSolverServerSettings();
    const int number = ParseSlot(slot.str(), GetLocalSlotCount(settings));
    if (number == 0)
    {
        reason = SolverServerErrorText(
            kServerErrorNoAnswer, "this computer has no slot \"" + slot.str() + "\" (slots 1 to " +
                                      std::to_string(GetLocalSlotCount(settings)) + ")");
        return kServerErrorNoAnswer;
    }
    std::unique_ptr<CLocalSlotSolverStarter> made(new CLocalSlotSolverStarter);
    const CString program = settings.localStarterProgram.IsEmpty() ? settings.starterProgram
                                                                   : settings.localStarterProgram;
    made->m_program = FindRemoteProgram(program).str();
    if (::access(made->m_program.c_str(), X_OK) != 0)
    {
        reason = SolverServerErrorText(kServerErrorNoStarter,
                                       made->m_program + ": " + std::strerror(errno));
        return kServerErrorNoStarter;
    }
    // The slots' folder is this user's alone: other users' programs must not reach the runs.
    const fs::path root = GetSlotsFolder();
    std::error_code error;
    fs::create_directories(root, error);
    if (!error)
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace, error);
    const fs::path folder = root / ("slot-" + std::to_string(number));
    if (!error)
        fs::create_directories(folder, error);
    if (error)
    {
        reason = SolverServerErrorText(kServerErrorNoAnswer, folder.string() + ": " + error.message());
        return kServerErrorNoAnswer;
    }
    made->m_folder = folder.string();
    made->m_threads = std::max(1, settings.solverThreads);
    starter = std::move(made);
    return 0;
}

CLocalSlotSolverStarter::~CLocalSlotSolverStarter()
{
    // The starter process goes on by itself; its solver ends with it or by its own end.
    m_watch.RequestStop();
    m_watch.Join();
}

int CLocalSlotSolverStarter::Start(const CString& solverName, const CString& runList,
                                   const CString& output, int flags, ISolverEvents* sink)
{
    if (m_start.IsRunning() || m_watch.IsRunning())
        return Fail(kServerErrorBusy, "a run of this slot is going on");
    m_watch.Join();
    m_startLog = m_folder + "/" + kSlotStartLog;
    TProcessStart start;
    start.program = m_program.c_str();
    start.arguments = {"start", solverName, runList, output, std::to_string(flags).c_str()};
    start.workingFolder = m_folder.c_str();
    start.inputFile = "/dev/null";
    start.outputFile = m_startLog.c_str();
    start.errorToOutput = true;
    // A slot's solver takes its share of the processors and does not spin while it waits.
    start.environment.emplace_back("OMP_NUM_THREADS", std::to_string(m_threads).c_str());
    if (!std::getenv("OMP_WAIT_POLICY"))
        start.environment.emplace_back("OMP_WAIT_POLICY", "PASSIVE");
    if (!m_start.Start(start))
        return Fail(kServerErrorStart, m_start.GetError().str());
    if (const int failed = AwaitStarterAnswer(m_start, m_startLog, kSlotStartAnswerMs, kSlotPollMs))
        return failed;
    m_sink = sink;
    if (!m_watch.Start([this](CThread& thread) { Watch(thread); }))
    {
        (void)m_start.Terminate();
        return Fail(kServerErrorStart, m_watch.GetFailure().str());
    }
    return 0;
}

void CLocalSlotSolverStarter::Watch(CThread& thread)
{
    ReportStarterEnd(thread, m_start, m_startLog, kSlotPollMs, m_sink);
}

int CLocalSlotSolverStarter::IsBusy()
{
    // The starter holds the lock for as long as its solver runs; a lock taken here for a
    // moment is given back at once.
    const std::string path = m_folder + "/" + kSlotLockFile;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Fail(kServerErrorBusy, path + ": " + std::strerror(errno));
        return 1;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    if (held)
        Fail(kServerErrorBusy, "another run holds " + m_folder);
    return held ? 1 : 0;
}

int CLocalSlotSolverStarter::Finish()
{
    m_watch.Join();
    // A start whose end was told has ended; one that still runs is ended with its solver,
    // which follows its starter.
    if (m_start.IsRunning())
    {
        (void)m_start.Terminate();
        (void)m_start.Wait();
    }
    return 0;
}

int CLocalSlotSolverStarter::GetServerName(CString& name)
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return Fail(kServerErrorNoAnswer, std::strerror(errno));
    name = host;
    return 0;
}

CString CLocalSlotSolverStarter::GetTaskFolder() const
{
    return m_folder.c_str();
}

int CLocalSlotSolverStarter::PutFiles(const std::vector<CString>& localPaths)
{
    for (const CString& path : localPaths)
    {
        const fs::path source(path.str());
        std::string why;
        if (!CopySlotFile(source, fs::path(m_folder) / source.filename(), why))
            return Fail(kServerErrorTransfer, why);
    }
    return 0;
}

int CLocalSlotSolverStarter::WriteTaskFile(const CString& name, const std::string& bytes)
{
    const fs::path target = fs::path(m_folder) / fs::path(name.str()).filename();
    fs::path part = target;
    part += ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
        {
            std::error_code ignored;
            fs::remove(part, ignored);
            return Fail(kServerErrorTransfer, part.string() + ": cannot be written");
        }
    }
    std::error_code error;
    fs::rename(part, target, error);
    if (error)
        return Fail(kServerErrorTransfer, target.string() + ": " + error.message());
    return 0;
}

int CLocalSlotSolverStarter::RemoveTaskFiles(const std::vector<CString>& names)
{
    return RemoveFilesIn(m_folder, names);
}

int CLocalSlotSolverStarter::GetFiles(const std::vector<CString>& names, const CString& localFolder)
{
    // Every file comes under a new name first; each takes its own name only once all of them
    // came, so that a failed fetch leaves the local folder as it was.
    std::vector<std::pair<fs::path, fs::path>> copied;
    std::string why;
    for (const CString& name : names)
    {
        const fs::path file = fs::path(name.str()).filename();
        const fs::path target = fs::path(localFolder.str()) / file;
        fs::path part = target;
        part += ".part";
        std::error_code error;
        fs::copy_file(fs::path(m_folder) / file, part, fs::copy_options::overwrite_existing,
                      error);
        if (error)
        {
            why = (fs::path(m_folder) / file).string() + ": " + error.message();
            std::error_code ignored;
            fs::remove(part, ignored);
            break;
        }
        copied.emplace_back(part, target);
    }
    std::error_code error;
    for (const auto& [part, target] : copied)
    {
        if (why.empty())
            fs::rename(part, target, error);
        if (!why.empty() || error)
        {
            if (why.empty())
                why = target.string() + ": " + error.message();
            std::error_code ignored;
            fs::remove(part, ignored);
        }
    }
    return why.empty() ? 0 : Fail(kServerErrorTransfer, why);
}
