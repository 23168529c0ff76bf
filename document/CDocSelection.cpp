// The document's multiple selection, its anchor and the edit group of a multi-object property
// dialog.
#include "document/CDocSelection.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/UpdateHints.h"

namespace
{
/// The first selected node below and including `node`, in tree order.
CNodeObj* FindFirstSelected(CNodeObj* node)
{
    if (!node)
        return nullptr;
    // The node is tested before its children, so a selected group wins over anything selected
    // inside it.
    if (node->GetFlags() & NODE_SELECTED)
        return node;
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (CNodeObj* found = FindFirstSelected(group->GetChild(i)))
                return found;
    return nullptr;
}

/// The selected nodes strictly below `node`, counting stops at `limit`.
int CountSelectedBelow(const CNodeObj* node, int limit)
{
    int count = 0;
    // The callers only ask whether exactly one node is selected and pass 2 as the limit, so the
    // walk can end at the second hit instead of visiting a large tree to its end.
    if (const CGroupObj* group = node ? node->AsGroupObj() : nullptr)
        for (int i = 0; i < group->GetChildCount() && count < limit; ++i)
        {
            const CNodeObj* child = group->GetChild(i);
            if (child->GetFlags() & NODE_SELECTED)
                ++count;
            // The child gets only the allowance that is left. With limit 2 and one hit so far it
            // may add at most 1, and with nothing left its loop does not start, so the total stays
            // within the limit.
            count += CountSelectedBelow(child, limit - count);
        }
    return count;
}

/// The selected nodes of the subtree, the node itself included.
int CountSelectedIn(const CNodeObj* node, int limit)
{
    if (!node)
        return 0;
    const int self = (node->GetFlags() & NODE_SELECTED) ? 1 : 0;
    return self + CountSelectedBelow(node, limit - self);
}

/// The leaves below `node` (components and empty groups) that are selected or lie below a
/// selected node; `above` is the OR of the flags of the groups above.
void GatherLeaves(CNodeObj* node, std::uint32_t above, std::vector<CNodeObj*>& out)
{
    const CGroupObj* group = node->AsGroupObj();
    if (!group || group->GetChildCount() == 0)
    {
        // A leaf counts when it or a group above it is selected; `above` carries the groups' flags
        // down, so selecting an assembly takes in its leaves without flags of their own.
        if ((node->GetFlags() | above) & NODE_SELECTED)
            out.push_back(node);
        return;
    }
    for (int i = 0; i < group->GetChildCount(); ++i)
        GatherLeaves(group->GetChild(i), above | group->GetFlags(), out);
}

/// The selected parametric objects of the subtree, in walk order.
void GatherParametric(CNodeObj* node, std::vector<CNodeObj*>& out)
{
    if (node->AsParametricObj() && node->HasFlags(NODE_SELECTED))
        out.push_back(node);
    // The walk goes on below a node that was just added, so a parametric group and a selected
    // parametric object inside it are both listed, the group first.
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            GatherParametric(group->GetChild(i), out);
}
} // namespace

CDocSelection::CDocSelection(CSorvikDoc& document) : m_document(document)
{
}

CDocSelection::~CDocSelection() = default;

CNodeObj* CDocSelection::FindCoolingModel(CNodeObj* node)
{
    // The class is looked up by its runtime name, which spares this layer an include from a higher
    // one. If no such class is registered the result is null, and callers treat the node as
    // ordinary.
    const CRuntimeClass* cls = CRuntimeClass::FromName("CCoolMdl");
    if (!cls || !node)
        return nullptr;
    if (node->IsKindOf(cls))
        return node;
    return FindAncestorOfClass(node, cls);
}

bool CDocSelection::SelectObjectByName(const CString& path)
{
    CSorvikDoc& doc = m_document;
    CNodeObj* const shownRoot = doc.GetShownRoot();
    CNodeObj* node = shownRoot ? FindNodeByPath(shownRoot, path.GetString()) : nullptr;
    // An accepted change is not enough: the current object is read back, and the result is true
    // only if it is this very node.
    return node && doc.SetCurrentObject(node, true, true, true) && doc.GetCurrentObject() == node;
}

void CDocSelection::SelectParentGroup()
{
    CSorvikDoc& doc = m_document;
    CNodeObj* const current = doc.GetCurrentObject();
    CNodeObj* parent = current ? current->GetParent() : nullptr;
    if (!parent || !parent->IsSelectable())
        return;
    // Collapsing the parent, making it current and the notification are bracketed as one batch.
    // ModifyFlags takes the flags to set first and the flags to clear second.
    doc.BeginUpdateBatch();
    parent->ModifyFlags(NODE_COLLAPSED, 0);
    doc.SetCurrentObject(parent, true, true, true);
    doc.NotifyUpdate(nullptr, kHintCurrentData, parent);
    doc.EndUpdateBatch(true);
}

void CDocSelection::SelectSibling(bool forward)
{
    CSorvikDoc& doc = m_document;
    CNodeObj* const current = doc.GetCurrentObject();
    const CGroupObj* parent = current ? current->GetParent() : nullptr;
    if (!parent)
        return;
    const int count = parent->GetChildCount();
    const int index = parent->IndexOfChild(current);
    if (index < 0 || count == 0)
        return;
    // Both directions wrap. With 3 children, forward from index 2 gives 3 % 3 = 0, and back from
    // index 0 gives (0 + 3 - 1) % 3 = 2. Adding count first matters because -1 % 3 is -1 in C++,
    // not 2.
    const int next = forward ? (index + 1) % count : (index + count - 1) % count;
    doc.SetCurrentObject(parent->GetChild(next), true, true, true);
}

void CDocSelection::EnterCurrentGroup()
{
    CSorvikDoc& doc = m_document;
    CNodeObj* const current = doc.GetCurrentObject();
    CGroupObj* group = current ? current->AsGroupObj() : nullptr;
    // A grid zone and a piece of equipment are entered as a whole, never into.
    if (!group || group->GetChildCount() == 0 || group->GetObjectGrid() ||
        FindCoolingModel(group) == group)
        return;
    group->ModifyFlags(0, NODE_COLLAPSED);
    doc.SetCurrentObject(group->GetChild(0), true, true, true);
}

void CDocSelection::ClearCurrentObject()
{
    if (m_document.GetCurrentObject())
        m_document.SetCurrentObject(nullptr, true, true, true);
}

CNodeObj* CDocSelection::GetSelectionTreeRoot() const
{
    const CSorvikDoc& doc = m_document;
    if (doc.GetMode() == kModePackage)
        return doc.GetPackageRoot();
    if (doc.GetMode() == kModeComponents)
        return doc.GetComponentsRoot();
    return nullptr;
}

// An anchor that still lies in the model or components tree is kept unless the offered node is the
// only selected one. Otherwise the anchor is searched afresh and `node` is ignored. Callers must
// set the node's selected flag before the call, because the counts below read the flags.
void CDocSelection::UpdateSelectionAnchor(CNodeObj* node)
{
    const CSorvikDoc& doc = m_document;
    const int anchorTree = doc.GetNodeTree(m_pAnchor);
    if (m_pAnchor && (anchorTree == kTreeModel || anchorTree == kTreeComponents))
    {
        if (!node)
            return;
        // In components mode only the nodes below the same parent compete, so a selection under
        // another parent does not keep the old anchor. In package mode the whole package tree is
        // counted.
        if (doc.GetMode() == kModeComponents && node->GetParent() &&
            CountSelectedBelow(node->GetParent(), 2) == 1)
            m_pAnchor = node;
        else if (doc.GetMode() == kModePackage && CountSelectedIn(doc.GetPackageRoot(), 2) == 1)
            m_pAnchor = node;
        return;
    }
    // No anchor, or one in no tree: the first selected node of the mode's tree.
    m_pAnchor = nullptr;
    // In a mode without a selection tree the root is null and the anchor stays null.
    CNodeObj* root = GetSelectionTreeRoot();
    if (!root)
        return;
    std::uint32_t any = 0;
    std::uint32_t all = 0;
    GetFlagsTreeSummary(root, &any, &all);
    if (any & NODE_SELECTED)
        m_pAnchor = FindFirstSelected(root);
}

void CDocSelection::ToggleNodeSelection(CNodeObj* node, bool useSelectableAncestor)
{
    CSorvikDoc& doc = m_document;
    if (useSelectableAncestor)
        node = doc.GetSelectableAncestor(node);
    if (!node)
        return;
    if (node->GetFlags() & NODE_SELECTED)
    {
        node->ModifyFlags(0, NODE_SELECTED);
        if (node == m_pAnchor)
        {
            // The anchor has to be cleared first: with an anchor still in a tree and no node
            // offered, UpdateSelectionAnchor returns at once and would leave the unselected node
            // as anchor. Cleared, it falls through to the search for the first selected node.
            m_pAnchor = nullptr;
            UpdateSelectionAnchor(nullptr);
        }
    }
    else
    {
        node->ModifyFlags(NODE_SELECTED, 0);
        UpdateSelectionAnchor(node);
    }
    doc.NotifyUpdate(nullptr, node == doc.GetCurrentObject() ? kHintCurrentData : kHintAppearance,
                     node);
}

void CDocSelection::SelectNodes(const std::vector<CNodeObj*>& nodes)
{
    CSorvikDoc& doc = m_document;
    const CNodeObj* enclosure =
        doc.GetPackageRoot() ? doc.GetPackageRoot()->GetEnclosure() : nullptr;
    for (CNodeObj* node : nodes)
    {
        // The enclosure and everything below it are left out, so a rubber band drawn across the
        // model does not pick them up.
        if (!node || IsSameOrBelow(node, enclosure))
            continue;
        if (CNodeObj* equipment = FindCoolingModel(node))
            node = equipment;
        // Several listed parts of one piece of equipment all map to the same node; the first
        // selects it and the others end here.
        if (node->GetFlags() & NODE_SELECTED)
            continue;
        node->ModifyFlags(NODE_SELECTED, 0);
        UpdateSelectionAnchor(node);
    }
    // One notification without a node serves the whole list; an empty list sends none.
    if (!nodes.empty())
        doc.NotifyUpdate(nullptr, kHintAppearance, nullptr);
}

void CDocSelection::UnselectAll()
{
    CSorvikDoc& doc = m_document;
    if (doc.GetShownRoot())
        ModifyFlagsTree(doc.GetShownRoot(), 0, NODE_SELECTED);
    // The anchor is dropped even when there is no shown root.
    m_pAnchor = nullptr;
    doc.NotifyUpdate(nullptr, kHintAppearance, nullptr);
}

std::vector<CNodeObj*> CDocSelection::GatherSelection(bool withParametric) const
{
    const CSorvikDoc& doc = m_document;
    std::vector<CNodeObj*> nodes;
    if (!doc.GetShownRoot())
        return nodes;
    GatherLeaves(doc.GetShownRoot(), 0, nodes);
    if (withParametric)
        GatherParametric(doc.GetShownRoot(), nodes);
    return nodes;
}

void CDocSelection::SetSelectedEditGroup(const std::vector<CNodeObj*>& nodes)
{
    // The old saved states go first: they are matched to the group by index and would not fit the
    // new objects.
    FreeSelectedStates();
    for (CNodeObj* node : nodes)
        if (node)
            m_selectedEdit.emplace_back(node);
}

void CDocSelection::FreeSelectedStates()
{
    m_selectedSaved.clear();
    m_selectedEdit.clear();
}

void CDocSelection::ApplyToSelectedObjects()
{
    if (m_selectedEdit.empty())
        return;
    // Saving happens only while nothing is saved, so a second Apply does not replace the original
    // states with edited ones. The first object is cloned too, which keeps both vectors the same
    // length and index i meaning the same object in each.
    if (m_selectedSaved.empty())
        for (const ObjRefHolder<CNodeObj>& node : m_selectedEdit)
            m_selectedSaved.emplace_back(node->Clone());
    CNodeObj* const first = m_selectedEdit.front().Get();
    // The loop starts at 1 because object 0 is the source of the settings.
    for (std::size_t i = 1; i < m_selectedEdit.size(); ++i)
        m_selectedEdit[i]->ApplyFrom(first);
}

void CDocSelection::RevertSelectedObjects()
{
    // Nothing was applied yet, so nothing was changed.
    if (m_selectedSaved.size() != m_selectedEdit.size())
        return;
    // Object 0 is not touched here. The saved states are kept, so a later Apply followed by a
    // revert still returns to the states before the first Apply.
    for (std::size_t i = 1; i < m_selectedEdit.size(); ++i)
        m_selectedEdit[i]->ApplyFrom(m_selectedSaved[i].Get());
}
