// The solver lines of the property sets: per kind, the keys in the order the solver reads
// them. Temperatures of time tables go relative to the ambient temperature; time tables are
// written as their constant in steady runs (see CSolverTableWriterImpl.h).
#include "model/props/CModelProps.h"

#include "model/IModelDocument.h"
#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CProps_CTR.h"
#include "model/props/CProps_EFN.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PCM.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PPR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_RGN.h"
#include "model/props/CProps_RNT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_TEC.h"
#include "model/props/CSolverTableWriterImpl.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"
#include "model/props/TSolverElement.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodePaths.h"
#include "model/tree/NodeTree.h"

#include "platform/CStdioFile.h"

#include <algorithm>

namespace
{
// Writes the solver input lines that describe one component, with one WriteSolverInput per kind.
// Each is mostly a fixed run of write calls whose order is part of the format, so lines must not
// be moved, and a branch without data usually still writes a placeholder. The helpers at the top
// hold the blocks that several kinds share: plates, bound probes, flow directions and planar
// resistances. They take the file, the element and the document as arguments and keep no state
// between calls.
constexpr const char* kAxisSuffix[3] = {"X", "Y", "Z"};

/// Solid types 0, 1, 2 as the solver numbers them (1, 2, 3); -1 for any other.
int SolverSolidType(int type)
{
    return type >= 0 && type <= 2 ? type + 1 : -1;
}

/// The second turbulence value under the document's turbulence model 1, else the first.
double TurbulenceChoice(const IModelDocument* document, double first, double second)
{
    const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr;
    // A missing document and a document without settings are treated alike: both give the first
    // value.
    return settings && settings->GetTurbulenceModel() == 1 ? second : first;
}

/// "key_X", "key_Y" or "key_Z" for the axis.
CString AxisKey(const char* stem, int axis)
{
    // The stem brings its own separator: "lam_PLATE_" with axis 1 becomes "lam_PLATE_Y", and
    // "MSRC.FlowDir." becomes "MSRC.FlowDir.Y". The axis indexes the suffix array directly and
    // must be 0 to 2.
    return FormatString("%s%s", stem, kAxisSuffix[axis]);
}

/// The plate lines of a plate, a contact resistance and a plate inside a porous volume.
struct TPlateLines
{
    // The same -1 that SolverSolidType gives for a type it does not know.
    int type = -1;
    double thickness = 0.0;
    /// Conductivities along the model axes.
    double conductivity[3] = {};
    // Index 0 is the minus side and index 1 the plus side, here and for the emissivity; they are
    // written under the keys numbered 1 and 2.
    double roughness[2] = {};
    double emissivity[2] = {};
    double coolingResistance = 0.0;
};

// Writes all plate lines except the temperature. A caller must follow it at once with a table or a
// single point under kPlateTemperatureKeys, as the three callers below do, or the plate's record
// ends short.
void WritePlateLines(CStdioFile& file, const TPlateLines& plate, const TSolverElement* element)
{
    const int normal = GetSolverNormalAxis(element);
    int plane[2];
    GetSolverPlaneAxes(normal, plane);
    WriteSolverIntLine(file, plate.type, "type_PLATE");
    WriteSolverFlagLine(file, false, "disk_PLATE");
    WriteSolverRealLine(file, plate.thickness, "h_PLATE");
    // The conductivity through the plate goes under the key without an axis, the two in its plane
    // under keys that name theirs. For a normal axis of 2, conductivity[2] is written as
    // "lam_PLATE"; the other two follow in the order GetSolverPlaneAxes gave.
    WriteSolverRealLine(file, plate.conductivity[normal], "lam_PLATE");
    for (const int axis : plane)
        WriteSolverRealLine(file, plate.conductivity[axis],
                            AxisKey("lam_PLATE_", axis).GetString());
    WriteSolverRealLine(file, plate.roughness[0], "rgh1_PLATE");
    WriteSolverRealLine(file, plate.roughness[1], "rgh2_PLATE");
    WriteSolverRealLine(file, plate.emissivity[0], "emiss1_PLATE");
    WriteSolverRealLine(file, plate.emissivity[1], "emiss2_PLATE");
    WriteSolverRealLine(file, plate.coolingResistance, "hRes_PLATE");
}

constexpr TSolverTableKeys kPlateTemperatureKeys = {"PLT.Temperature.numPoints",
                                                    "PLT.Temperature.Time", "PLT.Temperature.T"};

/// The probe lines of one node a value is bound to: a gauge by its path, any other component
/// by its probe index (-1 when the path names none).
void WriteProbeBlock(CStdioFile& file, const CString& path, IModelDocument* document)
{
    CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    // An empty path or a document without a model root leaves the node null. The cast below passes
    // null on, so these cases share the branch of a node that is not a component.
    CObjBase* node = root && !path.IsEmpty() ? FindBoundNodeByPath(*root, path) : nullptr;
    const auto* component = dynamic_cast<const CCompObj*>(node);
    if (!component)
    {
        // Unbound is written as probe type 1 with index -1, so a block holds two entries whether
        // or not something is bound.
        WriteSolverIntLine(file, 1, "Probe_Type");
        WriteSolverIntLine(file, -1, "Probe_Ind");
        return;
    }
    const CModelProps* props = component->GetProps();
    if (props && props->GetTypeCode() == PROPS_GAU)
    {
        // A gauge is type 2 and is named by its path line, which takes the place of the index
        // line.
        WriteSolverIntLine(file, 2, "Probe_Type");
        WriteSolverTextLine(file, path.GetString());
        return;
    }
    WriteSolverIntLine(file, 1, "Probe_Type");
    // The document cannot be null here, because the component was found through its model root.
    WriteSolverIntLine(file, document->GetProbeIndex(path), "Probe_Ind");
}

/// Depth first from `node`, the node before its children: the first with that identifier.
const CNodeObj* FindNodeById(const CNodeObj* node, const GUID& id)
{
    if (!node)
        return nullptr;
    // The node itself is tested before its children, so with a duplicate identifier the one
    // nearest the start of the tree wins.
    if (node->GetGuid() == id)
        return node;
    const auto* group = dynamic_cast<const CGroupObj*>(node);
    // For a node that is not a group the cast gives null and the loop does not run. The recursion
    // is as deep as the tree.
    for (int i = 0; group && i < group->GetChildCount(); ++i)
        if (const CNodeObj* found = FindNodeById(group->GetChild(i), id))
            return found;
    return nullptr;
}

void WriteProbeBlocks(CStdioFile& file, const CDependentPropObjImpl& value,
                      IModelDocument* document)
{
    // Two blocks are written for each value, even when one node or none is bound, because the
    // lines that follow depend on a fixed number of lines before them.
    for (int index = 0; index < 2; ++index)
    {
        // The path within the document being written, whichever document is active.
        CString path;
        const CObjBase* node = value.GetBoundNode(index);
        // Without a bound node or a document the path stays empty, which WriteProbeBlock turns
        // into the unbound block.
        if (node && document)
            GetBoundNodePath(*document, *node, path);
        WriteProbeBlock(file, path, document);
    }
}
/// The lines of a flow direction: its component along the element's normal axis, then those
/// along the two plane axes under their per-axis keys.
void WriteDirectionLines(CStdioFile& file, const TPoint3D& direction, const char* normalKey,
                         const char* axisStem, const TSolverElement* element)
{
    // Put into an array so that the axis numbers from the two solver helpers can select a
    // component. A direction of (0, 0, 1) on an element with normal axis 2 gives 1 under the
    // normal key and 0 under both plane keys.
    const double components[3] = {direction.x, direction.y, direction.z};
    const int normal = GetSolverNormalAxis(element);
    int plane[2];
    GetSolverPlaneAxes(normal, plane);
    WriteSolverRealLine(file, components[normal], normalKey);
    for (const int axis : plane)
        WriteSolverRealLine(file, components[axis], AxisKey(axisStem, axis).GetString());
}

/// The table of pressure drop over approach velocity: the single point (dP, velocity), or for
/// a custom filter given by its flow rate that rate (or its curve over the pressure drop)
/// divided by the flow area.
void WriteVelocityTable(CStdioFile& file, const TSolverTableKeys& keys, bool customFilter,
                        int customInput, const CDependentPropImpl& customFlowRate, double dP,
                        double velocity, double flowArea)
{
    // Input 1 means a given velocity and pressure drop. Input 0 asks for the flow-rate curve and
    // falls back to that same point while no curve is in force. Other inputs go on to the flow
    // rate below, as do curves.
    if (!customFilter || customInput == 1 ||
        (customInput == 0 && !customFlowRate.GetTableInForce()))
    {
        WriteSolverSinglePoint(file, keys, dP, velocity);
        return;
    }
    // Dividing by the area turns a volume flow into an approach velocity: 0.02 through an area of
    // 0.04 becomes 0.5. An area of 0 or less gives a factor of 1, so the rate is written undivided
    // rather than as infinity.
    const double toVelocity = flowArea > 0.0 ? 1.0 / flowArea : 1.0;
    // The curve runs over the pressure drop, not over time, so it is passed with false and stays a
    // table in steady runs too. The factor applies to the flow rates.
    if (customFlowRate.GetTableInForce())
        WriteSolverTable(file, keys, customFlowRate, false, 0.0, toVelocity);
    else
        WriteSolverSinglePoint(file, keys, 0.0, customFlowRate.GetIndependentValue() * toVelocity);
}

/// The keys that differ between the two planar resistances.
struct TResistanceKeys
{
    // The key for the free area ratio, "kappa_VENT" or "kappa_PERF"; the lines between it and the
    // velocity table have the same keys for both kinds.
    const char* kappa;
    TSolverTableKeys velocity;
};

/// The resistance lines of a vent or a planar porous resistance: the free area ratio, the
/// type, the loss pair and the table of pressure drop over approach velocity.
void WriteResistanceLines(CStdioFile& file, const TPlanarResistanceValues& values,
                          const TResistanceKeys& keys, const TSolverElement* element,
                          IModelDocument* document)
{
    const CCompObj* component = element ? element->component : nullptr;
    // Without a component the size counts as 1 by 1, so the flow area is 1 and a flow rate is
    // written as a velocity of the same number.
    const TPoint3D size = component ? component->GetSize() : TPoint3D{1.0, 1.0, 1.0};
    // The starting values of kappa, cFlt and kFlt are what a type outside the list writes; the
    // default branch changes only the table point. Each known type overwrites those it needs.
    double kappa = 0.5;
    double cFlt = 0.0;
    double kFlt = 0.5;
    double dP = 0.0;
    double velocity = 0.0;
    switch (values.type)
    {
    case RESISTANCE_LIBRARY_FILTER:
        kappa = values.libOpenRatio;
        // Both filter types set the loss pair to 0, so that the resistance comes from the velocity
        // table alone.
        kFlt = 0.0;
        dP = values.libPressureDrop;
        velocity = values.libVelocity;
        break;
    case RESISTANCE_CUSTOM_FILTER:
        kappa = values.customOpenRatio;
        kFlt = 0.0;
        dP = values.customPressureDrop;
        velocity = values.customVelocity;
        break;
    case RESISTANCE_PERFORATED_PLATE:
        kappa = values.plateOpenRatio;
        // When no coefficient can be computed, for instance with a zero thickness or open ratio, 0
        // is written whatever the failed call left in cFlt, which keeps inf and NaN out of the
        // file.
        if (!values.GetPlateLossCoefficient(document, cFlt))
            cFlt = 0.0;
        // In the coefficients case this value is the permeability. One this large makes a viscous
        // term that divides by it vanish, which leaves the loss to cFlt.
        kFlt = 1e20;
        break;
    case RESISTANCE_GRILLE:
        kappa = 0.0;
        if (!values.GetOpenAreaRatio(document, kappa))
            kappa = 0.0;
        // The grille needs the component's x size as the length of one gap between slats, which
        // the property set does not hold itself.
        if (!values.GetGrilleLossCoefficient(document, size.x, cFlt))
            cFlt = 0.0;
        kFlt = 1e20;
        break;
    case RESISTANCE_COEFFICIENTS:
        kappa = values.expertOpenRatio;
        cFlt = values.inertialResistance;
        kFlt = values.permeability;
        break;
    default:
        dP = velocity = 0.5;
        break;
    }
    WriteSolverRealLine(file, kappa, keys.kappa);
    WriteSolverIntLine(file, values.type, "type");
    WriteSolverRealLine(file, cFlt, "cFlt_PERF");
    WriteSolverRealLine(file, kFlt, "kFlt_PERF");
    // The custom flow rate is spread over the x by y size of the component. The arguments dP and
    // velocity are 0 for a plate, a grille and given coefficients, so their table is the single
    // point (0, 0).
    WriteVelocityTable(file, keys.velocity, values.type == RESISTANCE_CUSTOM_FILTER,
                       values.customInput, values.customFlowRate, dP, velocity, size.x * size.y);
}
} // namespace

// Writes a solid block. The three material tables are functions of temperature and are passed with
// false, so that a steady run keeps them; only the block's own temperature can shrink to a
// constant there.
void CProps_SBL::WriteSolverInput(CStdioFile& file, const TSolverElement* /*element*/,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const double ambient = GetSolverAmbientOffset(document);
    WriteSolverIntLine(file, SolverSolidType(GetType()), "type_SOLID");
    for (int axis = 0; axis < 3; ++axis)
        WriteSolverRealLine(file, GetConductivity(axis), AxisKey("lam_SOLID_", axis).GetString());
    // Tells the solver which conductivity counts. The axis values above and the table below are
    // both written in either case, so the flag is what separates them.
    WriteSolverFlagLine(file, GetConductivityTable().GetTableInForce() != nullptr, "SBL.useTable");
    WriteSolverTable(file, {"SBL.lam.numPoints", "SBL.lam.Temperature", "SBL.lam.Value"},
                     GetConductivityTable(), false);
    WriteSolverTable(file, {"SBL.rho.numPoints", "SBL.rho.Temperature", "SBL.rho.Value"},
                     GetDensity(), false);
    WriteSolverTable(file, {"SBL.C.numPoints", "SBL.C.Temperature", "SBL.C.Value"},
                     GetHeatCapacity(), false);
    WriteSolverRealLine(file, GetEmissivity(), "emiss_SOLID");
    WriteSolverRealLine(file, GetCoolingResistance(), "hRes_SOLID");
    // Written relative to the ambient offset: a coolant at 300 with an offset of 293.15 becomes
    // 6.85. The block's temperature below gets the same shift through the table writer.
    WriteSolverRealLine(file, GetCoolantTemperature() - ambient, "thLiq_SOLID");
    WriteSolverRealLine(file, GetCoolantFlowRate(), "flowRate_SOLID");
    const TSolverTableKeys temperatureKeys = {"SBL.Temperature.numPoints", "SBL.Temperature.Time",
                                              "SBL.Temperature.T"};
    const bool steady = IsSolverSteadyConstant(document);
    // A block held at a temperature gives that temperature; any other block the one it
    // starts from, its only temperature of its own.
    if (GetType() == SOLID_FIXED_TEMPERATURE)
        WriteSolverTable(file, temperatureKeys, GetFixedTemperature(), steady, ambient);
    else
        WriteSolverTable(file, temperatureKeys, CDependentPropImpl(GetInitialTemperature()), steady,
                         ambient);
    WriteSolverIntLine(file, GetResistorType(), "type_RESISTOR");
    WriteSolverIntLine(file, GetResistorOrientation(), "orient_RESISTOR");
    WriteSolverRealLine(file, GetResistanceJB(), "rjb_RESISTOR");
    WriteSolverRealLine(file, GetResistanceJC(), "rjc_RESISTOR");
    WriteSolverRealLine(file, GetResistanceJS(), "rjs_RESISTOR");
}

void CProps_HSx::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const bool transient = document && document->IsTransient();
    // A source over time needs a transient run as well. In a steady run the same set is written as
    // type 1 with the constant of the temperature power and no table points.
    const bool timePower = transient && GetMode() == HEAT_SOURCE_TIME;
    const CDependentPropObjImpl& temperaturePower = GetTemperaturePower();
    // Type 1 is a constant power and stays in force when nothing below matches, for example a
    // temperature mode whose table is not in force.
    int type = 1;
    if (GetMode() == HEAT_SOURCE_JOULE)
        type = 6;
    else if (timePower)
        type = 5;
    else if (GetMode() == HEAT_SOURCE_TEMPERATURE && temperaturePower.IsDependent())
    {
        // The argument mode picks between the two temperature-driven types: 1 gives type 3 and 0
        // gives type 4. Another mode leaves the constant type 1.
        if (temperaturePower.GetArgumentMode() == 1)
            type = 3;
        else if (temperaturePower.GetArgumentMode() == 0)
            type = 4;
    }
    WriteSolverIntLine(file, type, "Type_HSRC");
    WriteSolverRealLine(file,
                        timePower ? GetTimePower().GetIndependentValue()
                                  : temperaturePower.GetIndependentValue(),
                        "Const_Power");
    WriteSolverRealLine(file, temperaturePower.GetConstC(), "Const_C");
    // The probe blocks are written for every source, bound or not, so the lines after them keep
    // their place.
    WriteProbeBlocks(file, temperaturePower, document);
    // One of three forms closes the power part: the time table, the temperature table, or a bare
    // count of 0. The time table is passed with false because timePower is set only in a transient
    // run, where the curve is wanted.
    if (timePower)
        WriteSolverTable(file, {"HSRC.power.numPoints", "HSRC.power.time", "HSRC.power.value"},
                         GetTimePower(), false);
    else if (GetMode() == HEAT_SOURCE_TEMPERATURE)
        WriteSolverTable(file,
                         {"HSRC.power.numPoints", "HSRC.power.temperature", "HSRC.power.value"},
                         temperaturePower, false);
    else
        WriteSolverIntLine(file, 0, "HSRC.power.numPoints");
    // The electrical values from here on are written in every mode, although only type 6 is chosen
    // for the Joule mode.
    WriteSolverRealLine(file, GetCurrent(), "Current");
    // Axes are counted from 0 in the program and from 1 in the file, so a current along global
    // axis 2 is written as 3. The set holds the direction in the component's own axes, hence the
    // conversion.
    WriteSolverIntLine(file, 1 + GetSolverGlobalAxis(element, document, GetCurrentDirection()),
                       "CurrDir");
    WriteSolverRealLine(file, GetResistivity(), "Resistivity");
    WriteSolverRealLine(file, GetTemperatureCoefficient(), "Coeff");
    WriteSolverRealLine(file, GetReferenceTemperature(), "Tref");
    WriteSolverRealLine(file, GetTemperatureLow(), "Tbeg");
    WriteSolverRealLine(file, GetTemperatureHigh(), "Tend");
}

void CProps_PLT::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    // The set's values are gathered per model axis and per side here; WritePlateLines then sorts
    // the conductivities by the element's normal axis.
    TPlateLines plate;
    plate.type = SolverSolidType(GetType());
    plate.thickness = GetThickness();
    for (int axis = 0; axis < 3; ++axis)
        plate.conductivity[axis] = GetConductivity(axis);
    plate.roughness[0] = GetRoughnessMinus();
    plate.roughness[1] = GetRoughnessPlus();
    plate.emissivity[0] = GetEmissivityMinus();
    plate.emissivity[1] = GetEmissivityPlus();
    plate.coolingResistance = GetCoolingResistance();
    WritePlateLines(file, plate, element);
    // The temperature goes out for each plate type, not only the fixed one, since the solver's
    // plate record ends with it. It is shifted by the ambient offset, and a table over time
    // becomes its constant in a steady run.
    WriteSolverTable(file, kPlateTemperatureKeys, GetFixedTemperature(),
                     IsSolverSteadyConstant(document), GetSolverAmbientOffset(document));
}

void CProps_CTR::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    TPlateLines plate;
    // A contact resistance is written as a conducting plate, so the solver needs no record of its
    // own for it; the porous plate below uses the same number for its conducting type.
    plate.type = 2;
    plate.thickness = GetThickness();
    // The effective conductivity depends on the element's box and its normal axis. Without an
    // element an empty box is passed.
    const double conductivity = GetEffectiveConductivity(
        document, element ? element->box : TBox3D(), GetSolverNormalAxis(element));
    // One number stands for the whole contact, so it is used through the plate and in its plane.
    for (double& value : plate.conductivity)
        value = conductivity;
    // Roughness, emissivity and cooling resistance are fixed numbers here because the set's own
    // values do not enter them; they fill the lines that every plate record has.
    plate.roughness[0] = plate.roughness[1] = 0.001;
    plate.emissivity[0] = plate.emissivity[1] = 0.9;
    plate.coolingResistance = 0.05;
    WritePlateLines(file, plate, element);
    // The point is 293.15 less the ambient offset, in the same relative form as the other plate
    // temperatures: an offset of 293.15 writes 0, one of 303.15 writes -10.
    WriteSolverSinglePoint(file, kPlateTemperatureKeys, 0.0,
                           293.15 - GetSolverAmbientOffset(document));
}

void CProps_EWP::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const TValues& values = Values();
    // Indexed by the heat mode, so the order must follow the mode's values. Modes 1 and 3 share
    // wall type 2, and a mode outside 0 to 3 is written as -1 without touching the array.
    static constexpr int kSolverWallType[4] = {1, 2, 3, 2};
    const bool knownType = values.m_nHeatMode >= 0 && values.m_nHeatMode <= 3;
    WriteSolverIntLine(file, knownType ? kSolverWallType[values.m_nHeatMode] : -1, "type_WALL");
    WriteSolverRealLine(file, values.m_dEmissivity, "emiss_WALL");
    WriteSolverFlagLine(file, values.m_bRadiateToAmbient != 0, "radToAmb_WALL");
    const bool steady = IsSolverSteadyConstant(document);
    const double ambient = GetSolverAmbientOffset(document);
    const TSolverTableKeys heatFluxKeys = {"EWP.HeatFlux.numPoints", "EWP.HeatFlux.Time",
                                           "EWP.HeatFlux.q"};
    switch (values.m_nHeatMode)
    {
    case TYPE_FIXED_TEMPERATURE:
        WriteSolverTable(file,
                         {"EWP.Temperature.numPoints", "EWP.Temperature.Time", "EWP.Temperature.T"},
                         values.m_temperature, steady, ambient);
        break;
    case TYPE_HEAT_FLUX:
        // The factor of -1 turns the sign around: a flux of 100 in the set is written as -100. The
        // total power below uses the same sign.
        WriteSolverTable(file, heatFluxKeys, values.m_heatFlux, steady, 0.0, -1.0);
        break;
    case TYPE_HEAT_TRANSFER:
    {
        // Outside air that follows the document is at the document's ambient temperature.
        const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr;
        // The document's temperature is used only when the set asks for it and settings exist;
        // otherwise the set's own value, with its table, is written.
        const CDependentPropImpl outside = values.m_bGlobalAmbient && settings
                                               ? CDependentPropImpl(settings->GetTemperature())
                                               : values.m_ambTemperature;
        WriteSolverTable(
            file,
            {"EWP.AmbTemperature.numPoints", "EWP.AmbTemperature.Time", "EWP.AmbTemperature.T"},
            outside, steady, ambient);
        break;
    }
    case TYPE_HEAT_POWER:
    {
        // The patch is flat: its area is the product of the extents that are not 0.
        double area = 1.0;
        // Skipping the zero extents picks out the two sides of the patch whichever way it faces:
        // 0.2 by 0.5 by 0 gives 0.1, so a power of 50 is written as a flux of -500. Without an
        // element the area stays 1.
        if (element)
        {
            const TPoint3D size = element->box.GetSize();
            for (const double extent : {size.x, size.y, size.z})
                if (extent != 0.0)
                    area *= extent;
        }
        WriteSolverTable(file, heatFluxKeys, values.m_power, steady, 0.0, -1.0 / area);
        break;
    }
    default:
        break;
    }
    // The heat transfer coefficient follows for every heat mode. The flag says whether its table
    // runs over time or over temperature, and only the time table may become a constant in a
    // steady run.
    WriteSolverIntLine(file, values.m_bHtcTransient, "HTC_dep_WALL");
    if (values.m_bHtcTransient != 0)
        WriteSolverTable(file, {"EWP.HTCoef.numPoints", "EWP.HTCoef.Time", "EWP.HTCoef.Value"},
                         values.m_htcTransient, steady);
    else
        WriteSolverTable(file,
                         {"EWP.HTCoef.numPoints", "EWP.HTCoef.Temperature", "EWP.HTCoef.Value"},
                         values.m_htcTCurve, false);
}

void CProps_EOP::WriteSolverInput(CStdioFile& file, const TSolverElement* /*element*/,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const TValues& values = Values();
    const bool steady = IsSolverSteadyConstant(document);
    WriteSolverRealLine(
        file, TurbulenceChoice(document, values.m_dTurbViscosity, values.m_dTurbIntensity),
        "turbOut_OPEN");
    WriteSolverRealLine(file, values.m_dEmissivity, "emissivity_OPEN");
    WriteSolverRealLine(file, values.m_dSkyTemperature, "skyT_OPEN");
    // The sense is reversed between the set and the file: the set's flag makes the sky follow the
    // ambient temperature, the file's flag asks for the sky temperature written above.
    WriteSolverFlagLine(file, values.m_bSkyTFromAmbient == 0, "Use_skyT");
    WriteSolverTable(
        file, {"EOP.GaugePressure.numPoints", "EOP.GaugePressure.Time", "EOP.GaugePressure.P"},
        values.m_gaugePressure, steady);
    WriteSolverTable(
        file, {"EOP.AmbTemperature.numPoints", "EOP.AmbTemperature.Time", "EOP.AmbTemperature.T"},
        values.m_ambTemperature, steady);
}

void CProps_FSR::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    // Whatever is not a plain source counts as an outlet, so a new value of the sink setting would
    // be written as one.
    const bool outlet = GetSink() != FLOW_SOURCE;
    // The set holds the amount and the sign tells the direction: an outlet of 0.02 is written as
    // -0.02, a source as 0.02.
    WriteSolverRealLine(file, outlet ? -GetMassFlowRate() : GetMassFlowRate(), "MSRC.MassFlowRate");
    WriteDirectionLines(file, GetFlowDirection(), "MSRC.FlowDir.Norm", "MSRC.FlowDir.", element);
    WriteSolverRealLine(file, TurbulenceChoice(document, GetTurbulence(), GetTurbulenceModel1()),
                        "MSRC.Turbulence");
    const TSolverTableKeys ambientKeys = {"MSRC.AmbTemperature.numPoints",
                                          "MSRC.AmbTemperature.Time", "MSRC.AmbTemperature.T"};
    // Air leaving the model brings no outside temperature with it, so an outlet writes the single
    // point (0, 0) under the same keys to keep the record's shape.
    if (outlet)
        WriteSolverSinglePoint(file, ambientKeys, 0.0, 0.0);
    else
        WriteSolverTable(file, ambientKeys, GetAmbientTemperature(),
                         IsSolverSteadyConstant(document));
    // One path line per counted inlet, so that the lines after them stay where the solver
    // looks for them: an inlet that cannot be found (a zero or unknown id) gets an empty line.
    const Array<GUID>& inlets = GetInlets();
    WriteSolverIntLine(file, inlets.GetCount(), "MSRC.NumberInlet");
    // The root serves both as the start of the search and as the base of the written paths.
    // Without it the counted inlets are still written, each as an empty line.
    CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    for (int i = 0; i < inlets.GetCount(); ++i)
    {
        // A zero identifier is not searched for at all, so it can never match a node that happens
        // to carry one. Each other inlet costs a walk through the tree.
        const CNodeObj* inlet =
            root && inlets[i] != GUID{} ? FindNodeById(root, inlets[i]) : nullptr;
        WriteSolverTextLine(file, inlet ? GetNodePath(inlet, root, false).GetString() : "");
    }
    WriteSolverRealLine(file, GetReturnAirTemperature(), "MSRC.ReturnAirTemperature");
    WriteSolverRealLine(file, GetSupplyAirTemperature(), "MSRC.SupplyAirTemperature");
    WriteSolverRealLine(file, GetSlope(), "MSRC.Slope");
    WriteSolverRealLine(file, GetThermostatTemperature(), "MSRC.ThermControlT");
}

void CProps_TEC::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    WriteSolverIntLine(file, SolverSolidType(GetDriveType()), "type");
    // Local axis 1 of the component, expressed as a signed model axis, so that a rotated or
    // mirrored component still names the right cold side.
    WriteSolverIntLine(file, GetSolverSignedGlobalAxis(element, document, 1), "coldSide");
    WriteSolverRealLine(file, GetColdSideTemperature(), "thDesired");
    WriteSolverRealLine(file, GetCurrent(), "Current");
    WriteSolverRealLine(file, GetVoltage(), "Voltage");
    // The three tables of this kind run over temperature and keep their points in steady runs,
    // which is what the false says here and further down.
    WriteSolverTable(
        file, {"TEC.lamCouples.numPoints", "TEC.lamCouples.Temperature", "TEC.lamCouples.Value"},
        GetCouplesConductivity(), false);
    WriteSolverRealLine(file, GetCouplesDensity(), "rhoC");
    WriteSolverRealLine(file, GetCouplesHeatCapacity(), "capacityC");
    WriteSolverRealLine(file, GetMaxCurrent(), "maxCurrent");
    WriteSolverRealLine(file, GetGFactor(), "GFactor");
    WriteSolverIntLine(file, GetCouplesCount(), "nCouples");
    WriteSolverRealLine(file, GetEmissivity(), "emiss");
    WriteSolverTable(
        file, {"TEC.resistivity.numPoints", "TEC.resistivity.Temperature", "TEC.resistivity.Value"},
        GetResistivity(), false);
    WriteSolverTable(file,
                     {"TEC.Seebeck.numPoints", "TEC.Seebeck.Temperature", "TEC.Seebeck.Value"},
                     GetSeebeck(), false);
}

void CProps_RGN::WriteSolverInput(CStdioFile& file, const TSolverElement* /*element*/,
                                  IModelDocument* /*document*/, CSolverGrid* /*grid*/) const
{
    // Fluid types 0, 1 and 2 are numbered 2, 3 and 1 in the file, so the shift by one used for
    // solids does not work here. A type outside that range is written as -1.
    static constexpr int kSolverRegionType[3] = {2, 3, 1};
    const int type = GetFluidType();
    WriteSolverIntLine(file, type >= 0 && type <= 2 ? kSolverRegionType[type] : -1, "type_REGION");
    WriteSolverTable(file, {"rho_REGION.numPoints", "rho_REGION.Temperature", "rho_REGION.Value"},
                     GetDensity(), false);
    WriteSolverRealLine(file, GetHeatCapacity(), "C_REGION");
    WriteSolverTable(file, {"mu_REGION.numPoints", "mu_REGION.Temperature", "mu_REGION.Value"},
                     GetDynamicViscosity(), false);
    WriteSolverRealLine(file, GetConductivity(), "lam_REGION");
    WriteSolverRealLine(file, GetMolecularMass(), "Mm_GAS_REGION");
    // Written as the opposite of the set's value: the flag is on when GetMonatomic is 0.
    WriteSolverFlagLine(file, GetMonatomic() == 0, "Euken_GAS_REGION");
    WriteSolverRealLine(file, GetCollisionDiameter(), "Sigma_GAS_REGION");
    WriteSolverRealLine(file, GetCharacteristicEnergy(), "EpsilonK_GAS_REGION");
    WriteSolverRealLine(file, GetRelativeHumidity(), "RelHum_GAS_REGION");
    WriteSolverRealLine(file, GetGasHeatCapacity(), "HeatCapacity_REGION");
    WriteSolverRealLine(file, GetInitialTemperature(), "InitT_REGION");
}

void CProps_RNT::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    WriteSolverIntLine(file, 1, "Model Type");
    // Local axis 2 as a signed model axis, so the network follows the component when it is
    // rotated.
    WriteSolverIntLine(file, GetSolverSignedGlobalAxis(element, document, 2), "Dir");
    WriteSolverTable(file, {"DELPHI.power.numPoints", "DELPHI.power.time", "DELPHI.power.value"},
                     GetPower(), false);
    const Array<TResistorRecord>& resistors = GetResistors();
    // The count must come before the rows and match them, since the loop writes exactly one row
    // per record.
    WriteSolverIntLine(file, resistors.GetCount(), "Number of Resistors");
    // Each row has two right-aligned columns of 8 and one of 23 characters, so a resistance of 0.5
    // ends in 5.000000000E-01. A node number of eight or more digits would leave no space before
    // it.
    for (int i = 0; i < resistors.GetCount(); ++i)
        file.WriteString(FormatString("%8d%8d%23.9E\n", resistors[i].nodeA, resistors[i].nodeB,
                                      resistors[i].resistance)
                             .GetString());
}

void CProps_PCM::WriteSolverInput(CStdioFile& file, const TSolverElement* /*element*/,
                                  IModelDocument* /*document*/, CSolverGrid* /*grid*/) const
{
    // The solver divides by the melting range: a narrower one is written as this.
    constexpr double kMinMeltingRange = 0.01;
    WriteSolverTable(file, {"PCM.lam.numPoints", "PCM.lam.Temperature", "PCM.lam.Value"},
                     GetConductivity(), false);
    WriteSolverTable(file, {"PCM.rho.numPoints", "PCM.rho.Temperature", "PCM.rho.Value"},
                     GetDensity(), false);
    WriteSolverTable(file, {"PCM.C.numPoints", "PCM.C.Temperature", "PCM.C.Value"},
                     GetHeatCapacity(), false);
    WriteSolverRealLine(file, GetInitialTemperature(), "TInit_PCM");
    WriteSolverRealLine(file, GetMeltingTemperature(), "TMelting_PCM");
    // A melting range of 0 is written as 0.01, while a range of 2 stays 2. Just the written value
    // is raised; the set keeps its own.
    WriteSolverRealLine(file, std::max(GetMeltingRange(), kMinMeltingRange), "TMeltRange_PCM");
    WriteSolverRealLine(file, GetLatentHeat(), "LatentHeat_PCM");
    WriteSolverRealLine(file, GetEmissivity(), "emiss_PCM");
}

void CProps_FANx::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                   IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const TValues& values = Values();
    // The flow input is decided first: a restart is type 7, and any input other than a rate or a
    // restart stays at type 1, the plain velocity. Only a rate goes on to the flow type, which
    // yields 2 to 6.
    int type = 1;
    if (values.m_nFlowSpec != FLOW_INPUT_RATE)
        type = values.m_nFlowSpec == FLOW_INPUT_RESTART ? 7 : 1;
    else if (values.m_nFlowType == FLOW_SPEC_CONSTANT)
        type = 2;
    else if (values.m_nFlowType == FLOW_SPEC_CURVE)
        type = 3;
    else if (values.m_nFlowType == FLOW_SPEC_TEMPERATURE)
    {
        // Argument mode 1 gives type 4 and mode 0 gives type 5; another mode falls back to type 1,
        // and then no curve is written either.
        const int argumentMode = values.m_flowT.GetArgumentMode();
        type = argumentMode == 1 ? 4 : argumentMode == 0 ? 5 : 1;
    }
    else if (values.m_nFlowType == FLOW_SPEC_TIME)
        type = 6;
    WriteSolverFlagLine(file, values.m_bFailed != 0, "FailedFan");
    WriteSolverIntLine(file, type, "Type_FAN");
    WriteSolverRealLine(file, values.m_dVelocity, "Velocity_FAN");
    // The constant flow rate comes from the pressure-drop value whatever the type, so types
    // without a constant rate carry it along unused by their curve.
    WriteSolverRealLine(file, values.m_flowDp.GetIndependentValue(), "FlowRate_FAN");
    WriteSolverRealLine(file, values.m_flowT.GetConstC(), "ConstT1_FAN");
    WriteProbeBlocks(file, values.m_flowT, document);
    // The switch runs on the solver type worked out above, not on the set's own settings, so the
    // curve written cannot disagree with the type line. Types 4 and 5 share the temperature curve,
    // 6 and 7 the time curve, and the rest write a count of 0.
    switch (type)
    {
    case 3:
        WriteSolverTable(file, {"FAN.FlowRate.numPoints", "FAN.FlowRate.dP", "FAN.FlowRate.Q"},
                         values.m_flowDp, false);
        break;
    case 4:
    case 5:
        WriteSolverTable(file, {"FAN.FlowRate.numPoints", "FAN.FlowRate.T", "FAN.FlowRate.Q"},
                         values.m_flowT, false);
        break;
    case 6:
    case 7:
        WriteSolverTable(file, {"FAN.FlowRate.numPoints", "FAN.FlowRate.Time", "FAN.FlowRate.Q"},
                         values.m_flowTransient, false);
        break;
    default:
        WriteSolverIntLine(file, 0, "FAN.FlowRate.numPoints");
        break;
    }
    WriteSolverRealLine(file, 0.0, "turbOut_FAN");
    WriteSolverRealLine(
        file, TurbulenceChoice(document, values.m_dTurbViscosity, values.m_dTurbIntensity),
        "turb_FAN");
    // The slip factor is a percentage: an angular velocity of 300 with a factor of 90 is written
    // as 270.
    WriteSolverRealLine(file, values.m_dAngularVelocity * values.m_dSlipFactor / 100.0, "omega");
    WriteDirectionLines(file, values.m_flowDirection, "FlowDir_Norm", "FlowDir_", element);
    const TSolverTableKeys pressureKeys = {"FAN.GaugePressure.numPoints", "FAN.GaugePressure.Time",
                                           "FAN.GaugePressure.P"};
    const TSolverTableKeys ambientKeys = {"FAN.AmbTemperature.numPoints", "FAN.AmbTemperature.Time",
                                          "FAN.AmbTemperature.T"};
    // Both fan kinds share this writer, and only the enclosure fan has outside air. For another
    // fan the cast gives null and zero points fill the same keys, so the lines after them do not
    // move.
    if (const auto* enclosureFan = dynamic_cast<const CProps_EFN*>(this))
    {
        const bool steady = IsSolverSteadyConstant(document);
        WriteSolverTable(file, pressureKeys, enclosureFan->GetGaugePressure(), steady);
        WriteSolverTable(file, ambientKeys, enclosureFan->GetAmbientTemperature(), steady);
    }
    else
    {
        WriteSolverSinglePoint(file, pressureKeys, 0.0, 0.0);
        WriteSolverSinglePoint(file, ambientKeys, 0.0, 0.0);
    }
    WriteSolverIntLine(file, values.m_gauges.GetCount(), "nGauges_FAN");
    // The gauges are stored relative to the component's parent, so the parent's path is put in
    // front of each. The two parts are joined as they are, with no separator added, and each line
    // starts with a blank.
    const CString parentPath = GetSolverParentPath(element, document);
    for (int i = 0; i < values.m_gauges.GetCount(); ++i)
        file.WriteString(
            FormatString(" %s%s\n", parentPath.GetString(), values.m_gauges[i].GetString())
                .GetString());
}

void CProps_EVT::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const TValues& values = Values();
    WriteSolverRealLine(file, values.thickness, "h_VENT");
    WriteSolverRealLine(file, values.conductivity, "lam_VENT");
    // The vent and the planar porous resistance share these lines; only the free-area key and the
    // three table keys are passed in as their own.
    WriteResistanceLines(
        file, values,
        {"kappa_VENT", {"VENT.Velocity.numPoints", "VENT.Velocity.dP", "VENT.Velocity.V"}}, element,
        document);
    WriteSolverRealLine(file, values.emissivity, "emiss_VENT");
    WriteSolverRealLine(
        file, TurbulenceChoice(document, values.turbulence, values.turbulenceModel1), "turb_VENT");
    const bool steady = IsSolverSteadyConstant(document);
    // The gauge pressure and the outside temperature run over time, so both take the steady switch
    // and shrink to their constants in a steady run.
    WriteSolverTable(
        file, {"EVT.GaugePressure.numPoints", "EVT.GaugePressure.Time", "EVT.GaugePressure.P"},
        values.gaugePressure, steady);
    WriteSolverTable(
        file, {"EVT.AmbTemperature.numPoints", "EVT.AmbTemperature.Time", "EVT.AmbTemperature.T"},
        values.ambientTemperature, steady);
    WriteSolverFlagLine(file, values.failedFan != 0, "FailedFan_VENT");
}

void CProps_PPR::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const TValues& values = Values();
    WriteSolverRealLine(file, values.thickness, "h_PERF");
    WriteSolverRealLine(file, values.conductivity, "lam_PERF");
    // The same block as for the vent, under the PERF keys. This kind stands inside the enclosure,
    // so no turbulence, gauge pressure or outside temperature follows it.
    WriteResistanceLines(
        file, values,
        {"kappa_PERF", {"PERF.Velocity.numPoints", "PERF.Velocity.dP", "PERF.Velocity.V"}}, element,
        document);
    WriteSolverRealLine(file, values.emissivity, "emiss_PERF");
    WriteSolverFlagLine(file, values.filter != 0, "filtr_PERF");
    WriteSolverFlagLine(file, values.failedFan != 0, "FailedFan_PERF");
}

void CProps_PVR::WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    const TValues& values = Values();
    const double ambient = GetSolverAmbientOffset(document);
    // The pin-fin model decides the solver's type before the thermal type does.
    if (values.pinFinModel && values.pinFinKind)
        WriteSolverIntLine(file, 3, "type_POROUS");
    else if (values.pinFinModel)
        WriteSolverIntLine(file, 4, "type_POROUS");
    else if (values.thermalType == THERMAL_FIXED_TEMPERATURE ||
             values.thermalType == THERMAL_CONDUCTING)
        WriteSolverIntLine(file, values.thermalType + 1, "type_POROUS");
    WriteSolverRealLine(file, 1.0, "muc_POROUS");
    for (int axis = 0; axis < 3; ++axis)
        WriteSolverRealLine(file, values.conductivity[axis],
                            AxisKey("lam_POROUS_", axis).GetString());
    // The axis conductivities and the table are both in the file; this flag says that the table is
    // the one to use.
    WriteSolverFlagLine(file, values.conductivityTable.GetTableInForce() != nullptr,
                        "POROUS.useTable");
    WriteSolverTable(file, {"POROUS.lam.numPoints", "POROUS.lam.Temperature", "POROUS.lam.Value"},
                     values.conductivityTable, false);
    WriteSolverTable(file, {"POROUS.rho.numPoints", "POROUS.rho.Temperature", "POROUS.rho.Value"},
                     values.density, false);
    WriteSolverTable(file, {"POROUS.C.numPoints", "POROUS.C.Temperature", "POROUS.C.Value"},
                     values.heatCapacity, false);

    // The free-area line is written for these three types, each from its own field; the type line
    // below follows in any case.
    const int type = values.type;
    if (type == TYPE_LIBRARY_FILTER)
        WriteSolverRealLine(file, values.libOpenRatio, "kappa_POROUS");
    else if (type == TYPE_CUSTOM_FILTER)
        WriteSolverRealLine(file, values.customOpenRatio, "kappa_POROUS");
    else if (type == TYPE_COEFFICIENTS)
        WriteSolverRealLine(file, values.expertOpenRatio, "kappa_POROUS");
    WriteSolverIntLine(file, type, "type");
    // Direction 1 is the value for types without a flow axis. A filter's axis is stored in the
    // component's own axes, so it is turned into a model axis and counted from 1.
    int direction = 1;
    if (type == TYPE_LIBRARY_FILTER || type == TYPE_CUSTOM_FILTER)
        direction = 1 + GetSolverGlobalAxis(element, document,
                                            type == TYPE_LIBRARY_FILTER ? values.libFlowAxis
                                                                        : values.customFlowAxis);
    WriteSolverIntLine(file, direction, "direction");
    // The loss pair belongs to the coefficients type alone; for the others it is 0, and the
    // velocity table carries the resistance.
    const bool coefficients = type == TYPE_COEFFICIENTS;
    WriteSolverRealLine(file, coefficients ? values.inertialResistance : 0.0, "cFlt_POROUS");
    WriteSolverRealLine(file, coefficients ? values.permeability : 0.0, "kFlt_POROUS");
    double dP = 0.0;
    double velocity = 0.0;
    if (type == TYPE_LIBRARY_FILTER)
    {
        dP = values.libPressureDrop;
        velocity = values.libVelocity;
    }
    else if (type == TYPE_CUSTOM_FILTER)
    {
        dP = values.customPressureDrop;
        velocity = values.customVelocity;
    }
    else if (!coefficients)
        dP = velocity = 0.5;
    // The flow crosses the volume along the custom filter's axis.
    double flowArea = 0.0;
    // The area is the product of the two sizes across the flow: 0.1 by 0.2 by 0.3 with axis 0
    // gives 0.06. Without a component, or with an axis outside 0 to 2, it stays 0, and
    // WriteVelocityTable then writes the flow rate undivided.
    if (element && element->component)
    {
        const TPoint3D size = element->component->GetSize();
        const double across[3] = {size.y * size.z, size.x * size.z, size.x * size.y};
        const int axis = values.customFlowAxis;
        flowArea = axis >= 0 && axis <= 2 ? across[axis] : 0.0;
    }
    WriteVelocityTable(file,
                       {"POROUS.Velocity.numPoints", "POROUS.Velocity.dP", "POROUS.Velocity.V"},
                       type == TYPE_CUSTOM_FILTER, values.customInput, values.customFlowRate, dP,
                       velocity, flowArea);
    WriteSolverRealLine(file, values.emissivity, "emiss_POROUS");
    const TSolverTableKeys temperatureKeys = {"PVR.Temperature.numPoints", "PVR.Temperature.Time",
                                              "PVR.Temperature.T"};
    const bool steady = IsSolverSteadyConstant(document);
    // Only the fixed-temperature type may write a table over time. The others wrap the constant in
    // a new value without a table, so a table still stored in the set does not reach the solver.
    if (values.thermalType == THERMAL_FIXED_TEMPERATURE)
        WriteSolverTable(file, temperatureKeys, values.fixedTemperature, steady, ambient);
    else
        WriteSolverTable(file, temperatureKeys,
                         CDependentPropImpl(values.fixedTemperature.GetIndependentValue()), steady,
                         ambient);
    WriteSolverIntLine(file, values.pinsWidthwise, "numPinsW_POROUS");
    WriteSolverIntLine(file, values.pinsLengthwise, "numPinsL_POROUS");
    WriteSolverRealLine(file, values.pinSizeWidthwise, "sizePinsW_POROUS");
    WriteSolverRealLine(file, values.pinSizeLengthwise, "sizePinsL_POROUS");
    WriteSolverRealLine(file, values.pinOffsetWidthwise, "offPinsW_POROUS");
    WriteSolverRealLine(file, values.pinOffsetLengthwise, "offPinsL_POROUS");
    // The base lies on the negative side of local axis 2, hence the minus in front of the signed
    // model axis.
    WriteSolverIntLine(file, -GetSolverSignedGlobalAxis(element, document, 2), "baseSide_POROUS");
    // The lengthwise direction is local axis 1 as a model axis counted from 1, without a sign.
    WriteSolverIntLine(file, 1 + GetSolverGlobalAxis(element, document, 1), "lwDir_POROUS");
}

void CProps_PVR::WritePorousPlateSolverInput(CStdioFile& file, const TSolverElement* element,
                                             IModelDocument* document) const
{
    const TValues& values = Values();
    // A freshly made plate set supplies the thickness, roughness and cooling resistance, which a
    // porous volume does not have, so these lines follow any change of the plate's defaults.
    const CProps_PLT plateDefaults;
    TPlateLines plate;
    plate.type = values.thermalType == THERMAL_FIXED_TEMPERATURE ? 1
                 : values.thermalType == THERMAL_CONDUCTING      ? 2
                                                                 : -1;
    plate.thickness = plateDefaults.GetThickness();
    // A plate line takes one number, not a curve, so the largest value of the conductivity table
    // stands for it on all three axes. While no table is in force each axis keeps its own
    // conductivity.
    const double tableMax = values.conductivityTable.GetTableInForce()
                                ? GetDependentPropMax(values.conductivityTable, false)
                                : 0.0;
    for (int axis = 0; axis < 3; ++axis)
        plate.conductivity[axis] =
            values.conductivityTable.GetTableInForce() ? tableMax : values.conductivity[axis];
    plate.roughness[0] = plateDefaults.GetRoughnessMinus();
    plate.roughness[1] = plateDefaults.GetRoughnessPlus();
    plate.emissivity[0] = plate.emissivity[1] = values.emissivity;
    plate.coolingResistance = plateDefaults.GetCoolingResistance();
    WritePlateLines(file, plate, element);
    // Closes the plate record as the other two callers of WritePlateLines do. The volume's fixed
    // temperature is written for both thermal types, shifted by the ambient offset and reduced to
    // its constant in a steady run.
    WriteSolverTable(file, kPlateTemperatureKeys, values.fixedTemperature,
                     IsSolverSteadyConstant(document), GetSolverAmbientOffset(document));
}
