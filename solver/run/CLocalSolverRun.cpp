// The local solver process and its watcher thread.
#include "solver/run/CLocalSolverRun.h"

#include "solver/run/CMonitorData.h"
#include "solver/run/SolverMonitorFile.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
/// The poll of the watcher: how long it waits for a change before it looks again.
constexpr int kWatchPollMs = 500;
} // namespace

CLocalSolverRun::~CLocalSolverRun()
{
    m_thread.RequestStop();
    m_watcher.Stop();
    m_thread.Join();
}

bool CLocalSolverRun::StartHeld(const TProcessStart& start)
{
    TProcessStart held = start;
    held.suspended = true;
    return m_process.Start(held);
}

bool CLocalSolverRun::Follow(const CString& runFolder, const CString& monitorFile,
                             std::shared_ptr<CMonitorFeed> feed, TEvents events)
{
    m_monitorFile = monitorFile;
    m_feed = std::move(feed);
    m_events = std::move(events);
    m_temperatureFlag = 0;
    m_seenRecords = 0;
    // Watched before the thread runs, so that no change made after the start is missed;
    // without a watch the thread polls.
    (void)m_watcher.Start(runFolder);
    m_running = true;
    if (!m_thread.Start([this](CThread& thread) { Watch(thread); }))
    {
        m_running = false;
        m_watcher.Stop();
        return false;
    }
    return true;
}

bool CLocalSolverRun::SetNiceValue(int nice)
{
    const pid_t pid = m_process.GetProcessId();
    if (pid <= 0 || !m_process.IsRunning())
        return false;
    // The nice value belongs to each thread: the solver's worker threads have theirs too.
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    if (error)
        return ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice) == 0;
    bool all = true;
    for (const std::filesystem::directory_entry& task : tasks)
    {
        const id_t id =
            static_cast<id_t>(std::strtoul(task.path().filename().c_str(), nullptr, 10));
        if (id == 0)
            continue;
        // A thread that ended meanwhile needs nothing.
        if (::setpriority(PRIO_PROCESS, id, nice) != 0 && errno != ESRCH)
            all = false;
    }
    return all;
}

void CLocalSolverRun::Release()
{
    m_thread.Join();
    m_watcher.Stop();
    m_feed.reset();
}

int CLocalSolverRun::ReadMonitorFile(const CString& path, CMonitorFeed* feed,
                                     std::atomic<int>* temperatureFlag, int* seenRecords)
{
    int stored = 0;
    int index = 0;
    int newFlag = -1;
    const int seen = seenRecords ? *seenRecords : 0;
    (void)ReadSolverMonitorRecords(
        path,
        [feed, &stored, &index, &newFlag, seen](const TSolverMonitorRecord& record)
        {
            // The file is read whole each time: only a record not seen before tells the
            // solver's state, so that an old one does not undo a switch asked for since.
            if (++index > seen)
                newFlag = record.temperatureFlag != 0 ? 1 : 0;
            if (!feed)
                return;
            const std::size_t count = record.values.size();
            if (feed->AddRecord(record.iteration, record.residuals.data(),
                                count ? record.values.data() : nullptr, static_cast<int>(count)))
                ++stored;
        });
    if (seenRecords)
        *seenRecords = std::max(seen, index);
    if (temperatureFlag && newFlag >= 0)
        *temperatureFlag = newFlag;
    return stored;
}

void CLocalSolverRun::ReadOnce()
{
    if (ReadMonitorFile(m_monitorFile, m_feed.get(), &m_temperatureFlag, &m_seenRecords) > 0 &&
        m_events.recordsStored)
        m_events.recordsStored();
}

void CLocalSolverRun::Watch(CThread& thread)
{
    ReadOnce();
    bool stopped = false;
    // The process object says when the solver ended: it alone collects the process.
    while (m_process.IsRunning())
    {
        if (m_watcher.Wait(kWatchPollMs) == CFolderWatcher::EWaitResult::Stopped ||
            thread.IsStopRequested())
        {
            stopped = true;
            break;
        }
        ReadOnce();
    }
    if (stopped)
        return;
    // What the solver wrote between the last change seen and its end.
    ReadOnce();
    m_running = false;
    if (m_events.ended)
        m_events.ended();
}
