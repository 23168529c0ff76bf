// CUndoFile: one file of the undo history: records (archive snapshots of the document or of
// the objects library) appended one after the other, with the offsets at which they start.
// Truncating forgets records without shortening the file; bytes after the last record's end
// are ignored.
#pragma once

#include "foundation/Array.h"

#include "platform/CFile.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

class CFileException;

class CUndoFile
{
public:
    CUndoFile() = default;
    CUndoFile(const CUndoFile&) = delete;
    CUndoFile& operator=(const CUndoFile&) = delete;

    /// Creates the file (emptying one that exists) for reading and writing, without records.
    /// False on failure, with the error in `error` when given.
    [[nodiscard]] bool Open(const char* path, CFileException* error = nullptr);
    void Close();
    bool IsOpen() const { return m_file.m_hFile != CFile::hFileNull; }

    int GetCount() const { return m_offsets.GetCount(); }
    /// Where record `index` starts.
    std::uint64_t GetStart(int index) const { return m_offsets[index]; }
    /// Where the last record ends (0 without records).
    std::uint64_t GetEnd() const { return m_nEnd; }
    /// Bytes of record `index`.
    std::uint64_t GetLength(int index) const;

    /// No records; the file is positioned at 0 (its bytes stay).
    void Reset();
    /// Keeps the first `count` records (none for a negative count) when there are more; then
    /// the file is positioned at the end of the last record kept.
    void Truncate(int count);
    /// Writes a record after the last one. When writing fails (CFileException) the records are
    /// as they were.
    void Append(const void* data, std::size_t size);
    /// Positions the file at the start of record `index` and returns the record's length, for
    /// an archive that loads it from the file.
    std::uint64_t SeekToRecord(int index);

    CFile& GetFile() { return m_file; }

private:
    CFile m_file;
    /// Start of each record. 64-bit: a long history of large models passes 4 GB.
    Array<std::uint64_t> m_offsets;
    std::uint64_t m_nEnd = 0;
};

// Histories of large models pass 4 GB: the offsets handed out must not wrap round there.
static_assert(
    std::is_same_v<decltype(std::declval<const CUndoFile&>().GetStart(0)), std::uint64_t>);
static_assert(std::is_same_v<decltype(std::declval<const CUndoFile&>().GetEnd()), std::uint64_t>);
static_assert(std::is_same_v<decltype(std::declval<CUndoFile&>().SeekToRecord(0)), std::uint64_t>);
