// The PCB parts of the document: the PCB paths of the component, heat-sink and package inserts
// and the test of Change Side. The PCB object's own operations do the work (reached through
// IPcbBoardAccess, as the boards' code lies above the document); the PCB commands themselves are
// CPcbCommands' (dialogs/pcb).
#include "document/CSorvikDoc.h"

#include "document/DocInsertEdit.h"
#include "document/DocPcbParts.h"
#include "document/DocumentParts.h"

#include "model/IPcbBoardAccess.h"
#include "model/library/CObjLib.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

namespace
{
bool IsPackage(const CNodeObj* node)
{
    return IsNodeOfClass(node, "CChipObj");
}
} // namespace

// The search starts at the node itself, so a PCB group is its own answer; with nested ones the
// nearest wins. Null in gives null out.
CGroupObj* PcbGroupOf(CNodeObj* node)
{
    for (; node; node = node->GetParent())
        if (node->AsNewPcbObj())
            return node->AsGroupObj();
    return nullptr;
}

CNewPcbObj* PcbOf(CNodeObj* node)
{
    CGroupObj* const group = PcbGroupOf(node);
    return group ? group->AsNewPcbObj() : nullptr;
}

bool IsResistorComponent(const CNodeObj* node)
{
    return PropsCodeOf(node) == PROPS_RES;
}

bool IsMountedPart(const CNodeObj* node)
{
    return IsPackage(node) || IsResistorComponent(node);
}

// False means either that the command is not one for a PCB here or that the insert added nothing;
// the return value does not tell these apart.
bool TryPcbInsert(CSorvikDoc& doc, UINT id)
{
    CNodeObj* const current = doc.GetCurrentObject();
    CNewPcbObj* const pcb = PcbOf(current);
    const bool component = id == ID_INSERT_SBL_CYL || id == ID_INSERT_CTR;
    // The range test relies on the heat-sink command ids being contiguous, with PLATE first and
    // RADIAL last. A heat sink also needs a mounted part with a parent as the current object.
    const bool heatSink = id >= ID_INSERT_POBJ_HEAT_SINK_PLATE &&
                          id <= ID_INSERT_POBJ_HEAT_SINK_RADIAL && IsMountedPart(current) &&
                          current->GetParent();
    // Refused before BeginInsertEdit, so a command that does not apply opens no edit.
    if (!pcb || (!component && !heatSink))
        return false;
    const IPcbBoardAccess& access = TRegistry<IPcbBoardAccess>::Get();
    CObjLib* const library = BeginInsertEdit(doc);
    CNodeObj* added = nullptr;
    if (id == ID_INSERT_SBL_CYL)
        added = access.AddPcbComponent(pcb, &doc, 1, nullptr);
    else if (id == ID_INSERT_CTR)
        added =
            access.AddPcbComponent(pcb, &doc, 2, IsResistorComponent(current) ? current : nullptr);
    else
        added = access.AddHeatSink(pcb, &doc, current, static_cast<int>(id));
    // Runs on failure too, with a false last argument, because the edit opened above must be
    // closed on either path.
    EndInsertEdit(doc, library, added, added != nullptr);
    return added != nullptr;
}

bool CanChangePcbSide(const CSorvikDoc& doc)
{
    CNodeObj* const current = doc.GetCurrentObject();
    CNewPcbObj* const pcb = PcbOf(current);
    // The order matters: the board access is reached only with a PCB and a mounted part at hand.
    // The cast is there because FlipComponentSide takes a non-const document.
    return pcb && IsMountedPart(current) &&
           TRegistry<IPcbBoardAccess>::Get().FlipComponentSide(pcb, const_cast<CSorvikDoc*>(&doc),
                                                               true, current);
}
