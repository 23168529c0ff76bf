// Text files over C streams.
#include "platform/CStdioFile.h"

#include "platform/CFileException.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Puts a C stream over the descriptor that CFile opens, so that reads, writes and seeks go through
// one buffer. Open gets the descriptor first and then wraps it; from then on the stream owns it,
// and Close and Abort end both through fclose. The other operations first check that a stream is
// there and throw CFileException when it is not. Work handed to CFile, such as length changes,
// comes after a flush, since the descriptor knows nothing of bytes still in the buffer.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(const char* fileName, unsigned int openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CStdioFile::~CStdioFile()
{
    CStdioFile::Abort();
}

bool CStdioFile::Open(const char* fileName, unsigned int openFlags, CFileException* error)
{
    // A file still open from an earlier call is dropped first, so one object never holds two
    // streams.
    Abort();
    // The descriptor is opened with the file's own rules (creation, truncation); the stream
    // only adds buffering. Its mode never appends, so seeking before a write works.
    if (!CFile::Open(fileName, openFlags, error))
        return false;
    const char* mode = "rb";
    // The low two bits of the flags hold the access mode. With fdopen, "wb" does not truncate, so
    // existing content survives unless CFile::Open cut it.
    if ((openFlags & 3) == modeWrite)
        mode = "wb";
    else if ((openFlags & 3) == modeReadWrite)
        mode = "r+b";
    m_pStream = ::fdopen(m_hFile, mode);
    if (!m_pStream)
    {
        // errno is saved before the descriptor is closed, as that call may overwrite it.
        const int err = errno;
        CFile::Abort();
        if (error)
            *error = CFileException(CFileException::ErrnoToException(err), err, m_strFileName);
        return false;
    }
    return true;
}

// Reads byte by byte into the caller's string. "ab\r\n" gives "ab"; a last line without "\n" still
// gives true, because at least one byte was read.
bool CStdioFile::ReadString(CString& line)
{
    CheckStream();
    std::string& s = line.str();
    s.clear();
    bool any = false;
    for (;;)
    {
        const int c = std::getc(m_pStream);
        if (c == EOF)
        {
            if (std::ferror(m_pStream))
            {
                const int err = errno;
                // Clearing the error flag keeps one failed read from making later calls look
                // failed too.
                std::clearerr(m_pStream);
                ThrowStreamError(err);
            }
            break;
        }
        any = true;
        if (c == '\n')
        {
            if (!s.empty() && s.back() == '\r')
                s.pop_back();
            break;
        }
        s += static_cast<char>(c);
    }
    return any;
}

void CStdioFile::WriteString(const char* text)
{
    CheckStream();
    if (text && std::fputs(text, m_pStream) == EOF)
        ThrowStreamError(errno);
}

unsigned int CStdioFile::Read(void* buffer, unsigned int count)
{
    CheckStream();
    const size_t n = std::fread(buffer, 1, count, m_pStream);
    if (n < count && std::ferror(m_pStream))
    {
        const int err = errno;
        std::clearerr(m_pStream);
        ThrowStreamError(err);
    }
    return static_cast<unsigned int>(n);
}

void CStdioFile::Write(const void* buffer, unsigned int count)
{
    CheckStream();
    if ((m_nOpenFlags & 3) == modeRead)
        throw CFileException(CFileException::accessDenied, EBADF, m_strFileName);
    if (std::fwrite(buffer, 1, count, m_pStream) != count)
        ThrowStreamError(errno);
}

std::uint64_t CStdioFile::Seek(std::int64_t offset, unsigned int from)
{
    CheckStream();
    // Origins above `end` are refused here, because the mapping below would take them for
    // SEEK_END.
    if (from > end)
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (::fseeko(m_pStream, static_cast<off_t>(offset), whence) != 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

std::uint64_t CStdioFile::GetLength() const
{
    CheckStream();
    // Buffered output counts too.
    if (std::fflush(m_pStream) != 0)
        ThrowStreamError(errno);
    return CFile::GetLength();
}

void CStdioFile::SetLength(std::uint64_t newLength)
{
    CheckStream();
    // Pending output must go out before the length changes; written later, it could lengthen a
    // file just cut.
    if (std::fflush(m_pStream) != 0)
        ThrowStreamError(errno);
    CFile::SetLength(newLength);
}

std::uint64_t CStdioFile::GetPosition() const
{
    CheckStream();
    const off_t pos = ::ftello(m_pStream);
    if (pos < 0)
        ThrowStreamError(errno);
    return static_cast<std::uint64_t>(pos);
}

void CStdioFile::Flush()
{
    CheckStream();
    if (std::fflush(m_pStream) != 0)
        ThrowStreamError(errno);
    CFile::Flush();
}

void CStdioFile::Close()
{
    if (!m_pStream)
        return;
    FILE* stream = m_pStream;
    // Both members are reset before fclose, so if it fails and this throws, the object is already
    // closed and the destructor cannot close the descriptor twice.
    m_pStream = nullptr;
    m_hFile = hFileNull; // fclose closes the descriptor
    if (std::fclose(stream) != 0)
        ThrowStreamError(errno);
}

void CStdioFile::Abort()
{
    if (m_pStream)
    {
        std::fclose(m_pStream);
        m_pStream = nullptr;
        m_hFile = hFileNull;
    }
    CFile::Abort();
}

void CStdioFile::CheckStream() const
{
    if (!m_pStream)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

void CStdioFile::ThrowStreamError(int err) const
{
    // A stream call may fail without setting errno; EIO then stands in for 0.
    CFileException::ThrowErrno(err ? err : EIO, m_strFileName);
}
