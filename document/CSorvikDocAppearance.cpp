// CSorvikDoc: the state of objects: disable, lock, hide, the appearance field of a subtree and
// reset origin; and the commands on all selected objects (disable, delete). The appearance and
// painting commands lie beside the look dialog (CAppearanceCommands).
#include "document/CSorvikDoc.h"

#include "document/CImpObjUpdater.h"
#include "document/IDocumentHost.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"

namespace
{
constexpr unsigned int kNoSelectionId = 513;
constexpr const char* kNoSelection = "Please select at least one component.";
constexpr unsigned int kNoneDeletableId = 1524;
constexpr const char* kNoneDeletable = "Please select at least one component which can be deleted.";
constexpr unsigned int kNoneDisablableId = 1526;
constexpr const char* kNoneDisablable =
    "Please select at least one component which can be disabled";

constexpr std::uint32_t kAppearanceField = NODE_WIREFRAME | NODE_CUSTOM_LOOK;
/// Selected objects removed or disabled: tree and geometry.
constexpr std::uint64_t kHintSelectionChanged = kHintTreeChanged | kHintGeometryChanged;
/// Every node's state may have changed: tree and looks.
constexpr std::uint64_t kHintStates = kHintTreeChanged | kHintAppearance;
/// The current object's lock: its data and handles.
constexpr std::uint64_t kHintLock = kHintCurrentData | kHintMoving;

void SetAppearanceTree(CNodeObj* node, std::uint32_t appearance)
{
    ModifyFlagsTree(node, appearance, kAppearanceField & ~appearance);
}
} // namespace

// ---- State and appearance of nodes ----------------------------------------------------------

void CSorvikDoc::SetNodeDisabled(CNodeObj* node, bool disable)
{
    if (!node)
        return;
    const std::uint32_t flag = NODE_DISABLED;
    ModifyFlagsTree(node, disable ? flag : 0u, disable ? 0u : flag);
    if (!disable)
    {
        // Imported bodies are not kept while disabled: they are built again.
        CImpObjUpdater updater;
        NodeTraversalSetup setup;
        setup.processor = &updater;
        setup.visitGroups = true;
        TraverseNodeTree(setup, node);
        updater.Run();
    }
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintTreeChanged, node);
}

void CSorvikDoc::SetNodeHidden(CNodeObj* node, bool hide)
{
    if (!node)
        return;
    BeginUndoableEdit();
    const std::uint32_t flag = NODE_HIDDEN;
    ModifyFlagsTree(node, hide ? flag : 0u, hide ? 0u : flag);
    NotifyUpdate(nullptr, node == m_pCurrentObject ? kHintCurrentData : kHintAppearance, node);
    EndUndoableEdit(1);
}

void CSorvikDoc::SetCustomAppearance(CNodeObj* node)
{
    if (!node)
        return;
    SetAppearanceTree(node, NODE_CUSTOM_LOOK);
    NotifyUpdate(nullptr, node == m_pCurrentObject ? kHintCurrentData : kHintAppearance, node);
}

void CSorvikDoc::SetTypeColorAppearance(CNodeObj* node)
{
    if (!node)
        return;
    SetAppearanceTree(node, 0);
    NotifyUpdate(nullptr, node == m_pCurrentObject ? kHintCurrentData : kHintAppearance, node);
}

void CSorvikDoc::SetWireframeAppearance(CNodeObj* node)
{
    if (!node)
        return;
    SetAppearanceTree(node, NODE_WIREFRAME);
    NotifyUpdate(nullptr, node == m_pCurrentObject ? kHintCurrentData : kHintAppearance, node);
}

bool CSorvikDoc::ResetGroupOrigin(CGroupObj* group)
{
    if (!group)
        return false;
    TBox3D box;
    if (!group->UnionChildBoxes(0, group->GetChildCount(), box, CTransform()))
        return false;
    const TPoint3D corner = box.min;
    group->GetTransform().Translate(corner);
    CTransform back;
    back.SetTranslation(TPoint3D{-corner.x, -corner.y, -corner.z});
    group->TransformChildren(0, group->GetChildCount(), back);
    return true;
}

// ---- Commands on the current object and the shown model -------------------------------------

void CSorvikDoc::OnDisable(UINT /*id*/)
{
    CNodeObj* const node = m_pCurrentObject;
    if (!node || node->HasFlags(NODE_NO_DISABLE))
        return;
    BeginUndoableEdit();
    const bool disabled = node->HasFlags(NODE_DISABLED);
    if (!disabled && !TRegistry<IDocumentHost>::Get().Confirm(EDocConfirm::disableObject))
    {
        EndUndoableEdit(0);
        return;
    }
    SetNodeDisabled(node, !disabled);
    EndUndoableEdit(1);
    SetModifiedFlag(TRUE);
}

void CSorvikDoc::OnLockPosition(UINT /*id*/)
{
    CNodeObj* const node = m_pCurrentObject;
    if (!node || node->HasFlags(NODE_NO_DELETE))
        return;
    BeginUndoableEdit();
    const bool locked = node->HasFlags(NODE_POS_LOCKED);
    node->ModifyFlags(locked ? 0u : NODE_POS_LOCKED, locked ? NODE_POS_LOCKED : 0u);
    // The lock is stored in the project: without this a close would not ask to save it.
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintLock, node);
    EndUndoableEdit(1);
}

void CSorvikDoc::OnHide(UINT /*id*/)
{
    if (!m_pCurrentObject)
        return;
    SetNodeHidden(m_pCurrentObject, !m_pCurrentObject->HasFlags(NODE_HIDDEN));
    SetModifiedFlag(TRUE);
}

void CSorvikDoc::OnUnhideAll(UINT /*id*/)
{
    if (!m_pShownRoot)
        return;
    BeginUndoableEdit();
    ModifyFlagsTree(m_pShownRoot, 0, NODE_HIDDEN);
    NotifyUpdate(nullptr, kHintAppearance, nullptr);
    EndUndoableEdit(1);
    SetModifiedFlag(TRUE);
}

void CSorvikDoc::OnEnableAll(UINT /*id*/)
{
    if (!m_pShownRoot)
        return;
    BeginUndoableEdit();
    ModifyFlagsTree(m_pShownRoot, 0, NODE_DISABLED);
    // The enabled states are stored in the project: a close must ask to save them.
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintStates, nullptr);
    EndUndoableEdit(1);
}

void CSorvikDoc::OnResetOrigin(UINT /*id*/)
{
    CGroupObj* const group = m_pCurrentObject ? m_pCurrentObject->AsGroupObj() : nullptr;
    if (m_bObjectEditOpen || !group || group->HasFlags(NODE_POS_LOCKED))
        return;
    if (!ResetGroupOrigin(group))
        return;
    SetModifiedFlag(TRUE);
    // A group's origin moved: its handles and the parameters.
    NotifyUpdate(nullptr, kHintMoved, group);
}

// ---- Selection commands ---------------------------------------------------------------------

void CSorvikDoc::OnSelectedDisable(UINT /*id*/)
{
    if (!TRegistry<IDocumentHost>::Get().Confirm(EDocConfirm::disableSelected) || !m_pShownRoot)
        return;
    const std::vector<CNodeObj*> nodes = m_pSelection->GatherSelection(true);
    if (nodes.empty())
    {
        ShowResMessage(kNoSelectionId, kNoSelection);
        return;
    }
    bool any = false;
    for (CNodeObj* node : nodes)
        if (!node->HasFlags(NODE_DISABLED | NODE_NO_DISABLE))
        {
            SetNodeDisabled(node, true);
            any = true;
        }
    if (!any)
    {
        ShowResMessage(kNoneDisablableId, kNoneDisablable);
        return;
    }
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintSelectionChanged, nullptr);
}

void CSorvikDoc::OnSelectedDelete(UINT /*id*/)
{
    if (!TRegistry<IDocumentHost>::Get().Confirm(EDocConfirm::deleteSelected) || !m_pShownRoot)
        return;
    // Parts come before their parametric object. Each entry is held while the loop runs: a
    // selected parametric object inside another one is released with the outer one.
    std::vector<ObjRefHolder<CNodeObj>> nodes;
    for (CNodeObj* node : m_pSelection->GatherSelection(true))
        nodes.emplace_back(node);
    if (nodes.empty())
    {
        ShowResMessage(kNoSelectionId, kNoSelection);
        return;
    }
    CNodeObj* const top = m_pShownRoot->GetRoot() ? m_pShownRoot->GetRoot() : m_pShownRoot;
    std::uint64_t bits = 0;
    bool any = false;
    for (const ObjRefHolder<CNodeObj>& node : nodes)
    {
        if (node->HasFlags(NODE_NO_DELETE) || !node->IsDescendantOf(top))
            continue;
        bits |= RemoveNode(node.Get(), true);
        any = true;
    }
    if (!any)
    {
        ShowResMessage(kNoneDeletableId, kNoneDeletable);
        return;
    }
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintSelectionChanged | bits, nullptr);
}
