// CSorvikDoc: undo and redo over whole-document snapshots. The outermost undoable edit writes
// the editable state into a memory file when it begins and appends it to the history in the
// two undo files of the private temporary folder when it ends with commit; Undo and Redo
// load a record back. Edits inside the open objects library use the library's own history.
#include "document/CSorvikDoc.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CRefPoints.h"
#include "document/CSolverSettings.h"
#include "document/DocumentParts.h"
#include "document/IUndoHost.h"

#include "model/library/CObjLib.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/TreeLinks.h"

#include "foundation/CMemFileEx.h"
#include "foundation/CUndoFilePair.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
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

// ---- The undo files -------------------------------------------------------------------------

void CSorvikDoc::OpenUndoFiles()
{
    m_pUndoFile = std::make_unique<CUndoFilePair>();
    m_pUndoSnapshot = std::make_unique<CMemFileEx>(kUndoSnapshotGrowth);
    CString folder = TRegistry<const IUndoHost>::Get().GetTempFolder();
    if (!folder.IsEmpty() && folder.str().back() != '/' && folder.str().back() != '\\')
        folder += "/";
    if (folder.IsEmpty() || UndoFoldersInUse().count(folder.str()) != 0)
        return;
    if (m_pUndoFile->Open(folder, kUndoFileNames))
    {
        m_strUndoFolder = folder;
        UndoFoldersInUse().insert(folder.str());
    }
}

void CSorvikDoc::CloseUndoFiles()
{
    if (m_pUndoFile)
        m_pUndoFile->Close();
    if (!m_strUndoFolder.IsEmpty())
        UndoFoldersInUse().erase(m_strUndoFolder.str());
    m_strUndoFolder.Empty();
}

int CSorvikDoc::GetMaxUndoLevels() const
{
    if (!m_pUndoFile || !m_pUndoFile->IsOpen())
        return 0;
    const int levels = TRegistry<const IUndoHost>::Get().GetMaxUndoLevels();
    return levels > 0 ? levels : 0;
}

int CSorvikDoc::GetUndoRecordCount() const
{
    return m_pUndoFile ? m_pUndoFile->GetCount() : 0;
}

int CSorvikDoc::GetUndoFileCount(int role) const
{
    return m_pUndoFile ? m_pUndoFile->GetFile(role).GetCount() : 0;
}

void CSorvikDoc::ClearUndo()
{
    if (m_pUndoFile)
        m_pUndoFile->Reset();
    if (m_pUndoSnapshot)
        m_pUndoSnapshot->Rewind();
    m_nUndoIndex = 0;
    m_bUndoTail = 1;
    m_nUndoDepth = 0;
}

// ---- Undoable edits -------------------------------------------------------------------------

void CSorvikDoc::BeginUndoableEdit(int bothTrees)
{
    if (GetMaxUndoLevels() == 0)
        return;
    if (m_nUndoDepth++ > 0)
        return;
    try
    {
        CArchive ar(m_pUndoSnapshot.get(), CArchive::store, kSnapshotBufferSize);
        ar.m_pDocument = this;
        WriteUndoSnapshot(ar, bothTrees);
        ar.Close();
    }
    catch (...)
    {
        // The caller hears of the failure; no half snapshot and no edit stays open behind it,
        // so that later edits still take theirs.
        m_pUndoSnapshot->Rewind();
        m_nUndoDepth = 0;
        throw;
    }
}

void CSorvikDoc::EndUndoableEdit(int commit)
{
    // An end without its begin (undo was off when the edit began) has nothing to close.
    if (m_nUndoDepth <= 0)
        return;
    if (--m_nUndoDepth > 0)
        return;
    const int levels = GetMaxUndoLevels();
    const std::size_t length = static_cast<std::size_t>(m_pUndoSnapshot->GetLength());
    // The block stays allocated for the next snapshot; its bytes stay readable until then.
    const std::uint8_t* const snapshot = m_pUndoSnapshot->Rewind();
    if (!commit || levels == 0 || length == 0)
        return;
    m_nUndoIndex = m_pUndoFile->Append(m_nUndoIndex, snapshot, length, levels);
    m_bUndoTail = 1;
}

void CSorvikDoc::WriteUndoSnapshot(CArchive& ar, int bothTrees)
{
    // The monitor data's display marks would be taken off the monitored objects here while a
    // local solver run is active; the monitor data offers no such step yet.
    ar << static_cast<std::int32_t>(m_nMode);
    ar << static_cast<std::int32_t>(bothTrees ? 1 : 0);
    if (bothTrees)
    {
        ar.WriteObject(m_pComponentsRoot.Get());
        ar.WriteObject(m_pPackageRoot.Get());
    }
    else if (m_nMode == kModeComponents)
        ar.WriteObject(m_pComponentsRoot.Get());
    else
        ar.WriteObject(m_pPackageRoot.Get());
    ar.WriteObject(m_pShownRoot);
    ar.WriteObject(m_pCurrentObject);
    ar.WriteObject(m_pShownComponent);
    ar.WriteObject(m_pSelectionAnchor);
    ar.WriteObject(m_pGlobalSettings.get());
    ar.WriteObject(m_pProjectSettings.get());
    ar.WriteObject(m_pSolverSettings.get());
    ar.WriteObject(m_pRoomSettings.get());
    // The grid container's own object grid: the document has no grid container yet, and the
    // model root's grid travels with the package tree.
    ar.WriteObject(nullptr);
    ar.WriteObject(m_pParameters.get());
    ar.WriteObject(m_pOptCenter.get());
    ar.WriteObject(m_pParamCenter.get());
    if (m_pRefPoints)
        m_pRefPoints->StoreMeasureState(ar);
    else
        CRefPoints().StoreMeasureState(ar);
    ar << static_cast<std::int32_t>(m_mates.size());
    for (const auto& mate : m_mates)
        ar.WriteObject(mate.Get());
}

// ---- Undo and Redo --------------------------------------------------------------------------

bool CSorvikDoc::CanUndoRecord() const
{
    // Stepping back while an edit is open would lose that edit's snapshot to the record
    // restored under it.
    return m_nUndoIndex > 0 && m_nUndoDepth <= 0;
}

bool CSorvikDoc::CanRedoRecord() const
{
    return m_nUndoDepth <= 0 &&
           m_nUndoIndex < GetUndoRecordCount() - (m_bUndoTail ? 0 : 1);
}

void CSorvikDoc::OnEditUndo()
{
    const CFlagGuard inUndoRedo(m_bInUndoRedo);
    if (m_nCurrentTree == kTreeLibrary)
    {
        if (CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib())
            (void)library->Undo(false);
        return;
    }
    if (m_bObjectEditOpen || !CanUndoRecord())
        return;
    int stored = 0;
    if (m_bUndoTail)
    {
        // The present state becomes the newest record, so that Redo can come back to it.
        const int before = m_nUndoIndex;
        BeginUndoableEdit(1);
        EndUndoableEdit(1);
        stored = m_nUndoIndex - before;
    }
    // Back past the present state's record only when there is one: with undo switched off
    // since the records were made, the store adds none.
    m_bUndoTail = 0;
    m_nUndoIndex -= 1 + stored;
    RestoreUndoRecord(m_nUndoIndex);
}

void CSorvikDoc::OnEditRedo()
{
    const CFlagGuard inUndoRedo(m_bInUndoRedo);
    if (m_nCurrentTree == kTreeLibrary)
    {
        if (CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib())
            (void)library->Redo(false);
        return;
    }
    if (m_bObjectEditOpen || !CanRedoRecord())
        return;
    ++m_nUndoIndex;
    RestoreUndoRecord(m_nUndoIndex);
}

void CSorvikDoc::OnUpdateEditUndo(CCmdUI* ui)
{
    bool enable = false;
    if (m_nCurrentTree == kTreeLibrary)
    {
        CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib();
        enable = !m_bObjectEditOpen && library && library->Undo(true);
    }
    else
        enable = !m_bObjectEditOpen && CanUndoRecord();
    ui->Enable(enable ? TRUE : FALSE);
}

void CSorvikDoc::OnUpdateEditRedo(CCmdUI* ui)
{
    bool enable = false;
    if (m_nCurrentTree == kTreeLibrary)
    {
        CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib();
        enable = !m_bObjectEditOpen && library && library->Redo(true);
    }
    else
        enable = !m_bObjectEditOpen && CanRedoRecord();
    ui->Enable(enable ? TRUE : FALSE);
}

// ---- Restoring a record ---------------------------------------------------------------------

void CSorvikDoc::RestoreUndoRecord(int index)
{
    CUndoFile* const file = m_pUndoFile ? m_pUndoFile->SeekToRecord(index) : nullptr;
    if (!file)
        return;
    CArchive ar(&file->GetFile(), CArchive::load, kSnapshotBufferSize);
    ar.m_pDocument = this;

    // Everything is read before anything is replaced: a record that cannot be read leaves the
    // document as it was.
    std::int32_t mode = 0;
    std::int32_t bothTrees = 0;
    ar >> mode >> bothTrees;
    if (mode < kModePackage || mode > kModeGrid)
        ar.ThrowException(CArchiveException::genericException);
    ObjRefHolder<CContainerObj> components;
    ObjRefHolder<CPackageObj> package;
    if (bothTrees || mode == kModeComponents)
        components = ObjRefHolder<CContainerObj>(
            static_cast<CContainerObj*>(ar.ReadObject(RUNTIME_CLASS(CContainerObj))));
    if (bothTrees || mode != kModeComponents)
        package = ObjRefHolder<CPackageObj>(
            static_cast<CPackageObj*>(ar.ReadObject(RUNTIME_CLASS(CPackageObj))));
    if ((bothTrees || mode == kModeComponents) && !components)
        ar.ThrowException(CArchiveException::genericException);
    if ((bothTrees || mode != kModeComponents) && !package)
        ar.ThrowException(CArchiveException::genericException);
    // Held while the rest is read: a node outside the stored trees (in the tree the record
    // does not hold) comes back as a copy that goes with its holder.
    const auto readNode = [&ar]
    { return ObjRefHolder<CNodeObj>(static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj)))); };
    const ObjRefHolder<CNodeObj> shownRoot = readNode();
    const ObjRefHolder<CNodeObj> current = readNode();
    const ObjRefHolder<CNodeObj> shownComponent = readNode();
    const ObjRefHolder<CNodeObj> anchor = readNode();
    std::unique_ptr<CGlobalSettings> globalSettings = ReadOwned<CGlobalSettings>(ar);
    std::unique_ptr<CProjectSettings> projectSettings = ReadOwned<CProjectSettings>(ar);
    std::unique_ptr<CSolverSettings> solverSettings = ReadOwned<CSolverSettings>(ar);
    std::unique_ptr<CObject> roomSettings = ReadPart(ar, "CRoomSettings");
    if (!globalSettings || !projectSettings || !solverSettings)
        ar.ThrowException(CArchiveException::genericException);
    // The grid container's object grid: none is stored while the document has no container.
    (void)ReadPart(ar, "CObjectGrid");
    std::unique_ptr<CObject> parameters = ReadPart(ar, "CCmdParametersLib");
    std::unique_ptr<CObject> optimiser = ReadPart(ar, "COptCenter");
    std::unique_ptr<CObject> parametrization = ReadPart(ar, "CParametrizationCenter");
    CRefPoints measure;
    measure.LoadMeasureState(ar);
    std::vector<ObjRefHolder<CMateAnchor>> mates;
    {
        std::vector<ObjRefHolder<CMateAnchor>> live = std::exchange(m_mates, {});
        try
        {
            LoadMates(ar);
        }
        catch (...)
        {
            m_mates = std::move(live);
            throw;
        }
        mates = std::exchange(m_mates, std::move(live));
    }

    // 1. One batch level for the whole restore.
    BeginUpdateBatch();
    // 2.-3. The settings, parameters and optimiser go; the stored trees replace the document's.
    m_nMode = mode;
    RebuildPreprocData();
    m_bReplacingTrees = 1;
    if (components)
    {
        ObjRefHolder<CContainerObj> replaced = std::exchange(m_pComponentsRoot, components);
        ReleaseNodeTree(replaced);
    }
    if (package)
    {
        ObjRefHolder<CPackageObj> replaced = std::exchange(m_pPackageRoot, package);
        ReleaseNodeTree(replaced);
    }
    m_bReplacingTrees = 0;
    // 4. Pointers into the trees, then the four settings objects.
    m_pShownRoot = KeepTreeNode(shownRoot.Get());
    m_pCurrentObject = KeepTreeNode(current.Get());
    m_pShownComponent = KeepTreeNode(shownComponent.Get());
    m_pSelectionAnchor = KeepTreeNode(anchor.Get());
    m_nCurrentTree = GetNodeTree(m_pCurrentObject);
    if (!m_pShownRoot)
        RecomputeShownRoot();
    m_pGlobalSettings = std::move(globalSettings);
    m_pProjectSettings = std::move(projectSettings);
    m_pSolverSettings = std::move(solverSettings);
    m_pRoomSettings = std::move(roomSettings);
    if (IRoomSettingsPart* room = GetRoomPart())
        room->SetOwnerDocument(this);
    // 5. The preprocessed data is built again from the restored trees at its next use.
    RebuildPreprocData();
    // 7. User parameters and the study engines.
    m_pParameters = std::move(parameters);
    SetStudyPart(m_pOptCenter, std::move(optimiser));
    SetStudyPart(m_pParamCenter, std::move(parametrization));
    // 8. The measuring state; its end may only stay bound to a node of the trees.
    if (m_pRefPoints)
    {
        m_pRefPoints->m_measureStart = measure.m_measureStart;
        m_pRefPoints->m_measureEnd = measure.m_measureEnd;
        m_pRefPoints->m_bKeepStart = measure.m_bKeepStart;
        m_pRefPoints->m_pEndObject = KeepTreeNode(measure.m_pEndObject);
        m_pRefPoints->m_nEndIndex = m_pRefPoints->m_pEndObject ? measure.m_nEndIndex : -1;
    }
    // 9. The mates bind nodes of the model: they come back with the model. A record without
    // the model keeps the model's live mates, which still bind its live nodes.
    if (package)
    {
        while (!m_mates.empty())
            m_mates.pop_back();
        m_mates = std::move(mates);
    }
    ar.Close();
    // 10.
    NotifyUpdate(nullptr, kHintUndoRestored, nullptr);
    EndUpdateBatch(true);
}
