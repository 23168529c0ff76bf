// Shared counters in POSIX shared memory with a process-shared robust mutex. Creating,
// attaching and the last detach happen under flock() on the shared-memory file, which the
// system releases when a holder dies: a process that crashed while it set up the block
// leaves it uninitialised, never half-initialised, and the next opener finishes the job.
#include "platform/CSharedCounter.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace
{
constexpr uint32_t kMagic = 0x53435452; // set last, once the block is ready
constexpr int kMaxSize = 4096;

CString ErrorText(int error)
{
    return CString(std::generic_category().message(error));
}

// Holds flock() on a descriptor.
class CFileLock
{
public:
    explicit CFileLock(int fd) : m_fd(fd)
    {
        int result;
        do
            result = flock(m_fd, LOCK_EX);
        while (result != 0 && errno == EINTR);
        m_locked = result == 0;
    }
    ~CFileLock()
    {
        if (m_locked)
            flock(m_fd, LOCK_UN);
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    bool IsLocked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};
} // namespace

// The header of the block; the counters follow it.
struct CSharedCounter::TBlock
{
    uint32_t magic;
    uint32_t size; // bytes of counters after the header
    // The objects that have the block open. Kept apart from the first counter, which its
    // users may correct, so that the block is removed only when nobody has it any more.
    int32_t attached;
    pthread_mutex_t mutex;
};

size_t CSharedCounter::MappedSize(int size)
{
    return sizeof(TBlock) + static_cast<size_t>(size);
}

CSharedCounter::~CSharedCounter()
{
    Close();
}

CString CSharedCounter::SharedName(const CString& baseName)
{
    return FormatString("/%s-%u", baseName.GetString(), static_cast<unsigned>(geteuid()));
}

bool CSharedCounter::Open(const CString& baseName, int size)
{
    Close();
    m_error.Empty();
    if (size < 4 || size > kMaxSize || size % 4 != 0)
    {
        m_error =
            FormatString("Invalid size %d of the shared block \"%s\"", size, baseName.GetString());
        return false;
    }
    if (baseName.IsEmpty() || baseName.Find('/') >= 0)
    {
        m_error = FormatString("Invalid name \"%s\" of a shared block", baseName.GetString());
        return false;
    }
    const CString name = SharedName(baseName);
    const size_t mappedSize = MappedSize(size);
    const auto fail = [&](const char* what, int error)
    {
        m_error = FormatString("Cannot %s the shared block \"%s\": %s", what, name.GetString(),
                               ErrorText(error).GetString());
        return false;
    };

    // The last process to close the block removes its name; an opener that got the old block
    // just before that finds it unlinked under the file lock and tries again.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const int fd = shm_open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail("open", errno);
        const CFileLock fileLock(fd);
        struct stat info = {};
        if (!fileLock.IsLocked() || fstat(fd, &info) != 0)
        {
            const int error = errno;
            close(fd);
            return fail("open", error);
        }
        if (info.st_nlink == 0)
        {
            close(fd);
            continue;
        }
        // Another user's block under our name would let them count for us, or block us.
        if (info.st_uid != geteuid())
        {
            close(fd);
            m_error =
                FormatString("The shared block \"%s\" belongs to another user", name.GetString());
            return false;
        }
        if (info.st_size == 0 && ftruncate(fd, static_cast<off_t>(mappedSize)) != 0)
        {
            const int error = errno;
            close(fd);
            return fail("size", error);
        }
        else if (info.st_size != 0 && static_cast<size_t>(info.st_size) != mappedSize)
        {
            close(fd);
            m_error =
                FormatString("The shared block \"%s\" exists with another size", name.GetString());
            return false;
        }
        void* mapped = mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED)
        {
            const int error = errno;
            close(fd);
            return fail("map", error);
        }
        auto* block = static_cast<TBlock*>(mapped);
        if (block->magic != kMagic)
        {
            // New, or its creator died before it was ready: set it up from the start.
            pthread_mutexattr_t attributes;
            pthread_mutexattr_init(&attributes);
            pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
            pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
            const int result = pthread_mutex_init(&block->mutex, &attributes);
            pthread_mutexattr_destroy(&attributes);
            if (result != 0)
            {
                munmap(mapped, mappedSize);
                close(fd);
                return fail("set up", result);
            }
            block->size = static_cast<uint32_t>(size);
            block->attached = 0;
            std::memset(block + 1, 0, static_cast<size_t>(size));
            block->magic = kMagic;
        }
        m_block = block;
        m_fd = fd;
        m_name = name;
        const CLock lock(*this);
        if (!lock.IsLocked())
        {
            m_block = nullptr;
            m_fd = -1;
            munmap(mapped, mappedSize);
            close(fd);
            m_error = FormatString("The lock of the shared block \"%s\" is beyond repair",
                                   name.GetString());
            return false;
        }
        m_block->attached += 1;
        Values()[0] += 1;
        return true;
    }
    m_error =
        FormatString("Cannot open the shared block \"%s\": it keeps going away", name.GetString());
    return false;
}

void CSharedCounter::Close()
{
    if (!m_block)
        return;
    {
        const CFileLock fileLock(m_fd);
        bool last = false;
        {
            const CLock lock(*this);
            if (lock.IsLocked())
            {
                Values()[0] -= 1;
                m_block->attached -= 1;
                last = m_block->attached <= 0;
            }
        }
        struct stat info = {};
        if (last && fileLock.IsLocked() && fstat(m_fd, &info) == 0 && info.st_nlink > 0)
            shm_unlink(m_name);
        munmap(m_block, MappedSize(static_cast<int>(m_block->size)));
        m_block = nullptr;
    }
    close(m_fd);
    m_fd = -1;
    m_name.Empty();
}

int32_t* CSharedCounter::Values() const
{
    return reinterpret_cast<int32_t*>(m_block + 1);
}

int CSharedCounter::ValueCount() const
{
    return m_block ? static_cast<int>(m_block->size / 4) : 0;
}

int CSharedCounter::GetValue(int index) const
{
    const CLock lock(*this);
    return lock.IsLocked() ? lock.Get(index) : 0;
}

int CSharedCounter::Add(int index, int delta)
{
    CLock lock(*this);
    if (!lock.IsLocked())
        return 0;
    lock.Set(index, lock.Get(index) + delta);
    return lock.Get(index);
}

CSharedCounter::CLock::CLock(const CSharedCounter& counter) : m_counter(counter)
{
    if (!counter.m_block)
        return;
    int result;
    do
        result = pthread_mutex_lock(&counter.m_block->mutex);
    while (result == EINTR);
    if (result == EOWNERDEAD)
    {
        // The holder died; the counters are plain words, so they are usable as they stand.
        pthread_mutex_consistent(&counter.m_block->mutex);
        m_tookOver = true;
        result = 0;
    }
    m_locked = result == 0;
}

CSharedCounter::CLock::~CLock()
{
    if (m_locked)
        pthread_mutex_unlock(&m_counter.m_block->mutex);
}

int CSharedCounter::CLock::Get(int index) const
{
    assert(m_locked && index >= 0 && index < m_counter.ValueCount());
    if (!m_locked || index < 0 || index >= m_counter.ValueCount())
        return 0;
    return m_counter.Values()[index];
}

void CSharedCounter::CLock::Set(int index, int value)
{
    assert(m_locked && index >= 0 && index < m_counter.ValueCount());
    if (!m_locked || index < 0 || index >= m_counter.ValueCount())
        return;
    m_counter.Values()[index] = value;
}

int CSharedCounter::CLock::GetAttached() const
{
    return m_locked ? m_counter.m_block->attached : 0;
}

void CSharedCounter::CLock::SetAttached(int attached)
{
    assert(m_locked && attached > 0);
    if (m_locked && attached > 0)
        m_counter.m_block->attached = attached;
}
