// CSolverTextFile: one text file of the solver's input, written whole or not at all. The text
// goes to a new file beside the target, which replaces the target only when every write and
// the close succeeded; on any failure the old file stays and the error names the file.
#pragma once

#include "platform/CFileReplacement.h"

#include <string>
#include <string_view>

class CSolverTextFile
{
public:
    /// Opens the new file beside `path`; IsOpen tells whether that worked.
    explicit CSolverTextFile(std::string path);
    CSolverTextFile(const CSolverTextFile&) = delete;
    CSolverTextFile& operator=(const CSolverTextFile&) = delete;

    bool IsOpen() const { return m_file.IsOpen(); }
    const std::string& GetPath() const { return m_file.GetTarget(); }

    /// Appends text (bytes as they stand: the solver's files are 8-bit). After a failure
    /// nothing more is written and every call answers false.
    bool Write(std::string_view text);
    /// Writes what is pending, puts the file on disk and over the target. False, the old file
    /// untouched, when this or any earlier write failed.
    [[nodiscard]] bool Close();

    bool HasFailed() const { return m_failed; }
    /// The message of a file of the solver input that could not be written: its name and, when
    /// known, the system's reason.
    static std::string FormatWriteError(const std::string& path, std::string_view cause);
    /// The failure with the file's name and the system's reason; empty when none.
    const std::string& GetError() const { return m_error; }

private:
    bool Flush();
    void Fail(std::string_view cause);

    CFileReplacement m_file;
    std::string m_pending;
    bool m_failed = false;
    bool m_closed = false;
    std::string m_error;
};
