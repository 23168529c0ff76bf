// Copy, Cut, Paste and Delete of the document's current object through the model clipboard.
#include "document/CDocClipboard.h"

#include "document/CDocHistory.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"
#include "document/IUndoHost.h"

#include "model/IPcbBoardAccess.h"
#include "model/library/CObjLib.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeClipboard.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/TreeLinks.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/window/Clipboard.h"

#include <exception>

namespace
{
constexpr unsigned int kZonesInComponentsId = 1559;
constexpr unsigned int kZonesInLibraryId = 1560;
constexpr const char* kUnreadableClipboard =
    "The object on the clipboard cannot be read: it is damaged or was copied by another "
    "version of the program. Nothing was pasted.";

/// FNV-1a over the record: tells the record this document wrote from any other.
std::uint64_t RecordSum(std::span<const std::uint8_t> record)
{
    std::uint64_t sum = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : record)
        sum = (sum ^ byte) * 0x100000001b3ull;
    return sum;
}

bool IsInsideParametricObject(const CNodeObj& node)
{
    for (const CNodeObj* up = node.GetParent(); up; up = up->GetParent())
        if (up->AsParametricObj())
            return true;
    return false;
}

/// The identities of the pasted subtree's components and parametric objects go to the nodes
/// in the same places of the source subtree, group children in order; a PCB object also takes
/// its own after its children. The walk stops where the two trees no longer match.
void CopyIdentities(const CNodeObj& from, CNodeObj& to)
{
    if (from.GetRuntimeClass() != to.GetRuntimeClass())
        return;
    if (from.AsCompObj() || from.AsParametricObj())
    {
        to.SetGuid(from.GetGuid());
        return;
    }
    const CGroupObj* fromGroup = from.AsGroupObj();
    CGroupObj* toGroup = to.AsGroupObj();
    if (!fromGroup || !toGroup)
        return;
    for (int i = 0; i < fromGroup->GetChildCount() && i < toGroup->GetChildCount(); ++i)
        CopyIdentities(*fromGroup->GetChild(i), *toGroup->GetChild(i));
    if (from.AsNewPcbObj())
        to.SetGuid(from.GetGuid());
}
} // namespace

CDocClipboard::CDocClipboard(CSorvikDoc& document) : m_document(document)
{
}

CDocClipboard::~CDocClipboard() = default;

void CDocClipboard::Copy()
{
    CNodeObj* const current = m_document.GetCurrentObject();
    if (!current)
        return;

    // The clipboard object keeps the place it has in its enclosure side, or else in the shown
    // root, whatever the groups between.
    CNodeObj* frame = FindAncestorOfClass(current, RUNTIME_CLASS(CESideObj));
    if (!frame)
        frame = m_document.GetShownRoot();
    CTransform placement = current->GetTransform();
    (void)GetRelativeTransform(placement, current, frame);

    const ObjRefHolder<CNodeObj> clone(current->Clone());
    if (!clone)
        return;
    if (IsInsideParametricObject(*current))
    {
        // A generated part becomes an ordinary object: none of the parametric object's
        // restrictions stay, and a group is a closed assembly.
        ModifyFlagsTree(clone.Get(), 0, kFixedPartFlags);
        if (clone->AsGroupObj())
            clone->ModifyFlags(NODE_COLLAPSED | NODE_SIZE_LOCKED, 0);
    }
    clone->SetTransform(placement);

    std::vector<std::uint8_t> record;
    try
    {
        record = WriteNodeToClipboard(clone.Get(), CString());
    }
    catch (const std::exception&)
    {
        // An object that cannot be stored is not copied; the clipboard keeps what it held.
        return;
    }

    m_pAnnouncedNode.Assign(current);
    m_nAnnouncedSize = record.size();
    m_nAnnouncedSum = RecordSum(record);
    if (!SetClipboardData(TRegistry<IDocumentHost>::Get().GetObjectClipboardFormat(), record))
        m_pAnnouncedNode.Clear();
}

void CDocClipboard::Cut()
{
    // Cut has counted itself; Copy and Delete count their own uses as when chosen alone.
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    host.CountCommandUse(ID_EDIT_COPY);
    Copy();
    host.CountCommandUse(ID_EDIT_DELETE);
    Delete();
}

void CDocClipboard::ForgetLastCopiedObject()
{
    m_pAnnouncedNode.Clear();
    m_nAnnouncedSize = 0;
    m_nAnnouncedSum = 0;
}

bool CDocClipboard::IsOwnClipboardRecord(std::span<const std::uint8_t> record) const
{
    return m_pAnnouncedNode && record.size() == m_nAnnouncedSize &&
           RecordSum(record) == m_nAnnouncedSum;
}

void CDocClipboard::Paste()
{
    std::vector<std::uint8_t> record;
    if (!GetClipboardData(TRegistry<IDocumentHost>::Get().GetObjectClipboardFormat(), record))
        return;
    CSorvikDoc& doc = m_document;
    doc.RefreshBeforeEdit();

    // The record comes from outside the process: anything that is not a whole node of this
    // program is refused with a word to the user, and nothing changes.
    ObjRefHolder<CNodeObj> node;
    CString path;
    if (record.size() > kMaxClipboardRecordBytes || !ReadNodeFromClipboard(record, node, path))
    {
        doc.ShowResMessage(kUnreadableClipboardId, kUnreadableClipboard);
        return;
    }

    CNodeObj* const shownRoot = doc.GetShownRoot();
    const bool intoLibrary = doc.GetNodeTree(doc.GetCurrentObject()) == kTreeLibrary &&
                             doc.GetMode() == kModeComponents && shownRoot &&
                             doc.GetNodeTree(shownRoot) == kTreeLibrary &&
                             shownRoot->AsGroupObj() && !shownRoot->HasFlags(NODE_COLLAPSED);
    if (doc.GetMode() == kModeComponents && ContainsObjectGrid(node.Get()))
    {
        doc.ShowMessage(LoadResString(intoLibrary ? kZonesInLibraryId : kZonesInComponentsId));
        ReleaseNodeTree(node);
        return;
    }

    CObjLib* const library =
        intoLibrary ? TRegistry<const IUndoHost>::Get().GetOpenObjLib() : nullptr;
    doc.BeginTreeEdit(library, 1);

    // A library copy is an object of its own: it gets identities of its own, as a drop into
    // the library gives them, and the source takes them over below.
    if (intoLibrary)
        AssignNewGuids(node.Get());
    CDocHistory* const history = doc.GetHistory();
    if (!history || !history->PlacePastedObject(node.Get(), path.GetString()))
    {
        ReleaseNodeTree(node);
        doc.EndTreeEdit(library, false);
        return;
    }

    // An older parametric PCB shares the project's component types from now on.
    TRegistry<IPcbBoardAccess>::Get().BindPastedTypes(node.Get(), doc.GetPcbComps());
    doc.SetTreeModified(library);
    doc.BeginUpdateBatch();
    doc.SetCurrentObject(node.Get(), true, true, true);
    doc.NotifyUpdate(nullptr, kHintPropertiesApplied, node.Get());
    doc.EndUpdateBatch(true);
    doc.EndTreeEdit(library, true);

    // The model's source object takes the identities of its library copy, so that the
    // library's later synchronisation finds it. Only while the clipboard still holds this
    // document's own record: after a copy anywhere else the source is another object.
    CNodeObj* const source = m_pAnnouncedNode.Get();
    const int sourceTree = doc.GetNodeTree(source);
    if (doc.GetNodeTree(node.Get()) == kTreeLibrary && IsOwnClipboardRecord(record) &&
        (sourceTree == kTreeModel || sourceTree == kTreeComponents))
    {
        CopyIdentities(*node, *source);
        doc.SetModifiedFlag(TRUE);
    }
}

void CDocClipboard::Delete()
{
    CSorvikDoc& doc = m_document;
    CNodeObj* const node = doc.GetCurrentObject();
    if (!node || doc.IsLibraryDialogOpen() ||
        !TRegistry<IDocumentHost>::Get().Confirm(EDocConfirm::deleteObject))
        return;

    // The library is found before the node leaves its tree.
    CObjLib* const library = CSorvikDoc::GetLibraryOfTree(doc.GetNodeTree(node));
    doc.BeginTreeEdit(library);

    // The next sibling becomes current, the previous one after the last child, the parent
    // after its only child.
    CNodeObj* next = nullptr;
    if (CGroupObj* parent = node->GetParent())
    {
        const int count = parent->GetChildCount();
        const int index = parent->IndexOfChild(node);
        if (count <= 1)
            next = parent;
        else
            next = parent->GetChild(index + 1 < count ? index + 1 : index - 1);
    }

    // The copied object goes with its subtree, not only when it is the deleted node itself.
    if (m_pAnnouncedNode && (m_pAnnouncedNode == node || m_pAnnouncedNode->IsDescendantOf(node)))
        m_pAnnouncedNode.Clear();
    const std::uint64_t bits = doc.RemoveNode(node, true);

    if (auto* grids = dynamic_cast<IGridsPart*>(doc.GetGridsPart()))
        grids->RebuildAll();

    doc.SetTreeModified(library);
    doc.BeginUpdateBatch();
    doc.SetCurrentObject(next, false, true, true);
    doc.NotifyUpdate(nullptr, kHintTreeChanged | bits, doc.GetCurrentObject());
    doc.EndUpdateBatch(true);
    doc.EndTreeEdit(library, true);
}
