// CFileReplacement: writing a whole file so that a reader never finds it half-written. The
// bytes go to a new file beside the target (the same folder, so the final rename stays on one
// file system), which takes the target's name only when everything is written and on disk. A
// replacement that is not committed leaves the target as it was and removes its new file; one
// cut short by a kill leaves it behind, and the next replacement of that target removes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class CArchive;
class CDocument;

class CFileReplacement
{
public:
    /// The steps of a replacement that can fail.
    enum class Step
    {
        Create,
        Write,
        Sync,
        Rename
    };

    /// Creates the new file beside `target`, with the target's permissions when it exists
    /// (else the usual ones for a new file). IsOpen tells whether that worked. A target that
    /// is a device, a pipe or a socket is opened and written in place instead (its temporary
    /// path is the target; Commit renames nothing); a folder is refused. New files that
    /// earlier replacements of the same target left behind when they were killed go first.
    explicit CFileReplacement(std::string target);
    /// Removes the new file unless it was committed.
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    bool IsOpen() const { return !m_temporary.empty(); }
    const std::string& GetTarget() const { return m_target; }
    /// The new file's name, for writers that open it with their own file object.
    const std::string& GetTemporaryPath() const { return m_temporary; }
    /// The open descriptor of the new file; -1 when not open.
    int GetDescriptor() const { return m_fd; }

    /// Appends `bytes` to the new file; false (GetCause tells why) when they could not all be
    /// written.
    [[nodiscard]] bool Write(std::string_view bytes);

    /// Flushes the new file to disk and renames it over the target, then flushes the folder
    /// so that the rename lasts too. False, the target untouched and the new file removed,
    /// when any step fails.
    [[nodiscard]] bool Commit();

    /// The system's reason for the last failure (empty when none).
    const std::string& GetCause() const { return m_cause; }
    /// The errno of the last failure (0 when none).
    int GetErrorCode() const { return m_error; }

    /// Removes the new files of replacements of `target` that nobody is writing any more (a
    /// process killed during a save leaves its whole new file). Only names of this class's
    /// own form for that one target are considered; a replacement in progress, in this
    /// process or another, holds a lock on its file and keeps it.
    static void RemoveStaleFiles(const std::string& target);

    /// Makes every replacement fail at `step` with the system error `error` until the point
    /// is cleared (error 0): the failures a full disk, a read-only folder or a lost device
    /// give, also where the system would not give them (permissions do not bind the
    /// superuser). Process-wide; see CReplacementFailurePoint.
    static void SetFailurePoint(Step step, int error);

private:
    bool Open(const std::string& name);
    /// Opens a target that is not a plain file for writing in place; false when the target is
    /// a plain file or does not exist (true with the failure kept when it cannot be written).
    bool OpenInPlace();
    void Fail();
    void Fail(int error);
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_committed = false;
    bool m_inPlace = false;
    /// Bytes appended by Write, and how many of them the disk was told to start writing.
    unsigned long long m_appended = 0;
    unsigned long long m_writeBackFrom = 0;
    std::string m_cause;
    int m_error = 0;
};

/// Sets a failure point of the replacements for its lifetime and clears it at the end.
class CReplacementFailurePoint
{
public:
    CReplacementFailurePoint(CFileReplacement::Step step, int error)
    {
        CFileReplacement::SetFailurePoint(step, error);
    }
    ~CReplacementFailurePoint() { CFileReplacement::SetFailurePoint(CFileReplacement::Step{}, 0); }
    CReplacementFailurePoint(const CReplacementFailurePoint&) = delete;
    CReplacementFailurePoint& operator=(const CReplacementFailurePoint&) = delete;
};

/// Writes `bytes` to `path` through a replacement. False with `cause` (the system's reason)
/// when the file cannot be written; the target is then untouched.
[[nodiscard]] bool WriteFileReplacing(const std::string& path, std::string_view bytes,
                                      std::string& cause);

/// Writes `target` through a storing archive that `store` fills, by a replacement: a failure
/// (an exception of `store` included) keeps the file that was there. The archive is named
/// after the target and, when given, carries `document`.
[[nodiscard]] bool StoreArchiveReplacing(const std::string& target,
                                         const std::function<void(CArchive&)>& store,
                                         CDocument* document = nullptr);
