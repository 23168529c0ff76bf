// CSessionLog: the program log of one run, lines held in memory and appended to a log file
// when asked; a file that cannot be opened leaves the lines for a later attempt.
#pragma once

#include "platform/CString.h"

#include <ctime>

class CSessionLog
{
public:
    /// Appends "<local time %Y-%m-%d %H:%M:%S>\t<text>\n".
    void Append(const CString& text) { Append(text, std::time(nullptr)); }
    void Append(const CString& text, std::time_t when);
    /// Appends the lines held to the file (creating it) and forgets them; false, keeping
    /// them, when the file cannot be written.
    [[nodiscard]] bool Flush(const CString& path);
    /// The lines not yet written.
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};
