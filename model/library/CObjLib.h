// CObjLib: the objects library (".hdb", also opened as a PCB library ".hdp"): a container of
// components and groups kept for reuse, with its own undo and redo history of snapshots in two
// files of the application's temporary folder. Its manager handles the library commands, each
// first offered to the synchronisation dialog.
#pragma once

#include "model/library/CSorvikLib.h"
#include "model/library/CSorvikLibUi.h"

#include "foundation/CUndoFilePair.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CMemFile.h"

class CContainerObj;
class CNodeObj;

/// Names of the undo files in the temporary folder.
inline constexpr const char* kObjLibUndoFileNames[2] = {"~undolib-0.dat", "~undolib-1.dat"};
/// Files written by versions before this one (7.00.0000) get fresh identifiers on opening.
inline constexpr std::uint32_t kObjLibFreshGuidsBelow = 0x07000000u;

class CObjLib : public CSorvikLib
{
    DECLARE_DYNAMIC(CObjLib)

public:
    /// Creates the two undo files in the host's temporary folder (no undo history when there
    /// is no host or they cannot be created).
    explicit CObjLib(ILibraryHost* host);
    ~CObjLib() override;

    bool New() override;
    [[nodiscard]] bool Open(const char* path) override;
    [[nodiscard]] bool Save(const char* path) override;
    void DeleteContent() override;
    void CreateContent() override;
    bool HasContent() const override { return m_content.Get() != nullptr; }
    /// The header, then the content under the name with empty brackets; afterwards the content
    /// (and the library) are named after the archive's file.
    void Serialize(CArchive& ar) override;

    CContainerObj* GetContent() const { return m_content.Get(); }

    // Undo history.
    /// Opens an edit: the outermost one snapshots the state before it.
    void BeginUndoStep();
    /// Closes an edit: the outermost one keeps its snapshot (commit) or drops it.
    void EndUndoStep(bool commit);
    /// Whether an undo step is possible; performs it unless `testOnly`. False also when the
    /// snapshot could not be read back (the library then holds an empty content).
    bool Undo(bool testOnly);
    bool Redo(bool testOnly);
    int GetUndoPosition() const { return m_nPosition; }
    /// Snapshots held by undo file 0 / 1 as currently assigned (A, then B).
    int GetSnapshotCount(int file) const;
    bool IsLiveState() const { return m_bLive; }

    /// "Library Objects - [%s]" of the string table filled with `text`.
    static CString MakeContentName(const CString& text);

    class CUiManager;

private:
    bool IsUndoAvailable() const;
    void WriteSelection(CArchive& ar) const;
    void ReadSelection(CArchive& ar);
    [[nodiscard]] bool RestoreSnapshot(int index);

    ObjRefHolder<CContainerObj> m_content;
    CUndoFilePair m_undo;
    int m_nPosition = 0;
    bool m_bLive = true;
    int m_nNesting = 0;
    CMemFile m_memFile{1024};
};

/// The manager of the objects library.
class CObjLib::CUiManager : public CSorvikLibUi
{
public:
    explicit CUiManager(ILibraryHost& host) : CSorvikLibUi(host, TLibraryKind::objects) {}

    CObjLib* GetObjLib() const { return static_cast<CObjLib*>(GetLibrary()); }

    CString& GetLibraryPath() override;
    CSorvikLib* CreateLibrary() override;
    unsigned int GetTextId(int index) const override;
    void OnLibraryChanged() override;
    void OnLibraryClosing() override;
    void OnLibrarySaved() override;

    // Command handlers: each goes through the synchronisation dialog first.
    void OnNew();
    void OnOpen();
    void OnClose();
    void OnSave();
    void OnSaveAs();
    void OnSynchronize();
    void OnUpdateSynchronize(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()
};
