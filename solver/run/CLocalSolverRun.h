// CLocalSolverRun: one solver process started on this computer and the thread that follows
// it. The thread waits for changes of the run folder (polling every 500 ms where changes
// cannot be watched), reads the monitor file into the monitor data it was given, and when the
// process has ended reads the file a last time and says so. It feeds the data through a shared
// handle, so a new project during the run frees nothing under the thread.
#pragma once

#include "platform/CFolderWatcher.h"
#include "platform/CProcess.h"
#include "platform/CString.h"
#include "platform/CThread.h"

#include <atomic>
#include <functional>
#include <memory>

class CMonitorFeed;

class CLocalSolverRun
{
public:
    /// What the thread tells, from its own thread.
    struct TEvents
    {
        /// At least one record was stored by the last reading.
        std::function<void()> recordsStored;
        /// The process has ended and its last records were read.
        std::function<void()> ended;
    };

    CLocalSolverRun() = default;
    /// Stops following the run (the process goes on by itself) and joins the thread.
    ~CLocalSolverRun();
    CLocalSolverRun(const CLocalSolverRun&) = delete;
    CLocalSolverRun& operator=(const CLocalSolverRun&) = delete;

    /// Starts the program held; false (the process untouched) when it cannot be started.
    [[nodiscard]] bool StartHeld(const TProcessStart& start);
    /// Starts following: the folder is watched and the thread runs. Null `feed` reads the
    /// file and drops the records.
    [[nodiscard]] bool Follow(const CString& runFolder, const CString& monitorFile,
                              std::shared_ptr<CMonitorFeed> feed, TEvents events);
    /// Lets the held program run.
    [[nodiscard]] bool Resume() { return m_process.Resume(); }

    /// True from the start until the thread has seen the process end.
    bool IsRunning() const { return m_running.load(); }
    CProcess& GetProcess() { return m_process; }
    const CString& GetStartError() const { return m_process.GetError(); }
    /// The solver's temperature-equation state from the newest record (0 before any).
    int GetTemperatureFlag() const { return m_temperatureFlag.load(); }
    /// The state the solver was asked to take; its next record confirms or corrects it.
    void SetTemperatureFlag(int flag) { m_temperatureFlag = flag != 0 ? 1 : 0; }
    /// Gives every thread of the running process the nice value; false when the system
    /// refused it for any thread (those before it may have it already, the others not).
    [[nodiscard]] bool SetNiceValue(int nice);
    /// Joins the ended thread and lets the monitor data go.
    void Release();

    /// Reads the monitor file once into the monitor data; the number of records stored.
    /// `temperatureFlag` takes the state of the newest record beyond the `seenRecords` first
    /// ones (all when null), which then counts the file's records. Also used for a run
    /// followed elsewhere.
    static int ReadMonitorFile(const CString& path, CMonitorFeed* feed,
                               std::atomic<int>* temperatureFlag, int* seenRecords = nullptr);

private:
    void Watch(CThread& thread);
    void ReadOnce();

    CProcess m_process;
    CThread m_thread;
    CFolderWatcher m_watcher;
    CString m_monitorFile;
    std::shared_ptr<CMonitorFeed> m_feed;
    TEvents m_events;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_temperatureFlag{0};
    /// The records of the monitor file read so far (on the thread only).
    int m_seenRecords = 0;
};
