// CEditDialogCommands: the document commands that run the modal editing dialogs: the editors
// of a multiple selection (Selected/Properties, Selected/Size, Selected/Move), Clone, Transform
// Local Triad of the current object or of the selection, Notes, Project Properties and Internal
// Settings. Each is one undoable edit of the document; OK marks the project modified.
#pragma once

#include "document/IDocCommandSet.h"

class CWnd;

class CEditDialogCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

    /// Selected/Properties and Selected/Size: the editors of the selection.
    static void EditSelectedProperties(CSorvikDoc& doc);
    static void EditSelectedSize(CSorvikDoc& doc);
    /// Selected/Move: the selected movable objects shifted by the shift dialog's vector.
    static void MoveSelected(CSorvikDoc& doc);
    /// Clone: the clone dialog on the current object.
    static void CloneObject(CSorvikDoc& doc);
    /// Transform Local Triad of the current object, or with `selection` of the selection.
    static void TransformLocalTriad(CSorvikDoc& doc, bool selection);
    /// Notes of the current object.
    static void EditNotes(CSorvikDoc& doc);
    /// File/Properties: the project's descriptive texts, made when missing.
    static void EditProjectProperties(CSorvikDoc& doc);
    static void EditInternalSettings(CSorvikDoc& doc);

private:
    /// The parent of Transform Local Triad: the frame that holds the focus, else the
    /// dialogs' window.
    static CWnd* GetLocalAxesParent(const CSorvikDoc& doc);
};
