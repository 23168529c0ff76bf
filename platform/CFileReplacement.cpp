// Whole-file replacement through a new file beside the target and a rename.
#include "platform/CFileReplacement.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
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
    // Created exclusively with the usual mode, so that the process's umask applies as for any
    // new file; a name taken by another writer is skipped.
    std::string name;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt)
    {
        name = m_target + ".~" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        m_fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
    {
        Fail();
        return;
    }
    m_temporary = name;
    // A file that is replaced keeps its permissions.
    struct stat old;
    if (stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)fchmod(m_fd, old.st_mode & 07777);
}

CFileReplacement::~CFileReplacement()
{
    if (!m_committed)
        Discard();
}

void CFileReplacement::Fail()
{
    m_error = errno;
    m_cause = std::strerror(m_error);
}

void CFileReplacement::Discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool CFileReplacement::Write(std::string_view bytes)
{
    if (m_fd < 0)
    {
        errno = EBADF;
        Fail();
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
    return true;
}

bool CFileReplacement::Commit()
{
    if (m_committed)
        return true;
    if (m_temporary.empty())
    {
        if (m_error == 0)
        {
            errno = EBADF;
            Fail();
        }
        return false;
    }
    // A writer that used its own file object has closed its descriptor; ours syncs the same
    // file, whoever wrote it.
    bool good = fsync(m_fd) == 0;
    if (!good)
        Fail();
    if (close(m_fd) != 0 && good)
    {
        good = false;
        Fail();
    }
    m_fd = -1;
    if (good && std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
    {
        good = false;
        Fail();
    }
    if (!good)
    {
        Discard();
        return false;
    }
    m_committed = true;
    m_temporary.clear();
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
