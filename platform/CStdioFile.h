// CStdioFile: a buffered file read and written as text lines. Lines are bytes as they stand
// (no code-page conversion: the caller converts where a format fixes one); a line read ends at
// "\n", and a "\r" before it is dropped too, so files written on Windows read the same.
#pragma once

#include "platform/CFile.h"

#include <cstdio>

class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)

public:
    CStdioFile() = default;
    /// Opens the file; throws CFileException when it cannot.
    CStdioFile(const char* fileName, unsigned int openFlags);
    ~CStdioFile() override;

    [[nodiscard]] bool Open(const char* fileName, unsigned int openFlags,
                            CFileException* error = nullptr) override;

    /// The next line without its line end; false at the end of the file (an empty line
    /// before the end gives true and an empty string).
    [[nodiscard]] bool ReadString(CString& line);
    /// Writes the text as it stands; line ends are the caller's.
    void WriteString(const char* text);

    unsigned int Read(void* buffer, unsigned int count) override;
    void Write(const void* buffer, unsigned int count) override;
    std::uint64_t Seek(std::int64_t offset, unsigned int from) override;
    std::uint64_t GetLength() const override;
    void SetLength(std::uint64_t newLength) override;
    std::uint64_t GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    /// The stream of the open file, null when closed.
    FILE* m_pStream = nullptr;

private:
    void CheckStream() const;
    [[noreturn]] void ThrowStreamError(int err) const;
};
