// CObjManGroupComp: the figures of assemblies whose results only mean something as a whole:
// the rows of CRAC units, cooling devices, racks and tiles summed from their inlet and outlet
// parts, and the components table of a printed circuit board.
#include "viewer/treenodes/CObjManComp.h"

#include "viewer/treenodes/IObjManSource.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CPlotComponent.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/TextEscape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Device-parameter codes the rows read and write.
constexpr int kMaxTemperatureCode = 2;
constexpr int kAverageTemperatureCode = 3;
constexpr int kAveragePressureCode = 10;
constexpr int kPressureDropCode = 11;
constexpr int kMassFlowCode = 13;
constexpr int kVolumeFlowCode = 48;
constexpr int kSupplyTemperatureCode = 49;
constexpr int kReturnTemperatureCode = 50;
constexpr int kCoolingCapacityCode = 51;
constexpr int kHeatLoadCode = 52;
constexpr int kAllowedInletCode = 53;
constexpr int kMaxInletCode = 54;
constexpr int kMaxOutletCode = 55;
constexpr int kCaseTemperatureCode = 31;
constexpr int kJunctionTemperatureCode = 32;

// Air: density in kg/m^3 and heat capacity in J/(kg K), as the equipment tables take them.
constexpr double kAirDensity = 1.2;
constexpr double kAirHeatCapacity = 1007.0;

// Parts of this type are left out of a component's merged values unless such a part is the
// component's sole one; see GetPcbComponentValues.
constexpr int kPcbHeatSourcePart = 17;
// Blocks whose total power is not above this in magnitude get no row in the components table, so a
// power of zero, or one off zero by rounding, does not list a block.
constexpr double kSmallestPower = 2.220446049250313e-16;

// Compares just as many characters as the prefix has, so "INLET-3" matches "Inlet-", while "Inlet"
// without the dash does not.
bool StartsWithNoCase(const CString& name, const char* prefix)
{
    return strncasecmp(name.GetString(), prefix, std::strlen(prefix)) == 0;
}

// The role decides which sums a leaf feeds in the CRAC and rack rows; a part classed as Other adds
// nothing to either.
enum class EPartRole
{
    Other,
    Inlet,
    Outlet,
    CableCutout,
};

// Inlets and outlets go by prefix, so numbered parts such as "Inlet-2" share a role. A cutout has
// to match its whole name apart from case: "cable cutout" counts, "Cable Cutout 2" falls to Other.
EPartRole RoleOf(const CObjManNode& part)
{
    const CString& name = part.GetName();
    if (StartsWithNoCase(name, "Inlet-"))
        return EPartRole::Inlet;
    if (StartsWithNoCase(name, "Outlet-"))
        return EPartRole::Outlet;
    if (strcasecmp(name.GetString(), "Cable Cutout") == 0)
        return EPartRole::CableCutout;
    return EPartRole::Other;
}

/// Calls `visit` with every leaf component below the group and its values of the current step.
template <class Visit> void ForEachPart(const CObjManGroup& group, Visit visit)
{
    for (auto it = group.BeginLeaves(); !it.IsEqual(group.EndLeaves()); it.Next())
    {
        const auto* part = dynamic_cast<const CObjManComp*>(it.GetLeaf());
        if (!part)
            continue;
        // Declared inside the loop so that a value found for one part cannot still be there when
        // the next part is visited.
        CDeviceParamValues values;
        part->GetResultValues(values, -1);
        visit(*part, values);
    }
}

/// A weighted sum and its weight; the mean is the plain sum while no weight was added.
struct TWeightedSum
{
    double sum = 0.0;
    double weight = 0.0;

    void Add(double value, double w)
    {
        sum += value * w;
        weight += w;
    }
    // Adding 20 with weight 1 and 30 with weight 3 gives a sum of 110 and a weight of 4, so the
    // mean is 27.5. The test also prevents a division by zero: with no parts added the result is
    // 0.
    double Mean() const { return weight > 0.0 ? sum / weight : sum; }
};

/// The group behind a node of the icon, or null.
const CObjManGroup* GroupOfImage(const CObjManNode* node, int image1, int image2)
{
    if (!node)
        return nullptr;
    // Two icons are accepted because one row builder serves both CRAC units and cooling devices;
    // the rack and tile builders pass the same icon twice.
    const int image = node->GetImageIndex();
    if (image != image1 && image != image2)
        return nullptr;
    // A matching icon does not prove the type, so a node that is not a group still yields null
    // here.
    return dynamic_cast<const CObjManGroup*>(node);
}

// Discards whatever the row held and puts the x and z of the box's minimum corner in cells 0 and
// 1. The figures the callers append therefore start at index 2, which AddDataCenterValues depends
// on.
void StartRow(const CObjManNode& node, TResultRow& row)
{
    TPoint3D min, max;
    (void)node.GetBoundingBox(min, max, false);
    row.assign({min.x, min.z});
}

/// The maximum temperature allowed for a rack: the one its component data gives, else the
/// group's own (the lowest double when none was given).
double AllowedTemperatureOf(const CObjManGroup& group)
{
    if (const auto* comp = dynamic_cast<const CObjManGroupComp*>(&group);
        comp && comp->GetData().maxTemperature)
        return *comp->GetData().maxTemperature;
    return group.GetMaxTemperature();
}

// Axis 0 is x, 1 is y, and every other number reads z. Callers must therefore rule out a negative
// axis from GetLocalAxis first, or they would silently get z.
double Coordinate(const TPoint3D& point, int axis)
{
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

TPoint3D OriginCornerOf(const TAxesOrientation& orientation, const TPoint3D& min,
                        const TPoint3D& max)
{
    const double lo[3] = {min.x, min.y, min.z};
    const double hi[3] = {max.x, max.y, max.z};
    // Preset to the minimum corner because the result of OriginCorner is ignored and this array is
    // read whatever it returned.
    double out[3] = {min.x, min.y, min.z};
    (void)orientation.OriginCorner(lo, hi, out);
    return {out[0], out[1], out[2]};
}

/// The unit name the display shows for a quantity; empty without one.
CString UnitNameOf(const CUnitsTable& units, int kind)
{
    // A missing quantity and a quantity with no selected unit both end in an empty string, so
    // HtmlHeading can use the result unchecked.
    const TQuantityDef* quantity = units.GetQuantity(kind);
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

// "%g" keeps six significant digits and drops trailing zeros: 0.1234567 becomes "0.123457" and
// 2.50 becomes "2.5".
CString FormatNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

/// The HTML heading of a column: the unit's name (escaped, in its span) in place of "%s".
CString HtmlHeading(const TPcbComponentColumn& column, const CUnitsTable& units)
{
    std::string heading = column.heading;
    // A heading without the placeholder, such as "Name", passes through unchanged, and its unit
    // kind of -1 is then not looked up.
    const std::size_t at = heading.find("%s");
    if (at != std::string::npos)
        heading.replace(at, 2,
                        std::string("<span class=\"unit\">") +
                            EscapeHtml(UnitNameOf(units, column.unitKind)).GetString() + "</span>");
    return CString(heading.c_str());
}
} // namespace

TAxesOrientation GetNodeOrientation(const TComponentNodeData& data)
{
    TAxesOrientation orientation;
    int matrix[3][3];
    // The nine stored entries run row by row, so row 1, column 2 is read from index 5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r][c] = data.orientation[static_cast<std::size_t>(3 * r + c)];
    // A matrix that cannot be turned into an orientation is replaced by the identity, so callers
    // get usable axes in either case.
    if (!orientation.FromMatrix(matrix))
        orientation.SetIdentity();
    return orientation;
}

// Returns false and leaves the row alone for a node that is not a CRAC or cooling device group.
// Otherwise the row holds x, z, volume flow, return temperature, supply temperature and capacity,
// in that order.
bool CObjManGroupComp::GetCracTableRow(const CObjManNode* node, TResultRow& row)
{
    const CObjManGroup* group = GroupOfImage(node, kCracImage, kCoolingDeviceImage);
    if (!group)
        return false;
    TWeightedSum inlet, outlet;
    double flow = 0.0;
    ForEachPart(*group,
                [&](const CObjManComp& part, const CDeviceParamValues& values)
                {
                    double value = 0.0;
                    // Used to average the temperatures: a part with a larger second weight pulls
                    // the mean further towards its own value.
                    const double weight = values.GetSecondWeight();
                    switch (RoleOf(part))
                    {
                    case EPartRole::Inlet:
                        if (values.FindValue(kAverageTemperatureCode, value))
                            inlet.Add(value, weight);
                        break;
                    case EPartRole::Outlet:
                        if (values.FindValue(kAverageTemperatureCode, value))
                            outlet.Add(value, weight);
                        // Outlet flows are summed with their signs and the magnitude is taken
                        // after the loop. Flows of 3 and -1 count as 2 here, whereas
                        // GetRackTableRow would make them 4.
                        if (values.FindValue(kMassFlowCode, value))
                            flow += value;
                        break;
                    default:
                        break;
                    }
                });
    StartRow(*group, row);
    // Seen from the room, the air entering the unit is the return air and the air leaving it is
    // the supply air, hence inlet to return and outlet to supply.
    const double returnTemperature = inlet.Mean();
    const double supplyTemperature = outlet.Mean();
    // A working unit cools: supply below return gives a negative capacity.
    row.push_back(std::fabs(flow) / kAirDensity);
    row.push_back(returnTemperature);
    row.push_back(supplyTemperature);
    // With return air at 25, supply air at 15 and a mass flow of 2, this gives (15 - 25) * 2 *
    // 1007 = -20140, and the volume flow above is 2 / 1.2, about 1.67.
    row.push_back((supplyTemperature - returnTemperature) * std::fabs(flow) * kAirHeatCapacity);
    return true;
}

// The row holds x, z, heat load, volume flow, highest inlet temperature, highest outlet
// temperature, allowed temperature and cutout volume flow, in that order. A node that is not a
// rack group returns false with the row unchanged.
bool CObjManGroupComp::GetRackTableRow(const CObjManNode* node, TResultRow& row)
{
    const CObjManGroup* group = GroupOfImage(node, kRackImage, kRackImage);
    if (!group)
        return false;
    TWeightedSum inlet, outlet;
    double maxInlet = 0.0, maxOutlet = 0.0, flow = 0.0, cutoutFlow = 0.0;
    ForEachPart(*group,
                [&](const CObjManComp& part, const CDeviceParamValues& values)
                {
                    double value = 0.0;
                    const double weight = values.GetSecondWeight();
                    switch (RoleOf(part))
                    {
                    case EPartRole::Inlet:
                        if (values.FindValue(kAverageTemperatureCode, value))
                            inlet.Add(value, weight);
                        if (values.FindValue(kMaxTemperatureCode, value))
                            maxInlet = std::max(maxInlet, value);
                        break;
                    case EPartRole::Outlet:
                        if (values.FindValue(kAverageTemperatureCode, value))
                            outlet.Add(value, weight);
                        if (values.FindValue(kMaxTemperatureCode, value))
                            maxOutlet = std::max(maxOutlet, value);
                        // The magnitude is taken part by part, so outlets whose flows carry
                        // opposite signs add up instead of cancelling.
                        if (values.FindValue(kMassFlowCode, value))
                            flow += std::fabs(value);
                        break;
                    // Cutout flow is kept apart from the rack's own flow, so it does not enter the
                    // heat load. It also keeps its sign, so opposite flows cancel and the column
                    // can be negative.
                    case EPartRole::CableCutout:
                        if (values.FindValue(kMassFlowCode, value))
                            cutoutFlow += value;
                        break;
                    default:
                        break;
                    }
                });
    StartRow(*group, row);
    // The difference is outlet minus inlet, so a rack that warms the air has a positive load. A
    // flow of 0.5 warmed from 20 to 32 gives 0.5 * 1007 * 12 = 6042.
    row.push_back(flow * kAirHeatCapacity * (outlet.Mean() - inlet.Mean()));
    row.push_back(flow / kAirDensity);
    row.push_back(maxInlet);
    row.push_back(maxOutlet);
    row.push_back(AllowedTemperatureOf(*group));
    row.push_back(cutoutFlow / kAirDensity);
    return true;
}

// Part roles play no part here and nothing is summed or averaged. A figure that no part supplies
// stays at its starting 0.
bool CObjManGroupComp::GetTileTableRow(const CObjManNode* node, TResultRow& row)
{
    const CObjManGroup* group = GroupOfImage(node, kTileImage, kTileImage);
    if (!group)
        return false;
    double flow = 0.0, temperature = 0.0, pressure = 0.0, drop = 0.0;
    ForEachPart(*group,
                [&](const CObjManComp&, const CDeviceParamValues& values)
                {
                    // The last part that has a value gives it.
                    (void)values.FindValue(kMassFlowCode, flow);
                    (void)values.FindValue(kAverageTemperatureCode, temperature);
                    (void)values.FindValue(kAveragePressureCode, pressure);
                    (void)values.FindValue(kPressureDropCode, drop);
                });
    StartRow(*group, row);
    row.push_back(std::fabs(flow) / kAirDensity);
    row.push_back(temperature);
    row.push_back(pressure);
    row.push_back(drop);
    return true;
}

void CObjManGroupComp::AddDataCenterValues(const CObjManNode* node, CDeviceParamValues& values)
{
    const IObjManSource* source = GetObjManSource(node);
    const CDeviceParamTable* catalogue = source ? source->GetObjManCatalogue() : nullptr;
    // The catalogue is needed for each Add below, so without a source or its catalogue the values
    // stay as the caller passed them.
    if (!catalogue)
        return;
    // One buffer serves both attempts: a failed GetCracTableRow does not touch it, and StartRow
    // resets it in whichever builder succeeds.
    TResultRow row;
    if (GetCracTableRow(node, row))
    {
        // Cells 0 and 1 are the position, so the figures begin at 2. The indices must follow the
        // push order in GetCracTableRow; a column inserted there shifts them.
        values.Add(*catalogue, kVolumeFlowCode, row[2], false);
        values.Add(*catalogue, kReturnTemperatureCode, row[3], false);
        values.Add(*catalogue, kSupplyTemperatureCode, row[4], false);
        values.Add(*catalogue, kCoolingCapacityCode, row[5], false);
        return;
    }
    // The call must come first in the condition, because the row is still empty if it fails and
    // cell 2 would not exist. A rack with a zero or negative heat load adds none of its values,
    // not even the temperatures.
    if (GetRackTableRow(node, row) && row[2] > 0.0)
    {
        values.Add(*catalogue, kHeatLoadCode, row[2], false);
        values.Add(*catalogue, kMaxInletCode, row[4], false);
        values.Add(*catalogue, kMaxOutletCode, row[5], false);
        values.Add(*catalogue, kAllowedInletCode, row[6], false);
    }
}

const std::vector<TPcbComponentColumn>& CObjManGroupComp::GetPcbComponentColumns()
{
    // Codes 0 and below are computed from the node: -1 name, -2 power, -3 and -4 the board
    // position, -5 to -7 the size, -8 the resistor model.
    static const std::vector<TPcbComponentColumn> kColumns = {
        {"Name", -1, -1},
        {"Power (%s)", 14, -2},
        {"x_pcb (%s)", 9, -3},
        {"y_pcb (%s)", 9, -4},
        {"Length (%s)", 9, -5},
        {"Width (%s)", 9, -6},
        {"Height (%s)", 9, -7},
        {"Resistor Type", -1, -8},
        {"Rjb (%s)", 22, 34},
        {"Rjc (%s)", 22, 35},
        {"T min (%s)", 19, 1},
        {"T max (%s)", 19, 2},
        {"T avg (%s)", 19, 3},
        {"T case (%s)", 19, kCaseTemperatureCode},
        {"T junction (%s)", 19, kJunctionTemperatureCode},
        {"T bottom/leads (%s)", 19, 63},
    };
    return kColumns;
}

// Walks the tree depth first and appends to the caller's list. The board box, corner and
// orientation are in-out: they change when a part named "Board" is met, and otherwise keep the
// caller's fallback. If several parts have that name, the last one visited wins.
void CObjManGroupComp::CollectPcbComponents(const CObjManNode* node,
                                            std::vector<const CObjManComp*>& components,
                                            TPoint3D& boardMin, TPoint3D& boardMax,
                                            TPoint3D& corner, TAxesOrientation& orientation,
                                            bool poweredBlocks)
{
    const auto* group = dynamic_cast<const CObjManGroup*>(node);
    if (!group)
        return;
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        const CObjManNode* child = group->GetChild(i);
        if (dynamic_cast<const CObjManGroup*>(child))
        {
            CollectPcbComponents(child, components, boardMin, boardMax, corner, orientation,
                                 poweredBlocks);
            continue;
        }
        const auto* component = dynamic_cast<const CObjManComp*>(child);
        if (!component)
            continue;
        // Resistors are listed whatever their power. Blocks need the caller's consent, a total
        // power that can be obtained, and a magnitude above the threshold.
        const int image = component->GetImageIndex();
        double power = 0.0;
        if (image == kResistorImage)
            components.push_back(component);
        else if (poweredBlocks && image == kBlockImage && component->GetTotalPower(power) &&
                 std::fabs(power) > kSmallestPower)
            components.push_back(component);
        // Tested separately from the listing above, so a board that is itself listed as a
        // component still sets the reference frame.
        if (component->GetName() == "Board")
        {
            // The orientation has to be set before the corner, since it decides which corner of
            // the box is the origin.
            orientation = GetNodeOrientation(component->GetData());
            (void)component->GetBoundingBox(boardMin, boardMax, false);
            corner = OriginCornerOf(orientation, boardMin, boardMax);
        }
    }
}

void CObjManGroupComp::GetPcbComponentValues(const CObjManComp& component,
                                             CDeviceParamValues& values)
{
    values.Clear();
    const std::vector<CPlotComponent*>& parts = component.GetParts();
    bool first = true;
    for (const CPlotComponent* part : parts)
    {
        // A component made of several parts leaves its heat source parts out of the merge. A
        // component with one part keeps it whatever its type, or it would have no values to show.
        if (parts.size() != 1 && part->GetType() == kPcbHeatSourcePart)
            continue;
        const CDeviceParamValues* partValues = part->GetDeviceParams(-1);
        if (!partValues)
            continue;
        // The flag is cleared by the first part that has values, not by the first part in the
        // list, so leading parts without results do not upset the copy. That part also supplies
        // the starting weights for the merges that follow.
        if (first)
        {
            values.AppendCopy(*partValues);
            values.SetWeights(partValues->GetFirstWeight(), partValues->GetSecondWeight());
            first = false;
        }
        else
            values.Merge(*partValues, false);
    }
}

// Measures from the board's origin corner to the component's own origin corner, along the board
// axis numbered `local`. The component's corner comes from its own orientation, which may differ
// from the board's.
double CObjManGroupComp::GetPcbPosition(const CObjManComp& component, const TPoint3D& corner,
                                        const TAxesOrientation& orientation, int local)
{
    TPoint3D min, max;
    (void)component.GetBoundingBox(min, max, false);
    const TPoint3D own = OriginCornerOf(GetNodeOrientation(component.GetData()), min, max);
    const int axis = orientation.GetLocalAxis(local);
    // Without a world axis for this local one the position is reported as 0, which also keeps the
    // negative number from being used as an index.
    if (axis < 0)
        return 0.0;
    // The sign turns a world distance into one along the board's direction. With the corner at
    // 0.10 and the component at 0.04 on a reversed axis, (0.04 - 0.10) * -1 gives 0.06.
    return (Coordinate(own, axis) - Coordinate(corner, axis)) * orientation.entry[axis].sign;
}

CString CObjManGroupComp::FormatPcbComponentsHtml(const CObjManNode* node, const CUnitsTable& units)
{
    std::vector<const CObjManComp*> components;
    // Without a "Board" part the group's own box and axes place the components.
    TPoint3D boardMin, boardMax;
    if (node)
        (void)node->GetBoundingBox(boardMin, boardMax, false);
    TAxesOrientation orientation;
    // Copied after the box is fetched, so it holds the group's minimum corner until a board
    // replaces it.
    TPoint3D corner = boardMin;
    CollectPcbComponents(node, components, boardMin, boardMax, corner, orientation);
    if (components.empty())
        return CString();

    const std::vector<TPcbComponentColumn>& columns = GetPcbComponentColumns();
    std::string html =
        "<h3>PCB Components</h3><table class=\"pcb\" bgcolor=\"#000000\" "
        "border=\"0\" cellspacing=\"1\" cellpadding=\"2\">\n<tr bgcolor=\"#EEEEDD\">";
    for (const TPcbComponentColumn& column : columns)
        html += std::string("<td>") + HtmlHeading(column, units).GetString() + "</td>";
    html += "</tr>\n";

    for (const CObjManComp* component : components)
    {
        CDeviceParamValues values;
        GetPcbComponentValues(*component, values);
        TPoint3D min, max;
        (void)component->GetBoundingBox(min, max, false);
        // Sizes are measured along the component's own axes, while positions use the board's, so a
        // turned component keeps its length and width.
        const TAxesOrientation own = GetNodeOrientation(component->GetData());
        html += "<tr bgcolor=\"#FFFFFF\">";
        for (const TPcbComponentColumn& column : columns)
        {
            CString text;
            bool present = true;
            double value = 0.0;
            switch (column.code)
            {
            case -1:
                // The name is escaped so that characters such as "<" or "&" in it cannot break the
                // table.
                text = EscapeHtml(component->GetName());
                break;
            case -2:
                if (component->GetTotalPower(value))
                    text = FormatNumber(units.ToDisplay(column.unitKind, value, false));
                else
                    text = "Table defined";
                break;
            case -3:
            case -4:
                // Maps code -3 to local axis 0 and code -4 to local axis 1.
                value = GetPcbPosition(*component, corner, orientation, -3 - column.code);
                text = FormatNumber(units.ToDisplay(column.unitKind, value, false));
                break;
            case -5:
            case -6:
            case -7:
            {
                // Codes -5, -6 and -7 become local axes 0, 1 and 2. If the component's local axis
                // 0 lies along world y, its length is the y extent of its box.
                const int axis = own.GetLocalAxis(-5 - column.code);
                value = axis < 0 ? 0.0 : Coordinate(max, axis) - Coordinate(min, axis);
                text = FormatNumber(units.ToDisplay(column.unitKind, value, false));
                break;
            }
            case -8:
                // The model is inferred from which results exist: no case temperature means
                // "0-Resistor", a case but no junction temperature "3-Resistor", and both
                // "Orvo-Resistor".
                text = values.IndexOf(kCaseTemperatureCode) < 0       ? "0-Resistor"
                       : values.IndexOf(kJunctionTemperatureCode) < 0 ? "3-Resistor"
                                                                      : "Orvo-Resistor";
                break;
            default:
                // A value the component lacks leaves a blank cell, so it cannot be mistaken for a
                // real 0.
                present = values.FindValue(column.code, value);
                if (present)
                    text = FormatNumber(units.ToDisplay(column.unitKind, value, false));
                break;
            }
            if (present)
                html +=
                    std::string("<td> <span class=\"value\">") + text.GetString() + "</span></td>";
            else
                html += "<td> </td>";
        }
        html += "</tr>\n";
    }
    html += "</table><br>\n";
    return CString(html.c_str());
}
