// DiskUsageByDrive: what the result files of a solver run will take, summed per file system,
// for the disk check before a run. Paths with a drive letter or a network share (projects
// written on Windows) count under that root; other absolute paths under the mount point of
// the file system that holds them; relative paths are not counted.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <functional>
#include <vector>

class DiskUsageByDrive
{
public:
    /// Roots beyond this many are not checked.
    static constexpr int kMaxDrives = 3;

    struct TEntry
    {
        CString root;
        /// MiB.
        long long estimate = 0;
    };

    /// A file system that will not hold what is asked of it; both sizes in MiB.
    struct TShortage
    {
        CString root;
        long long required = 0;
        long long available = 0;
    };

    /// The root a path counts under; false for a path without one.
    using RootResolver = std::function<bool(const char* path, CString& root)>;
    /// The free space in KiB on the file system of a path; false when it cannot be read.
    using FreeSpaceQuery = std::function<bool(const char* path, std::uint64_t& kb)>;

    /// Roots by ResolveFileSystemRoot.
    DiskUsageByDrive();
    explicit DiskUsageByDrive(RootResolver resolver);

    /// Adds the estimate (MiB) to the entry of the path's root. A path without a root is
    /// skipped; a root beyond the first kMaxDrives distinct ones is ignored.
    void AddFile(const char* path, long long estimate);
    const std::vector<TEntry>& GetEntries() const { return m_entries; }

    /// The entries whose free space can be read and is smaller than their total, in entry
    /// order. Free space is compared in KiB and reported in whole MiB.
    std::vector<TShortage> FindShortages(const FreeSpaceQuery& freeSpace) const;

    /// The root of a path (GetPathRoot) and, for a root of this system's file tree, the mount
    /// point of the file system that holds the path's nearest existing folder.
    static bool ResolveFileSystemRoot(const char* path, CString& root);

private:
    RootResolver m_resolver;
    std::vector<TEntry> m_entries;
};
