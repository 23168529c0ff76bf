// CSupportZip: the support package of a project, a zip file beside it that collects the
// program log, the system-information report and copies of the project. Files are stored under
// their file names only. Every change is written to a new file that replaces the package only
// when complete, so a failure leaves the package as it was.
#pragma once

#include "platform/CString.h"

#include <string>
#include <vector>

class CSupportZip
{
public:
    /// What an extraction found.
    enum class EExtract
    {
        extracted,
        absent, ///< no package, or no entry of that name
        failed, ///< the package or the entry cannot be read; nothing was written
    };

    /// The highest number a numbered entry takes; it is taken without a further test.
    static constexpr int kMaxNumber = 1000;

    explicit CSupportZip(CString packagePath) : m_path(std::move(packagePath)) {}

    const CString& GetPath() const { return m_path; }

    /// Adds the file under its file name, creating the package when it does not exist.
    /// Numbered: a name already taken becomes "<stem>-2<extension>", "-3", ... (the first one
    /// free, at most kMaxNumber). Not numbered: the entry of that name is replaced. False
    /// (GetCause tells why) when the package is unchanged.
    [[nodiscard]] bool Add(const CString& filePath, bool numbered);

    /// Extracts the entry named like the file (case-sensitive) into the file, replacing it.
    [[nodiscard]] EExtract Extract(const CString& filePath);

    /// The entries' names in the package's order; false when it cannot be read.
    [[nodiscard]] bool ReadEntryNames(std::vector<std::string>& names);

    /// Why the last operation failed; empty after a success.
    const CString& GetCause() const { return m_cause; }

    /// "<stem>-<number><extension>", the extension from the file name's last '.' on.
    static std::string MakeNumberedName(const std::string& fileName, int number);

private:
    CString m_path;
    CString m_cause;
};
