// The PCB object's document commands.
#include "dialogs/pcb/CPcbCommands.h"

#include "document/CDocHistory.h"
#include "document/CSorvikDoc.h"
#include "document/DocInsertEdit.h"
#include "document/DocPcbParts.h"

#include "model/IPcbBoardAccess.h"
#include "model/UniqueName.h"
#include "model/library/CObjLib.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

namespace
{
constexpr unsigned int kViaNameId = 1383;
constexpr const char* kViaName = "Thermal Via";
// Width and depth of a via set on the board itself; one under a mounted part takes that part's x
// and y size instead.
constexpr double kBoardViaSide = 0.012;
} // namespace

// Ids other than these four are ignored. The handlers share one order: check that the command is
// enabled, refresh the document, find the objects, then change the tree between BeginInsertEdit
// and EndInsertEdit. Every early return comes before BeginInsertEdit, so an edit that was begun is
// always ended; new checks belong there too.
void CPcbCommands::Execute(CSorvikDoc& doc, UINT id)
{
    switch (id)
    {
    case ID_INSERT_NEWPCB:
        InsertNewPcb(doc, id);
        break;
    case ID_NEWPCB_INSERTCOMP_RESISTOR:
        AddPackage(doc, id);
        break;
    case ID_NEWPCB_ATTACH_THERMALVIA:
        AttachVia(doc, id);
        break;
    case ID_NEWPCB_SHANGESIDE:
        ChangeSide(doc, id);
        break;
    default:
        break;
    }
}

void CPcbCommands::InsertNewPcb(CSorvikDoc& doc, UINT id)
{
    CDocHistory* const history = doc.GetHistory();
    if (!history || !IsDocCommandEnabled(doc, id))
        return;
    doc.RefreshBeforeEdit();
    // Made by name: the document's commands need none of the PCB boards' code.
    const CRuntimeClass* cls = CRuntimeClass::FromName("CNewPcbObj");
    // FromName gives null when no such class is registered, and the derivation test is what makes
    // the static_cast below valid.
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CGroupObj)))
        return;
    // The holder keeps a reference for the whole call, so the object can still be passed to
    // EndInsertEdit when placing it failed.
    const ObjRefHolder<CGroupObj> pcb(static_cast<CGroupObj*>(cls->CreateObject()));
    if (!pcb)
        return;
    CObjLib* const library = BeginInsertEdit(doc);
    const bool placed = history->PlaceNewParametricObject(pcb.Get()) != 0;
    EndInsertEdit(doc, library, pcb.Get(), placed);
}

void CPcbCommands::AddPackage(CSorvikDoc& doc, UINT id)
{
    if (!IsDocCommandEnabled(doc, id))
        return;
    doc.RefreshBeforeEdit();
    // The current object is fetched only after the refresh, so no pointer from before it is used.
    CNewPcbObj* const pcb = PcbOf(doc.GetCurrentObject());
    if (!pcb)
        return;
    CObjLib* const library = BeginInsertEdit(doc);
    CNodeObj* const package = TRegistry<IPcbBoardAccess>::Get().AddResistorPackage(pcb, &doc);
    // A null package means nothing was added, and the edit is then ended as failed.
    EndInsertEdit(doc, library, package, package != nullptr);
}

void CPcbCommands::AttachVia(CSorvikDoc& doc, UINT id)
{
    if (!IsDocCommandEnabled(doc, id))
        return;
    doc.RefreshBeforeEdit();
    CNodeObj* const current = doc.GetCurrentObject();
    CNewPcbObj* const pcb = PcbOf(current);
    if (!pcb)
        return;
    const IPcbBoardAccess& access = TRegistry<IPcbBoardAccess>::Get();
    // For a resistor component with a parent the via becomes its sibling; otherwise it goes into
    // the group PcbGroupOf finds for the current object.
    CGroupObj* const target = IsResistorComponent(current) && current->GetParent()
                                  ? current->GetParent()
                                  : PcbGroupOf(current);
    const ObjRefHolder<CCompObj> via = CreateComponent(PROPS_THV, GEOM_BOX);
    if (!target || !via)
        return;
    const double thickness = access.GetBoardThickness(pcb);
    const bool underPart = IsMountedPart(current);
    CTransform placement;
    // A mounted part gets a via of its own footprint through the full board, shifted down by the
    // board's thickness. A part of 0.01 by 0.02 on a 0.0016 board gives a box of 0.01 by 0.02 by
    // 0.0016, moved by -0.0016 along z. If the part's placement relative to the target cannot be
    // found, the board's placement is used below.
    if (underPart && GetRelativeTransform(placement, current, target))
    {
        placement.Translate({0.0, 0.0, -thickness});
        const TPoint3D size = current->GetSize();
        via->SetSize({size.x, size.y, thickness});
    }
    else
    {
        if (const CNodeObj* board = access.GetBoardGroup(pcb))
        {
            placement = board->GetTransform();
            // The board's first child has a transform of its own, so both are combined to put the
            // via where that child is; an empty board group counts with its own transform alone.
            if (const CGroupObj* group = board->AsGroupObj(); group && group->GetChildCount() > 0)
                placement.SetProduct(board->GetTransform(), group->GetChild(0)->GetTransform());
        }
        via->SetSize({kBoardViaSide, kBoardViaSide, thickness});
    }
    via->SetTransform(placement);
    // The name is chosen against the target's nodes before the via joins them, so the via cannot
    // clash with itself.
    const CNodeNameChecker checker(target, nullptr);
    CString name;
    (void)MakeUniqueName(checker, LoadResStringOr(kViaNameId, kViaName), name, "-%d", 0);
    via->SetName(name);

    CObjLib* const library = BeginInsertEdit(doc);
    target->AddChild(via.Get());
    // Only a part lying directly under the PCB is assembled with its via, under the part's name.
    // When the target is some other group, the via is already beside the part there and stays so.
    if (target->AsNewPcbObj() && underPart && current->GetParent() == target)
        (void)doc.AssembleNodes({current, via.Get()}, false, current->GetName(), true);
    // Comes after the assembling, so the update sees the via at its final place in the tree.
    access.UpdateThermalVias(pcb, via.Get());
    EndInsertEdit(doc, library, via.Get(), true);
}

void CPcbCommands::ChangeSide(CSorvikDoc& doc, UINT id)
{
    if (!IsDocCommandEnabled(doc, id))
        return;
    doc.RefreshBeforeEdit();
    CNodeObj* const current = doc.GetCurrentObject();
    CNewPcbObj* const pcb = PcbOf(current);
    // Only a mounted part has a side to change; with anything else selected the command ends
    // before an edit is begun.
    if (!pcb || !IsMountedPart(current))
        return;
    CObjLib* const library = BeginInsertEdit(doc);
    const bool done =
        TRegistry<IPcbBoardAccess>::Get().FlipComponentSide(pcb, &doc, false, current);
    // Nothing is inserted here: the edit is ended on the existing part, with a geometry hint, and
    // counts as done only if the flip reported success.
    EndInsertEdit(doc, library, current, done, kHintGeometryChanged, false);
}
