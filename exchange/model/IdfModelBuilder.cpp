// IdfModelBuilder: IDF board and components as blocks of a plain group.
#include "exchange/model/IdfModelBuilder.h"

#include "exchange/model/IdfBoardGeometry.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_THV.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

CCompObj* CreateOutlineBlock(CGroupObj& parent, const std::string& name,
                             const TIdfOutline& outline, const CTransform& placement,
                             double power, double precision)
{
    const TBox3D box = GetOutlineBox(outline);
    const bool circular = IsCircularOutline(outline);
    TPoint3D extent = box.GetSize();
    if (circular)
        extent = CircularExtent(extent);
    CTransform at = placement;
    at.Translate(box.min);
    if (precision > 0.0)
    {
        extent.x = RoundToPrecision(extent.x, precision);
        extent.y = RoundToPrecision(extent.y, precision);
        TPoint3D t = at.GetTranslation();
        t.x = RoundToPrecision(t.x, precision);
        t.y = RoundToPrecision(t.y, precision);
        at.SetTranslation(t);
    }
    if (std::min({std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)}) < DBL_MIN)
        return nullptr;
    ObjRefHolder<CCompObj> block =
        CreateComponent(PROPS_SBL, circular ? GEOM_CYLINDER : GEOM_BOX);
    if (!block)
        return nullptr;
    block->SetName(CString(name));
    block->GetGeometry()->SetSize(extent);
    block->SetTransform(at);
    TObjRef<IDependentProp> heat;
    if (block->GetProps()->GetHeatPowerProp(heat) && heat)
        heat->SetIndependentValue(power);
    if (auto* solid = dynamic_cast<CProps_SBL*>(block->GetProps()))
    {
        const double k = outline.conductivity;
        solid->SetConductivity(k, k, k);
        solid->GetConductivityTable().SetValue(k);
    }
    parent.AddChild(block.Get());
    return block.Get();
}

void AddIdfPartBlocks(CGroupObj& parent, const std::string& name, const TIdfLibraryPart& part,
                      const CTransform& placement, double precision)
{
    const double power = part.power / 1000000.0;
    if (part.outlines.size() > 1)
    {
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        group->SetName(CString(name));
        parent.AddChild(group.Get());
    }
    else if (part.outlines.size() == 1)
        (void)CreateOutlineBlock(parent, name, part.outlines[0], placement, power, precision);
}

CTransform PlaceOnBoard(const TIdfComponent& component, double bottom, double top)
{
    CTransform placement;
    if (component.side == kIdfSideTop)
        placement.SetTranslation(
            {component.position.x, component.position.y, top + component.mountOffset});
    else if (component.side == kIdfSideBottom)
    {
        placement.SetTranslation(
            {component.position.x, component.position.y, bottom - component.mountOffset});
        placement.SetOrientation(TAxesOrientation::QuarterTurn(1, 2));
    }
    const int q = IdfQuarterTurns(component.rotation);
    placement.SetOrientation(TAxesOrientation::Compose(TAxesOrientation::QuarterTurn(2, q),
                                                       placement.GetOrientation()));
    return placement;
}

void BuildIdfGroupContent(CGroupObj& group, const TIdfBoard& board,
                          const std::vector<TIdfChosenComponent>& chosen,
                          double holesPrecision, double componentsPrecision)
{
    if (board.outlines.size() == 1)
        (void)CreateOutlineBlock(group, "Board", board.outlines[0], CTransform(), 0.0,
                                 holesPrecision);
    else if (board.outlines.size() > 1)
    {
        ObjRefHolder<CGroupObj> empty(new CGroupObj);
        empty->SetName("Board");
        group.AddChild(empty.Get());
    }
    double top = 0.0;
    double bottom = 0.0;
    if (!board.outlines.empty())
    {
        top = board.outlines[0].topHeight;
        bottom = board.outlines[0].bottomHeight;
    }
    ObjRefHolder<CGroupObj> components(new CGroupObj);
    components->SetName("Components");
    for (const TIdfChosenComponent& item : chosen)
    {
        if (!item.component || !item.part || !item.component->placed)
            continue;
        const TIdfComponent& c = *item.component;
        AddIdfPartBlocks(*components, IdfComponentName(c.refDes, c.partNumber, c.packageName),
                         *item.part, PlaceOnBoard(c, bottom, top), componentsPrecision);
    }
    group.AddChild(components.Get());
}

void BuildIdfPcbBoard(CNewPcbObj& pcb, const TIdfBoard& board, bool importVias)
{
    CNewPcbBoardGrp* group = pcb.GetBoardGroup();
    if (!group)
        return;
    const TBox3D box = GetBoardBox(board);
    group->SetSize(box.GetSize());
    if (!importVias)
    {
        group->m_nConductionMode = CNewPcbBoardGrp::kModeLayers;
        return;
    }
    std::vector<ImportedVia>& vias = group->GetImportedVias();
    vias.clear();
    for (const TIdfHole& hole : board.holes)
        if (hole.holeType == kIdfHoleVia)
            vias.push_back({hole.position.x - box.min.x, hole.position.y - box.min.y,
                            hole.diameter});
    if (CProps_THV* props = group->GetViaProps())
        props->SetViaCount(static_cast<int>(vias.size()));
    group->m_nConductionMode = CNewPcbBoardGrp::kModeLayersImportedVias;
}
