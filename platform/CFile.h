// CFile: an unbuffered binary file over a POSIX file descriptor, with the framework's open
// flags, seek origins and 64-bit lengths. Failures throw CFileException carrying the cause,
// errno and the file's path; Open reports them through its result instead.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>

class CFileException;

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)

public:
    /// Open flags, or'ed together. POSIX has no share modes: the share flags are accepted and
    /// have no effect. Files are never inherited by child processes.
    enum OpenFlags : unsigned int
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : unsigned int
    {
        begin = 0,
        current = 1,
        end = 2,
    };
    static constexpr int hFileNull = -1;

    CFile() = default;
    /// Opens the file; throws CFileException when it cannot.
    CFile(const char* fileName, unsigned int openFlags);
    /// Closes an open file, ignoring errors (call Close to see them).
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    /// Opens a file (closing one already open). modeCreate creates the file and empties it
    /// unless modeNoTruncate is given. False on failure, with the error in `error` when given.
    [[nodiscard]] virtual bool Open(const char* fileName, unsigned int openFlags,
                                    CFileException* error = nullptr);

    /// Reads up to `count` bytes; fewer only at the end of the file.
    virtual unsigned int Read(void* buffer, unsigned int count);
    virtual void Write(const void* buffer, unsigned int count);
    /// Moves the position and returns it; a position before the start throws badSeek.
    virtual std::uint64_t Seek(std::int64_t offset, unsigned int from);
    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t newLength);
    virtual std::uint64_t GetPosition() const;
    /// Writes the file's data through to the disk.
    virtual void Flush();
    virtual void Close();
    /// Closes without reporting errors.
    virtual void Abort();

    /// Full path of the file ("" for a file that has none, as a memory file).
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(const char* path) { m_strFileName = path; }
    /// Last part of the path ("/" and "\" both separate folders).
    virtual CString GetFileName() const;
    /// The file name without its extension.
    virtual CString GetFileTitle() const;

    /// Descriptor of the open file, hFileNull when closed.
    int m_hFile = hFileNull;

protected:
    /// Throws CFileException for `err` and this file.
    [[noreturn]] void ThrowErrno(int err) const;
    void CheckOpen() const;

    CString m_strFileName;
    unsigned int m_nOpenFlags = 0;
};
