/*
 * Keeps the records a reader has yet to see and rewrites the file with them at every Add. Add
 * queues the new record, MarkRead asks the folder watch whether the last file was opened and drops
 * what it held, and the rest is written behind the newest read record. m_inFile links the steps:
 * it counts the records at the front of m_unread that the last written file holds.
 */
#include "external/solver/exchange/CMonitorFile.h"

#include "platform/CFileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace solver
{
namespace
{

void PutInt(std::string& bytes, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((u >> shift) & 0xff));
}

void PutFloat(std::string& bytes, float value)
{
    std::int32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt(bytes, bits);
}

} // namespace

CMonitorFile::CMonitorFile(std::string path) : m_path(std::move(path))
{
    // The slash stays with the folder, so "/m" gives "/" and not an empty path; the name alone is
    // what the events carry.
    const std::size_t slash = m_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : m_path.substr(0, slash + 1);
    m_name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    // Non-blocking, because WasOpened reads until the queue is empty and would otherwise hang the
    // solver there.
    m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watch >= 0 && inotify_add_watch(m_watch, folder.c_str(), IN_OPEN) < 0)
    {
        close(m_watch);
        m_watch = -1;
    }
}

CMonitorFile::~CMonitorFile()
{
    if (m_watch >= 0)
        close(m_watch);
}

std::string CMonitorFile::Encode(const TMonitorRecord& record)
{
    std::string bytes;
    // 32 bytes are the iteration, the flag, five residuals and the probe count; two probes make
    // 64.
    bytes.reserve(32 + 16 * record.probes.size());
    PutInt(bytes, record.iteration);
    PutInt(bytes, record.temperatureEquation ? 1 : 0);
    for (float r : record.residuals)
        PutFloat(bytes, r);
    PutInt(bytes, static_cast<std::int32_t>(record.probes.size()));
    for (const std::array<float, 3>& probe : record.probes)
    {
        PutInt(bytes, 0);
        for (float v : probe)
            PutFloat(bytes, v);
    }
    return bytes;
}

bool CMonitorFile::WasOpened()
{
    // Without a watch nothing tells: the modeller reads at every change, so the file last
    // written counts as read.
    if (m_watch < 0)
        return true;
    bool opened = false;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;)
    {
        const ssize_t n = read(m_watch, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // No early return: opens left in the queue would be counted for the next file.
            if (event->len > 0 && !(event->mask & IN_ISDIR) && m_name == event->name)
                opened = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opened;
}

void CMonitorFile::MarkRead()
{
    // Whoever opened the file read it to its end: what it held is stored.
    // Opens before the first file was written name no record: drained all the same.
    const bool opened = WasOpened();
    if (m_inFile == 0 || !opened)
        return;
    // With A, B, C in the opened file and D just queued, C is kept as the newest read and D stays
    // unread, so the next file holds C and D.
    m_newestRead = std::move(m_unread[m_inFile - 1]);
    m_unread.erase(m_unread.begin(), m_unread.begin() + static_cast<std::ptrdiff_t>(m_inFile));
    m_inFile = 0;
}

bool CMonitorFile::Add(const TMonitorRecord& record, std::string& cause)
{
    m_unread.push_back(Encode(record));
    MarkRead();
    std::string bytes = m_newestRead;
    for (const std::string& unread : m_unread)
        bytes += unread;
    if (!WriteFileReplacing(m_path, bytes, cause))
        return false;
    // Set only after a successful write: on failure the old count still describes the file in
    // place.
    m_inFile = m_unread.size();
    return true;
}

} // namespace solver
