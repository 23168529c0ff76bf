// The local solver process and its watcher thread.
#include "app/CLocalSolverRun.h"

#include "solver/CMonitorData.h"
#include "solver/SolverMonitorFile.h"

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

void CLocalSolverRun::Release()
{
    m_thread.Join();
    m_watcher.Stop();
    m_feed.reset();
}

int CLocalSolverRun::ReadMonitorFile(const CString& path, CMonitorFeed* feed,
                                     std::atomic<int>* temperatureFlag)
{
    int stored = 0;
    const TSolverMonitorPass pass = ReadSolverMonitorRecords(
        path,
        [feed, &stored](const TSolverMonitorRecord& record)
        {
            if (!feed)
                return;
            const std::size_t count = record.values.size();
            if (feed->AddRecord(record.iteration, record.residuals.data(),
                                   count ? record.values.data() : nullptr,
                                   static_cast<int>(count)))
                ++stored;
        });
    if (temperatureFlag && pass.lastTemperatureFlag >= 0)
        *temperatureFlag = pass.lastTemperatureFlag;
    return stored;
}

void CLocalSolverRun::ReadOnce()
{
    if (ReadMonitorFile(m_monitorFile, m_feed.get(), &m_temperatureFlag) > 0 &&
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
