// Undo histories in two files.
#include "foundation/CUndoFilePair.h"

// Keeps a history in two files whose roles m_older decides, so that old records are dropped by
// exchanging roles. Append cuts off the redo records, picks the file to write and gives back the
// next position; SeekToRecord maps a position to a file and a record within it. Open must succeed
// before records are appended.
bool CUndoFilePair::Open(const CString& folder, const char* const names[2])
{
    Close();
    if (folder.IsEmpty())
        return false;
    for (int i = 0; i < 2; ++i)
    {
        const CString path = folder + names[i];
        if (!m_files[i].Open(path))
        {
            Close();
            return false;
        }
    }
    return true;
}

void CUndoFilePair::Close()
{
    m_files[0].Close();
    m_files[1].Close();
    m_older = 0;
}

void CUndoFilePair::Reset()
{
    if (!IsOpen())
        return;
    m_files[0].Reset();
    m_files[1].Reset();
}

int CUndoFilePair::Append(int position, const void* data, std::size_t size, int maxLevels)
{
    CUndoFile* target = nullptr;
    const int olderCount = GetFile(0).GetCount();
    if (GetFile(1).GetCount() > 0 && position >= olderCount)
    {
        GetFile(1).Truncate(position - olderCount);
        if (GetFile(1).GetCount() >= maxLevels)
        {
            // The older half of the history goes: the newer file becomes the older one and
            // the old older file starts over as the newer.
            m_older = 1 - m_older;
            GetFile(1).Reset();
            // Positions now count from the start of the new older file. With maxLevels 3 and both
            // files full, position 6 becomes 3 and Append returns 4.
            position = GetFile(0).GetCount();
        }
        target = &GetFile(1);
    }
    else
    {
        // The position lies in the older file, or the newer one is empty: every newer record is
        // redo history. Once the older file is cut to the position and still full, the new record
        // opens the newer file.
        GetFile(1).Reset();
        GetFile(0).Truncate(position);
        target = GetFile(0).GetCount() >= maxLevels ? &GetFile(1) : &GetFile(0);
    }
    target->Append(data, size);
    return position + 1;
}

CUndoFile* CUndoFilePair::SeekToRecord(int position)
{
    if (!IsOpen() || position < 0)
        return nullptr;
    const int olderCount = GetFile(0).GetCount();
    CUndoFile& file = position < olderCount ? GetFile(0) : GetFile(1);
    const int record = position < olderCount ? position : position - olderCount;
    if (record >= file.GetCount())
        return nullptr;
    file.SeekToRecord(record);
    return &file;
}
