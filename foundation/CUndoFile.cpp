// Undo history files.
#include "foundation/CUndoFile.h"

#include <algorithm>

namespace
{
/// The most one file write takes.
constexpr std::size_t kMaxWrite = 0x40000000;
} // namespace

// Forgets the old records before opening, so that a failed Open leaves none of an earlier file
// behind.
bool CUndoFile::Open(const char* path, CFileException* error)
{
    m_offsets.RemoveAll();
    m_nEnd = 0;
    return m_file.Open(
        path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary,
        error);
}

void CUndoFile::Close()
{
    m_offsets.RemoveAll();
    m_nEnd = 0;
    if (IsOpen())
        m_file.Close();
}

std::uint64_t CUndoFile::GetLength(int index) const
{
    // The last record has no successor, so m_nEnd closes it: starts 0 and 100 with end 250 give
    // lengths 100 and 150.
    const std::uint64_t next = index + 1 < GetCount() ? m_offsets[index + 1] : m_nEnd;
    return next - m_offsets[index];
}

void CUndoFile::Reset()
{
    m_offsets.RemoveAll();
    m_nEnd = 0;
    m_file.SeekToBegin();
}

void CUndoFile::Truncate(int count)
{
    if (count < 0)
        count = 0;
    if (count < GetCount())
    {
        // The start of the first dropped record is the end of the last one kept, so it must be
        // read before RemoveAt discards it.
        m_nEnd = m_offsets[count];
        m_offsets.RemoveAt(count, GetCount() - count);
    }
    m_file.Seek(static_cast<std::int64_t>(m_nEnd), CFile::begin);
}

void CUndoFile::Append(const void* data, std::size_t size)
{
    // The file may have been read since the last record: write at the end, not where it is.
    m_file.Seek(static_cast<std::int64_t>(m_nEnd), CFile::begin);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t done = 0; done < size;)
    {
        const std::size_t part = std::min<std::size_t>(size - done, kMaxWrite);
        m_file.Write(bytes + done, static_cast<unsigned int>(part));
        done += part;
    }
    // Recorded only when all parts are written, so an exception leaves the count and end
    // unchanged. The start is the old end, so it is added before m_nEnd grows.
    m_offsets.Add(m_nEnd);
    m_nEnd += size;
}

std::uint64_t CUndoFile::SeekToRecord(int index)
{
    m_file.Seek(static_cast<std::int64_t>(m_offsets[index]), CFile::begin);
    return GetLength(index);
}
