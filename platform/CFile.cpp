// Binary files over POSIX descriptors.
#include "platform/CFile.h"

#include "platform/CFileException.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// Does binary input and output straight on a POSIX descriptor, with no buffer in between. Open
// stores the descriptor in m_hFile, the operations that need it first pass CheckOpen, and Close or
// Abort sets it back to hFileNull. Reading, writing and seeking share the one position that the
// kernel keeps for the descriptor. Failed system calls become CFileException through ThrowErrno or
// a direct throw, while Open hands the error back to its caller.
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace
{
// Normalizes by text alone, so /a/b/../c becomes /a/c without a look at the disk. If no absolute
// path can be formed, the name is kept as given.
CString AbsolutePath(const char* fileName)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(fileName, ec);
    return ec ? CString(fileName) : CString(p.lexically_normal().string());
}
} // namespace

CFile::CFile(const char* fileName, unsigned int openFlags)
{
    CFileException error;
    // A throwing constructor skips the destructor; nothing leaks, because a failed Open leaves
    // m_hFile at hFileNull.
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // Abort rather than Close, since Close can throw and a destructor must not.
    if (m_hFile != hFileNull)
        CFile::Abort();
}

bool CFile::Open(const char* fileName, unsigned int openFlags, CFileException* error)
{
    if (m_hFile != hFileNull)
        Abort();
    const char* name = fileName ? fileName : "";
    m_strFileName = *name ? AbsolutePath(name) : CString();
    m_nOpenFlags = openFlags;

    int flags = O_CLOEXEC;
    // The low two bits hold the access mode: modeCreate | modeWrite is 0x1001, and 0x1001 & 3 is
    // 1, modeWrite. The unnamed value 3 counts as read-write.
    switch (openFlags & 3)
    {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    default:
        flags |= O_RDWR;
        break;
    }
    if (openFlags & modeCreate)
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);

    int err = 0;
    int fd = -1;
    do
        fd = ::open(name, flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        err = errno;
    }
    else
    {
        // A folder opens for reading on Linux; it is not a file for us.
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        {
            ::close(fd);
            fd = -1;
            err = EISDIR;
        }
    }
    if (fd < 0)
    {
        if (error)
            *error = CFileException(CFileException::ErrnoToException(err), err, m_strFileName);
        return false;
    }
    m_hFile = fd;
    return true;
}

unsigned int CFile::Read(void* buffer, unsigned int count)
{
    CheckOpen();
    auto* p = static_cast<char*>(buffer);
    unsigned int done = 0;
    // One read may deliver less than asked: of 100 bytes, 60 may come first and the loop then asks
    // for 40. Only a result of 0 means end of file.
    while (done < count)
    {
        const ssize_t n = ::read(m_hFile, p + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<unsigned int>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned int count)
{
    CheckOpen();
    // Checked here because the system would answer EBADF, which maps to invalidFile instead of
    // accessDenied.
    if ((m_nOpenFlags & 3) == modeRead)
        throw CFileException(CFileException::accessDenied, EBADF, m_strFileName);
    const auto* p = static_cast<const char*>(buffer);
    unsigned int done = 0;
    while (done < count)
    {
        const ssize_t n = ::write(m_hFile, p + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        // No progress without an error would loop forever, so it is reported as a full disk.
        if (n == 0)
            ThrowErrno(ENOSPC);
        done += static_cast<unsigned int>(n);
    }
}

std::uint64_t CFile::Seek(std::int64_t offset, unsigned int from)
{
    CheckOpen();
    // Without this check, any value above 2 would fall through to SEEK_END below.
    if (from > end)
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (pos < 0)
    {
        const int err = errno;
        throw CFileException(CFileException::badSeek, err, m_strFileName);
    }
    return static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile::GetLength() const
{
    CheckOpen();
    struct stat st
    {
    };
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno(errno);
    return static_cast<std::uint64_t>(st.st_size);
}

void CFile::SetLength(std::uint64_t newLength)
{
    CheckOpen();
    // off_t is signed; a larger length would turn negative in the cast.
    if (newLength > static_cast<std::uint64_t>(INT64_MAX))
        ThrowErrno(EFBIG);
    int rc = 0;
    do
        rc = ::ftruncate(m_hFile, static_cast<off_t>(newLength));
    while (rc != 0 && errno == EINTR);
    // The descriptor is known to be open, so these two codes are taken as a file not writable and
    // reported as accessDenied.
    if (rc != 0)
        ThrowErrno(errno == EINVAL || errno == EBADF ? EACCES : errno);
}

std::uint64_t CFile::GetPosition() const
{
    CheckOpen();
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<std::uint64_t>(pos);
}

void CFile::Flush()
{
    CheckOpen();
    // EINVAL and EROFS mean that the descriptor does not support syncing, which is not treated as
    // a failure.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    // Cleared before close(), so that if the error is thrown the object already counts as closed
    // and the destructor does not close the same number again.
    m_hFile = hFileNull;
    // The descriptor is gone after close() whatever it returns; only report the error.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull)
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    const CString path = GetFilePath();
    const std::string& s = path.str();
    const size_t slash = s.find_last_of("/\\");
    return slash == std::string::npos ? path : CString(s.substr(slash + 1));
}

CString CFile::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot at index 0 starts a name, not an extension: ".profile" stays whole, while "a.tar.gz"
    // gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

void CFile::ThrowErrno(int err) const
{
    CFileException::ThrowErrno(err, m_strFileName);
}

void CFile::CheckOpen() const
{
    if (m_hFile == hFileNull)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
}
