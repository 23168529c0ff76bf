// The shape-constructor commands: the new group, its edit and the dialog that ends it.
#include "dialogs/properties/CConstructorCommands.h"

#include "document/CDocHistory.h"
#include "document/CDocWindows.h"
#include "document/CSorvikDoc.h"
#include "document/DocInsertEdit.h"
#include "document/IConstructorDialogs.h"

#include "model/NodeTreeCodes.h"
#include "model/library/CObjLib.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/UpdateHints.h"

#include <utility>

void CConstructorCommands::Execute(CSorvikDoc& doc, UINT id)
{
    CDocWindows::TConstructorEdit& edit = doc.GetWindows().GetConstructorEdit();
    CDocHistory* const history = doc.GetHistory();
    if (edit.dialog || !history || !IsDocCommandEnabled(doc, id))
        return;
    doc.RefreshBeforeEdit();
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    // An open assembly: its parts can be picked on their own.
    group->ModifyFlags(0, NODE_COLLAPSED);
    CObjLib* const library = CSorvikDoc::GetLibraryOfTree(doc.GetCurrentTree());
    if (library)
        library->BeginUndoStep();
    doc.BeginUndoableEdit();
    if (!history->PlaceNewParametricObject(group.Get()))
    {
        if (library)
            library->EndUndoStep(false);
        doc.EndUndoableEdit(0);
        return;
    }
    edit.open = true;
    edit.group = group;
    edit.library = library;
    edit.inLibrary = doc.GetNodeTree(group.Get()) == kTreeLibrary;
    doc.BeginUpdateBatch();
    doc.SetCurrentObject(group.Get(), true, true, true);
    doc.NotifyUpdate(nullptr, kHintPropertiesApplied, group.Get());
    doc.EndUpdateBatch(true);
    // Marked before the dialog opens: its first build already runs inside the edit.
    doc.SetObjectEditOpen(true);
    edit.dialog = TRegistry<IConstructorDialogs>::Get().OpenConstructorDialog(
        id, group.Get(), &doc, doc.GetDialogParent());
    if (!edit.dialog)
        EndEdit(doc, FALSE);
}

void CConstructorCommands::EndEdit(CSorvikDoc& doc, BOOL commit)
{
    CDocWindows::TConstructorEdit& edit = doc.GetWindows().GetConstructorEdit();
    if (!std::exchange(edit.open, false))
        return;
    CObjLib* const library = std::exchange(edit.library, nullptr);
    const bool inLibrary = std::exchange(edit.inLibrary, false);
    const ObjRefHolder<CGroupObj> group = std::exchange(edit.group, {});
    if (commit)
    {
        if (inLibrary && library)
            library->SetModified(true);
        else
            doc.SetModifiedFlag(TRUE);
    }
    else if (group && group->GetParent())
    {
        // The new group, even when another object has been made current meanwhile.
        const std::uint64_t bits = doc.RemoveNode(group.Get(), true);
        doc.NotifyUpdate(nullptr, bits | kHintTreeChanged, nullptr);
    }
    edit.dialog = nullptr;
    doc.SetObjectEditOpen(false);
    if (library)
    {
        library->EndUndoStep(commit != 0);
        doc.EndUndoableEdit(0);
    }
    else
    {
        doc.EndUndoableEdit(commit ? 1 : 0);
    }
}

void CConstructorCommands::ForgetDialog(CSorvikDoc& doc, const CDialog* dialog)
{
    if (!dialog || dialog != doc.GetWindows().GetConstructorDialog())
        return;
    // The window went without OK or Cancel (its parent closed): what it built stays.
    EndEdit(doc, TRUE);
}
