// IdfModelBuilder: IDF board and components as blocks of a plain group or parts of a PCB.
#include "exchange/model/IdfModelBuilder.h"

#include "exchange/model/IdfBoardGeometry.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/parametric/CImportObj.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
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

namespace
{
/// The heat source's power and the conductivity, along every axis, of a solid block.
void SetSolidBlockValues(CCompObj& block, double power, double conductivity)
{
    TObjRef<IDependentProp> heat;
    if (block.GetProps()->GetHeatPowerProp(heat) && heat)
        heat->SetIndependentValue(power);
    // Props of another kind keep their conductivity untouched. For solid props the value goes into
    // both the axis values and the table, so neither keeps a default.
    if (auto* solid = dynamic_cast<CProps_SBL*>(block.GetProps()))
    {
        solid->SetConductivity(conductivity, conductivity, conductivity);
        solid->GetConductivityTable().SetValue(conductivity);
    }
}

/// Moves a part standing on the board's top face to hang from its bottom face over the same
/// area of the board.
void TurnBelowBoard(CNodeObj& part, double sizeY, double thickness)
{
    CTransform placement = part.GetTransform();
    // The half turn about x reverses y and z, so the origin first moves to the far y edge and down
    // to the bottom face. With thickness 1.6 and sizeY 5, a part at (10, 20, 1.6) gets its origin
    // at (10, 25, 0) and again covers y 20 to 25, now reaching downwards.
    placement.Translate({0.0, sizeY, -thickness});
    placement.RotateQuarterTurns(0, 2);
    part.SetTransform(placement);
}
} // namespace

// Returns null and adds nothing when the block would have no volume or cannot be created.
// Otherwise the returned pointer is borrowed: the parent keeps the block alive.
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
    // The outline need not start at the part's origin, so the block's corner is the placement
    // moved by the box minimum.
    at.Translate(box.min);
    // Only x and y are rounded, since z carries the outline's heights. A precision of 0 switches
    // rounding off.
    if (precision > 0.0)
    {
        extent.x = RoundToPrecision(extent.x, precision);
        extent.y = RoundToPrecision(extent.y, precision);
        TPoint3D t = at.GetTranslation();
        t.x = RoundToPrecision(t.x, precision);
        t.y = RoundToPrecision(t.y, precision);
        at.SetTranslation(t);
    }
    // Checked after rounding on purpose: an extent of 0.0004 with a precision of 0.001 has become
    // 0 by now and would give a flat block.
    if (std::min({std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)}) < DBL_MIN)
        return nullptr;
    ObjRefHolder<CCompObj> block =
        CreateComponent(PROPS_SBL, circular ? GEOM_CYLINDER : GEOM_BOX);
    if (!block)
        return nullptr;
    block->SetName(CString(name));
    block->GetGeometry()->SetSize(extent);
    block->SetTransform(at);
    SetSolidBlockValues(*block, power, outline.conductivity);
    parent.AddChild(block.Get());
    // The local holder ends here; the object lives on through the parent's child list.
    return block.Get();
}

void AddIdfPartBlocks(CGroupObj& parent, const std::string& name, const TIdfLibraryPart& part,
                      const CTransform& placement, double precision)
{
    // The library value is scaled by a millionth, so 500000 becomes 0.5 for the heat source;
    // AddIdfPcbComponent uses the same scale.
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
    // The mount offset leads away from the board on both sides: up from the top face, down from
    // the bottom face.
    if (component.side == kIdfSideTop)
        placement.SetTranslation(
            {component.position.x, component.position.y, top + component.mountOffset});
    else if (component.side == kIdfSideBottom)
    {
        placement.SetTranslation(
            {component.position.x, component.position.y, bottom - component.mountOffset});
        // Half a turn about y makes the part's z point downwards, so its height extends away from
        // the board.
        placement.SetOrientation(TAxesOrientation::QuarterTurn(1, 2));
    }
    // Other angles snap to a quarter turn: 100 degrees gives one turn, and 45 is rounded up to
    // one.
    const int q = IdfQuarterTurns(component.rotation);
    // SetOrientation replaces the old value, so the turn about z is composed with the side's
    // orientation; set alone it would undo the flip of a bottom part.
    placement.SetOrientation(TAxesOrientation::Compose(TAxesOrientation::QuarterTurn(2, q),
                                                       placement.GetOrientation()));
    return placement;
}

namespace
{
/// The board block: one outline's block, an empty group for several, nothing for none.
CNodeObj* AddBoardBlock(CGroupObj& group, const TIdfBoard& board, double holesPrecision)
{
    // The board gives off no heat itself, hence power 0, and it is rounded with the holes
    // precision, not with the components precision.
    if (board.outlines.size() == 1)
        return CreateOutlineBlock(group, "Board", board.outlines[0], CTransform(), 0.0,
                                  holesPrecision);
    if (board.outlines.size() > 1)
    {
        ObjRefHolder<CGroupObj> empty(new CGroupObj);
        empty->SetName("Board");
        group.AddChild(empty.Get());
        return empty.Get();
    }
    return nullptr;
}

/// "Components": the chosen placed components on the board's faces, in order.
void AddComponentsGroup(CGroupObj& group, const TIdfBoard& board,
                        const std::vector<TIdfChosenComponent>& chosen,
                        double componentsPrecision)
{
    double top = 0.0;
    double bottom = 0.0;
    // The first outline alone sets the two faces the components stand on; without outlines both
    // faces lie at height 0.
    if (!board.outlines.empty())
    {
        top = board.outlines[0].topHeight;
        bottom = board.outlines[0].bottomHeight;
    }
    ObjRefHolder<CGroupObj> components(new CGroupObj);
    components->SetName("Components");
    for (const TIdfChosenComponent& item : chosen)
    {
        // Unplaced components have no position to use, and a component without a library part has
        // no shape.
        if (!item.component || !item.part || !item.component->placed)
            continue;
        const TIdfComponent& c = *item.component;
        AddIdfPartBlocks(*components, IdfComponentName(c.refDes, c.partNumber, c.packageName),
                         *item.part, PlaceOnBoard(c, bottom, top), componentsPrecision);
    }
    // Added even when it stayed empty, so the imported group has this child in any case.
    group.AddChild(components.Get());
}

/// The exact outline of the board's first outline through `convert`, when asked for.
EIdfOutlineResult ConvertOutline(const TIdfBoard& board, const TIdfImportOptions& options,
                                 const IdfOutlineConversion& convert,
                                 ObjRefHolder<CImportObj>& body)
{
    // NoBody here means that nothing was tried; the callers then simply keep the board block.
    if (board.outlines.empty() || !options.preciseOutline || !convert)
        return EIdfOutlineResult::NoBody;
    TBoardDatOptions datOptions;
    datOptions.holesPrecision = options.holesPrecision;
    datOptions.cutouts = options.cutouts;
    datOptions.holes = options.drilledHoles;
    // Only the first outline is described, but the thickness is the height of the box around all
    // outlines.
    const TBoardDatText dat = FormatBoardDat(board, board.outlines[0],
                                             GetBoardBox(board).GetSize().z, datOptions);
    const EIdfOutlineResult result = convert(dat, body);
    // The callers test `body` alone after ruling out a cancel, so anything left in it by an
    // unsuccessful conversion has to be dropped.
    if (result != EIdfOutlineResult::Body)
        body = {};
    return result;
}
} // namespace

// The variant without an exact outline: the board stays a plain block, and no conversion can fail
// or be cancelled.
void BuildIdfGroupContent(CGroupObj& group, const TIdfBoard& board,
                          const std::vector<TIdfChosenComponent>& chosen,
                          double holesPrecision, double componentsPrecision)
{
    (void)AddBoardBlock(group, board, holesPrecision);
    AddComponentsGroup(group, board, chosen, componentsPrecision);
}

bool BuildIdfGroup(CGroupObj& group, const TIdfBoard& board,
                   const std::vector<TIdfChosenComponent>& chosen,
                   const TIdfImportOptions& options, const IdfOutlineConversion& convert)
{
    // The block is built before the conversion so that it is already in place if no body comes
    // back.
    CNodeObj* block = AddBoardBlock(group, board, options.holesPrecision);
    ObjRefHolder<CImportObj> body;
    // A cancel leaves the group with its board block but no components, so the caller has to treat
    // the content as incomplete.
    if (ConvertOutline(board, options, convert, body) == EIdfOutlineResult::Cancelled)
        return false;
    if (body)
    {
        // The block is null when its outline had no volume; then there is nothing to take out.
        if (block)
            (void)group.RemoveChildAt(group.IndexOfChild(block));
        group.AddChild(body.Get());
    }
    // Runs after the exchange of block and body, so the board still comes before the components
    // among the children.
    AddComponentsGroup(group, board, chosen, options.componentsPrecision);
    return true;
}

void BuildIdfPcbBoard(CNewPcbObj& pcb, const TIdfBoard& board, bool importVias)
{
    CNewPcbBoardGrp* group = pcb.GetBoardGroup();
    if (!group)
        return;
    const TBox3D box = GetBoardBox(board);
    group->SetSize(box.GetSize());
    // Without via import the layer mode is set and the group's list of imported vias is left as it
    // is.
    if (!importVias)
    {
        group->m_nConductionMode = CNewPcbBoardGrp::kModeLayers;
        return;
    }
    std::vector<ImportedVia>& vias = group->GetImportedVias();
    // This is the group's own list, so it is emptied first; otherwise a repeated import would add
    // the vias a second time.
    vias.clear();
    for (const TIdfHole& hole : board.holes)
        if (hole.holeType == kIdfHoleVia)
            vias.push_back({hole.position.x - box.min.x, hole.position.y - box.min.y,
                            hole.diameter});
    // The count in the props has to match the list just filled.
    if (CProps_THV* props = group->GetViaProps())
        props->SetViaCount(static_cast<int>(vias.size()));
    group->m_nConductionMode = CNewPcbBoardGrp::kModeLayersImportedVias;
}

// A circular outline becomes a solid cylinder, any other a resistor package. `x` and `y` are the
// footprint corner from the board's corner, and the sizes are already exchanged for odd turns. The
// result is borrowed from the PCB object, or null when the part does not have exactly one outline
// or creation fails.
CNodeObj* AddIdfPcbComponent(CNewPcbObj& pcb, IModelDocument* document,
                             const TIdfLibraryPart& part, bool topSide, double x, double y,
                             double sx, double sy, double sz, const std::string& name)
{
    if (part.outlines.size() != 1)
        return nullptr;
    const TIdfOutline& outline = part.outlines[0];
    const double power = part.power / 1000000.0;
    const double thickness = pcb.GetBoardThickness();

    if (IsCircularOutline(outline))
    {
        ObjRefHolder<CCompObj> cylinder = CreateComponent(PROPS_SBL, GEOM_CYLINDER);
        if (!cylinder)
            return nullptr;
        cylinder->SetName(CString(name));
        cylinder->GetGeometry()->SetSize({sx, sy, sz});
        // The cylinder starts from the board group's placement and is raised by the thickness to
        // stand on the top face, where TurnBelowBoard expects it.
        CTransform placement = pcb.GetBoardGroup() ? pcb.GetBoardGroup()->GetTransform()
                                                   : CTransform();
        placement.Translate({x, y, thickness});
        cylinder->SetTransform(placement);
        if (!topSide)
            TurnBelowBoard(*cylinder, sy, thickness);
        SetSolidBlockValues(*cylinder, power, outline.conductivity);
        pcb.AddChild(cylinder.Get());
        return cylinder.Get();
    }

    // The PCB object creates and inserts the package itself, so no AddChild follows as it does for
    // the cylinder.
    auto* package = dynamic_cast<CChipObj*>(pcb.AddResistorPackage(document));
    if (!package)
        return nullptr;
    package->SetName(CString(name));
    // The resistor props used below exist only in this layout type, so a missing or different
    // layout is replaced.
    if (!package->GetChipLayout() ||
        package->GetChipLayout()->GetType() != CChipObjLayout_RES::kType)
    {
        auto* layout = new CChipObjLayout_RES;
        package->SetLayout(layout);
        layout->SetDefaults(document);
    }
    package->SetSize({sx, sy, sz});
    CTransform placement = package->GetTransform();
    // No z shift, unlike the cylinder: only the position on the board is added to the package's
    // own placement.
    placement.Translate({x, y, 0.0});
    package->SetTransform(placement);
    auto* layout = dynamic_cast<CChipObjLayout_RES*>(package->GetChipLayout());
    if (CProps_RES* props = layout ? layout->GetResistorProps() : nullptr)
    {
        TObjRef<IDependentProp> heat;
        if (props->GetHeatPowerProp(heat) && heat)
            heat->SetIndependentValue(power);
        // A value the file does not give (0) keeps the package's default.
        if (outline.conductivity > 0.0)
            props->SetBodyConductivity(NearestPackageMaterial(outline.conductivity).conductivity);
        // As with the conductivity, a resistance of 0 or less leaves the default in place.
        if (outline.thetaJB > 0.0)
            props->SetResistanceJB(outline.thetaJB);
        if (outline.thetaJC > 0.0)
            props->SetResistanceJC(outline.thetaJC);
        props->SetModelType(RESISTOR_MODEL_NETWORK);
    }
    package->Regenerate();
    // Done last, starting from the finished placement on the top side.
    if (!topSide)
        TurnBelowBoard(*package, sy, thickness);
    return package;
}

bool BuildIdfPcb(CNewPcbObj& pcb, IModelDocument* document, const TIdfBoard& board,
                 const std::vector<TIdfChosenComponent>& chosen,
                 const TIdfImportOptions& options, const IdfOutlineConversion& convert)
{
    CNewPcbBoardGrp* group = pcb.GetBoardGroup();
    // Taken from the file's board, since its minimum corner is the origin for the body, the vias
    // and the components.
    const TBox3D box = GetBoardBox(board);
    BuildIdfPcbBoard(pcb, board, options.vias);
    ObjRefHolder<CImportObj> body;
    // The board's size and vias are already set at this point, so a cancelled import leaves a PCB
    // without components.
    if (ConvertOutline(board, options, convert, body) == EIdfOutlineResult::Cancelled)
        return false;
    if (body && group)
    {
        // Everything on the board is placed from the board box's minimum corner.
        CTransform placement = body->GetTransform();
        // Only x and y move; the body keeps its own height.
        placement.SetTranslation(placement.GetTranslation() - TPoint3D{box.min.x, box.min.y, 0.0});
        body->SetTransform(placement);
        // The exact body takes the place of the group's former children, which would otherwise
        // overlap it.
        group->RemoveAllChildren();
        group->AddChild(body.Get());
    }
    for (const TIdfChosenComponent& item : chosen)
    {
        if (!item.component || !item.part)
            continue;
        const TBox3D footprint = GetLibraryPartBox(*item.part);
        TPoint3D extent = footprint.GetSize();
        if (IsCircularPart(*item.part))
            extent = CircularExtent(extent);
        // Rotation ends up in the sizes, not in an orientation: a 4 by 2 part turned by 90 degrees
        // is added as 2 by 4.
        TIdfPcbPlacement at = PlaceOnPcb(*item.component, box.min, footprint, extent);
        if (!at.placed)
            continue;
        if (options.componentsPrecision > 0.0)
        {
            const double p = options.componentsPrecision;
            at.x = RoundToPrecision(at.x, p);
            at.y = RoundToPrecision(at.y, p);
            at.sizeX = RoundToPrecision(at.sizeX, p);
            at.sizeY = RoundToPrecision(at.sizeY, p);
        }
        // Tested after rounding, so parts smaller than about half the precision are left out; a
        // negative size is skipped as well.
        if (at.sizeX < DBL_MIN || at.sizeY < DBL_MIN || at.sizeZ < DBL_MIN)
            continue;
        const TIdfComponent& c = *item.component;
        (void)AddIdfPcbComponent(pcb, document, *item.part, at.side == kIdfSideTop, at.x, at.y,
                                 at.sizeX, at.sizeY, at.sizeZ,
                                 IdfComponentName(c.refDes, c.partNumber, c.packageName));
    }
    return true;
}
