// The document commands of the objects' looks: appearance and painting.
#include "dialogs/properties/CAppearanceCommands.h"

#include "document/CDocSelection.h"
#include "document/CSorvikDoc.h"

#include "model/looks/CVisualProps.h"
#include "model/parametric/CParametricObj.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"

#include <cstdint>

namespace
{
// Turns the look commands into undoable edits of the document. An appearance command hands a whole
// subtree to the document, while painting reduces the chosen objects to those with a look and
// opens the look dialog of one of them. While that dialog is open, the process-wide list lets
// ApplyVisualPropsToSelection spread its look to the others. A list that is set also marks a run
// in progress, so RunPainting clears it on both the normal and the throwing way out. A refused
// dialog is undone from copies taken before it opened.
constexpr unsigned int kNoLookId = 535;
constexpr const char* kNoLook = "Selected components don't have editable visual properties";
// These bits are handled as one field: whoever sets some of them clears the rest in the same call,
// so no stale appearance bit survives.
constexpr std::uint32_t kPaintedAppearanceField = NODE_WIREFRAME | NODE_CUSTOM_LOOK;

/// The painting list of the run in progress (one run at a time, process-wide).
const std::vector<CNodeObj*>* g_paintingList = nullptr;

/// The components of the subtree that may be painted.
void GatherPaintable(CNodeObj* node, std::vector<CNodeObj*>& out)
{
    // The test comes before the descent, so a group stopped here keeps its whole subtree out of
    // the list.
    if (node->HasFlags(NODE_NO_PAINT | NODE_INTERNAL))
        return;
    if (const CGroupObj* group = node->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            GatherPaintable(group->GetChild(i), out);
    }
    else if (node->AsCompObj())
        out.push_back(node);
}

// Null for a null node, for a node that is no component and for a component without a look.
// RunPainting filters with it, which is why the later uses on list entries dereference the result
// unchecked.
CVisualProps* PaintedLookOf(CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    return component ? component->GetVisualProps() : nullptr;
}

/// The object whose look the painting dialog shows: the first of the run's common look class
/// that is not planar, else the first.
CNodeObj* ChooseEditedObject(const std::vector<CNodeObj*>& list)
{
    // The look class of the run converges to the common base of the entries' classes.
    const CRuntimeClass* lookClass = PaintedLookOf(list.front())->GetRuntimeClass();
    for (CNodeObj* node : list)
    {
        const CRuntimeClass* cls = PaintedLookOf(node)->GetRuntimeClass();
        // Moves only towards a base: for looks of class D, its base B, then D again, the result
        // goes D, B, B. The class itself also passes the test and changes nothing.
        if (lookClass->IsDerivedFrom(cls))
            lookClass = cls;
    }
    for (CNodeObj* node : list)
    {
        const CCompGeom* shape = node->AsCompObj()->GetGeometry();
        // The class must match exactly, not merely derive from the common one. A component without
        // geometry counts as not planar.
        if (PaintedLookOf(node)->GetRuntimeClass() == lookClass && !(shape && shape->IsPlanar()))
            return node;
    }
    return list.front();
}
} // namespace

void CAppearanceCommands::Execute(CSorvikDoc& doc, UINT id)
{
    switch (id)
    {
    case ID_VIEW_RENDER_SOLID_COLOR:
    case ID_VIEW_RENDER_SOLID_TYPE:
    case ID_VIEW_RENDER_WIREFRAME:
        SetAppearance(doc, doc.GetShownRoot(), id);
        break;
    case ID_OBJ_RENDER_SOLID_COLOR:
    case ID_OBJ_RENDER_SOLID_TYPE:
    case ID_OBJ_RENDER_WIREFRAME:
        SetAppearance(doc, doc.GetCurrentObject(), id);
        break;
    case ID_EDIT_VISUALPROPS:
    {
        CNodeObj* const current = doc.GetCurrentObject();
        if (doc.IsObjectEditOpen() || !current)
            return;
        std::vector<CNodeObj*> nodes;
        // A current object that is no group goes in without the flag tests of GatherPaintable;
        // RunPainting still drops it when it has no look.
        if (current->AsGroupObj())
            GatherPaintable(current, nodes);
        else
            nodes.push_back(current);
        RunPainting(doc, nodes);
        break;
    }
    case ID_EDIT_SEL_VISUALPROPS:
    {
        std::vector<CNodeObj*> nodes = doc.GetSelection().GatherSelection(false);
        // A selected leaf marked unpaintable stays out; below a selected group it counts.
        std::erase_if(nodes, [](const CNodeObj* node)
                      { return node->HasFlags(NODE_SELECTED) && node->HasFlags(NODE_NO_PAINT); });
        RunPainting(doc, nodes);
        break;
    }
    default:
        break;
    }
}

void CAppearanceCommands::SetAppearance(CSorvikDoc& doc, CNodeObj* node, UINT id)
{
    // Without a current object there is nothing to change; leaving before the edit opens keeps an
    // empty step and the modified flag off the document.
    if (!node)
        return;
    doc.BeginUndoableEdit();
    if (id == ID_VIEW_RENDER_SOLID_COLOR || id == ID_OBJ_RENDER_SOLID_COLOR)
        doc.SetCustomAppearance(node);
    else if (id == ID_VIEW_RENDER_SOLID_TYPE || id == ID_OBJ_RENDER_SOLID_TYPE)
        doc.SetTypeColorAppearance(node);
    else
        doc.SetWireframeAppearance(node);
    doc.EndUndoableEdit(1);
    doc.SetModifiedFlag(TRUE);
}

const std::vector<CNodeObj*>* CAppearanceCommands::GetPaintingList()
{
    return g_paintingList;
}

void CAppearanceCommands::ApplyVisualPropsToSelection(CSorvikDoc& doc, CNodeObj* source)
{
    const CVisualProps* const look = PaintedLookOf(source);
    if (!g_paintingList || !look)
        return;
    doc.BeginUpdateBatch();
    for (CNodeObj* node : *g_paintingList)
    {
        CVisualProps* const other = PaintedLookOf(node);
        // The source is skipped entirely, its appearance flags included.
        if (node == source || !other)
            continue;
        // Components can share one look object. Copying it onto itself is skipped, but the
        // component still gets the custom appearance below.
        if (other != look)
            other->CopyFrom(*look);
        ModifyFlagsTree(node, NODE_CUSTOM_LOOK, kPaintedAppearanceField & ~NODE_CUSTOM_LOOK);
    }
    doc.NotifyUpdate(nullptr, kHintAppearance, nullptr);
    doc.EndUpdateBatch(true);
}

void CAppearanceCommands::RunPainting(CSorvikDoc& doc, const std::vector<CNodeObj*>& nodes)
{
    // Only components carry a look.
    std::vector<CNodeObj*> list;
    for (CNodeObj* node : nodes)
        if (PaintedLookOf(node))
            list.push_back(node);
    // A second run asked for while a dialog is open ends without a message; only an empty list is
    // reported.
    if (list.empty() || g_paintingList)
    {
        if (list.empty())
            doc.ShowMessage(LoadResStringOr(kNoLookId, kNoLook));
        return;
    }
    CNodeObj* const edited = ChooseEditedObject(list);

    struct TSaved
    {
        std::uint32_t appearance;
        // Holds a copy, because ApplyVisualPropsToSelection overwrites the listed looks
        // themselves.
        ObjRefHolder<CVisualProps> look;
    };
    std::vector<TSaved> saved;
    // Filled in list order, so that saved[i] belongs to list[i] when a refusal restores them.
    for (CNodeObj* node : list)
        saved.push_back({node->GetFlags() & kPaintedAppearanceField,
                         ObjRefHolder<CVisualProps>(PaintedLookOf(node)->Clone())});

    g_paintingList = &list;
    doc.BeginUndoableEdit();
    bool accepted = false;
    try
    {
        accepted = PaintedLookOf(edited)->EditDialog(&doc, doc.GetDialogParent(), edited);
    }
    catch (...)
    {
        // The pointer refers to a local vector; left set, it would dangle after the throw and
        // block each later run.
        g_paintingList = nullptr;
        doc.EndUndoableEdit(0);
        throw;
    }
    if (accepted)
    {
        // A parametric object may take its colour from a painted part of its own.
        for (CNodeObj* node : list)
        {
            if (CParametricObj* owner = FindParametricOwner(node))
                owner->TakeColorFromChild(node);
        }
        doc.SetModifiedFlag(TRUE);
        doc.EndUndoableEdit(1);
    }
    else
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            // Sets the saved bits and clears the others of the field: a saved wireframe bit alone
            // comes back with the custom look bit cleared, and a saved 0 clears both.
            list[i]->ModifyFlags(saved[i].appearance,
                                 kPaintedAppearanceField & ~saved[i].appearance);
            PaintedLookOf(list[i])->CopyFrom(*saved[i].look);
        }
        doc.EndUndoableEdit(0);
    }
    // Cleared before the notification, so whatever reacts to the update no longer sees a run in
    // progress.
    g_paintingList = nullptr;
    doc.NotifyUpdate(nullptr, kHintAppearance, nullptr);
}
