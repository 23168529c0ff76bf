// CPrivateTempFolder: the folder of its own that each running copy of the program makes in the
// system's temporary folder at start (solver runs and the support files live there) and
// deletes with everything in it at exit. The copy holds a lock on a file in its folder while it
// runs, so that the folders of copies that ended without cleaning up (a crash, a kill) are
// known at a later start and deleted then.
#pragma once

#include "platform/CString.h"

class CPrivateTempFolder
{
public:
    /// The name prefix of the folders.
    static constexpr const char* kPrefix = "~ct";
    /// The file in the folder whose lock says that its copy runs; it holds that copy's
    /// process id, written once the lock is held.
    static constexpr const char* kOwnerFile = ".owner";

    CPrivateTempFolder() = default;
    /// Deletes the folder it made, if any.
    ~CPrivateTempFolder() { Remove(); }
    CPrivateTempFolder(const CPrivateTempFolder&) = delete;
    CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;

    /// $TMPDIR when it is set and not empty, otherwise "/tmp".
    static CString GetSystemTempFolder();

    /// Makes a new folder of a unique name beginning with kPrefix in `parent` (the system's
    /// temporary folder when empty) and locks its owner file. False, with no folder, when it
    /// cannot be made; an earlier folder of this object is deleted first.
    [[nodiscard]] bool Create(const CString& parent = CString());
    /// The folder with a trailing '/'; empty when none was made.
    const CString& GetPath() const { return m_path; }
    /// Deletes the folder this object made with everything in it, and forgets it; nothing at
    /// all when it made none. False when something could not be deleted.
    bool Remove();

    /// Deletes the folders in `parent` (the system's temporary folder when empty) that copies
    /// no longer running left behind: folders of this user named with kPrefix whose owner file
    /// names a process and is not locked. Folders without an owner file (made by older
    /// versions, or by someone else) are left alone. Returns how many were deleted.
    static int RemoveStaleFolders(const CString& parent = CString());

private:
    CString m_path;
    /// The owner file, locked while this object holds its folder; -1 when none.
    int m_ownerFd = -1;
};
