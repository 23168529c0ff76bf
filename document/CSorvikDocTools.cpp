// CSorvikDoc: Selected/Move, which shifts every selected movable object in one undoable edit.
#include "document/CSorvikDoc.h"

#include "document/CRefPoints.h"
#include "document/IEditToolDialogs.h"

#include "model/parametric/CParametricObj.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"
#include "foundation/CommandIds.h"

#include "platform/window/CDialog.h"

#include <utility>

namespace
{
constexpr unsigned int kNoSelectionId = 513;
constexpr const char* kNoSelection = "Please select at least one component.";
constexpr unsigned int kNoneMovableId = 1516;
constexpr const char* kNoneMovable = "Selected objects cannot be moved";
/// Several objects moved.
constexpr std::uint64_t kHintSeveralMoved = kHintTreeChanged | kHintGeometryChanged;
} // namespace

void CSorvikDoc::OnSelectedMove(UINT /*id*/)
{
    const std::vector<CNodeObj*> selected = m_pSelection->GatherSelection(true);
    if (selected.empty())
    {
        ShowResMessage(kNoSelectionId, kNoSelection);
        return;
    }
    std::vector<CNodeObj*> nodes;
    // Nodes of other kinds, nodes locked in position and the package root itself are left out
    // without a message as long as one movable node remains.
    for (CNodeObj* node : selected)
        if ((node->AsCompObj() || dynamic_cast<CParametricObj*>(node)) &&
            !node->HasFlags(NODE_POS_LOCKED) && node != m_pPackageRoot.Get())
            nodes.push_back(node);
    if (nodes.empty())
    {
        ShowResMessage(kNoneMovableId, kNoneMovable);
        return;
    }
    const CEnclosureObj* enclosure = m_pPackageRoot ? m_pPackageRoot->GetEnclosure() : nullptr;
    // The edit is opened before the dialog, so the cancel path has to close it as well; it does so
    // with 0, the finished move with 1.
    BeginUndoableEdit(0);
    TPoint3D shift;
    if (!TRegistry<IEditToolDialogs>::Get().RunShiftDialog(GetDialogParent(), shift))
    {
        EndUndoableEdit(0);
        return;
    }
    for (CNodeObj* node : nodes)
    {
        CTransform world;
        // A node without a world transform is passed over; the others still move within the same
        // edit.
        if (!GetNodeWorldTransform(node, world))
            continue;
        TPoint3D local;
        // The shift is entered in world axes while Translate gets it in the node's own. For a node
        // turned by 90 degrees about z, a world shift of (10, 0, 0) becomes (0, -10, 0).
        world.GetOrientation().ApplyInverse(shift, local);
        // Objects on an enclosure side stay in its plane: their local z is the side's normal.
        if (enclosure && node->IsDescendantOf(enclosure))
            local.z = 0.0;
        node->GetTransform().Translate(local);
    }
    EndUndoableEdit(1);
    SetModifiedFlag(TRUE);
    // One notice after the loop covers all moved nodes.
    NotifyUpdate(nullptr, kHintSeveralMoved, nullptr);
}
