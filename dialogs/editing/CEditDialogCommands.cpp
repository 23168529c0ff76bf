// The document commands of the modal editing dialogs.
#include "dialogs/editing/CEditDialogCommands.h"

#include "document/CDocSelection.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/IDocDialogs.h"
#include "document/IDocumentHost.h"
#include "document/IEditToolDialogs.h"
#include "document/SelectedEdit.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CProps_MPO.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"
#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <vector>

namespace
{
// Runs the document's modal editors and wraps their work into undo steps. A command first checks
// that it has something to work on, then opens the edit, runs its dialog and closes the edit with
// 1 to keep it or 0 to drop it. Every path after the opening has to close the edit again. Project
// properties and internal settings run their dialogs without such a bracket.
constexpr unsigned int kEditNoSelectionId = 513;
constexpr const char* kEditNoSelection = "Please select at least one component.";
constexpr unsigned int kNoneMovableId = 1516;
constexpr const char* kNoneMovable = "Selected objects cannot be moved";
/// After the selection's properties were edited.
constexpr std::uint64_t kHintSelectionProps = kHintTreeChanged | kHintAppearance;
/// After several objects were resized or moved.
constexpr std::uint64_t kHintSelectionSized = kHintTreeChanged | kHintGeometryChanged;

// The dialogs are reached through the registered interface, so the commands here name no dialog
// class.
IDocDialogs& EditDialogs()
{
    return TRegistry<IDocDialogs>::Get();
}

void ShowEditMessage(CSorvikDoc& doc, unsigned int id, const char* fallback)
{
    doc.ShowMessage(LoadResStringOr(id, fallback));
}

bool HoldsMonitorProbe(const std::vector<CNodeObj*>& nodes)
{
    for (const CNodeObj* node : nodes)
    {
        // Null entries and nodes that are not components are passed over. A component without
        // properties does not count either, since dynamic_cast of null gives null.
        const CCompObj* component = node ? node->AsCompObj() : nullptr;
        if (component && dynamic_cast<const CProps_MPO*>(component->GetProps()))
            return true;
    }
    return false;
}

/// The selected objects of the model; empty, with the user told, when none is selected.
std::vector<CNodeObj*> SelectedModelNodes(CSorvikDoc& doc)
{
    std::vector<CNodeObj*> nodes = CollectSelectedNodes(doc.GetPackageRoot());
    if (nodes.empty())
        ShowEditMessage(doc, kEditNoSelectionId, kEditNoSelection);
    return nodes;
}

/// Closes the edit a dialog ran in: accepted, the project is modified and the edit kept.
void EndDialogEdit(CSorvikDoc& doc, bool ok)
{
    if (ok)
        doc.SetModifiedFlag(TRUE);
    doc.EndUndoableEdit(ok ? 1 : 0);
}
} // namespace

void CEditDialogCommands::Execute(CSorvikDoc& doc, UINT id)
{
    switch (id)
    {
    case ID_EDIT_SEL_PROPERTIES:
        EditSelectedProperties(doc);
        break;
    case ID_SELECTED_SIZE:
        EditSelectedSize(doc);
        break;
    case ID_SELECTED_MOVE:
        MoveSelected(doc);
        break;
    case ID_EDIT_CLONE:
        CloneObject(doc);
        break;
    case ID_EDIT_LOCAL_AXES:
    case ID_SELECTED_LOCAL_AXES:
        // Both ids share one method; the comparison is true for the selection's command and false
        // for the current object's.
        TransformLocalTriad(doc, id == ID_SELECTED_LOCAL_AXES);
        break;
    case ID_EDIT_OBJNOTES:
        EditNotes(doc);
        break;
    case ID_FILE_PROPERTIES:
        EditProjectProperties(doc);
        break;
    case ID_INTERNAL_SETTINGS:
        EditInternalSettings(doc);
        break;
    default:
        break;
    }
}

void CEditDialogCommands::EditSelectedProperties(CSorvikDoc& doc)
{
    // The helper has already told the user when the list is empty, and returning before the edit
    // is opened leaves nothing to close.
    std::vector<CNodeObj*> nodes = SelectedModelNodes(doc);
    if (nodes.empty())
        return;
    doc.BeginUndoableEdit(0);
    // Filled by the dialog and read only when the result is not IDOK; it then decides whether the
    // edit is kept.
    bool changedDuring = false;
    const int result =
        EditDialogs().RunSelectedProperties(doc, nodes, doc.GetDialogParent(), changedDuring);
    if (result == IDOK)
    {
        doc.SetModifiedFlag(TRUE);
        doc.EndUndoableEdit(1);
        doc.NotifyUpdate(nullptr, kHintSelectionProps, nullptr);
        // The convergence monitor lists the probes by their settings.
        auto* monitor = dynamic_cast<IMonitorDataPart*>(doc.GetMonitorData());
        // The test comes after the editor has run, so it goes by the properties the objects hold
        // now. A document without monitor data gives a null pointer and skips the refresh.
        if (monitor && HoldsMonitorProbe(nodes))
            monitor->RefreshProbeViews();
        return;
    }
    // A kind's own dialog may have changed objects before the editor was cancelled: those
    // changes stay, so they are kept as an undo step rather than lost to Undo.
    EndDialogEdit(doc, changedDuring);
}

void CEditDialogCommands::EditSelectedSize(CSorvikDoc& doc)
{
    std::vector<CNodeObj*> nodes = SelectedModelNodes(doc);
    if (nodes.empty())
        return;
    doc.BeginUndoableEdit(0);
    // Any result but IDOK closes the edit with 0, without marking the project modified or updating
    // the views.
    if (EditDialogs().RunSelectedSize(doc, nodes, doc.GetDialogParent()) != IDOK)
    {
        doc.EndUndoableEdit(0);
        return;
    }
    doc.SetModifiedFlag(TRUE);
    doc.EndUndoableEdit(1);
    doc.NotifyUpdate(nullptr, kHintSelectionSized, nullptr);
}

void CEditDialogCommands::MoveSelected(CSorvikDoc& doc)
{
    const std::vector<CNodeObj*> selected = doc.GetSelection().GatherSelection(true);
    if (selected.empty())
    {
        ShowEditMessage(doc, kEditNoSelectionId, kEditNoSelection);
        return;
    }
    CPackageObj* const model = doc.GetPackageRoot();
    std::vector<CNodeObj*> nodes;
    // Components and parametric objects pass unless their position is locked or they are the
    // model's root. With a locked component, the root and a free component selected, the free one
    // alone is moved.
    for (CNodeObj* node : selected)
        if ((node->AsCompObj() || dynamic_cast<CParametricObj*>(node)) &&
            !node->HasFlags(NODE_POS_LOCKED) && node != model)
            nodes.push_back(node);
    // Something was selected but nothing of it can move, hence a message of its own; the edit is
    // not open yet.
    if (nodes.empty())
    {
        ShowEditMessage(doc, kNoneMovableId, kNoneMovable);
        return;
    }
    const CEnclosureObj* enclosure = model ? model->GetEnclosure() : nullptr;
    doc.BeginUndoableEdit(0);
    TPoint3D shift;
    // The edit is already open while the shift is asked for, so a cancelled dialog has to close it
    // with 0.
    if (!TRegistry<IEditToolDialogs>::Get().RunShiftDialog(doc.GetDialogParent(), shift))
    {
        doc.EndUndoableEdit(0);
        return;
    }
    for (CNodeObj* node : nodes)
    {
        CTransform world;
        // A node whose world transform cannot be had stays where it is; the others still move.
        if (!doc.GetNodeWorldTransform(node, world))
            continue;
        TPoint3D local;
        // The shift is given along the world axes but applied along the node's own, so the inverse
        // orientation turns it; the node's position plays no part. For a node turned by 90 degrees
        // about z, so that its x points along world y, a shift of (1, 0, 0) becomes (0, -1, 0).
        world.GetOrientation().ApplyInverse(shift, local);
        // Objects on an enclosure side stay in its plane: their local z is the side's normal.
        if (enclosure && node->IsDescendantOf(enclosure))
            local.z = 0.0;
        node->GetTransform().Translate(local);
    }
    doc.EndUndoableEdit(1);
    doc.SetModifiedFlag(TRUE);
    doc.NotifyUpdate(nullptr, kHintSelectionSized, nullptr);
}

void CEditDialogCommands::CloneObject(CSorvikDoc& doc)
{
    if (!doc.GetCurrentObject())
        return;
    doc.BeginUndoableEdit(0);
    // The dialog runs while the argument is evaluated, so it has finished before the edit is
    // closed.
    EndDialogEdit(doc, EditDialogs().RunClone(doc, doc.GetDialogParent()) == IDOK);
}

CWnd* CEditDialogCommands::GetLocalAxesParent(const CSorvikDoc& doc)
{
    // The triad is turned from the frame the user works in (the second frame too).
    CWnd* frame = TRegistry<IDocumentHost>::Get().GetFocusFrameWnd();
    return frame ? frame : doc.GetDialogParent();
}

void CEditDialogCommands::TransformLocalTriad(CSorvikDoc& doc, bool selection)
{
    std::vector<CNodeObj*> nodes;
    // The two forms have different preconditions: an empty selection is reported to the user, a
    // missing current object ends the command silently. Both are checked before the edit is
    // opened.
    if (selection)
    {
        nodes = doc.GetSelection().GatherSelection(true);
        if (nodes.empty())
        {
            ShowEditMessage(doc, kEditNoSelectionId, kEditNoSelection);
            return;
        }
    }
    else if (!doc.GetCurrentObject())
    {
        return;
    }
    doc.BeginUndoableEdit(0);
    // A null list stands for the current object. The list is local to this method, so the dialog
    // may use it only during the call.
    const bool ok = EditDialogs().RunLocalAxes(doc, selection ? &nodes : nullptr,
                                               GetLocalAxesParent(doc)) == IDOK;
    EndDialogEdit(doc, ok);
}

void CEditDialogCommands::EditNotes(CSorvikDoc& doc)
{
    CNodeObj* const current = doc.GetCurrentObject();
    // Notes cannot be started while an object edit is open, nor without a current object.
    if (doc.IsObjectEditOpen() || !current)
        return;
    doc.BeginUndoableEdit();
    if (!current->EditNotes(doc.GetDialogParent()))
    {
        doc.EndUndoableEdit(0);
        return;
    }
    // OK or Cancel alike: the dialog may have made or dropped the notes object.
    doc.SetModifiedFlag(TRUE);
    doc.EndUndoableEdit(1);
    // The update names the one object concerned, unlike the selection commands, which pass null.
    doc.NotifyUpdate(nullptr, kHintAppearance, current);
}

void CEditDialogCommands::EditProjectProperties(CSorvikDoc& doc)
{
    // The texts are made, when missing, before the dialog opens, so they exist even after Cancel.
    if (EditDialogs().RunDocProperties(doc.GetOrMakeDocProperties(), doc.GetDialogParent()) == IDOK)
        doc.SetModifiedFlag(TRUE);
}

void CEditDialogCommands::EditInternalSettings(CSorvikDoc& doc)
{
    // Without solver settings there is nothing to edit and the command does nothing.
    if (CSolverSettings* settings = doc.GetSolverSettings())
        (void)EditDialogs().RunInternalSettings(*settings, doc.GetDialogParent());
}
