// CPlot3DDoc: hiding objects, their appearance, the recently hidden list and the variable the
// model's surfaces show, the keyboard moves of the current object and what the sections read
// of the components.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/DomainClamp.h"

#include <algorithm>

namespace
{
// Drops the first entry only and keeps the order of the others, which UnhideRecent relies on for
// counting back from the newest. A node not in the list changes nothing.
void RemoveFirst(std::vector<CObjManNode*>& list, const CObjManNode* node)
{
    const auto found = std::find(list.begin(), list.end(), node);
    if (found != list.end())
        list.erase(found);
}
} // namespace

bool CPlot3DDoc::ToggleObjectHidden(CObjManNode* node)
{
    if (!node)
        return false;
    return SetObjectHidden(node, !node->HasFlags(CObjManNode::kHidden));
}

// Sets or clears the hidden flag and keeps m_recentlyHidden in step: hiding appends the node,
// showing takes it out. ModifyFlags takes the flags to clear first and the flags to set second.
// Returns false only for a null node.
bool CPlot3DDoc::SetObjectHidden(CObjManNode* node, bool hide)
{
    if (!node)
        return false;
    BeginStateChange(partObjects);
    if (hide)
    {
        node->ModifyFlags(0, CObjManNode::kHidden);
        m_recentlyHidden.push_back(node);
    }
    else
    {
        node->ModifyFlags(CObjManNode::kHidden, 0);
        RemoveFirst(m_recentlyHidden, node);
    }
    NotifyViews(nullptr, hintObjectLook);
    EndStateChange();
    return true;
}

void CPlot3DDoc::UnhideAllComponents()
{
    CObjManGroupComp* root = GetComponentsRoot();
    if (!root)
        return;
    BeginStateChange(partObjects);
    root->ModifyFlags(CObjManNode::kHidden, 0);
    // Drops the root and its descendants from the recently hidden list; hidden sections and other
    // objects outside this tree keep their entries.
    ForgetHidden(root);
    NotifyViews(nullptr, hintObjectLook);
    EndStateChange();
}

// The index counts back from the most recently hidden object: with three entries, 0 picks element
// 2 and 2 picks element 0. SetObjectHidden then removes the entry, so the indexes of older objects
// shift down by one.
void CPlot3DDoc::UnhideRecent(int i)
{
    const int n = static_cast<int>(m_recentlyHidden.size());
    if (i < 0 || i >= n)
        return;
    (void)SetObjectHidden(m_recentlyHidden[static_cast<std::size_t>(n - 1 - i)], false);
}

// Returns false, with nothing recorded, for a node that has no appearance or a mode outside 0 to
// kVariableMaxColour. The range is tested while the mode is still signed, as a negative value
// would turn into a large unsigned one in the cast.
bool CPlot3DDoc::SetObjectAppearance(CObjManNode* node, int mode)
{
    if (!node || !node->HasFlags(CObjManNode::kHasAppearance) || mode < 0 ||
        mode > static_cast<int>(CObjManNode::kVariableMaxColour))
        return false;
    BeginStateChange(partObjects);
    node->SetAppearance(static_cast<std::uint32_t>(mode));
    NotifyViews(nullptr, hintObjectLook);
    EndStateChange();
    return true;
}

bool CPlot3DDoc::ClampIntoDomain(TPoint3D& point) const
{
    // Elements 0 and 1 of the box serve as the two corners for the clamp; the third element is not
    // used here.
    const std::array<TPoint3D, 3>& box = GetDomainBox();
    ClampToDomain(box[0], box[1], point);
    return true;
}

// Must be called before a node is destroyed, because the list does not own its entries. For a
// group, entries anywhere below it go too, which needs the parent links to be still intact.
void CPlot3DDoc::ForgetHidden(const CObjManNode* node)
{
    const auto group = dynamic_cast<const CObjManGroup*>(node);
    std::erase_if(m_recentlyHidden, [&](const CObjManNode* listed)
                  { return listed == node || (group && listed->IsDescendantOf(group)); });
}

// Without model view settings the mesh display counts as on.
bool CPlot3DDoc::IsMeshDisplayMode() const
{
    return !m_modelViewSettings || m_modelViewSettings->m_bMeshDisplay != 0;
}

// Both the palette ranges and the view settings are recorded, because choosing a variable also
// switches what the range view shows.
void CPlot3DDoc::SetModelViewVariable(const CSVarDescriptor* variable)
{
    if (!variable || !m_modelViewSettings)
        return;
    BeginStateChange(partVariableRanges | partViewSettings);
    // Choosing the variable already shown cancels the open state change, so no change is recorded
    // and the views are not notified.
    if (m_modelViewSettings->m_scalarVariable == variable->m_name)
    {
        CancelStateChange();
        return;
    }
    m_modelViewSettings->m_scalarVariable = variable->m_name;
    m_variablePart.ShowVariableInRangeView(FindScalarVariable(variable->m_name));
    NotifyViews(nullptr, hintColouring);
    EndStateChange();
}

void CPlot3DDoc::GetDomainExtent(int axis, double& low, double& high) const
{
    m_domainBox.GetExtent(axis, low, high);
}

// Looks the component up in m_partNodes. One that has no node yields a default-constructed info; a
// node without parts gives a null first part, and one without a parent gives image -1.
TComponentNodeInfo CPlot3DDoc::GetComponentNode(const CPlotComponent* component) const
{
    TComponentNodeInfo info;
    const auto found = m_partNodes.find(component);
    if (found == m_partNodes.end())
        return info;
    const CObjManComp* node = found->second;
    info.m_node = node;
    info.m_kind = node->GetKind();
    info.m_partCount = static_cast<int>(node->GetParts().size());
    info.m_firstPart = node->GetParts().empty() ? nullptr : node->GetParts().front();
    info.m_flags = node->GetFlags();
    info.m_parentImage = node->GetParent() ? node->GetParent()->GetImageIndex() : -1;
    return info;
}

// Makes a neighbour of the node current, wrapping at both ends. An only child hands over to its
// parent. A null node, or a parentless one that is not among the top groups, clears the selection.
void CPlot3DDoc::SelectNextSiblingOf(CObjManNode* node, bool backwards)
{
    CObjManGroup* parent = node ? node->GetParent() : nullptr;
    if (!parent)
    {
        // The top groups form a cycle of their own; a group missing from it is passed over.
        CObjManNode* const cycle[3] = {GetComponentsRoot(), GetSections(), GetStreamlines()};
        CObjManNode* next = nullptr;
        for (int i = 0; node && i < 3 && !next; ++i)
            if (cycle[i] == node)
                for (int k = 1; k <= 3 && !next; ++k)
                    next = cycle[(i + (backwards ? 3 - k : k)) % 3];
        SetCurrentObject(next);
        return;
    }
    // Adding count - 1 instead of subtracting 1 keeps the index from going negative: among four
    // children, stepping back from index 0 gives (0 + 3) % 4 = 3.
    const int count = parent->GetChildCount();
    if (count > 1)
        SetCurrentObject(
            parent->GetChild((parent->IndexOfChild(node) + (backwards ? count - 1 : 1)) % count));
    else
        SetCurrentObject(parent);
}

CObjManNode* CPlot3DDoc::SelectNextSibling()
{
    if (m_currentObject)
        SelectNextSiblingOf(m_currentObject);
    return m_currentObject;
}

CObjManNode* CPlot3DDoc::SelectPreviousSibling()
{
    if (m_currentObject)
        SelectNextSiblingOf(m_currentObject, true);
    return m_currentObject;
}

// Moving down also expands the group, so the child that becomes current is not inside a collapsed
// one. On an empty group or a leaf the selection stays, and the unchanged current object is
// returned.
CObjManNode* CPlot3DDoc::SelectFirstChild()
{
    auto* group = dynamic_cast<CObjManGroup*>(m_currentObject);
    if (group && group->GetChildCount() > 0)
    {
        group->ModifyFlags(CObjManNode::kCollapsed, 0);
        SetCurrentObject(group->GetChild(0));
    }
    return m_currentObject;
}

// The counterpart of SelectFirstChild: moving up collapses the parent. At a top-level object
// nothing changes.
CObjManNode* CPlot3DDoc::SelectParent()
{
    if (m_currentObject && m_currentObject->GetParent())
    {
        CObjManGroup* parent = m_currentObject->GetParent();
        parent->ModifyFlags(0, CObjManNode::kCollapsed);
        SetCurrentObject(parent);
    }
    return m_currentObject;
}
