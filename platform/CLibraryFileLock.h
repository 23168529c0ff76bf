// CLibraryFileLock: the mark of a program that keeps a library file open for writing: an
// advisory lock on an open file description of the file, held until released. A second holder
// (another program, or another open library in this one) is refused, so that it can open the
// file read-only instead of overwriting the first one's saves.
#pragma once

#include <string>

class CLibraryFileLock
{
public:
    CLibraryFileLock() = default;
    ~CLibraryFileLock() { Release(); }
    CLibraryFileLock(const CLibraryFileLock&) = delete;
    CLibraryFileLock& operator=(const CLibraryFileLock&) = delete;

    enum class EResult
    {
        Held,          ///< this holder has the file
        HeldElsewhere, ///< another holder has it
        Unavailable,   ///< the file cannot be opened for writing (or locked at all)
    };

    /// Releases a lock held before, then locks `path`.
    EResult Acquire(const std::string& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
