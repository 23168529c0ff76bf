// Memory files.
#include "platform/CMemFile.h"

#include "platform/CFileException.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// Keeps the content in one block with three separate measures: the block size, the file length
// within it, and a position that Seek may put past the length. Write and SetLength call GrowFile
// before they touch bytes beyond the block, so the length stays within the block size. A flag
// records whether the block is the file's own; GrowFile sets it when content leaves an attached
// buffer, and Close reads it to decide on freeing.
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(unsigned int growBytes) : m_nGrowBytes(growBytes)
{
}

CMemFile::CMemFile(std::uint8_t* buffer, unsigned int bufferSize, unsigned int growBytes)
{
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile()
{
    if (m_lpBuffer)
        CMemFile::Close();
}

void CMemFile::Attach(std::uint8_t* buffer, unsigned int bufferSize, unsigned int growBytes)
{
    if (m_lpBuffer)
        Close();
    m_nGrowBytes = growBytes;
    m_nPosition = 0;
    m_nBufferSize = buffer ? bufferSize : 0;
    // With a 100-byte buffer, growth step 0 gives a length of 100, while step 16 gives length 0
    // and 100 bytes of room.
    m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
    m_lpBuffer = buffer;
    m_bAutoDelete = false;
}

std::uint8_t* CMemFile::Detach()
{
    std::uint8_t* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    // The flag goes back to true so that a block allocated by later writes is freed again.
    m_bAutoDelete = true;
    return buffer;
}

unsigned int CMemFile::Read(void* buffer, unsigned int count)
{
    // The position may lie past the end; returning here keeps the unsigned subtraction below from
    // wrapping.
    if (count == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const std::size_t n = std::min<std::size_t>(count, m_nFileSize - m_nPosition);
    Memcpy(static_cast<std::uint8_t*>(buffer), m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<unsigned int>(n);
}

void CMemFile::Write(const void* buffer, unsigned int count)
{
    if (count == 0)
        return;
    const std::size_t end = m_nPosition + count;
    // Growing comes first because the zero fill and the copy both need the room, and a throw here
    // leaves position and length unchanged.
    if (end > m_nBufferSize)
        GrowFile(end);
    // A gap left by seeking past the end reads as zeros, not as stale memory.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const std::uint8_t*>(buffer), count);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, unsigned int from)
{
    std::int64_t base = 0;
    if (from == current)
        base = static_cast<std::int64_t>(m_nPosition);
    else if (from == end)
        base = static_cast<std::int64_t>(m_nFileSize);
    else if (from != begin)
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    // Going past the end is allowed and leaves the length alone: in a 10-byte file, -4 from the
    // end gives 6, but -11 throws.
    if ((offset < 0 && -offset > base) ||
        (offset > 0 && offset > std::numeric_limits<std::int64_t>::max() - base))
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = static_cast<std::size_t>(base + offset);
    return m_nPosition;
}

void CMemFile::SetLength(std::uint64_t newLength)
{
    if (newLength > std::numeric_limits<std::size_t>::max() / 2)
        throw std::bad_alloc();
    const auto length = static_cast<std::size_t>(newLength);
    if (length > m_nBufferSize)
        GrowFile(length);
    // Shrinking keeps the block, so old bytes survive in it: cutting 10 bytes to 4 and then
    // extending to 8 must clear bytes 4 to 7.
    if (length > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, length - m_nFileSize);
    if (length < m_nPosition)
        m_nPosition = length;
    m_nFileSize = length;
}

void CMemFile::Close()
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_bAutoDelete = true;
}

std::uint8_t* CMemFile::Alloc(std::size_t bytes)
{
    return static_cast<std::uint8_t*>(std::malloc(bytes));
}

std::uint8_t* CMemFile::Realloc(std::uint8_t* block, std::size_t bytes)
{
    return static_cast<std::uint8_t*>(std::realloc(block, bytes));
}

std::uint8_t* CMemFile::Memcpy(std::uint8_t* target, const std::uint8_t* source, std::size_t bytes)
{
    return static_cast<std::uint8_t*>(std::memcpy(target, source, bytes));
}

void CMemFile::Free(std::uint8_t* block)
{
    std::free(block);
}

void CMemFile::GrowFile(std::size_t newLength)
{
    if (newLength <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    // Whole steps past the current size, as many as needed.
    const std::size_t steps = (newLength - m_nBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
    // Checked before the multiplication, which would otherwise wrap to a size smaller than
    // requested.
    if (steps > (std::numeric_limits<std::size_t>::max() - m_nBufferSize) / m_nGrowBytes)
        throw std::bad_alloc();
    // A 1024-byte block with step 1024, asked for 3000 bytes, takes 2 steps and becomes 3072.
    const std::size_t newSize = m_nBufferSize + steps * m_nGrowBytes;
    if (m_lpBuffer && !m_bAutoDelete)
    {
        // An attached buffer stays the caller's: its content moves to a block of our own.
        std::uint8_t* block = Alloc(newSize);
        if (!block)
            throw std::bad_alloc();
        Memcpy(block, m_lpBuffer, m_nFileSize);
        m_lpBuffer = block;
        m_bAutoDelete = true;
    }
    else
    {
        // The result goes to a local first, so a failed Realloc leaves the old block still owned
        // and its content intact.
        std::uint8_t* block = m_lpBuffer ? Realloc(m_lpBuffer, newSize) : Alloc(newSize);
        if (!block)
            throw std::bad_alloc();
        m_lpBuffer = block;
    }
    m_nBufferSize = newSize;
}
