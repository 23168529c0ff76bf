// CObjManComp and CObjManGroupComp: component nodes of the objects-manager tree.
#include "viewer/treenodes/CObjManComp.h"

#include "viewer/treenodes/IObjManSource.h"

#include "platform/window/CDocument.h"

#include "viewer/reader/CPlotFileHeader.h"

#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CPlotComponent.h"

#include "model/looks/CVisualProps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

// Implements the component nodes, which answer for their box, power, results and variable ranges
// by walking the plot components they stand for. What the parts do not hold, such as monitor
// points, the parameter catalogue and the current step, comes from the document through
// GetObjManSource. A probe component finds its monitor point by the node's index, which
// ParseIdText can set from the id text.
IMPLEMENT_DYNAMIC(CObjManComp, CObjManNode)
IMPLEMENT_DYNAMIC(CObjManGroupComp, CObjManGroup)

IObjManSource* GetObjManSource(const CObjManNode* node)
{
    // The cast also gives null when the document does not implement IObjManSource, so callers must
    // test the result.
    return node ? dynamic_cast<IObjManSource*>(node->GetDocument()) : nullptr;
}

int GetComponentImageIndex(int typeCode)
{
    // Codes 1 to 14 are their own icons; the rest by this table.
    static constexpr std::array<std::pair<int, int>, 42> kIcons = {{
        {15, 24}, {16, 4},  {17, 26}, {18, 15}, {19, 16}, {20, 17}, {21, 18}, {22, 19}, {23, 20},
        {24, 21}, {25, 22}, {26, 23}, {27, 27}, {28, 33}, {29, 34}, {30, 35}, {31, 43}, {32, 36},
        {33, 37}, {34, 42}, {35, 44}, {36, 45}, {37, 46}, {38, 47}, {39, 48}, {40, 49}, {41, 50},
        {42, 51}, {43, 52}, {44, 60}, {45, 53}, {46, 54}, {47, 55}, {48, 56}, {49, 57}, {50, 58},
        {51, 59}, {53, 61}, {54, 62}, {55, 67}, {56, 70}, {57, 71},
    }};
    if (typeCode >= 1 && typeCode <= 14)
        return typeCode;
    if (typeCode == 58)
        return 74;
    // Code 59 shares the icon of code 6.
    if (typeCode == 59)
        return 6;
    for (const auto& [code, icon] : kIcons)
        if (code == typeCode)
            return icon;
    // Code 52 has no entry above and ends here, as do 0, negative codes and those from 60 on.
    return 0;
}

namespace
{
// Plot-component types that a component's values leave out: heat sources (but on a 3-D heat
// source), and solid surfaces of the kinds that stand for whole equipment.
constexpr int kHeatSourcePart = 17;
constexpr int kHeatSource3DKind = 3;
constexpr int kSolidSurfacePart = CPlotComponent::kSolidSurface;
// Device-parameter codes the node adds itself.
constexpr int kPowerCode = 24;
constexpr int kProbePressureCode = 56;
constexpr int kProbeTemperatureCode = 57;
constexpr int kProbeVelocityCode = 58;

bool SkipsPart(int kind, int partType)
{
    // The kind belongs to the node and the type to the part: a type 17 part is skipped on a node
    // of kind 5 but kept on one of kind 3.
    if (kind != kHeatSource3DKind && partType == kHeatSourcePart)
        return true;
    return (kind == 52 || kind == 58 || kind == 59) && partType == kSolidSurfacePart;
}
} // namespace

CObjManComp::CObjManComp() : CObjManNode(kHasAppearance, kVariableColour)
{
}

CObjManComp::~CObjManComp() = default;

void CObjManComp::SetVisualProps(CVisualProps* look)
{
    m_look.Assign(look);
}

CPlotComponent* CObjManComp::GetPlotComponent(int index) const
{
    // The range is tested on the signed value, because a negative index would turn into a huge one
    // in the cast below.
    if (index < 0 || index >= static_cast<int>(m_parts.size()))
        return nullptr;
    return m_parts[static_cast<std::size_t>(index)];
}

void CObjManComp::AddPlotComponent(CPlotComponent* part)
{
    if (part)
        m_parts.push_back(part);
}

bool CObjManComp::GetTotalPower(double& power) const
{
    // The marker is the lowest finite double and is stored unchanged, so an exact comparison
    // recognises it.
    if (m_parts.empty() || m_power == kUnknownPower)
        return false;
    power = m_power;
    return true;
}

void CObjManComp::ParseIdText()
{
    if (m_idText.IsEmpty())
        return;
    int number = 0;
    // Reading stops at the first character that is not part of the number: "12a" gives 12, while
    // "a12" leaves the index alone.
    if (std::sscanf(m_idText.GetString(), "%d", &number) == 1)
        m_index = number;
    // Once emptied, the text cannot overwrite the index in a later call.
    m_idText.Empty();
}

bool CObjManComp::GetMonitorPoint(CMonitorPoint& point) const
{
    const IObjManSource* source = GetObjManSource(this);
    const CMonitorPoint* found = source ? source->GetObjManMonitorPoint(m_index) : nullptr;
    // Covers both a document that is no source and an index without a monitor point; `point` is
    // then untouched.
    if (!found)
        return false;
    point = *found;
    return true;
}

bool CObjManComp::GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const
{
    // When accumulating, the corners are added to the box passed in, so the caller must have set
    // it up beforehand.
    if (!accumulate)
        ResetBox(min, max);
    for (const CPlotComponent* part : m_parts)
    {
        AddToBox(part->GetLowerCorner(), min, max);
        AddToBox(part->GetUpperCorner(), min, max);
    }
    bool found = !m_parts.empty();
    CMonitorPoint monitor;
    if (m_kind == kProbeKind && GetMonitorPoint(monitor))
    {
        min = monitor.m_position;
        max = monitor.m_position;
        found = true;
    }
    return found;
}

void CObjManComp::GetResultValues(CDeviceParamValues& values, int step) const
{
    // The list is rebuilt from nothing, so values left from another node or step do not mix in.
    values.Clear();
    bool first = true;
    for (const CPlotComponent* part : m_parts)
    {
        if (SkipsPart(m_kind, part->GetType()))
            continue;
        const CDeviceParamValues* partValues = part->GetDeviceParams(step);
        if (!partValues)
            continue;
        // This is the first part that has values, which need not be m_parts[0]: skipped parts and
        // parts without values for the step may come before it. Its copy also supplies the
        // weights, and later parts are merged into it.
        if (first)
        {
            values.AppendCopy(*partValues);
            values.SetWeights(partValues->GetFirstWeight(), partValues->GetSecondWeight());
            first = false;
        }
        else
            values.Merge(*partValues, false);
    }
    const IObjManSource* source = GetObjManSource(this);
    const CDeviceParamTable* catalogue = source ? source->GetObjManCatalogue() : nullptr;
    // Power and probe values can only be added with the catalogue; without it the result is the
    // merged part values alone.
    if (!catalogue)
        return;
    if (m_power != kUnknownPower)
        values.Add(*catalogue, kPowerCode, m_power, false);
    CMonitorPoint monitor;
    if (m_kind != kProbeKind || !GetMonitorPoint(monitor))
        return;
    // The monitor point's values of the step asked for.
    const int wanted = step < 0 ? source->GetObjManCurrentStep() : step;
    // Also catches a negative current step from the document. With 3 entries in the series, steps
    // 0 to 2 pass and any other adds no probe values.
    if (wanted < 0 || wanted >= static_cast<int>(monitor.m_series.size()))
        return;
    // Pressure, temperature and velocity sit at positions 1 to 3 of the entry.
    const std::array<float, 4>& entry = monitor.m_series[static_cast<std::size_t>(wanted)];
    values.Add(*catalogue, kProbePressureCode, entry[1], true);
    values.Add(*catalogue, kProbeTemperatureCode, entry[2], true);
    values.Add(*catalogue, kProbeVelocityCode, entry[3], true);
}

void CObjManComp::GetVariableRange(const CSVarDescriptor* variable, double& min, double& max) const
{
    // The range is only ever widened, so the caller must initialise both ends: 4 to 6 with a
    // part's 2 to 5 becomes 2 to 6. Parts without statistics for the variable change nothing.
    for (const CPlotComponent* part : m_parts)
    {
        const CVariableStats* stats = part->FindVariableStats(variable);
        if (!stats)
            continue;
        min = std::min(min, stats->minimum);
        max = std::max(max, stats->maximum);
    }
}
