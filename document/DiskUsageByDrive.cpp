// The result files' disk usage per file system.
#include "document/DiskUsageByDrive.h"

#include "foundation/PathUtils.h"

#include <sys/stat.h>

#include <string>

namespace
{
/// Whether two roots are the same: drive letters and share names ignore case, as on the
/// system that wrote them; mount points of this system do not.
bool SameRoot(const CString& a, const CString& b)
{
    const bool local = !a.IsEmpty() && a[0] == '/' && (a.GetLength() < 2 || a[1] != '/');
    return local ? a == b : a.CompareNoCase(b) == 0;
}

/// The parent folder of an absolute path without a trailing separator; "/" for "/x".
std::string ParentFolder(const std::string& path)
{
    const std::size_t separator = path.find_last_of('/');
    return separator == 0 || separator == std::string::npos ? std::string("/")
                                                            : path.substr(0, separator);
}
} // namespace

DiskUsageByDrive::DiskUsageByDrive() : m_resolver(&DiskUsageByDrive::ResolveFileSystemRoot) {}

DiskUsageByDrive::DiskUsageByDrive(RootResolver resolver) : m_resolver(std::move(resolver)) {}

void DiskUsageByDrive::AddFile(const char* path, long long estimate)
{
    CString root;
    if (!path || !m_resolver(path, root))
        return;
    for (TEntry& entry : m_entries)
    {
        if (SameRoot(entry.root, root))
        {
            entry.estimate += estimate;
            return;
        }
    }
    if (static_cast<int>(m_entries.size()) < kMaxDrives)
        m_entries.push_back({root, estimate});
}

std::vector<DiskUsageByDrive::TShortage>
DiskUsageByDrive::FindShortages(const FreeSpaceQuery& freeSpace) const
{
    std::vector<TShortage> shortages;
    for (const TEntry& entry : m_entries)
    {
        std::uint64_t kb = 0;
        if (!freeSpace(entry.root.GetString(), kb))
            continue;
        // Both in one unit: the estimates are MiB, the free space KiB.
        const long long required = entry.estimate;
        if (required > 0 && kb < static_cast<std::uint64_t>(required) * 1024u)
            shortages.push_back({entry.root, required, static_cast<long long>(kb / 1024u)});
    }
    return shortages;
}

bool DiskUsageByDrive::ResolveFileSystemRoot(const char* path, CString& root)
{
    if (!GetPathRoot(path, root))
        return false;
    if (root != "/")
        return true;
    // The nearest folder of the path that exists, then up while the device stays the same.
    std::string folder(path);
    for (char& ch : folder)
    {
        if (ch == '\\')
            ch = '/';
    }
    struct stat status{};
    while (folder != "/" && (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
        folder = ParentFolder(folder);
    if (folder == "/" || ::stat(folder.c_str(), &status) != 0)
        return true;
    while (folder != "/")
    {
        const std::string parent = ParentFolder(folder);
        struct stat above{};
        if (::stat(parent.c_str(), &above) != 0 || above.st_dev != status.st_dev)
            break;
        folder = parent;
    }
    root = folder.c_str();
    return true;
}
