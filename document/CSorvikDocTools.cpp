// CSorvikDoc: the numeric editing tools: the Distance Toolkit, Set Reference Point and Measure
// windows (at most one of each, activated when asked again), the views' measure picks, and
// Selected/Move, which shifts every selected movable object in one undoable edit.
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

void DestroyTool(CDialog* dialog)
{
    if (dialog && dialog->GetSafeHwnd())
        dialog->DestroyWindow();
}
} // namespace

void CSorvikDoc::OnEditTool(UINT id)
{
    const EEditTool tool = id == ID_EDIT_OBJPLACEMENT ? EEditTool::placement
                           : id == ID_EDIT_REFPOINT      ? EEditTool::refPoint
                                                         : EEditTool::measure;
    CDialog*& slot = tool == EEditTool::placement  ? m_pPlacementDlg
                     : tool == EEditTool::refPoint ? m_pRefPointDlg
                                                   : m_pMeasureDlg;
    if (slot)
    {
        (void)slot->SetActiveWindow();
        return;
    }
    slot = TRegistry<IEditToolDialogs>::Get().OpenToolWindow(tool, *this, GetDialogParent());
}

void CSorvikDoc::ClosePlacementDialog()
{
    DestroyTool(std::exchange(m_pPlacementDlg, nullptr));
}

void CSorvikDoc::CloseRefPointDialog()
{
    DestroyTool(std::exchange(m_pRefPointDlg, nullptr));
}

void CSorvikDoc::CloseMeasureDialog()
{
    CDialog* dialog = std::exchange(m_pMeasureDlg, nullptr);
    if (!dialog)
        return;
    DestroyTool(dialog);
    if (m_pRefPoints)
        m_pRefPoints->ResetMeasure();
    OnUpdate(nullptr, kHintViewMode, nullptr);
}

void CSorvikDoc::ForgetToolWindow(const CDialog* dialog)
{
    for (CDialog** slot : {&m_pPlacementDlg, &m_pRefPointDlg, &m_pMeasureDlg})
        if (*slot == dialog)
            *slot = nullptr;
    if (dialog && m_pGroupToResistorDlg == dialog)
    {
        m_pGroupToResistorDlg = nullptr;
        m_bObjectEditOpen = 0;
    }
}

void CSorvikDoc::CloseToolWindows()
{
    ClosePlacementDialog();
    CloseRefPointDialog();
    CloseMeasureDialog();
    if (m_pGroupToResistorDlg)
        CloseGroupToResistorDlg();
}

void CSorvikDoc::OnConvertToResistor(UINT /*id*/)
{
    if (m_pGroupToResistorDlg)
    {
        (void)m_pGroupToResistorDlg->SetActiveWindow();
        return;
    }
    m_pGroupToResistorDlg = TRegistry<IEditToolDialogs>::Get().OpenToolWindow(
        EEditTool::groupToResistor, *this, GetDialogParent());
    if (m_pGroupToResistorDlg)
        m_bObjectEditOpen = 1;
    else
        // The converter refused the group (and said why) or could not be made.
        CloseGroupToResistorDlg();
}

void CSorvikDoc::CloseGroupToResistorDlg()
{
    DestroyTool(std::exchange(m_pGroupToResistorDlg, nullptr));
    m_bObjectEditOpen = 0;
}

void CSorvikDoc::MeasurePickFace(CNodeObj* node, int face)
{
    if (auto* picks = dynamic_cast<IMeasurePicks*>(m_pMeasureDlg))
        picks->PickVertex(node, face);
}

void CSorvikDoc::MeasurePickPoint(CNodeObj* node, int index, const TPoint3D& point)
{
    if (auto* picks = dynamic_cast<IMeasurePicks*>(m_pMeasureDlg))
        picks->PickPoint(node, index, point);
}

void CSorvikDoc::OnSelectedMove(UINT /*id*/)
{
    const std::vector<CNodeObj*> selected = m_pSelection->GatherSelection(true);
    if (selected.empty())
    {
        ShowResMessage(kNoSelectionId, kNoSelection);
        return;
    }
    std::vector<CNodeObj*> nodes;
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
        if (!GetNodeWorldTransform(node, world))
            continue;
        TPoint3D local;
        world.GetOrientation().ApplyInverse(shift, local);
        // Objects on an enclosure side stay in its plane: their local z is the side's normal.
        if (enclosure && node->IsDescendantOf(enclosure))
            local.z = 0.0;
        node->GetTransform().Translate(local);
    }
    EndUndoableEdit(1);
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintSeveralMoved, nullptr);
}
