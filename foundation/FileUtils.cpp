// File and folder helpers over the POSIX calls. Folder trees are deleted through folder
// descriptors (openat, unlinkat), so no path is ever built and no link is ever followed.
#include "foundation/FileUtils.h"

#include "foundation/PathUtils.h"

#include "platform/CFileReplacement.h"
#include "platform/CString.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
bool Status(const char* path, struct stat& st)
{
    return path && *path && ::stat(path, &st) == 0;
}

/// Closes a descriptor when it goes out of scope.
class CFdGuard
{
public:
    explicit CFdGuard(int fd) : m_fd(fd) {}
    ~CFdGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFdGuard(const CFdGuard&) = delete;
    CFdGuard& operator=(const CFdGuard&) = delete;
    int Get() const { return m_fd; }
    /// Closes now; false when closing reported an error (a failed delayed write).
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

/// The names in a folder other than "." and "..". The stream is closed before the entries
/// are deleted, so a tree costs one open descriptor a level.
bool ReadNames(int folder, std::vector<std::string>& names)
{
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    DIR* dir = ::fdopendir(copy);
    if (!dir)
    {
        ::close(copy);
        return false;
    }
    bool ok = true;
    for (;;)
    {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
        {
            ok = errno == 0;
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return ok;
}

/// Deletes everything inside an open folder.
bool DeleteContents(int folder)
{
    std::vector<std::string> names;
    if (!ReadNames(folder, names))
        return false;
    for (const std::string& name : names)
    {
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (!S_ISDIR(st.st_mode))
        {
            // Files, and links of any kind, which go as links.
            if (::unlinkat(folder, name.c_str(), 0) != 0)
                return false;
            continue;
        }
        CFdGuard child(
            ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (child.Get() < 0 || !DeleteContents(child.Get()))
            return false;
        child.Close();
        if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
            return false;
    }
    return true;
}

/// The space free to this process on the file system holding an existing path, in KB.
bool FreeSpaceKB(const char* path, std::uint64_t& kb)
{
    struct statvfs st;
    if (::statvfs(path, &st) != 0)
        return false;
    kb = (static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize) >> 10;
    return true;
}

/// Copies the regular file `source` to `target` through a replacement, so that the target
/// takes the copy's name only when it is complete; the copy gets permissions `mode`. False
/// with the system's reason in `error` when any step fails; the target is then untouched.
bool CopyInto(const char* source, const char* target, mode_t mode, int& error)
{
    CFdGuard in(::open(source, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.Get() < 0)
    {
        error = errno;
        return false;
    }
    CFileReplacement copy(target);
    const auto fail = [&](int cause)
    {
        error = cause != 0 ? cause : EIO;
        return false;
    };
    if (!copy.IsOpen())
        return fail(copy.GetErrorCode());
    std::vector<char> block(1 << 16);
    for (;;)
    {
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(errno);
        if (got == 0)
            break;
        if (!copy.Write(std::string_view(block.data(), static_cast<std::size_t>(got))))
            return fail(copy.GetErrorCode());
    }
    if (::fchmod(copy.GetDescriptor(), mode & 07777) != 0)
        return fail(errno);
    if (!copy.Commit())
        return fail(copy.GetErrorCode());
    return true;
}

/// Moves a regular file to another file system: a complete copy takes the target's name, then
/// the source goes. The moved file keeps the source's permissions, not the target's.
bool CopyAcross(const char* source, const char* target, mode_t mode)
{
    int error = 0;
    return CopyInto(source, target, mode, error) && ::unlink(source) == 0;
}
} // namespace

bool FileExists(const char* path)
{
    struct stat st;
    return Status(path, st) && !S_ISDIR(st.st_mode);
}

bool IsFolder(const char* path)
{
    struct stat st;
    return Status(path, st) && S_ISDIR(st.st_mode);
}

bool IsWritableFile(const char* path)
{
    struct stat st;
    return Status(path, st) && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path, W_OK) == 0;
}

std::int64_t GetFileSize64(const char* path)
{
    struct stat st;
    return Status(path, st) ? static_cast<std::int64_t>(st.st_size) : 0;
}

bool GetFreeDiskSpaceKB(const char* path, std::uint64_t& kb)
{
    CString root;
    if (!path || !GetPathRoot(path, root))
        return false;
    // Folders of one tree may sit on different file systems: ask for the nearest folder on
    // the path that exists, the root at the latest.
    std::string probe(path);
    for (;;)
    {
        if (FreeSpaceKB(probe.c_str(), kb))
            return true;
        while (probe.size() > 1 && IsPathSeparator(probe.back()))
            probe.pop_back();
        const std::size_t separator = probe.find_last_of("/\\");
        if (separator == std::string::npos || probe.size() <= 1)
            break;
        probe.resize(separator + 1);
    }
    return FreeSpaceKB(root.GetString(), kb);
}

bool DeleteFolderTree(const char* path)
{
    if (!path)
        return false;
    // A trailing separator would make the last link be followed.
    std::string folder(path);
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return false;
    CFdGuard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0 || !DeleteContents(fd.Get()))
        return false;
    fd.Close();
    return ::rmdir(folder.c_str()) == 0;
}

bool MoveFileReplacing(const char* source, const char* target)
{
    if (!source || !target)
        return false;
    struct stat st = {};
    const bool known = ::lstat(source, &st) == 0;
    if (!known && errno == ENOENT)
        return true;
    if (::rename(source, target) == 0)
        return true;
    return errno == EXDEV && known && S_ISREG(st.st_mode) && CopyAcross(source, target, st.st_mode);
}

bool CopyFileReplacing(const char* source, const char* target, int& error)
{
    error = 0;
    if (!source || !target || !*target)
    {
        error = ENOENT;
        return false;
    }
    struct stat st = {};
    if (!Status(source, st))
    {
        error = errno != 0 ? errno : ENOENT;
        return false;
    }
    if (!S_ISREG(st.st_mode))
    {
        error = EINVAL;
        return false;
    }
    return CopyInto(source, target, st.st_mode, error);
}

bool IsRegularFile(const char* path)
{
    struct stat st;
    return Status(path, st) && S_ISREG(st.st_mode);
}
