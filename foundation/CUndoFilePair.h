// CUndoFilePair: an undo history kept in two undo files, the older records in one and the
// newer in the other. A history of N levels keeps between N and 2N records: when the newer
// file is full, the files swap roles and the oldest N records go at once, so that nothing is
// ever copied. The document's and the objects library's histories both rest on it.
#pragma once

#include "foundation/CUndoFile.h"

#include "platform/CString.h"

#include <cstddef>

class CFileException;

class CUndoFilePair
{
public:
    CUndoFilePair() = default;
    CUndoFilePair(const CUndoFilePair&) = delete;
    CUndoFilePair& operator=(const CUndoFilePair&) = delete;

    /// Creates both files in `folder` (which ends in a separator) under the two names. False,
    /// both closed, when either cannot be made or the folder is empty: files without a private
    /// folder would land in the current one and stay there.
    [[nodiscard]] bool Open(const CString& folder, const char* const names[2]);
    void Close();
    bool IsOpen() const { return m_files[0].IsOpen() && m_files[1].IsOpen(); }

    /// The file of the older records (role 0) or of the newer ones (role 1).
    CUndoFile& GetFile(int role) { return m_files[role == 0 ? m_older : 1 - m_older]; }
    const CUndoFile& GetFile(int role) const { return m_files[role == 0 ? m_older : 1 - m_older]; }
    /// Records over both files.
    int GetCount() const { return GetFile(0).GetCount() + GetFile(1).GetCount(); }

    /// No records in either file.
    void Reset();
    /// Appends a record at history position `position` (the records before the present
    /// state): the records from that position on (the redo history) are dropped first, and
    /// with `maxLevels` or more records in the newer file the roles swap. Returns the new
    /// position (the records before the present state, the new one included).
    int Append(int position, const void* data, std::size_t size, int maxLevels);
    /// Positions the file holding record `position` (counted over the older file, then the
    /// newer) at the record's start and returns that file; null when there is no such record.
    CUndoFile* SeekToRecord(int position);

private:
    CUndoFile m_files[2];
    /// Which of the two files holds the older records.
    int m_older = 0;
};
