// CSorvikDoc: the arrange and structure commands: assembling selected objects into a new
// group, disassembling a group or a parametric object into its parts, converting a parametric
// object into a plain group of its generated parts, moving the current object among its
// siblings (its priority), and the document's side of align and equispace, which collects the
// objects that may move and hands them to the active 2-D view.
#include "document/CSorvikDoc.h"

#include "document/IAlignView.h"

#include "model/UniqueName.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"

namespace
{
constexpr unsigned int kAlignRefusedId = 1441;
constexpr const char* kAlignRefused =
    "Too few components selected or selected components\ncannot be moved.";
constexpr unsigned int kMixedLevelsId = 456;
constexpr const char* kMixedLevels =
    "Unable to assemble selected objects.\nAll selected objects should be at the same level of "
    "the model tree";
constexpr unsigned int kMixedClassesId = 452;
constexpr const char* kMixedClasses =
    "Unable to assemble selected objects.\nInterior and Enclosure components cannot be "
    "assembled in the same complex object";
constexpr unsigned int kGroupNameId = 676;
constexpr const char* kGroupName = "Obj-1";
constexpr const char* kNameNumberFormat = "-%d";

/// A structure change that makes a new current object.
constexpr std::uint64_t kHintStructure = kHintCurrentObject | kHintTreeChanged;
/// The 3-D view: it does not align.
constexpr int k3DViewKind = 6;
/// The mode codes of the equispace commands.
constexpr int kEquispaceHorizontal = 6;

/// The mode code an align or equispace command hands the view.
int AlignModeOf(UINT id)
{
    // Codes 0 to 5 are the align modes; 6 and 7 are the equispace ones, which is why callers test
    // for equispace with mode >= kEquispaceHorizontal. An id not listed here falls to 7.
    switch (id)
    {
    case ID_EDIT_ALIGNLEFT:
        return 0;
    case ID_EDIT_ALIGNRIGHT:
        return 1;
    case ID_EDIT_ALIGNTOP:
        return 2;
    case ID_EDIT_ALIGNBOTTOM:
        return 3;
    case ID_EDIT_ALIGNHCENTER:
        return 4;
    case ID_EDIT_ALIGNVCENTER:
        return 5;
    case ID_EDIT_EQUISPACEH:
        return 6;
    default:
        return 7;
    }
}

/// Every selected node strictly below `node` (groups included), in tree order.
void CollectSelectedBelow(CNodeObj* node, std::vector<CNodeObj*>& out)
{
    // A null node or one that is not a group leaves the loop unentered, which also ends the
    // recursion.
    const CGroupObj* group = node ? node->AsGroupObj() : nullptr;
    for (int i = 0; group && i < group->GetChildCount(); ++i)
    {
        CNodeObj* child = group->GetChild(i);
        // A selected group does not stop the descent: its selected children are listed after it.
        // AssembleNodes then refuses such a pair, because their parents differ.
        if (child->HasFlags(NODE_SELECTED))
            out.push_back(child);
        CollectSelectedBelow(child, out);
    }
}

/// The same with the node itself first.
void CollectSelectedIn(CNodeObj* node, std::vector<CNodeObj*>& out)
{
    if (node && node->HasFlags(NODE_SELECTED))
        out.push_back(node);
    CollectSelectedBelow(node, out);
}

/// A name free among the group's children other than the node.
CString UniqueNameIn(const CGroupObj* group, const CNodeObj* node, const CString& name)
{
    // The checker is given the node itself so that the node's present name does not count as a
    // clash with its own.
    const CNodeNameChecker checker(group, node);
    CString unique;
    (void)MakeUniqueName(checker, name.GetString(), unique, kNameNumberFormat, 0);
    return unique;
}

/// A part leaving its parametric object: it and its subtree lose the generated-part
/// restrictions, and a group takes the flags a new one of its kind has.
void ReleaseGeneratedPart(CNodeObj* part)
{
    ModifyFlagsTree(part, 0, kFixedPartFlags);
    // The parametric test must come first: a parametric object also answers AsGroupObj, so the
    // other order would give it the flags of a plain group.
    if (part->AsParametricObj())
        part->ModifyFlags(NODE_COLLAPSED, 0);
    else if (part->AsGroupObj())
        part->ModifyFlags(kGroupInitialFlags, 0);
}

/// The placement of a child that leaves `group` for the group's parent.
CTransform PlacementInParent(const CNodeObj& group, const CNodeObj& child)
{
    // The child's transform is relative to the group, so the group's goes on the left. With no
    // rotation, a group at (10, 0, 0) and a child at (2, 3, 0) give (12, 3, 0) in the parent.
    CTransform placement = group.GetTransform();
    placement.Multiply(child.GetTransform());
    return placement;
}
} // namespace

// ---- Assemble -------------------------------------------------------------------------------

CGroupObj* CSorvikDoc::AssembleNodes(const std::vector<CNodeObj*>& nodes, bool interactive,
                                     const char* name, bool open)
{
    std::vector<CNodeObj*> list;
    for (CNodeObj* node : nodes)
    {
        if (!node)
            continue;
        // Objects that may not be deleted cannot leave their parent either. They are deselected
        // and dropped, and they stay deselected even when a later check refuses the rest.
        if (node->HasFlags(NODE_NO_DELETE))
            node->ModifyFlags(0, NODE_SELECTED);
        else
            list.push_back(node);
    }
    // Only non-deletable objects selected: nothing to assemble.
    if (list.empty())
        return nullptr;
    CGroupObj* const parent = list.front()->GetParent();
    if (!parent)
        return nullptr;
    // All the checks run before BeginTreeEdit, so a refusal returns with no edit open and no node
    // moved. A non-interactive caller sees only the null result, without a message.
    for (const CNodeObj* node : list)
        if (node->GetParent() != parent)
        {
            if (interactive)
                ShowResMessage(kMixedLevelsId, kMixedLevels);
            return nullptr;
        }
    // The first node decides the side; every other node must give the same answer, or the group
    // would mix interior and enclosure components.
    const bool enclosureSide = ContainsKindClass(list.front(), false);
    for (const CNodeObj* node : list)
        if (ContainsKindClass(node, false) != enclosureSide)
        {
            if (interactive)
                ShowResMessage(kMixedClassesId, kMixedClasses);
            return nullptr;
        }

    CObjLib* const library = GetLibraryOfTree(m_nCurrentTree);
    BeginTreeEdit(library);
    SetCurrentObject(nullptr, true, true, true);

    // Each node's box is taken through its own transform, so the union is in the parent's
    // coordinates, the same ones the new group's origin is set in.
    TBox3D box;
    for (const CNodeObj* node : list)
    {
        TBox3D nodeBox;
        node->GetBoundingBox(nodeBox, node->GetTransform());
        box.Include(nodeBox);
    }
    // Nodes without extent (no shape yet) leave the group at the parent's origin.
    const TPoint3D corner = box.IsEmpty() ? TPoint3D() : box.min;

    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetFlags(kGroupInitialFlags);
    group->SetName(name ? CString(name) : LoadResStringOr(kGroupNameId, kGroupName));
    group->SetTransform(CTransform(corner, TAxesOrientation()));
    CTransform toGroup = group->GetTransform();
    // Each node's new placement is the inverse of the group's transform times its old one, so
    // group times node gives the old placement and nothing moves in space. With a box starting at
    // x = 5, nodes at x = 5 and x = 9 get x = 0 and x = 4 inside the group.
    toGroup.Invert();
    for (CNodeObj* node : list)
    {
        // The holder keeps a reference to the node while it has no parent, between its removal and
        // AddChild.
        ObjRefHolder<CNodeObj> held = RemoveFromParent(node);
        CTransform placement = toGroup;
        placement.Multiply(node->GetTransform());
        node->SetTransform(placement);
        group->AddChild(node);
        node->ModifyFlags(0, NODE_SELECTED);
        // The node has just been deselected, so it can no longer serve as the selection anchor.
        if (node == m_pSelection->GetSelectionAnchor())
        {
            m_pSelection->SetSelectionAnchor(nullptr);
            m_pSelection->UpdateSelectionAnchor(nullptr);
        }
    }
    // The name is made unique after the nodes have left the parent and before the group joins it,
    // so the group may take a name that one of the assembled nodes bore there.
    group->SetName(UniqueNameIn(parent, group.Get(), group->GetName()));
    parent->AddChild(group.Get());
    if (open)
        group->ModifyFlags(0, NODE_COLLAPSED);
    SetCurrentObject(group.Get(), true, true, true);

    // A non-interactive caller gets neither the modified mark nor the tree notification from here.
    if (interactive)
    {
        SetTreeModified(library);
        NotifyUpdate(nullptr, kHintTreeChanged, group.Get());
    }
    EndTreeEdit(library, interactive);
    return group.Get();
}

void CSorvikDoc::OnAssemble(UINT /*id*/)
{
    if (!m_pShownRoot)
        return;
    // Below the project objects' root or the library's when either holds the shown root.
    CNodeObj* root = m_pShownRoot;
    // When the shown root lies under neither root, the search stays below the shown root itself.
    // The chosen root is never a candidate, since only nodes strictly below it are collected.
    CNodeObj* const library = GetObjectsLibraryRoot();
    if (IsSameOrBelow(m_pShownRoot, m_pComponentsRoot.Get()))
        root = m_pComponentsRoot.Get();
    else if (IsSameOrBelow(m_pShownRoot, library))
        root = library;
    std::vector<CNodeObj*> nodes;
    CollectSelectedBelow(root, nodes);
    AssembleNodes(nodes, true, nullptr, false);
}

// ---- Disassemble and Convert to Complex Object ----------------------------------------------

void CSorvikDoc::OnDisassemble(UINT /*id*/)
{
    CGroupObj* const group = m_pCurrentObject ? m_pCurrentObject->AsGroupObj() : nullptr;
    CGroupObj* const parent = group ? group->GetParent() : nullptr;
    // The group is held in a local because this call clears the current object. Any result but 1
    // abandons the command before the undoable edit opens.
    if (!parent || SetCurrentObject(nullptr, true, true, true) != 1)
        return;
    BeginUndoableEdit();
    // An exception closes the undoable edit with 0 before it travels on, so the edit is not left
    // open.
    try
    {
        const int index = parent->IndexOfChild(group);
        const bool parametric = group->AsParametricObj() != nullptr;
        // This reference keeps the emptied group alive through the loop, which still reads its
        // children and its transform.
        ObjRefHolder<CNodeObj> removed = parent->RemoveChildAt(index);
        // Taking child 0 each time and inserting at index + k keeps the order. A group at index 2
        // with three children leaves them at 2, 3 and 4, and the sibling that was at 3 ends at 5.
        for (int k = 0; group->GetChildCount() > 0; ++k)
        {
            ObjRefHolder<CNodeObj> child = group->RemoveChildAt(0);
            child->SetTransform(PlacementInParent(*group, *child));
            if (parametric)
                ReleaseGeneratedPart(child.Get());
            // The check runs against the parent's present children, including the parts already
            // inserted, so two parts cannot end up with the same name. The group's own name is
            // free again by now.
            child->SetName(UniqueNameIn(parent, child.Get(), child->GetName()));
            InsertChild(parent, index + k, child.Get(), true);
        }
        removed.Clear();
        SetModifiedFlag(TRUE);
        BeginUpdateBatch();
        // The place of the group now holds its first former child, or the next sibling if the
        // group was empty. Past the end of the list there is no new current object.
        SetCurrentObject(index < parent->GetChildCount() ? parent->GetChild(index) : nullptr, false,
                         true, true);
        NotifyUpdate(nullptr, kHintStructure, m_pCurrentObject);
        EndUpdateBatch(true);
    }
    catch (...)
    {
        EndUndoableEdit(0);
        throw;
    }
    EndUndoableEdit(1);
}

void CSorvikDoc::OnConvertToComplex(UINT /*id*/)
{
    CGroupObj* const object = m_pCurrentObject && m_pCurrentObject->AsParametricObj()
                                  ? m_pCurrentObject->AsGroupObj()
                                  : nullptr;
    CGroupObj* const parent = object ? object->GetParent() : nullptr;
    if (!parent || SetCurrentObject(nullptr, true, true, true) != 1)
        return;
    BeginUndoableEdit();
    ObjRefHolder<CGroupObj> complex(new CGroupObj);
    complex->SetFlags(kGroupInitialFlags);
    // The name needs no uniqueness check: the parametric object has left the parent before its
    // replacement goes in.
    complex->SetName(object->GetName());
    const int index = parent->IndexOfChild(object);
    ObjRefHolder<CNodeObj> removed = parent->RemoveChildAt(index);
    const int generated = object->GetFixedCount();
    // Only the generated parts, which come first, are moved. With a fixed count of 3 and five
    // children, three go into the new group and two stay with the object. The child count guards
    // against a fixed count larger than the list.
    for (int k = 0; k < generated && object->GetChildCount() > 0; ++k)
    {
        ObjRefHolder<CNodeObj> part = object->RemoveChildAt(0);
        // The new group is given no transform here, so the object's placement is carried into each
        // part instead.
        part->SetTransform(PlacementInParent(*object, *part));
        ReleaseGeneratedPart(part.Get());
        InsertChild(complex.Get(), k, part.Get(), true);
    }
    // The parametric object goes with any children it kept after its generated ones.
    removed.Clear();
    // The same index keeps the object's priority among its siblings.
    InsertChild(parent, index, complex.Get(), true);
    SetModifiedFlag(TRUE);
    BeginUpdateBatch();
    SetCurrentObject(complex.Get(), false, true, true);
    NotifyUpdate(nullptr, kHintStructure, complex.Get());
    EndUpdateBatch(true);
    EndUndoableEdit(1);
}

// ---- Priority -------------------------------------------------------------------------------

bool CSorvikDoc::CanChangePriority(bool increase) const
{
    const CGroupObj* parent = m_pCurrentObject ? m_pCurrentObject->GetParent() : nullptr;
    if (!parent)
        return false;
    const int index = parent->IndexOfChild(m_pCurrentObject);
    const int target = increase ? index + 1 : index - 1;
    const int first = parent->GetFixedCount();
    const int count = parent->GetChildCount();
    // Both the present and the target place must lie between the fixed children and the end. With
    // 2 fixed children out of 5, the child at index 2 can go up to 3 but not down to 1, and the
    // one at 4 can only go down.
    return index >= first && target >= first && index < count && target < count;
}

void CSorvikDoc::OnPriority(UINT id)
{
    const bool increase = id == ID_EDIT_PRIORITY_UP;
    if (m_bObjectEditOpen || !CanChangePriority(increase))
        return;
    CGroupObj* parent = m_pCurrentObject->GetParent();
    const int index = parent->IndexOfChild(m_pCurrentObject);
    // Raising the priority moves the object one place towards the end of the child list.
    parent->MoveChild(index, increase ? index + 1 : index - 1);
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintTreeChanged, m_pCurrentObject);
}

// ---- Align and equispace --------------------------------------------------------------------

bool CSorvikDoc::CollectAlignNodes(int modeCode, std::vector<CNodeObj*>& nodes)
{
    nodes.clear();
    CNodeObj* const anchor = m_pSelection->GetSelectionAnchor();
    const int tree = GetNodeTree(anchor);
    // An anchor in neither tree ends quietly; the refusals below show a message.
    if (tree != kTreeModel && tree != kTreeComponents)
        return false;
    CNodeObj* const root =
        tree == kTreeModel ? static_cast<CNodeObj*>(m_pPackageRoot.Get()) : m_pComponentsRoot.Get();
    const CGroupObj* const anchorParent = anchor->GetParent();
    const bool equispace = modeCode >= kEquispaceHorizontal;
    const auto refuse = [&]
    {
        nodes.clear();
        ShowResMessage(kAlignRefusedId, kAlignRefused);
        return false;
    };
    // In the components tree the anchor must lie inside an object. Directly below the root, or as
    // the root itself, it has no siblings that may be arranged together.
    if (tree == kTreeComponents && (!anchorParent || anchorParent == root))
        return refuse();

    std::vector<CNodeObj*> selected;
    CollectSelectedIn(root, selected);
    for (CNodeObj* node : selected)
    {
        // The anchor is the reference the others are arranged against, so it is handed to the view
        // separately and never listed here.
        if (node == anchor || node->HasFlags(NODE_POS_LOCKED))
            continue;
        // The package root may be listed for an align but not for an equispace.
        if (equispace && node == m_pPackageRoot.Get())
            continue;
        // Components are arranged among siblings only; in the model tree, nodes of any level may
        // be mixed.
        if (tree == kTreeComponents && node->GetParent() != anchorParent)
            continue;
        nodes.push_back(node);
    }
    // The anchor is not in the count. Align therefore needs two objects in all and equispace
    // three, or the package root and three others when the root is the anchor.
    const std::size_t least = !equispace ? 1 : (anchor == m_pPackageRoot.Get() ? 3 : 2);
    if (nodes.size() < least)
        return refuse();
    return true;
}

bool CSorvikDoc::IsAlignEnabled(UINT id) const
{
    const int kind = TRegistry<IAlignView>::Get().GetActiveViewKind();
    if (kind < 0 || kind >= k3DViewKind || m_bObjectEditOpen)
        return false;
    const CNodeObj* const anchor = m_pSelection->GetSelectionAnchor();
    const int tree = GetNodeTree(anchor);
    if (!((m_nMode == kModePackage && tree == kTreeModel) ||
          (m_nMode == kModeComponents && tree == kTreeComponents)))
        return false;
    // Here the anchor is counted, so more than 1 or 2 means at least two or three selected nodes.
    // Locked nodes count too: with an anchor and one locked node the align command is enabled, and
    // CollectAlignNodes then refuses it with its message.
    const std::size_t more = AlignModeOf(id) >= kEquispaceHorizontal ? 2 : 1;
    std::vector<CNodeObj*> selected;
    if (tree == kTreeModel)
    {
        CollectSelectedIn(m_pPackageRoot.Get(), selected);
        return selected.size() > more;
    }
    CGroupObj* const parent = anchor->GetParent();
    if (anchor == m_pComponentsRoot.Get() || !parent)
        return false;
    CollectSelectedBelow(parent, selected);
    // The current object must lie in the same parent as the anchor, or be that parent.
    return selected.size() > more && IsSameOrBelow(m_pCurrentObject, parent);
}

void CSorvikDoc::OnAlign(UINT id)
{
    IAlignView& view = TRegistry<IAlignView>::Get();
    if (!m_pSelection->GetSelectionAnchor() || view.GetActiveViewKind() < 0)
        return;
    const int mode = AlignModeOf(id);
    std::vector<CNodeObj*> nodes;
    // CollectAlignNodes has already told the user of a refusal where one is due, so nothing more
    // is shown here.
    if (!CollectAlignNodes(mode, nodes))
        return;
    view.AlignObjects(mode, m_pSelection->GetSelectionAnchor(), nodes);
}
