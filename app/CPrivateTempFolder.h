// CPrivateTempFolder: the folder of its own that each running copy of the program makes in the
// system's temporary folder at start (solver runs and the support files live there) and
// deletes with everything in it at exit.
#pragma once

#include "platform/CString.h"

class CPrivateTempFolder
{
public:
    /// The name prefix of the folders.
    static constexpr const char* kPrefix = "~ct";

    CPrivateTempFolder() = default;
    /// Deletes the folder it made, if any.
    ~CPrivateTempFolder() { Remove(); }
    CPrivateTempFolder(const CPrivateTempFolder&) = delete;
    CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;

    /// $TMPDIR when it is set and not empty, otherwise "/tmp".
    static CString GetSystemTempFolder();

    /// Makes a new folder of a unique name beginning with kPrefix in `parent` (the system's
    /// temporary folder when empty). False, with no folder, when it cannot be made; an earlier
    /// folder of this object is deleted first.
    [[nodiscard]] bool Create(const CString& parent = CString());
    /// The folder with a trailing '/'; empty when none was made.
    const CString& GetPath() const { return m_path; }
    /// Deletes the folder this object made with everything in it, and forgets it; nothing at
    /// all when it made none. False when something could not be deleted.
    bool Remove();

private:
    CString m_path;
};
