// CSorvikDoc: the current object and the tree it lies in, the shown root, the document mode,
// the keys of the project views, the modeless property dialog of the current object and the
// removal of a node from its tree.
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/CViewModeState.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"
#include "document/IGridEditing.h"
#include "document/IUndoHost.h"

#include "model/library/CObjLib.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDialog.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"

namespace
{
/// The grid pipeline's stage of the object grids.
constexpr unsigned int kObjectGridStage = 4;

// Accepts null, which lets callers pass the current object unchecked.
bool IsGridZone(const CNodeObj* node)
{
    const CGroupObj* group = node ? node->AsGroupObj() : nullptr;
    return group && group->GetObjectGrid();
}

// Gives -1 for a node without a parent; the node itself must not be null.
int IndexInParent(const CNodeObj* node)
{
    const CGroupObj* parent = node->GetParent();
    for (int i = 0; parent && i < parent->GetChildCount(); ++i)
        if (parent->GetChild(i) == node)
            return i;
    return -1;
}
} // namespace

// ---- Trees and the shown root ---------------------------------------------------------------

CNodeObj* CSorvikDoc::GetObjectsLibraryRoot() const
{
    const CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib();
    return library ? library->GetContent() : nullptr;
}

// Climbs from the node to the first package object or direct child of a container. For container >
// A > B, starting at B passes over B, since A is no container, and returns A. A root container
// without a parent gives null.
CNodeObj* CSorvikDoc::GetTopLevelObject(CNodeObj* node) const
{
    for (; node; node = node->GetParent())
    {
        if (node->AsPackageObj())
            return node;
        const CGroupObj* parent = node->GetParent();
        if (parent && parent->AsContainerObj())
            return node;
    }
    return nullptr;
}

// Returns whether the shown root changed, which callers turn into kHintShownRoot.
bool CSorvikDoc::UpdateShownRoot()
{
    CNodeObj* const before = m_pShownRoot;
    if (m_nMode == kModeComponents)
    {
        // Without a current object the last shown component stays, so clearing the selection does
        // not change what the view shows.
        if (m_pCurrentObject)
            m_pShownComponent = GetTopLevelObject(m_pCurrentObject);
        CNodeObj* top = m_pShownComponent;
        // A package object, or no top-level object at all, shows the whole components tree
        // instead.
        m_pShownRoot = (top && !top->AsPackageObj()) ? top : m_pComponentsRoot.Get();
    }
    else
    {
        m_pShownRoot = m_pPackageRoot.Get();
        m_pShownComponent = nullptr;
    }
    return m_pShownRoot != before;
}

void CSorvikDoc::RecomputeShownRoot()
{
    UpdateShownRoot();
    // Only fills an empty anchor; an existing one is kept.
    if (!m_pSelection->GetSelectionAnchor())
        m_pSelection->SetSelectionAnchor(m_pCurrentObject);
}

// ---- The current object ---------------------------------------------------------------------

int CSorvikDoc::RefreshBeforeEdit()
{
    if (!m_pCurrentObject)
        return 1;
    TBox3D box;
    m_pCurrentObject->GetBoundingBox(box, CTransform());
    // An object with an empty box skips the update, except a grid zone, which counts without any
    // extent. The result is 1 on every path.
    if (!box.IsEmpty() || IsGridZone(m_pCurrentObject))
    {
        IPreprocModelData* data =
            m_nMode == kModeComponents ? m_pComponentsPreproc.get() : m_pPackagePreproc.get();
        if (data)
            data->Update();
    }
    return 1;
}

// Returns 1 when the node is current afterwards or already was, and 0 when an open property edit
// blocks the change. An unselectable node counts as null and clears the current object.
int CSorvikDoc::SetCurrentObject(CNodeObj* node, bool refresh, bool switchTree, bool notify)
{
    // Kept because the tree is taken from the node as passed: an unselectable root still tells
    // which tree the user went to.
    CNodeObj* const passed = node;
    if (node && !node->IsSelectable())
        node = nullptr;
    // Leaves before any mode switch or notification, so choosing the current object again has no
    // effect even with switchTree set.
    if (node == m_pCurrentObject)
        return 1;
    // Must run while the old object is still current, since RefreshBeforeEdit works on
    // m_pCurrentObject.
    if (refresh)
        RefreshBeforeEdit();
    if (m_bObjectEditOpen && !TRegistry<IDocumentHost>::Get().IsOptCenterOpen())
        return 0;

    // The highlight of the object that leaves goes with it, whichever tree it lies in.
    if (m_pCurrentObject)
        ModifyFlagsTree(m_pCurrentObject, 0, NODE_IN_CURRENT);
    m_pCurrentObject = node;
    m_nCurrentTree = GetNodeTree(passed);

    std::uint64_t hint = kHintCurrentObject;
    if (switchTree)
    {
        // A model node leads to package mode, a components or library node to components mode. For
        // example, a library node chosen in grid mode gives components mode; a model node chosen
        // in package mode changes nothing.
        int mode = m_nMode;
        if (m_nCurrentTree == kTreeModel && m_nMode != kModePackage)
            mode = kModePackage;
        else if ((m_nCurrentTree == kTreeComponents || m_nCurrentTree == kTreeLibrary) &&
                 m_nMode != kModeComponents)
            mode = kModeComponents;
        if (mode != m_nMode)
        {
            // The quiet form is used so that the mode change travels in the single notification at
            // the end.
            SetDocumentModeQuiet(mode);
            hint |= kHintModeChanged;
        }
    }
    if (UpdateShownRoot())
        hint |= kHintShownRoot;

    // The whole shown tree is cleared before the new subtree is marked; the other order would wipe
    // the new marks.
    if (m_pShownRoot)
        ModifyFlagsTree(m_pShownRoot, 0, NODE_IN_CURRENT);
    if (m_pCurrentObject)
        ModifyFlagsTree(m_pCurrentObject, NODE_IN_CURRENT, 0);

    if (IsGridZone(m_pCurrentObject))
        if (auto* grids = dynamic_cast<IGridsPart*>(m_pGrids.get()))
            grids->RefreshStage(kObjectGridStage);

    if (notify)
        NotifyUpdate(nullptr, hint, m_pCurrentObject);
    return 1;
}

void CSorvikDoc::SetCurrentObject(CNodeObj* node)
{
    // The settings objects and the libraries point at a node; the mode stays as it is.
    SetCurrentObject(node, false, false, true);
}

int CSorvikDoc::SelectNode(CNodeObj* node, bool refresh, bool switchTree)
{
    // Climbs to a selectable ancestor first, where SetCurrentObject alone would clear the current
    // object for an unselectable node.
    return SetCurrentObject(GetSelectableAncestor(node), refresh, switchTree, true);
}

void CSorvikDoc::LeaveObjectsLibrary()
{
    const CNodeObj* const library = GetObjectsLibraryRoot();
    bool shownInLibrary = false;
    // Walks up from the shown root; without an open library the loop does not run and the flag
    // stays false.
    for (const CNodeObj* node = m_pShownRoot; node && library && !shownInLibrary;
         node = node->GetParent())
        shownInLibrary = node == library;
    // The last shown top-level object may lie in the library that goes.
    m_pShownComponent = nullptr;
    if (!shownInLibrary)
        return;
    m_pSelection->UnselectAll();
    (void)SelectNode(GetModelRoot(), false, false);
    if (m_nMode != kModePackage)
        SetDocumentModeQuiet(kModePackage);
    // Computed again because SelectNode above updated the shown root under the old mode.
    const bool shownChanged = UpdateShownRoot();
    m_pSelection->UpdateSelectionAnchor(nullptr);
    NotifyUpdate(nullptr, shownChanged ? kHintShownRoot | kHintModeChanged : kHintModeChanged,
                 nullptr);
}

void CSorvikDoc::SetGroupOpen(CNodeObj* group, bool open)
{
    if (!group)
        return;
    const std::uint32_t collapsed = NODE_COLLAPSED;
    // The first argument holds the flags to set, the second those to clear: opening clears
    // NODE_COLLAPSED, closing sets it.
    group->ModifyFlags(open ? 0u : collapsed, open ? collapsed : 0u);
    NotifyUpdate(nullptr, group == m_pCurrentObject ? kHintCurrentData : kHintAppearance, group);
}

// ---- The document mode ----------------------------------------------------------------------

bool CSorvikDoc::HasModelConflicts(bool silent)
{
    return CheckConflicts(silent ? 1 : 0) != 0;
}

void CSorvikDoc::SelectGridLineAt(int axis, double coordinate, const CString& zonePath)
{
    if (!SetDocumentMode(kModeGrid))
        return;
    GetViewModeState().SetGridMode(0);
    if (CNodeObj* root = GetShownRoot())
        if (CNodeObj* group = FindNodeByPath(root, zonePath.GetString()))
            (void)SetCurrentObject(group, true, true, true);
    if (IGridLineEditor* editor = GetGridLineEditor())
    {
        const int index = editor->FindGridLine(axis, coordinate);
        if (index >= 0)
            editor->SelectGridLine(axis, index);
    }
}

void CSorvikDoc::SelectObjectByName(const CString& path)
{
    CNodeObj* const root = GetShownRoot();
    // A path that is not found gives null, which clears the current object.
    CNodeObj* const node = root ? FindNodeByPath(root, path.GetString()) : nullptr;
    (void)SetCurrentObject(node, true, true, true);
}

// Checks no conflicts, leaves the shown root alone and sends no notification. The caller must
// follow with UpdateShownRoot and NotifyUpdate.
void CSorvikDoc::SetDocumentModeQuiet(int mode)
{
    if (mode == m_nMode)
        return;
    const int before = m_nMode;
    m_nMode = mode;
    auto* grids = dynamic_cast<IGridsPart*>(m_pGrids.get());
    if (mode == kModeGrid)
    {
        const CWaitCursor wait;
        if (grids)
            grids->UpdateGrids();
    }
    else if (before == 2 && grids)
        grids->DropGeneratedLines();
    // The anchor of one tree means nothing in the other.
    m_pSelection->SetSelectionAnchor(nullptr);
    m_pSelection->UpdateSelectionAnchor(nullptr);
}

bool CSorvikDoc::SetDocumentMode(int mode)
{
    if (mode < kModePackage || mode > kModeGrid)
        return false;
    // Checked only on entering grid mode and before any state changes, so a refusal leaves the old
    // mode intact.
    if (mode == kModeGrid && m_nMode != kModeGrid && CheckConflicts(0))
        return false;
    // Already being in the mode counts as success, but sends no notification.
    if (mode == m_nMode)
        return true;
    SetDocumentModeQuiet(mode);
    if (mode == kModeGrid)
        m_bShowGridCells = 0;
    const bool shownChanged = UpdateShownRoot();
    NotifyUpdate(nullptr, shownChanged ? kHintShownRoot | kHintModeChanged : kHintModeChanged,
                 nullptr);
    return true;
}

// ---- The property dialog of the current object ----------------------------------------------

void CSorvikDoc::EndCurrentObjectEdit(BOOL commit)
{
    // Taken first, because SetCurrentObject below can change m_nCurrentTree, while EndTreeEdit has
    // to close the step on the library the edit began with.
    CObjLib* const library = GetLibraryOfTree(m_nCurrentTree);
    if (commit)
        SetTreeModified(library);
    else if (m_bEditOfNewObject && m_pCurrentObject)
    {
        auto* wrapper = dynamic_cast<IObjectWrapper*>(m_pCurrentObject);
        CNodeObj* const wrapped = wrapper ? wrapper->GetWrappedObject() : nullptr;
        CGroupObj* const parent = m_pCurrentObject->GetParent();
        const int index = IndexInParent(m_pCurrentObject);
        // Cancelling a new wrapper puts the wrapped object back in its place; a new object that
        // wraps nothing is removed instead.
        if (wrapped && parent && index >= 0)
        {
            // The wrapped object takes the wrapper's place; the wrapper goes with its holder.
            // An objects array holds its source outside the tree, in its layout.
            ObjRefHolder<CNodeObj> object =
                wrapped->GetParent() ? RemoveFromParent(wrapped) : ObjRefHolder<CNodeObj>(wrapped);
            // The holder keeps the wrapper alive to the end of this block. m_pCurrentObject still
            // points at it, and SetCurrentObject clears its highlight flags before moving on.
            ObjRefHolder<CNodeObj> gone = parent->ReplaceChild(index, object.Get());
            // Cleared early, since SetCurrentObject may refuse any change while the edit counts as
            // open.
            m_bObjectEditOpen = 0;
            BeginUpdateBatch();
            SetCurrentObject(object.Get(), false, false, true);
            NotifyUpdate(nullptr, kHintPropertiesApplied, object.Get());
            EndUpdateBatch(true);
        }
        else
        {
            // RemoveNode only reports what changed; telling the views is left to this caller.
            const std::uint64_t bits = RemoveNode(m_pCurrentObject, true);
            NotifyUpdate(nullptr, bits | kHintTreeChanged, nullptr);
        }
    }
    m_bObjectEditOpen = 0;
    m_bEditOfNewObject = 0;
    m_pEditDialog = nullptr;
    EndTreeEdit(library, commit != 0);
    // New objects of the kind start from the set just edited.
    if (m_pCurrentObject && m_pHistory)
        m_pHistory->RecordProps(*m_pCurrentObject);
}

// Clears the document's pointers into the subtree, then takes the node out of its parent. Returns
// the hint bits for the caller to send; null gives 0.
std::uint64_t CSorvikDoc::RemoveNode(CNodeObj* node, bool release)
{
    if (!node)
        return 0;
    std::uint64_t bits = 0;
    // Tested for the whole subtree, and before the removal: a current object deep below the node
    // would otherwise be left dangling.
    if (IsSameOrBelow(m_pCurrentObject, node))
    {
        m_pCurrentObject = nullptr;
        bits |= kHintCurrentObject;
    }
    if (IsSameOrBelow(m_pSelection->GetSelectionAnchor(), node))
        m_pSelection->SetSelectionAnchor(nullptr);
    if (IsSameOrBelow(m_pShownRoot, node))
    {
        // Compared before m_pShownRoot is cleared below; afterwards the match would be lost and
        // the component pointer would stay behind.
        if (m_pShownComponent == m_pShownRoot)
            m_pShownComponent = nullptr;
        m_pShownRoot = nullptr;
        bits |= kHintShownRoot;
    }
    // With release set, the holder drops its reference when the function returns, which can
    // destroy the node; the caller must not use it afterwards.
    ObjRefHolder<CNodeObj> held = RemoveFromParent(node);
    // Without release the parent's reference passes to the caller.
    if (!release)
        (void)held.Detach();
    return bits;
}
