// The older parametric board's layout: defaults, copies, the build of its board and placed
// components, the radiation of its small parts, the binding of pasted types and the archive
// form.
#include "objects/pcb/CPcbLayout.h"

#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/PcbArchive.h"

#include "document/IProgramLog.h"

#include "model/ModelArchive.h"
#include "model/looks/CVisualProps.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Turns a board description and its placed component types into generated child parts, and carries
// that description through copies and the archive. Build clears the old parts, makes a board group
// with the plate and cut-outs, then a components group that BuildPlacement fills with the part and
// possible gap part of each typed placement. All share one frame: the board's top face is z = 0,
// its bottom face z = -thickness. The two radiation methods share one pair of size tests and work
// on the description, not on built parts, so a changed emissivity switch reaches the parts at the
// next Build.
IMPLEMENT_SERIAL(CPcbLayout, CObjLayout, VERSIONABLE_SCHEMA | CPcbLayout::kSchema)

namespace
{
// String table ids, resolved through LoadResString while building, so the names of generated
// groups and parts come from the string table.
constexpr unsigned int kBoardGroupNameId = 1093;
constexpr unsigned int kComponentsGroupNameId = 1094;
constexpr unsigned int kPlateNameId = 1095;
constexpr unsigned int kGapSuffixId = 1096;
// The plate of the board and the gap parts get their property codes from the same mapping as the
// box kinds, so no second set of numbers has to be kept in step.
const int kBuildSolidBlock = PcbCompPropsCode(CPcbComp_Box::kSolidBlock);
const int kBuildPlate = PcbCompPropsCode(CPcbComp_Box::kPlate);
constexpr int kPropsCutout = 12;

// Makes the properties first and hands them to the new component. The result can be null; each
// caller tests it and then leaves that part out of its group.
ObjRefHolder<CCompObj> NewPart(int propsCode, int geomCode)
{
    ObjRefHolder<CModelProps> props(CreateModelProps(propsCode));
    return CreateComponentWithProps(props.Get(), geomCode, false);
}

// The cast selects parts whose properties are of the solid kind; a part with other properties
// passes through unchanged, so the code given to NewPart decides whether these values take effect.
void SetSolid(CCompObj& part, const double (&k)[3], double power, double emissivity,
              int emissivityEnabled)
{
    if (auto* solid = dynamic_cast<CProps_SBL*>(part.GetProps()))
    {
        solid->SetConductivity(k[0], k[1], k[2]);
        solid->GetHeatSource().SetPower(power);
        solid->SetEmissivity(emissivity);
        solid->SetEmissivityEnabled(emissivityEnabled);
    }
}

// Counterpart of SetSolid for plates, whose thickness is a property of its own. The single
// emissivity is written to both faces.
void SetPlate(CCompObj& part, const double (&k)[3], double power, double thickness,
              double emissivity, int emissivityEnabled)
{
    if (auto* plate = dynamic_cast<CProps_PLT*>(part.GetProps()))
    {
        plate->SetConductivity(k[0], k[1], k[2]);
        plate->GetHeatSource().SetPower(power);
        plate->SetThickness(thickness);
        plate->SetEmissivityPlus(emissivity);
        plate->SetEmissivityMinus(emissivity);
        plate->SetEmissivityEnabled(emissivityEnabled);
    }
}

/// Turns the placement about a parent axis; the translation stays.
void TurnAboutParentAxis(CTransform& placement, int axis, int quarterTurns)
{
    // The new turn goes in as the first operand and the present orientation as the second;
    // exchanging them would turn about the part's own axis instead of the parent's.
    placement.SetOrientation(TAxesOrientation::Compose(
        TAxesOrientation::QuarterTurn(axis, quarterTurns), placement.GetOrientation()));
}

/// The placement of a component on the board: at (x, y) on top; on the bottom below the board,
/// turned over about y; then turned about the board normal.
CTransform PlacementOf(const CPcbCompInstance& placement, double boardThickness)
{
    // The translations come before the turns, and the turns leave them alone, so the part pivots
    // about its placement point. With X = 0.02, Y = 0.03 and a board 0.0016 thick, a bottom
    // placement has its origin at (0.02, 0.03, -0.0016), on the lower face.
    CTransform p;
    p.Translate({placement.X, placement.Y, 0.0});
    if (placement.Side == 1)
    {
        p.Translate({0.0, 0.0, -boardThickness});
        // Axis 1 is y and two quarter turns are 180 degrees, so the component's up direction
        // points away from the lower face.
        TurnAboutParentAxis(p, 1, 2);
    }
    // Rotation counts quarter turns: 3 means 270 degrees. As this turn follows the flip and is
    // about the parent's z, equal values turn top and bottom parts in the same sense in the
    // board's frame.
    TurnAboutParentAxis(p, 2, placement.Rotation);
    return p;
}

double Extent(const CPcbComp_Box& type, int axis)
{
    return type.Max[axis] - type.Min[axis];
}

/// Builds the component and its gap part of one placement into the group.
void BuildPlacement(CGroupObj& group, const CPcbCompInstance& placement, const CPcbBoard& board)
{
    const CPcbComp_Box& type = *placement.GetCompType();
    const double thickness = board.Geom->Thickness;
    // The power belongs to the placement, while size, conductivity and emissivity come from the
    // type, so two placements of one type can differ in power.
    const double power = placement.GetPower();
    const TPoint3D size{Extent(type, 0), Extent(type, 1), Extent(type, 2)};

    ObjRefHolder<CCompObj> part = NewPart(type.GetPropsCode(), type.GetGeomCode());
    if (!part)
        return;
    // Each kind takes its power through a different property class: plates also need the box
    // height as thickness, heat sources take power alone, and all remaining kinds are treated as
    // solids.
    switch (type.Type)
    {
    case CPcbComp_Box::kPlate:
        SetPlate(*part, type.K, power, size.z, type.Emissivity, type.EmissivityEnabled);
        break;
    case CPcbComp_Box::kHeatSource:
        if (auto* source = dynamic_cast<CProps_HSx*>(part->GetProps()))
            source->SetPower(power);
        break;
    default:
        SetSolid(*part, type.K, power, type.Emissivity, type.EmissivityEnabled);
        break;
    }
    part->SetName(placement.Name);
    part->SetSize(size);

    const CPcbCompInterface* gap = placement.Gap.get();
    // A missing gap counts as kNone, so the branches below read the gap's height only when there
    // is a gap object.
    const int gapKind = gap ? gap->Kind : CPcbCompInterface::kNone;
    double lift = 0.0;
    // The lift is the part's z offset from the mounting face. A heat source moves by its own
    // height the other way, so on the top side a source 0.001 high starts at z = -0.001 and ends
    // at the board's surface. An air or solid gap of 0.0005 raises the part by 0.0005. A plate gap
    // has no height in the geometry and lifts nothing.
    if (type.Type == CPcbComp_Box::kHeatSource)
        lift = -size.z;
    else if (gapKind == CPcbCompInterface::kAir || gapKind == CPcbCompInterface::kSolidBlock)
        lift = gap->Height;

    ObjRefHolder<CCompObj> gapPart;
    // An air gap yields only the lift and no part. Heat sources get no gap part, whatever their
    // placement says.
    if (type.Type != CPcbComp_Box::kHeatSource && gap)
    {
        const double k[3] = {gap->Conductivity, gap->Conductivity, gap->Conductivity};
        if (gapKind == CPcbCompInterface::kSolidBlock)
        {
            gapPart = NewPart(kBuildSolidBlock, GEOM_BOX);
            if (gapPart)
            {
                // Gap material is isotropic, creates no heat and radiates with a fixed emissivity
                // of 0.9.
                SetSolid(*gapPart, k, 0.0, 0.9, 1);
                gapPart->SetSize({size.x, size.y, gap->Height});
            }
        }
        else if (gapKind == CPcbCompInterface::kPlate)
        {
            gapPart = NewPart(kBuildPlate, GEOM_RECT);
            if (gapPart)
            {
                // The gap's height goes into the plate's thickness property, while the drawn size
                // stays flat at z = 0.
                SetPlate(*gapPart, k, 0.0, gap->Height, 0.9, 1);
                gapPart->SetSize({size.x, size.y, 0.0});
            }
        }
    }

    const CTransform at = PlacementOf(placement, thickness);
    part->GetTransform() = at;
    // The type's box is given relative to the placement point, so the part starts at the box's low
    // corner: with x from -0.005 to 0.005 it is 0.01 long and centred on that point. In z the lift
    // is used, not the box's Min[2].
    part->GetTransform().Translate({type.Min[0], type.Min[1], lift});
    if (placement.GetVisualProps())
        part->SetVisualProps(placement.GetVisualProps());
    group.AddChild(part.Get());

    if (gapPart)
    {
        gapPart->SetName(placement.Name + LoadResString(kGapSuffixId));
        gapPart->GetTransform() = at;
        // Same low corner as the component but without the lift, so a solid gap block fills the
        // space the component was raised by.
        gapPart->GetTransform().Translate({type.Min[0], type.Min[1], 0.0});
        // The gap part takes a clone of the board's look, not the look of the placement.
        if (const CVisualProps* look = board.Props->GetVisualProps())
            gapPart->SetVisualProps(look->Clone());
        group.AddChild(gapPart.Get());
    }
}

/// The board's own size tests: the threshold above its thickness and outline corner.
bool IsSmallBoard(const CPcbBoard& board, double threshold)
{
    // Without an outline only the thickness is compared. The comparison is strict: for a board
    // 0.0016 thick with its high corner at (0.1, 0.08), a threshold of 0.1 is not enough and 0.11
    // is.
    const CPcbBoardOutline_Rect* outline = board.Geom->Outline.get();
    double largest = board.Geom->Thickness;
    if (outline)
        largest = std::max({largest, outline->MaxX, outline->MaxY});
    return threshold > largest;
}

// A type that does not radiate is not reported as small, so once SwitchOffSmallBodyRadiation has
// cleared its switch, later placements of that type no longer match. A high corner of (0.01,
// -0.02, 0.005) counts as 0.02.
bool IsSmallType(const CPcbComp_Box& type, double threshold)
{
    return type.EmissivityEnabled &&
           threshold > std::max({std::abs(type.Max[0]), std::abs(type.Max[1]),
                                 std::abs(type.Max[2])});
}
} // namespace

CPcbLayout::CPcbLayout() = default;

// The board and each placement are copied into new objects, so the two layouts never own the same
// one. A layout without a board gives a copy without one.
CPcbLayout::CPcbLayout(const CPcbLayout& other) : CObjLayout(other)
{
    if (other.Board)
        Board = std::make_unique<CPcbBoard>(*other.Board);
    for (const auto& placement : other.Placements)
        Placements.push_back(std::make_unique<CPcbCompInstance>(*placement));
}

CPcbLayout::~CPcbLayout() = default;

CObjLayout* CPcbLayout::Clone() const
{
    return new CPcbLayout(*this);
}

void CPcbLayout::SetDefaults(IModelDocument* /*document*/)
{
    Placements.clear();
    Board = std::make_unique<CPcbBoard>();
    Board->SetDefaults(kDefaultBoardSize);
}

void CPcbLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    CVisualPropsStorage looks(owner);
    // The looks have to be stored while the old parts still exist and restored after the new
    // groups are attached.
    looks.Store();
    owner->RemoveGeneratedChildren();
    // The old parts are already gone here, so an incomplete board leaves the owner without
    // generated parts.
    if (!Board || !Board->Geom || !Board->Props)
        return;
    const CPcbBoardGeom& geom = *Board->Geom;
    const CPcbBoardProps& props = *Board->Props;
    const double thickness = geom.Thickness;

    ObjRefHolder<CGroupObj> boardGroup(new CGroupObj);
    boardGroup->SetName(LoadResString(kBoardGroupNameId));
    if (const CPcbBoardOutline_Rect* outline = geom.Outline.get())
    {
        ObjRefHolder<CCompObj> plate = NewPart(kBuildSolidBlock, GEOM_BOX);
        if (plate)
        {
            plate->SetName(LoadResString(kPlateNameId));
            const double k[3] = {props.KInPlane, props.KInPlane, props.KThroughPlane};
            SetSolid(*plate, k, props.Power, props.Emissivity, props.EmissivityEnabled);
            plate->SetSize({outline->MaxX - outline->MinX, outline->MaxY - outline->MinY, thickness});
            // The plate hangs below z = 0, because placements count their height from the top
            // face. An outline from 0 to 0.1 with thickness 0.0016 gives a box from z = -0.0016 to
            // 0.
            plate->GetTransform().SetTranslation({outline->MinX, outline->MinY, -thickness});
            if (props.GetVisualProps())
                plate->SetVisualProps(props.GetVisualProps());
            boardGroup->AddChild(plate.Get());
        }
    }
    for (const auto& cutout : geom.Cutouts)
    {
        ObjRefHolder<CCompObj> hole = NewPart(kPropsCutout, GEOM_BOX);
        if (!hole)
            continue;
        hole->SetName(cutout->Name);
        // A cut-out has the plate's full thickness and z position, so it goes right through the
        // board. Cut-outs are built even when there is no outline.
        hole->SetSize({cutout->MaxX - cutout->MinX, cutout->MaxY - cutout->MinY, thickness});
        hole->GetTransform().SetTranslation({cutout->MinX, cutout->MinY, -thickness});
        boardGroup->AddChild(hole.Get());
    }
    owner->AddGeneratedChild(boardGroup.Get());

    ObjRefHolder<CGroupObj> components(new CGroupObj);
    components->SetName(LoadResString(kComponentsGroupNameId));
    for (const auto& placement : Placements)
    {
        // A placement without a type is never kept by the reader; one made in code is skipped.
        if (placement->GetCompType())
            BuildPlacement(*components, *placement, *Board);
    }
    owner->AddGeneratedChild(components.Get());
    looks.Restore(false);
}

bool CPcbLayout::IsSmallRadiatingBody(const double* threshold) const
{
    if (!threshold || !Board || !Board->Geom || !Board->Props)
        return false;
    if (IsSmallBoard(*Board, *threshold))
        return true;
    for (const auto& placement : Placements)
    {
        const CPcbComp_Box* type = placement ? placement->GetCompType() : nullptr;
        if (!type)
            break;
        if (IsSmallType(*type, *threshold))
            return true;
    }
    return false;
}

void CPcbLayout::SwitchOffSmallBodyRadiation(const double* threshold)
{
    if (!threshold || !Board || !Board->Geom || !Board->Props)
        return;
    // A small board does not end the work, unlike in IsSmallRadiatingBody, since the component
    // types have switches of their own.
    if (IsSmallBoard(*Board, *threshold))
        Board->Props->EmissivityEnabled = 0;
    for (const auto& placement : Placements)
    {
        CPcbComp_Box* type = placement ? placement->GetCompType() : nullptr;
        if (!type)
            break;
        // The types are shared: every placement of one and the project's list see it.
        if (IsSmallType(*type, *threshold))
            type->EmissivityEnabled = 0;
    }
}

void CPcbLayout::MergeCompTypes(CPcbCompsContainer& container)
{
    for (const auto& placement : Placements)
        placement->MergeCompType(container);
}

void CPcbLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        // The board record, which may be the null tag, comes before the placement list; the
        // reading branch below has to keep this order.
        ar.WriteObject(Board.get());
        WriteOwnedList(ar, Placements);
        return;
    }
    const unsigned int stored = CheckArchiveSchema(ar, kSchema);
    // A number above 2 is read as schema 2. Schemas 0 and 1 are both passed on as 0, the form
    // without a class tag.
    const unsigned int schema = stored > kSchema ? kSchema : stored;
    SerializeBasePart(ar, schema < 2 ? 0 : schema, RUNTIME_CLASS(CObjLayout),
                      [&] { CObjLayout::Serialize(ar); });
    Board = ReadOwned<CPcbBoard>(ar);
    ReadOwnedList(ar, Placements);
    const auto missing = std::remove_if(Placements.begin(), Placements.end(),
                                        [](const std::unique_ptr<CPcbCompInstance>& placement)
                                        { return !placement->GetCompType(); });
    for (auto it = missing; it != Placements.end(); ++it)
    {
        TRegistry<IProgramLog>::Get().AppendSessionLog(
            "PCB component \"" + (*it)->Name + "\" has no component type and was dropped");
    }
    Placements.erase(missing, Placements.end());
}
