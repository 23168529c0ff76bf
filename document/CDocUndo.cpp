// The document's undo records: the two undo files, the snapshot of the open edit, and Undo
// and Redo stepping through the records.
#include "document/CDocUndo.h"

#include "document/CSorvikDoc.h"
#include "document/IUndoHost.h"

#include "model/NodeTreeCodes.h"
#include "model/library/CObjLib.h"

#include "foundation/CMemFileEx.h"
#include "foundation/CUndoFilePair.h"

#include "platform/CArchive.h"
#include "platform/window/CCmdUI.h"

#include <set>
#include <string>
#include <utility>

namespace
{
/// The archive buffer of snapshots.
constexpr int kSnapshotBufferSize = 4096;

/// Folders whose undo files a document of this process holds. The files are opened with
/// deny-write sharing where the system enforces it, so that a second document (the one that
/// reads a solver run's project copy) cannot empty the first one's history; here the
/// document itself keeps that rule: a second document in the same folder keeps no history.
std::set<std::string>& UndoFoldersInUse()
{
    static std::set<std::string> folders;
    return folders;
}

/// Sets a flag for the lifetime of the guard.
class CFlagGuard
{
public:
    explicit CFlagGuard(int& flag) : m_flag(flag), m_previous(std::exchange(flag, 1)) {}
    ~CFlagGuard() { m_flag = m_previous; }
    CFlagGuard(const CFlagGuard&) = delete;
    CFlagGuard& operator=(const CFlagGuard&) = delete;

private:
    int& m_flag;
    int m_previous;
};
} // namespace

CDocUndo::CDocUndo(CSorvikDoc& document)
    : m_document(document), m_pFiles(std::make_unique<CUndoFilePair>()),
      m_pSnapshot(std::make_unique<CMemFileEx>(kUndoSnapshotGrowth))
{
    CString folder = TRegistry<const IUndoHost>::Get().GetTempFolder();
    if (!folder.IsEmpty() && folder.str().back() != '/' && folder.str().back() != '\\')
        folder += "/";
    if (folder.IsEmpty() || UndoFoldersInUse().count(folder.str()) != 0)
        return;
    if (m_pFiles->Open(folder, kUndoFileNames))
    {
        m_strFolder = folder;
        UndoFoldersInUse().insert(folder.str());
    }
}

CDocUndo::~CDocUndo()
{
    CloseFiles();
}

void CDocUndo::CloseFiles()
{
    if (m_pFiles)
        m_pFiles->Close();
    if (!m_strFolder.IsEmpty())
        UndoFoldersInUse().erase(m_strFolder.str());
    m_strFolder.Empty();
}

int CDocUndo::GetMaxLevels() const
{
    if (!m_pFiles || !m_pFiles->IsOpen())
        return 0;
    const int levels = TRegistry<const IUndoHost>::Get().GetMaxUndoLevels();
    return levels > 0 ? levels : 0;
}

int CDocUndo::GetRecordCount() const
{
    return m_pFiles ? m_pFiles->GetCount() : 0;
}

int CDocUndo::GetFileCount(int role) const
{
    return m_pFiles ? m_pFiles->GetFile(role).GetCount() : 0;
}

void CDocUndo::Clear()
{
    if (m_pFiles)
        m_pFiles->Reset();
    if (m_pSnapshot)
        m_pSnapshot->Rewind();
    m_nIndex = 0;
    m_bTail = 1;
    m_nDepth = 0;
}

void CDocUndo::BeginEdit(int bothTrees)
{
    if (GetMaxLevels() == 0)
        return;
    if (m_nDepth++ > 0)
        return;
    try
    {
        CArchive ar(m_pSnapshot.get(), CArchive::store, kSnapshotBufferSize);
        ar.m_pDocument = &m_document;
        m_document.WriteUndoSnapshot(ar, bothTrees);
        ar.Close();
    }
    catch (...)
    {
        // The caller hears of the failure; no half snapshot and no edit stays open behind it,
        // so that later edits still take theirs.
        m_pSnapshot->Rewind();
        m_nDepth = 0;
        throw;
    }
}

void CDocUndo::EndEdit(int commit)
{
    // An end without its begin (undo was off when the edit began) has nothing to close.
    if (m_nDepth <= 0)
        return;
    if (--m_nDepth > 0)
        return;
    const int levels = GetMaxLevels();
    const std::size_t length = static_cast<std::size_t>(m_pSnapshot->GetLength());
    // The block stays allocated for the next snapshot; its bytes stay readable until then.
    const std::uint8_t* const snapshot = m_pSnapshot->Rewind();
    if (!commit || levels == 0 || length == 0)
        return;
    m_nIndex = m_pFiles->Append(m_nIndex, snapshot, length, levels);
    m_bTail = 1;
}

bool CDocUndo::CanUndo() const
{
    // Stepping back while an edit is open would lose that edit's snapshot to the record
    // restored under it.
    return m_nIndex > 0 && m_nDepth <= 0;
}

bool CDocUndo::CanRedo() const
{
    return m_nDepth <= 0 && m_nIndex < GetRecordCount() - (m_bTail ? 0 : 1);
}

void CDocUndo::OnEditUndo()
{
    const CFlagGuard inUndoRedo(m_bInUndoRedo);
    if (m_document.GetCurrentTree() == kTreeLibrary)
    {
        if (CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib())
            (void)library->Undo(false);
        return;
    }
    if (m_document.IsObjectEditOpen() || !CanUndo())
        return;
    int stored = 0;
    if (m_bTail)
    {
        // The present state becomes the newest record, so that Redo can come back to it.
        const int before = m_nIndex;
        BeginEdit(1);
        EndEdit(1);
        stored = m_nIndex - before;
    }
    // Back past the present state's record only when there is one: with undo switched off
    // since the records were made, the store adds none.
    m_bTail = 0;
    m_nIndex -= 1 + stored;
    Restore(m_nIndex);
}

void CDocUndo::OnEditRedo()
{
    const CFlagGuard inUndoRedo(m_bInUndoRedo);
    if (m_document.GetCurrentTree() == kTreeLibrary)
    {
        if (CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib())
            (void)library->Redo(false);
        return;
    }
    if (m_document.IsObjectEditOpen() || !CanRedo())
        return;
    ++m_nIndex;
    Restore(m_nIndex);
}

void CDocUndo::OnUpdateEditUndo(CCmdUI* ui) const
{
    bool enable = false;
    if (m_document.GetCurrentTree() == kTreeLibrary)
    {
        CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib();
        enable = !m_document.IsObjectEditOpen() && library && library->Undo(true);
    }
    else
        enable = !m_document.IsObjectEditOpen() && CanUndo();
    ui->Enable(enable ? TRUE : FALSE);
}

void CDocUndo::OnUpdateEditRedo(CCmdUI* ui) const
{
    bool enable = false;
    if (m_document.GetCurrentTree() == kTreeLibrary)
    {
        CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib();
        enable = !m_document.IsObjectEditOpen() && library && library->Redo(true);
    }
    else
        enable = !m_document.IsObjectEditOpen() && CanRedo();
    ui->Enable(enable ? TRUE : FALSE);
}

void CDocUndo::Restore(int index)
{
    CUndoFile* const file = m_pFiles ? m_pFiles->SeekToRecord(index) : nullptr;
    if (!file)
        return;
    CArchive ar(&file->GetFile(), CArchive::load, kSnapshotBufferSize);
    ar.m_pDocument = &m_document;
    m_document.LoadUndoSnapshot(ar);
}
