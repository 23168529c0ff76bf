// CFolderWatcher: tells a waiting thread that something in one folder changed (a file made,
// written, deleted or moved; not in subfolders). Where the system cannot watch the folder, the
// waits simply time out, and the caller falls back to polling at its time-out.
#pragma once

#include "platform/CString.h"
#include "platform/WaitTimeout.h"

#include <condition_variable>
#include <mutex>

class CFolderWatcher
{
public:
    enum class EWaitResult
    {
        Changed,
        Timeout,
        Stopped,
    };

    CFolderWatcher();
    ~CFolderWatcher();
    CFolderWatcher(const CFolderWatcher&) = delete;
    CFolderWatcher& operator=(const CFolderWatcher&) = delete;

    /// Starts watching the folder and clears an earlier Stop. False (GetError tells why) when
    /// the folder cannot be watched; Wait then only times out or reports the stop.
    [[nodiscard]] bool Start(const CString& folder);
    /// True while changes are reported (a started watch whose folder still exists).
    bool IsWatching() const;
    /// Waits for a change, the time-out or Stop. All changes that came since the last wait
    /// count as one. After Stop every wait returns Stopped at once.
    EWaitResult Wait(int timeoutMs = INFINITE);
    /// Ends current and later waits; may be called from any thread.
    void Stop();
    const CString& GetError() const { return m_error; }

private:
    void Close();
    bool DrainChanges();

    int m_notify = -1; // inotify descriptor while watching
    int m_wake;        // eventfd that Stop signals (-1 when none could be made)
    CString m_error;
    std::mutex m_mutex;
    std::condition_variable m_stopChanged;
    bool m_stopped = false;
};
