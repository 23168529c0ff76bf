// CDocUndo: the document's undo history over whole-document snapshots. The outermost undoable
// edit writes the editable state into a memory file when it begins and appends it to the
// history in the two undo files of the private temporary folder when it ends with commit; Undo
// and Redo load a record back. Edits inside the open objects library use the library's own
// history. The document writes and reads the snapshots; this part keeps the records.
#pragma once

#include "platform/CString.h"

#include <memory>

class CCmdUI;
class CMemFileEx;
class CSorvikDoc;
class CUndoFilePair;

class CDocUndo
{
public:
    /// The two undo files in the private temporary folder.
    static constexpr const char* kUndoFileNames[2] = {"~undo-0.dat", "~undo-1.dat"};
    /// Bytes by which the snapshot's memory grows.
    static constexpr unsigned int kUndoSnapshotGrowth = 0xA00000;

    /// Opens the undo files in the undo host's private folder; a second document in the same
    /// folder keeps no history.
    explicit CDocUndo(CSorvikDoc& document);
    ~CDocUndo();
    CDocUndo(const CDocUndo&) = delete;
    CDocUndo& operator=(const CDocUndo&) = delete;

    /// Opens an undoable edit; the outermost one takes the snapshot. Pass 1 only when the edit
    /// may move objects between the two trees (both are stored then).
    void BeginEdit(int bothTrees = 0);
    /// Closes an undoable edit; the outermost one appends its snapshot to the history (commit
    /// 1) or drops it (0). Without an open edit nothing happens.
    void EndEdit(int commit = 1);
    /// Empties the history (the contents were deleted).
    void Clear();
    /// Set while Undo or Redo restores a record.
    bool IsInUndoRedo() const { return m_bInUndoRedo != 0; }
    /// Records before the present state.
    int GetIndex() const { return m_nIndex; }
    /// Records over both undo files.
    int GetRecordCount() const;
    /// Records in the file of older records (0) or of newer ones (1).
    int GetFileCount(int role) const;
    /// Whether the present state still has to be stored before the first Undo steps back.
    bool HasTail() const { return m_bTail != 0; }
    /// Open undoable edits.
    int GetDepth() const { return m_nDepth; }

    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* ui) const;
    void OnUpdateEditRedo(CCmdUI* ui) const;

private:
    /// The profile's maximum levels; 0 when the document has no undo files.
    int GetMaxLevels() const;
    void CloseFiles();
    /// Whether the history can step back or forward now (not inside the objects library).
    bool CanUndo() const;
    bool CanRedo() const;
    /// Loads record `index` back into the document.
    void Restore(int index);

    CSorvikDoc& m_document;
    std::unique_ptr<CUndoFilePair> m_pFiles;
    int m_nIndex = 0;
    int m_bTail = 1;
    int m_nDepth = 0;
    std::unique_ptr<CMemFileEx> m_pSnapshot;
    int m_bInUndoRedo = 0;
    /// The folder whose undo files this document holds (one document per folder).
    CString m_strFolder;
};
