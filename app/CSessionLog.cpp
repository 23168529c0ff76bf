// The program log's lines and their flush.
#include "app/CSessionLog.h"

#include <cstdio>

void CSessionLog::Append(const CString& text, std::time_t when)
{
    char stamp[128] = {};
    std::tm local = {};
    if (localtime_r(&when, &local))
        std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S\t", &local);
    m_text += stamp;
    m_text += text;
    m_text += "\n";
}

bool CSessionLog::Flush(const CString& path)
{
    if (path.IsEmpty())
        return false;
    std::FILE* file = std::fopen(path.GetString(), "a");
    if (!file)
        return false;
    const std::size_t length = static_cast<std::size_t>(m_text.GetLength());
    const bool written = std::fwrite(m_text.GetString(), 1, length, file) == length;
    const bool closed = std::fclose(file) == 0;
    // A short write (a full disk) keeps the lines: a later flush repeats what did get out,
    // which loses nothing.
    if (!written || !closed)
        return false;
    m_text.Empty();
    return true;
}
