// The board group of a PCB object, as the model asks for it.
#include "objects/pcb/CPcbBoardAccess.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"
#include "objects/pcb/PcbLayoutImport.h"

#include "model/tree/CGroupObj.h"

namespace
{
// A program registers this access at start-up; through this reference it also keeps the PCB
// classes and their registration by name, which JSON reading relies on, even where no code of
// its own makes a PCB object.
[[gnu::used]] const CRuntimeClass* const g_keepPcbClasses[] = {
    RUNTIME_CLASS(CNewPcbObj), RUNTIME_CLASS(CNewPcbBoardGrp), RUNTIME_CLASS(CNewPcbBoard),
    RUNTIME_CLASS(CNewPcbLayer), RUNTIME_CLASS(CNewPcbLayerEntity_Line),
    RUNTIME_CLASS(CNewPcbLayerEntity_Polygon), RUNTIME_CLASS(CPcbObj), RUNTIME_CLASS(CPcbLayout),
    RUNTIME_CLASS(CPcbComp_Box), RUNTIME_CLASS(CPcbCompsContainer)};
} // namespace

// Passes the model's requests on to the PCB object they name and adds little beyond a check for a
// null object, so the rules for placing, flipping and converting stay in CNewPcbObj. Nothing is
// stored between calls. Two requests take another path: pasted component types go to the layout of
// a CPcbObj, and the layout import goes to a free function.
CNodeObj* CPcbBoardAccess::GetBoardGroup(CNewPcbObj* pcbObject) const
{
    return pcbObject ? pcbObject->GetBoardGroup() : nullptr;
}

CNodeObj* CPcbBoardAccess::GetPendingOldBoard(CNewPcbObj* pcbObject) const
{
    // The old board is handed out only while its conversion is pending; otherwise the answer is
    // null even if the object still holds one.
    return pcbObject && pcbObject->IsOldBoardPending() ? pcbObject->GetOldBoard() : nullptr;
}

void CPcbBoardAccess::ConvertOldBoard(CNewPcbObj* pcbObject) const
{
    if (pcbObject)
        pcbObject->ConvertOldBoard();
}

void CPcbBoardAccess::BindPastedTypes(CNodeObj* node, CObject* projectTypes) const
{
    auto* pcb = DynamicDowncast<CPcbObj>(node);
    auto* types = DynamicDowncast<CPcbCompsContainer>(projectTypes);
    CPcbLayout* layout = pcb ? pcb->GetPcbLayout() : nullptr;
    // Merging needs both a CPcbObj that has a layout and a types container. With anything else the
    // call does nothing and reports nothing.
    if (layout && types)
        layout->MergeCompTypes(*types);
}

double CPcbBoardAccess::GetBoardThickness(const CNewPcbObj* pcbObject) const
{
    return pcbObject ? pcbObject->GetBoardThickness() : 0.0;
}

bool CPcbBoardAccess::IsBoardFlat(const CNewPcbObj* pcbObject) const
{
    // Without an object the board counts as flat, so a caller sees no deviation where there is no
    // board.
    return !pcbObject || pcbObject->IsBoardFlat();
}

bool CPcbBoardAccess::LayersFitBoard(const CNewPcbObj* pcbObject) const
{
    // As with flatness, a missing object passes the check.
    return !pcbObject || pcbObject->LayersFitBoard();
}

CNodeObj* CPcbBoardAccess::AddResistorPackage(CNewPcbObj* pcbObject,
                                              IModelDocument* document) const
{
    return pcbObject ? pcbObject->AddResistorPackage(document) : nullptr;
}

CNodeObj* CPcbBoardAccess::AddPcbComponent(CNewPcbObj* pcbObject, IModelDocument* document,
                                           int kind, CNodeObj* onComponent) const
{
    // The kind is not checked here; a null result can mean a missing object, an unknown kind or an
    // unsuitable component.
    return pcbObject ? pcbObject->AddPcbComponent(document, kind, onComponent) : nullptr;
}

CNodeObj* CPcbBoardAccess::AddHeatSink(CNewPcbObj* pcbObject, IModelDocument* document,
                                       CNodeObj* component, int command) const
{
    return pcbObject ? pcbObject->AddHeatSink(document, component, command) : nullptr;
}

bool CPcbBoardAccess::FlipComponentSide(CNewPcbObj* pcbObject, IModelDocument* document,
                                        bool testOnly, CNodeObj* component) const
{
    // False covers a missing object as well as a refused flip.
    return pcbObject && pcbObject->FlipComponentSide(document, testOnly, component);
}

void CPcbBoardAccess::UpdateThermalVias(CNewPcbObj* pcbObject, CCompObj* via) const
{
    if (pcbObject)
        pcbObject->UpdateThermalVias(via);
}

ObjRefHolder<CGroupObj> CPcbBoardAccess::ImportPcbLayout(const char* path, const CUnitsTable& units,
                                                         unsigned int& messageId) const
{
    // The leading :: selects the free function; without it the name would resolve to this method,
    // which would call itself without end.
    return ::ImportPcbLayout(path, units, messageId);
}
