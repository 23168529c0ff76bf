// CAppearanceCommands: the document commands of the objects' looks: the appearance of the whole
// shown model or of the current object (custom colours and textures, component-type colours,
// wireframe), and painting, in which the looks of several components are edited together
// through the look dialog of one of them.
#pragma once

#include "document/IDocCommandSet.h"

#include <vector>

class CNodeObj;

class CAppearanceCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

    /// The appearance command `id` on the node's subtree, one undoable edit.
    static void SetAppearance(CSorvikDoc& doc, CNodeObj* node, UINT id);
    /// The painting run on the given objects: their looks are edited together through the look
    /// dialog of one of them, and a refused dialog gives every one its look back.
    static void RunPainting(CSorvikDoc& doc, const std::vector<CNodeObj*>& nodes);
    /// The components of the painting run in progress; null when none runs.
    static const std::vector<CNodeObj*>* GetPaintingList();
    /// Every other component of the painting list in progress takes the source's look and the
    /// custom appearance; nothing while no painting runs.
    static void ApplyVisualPropsToSelection(CSorvikDoc& doc, CNodeObj* source);
};
