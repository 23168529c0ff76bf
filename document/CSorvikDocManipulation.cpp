// CSorvikDoc: the drags of the views (making and ending the manipulators), the grid line
// shown for the model check, and the edit brackets the numeric edits and the drags share.
#include "document/CSorvikDoc.h"

#include "document/CCurObjManipulator.h"
#include "document/CDocHistory.h"
#include "document/CGridLineManipulator.h"
#include "document/DocumentParts.h"
#include "document/IGridEditing.h"
#include "document/IUndoHost.h"

#include "model/library/CObjLib.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "platform/CStringTable.h"

// ---- Drags -----------------------------------------------------------------------------------

CDocManipulator* CSorvikDoc::BeginManipulation(int kind, const TPoint3D& direction, double scale)
{
    // Package and components mode move the current object with kind 0 and resize it with kind 1;
    // kind 3 resizes in package mode only. Grid mode accepts kind 2 alone. Any other pair leaves
    // the pointer null, so kind 3 in components mode starts no drag.
    std::unique_ptr<CDocManipulator> made;
    if ((m_nMode == kModePackage || m_nMode == kModeComponents) && kind == 0)
        made = std::make_unique<CCurObjManipulator_Pos>(this);
    else if ((m_nMode == kModePackage && (kind == 1 || kind == 3)) ||
             (m_nMode == kModeComponents && kind == 1))
        made = std::make_unique<CCurObjManipulator_Size>(this);
    else if (m_nMode == kModeGrid && kind == 2)
        made = std::make_unique<CGridLineManipulator>(this);
    // A drag that did not end (the view lost the mouse) gives way to the new one.
    if (m_pManipulator && m_pManipulator->IsActive())
        m_pManipulator->End(false);
    // The assignment destroys the earlier manipulator even when nothing new was made, so pointers
    // to it must not be used after this call.
    m_pManipulator = std::move(made);
    if (!m_pManipulator)
        return nullptr;
    m_pManipulator->SetScale(scale);
    if (!m_pManipulator->Begin(direction))
    {
        m_pManipulator.reset();
        return nullptr;
    }
    m_bManipulating = true;
    // The document keeps ownership. The caller's pointer holds until EndManipulation or the next
    // BeginManipulation.
    return m_pManipulator.get();
}

// A null manipulator skips End, but the flag is still cleared and the document's own manipulator
// dropped.
void CSorvikDoc::EndManipulation(CDocManipulator* manipulator, bool commit)
{
    // Cleared before End, so that whatever End sets off already finds the document out of the
    // drag.
    m_bManipulating = false;
    if (manipulator)
        manipulator->End(commit);
    m_pManipulator.reset();
}

void CSorvikDoc::ShowGridLine(int axis, double coordinate, const CString& objectPath)
{
    // Fails when entering grid mode is refused because of model conflicts; nothing is selected
    // then.
    if (!SetDocumentMode(kModeGrid))
        return;
    // The mode switch has already updated the shown root that the path is searched from. The third
    // argument stays false because a node of the model tree would otherwise switch grid mode back
    // to package mode.
    if (CNodeObj* node = FindNodeByPath(m_pShownRoot, objectPath))
        (void)SetCurrentObject(node, true, false, true);
    IGridLineEditor* grid = GetGridLineEditor();
    if (!grid || axis < 0 || axis > 2)
        return;
    const int index = grid->FindGridLine(axis, coordinate);
    if (index >= 0)
        grid->SelectGridLine(axis, index);
}

void CSorvikDoc::RecordCurrentObjectInHistory()
{
    if (!m_pCurrentObject || !m_pHistory)
        return;
    m_pHistory->RecordPosition(*m_pCurrentObject);
    m_pHistory->RecordSize(*m_pCurrentObject);
    m_pHistory->SetName(*m_pCurrentObject);
}

// ---- Edit brackets ---------------------------------------------------------------------------

CObjLib* CSorvikDoc::GetLibraryOfTree(int tree)
{
    return tree == kTreeLibrary ? TRegistry<const IUndoHost>::Get().GetOpenObjLib() : nullptr;
}

// A null library means the document's own undo; bothTrees counts only there.
void CSorvikDoc::BeginTreeEdit(CObjLib* library, int bothTrees)
{
    if (library)
        library->BeginUndoStep();
    else
        BeginUndoableEdit(bothTrees);
}

// Needs the same library as the matching BeginTreeEdit, or the step is closed on the wrong undo.
void CSorvikDoc::EndTreeEdit(CObjLib* library, bool commit)
{
    if (library)
        library->EndUndoStep(commit);
    else
        EndUndoableEdit(commit ? 1 : 0);
}

void CSorvikDoc::SetTreeModified(CObjLib* library)
{
    if (library)
        library->SetModified(true);
    else
        SetModifiedFlag(TRUE);
}

void CSorvikDoc::BeginNodeEdit(const CNodeObj* node)
{
    BeginTreeEdit(GetLibraryOfTree(GetNodeTree(node)));
}

// The tree is looked up again here, so the node must still lie in the tree it had at
// BeginNodeEdit.
void CSorvikDoc::EndNodeEdit(const CNodeObj* node, bool commit)
{
    EndTreeEdit(GetLibraryOfTree(GetNodeTree(node)), commit);
}

void CSorvikDoc::SetNodeTreeModified(const CNodeObj* node)
{
    SetTreeModified(GetLibraryOfTree(GetNodeTree(node)));
}

void CSorvikDoc::ShowResMessage(unsigned int id, const char* fallback)
{
    ShowMessage(LoadResStringOr(id, fallback));
}

// ---- Parts of other layers -------------------------------------------------------------------

double CSorvikDoc::GetRoomTileSize() const
{
    const IRoomSettingsPart* room = GetRoomPart();
    return room ? room->GetTileSize() : 0.0;
}

bool CSorvikDoc::HasRaisedFloor() const
{
    const IRoomSettingsPart* room = GetRoomPart();
    return room && room->HasRaisedFloor();
}

void CSorvikDoc::ShiftGrids(const TPoint3D& vector)
{
    if (IGridShift* grids = GetGridShift())
        grids->ShiftGrids(vector);
}

IGridLineEditor* CSorvikDoc::GetGridLineEditor() const
{
    // The cast yields null both without a grid part and when the part lacks this interface, so
    // callers test the result.
    return dynamic_cast<IGridLineEditor*>(m_pGridUi.get());
}

IGridShift* CSorvikDoc::GetGridShift() const
{
    return dynamic_cast<IGridShift*>(m_pGrids.get());
}
