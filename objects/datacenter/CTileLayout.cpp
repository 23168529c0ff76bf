// The tile's parameters, stored form and build: one flat part (a plate, a porous resistance of
// the tile's flow or a cut-out) lying in the x-z plane, and the move of the tile to the floor
// or ceiling level of the room.
#include "objects/datacenter/CTileLayout.h"

#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/EquipmentBuild.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/looks/CVisualProps.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_PPR.h"
#include "model/props/PorousLossCoefficients.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Holds one tile's parameters, stores them and turns them into a single generated part. Build
// picks properties and geometry from TileType, creates the part, restores the looks saved from the
// old one, then shifts the owner to the room's floor or ceiling level. For perforated and custom
// tiles it also overwrites the inherited FlowRate, which is then a result and not an input. Room
// data comes from the active document, both for a new tile's size and for the level.
IMPLEMENT_SERIAL(CTileLayout, CCoolMdlLayout, VERSIONABLE_SCHEMA | CTileLayout::kSchema)

namespace
{
constexpr std::uint32_t kTilePartFlags = 0x240000;
constexpr std::uint32_t kTileBuiltFlags = 0x200;

struct TDamperPoint
{
    double percentOpen;
    double factor;
};
// Must stay sorted by percentOpen, as the lookup walks neighbouring pairs. The end point at 101
// lets 100 percent be interpolated: 0.901288 + 20/21 * 0.038626 is about 0.938.
constexpr TDamperPoint kTileDamperTable[] = {
    {-1.0, 0.0},      {20.0, 0.462661}, {30.0, 0.563948}, {40.0, 0.655794},  {50.0, 0.739914},
    {60.0, 0.793991}, {70.0, 0.827468}, {80.0, 0.901288}, {101.0, 0.939914},
};

/// A porous resistance of the custom-filter kind characterised by its flow rate.
ObjRefHolder<CModelProps> TileResistance(const CDependentPropImpl& flowRate, double area,
                                         double pressureDrop, double openRatio)
{
    ObjRefHolder<CModelProps> props(CreateModelProps(PROPS_PPR));
    // If the cast fails, the properties are returned with their values untouched.
    if (auto* porous = dynamic_cast<CProps_PPR*>(props.Get()))
    {
        CProps_PPR::TValues& v = porous->Values();
        v.type = RESISTANCE_CUSTOM_FILTER;
        v.customInput = 0;
        v.customFlowRate.Assign(flowRate);
        // A tile without area (a damaged file) has no approach velocity to give the solver.
        v.customVelocity = area > 0.0 ? flowRate.GetIndependentValue() / area : 0.0;
        v.customPressureDrop = pressureDrop;
        v.customOpenRatio = openRatio;
        v.thickness = CTileLayout::kResistanceThickness;
    }
    return props;
}

} // namespace

CTileLayout::CTileLayout()
{
    UseOperatingPoint = true;
    ReturnTemp = 297.05;
    SupplyTemp = 287.97;
    SupplyRisePer5K = 1.37;
    ReturnTemp1 = 297.05;
    ReturnTemp2 = 295.35;
    SensibleHeat1 = 27200.0;
    SensibleHeat2 = 23500.0;
    // Read once, at creation: a later change of the room's tile size does not reach this tile
    // through here.
    const CRoomSettings* room = GetRoomSettingsOf(GetActiveSorvikDoc());
    Width = Depth = room ? room->TileSize : kDefaultTileSize;
    FlowRate = 0.5403798;
    Color = 0xB1C1CC;
}

CObjLayout* CTileLayout::Clone() const
{
    return new CTileLayout(*this);
}

bool CTileLayout::IsSameAs(const CTileLayout& o) const
{
    return IsBaseEqual(o) && TileType == o.TileType && PercentOpen == o.PercentOpen &&
           DamperPercentOpen == o.DamperPercentOpen && Damper == o.Damper &&
           TileCutoutArea == o.TileCutoutArea && PressureDrop == o.PressureDrop &&
           Placement == o.Placement && FlowCurve.IsEqual(o.FlowCurve);
}

double CTileLayout::DamperFactor(double e)
{
    // The negated comparison also sends NaN to 0, which a plain less-than test would let through.
    if (!(e >= kTileDamperTable[0].percentOpen) || e > std::end(kTileDamperTable)[-1].percentOpen)
        return 0.0;
    for (std::size_t i = 1; i < std::size(kTileDamperTable); ++i)
    {
        const TDamperPoint& lo = kTileDamperTable[i - 1];
        const TDamperPoint& hi = kTileDamperTable[i];
        if (e == lo.percentOpen)
            return lo.factor;
        if (e == hi.percentOpen)
            return hi.factor;
        if (e < hi.percentOpen)
        {
            // A zero factor marks a closed range, not a point to interpolate from. Without this
            // test 10 percent would give 11/21 * 0.462661, about 0.242, instead of 0. At 25
            // percent the line below gives 0.462661 + 0.5 * 0.101287, about 0.513.
            if (lo.factor == 0.0 || hi.factor == 0.0)
                return 0.0;
            return lo.factor + (e - lo.percentOpen) / (hi.percentOpen - lo.percentOpen) *
                                   (hi.factor - lo.factor);
        }
    }
    return 0.0;
}

double CTileLayout::PerforatedFlowRate(double p)
{
    // Quadratic in the percent open and zero at 0: 25 percent gives (6.125 + 23.7) * 0.0118, about
    // 0.352 m³/s.
    return (p * 0.245 + 23.7) * (p * 0.000472);
}

void CTileLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBasePart(ar);
        // The loading branch below must read the same fields in the same order.
        ar << TileType << PercentOpen << DamperPercentOpen;
        StoreFlag(ar, Damper);
        ar << TileCutoutArea << PressureDrop;
        WriteDependentProp(ar, FlowCurve);
        ar << Placement;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    SerializeBasePart(ar);
    ar >> TileType >> PercentOpen >> DamperPercentOpen;
    Damper = LoadFlag(ar);
    ar >> TileCutoutArea >> PressureDrop;
    ReadDependentProp(ar, FlowCurve);
    // Schema 0 objects hold no placement, so reading one would consume bytes that belong to
    // whatever follows.
    if (schema == 0)
        Placement = PLACEMENT_FLOOR;
    else
        ar >> Placement;
}

void CTileLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    CVisualPropsStorage looks(owner);
    // The looks have to be saved before the old part is removed, and can go back only once its
    // replacement is attached.
    looks.Store();
    owner->RemoveGeneratedChildren();
    IModelDocument* const document = GetActiveSorvikDoc();

    const double W = Width;
    const double D = Depth;
    int propsCode = PROPS_PLT;
    int geometry = GEOM_RECT;
    TPoint3D size{W, D, 0.0};
    ObjRefHolder<CModelProps> props;
    switch (TileType)
    {
    case TILE_PERFORATED:
    {
        const double p = PercentOpen;
        FlowRate = PerforatedFlowRate(p);
        if (Damper)
            FlowRate *= DamperFactor(DamperPercentOpen);
        // The open ratio is kept just under the nominal share, so 25 percent gives 0.249; the max
        // stops it going negative at 0 percent. The damper reduces the flow rate only, not this
        // ratio.
        props = TileResistance(CDependentPropImpl(FlowRate), W * D, kPerforatedPressureDrop,
                               std::max(0.0, p / 100.0 - 0.001));
        break;
    }
    case TILE_CUSTOM:
        // FlowRate takes the curve's single value, while the resistance receives the whole curve.
        FlowRate = FlowCurve.GetIndependentValue();
        props = TileResistance(FlowCurve, W * D, PressureDrop, PercentOpen / 100.0);
        break;
    case TILE_CUTOUT:
    {
        propsCode = PROPS_CUT;
        geometry = GEOM_BOX;
        // The cutout is a square of equal area, so 0.016129 m² gives an edge of 0.127 m whatever
        // the tile's width and depth.
        const double s = std::sqrt(TileCutoutArea);
        size = TPoint3D{s, s, 0.0};
        break;
    }
    case TILE_MISSING:
        // Unlike a cutout, the opening keeps the full tile size.
        propsCode = PROPS_CUT;
        geometry = GEOM_BOX;
        break;
    default:
        // Solid, and any type no dialog stores: a plate closes the floor.
        break;
    }
    // Covers the types that set only propsCode, and also a resistance that could not be created,
    // which falls back to a plate.
    if (!props)
        props = ObjRefHolder<CModelProps>(CreateModelProps(propsCode));
    if (props && document)
        props->ApplyDocumentSettings(document);
    const ObjRefHolder<CCompObj> part = CreateComponentWithProps(props.Get(), geometry, true);
    part->SetSize(size);
    CTransform placement;
    // The part is sized in x and y; the quarter turn about x lays it flat, so Depth runs along z.
    placement.RotateQuarterTurns(0, 1);
    part->SetTransform(placement);
    part->SetName(LoadResStringOr(5366, "Tile"));
    part->ModifyFlags(kTilePartFlags, 0);
    if (part->GetVisualProps())
        part->GetVisualProps()->SetColor(Color);
    owner->AddGeneratedChild(part.Get());

    owner->ModifyFlags(kTileBuiltFlags, 0);
    looks.Restore(false);

    const CRoomSettings* room = GetRoomSettingsOf(document);
    const CNodeObj* root = document ? document->GetModelRoot() : nullptr;
    double y = 0.0;
    // The part is already complete here; without a room, a root or a place below that root, only
    // the move is skipped.
    if (!room || !root || !GetHeightInRoot(*owner, *root, y))
        return;
    // Starting from the present height makes the move zero when the room lacks the matching raised
    // floor or drop ceiling.
    double target = y;
    if (Placement == PLACEMENT_FLOOR && room->RaisedFloor)
        target = room->FloorHeight;
    else if (Placement == PLACEMENT_CEILING && room->DropCeiling)
        target = room->CeilingHeight + room->FloorHeight;
    MoveAlongRootY(*owner, *root, target - y);
}
