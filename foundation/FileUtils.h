// File and folder helpers: existence and kind tests, sizes, the free space on a path's file
// system, deleting a folder with everything in it, and moving or copying a file over another.
#pragma once

#include <cstdint>

/// The path names an existing file (anything but a folder), following symbolic links.
bool FileExists(const char* path);
/// The path names an existing regular file (no folder, device, pipe or socket), following
/// symbolic links.
bool IsRegularFile(const char* path);
/// The path names an existing folder, following symbolic links.
bool IsFolder(const char* path);
/// An existing regular file that has a write permission bit and that this process may
/// write. Folders, devices, pipes and sockets (the system's own files) are not writable
/// files; a file without any write bit is read-only even for a privileged user.
bool IsWritableFile(const char* path);
/// The size in bytes; 0 when the file's status cannot be read.
std::int64_t GetFileSize64(const char* path);

/// The space free to this process, in KB (bytes / 1024), on the file system that holds the
/// path (its nearest existing folder). False for a path without a root (a relative path) or
/// when the file system cannot be asked.
[[nodiscard]] bool GetFreeDiskSpaceKB(const char* path, std::uint64_t& kb);

/// Deletes a folder with everything below it. Symbolic links inside are deleted as links:
/// what they point to is never touched. False, touching nothing, when the path is not a
/// folder (a link to one included) or is the root; false at the first entry that cannot be
/// deleted, leaving the rest.
[[nodiscard]] bool DeleteFolderTree(const char* path);

/// Moves a file to target, replacing a file there. True at once when the source does not
/// exist. The replacement is atomic: the old target stays until the new one takes its name,
/// also when the move crosses file systems (then the file is copied and the source deleted).
[[nodiscard]] bool MoveFileReplacing(const char* source, const char* target);

/// Copies the regular file `source` to `target`, replacing a file there. The copy is written
/// beside the target and takes its name only when it is complete and on disk, so that a full
/// disk or a kill never leaves a cut-short target; it keeps the source's permissions. False,
/// with the system's reason (an errno value) in `error`, when the copy could not be made; the
/// target is then as it was.
[[nodiscard]] bool CopyFileReplacing(const char* source, const char* target, int& error);
