// CSVarDescriptor and CVVarDescriptor: the table of known variables and the ranges.
#include "viewer/fields/CSVarDescriptor.h"

#include "foundation/CUnitsTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace
{

// Quantity indexes of the units table's built-in quantities.
constexpr int kHeatFluxKind = 6;
constexpr int kHeatTransferCoefficientKind = 7;
constexpr int kPowerKind = 14;
constexpr int kPressureKind = 15;
constexpr int kTemperatureKind = 19;
constexpr int kTurbulenceEnergyKind = 24;
constexpr int kVelocityKind = 25;
constexpr int kVolumeFlowKind = 28;

// One row of the lookup table; fluxNames and fluxUnitKinds count only for vector variables.
struct TKnownVariable
{
    const char* pattern; // "^" first: a prefix of the file name; else the file name a prefix
    const char* name;
    const char* title; // null: the file's name
    int unitKind;
    // A null first entry makes CVVarDescriptor::Init build its flux names from the variable's name
    // instead.
    const char* fluxNames[2];
    int fluxUnitKinds[2];
};

// The first matching row wins, so order matters: "V" must stand before "V_x", because a file name
// "V" is also a prefix of "V_x" and would otherwise become the x component. The same holds for "q"
// and "q_x".
constexpr TKnownVariable kKnownVariables[] = {
    {"T", "T", "Temperature", kTemperatureKind, {}, {-1, -1}},
    {"p", "p", "Pressure", kPressureKind, {}, {-1, -1}},
    {"k", "k", "Turbulence K.E.", kTurbulenceEnergyKind, {}, {-1, -1}},
    {"vt", "vt", "Turbulent Viscosity Ratio", -1, {}, {-1, -1}},
    {"V",
     "V",
     "Velocity",
     kVelocityKind,
     {"Average Normal Velocity", "Volumetric Flow Rate"},
     {kVelocityKind, kVolumeFlowKind}},
    {"V_x", "Vx", "Velocity (x)", kVelocityKind, {}, {-1, -1}},
    {"V_y", "Vy", "Velocity (y)", kVelocityKind, {}, {-1, -1}},
    {"V_z", "Vz", "Velocity (z)", kVelocityKind, {}, {-1, -1}},
    {"q",
     "q",
     "Heat Flux",
     kHeatFluxKind,
     {"Heat Flux", "Full Heat Flux"},
     {kHeatFluxKind, kPowerKind}},
    {"q_x", "q_x", "Heat Flux (x)", kHeatFluxKind, {}, {-1, -1}},
    {"q_y", "q_y", "Heat Flux (y)", kHeatFluxKind, {}, {-1, -1}},
    {"q_z", "q_z", "Heat Flux (z)", kHeatFluxKind, {}, {-1, -1}},
    {"^h, ", "h", nullptr, kHeatTransferCoefficientKind, {}, {-1, -1}},
    {"y+", "y+", "y+", -1, {}, {-1, -1}},
};

// The two kinds of pattern compare in opposite directions. "^h, " accepts a longer file name such
// as "h, wall"; a plain pattern accepts the file name only when it equals the pattern or is a
// beginning of it, so "V_x" does not match the row "V".
bool Matches(std::string_view pattern, std::string_view fileName)
{
    if (pattern.starts_with('^'))
        return fileName.starts_with(pattern.substr(1));
    // The file name may be a shortened pattern ("V_" finds "V_x"); an empty name would
    // otherwise be taken for the first row's variable.
    return !fileName.empty() && fileName.size() <= pattern.size() &&
           pattern.substr(0, fileName.size()) == fileName;
}

} // namespace

// Scans the table from the top and stops at the first hit. A hit leaves m_flags as they were,
// while a miss resets them to the default. The row index handed back lets the vector variable
// fetch its flux names.
bool CVarBase::InitFromTable(const char* fileName, int /*fileVersion*/, int* fluxRow)
{
    // A null name is treated as an empty one, which matches no row and so gives an empty name and
    // title.
    const std::string_view file = fileName ? fileName : "";
    for (int row = 0; row < static_cast<int>(std::size(kKnownVariables)); ++row)
    {
        const TKnownVariable& known = kKnownVariables[row];
        if (!Matches(known.pattern, file))
            continue;
        m_name = known.name;
        // Rows without a title keep the whole file name there: "h, wall" gets the name "h" and the
        // title "h, wall".
        m_title = known.title ? CString(known.title) : CString(std::string(file));
        m_unitKind = known.unitKind;
        if (fluxRow)
            *fluxRow = row;
        return true;
    }
    m_name = CString(std::string(file));
    m_title = m_name;
    m_unitKind = -1;
    m_flags = kDefaultFlags;
    if (fluxRow)
        *fluxRow = -1;
    return false;
}

bool CSVarDescriptor::Init(const char* fileName, int fileVersion)
{
    // The result is dropped because a miss still leaves a usable descriptor, with the file's name
    // and no quantity.
    InitFromTable(fileName, fileVersion, nullptr);
    return true;
}

bool CSVarDescriptor::IsDefinedIn(int componentType) const
{
    switch (componentType)
    {
    case 2: // enclosure open
    case 3: // symmetry wall
    case 4: // fan
    case 5: // enclosure vent
    case 7: // porous volume resistance
    case 9: // planar porous resistance
    case 10: // gauge
    case 15: // submodel
    case 16: // flow source
    case 17: // heat source
        return true;
    default:
        // For the remaining types bit 0x2 decides; it is set in the default flags 0x7.
        return (m_flags & kInsideSolids) != 0;
    }
}

void CSVarDescriptor::SetStepRange(double minimum, const TPoint3D& minPoint, double maximum,
                                   const TPoint3D& maxPoint)
{
    m_stepMin = minimum;
    m_stepMinPoint = minPoint;
    m_stepMax = maximum;
    m_stepMaxPoint = maxPoint;
    // The unset point marks the first call, so that the first step is taken whatever its value.
    // Steps 2..5 and then 3..9 give a full range of 2..9, with the minimum's point from the first
    // step and the maximum's from the second. An equal value keeps the earlier point.
    if (minimum < m_fullMin || m_fullMinPoint.x == -DBL_MAX)
    {
        m_fullMin = minimum;
        m_fullMinPoint = minPoint;
    }
    if (maximum > m_fullMax || m_fullMaxPoint.x == -DBL_MAX)
    {
        m_fullMax = maximum;
        m_fullMaxPoint = maxPoint;
    }
}

double CVVarDescriptor::GetMaxMagnitude() const
{
    // An infinite or NaN maximum falls back to m_maxMagnitude. The clamp keeps the result from
    // going negative, also while the full maximum is still at its start value of -DBL_MAX.
    if (m_magnitude && std::isfinite(m_magnitude->m_fullMax))
        return std::max(0.0, m_magnitude->m_fullMax);
    return m_maxMagnitude;
}

bool CVVarDescriptor::Init(const char* fileName, int fileVersion)
{
    int row = -1;
    InitFromTable(fileName, fileVersion, &row);
    // The row is -1 after a miss, so it must be tested before it is used as an index.
    if (row >= 0 && kKnownVariables[row].fluxNames[0])
    {
        for (int i = 0; i < 2; ++i)
        {
            m_fluxNames[i] = kKnownVariables[row].fluxNames[i];
            m_fluxUnitKinds[i] = kKnownVariables[row].fluxUnitKinds[i];
        }
    }
    else
    {
        // These lines need the name and unit kind that InitFromTable has just set: a vector "U"
        // gets "Flux U" in its own quantity and "Full Flux U" without one.
        m_fluxNames[0] = CString("Flux ") + m_name;
        m_fluxUnitKinds[0] = m_unitKind;
        m_fluxNames[1] = CString("Full Flux ") + m_name;
        m_fluxUnitKinds[1] = -1;
    }
    for (const CSVarDescriptor*& component : m_components)
        component = nullptr;
    return true;
}

double CSVarDescriptor::ToDisplayUnits(const CUnitsTable& units, double value) const
{
    // A negative kind must not reach the units table as an index; "y+", for instance, is returned
    // as it is.
    return m_unitKind < 0 ? value : units.ToDisplay(m_unitKind, value, false);
}
