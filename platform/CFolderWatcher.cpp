// Folder watching with inotify; the waits poll the inotify descriptor together with an eventfd
// by which another thread stops them.
#include "platform/CFolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace
{
// Start puts an inotify watch on one folder, Wait sleeps until a descriptor turns readable, and
// DrainChanges empties the event queue so that a burst gives a single Changed. Stop leaves two
// marks: m_stopped, set under the mutex and read by every wait, and the eventfd's count, which
// wakes a wait already inside poll. Both marks last until the next Start clears them.
constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                              IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                              IN_ONLYDIR;

CString ErrorText(int error)
{
    return CString(std::generic_category().message(error));
}
} // namespace

CFolderWatcher::CFolderWatcher() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CFolderWatcher::~CFolderWatcher()
{
    Close();
    if (m_wake >= 0)
        close(m_wake);
}

void CFolderWatcher::Close()
{
    if (m_notify >= 0)
        close(m_notify);
    m_notify = -1;
}

bool CFolderWatcher::Start(const CString& folder)
{
    Close();
    m_error.Empty();
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = false;
    }
    uint64_t count = 0;
    // The eventfd is non-blocking, so this read resets its count to zero or returns at once when
    // no Stop came before.
    static_cast<void>(read(m_wake, &count, sizeof count)); // forget an earlier Stop
    if (m_wake < 0)
    {
        m_error = FormatString("Cannot watch \"%s\": %s", folder.GetString(),
                               ErrorText(errno).GetString());
        return false;
    }
    m_notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_notify < 0)
    {
        m_error = FormatString("Cannot watch \"%s\": %s", folder.GetString(),
                               ErrorText(errno).GetString());
        return false;
    }
    // IN_ONLYDIR in the mask makes this fail for a path that is not a folder.
    if (inotify_add_watch(m_notify, folder, kChanges) < 0)
    {
        m_error = FormatString("Cannot watch \"%s\": %s", folder.GetString(),
                               ErrorText(errno).GetString());
        // Called after the message is made, because closing may change errno. It also sets
        // m_notify back to -1, which sends later waits to the condition variable.
        Close();
        return false;
    }
    return true;
}

bool CFolderWatcher::IsWatching() const
{
    return m_notify >= 0;
}

bool CFolderWatcher::DrainChanges()
{
    // Reads every queued event; they all count as one change. When the folder itself went
    // away the watch has ended, and later waits fall back to time-outs.
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    bool watchEnded = false;
    for (;;)
    {
        const ssize_t got = read(m_notify, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // The descriptor is non-blocking: an empty queue ends the loop here with an error instead
        // of a wait.
        if (got <= 0)
            break;
        changed = true;
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF))
                watchEnded = true;
            // A record is a 16-byte header and len bytes of padded name, so an event with len 16
            // moves the offset by 32.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (watchEnded)
        Close();
    return changed;
}

CFolderWatcher::EWaitResult CFolderWatcher::Wait(int timeoutMs)
{
    // Without both descriptors there is nothing to poll, so only Stop or the time-out can end this
    // wait.
    if (m_notify < 0 || m_wake < 0)
    {
        std::unique_lock lock(m_mutex);
        const auto stopped = [this] { return m_stopped; };
        if (timeoutMs < 0)
            m_stopChanged.wait(lock, stopped);
        else
            m_stopChanged.wait_for(lock, WaitDuration(timeoutMs), stopped);
        return m_stopped ? EWaitResult::Stopped : EWaitResult::Timeout;
    }

    for (;;)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopped)
                return EWaitResult::Stopped;
        }
        pollfd fds[2] = {{m_wake, POLLIN, 0}, {m_notify, POLLIN, 0}};
        const int ready = poll(fds, 2, timeoutMs < 0 ? -1 : timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue; // a signal; the time-out starts again, which only lengthens a poll pause
        // Looked at before the folder's events, so a stop wins when both are ready. The count is
        // not read here and stays readable for later waits.
        if (fds[0].revents)
            return EWaitResult::Stopped;
        if (ready > 0 && fds[1].revents)
        {
            if (DrainChanges())
                return EWaitResult::Changed;
            continue;
        }
        return EWaitResult::Timeout;
    }
}

void CFolderWatcher::Stop()
{
    {
        // Under the mutex, so that the flag cannot change between a waiter's test of it and its
        // sleep, which would lose the notification.
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_stopChanged.notify_all();
    }
    if (m_wake >= 0)
    {
        const uint64_t one = 1;
        static_cast<void>(write(m_wake, &one, sizeof one));
    }
}
