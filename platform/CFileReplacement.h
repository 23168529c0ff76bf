// CFileReplacement: writing a whole file so that a reader never finds it half-written. The
// bytes go to a new file beside the target (the same folder, so the final rename stays on one
// file system), which takes the target's name only when everything is written and on disk. A
// replacement that is not committed leaves the target as it was and removes its new file.
#pragma once

#include <string>
#include <string_view>

class CFileReplacement
{
public:
    /// Creates the new file beside `target`, with the target's permissions when it exists
    /// (else the usual ones for a new file). IsOpen tells whether that worked.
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

private:
    void Fail();
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_committed = false;
    std::string m_cause;
    int m_error = 0;
};

/// Writes `bytes` to `path` through a replacement. False with `cause` (the system's reason)
/// when the file cannot be written; the target is then untouched.
[[nodiscard]] bool WriteFileReplacing(const std::string& path, std::string_view bytes,
                                      std::string& cause);
