// The objects library: its file, its undo history and its manager.
#include "model/library/CObjLib.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"
#include "platform/window/CCmdUI.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

// Stores a tree of library objects in a file and keeps an undo history of whole-library snapshots.
// An edit is bracketed by BeginUndoStep and EndUndoStep: the first writes the state to a memory
// file, the second appends it to the undo files at m_nPosition. Undo and Redo move that position
// and reload a snapshot through the same Serialize that reads library files. m_bLive tells that
// the current state is not yet in the history. The manager lets the host's synchronisation step
// stop a command before it reaches the library.
IMPLEMENT_DYNAMIC(CObjLib, CSorvikLib)

namespace
{
constexpr unsigned int kContentNameId = 674;
constexpr const char* kDefaultContentName = "Library Objects - [%s]";
constexpr int kArchiveBufferSize = 4096;

/// Whether `node` is `root` or lies below it.
bool IsInside(const CNodeObj* node, const CNodeObj* root)
{
    for (; node; node = node->GetParent())
    {
        if (node == root)
            return true;
    }
    return false;
}

/// The last part of a path ("/" and "\" both separate folders).
CString FileNameOf(const CString& path)
{
    const std::string& text = path.str();
    // "lib/a.hdb" gives "a.hdb"; a path without a separator is returned whole, and one ending in a
    // separator gives an empty name.
    const std::size_t slash = text.find_last_of("/\\");
    return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}
} // namespace

CString CObjLib::MakeContentName(const CString& text)
{
    CString format;
    if (!LoadResString(kContentNameId, format) || format.str().find("%s") == std::string::npos)
        format = kDefaultContentName;
    // The format surely holds "%s" by now; without it find would return npos and replace would
    // throw. With the default format "a.hdb" gives "Library Objects - [a.hdb]".
    std::string name = format.str();
    name.replace(name.find("%s"), 2, text.str());
    return CString(std::move(name));
}

CObjLib::CObjLib(ILibraryHost* host) : CSorvikLib(host)
{
    if (!host)
        return;
    // Without a private folder the files would land in the current folder (the user's
    // documents) and stay there: no undo history then.
    (void)m_undo.Open(host->GetTempFolder(), kObjLibUndoFileNames);
}

CObjLib::~CObjLib()
{
    // Drops the content while the undo files and the memory file still exist, as members are
    // destroyed only after this body.
    DeleteContent();
}

bool CObjLib::New()
{
    CSorvikLib::New();
    m_strName = m_content->GetName();
    return true;
}

bool CObjLib::Open(const char* path)
{
    if (!CSorvikLib::Open(path))
        return false;
    if (m_nFileVersion < kObjLibFreshGuidsBelow)
    {
        // Older versions gave copies the identifiers of their originals.
        AssignNewGuids(m_content.Get());
        // The identifiers now differ from those in the file, so the library counts as changed
        // although it was just opened.
        m_bModified = true;
    }
    m_strName = m_content->GetName();
    return true;
}

bool CObjLib::Save(const char* path)
{
    if (!CSorvikLib::Save(path))
        return false;
    m_strName = m_content->GetName();
    return true;
}

void CObjLib::DeleteContent()
{
    m_content = nullptr;
}

void CObjLib::CreateContent()
{
    CContainerObj* content = new CContainerObj;
    content->SetName(MakeContentName(CString()));
    m_content = ObjRefHolder<CContainerObj>(content);
}

void CObjLib::Serialize(CArchive& ar)
{
    CSorvikLib::Serialize(ar);
    if (ar.IsStoring())
    {
        // The file keeps the name with empty brackets: the name shown comes from the file's own.
        m_content->SetName(MakeContentName(CString()));
        ar.WriteObject(m_content.Get());
    }
    else
    {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CContainerObj));
        if (!object)
            ar.ThrowException(CArchiveException::genericException);
        m_content = ObjRefHolder<CContainerObj>(static_cast<CContainerObj*>(object));
    }
    // Loading and storing both end by renaming the content after the archive's file, so the
    // snapshot code has to put the earlier name back itself.
    m_content->SetName(MakeContentName(FileNameOf(ar.m_strFileName)));
    m_strName = m_content->GetName();
}

// ---- Undo history -----------------------------------------------------------------------

bool CObjLib::IsUndoAvailable() const
{
    return GetHost() && GetHost()->IsUndoEnabled() && m_undo.IsOpen();
}

int CObjLib::GetSnapshotCount(int file) const
{
    return m_undo.GetFile(file).GetCount();
}

void CObjLib::WriteSelection(CArchive& ar) const
{
    for (int i = 0; i < kSelCount; ++i)
    {
        const CNodeObj* node = GetHost()->GetSelectionNode(i);
        const bool inside = m_content.Get() && IsInside(node, m_content.Get());
        // A node outside this library gets an empty path, but its tree code still follows, so
        // ReadSelection can count on kSelCount pairs.
        ar.WriteCString(inside ? GetNodePath(node, m_content.Get(), true) : CString());
        ar << static_cast<std::int32_t>(GetHost()->GetNodeTree(node));
    }
}

void CObjLib::ReadSelection(CArchive& ar)
{
    TLibSelectionRef refs[kSelCount];
    for (TLibSelectionRef& ref : refs)
    {
        std::int32_t code = 0;
        ar.ReadCString(ref.path);
        ar >> code;
        ref.treeCode = code;
        // Library nodes are looked up in the current content, so the content must be loaded before
        // the selection.
        if (code == kTreeLibrary && !ref.path.IsEmpty())
            ref.node = FindNodeByPath(m_content.Get(), ref.path);
    }
    GetHost()->RestoreSelection(refs);
}

void CObjLib::BeginUndoStep()
{
    // The counter rises even when undo is unavailable, so that the matching EndUndoStep stays
    // balanced. Only the outermost call goes on to write a snapshot.
    if (m_nNesting++ != 0 || !IsUndoAvailable())
        return;
    m_memFile.SetLength(0);
    m_memFile.SeekToBegin();
    CArchive ar(&m_memFile, CArchive::store, kArchiveBufferSize);
    const CString name = m_strName;
    Serialize(ar);
    m_content->SetName(name);
    m_strName = name;
    // The selection and then the modified flag follow the content; RestoreSnapshot reads them back
    // in the same order.
    WriteSelection(ar);
    ar << static_cast<std::int32_t>(m_bModified ? 1 : 0);
    ar.Close();
}

void CObjLib::EndUndoStep(bool commit)
{
    if (m_nNesting > 0)
        --m_nNesting;
    if (m_nNesting > 0 || !IsUndoAvailable())
        return;
    // Copied out first, because the memory file is emptied next for the following step.
    const std::vector<std::uint8_t> snapshot(m_memFile.GetBufferPtr(),
                                             m_memFile.GetBufferPtr() + m_memFile.GetLength());
    m_memFile.SetLength(0);
    m_memFile.SeekToBegin();
    // A surplus call finds the memory file already emptied and adds nothing. Dropping a step
    // leaves the position and m_bLive unchanged.
    if (!commit || snapshot.empty())
        return;

    m_nPosition = m_undo.Append(m_nPosition, snapshot.data(), snapshot.size(),
                                GetHost()->GetMaxUndoLevels());
    m_bLive = true;
}

bool CObjLib::Undo(bool testOnly)
{
    if (m_nPosition == 0)
        return false;
    if (testOnly)
        return true;
    if (m_bLive && IsUndoAvailable() && m_nNesting == 0)
    {
        // The live state becomes the newest snapshot, so that Redo can come back to it; the
        // state to restore is the one before it.
        BeginUndoStep();
        EndUndoStep(true);
        m_bLive = false;
        // Steps back over the record just added and the one before it. After three edits the
        // position is 3; the live state becomes record 3 and the position 4, and minus 2 gives
        // record 2, the state before the third edit.
        m_nPosition -= 2;
    }
    else
    {
        m_bLive = false;
        --m_nPosition;
    }
    return RestoreSnapshot(m_nPosition);
}

bool CObjLib::Redo(bool testOnly)
{
    // Once the live state is itself a record, the last record is the end of the history. With 4
    // records and position 2, Redo moves to 3 and then stops, since 3 >= 4 - 1.
    if (m_nPosition >= m_undo.GetCount() - (m_bLive ? 0 : 1))
        return false;
    if (testOnly)
        return true;
    ++m_nPosition;
    return RestoreSnapshot(m_nPosition);
}

bool CObjLib::RestoreSnapshot(int index)
{
    CUndoFile* const file = m_undo.SeekToRecord(index);
    if (!file)
        return false;
    try
    {
        CArchive ar(&file->GetFile(), CArchive::load, kArchiveBufferSize);
        DeleteContent();
        // Serialize overwrites m_strName with a name made from the archive's file, so the current
        // one is kept aside.
        const CString name = m_strName;
        Serialize(ar);
        ReadSelection(ar);
        std::int32_t modified = 0;
        ar >> modified;
        m_bModified = modified != 0;
        m_strName = name;
        m_content->SetName(name);
        return true;
    }
    catch (const std::exception&)
    {
        // An unreadable snapshot leaves an empty library rather than none.
        if (!m_content.Get())
            CreateContent();
        // The content is either the one read before the failure or a new empty one; both get the
        // library's name.
        m_content->SetName(m_strName);
        return false;
    }
}

// ---- Manager --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CObjLib::CUiManager, CSorvikLibUi)
    ON_COMMAND(ID_OBJLIB_NEW, OnNew)
    ON_COMMAND(ID_OBJLIB_OPEN, OnOpen)
    ON_COMMAND(ID_OBJLIB_CLOSE, OnClose)
    ON_COMMAND(ID_OBJLIB_SAVE, OnSave)
    ON_COMMAND(ID_OBJLIB_SAVE_AS, OnSaveAs)
    ON_COMMAND(ID_OBJLIB_SYNCHRONIZE, OnSynchronize)
    ON_UPDATE_COMMAND_UI(ID_OBJLIB_CLOSE, OnUpdateClose)
    ON_UPDATE_COMMAND_UI(ID_OBJLIB_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_OBJLIB_SAVE_AS, OnUpdateSaveAs)
    ON_UPDATE_COMMAND_UI(ID_OBJLIB_SYNCHRONIZE, OnUpdateSynchronize)
END_MESSAGE_MAP()

CString& CObjLib::CUiManager::GetLibraryPath()
{
    return m_host.GetLibraryPath(TLibraryKind::objects);
}

CSorvikLib* CObjLib::CUiManager::CreateLibrary()
{
    return new CObjLib(&m_host);
}

unsigned int CObjLib::CUiManager::GetTextId(int index) const
{
    static constexpr unsigned int kIds[] = {542, 543, 703, 378, 379, 1444, 557};
    return kIds[index];
}

void CObjLib::CUiManager::OnLibraryChanged()
{
    m_host.UpdateAll(kHintObjLibChanged);
}

void CObjLib::CUiManager::OnLibraryClosing()
{
    // The selection moves away from the library before the closing hint goes out.
    if (m_host.IsObjectsLibraryMode())
        m_host.SelectModelRoot();
    m_host.UpdateAll(kHintObjLibClosing);
}

void CObjLib::CUiManager::OnLibrarySaved()
{
    m_host.UpdateAll(kHintTreeChanged);
}

void CObjLib::CUiManager::OnNew()
{
    // True from the host ends the command here. The argument tells which command asks: 0 close, 1
    // new, 2 save, 3 save as, 4 open, -1 the synchronize command itself. New and Open skip the
    // question when no library exists yet.
    if (GetLibrary() && m_host.OfferToSynchronization(1))
        return;
    New();
}

void CObjLib::CUiManager::OnOpen()
{
    if (GetLibrary() && m_host.OfferToSynchronization(4))
        return;
    Open();
}

void CObjLib::CUiManager::OnClose()
{
    if (m_host.OfferToSynchronization(0))
        return;
    (void)Close();
}

void CObjLib::CUiManager::OnSave()
{
    if (m_host.OfferToSynchronization(2))
        return;
    (void)Save();
}

void CObjLib::CUiManager::OnSaveAs()
{
    if (m_host.OfferToSynchronization(3))
        return;
    (void)SaveAs();
}

void CObjLib::CUiManager::OnSynchronize()
{
    (void)m_host.OfferToSynchronization(-1);
}

void CObjLib::CUiManager::OnUpdateSynchronize(CCmdUI* ui)
{
    ui->Enable(GetLibrary() && m_host.CanSynchronize());
}
