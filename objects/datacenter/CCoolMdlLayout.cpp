// The shared equipment parameters: their stored form, comparison and size rules, and the two
// routines every equipment builder uses.
#include "objects/datacenter/CCoolMdlLayout.h"

#include "objects/datacenter/CFlow.h"

#include "document/IProgramLog.h"

#include "model/ActiveDocument.h"
#include "model/GuidValues.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FSR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <cmath>
#include <cstdint>

// Holds the box, colour and thermal model shared by data-centre equipment and turns them into
// flow-source parts. GetSupplyData reduces the thermal model to a TSupplyData record;
// CreateOpening passes that record, with the placement read from a CFlow, to CreateFlowSource,
// which makes the part and adds it to the object. Along this path a supply temperature of 0
// signals that the opening gets no temperature data. Serialize and IsBaseEqual cover the same
// fields, so a new field has to go into both.
IMPLEMENT_SERIAL(CCoolMdlLayout, CObjLayout, VERSIONABLE_SCHEMA | 0)

namespace
{
constexpr double kFlowSourceTurbulence = 0.005;
// Each id is paired with a fallback text. Both texts are used as formats with the unit's name as
// the single argument, so a replacement must keep exactly one %s.
constexpr unsigned int kNoFlowLogId = 5396;
constexpr const char* kNoFlowLog =
    "%s: two-point thermal model without flow rate; the outlets supply no temperature.";
constexpr unsigned int kSameReturnLogId = 5397;
constexpr const char* kSameReturnLog =
    "%s: both points of the thermal model have one return temperature; the first point's "
    "supply temperature is supplied as a constant.";
} // namespace

void CCoolMdlLayout::StoreFlag(CArchive& ar, bool value)
{
    ar << static_cast<std::uint8_t>(value ? 1 : 0);
}

// Any nonzero byte reads as true, so a stored 2 loads as true and is written back as 1.
bool CCoolMdlLayout::LoadFlag(CArchive& ar)
{
    std::uint8_t byte = 0;
    ar >> byte;
    return byte != 0;
}

// The ids are not consecutive (the tile's is 5367), so they cannot be computed from the type.
unsigned int GetEquipmentTypeNameId(int type)
{
    switch (type)
    {
    case CCoolMdlLayout::EQUIPMENT_CRAC:
        return 5349;
    case CCoolMdlLayout::EQUIPMENT_COOLING_DEVICE:
        return 5350;
    case CCoolMdlLayout::EQUIPMENT_RACK:
        return 5351;
    case CCoolMdlLayout::EQUIPMENT_TILE:
        return 5367;
    default:
        return 5348;
    }
}

void CCoolMdlLayout::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
        CheckArchiveSchema(ar, 0);
    // One lambda holds both directions so that the two field lists stay side by side. The stored
    // order differs from the declaration order in the class, and both branches must keep it: the
    // fields carry no tags, so a swap would load values into the wrong members.
    auto fields = [&]
    {
        if (ar.IsStoring())
        {
            ar << Depth << Height << Width;
            StoreFlag(ar, UseOperatingPoint);
            StoreFlag(ar, TurnedOff);
            ar << SupplyRisePer5K << FlowRate;
            ar << ReturnTemp << SupplyTemp << ReturnTemp1 << ReturnTemp2 << SensibleHeat1
               << SensibleHeat2;
            StoreFlag(ar, ConstantSupply);
            ar << ConstantSupplyTemp;
            StoreFlag(ar, ThermostaticControl);
            ar << ThermostatTemp << static_cast<std::uint32_t>(Color);
            return;
        }
        ar >> Depth >> Height >> Width;
        UseOperatingPoint = LoadFlag(ar);
        TurnedOff = LoadFlag(ar);
        ar >> SupplyRisePer5K >> FlowRate;
        ar >> ReturnTemp >> SupplyTemp >> ReturnTemp1 >> ReturnTemp2 >> SensibleHeat1 >>
            SensibleHeat2;
        ConstantSupply = LoadFlag(ar);
        ar >> ConstantSupplyTemp;
        ThermostaticControl = LoadFlag(ar);
        // The colour travels as a fixed 32-bit value, read into a local of that exact width before
        // it is assigned.
        std::uint32_t color = 0;
        ar >> ThermostatTemp >> color;
        Color = color;
    };
    // The base fields are handled inside the CObjLayout part, after that class's own data; loading
    // mirrors this nesting.
    if (ar.IsStoring())
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout),
                      [&]
                      {
                          CObjLayout::Serialize(ar);
                          fields();
                      });
    else
        LoadBasePart(ar, RUNTIME_CLASS(CObjLayout),
                     [&]
                     {
                         CObjLayout::Serialize(ar);
                         fields();
                     });
}

// The qualified call to Serialize bypasses virtual dispatch. A plain call would reach the override
// of a derived layout, which would recurse without end if that override calls this method.
void CCoolMdlLayout::SerializeBasePart(CArchive& ar)
{
    if (ar.IsStoring())
        StoreBasePart(ar, RUNTIME_CLASS(CCoolMdlLayout), [&] { CCoolMdlLayout::Serialize(ar); });
    else
        LoadBasePart(ar, RUNTIME_CLASS(CCoolMdlLayout), [&] { CCoolMdlLayout::Serialize(ar); });
}

CObjLayout* CCoolMdlLayout::Clone() const
{
    return new CCoolMdlLayout(*this);
}

// Only a look with one plain colour is taken over. A missing component or look, a per-face look or
// a textured one leaves Color as it was.
void CCoolMdlLayout::TakeColorFromChild(CNodeObj* child)
{
    const CCompObj* component = child ? child->AsCompObj() : nullptr;
    const CVisualProps* look = component ? component->GetVisualProps() : nullptr;
    if (!look || look->AsPerFace() || look->AsTextured())
        return;
    Color = look->GetColor();
}

// The three Fits methods call this virtually, so an override in a derived layout changes their
// limits as well.
bool CCoolMdlLayout::GetMinSize(double& x, double& y, double& z) const
{
    x = y = z = ::GetMinObjectSize();
    return true;
}

bool CCoolMdlLayout::IsSizeAxisEditable(int /*axis*/) const
{
    return false;
}

bool CCoolMdlLayout::IsEqual(const CObjLayout& other) const
{
    // The pointer cast yields null for a layout outside this class, which then counts as unequal
    // instead of raising an exception.
    const auto* equipment = dynamic_cast<const CCoolMdlLayout*>(&other);
    return equipment && IsBaseEqual(*equipment);
}

bool CCoolMdlLayout::IsBaseEqual(const CCoolMdlLayout& o) const
{
    return Depth == o.Depth && Height == o.Height && Width == o.Width &&
           UseOperatingPoint == o.UseOperatingPoint && TurnedOff == o.TurnedOff &&
           SupplyRisePer5K == o.SupplyRisePer5K && ReturnTemp == o.ReturnTemp &&
           SupplyTemp == o.SupplyTemp && ReturnTemp1 == o.ReturnTemp1 &&
           ReturnTemp2 == o.ReturnTemp2 && SensibleHeat1 == o.SensibleHeat1 &&
           SensibleHeat2 == o.SensibleHeat2 && FlowRate == o.FlowRate &&
           ConstantSupply == o.ConstantSupply && ConstantSupplyTemp == o.ConstantSupplyTemp &&
           ThermostaticControl == o.ThermostaticControl && ThermostatTemp == o.ThermostatTemp &&
           Color == o.Color;
}

// Width is measured along x, Height along y and Depth along z, so each Fits method tests its own
// component. The limit itself is accepted; a refusal by GetMinSize means the box does not fit.
bool CCoolMdlLayout::FitsWidth() const
{
    double x = 0.0, y = 0.0, z = 0.0;
    return GetMinSize(x, y, z) && Width >= x;
}

bool CCoolMdlLayout::FitsHeight() const
{
    double x = 0.0, y = 0.0, z = 0.0;
    return GetMinSize(x, y, z) && Height >= y;
}

bool CCoolMdlLayout::FitsDepth() const
{
    double x = 0.0, y = 0.0, z = 0.0;
    return GetMinSize(x, y, z) && Depth >= z;
}

void CCoolMdlLayout::CreateOpening(GUID& id, IModelDocument* document, CParametricObj* object,
                                   const CFlow& opening, const TPoint3D& boxSize,
                                   const CString& name, double volumeFlow,
                                   const Array<GUID>& linkedInlets, std::uint32_t nodeFlags,
                                   double angle, const TSupplyData& supply)
{
    TPoint3D size;
    TPoint3D origin;
    // An axis of -1 means no turn to CreateFlowSource.
    int axis = -1;
    int turns = 0;
    opening.GetPlacement(boxSize, size, origin, axis, turns);
    // Only the four temperature values are passed on; shellPower and variable are left for the
    // caller to use.
    CreateFlowSource(id, document, object, name, size, origin, volumeFlow, linkedInlets, axis,
                     turns, nodeFlags, angle, supply.supplyTemp, supply.returnTemp,
                     supply.risePer5K, supply.thermostatTemp);
}

// Picks one of three models: a constant supply, an operating point, or a line through two measured
// points. ConstantSupply wins over UseOperatingPoint when both are set, and its result keeps zero
// slope, thermostat temperature and shell power.
TSupplyData CCoolMdlLayout::GetSupplyData(const CString& unitName) const
{
    TSupplyData data;
    const double F = FlowRate;
    if (ConstantSupply)
    {
        data.supplyTemp = ConstantSupplyTemp;
        return data;
    }
    // Set before the early returns below, so a two-point model that fails for lack of flow still
    // reports a variable supply, with supplyTemp 0.
    data.variable = true;
    if (UseOperatingPoint)
    {
        data.returnTemp = ReturnTemp;
        data.supplyTemp = SupplyTemp;
        data.risePer5K = SupplyRisePer5K;
    }
    else
    {
        auto log = [&](unsigned int id, const char* fallback)
        {
            CString line;
            line.Format(LoadResStringOr(id, fallback), unitName.GetString());
            TRegistry<IProgramLog>::Get().AppendSessionLog(line);
        };
        // The measured heat is spread over the flow: without flow there is no supply
        // temperature to give.
        if (F == 0.0)
        {
            log(kNoFlowLogId, kNoFlowLog);
            return data;
        }
        // Supply is return minus heat / (density * heat capacity * flow). With a flow of 1 m³/s, a
        // return of 300 K and 12084 W, the drop is 12084 / 1208.4 = 10 K, so s1 is 290 K.
        const double s1 = ReturnTemp1 - SensibleHeat1 / kAirDensity / kAirHeatCapacity / F;
        const double s2 = ReturnTemp2 - SensibleHeat2 / kAirDensity / kAirHeatCapacity / F;
        data.supplyTemp = s1;
        data.returnTemp = ReturnTemp1;
        // Must precede the slope, which divides by the difference of the two return temperatures.
        if (ReturnTemp1 == ReturnTemp2)
        {
            // No slope between two points at one return temperature.
            log(kSameReturnLogId, kSameReturnLog);
            data.returnTemp = 0.0;
            // Uses ReturnTemp1 because data.returnTemp has just been cleared. The thermostat
            // temperature stays 0 on this path even with ThermostaticControl set.
            data.shellPower = (s1 - ReturnTemp1) * F * kAirDensity * kAirHeatCapacity;
            return data;
        }
        // With s1 = 290 K at a return of 300 K and s2 = 293 K at 305 K, this gives (-3) * 5 / (-5)
        // = 3 K per 5 K.
        data.risePer5K = (s1 - s2) * 5.0 / (ReturnTemp1 - ReturnTemp2);
    }
    // For a supply of 290 K, a return of 300 K and 1 m³/s this is -10 * 1208.4 = -12084 W, the
    // heat removed.
    data.shellPower = (data.supplyTemp - data.returnTemp) * F * kAirDensity * kAirHeatCapacity;
    data.thermostatTemp = ThermostaticControl ? ThermostatTemp : 0.0;
    return data;
}

// Relies on the shell being child 0 of the object; with any other first child the colour goes to
// the wrong part or nowhere.
void CCoolMdlLayout::PaintUntexturedFaces(CParametricObj* object) const
{
    if (!object || object->GetChildCount() < 1)
        return;
    CCompObj* shell = object->GetChild(0)->AsCompObj();
    auto* look = shell ? dynamic_cast<CVisualPropsFaced*>(shell->GetVisualProps()) : nullptr;
    // A look textured as a whole keeps its texture on every face.
    if (!look || look->AsTextured())
        return;
    // IsFaceTextured is consulted only for a look that was per-face before painting began. The
    // answer is taken once, so colouring the first faces cannot change the test for the later
    // ones.
    const bool perFace = look->AsPerFace() != nullptr;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
            if (!perFace || !look->IsFaceTextured(axis, side))
                look->SetFaceColor(axis, side, Color);
}

// If the properties cannot be made or there is no object, this returns early and leaves id
// untouched, so the caller's old value stays.
void CCoolMdlLayout::CreateFlowSource(GUID& id, IModelDocument* document, CParametricObj* object,
                                      const CString& name, const TPoint3D& size,
                                      const TPoint3D& position, double volumeFlow,
                                      const Array<GUID>& linkedInlets, int turnAxis,
                                      int quarterTurns, std::uint32_t nodeFlags, double angle,
                                      double supplyTemp, double returnTemp, double risePer5K,
                                      double thermostatTemp)
{
    const ObjRefHolder<CModelProps> props(CreateModelProps(PROPS_FSR));
    auto* source = dynamic_cast<CProps_FSR*>(props.Get());
    if (!source || !object)
        return;
    // Applied before the setters below, so the opening's own values are written last.
    if (document)
        source->ApplyDocumentSettings(document);
    source->GetInlets() = linkedInlets;
    // The angle is in radians and tilts the direction in the yz plane: 0 would give (0, 0, 1), but
    // in that case the source keeps its default direction.
    if (std::fabs(angle) > 0.0)
        source->SetFlowDirection(TPoint3D{0.0, std::sin(angle), std::cos(angle)});
    if (volumeFlow < 0.0)
        source->SetSink(FLOW_SINK);
    // The sign is already expressed by the sink setting, so the rate is a magnitude: -0.5 m³/s
    // becomes a sink of 0.6 kg/s.
    source->SetMassFlowRate(std::fabs(volumeFlow) * kAirDensity);
    if (supplyTemp > 0.0)
    {
        source->SetSupplyAirTemperature(supplyTemp);
        source->SetReturnAirTemperature(returnTemp);
        // Converts the rise per 5 K into a rise per 1 K: 3 becomes 0.6.
        source->SetSlope(risePer5K * 0.2);
        if (thermostatTemp > 0.0)
            source->SetThermostatTemperature(thermostatTemp);
    }
    source->SetTurbulence(kFlowSourceTurbulence);
    const ObjRefHolder<CCompObj> part = CreateComponentWithProps(source, GEOM_RECT, false);
    id = CreateNewGuid();
    part->SetGuid(id);
    part->SetSize(size);
    part->SetName(name);
    CTransform placement;
    placement.SetTranslation(position);
    if (turnAxis != -1)
        placement.RotateQuarterTurns(turnAxis, quarterTurns);
    part->SetTransform(placement);
    if (nodeFlags != 0)
        part->ModifyFlags(nodeFlags, 0);
    object->AddGeneratedChild(part.Get());
}
