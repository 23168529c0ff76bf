// Whole-file replacement through a new file beside the target and a rename.
#include "platform/CFileReplacement.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// The failure point: the step (as its number) and the errno it gives; 0 for none.
std::atomic<int> g_failStep{0};
std::atomic<int> g_failError{0};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The marker between the target's name and the writer's numbers.
constexpr const char* kMarker = ".~";

/// `name` is a new file of a replacement of the target named `target`: the target's name, the
/// marker, the writer's process id, "-" and its counter.
bool IsReplacementOf(const std::string& name, const std::string& target)
{
    const std::string prefix = target + kMarker;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string numbers = name.substr(prefix.size());
    const std::size_t dash = numbers.find('-');
    const auto digits = [](const std::string& text)
    {
        if (text.empty() || text.size() > 10)
            return false;
        for (const char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    return dash != std::string::npos && digits(numbers.substr(0, dash)) &&
           digits(numbers.substr(dash + 1));
}

/// The failure point's errno for `step`, 0 when the step is to work.
int FailureAt(CFileReplacement::Step step)
{
    const int error = g_failError.load();
    return error != 0 && g_failStep.load() == static_cast<int>(step) ? error : 0;
}

/// A storing archive's buffer: a configuration or model of a few hundred kilobytes goes out
/// in a few writes, not a hundred pages one by one.
constexpr int kArchiveBufferSize = 64 * 1024;

/// The replacement's new file seen as a CFile: the archive writes, seeks and measures through
/// the replacement's own descriptor, which stays the replacement's to flush and close. A second
/// descriptor would make the file system start writing the file back when it is closed, and
/// the commit's flush waits for the same data anyway.
class CReplacementFile : public CFile
{
public:
    explicit CReplacementFile(const CFileReplacement& replacement)
    {
        m_hFile = replacement.GetDescriptor();
        m_strFileName = replacement.GetTemporaryPath().c_str();
        m_nOpenFlags = modeWrite;
    }
    ~CReplacementFile() override { m_hFile = hFileNull; }
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    void Close() override { m_hFile = hFileNull; }
    void Abort() override { m_hFile = hFileNull; }
};
} // namespace

CFileReplacement::CFileReplacement(std::string target) : m_target(std::move(target))
{
    static std::atomic<unsigned> counter{0};
    if (m_target.empty())
    {
        m_error = ENOENT;
        m_cause = "no file name";
        return;
    }
    if (const int error = FailureAt(Step::Create))
    {
        Fail(error);
        return;
    }
    if (OpenInPlace())
        return;
    RemoveStaleFiles(m_target);
    // Created exclusively with the usual mode, so that the process's umask applies as for any
    // new file; a name taken by another writer is skipped.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt)
    {
        const std::string name =
            m_target + kMarker + std::to_string(getpid()) + "-" + std::to_string(counter++);
        if (!Open(name) && m_error != EEXIST)
            break;
    }
    if (m_fd < 0)
        return;
    m_error = 0;
    m_cause.clear();
    // A file that is replaced keeps its permissions.
    struct stat old;
    if (stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)fchmod(m_fd, old.st_mode & 07777);
}

bool CFileReplacement::OpenInPlace()
{
    struct stat existing;
    if (stat(m_target.c_str(), &existing) != 0 || S_ISREG(existing.st_mode))
        return false;
    if (S_ISDIR(existing.st_mode))
    {
        Fail(EISDIR);
        return true;
    }
    // A device, a pipe or a socket is written where it is: a rename would put a plain file in
    // place of the node itself (a replaced /dev/null breaks every program on the machine).
    // Not waiting on a pipe that nobody reads, and never taking a terminal as ours.
    const int fd = open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        Fail();
        return true;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_temporary = m_target;
    m_inPlace = true;
    return true;
}

bool CFileReplacement::Open(const std::string& name)
{
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        Fail();
        return false;
    }
    // The lock tells the clean-up of other writers that this file is in use; it lasts until
    // the file has its final name. Between the creation and the lock another writer may have
    // taken the file for a stale one and removed it: then the name is tried again.
    struct stat own;
    struct stat named;
    if (flock(fd, LOCK_EX) != 0 || fstat(fd, &own) != 0 || stat(name.c_str(), &named) != 0 ||
        own.st_ino != named.st_ino || own.st_dev != named.st_dev)
    {
        close(fd);
        errno = EEXIST;
        Fail();
        return false;
    }
    m_fd = fd;
    m_temporary = name;
    return true;
}

CFileReplacement::~CFileReplacement()
{
    if (!m_committed)
        Discard();
}

void CFileReplacement::RemoveStaleFiles(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int folderFd = dirfd(dir);
    while (const dirent* entry = readdir(dir))
    {
        if (!IsReplacementOf(entry->d_name, name))
            continue;
        // Not following links, and not waiting on a pipe that happens to have the name.
        const int fd = openat(folderFd, entry->d_name,
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat status;
        // A writer holds its lock until its file has the target's name: a file nobody locks
        // belongs to a writer that ended without finishing.
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            (void)unlinkat(folderFd, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

void CFileReplacement::SetFailurePoint(Step step, int error)
{
    g_failError.store(0);
    g_failStep.store(static_cast<int>(step));
    g_failError.store(error);
}

void CFileReplacement::Fail()
{
    Fail(errno);
}

void CFileReplacement::Fail(int error)
{
    m_error = error;
    m_cause = std::strerror(m_error);
}

void CFileReplacement::Discard()
{
    // Removed while still locked, so that no other writer's clean-up takes it meanwhile.
    if (!m_temporary.empty() && !m_inPlace)
        unlink(m_temporary.c_str());
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_temporary.clear();
}

bool CFileReplacement::Write(std::string_view bytes)
{
    if (m_fd < 0)
    {
        // A file that could not be made keeps that reason.
        if (m_error == 0)
            Fail(EBADF);
        return false;
    }
    if (const int error = FailureAt(Step::Write))
    {
        Fail(error);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = ENOSPC;
            Fail();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    m_appended += bytes.size();
    // A large file's data starts for the disk while the rest is still being made, so that
    // the commit's flush has little left to wait for.
    constexpr unsigned long long kWriteBackStep = 8ull << 20;
    if (!m_inPlace && m_appended - m_writeBackFrom >= kWriteBackStep)
    {
        (void)sync_file_range(m_fd, static_cast<off64_t>(m_writeBackFrom),
                              static_cast<off64_t>(m_appended - m_writeBackFrom),
                              SYNC_FILE_RANGE_WRITE);
        m_writeBackFrom = m_appended;
    }
    return true;
}

bool CFileReplacement::Commit()
{
    if (m_committed)
        return true;
    if (m_temporary.empty())
    {
        if (m_error == 0)
            Fail(EBADF);
        return false;
    }
    if (m_inPlace)
    {
        // What went to a device or a pipe has gone; there is nothing to rename.
        m_committed = true;
        m_temporary.clear();
        (void)close(m_fd);
        m_fd = -1;
        return true;
    }
    // A writer that used its own file object has closed its descriptor; ours syncs the same
    // file, whoever wrote it.
    bool good = true;
    if (const int error = FailureAt(Step::Sync))
    {
        good = false;
        Fail(error);
    }
    else if (fsync(m_fd) != 0)
    {
        good = false;
        Fail();
    }
    if (good)
    {
        if (const int error = FailureAt(Step::Rename))
        {
            good = false;
            Fail(error);
        }
        else if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        {
            good = false;
            Fail();
        }
    }
    if (!good)
    {
        Discard();
        return false;
    }
    m_committed = true;
    m_temporary.clear();
    // Closed only now: the lock keeps the file from other writers' clean-up until it has its
    // final name. Its data is on disk already, so a failing close loses nothing.
    (void)close(m_fd);
    m_fd = -1;
    // The rename itself must reach the disk; a failure here no longer risks the file.
    const int folder = open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        (void)fsync(folder);
        close(folder);
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& cause)
{
    CFileReplacement file(path);
    if (file.Write(bytes) && file.Commit())
        return true;
    cause = file.GetCause();
    return false;
}

bool StoreArchiveReplacing(const std::string& target,
                           const std::function<void(CArchive&)>& store, CDocument* document)
{
    CFileReplacement replacement(target);
    if (!replacement.IsOpen())
        return false;
    try
    {
        CReplacementFile file(replacement);
        // A failed store must not flush a half-written buffer on the way out.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        ar.m_pDocument = document;
        // The content is named after the file it replaces, not after the new one.
        ar.m_strFileName = target.c_str();
        store(ar);
        ar.Close();
    }
    catch (const std::exception&)
    {
        return false;
    }
    return replacement.Commit();
}
