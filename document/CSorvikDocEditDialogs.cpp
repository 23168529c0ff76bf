// CSorvikDoc: the commands that run the modal editing dialogs of the dialogs layer: the
// editors of a multiple selection, Clone, Transform Local Triad, Project Properties and Internal
// Settings.
#include "document/CSorvikDoc.h"

#include "document/CDocProperties.h"
#include "document/CDocSelection.h"
#include "document/DocumentParts.h"
#include "document/IDocDialogs.h"
#include "document/IDocumentHost.h"
#include "document/SelectedEdit.h"

#include "model/props/CProps_MPO.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kEditNoSelectionId = 513;
constexpr const char* kEditNoSelection = "Please select at least one component.";
/// After the selection's properties were edited.
constexpr std::uint64_t kHintSelectionProps = kHintTreeChanged | kHintAppearance;
/// After several objects were resized.
constexpr std::uint64_t kHintSelectionSized = kHintTreeChanged | kHintGeometryChanged;

IDocDialogs& Dialogs()
{
    return TRegistry<IDocDialogs>::Get();
}

bool HoldsMonitorProbe(const std::vector<CNodeObj*>& nodes)
{
    for (const CNodeObj* node : nodes)
    {
        const CCompObj* component = node ? node->AsCompObj() : nullptr;
        if (component && dynamic_cast<const CProps_MPO*>(component->GetProps()))
            return true;
    }
    return false;
}
} // namespace

void CSorvikDoc::OnSelectedProperties(UINT /*id*/)
{
    std::vector<CNodeObj*> nodes = CollectSelectedNodes(GetPackageRoot());
    if (nodes.empty())
    {
        ShowResMessage(kEditNoSelectionId, kEditNoSelection);
        return;
    }
    BeginUndoableEdit(0);
    bool changedDuring = false;
    const int result =
        Dialogs().RunSelectedProperties(*this, nodes, GetDialogParent(), changedDuring);
    if (result == IDOK)
    {
        SetModifiedFlag(TRUE);
        EndUndoableEdit(1);
        NotifyUpdate(nullptr, kHintSelectionProps, nullptr);
        // The convergence monitor lists the probes by their settings.
        if (IMonitorDataPart* monitor = GetMonitorPart(); monitor && HoldsMonitorProbe(nodes))
            monitor->RefreshProbeViews();
        return;
    }
    // A kind's own dialog may have changed objects before the editor was cancelled: those
    // changes stay, so they are kept as an undo step rather than lost to Undo.
    if (changedDuring)
        SetModifiedFlag(TRUE);
    EndUndoableEdit(changedDuring ? 1 : 0);
}

void CSorvikDoc::OnSelectedSize(UINT /*id*/)
{
    std::vector<CNodeObj*> nodes = CollectSelectedNodes(GetPackageRoot());
    if (nodes.empty())
    {
        ShowResMessage(kEditNoSelectionId, kEditNoSelection);
        return;
    }
    BeginUndoableEdit(0);
    if (Dialogs().RunSelectedSize(*this, nodes, GetDialogParent()) != IDOK)
    {
        EndUndoableEdit(0);
        return;
    }
    SetModifiedFlag(TRUE);
    EndUndoableEdit(1);
    NotifyUpdate(nullptr, kHintSelectionSized, nullptr);
}

void CSorvikDoc::OnCloneObject(UINT /*id*/)
{
    if (!GetCurrentObject())
        return;
    BeginUndoableEdit(0);
    const bool ok = Dialogs().RunClone(*this, GetDialogParent()) == IDOK;
    if (ok)
        SetModifiedFlag(TRUE);
    EndUndoableEdit(ok ? 1 : 0);
}

CDocProperties& CSorvikDoc::GetOrMakeDocProperties()
{
    if (!m_pProperties)
        m_pProperties = std::make_unique<CDocProperties>(this);
    return *m_pProperties;
}

void CSorvikDoc::OnProjectProperties(UINT /*id*/)
{
    if (Dialogs().RunDocProperties(GetOrMakeDocProperties(), GetDialogParent()) == IDOK)
        SetModifiedFlag(TRUE);
}

CWnd* CSorvikDoc::GetLocalAxesParent() const
{
    // The triad is turned from the frame the user works in (the second frame too).
    CWnd* frame = TRegistry<IDocumentHost>::Get().GetFocusFrameWnd();
    return frame ? frame : GetDialogParent();
}

void CSorvikDoc::OnTransformLocalTriad(UINT /*id*/)
{
    if (!GetCurrentObject())
        return;
    BeginUndoableEdit(0);
    const bool ok = Dialogs().RunLocalAxes(*this, nullptr, GetLocalAxesParent()) == IDOK;
    if (ok)
        SetModifiedFlag(TRUE);
    EndUndoableEdit(ok ? 1 : 0);
}

void CSorvikDoc::OnTransformSelectedTriads(UINT /*id*/)
{
    const std::vector<CNodeObj*> nodes = m_pSelection->GatherSelection(true);
    if (nodes.empty())
    {
        ShowResMessage(kEditNoSelectionId, kEditNoSelection);
        return;
    }
    BeginUndoableEdit(0);
    const bool ok = Dialogs().RunLocalAxes(*this, &nodes, GetLocalAxesParent()) == IDOK;
    if (ok)
        SetModifiedFlag(TRUE);
    EndUndoableEdit(ok ? 1 : 0);
}

void CSorvikDoc::OnInternalSettings(UINT /*id*/)
{
    if (m_pSolverSettings)
        (void)Dialogs().RunInternalSettings(*m_pSolverSettings, GetDialogParent());
}
