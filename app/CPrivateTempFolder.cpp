// Making and deleting the private temporary folder, and the clean-up of those left behind.
#include "app/CPrivateTempFolder.h"

#include "foundation/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::string FolderWithoutSlash(const CString& parent)
{
    std::string folder =
        (parent.IsEmpty() ? CPrivateTempFolder::GetSystemTempFolder() : parent).GetString();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

/// Whether the folder was left by a copy that no longer runs: its owner file names a process
/// and nobody holds its lock. A copy that is still making its folder has not written its id
/// yet, so it is never taken for a gone one.
bool IsStale(const std::string& folder)
{
    const std::string owner = folder + "/" + CPrivateTempFolder::kOwnerFile;
    const int fd = ::open(owner.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool stale = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        char id[32] = {};
        stale = ::read(fd, id, sizeof id - 1) > 0 && std::atoi(id) > 0;
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return stale;
}
} // namespace

CString CPrivateTempFolder::GetSystemTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? CString(tmp) : CString("/tmp");
}

bool CPrivateTempFolder::Create(const CString& parent)
{
    Remove();
    std::string pattern = FolderWithoutSlash(parent) + "/" + kPrefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    m_path = (pattern + "/").c_str();
    // The lock first, then the id: a start that looks in between finds no id and passes by.
    const std::string owner = pattern + "/" + kOwnerFile;
    m_ownerFd = ::open(owner.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_ownerFd >= 0 && ::flock(m_ownerFd, LOCK_EX | LOCK_NB) == 0)
    {
        const std::string id = std::to_string(::getpid()) + "\n";
        // Without its id the folder is never taken for one left behind; it is still usable.
        [[maybe_unused]] const ssize_t written = ::write(m_ownerFd, id.data(), id.size());
    }
    return true;
}

bool CPrivateTempFolder::Remove()
{
    if (m_path.IsEmpty())
        return true;
    // Only the exact folder made by Create, never anything the path might name otherwise.
    std::string folder = m_path.GetString();
    folder.pop_back();
    m_path.Empty();
    const bool removed = DeleteFolderTree(folder.c_str());
    if (m_ownerFd >= 0)
    {
        ::close(m_ownerFd);
        m_ownerFd = -1;
    }
    return removed;
}

int CPrivateTempFolder::RemoveStaleFolders(const CString& parent)
{
    const std::string folder = FolderWithoutSlash(parent);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const std::size_t prefixLength = std::strlen(kPrefix);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        if (std::strncmp(entry->d_name, kPrefix, prefixLength) != 0)
            continue;
        const std::string path = folder + "/" + entry->d_name;
        // Only real folders of this user: never a link, never another user's folder.
        struct stat info = {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        if (IsStale(path) && DeleteFolderTree(path.c_str()))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}
