// CUnitsTable: the built-in quantities and units, conversions, merging stored tables with the
// built-in one, the archive and project-file forms, and the table's place in the profile.
#include "foundation/CUnitsTable.h"

#include "foundation/ArchiveValues.h"
#include "foundation/ProfileHelpers.h"

#include "platform/CArchive.h"
#include "platform/CProfileStore.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

// Keeps the list of quantities with their units and converts values through a quantity's selected
// or given unit. Item 0 of the list is always "Dimensionless", so quantity q of the callers is
// item q + 1 and -1 means dimensionless. SetDefaults and loading build their quantities aside and
// hand them to TakeQuantities, so a failure while building leaves the table alone. Serialize moves
// the whole table and SerializeSelection only the selected units; the profile functions at the end
// choose between a stored table and the defaults.
IMPLEMENT_SERIAL(CUnitsTable, CObject, VERSIONABLE_SCHEMA | 0)

namespace
{
// The factor is the size of the unit in the quantity's base unit, the row with factor 1 and offset
// 0; the offset is where the unit's zero lies on the base scale.
struct TBuiltInUnit
{
    const char* name;
    double factor;
    double offset;
};

struct TBuiltInQuantity
{
    const char* name;
    std::span<const TBuiltInUnit> units;
};

// The factors and offsets are exact doubles: stored tables and project files are matched
// against them. One unit per line, in the order the user sees them.
// clang-format off
constexpr TBuiltInUnit kAcceleration[] = {
    {"m/sec^2", 1.0, 0.0},
    {"ft/sec^2", 0.30479999999999996, 0.0},
};
// The first row is what a new table selects, and it need not be the base unit: angles start in
// "deg" while "rad" has factor 1.
constexpr TBuiltInUnit kAngle[] = {
    {"deg", 0.017453292519943295, 0.0},
    {"rad", 1.0, 0.0},
    {"grad", 0.015707963267948967, 0.0},
};
constexpr TBuiltInUnit kAngularVelocity[] = {
    {"rpm", 0.10471975511965977, 0.0},
    {"rad/sec", 1.0, 0.0},
};
constexpr TBuiltInUnit kArea[] = {
    {"m^2", 1.0, 0.0},
    {"mm^2", 1e-06, 0.0},
    {"cm^2", 0.0001, 0.0},
    {"in^2", 0.00064516, 0.0},
    {"ft^2", 0.09290303999999998, 0.0},
    {"yd^2", 0.8361273599999998, 0.0},
};
constexpr TBuiltInUnit kDensity[] = {
    {"kg/m^3", 1.0, 0.0},
    {"lb/ft^3", 16.018463373960145, 0.0},
};
constexpr TBuiltInUnit kHeatCapacity[] = {
    {"J/kg*K", 1.0, 0.0},
    {"BTU/lb*F", 4186.799999999999, 0.0},
};
constexpr TBuiltInUnit kHeatFlux[] = {
    {"W/m^2", 1.0, 0.0},
    {"BTU/sec*m^2", 1055.05585262, 0.0},
    {"BTU/sec*in^2", 1635339.8422406844, 0.0},
};
constexpr TBuiltInUnit kHeatTransferCoefficient[] = {
    {"W/m^2*K", 1.0, 0.0},
    {"BTU/ft^2*hr*F", 5.678263341113488, 0.0},
};
constexpr TBuiltInUnit kInertialResistanceFactor[] = {
    {"1/m", 1.0, 0.0},
    {"1/in", 39.37007874015748, 0.0},
    {"1/ft", 3.280839895013124, 0.0},
};
// "thou" and "mil" have the same factor. MergeDefaults compares scales and not names, so a stored
// table that has either one counts as having both.
constexpr TBuiltInUnit kLength[] = {
    {"mm", 0.001, 0.0},
    {"cm", 0.01, 0.0},
    {"m", 1.0, 0.0},
    {"km", 1000.0, 0.0},
    {"in", 0.0254, 0.0},
    {"ft", 0.30479999999999996, 0.0},
    {"yd", 0.9143999999999999, 0.0},
    {"mi", 1609.3439999999998, 0.0},
    {"thou", 2.54e-05, 0.0},
    {"mil", 2.54e-05, 0.0},
    {"U", 0.044449999999999996, 0.0},
};
constexpr TBuiltInUnit kMass[] = {
    {"kg", 1.0, 0.0},
    {"lb", 0.45359237, 0.0},
};
constexpr TBuiltInUnit kMassFlowRate[] = {
    {"kg/sec", 1.0, 0.0},
    {"kg/min", 0.016666666666666666, 0.0},
    {"lb/sec", 0.45359237, 0.0},
    {"lb/min", 0.007559872833333333, 0.0},
};
constexpr TBuiltInUnit kMolecularMass[] = {
    {"g/mole", 1.0, 0.0},
    {"lb/mole", 0.45359237, 0.0},
};
constexpr TBuiltInUnit kPermeabilityCoefficient[] = {
    {"m^2", 1.0, 0.0},
    {"ft^2", 0.09290303999999998, 0.0},
};
constexpr TBuiltInUnit kPower[] = {
    {"W", 1.0, 0.0},
    {"BTU/sec", 1055.05585262, 0.0},
    {"BTU/min", 17.584264210333334, 0.0},
    {"kW", 1000.0, 0.0},
    {"Ton", 3516.852842067, 0.0},
};
constexpr TBuiltInUnit kPressure[] = {
    {"Pa", 1.0, 0.0},
    {"lbf/ft^2", 47.880269536126065, 0.0},
    {"lbf/in^2", 6894.758813202152, 0.0},
    {"mm Hg", 133.32, 0.0},
    {"in Hg", 3386.3279999999995, 0.0},
    {"mm H2O", 9.80665, 0.0},
    {"atm", 101325.0, 0.0},
    {"in H2O", 249.08890999999997, 0.0},
};
constexpr TBuiltInUnit kPressureGradient[] = {
    {"Pa/m", 1.0, 0.0},
    {"lbf/ft^3", 157.08749847810392, 0.0},
    {"lbf/in^3", 271447.19737016346, 0.0},
};
constexpr TBuiltInUnit kResistivity[] = {
    {"K*m^2/W", 1.0, 0.0},
    {"K*mm^2/W", 1e-06, 0.0},
    {"K*in^2/W", 0.00064516, 0.0},
};
constexpr TBuiltInUnit kSurfaceRoughness[] = {
    {"mm", 0.001, 0.0},
    {"m", 1.0, 0.0},
    {"in", 0.0254, 0.0},
    {"ft", 0.30479999999999996, 0.0},
};
// The only quantity here with offsets, so the only one where a temperature and a temperature
// difference convert differently. 32 F is 32 · 0.5556 + 255.3722 = 273.15 K, the same as 0 C.
constexpr TBuiltInUnit kTemperature[] = {
    {"K", 1.0, 0.0},
    {"C", 1.0, 273.15},
    {"F", 0.5555555555555556, 255.3722222222222},
};
constexpr TBuiltInUnit kThermalConductivity[] = {
    {"W/m*K", 1.0, 0.0},
    {"BTU/hr*ft*F", 1.7307346663713914, 0.0},
};
constexpr TBuiltInUnit kThermalExpansionCoefficient[] = {
    {"1/K", 1.0, 0.0},
    {"1/F", 1.7999999999999998, 0.0},
};
constexpr TBuiltInUnit kThermalResistance[] = {
    {"C/W", 1.0, 0.0},
};
constexpr TBuiltInUnit kTime[] = {
    {"sec", 1.0, 0.0},
    {"msec", 0.001, 0.0},
    {"min", 60.0, 0.0},
    {"hour", 3600.0, 0.0},
};
constexpr TBuiltInUnit kTurbulenceKineticEnergy[] = {
    {"m^2/s^2", 1.0, 0.0},
};
constexpr TBuiltInUnit kVelocity[] = {
    {"m/sec", 1.0, 0.0},
    {"ft/min", 0.0050799999999999994, 0.0},
    {"ft/sec", 0.30479999999999996, 0.0},
};
constexpr TBuiltInUnit kViscosityDynamic[] = {
    {"Pa*sec", 1.0, 0.0},
    {"lbf*sec/ft^2", 47.880269536126065, 0.0},
};
constexpr TBuiltInUnit kViscosityKinematic[] = {
    {"m^2/sec", 1.0, 0.0},
    {"ft^2/hr", 2.5806399999999994e-05, 0.0},
};
constexpr TBuiltInUnit kVolumetricFlowRate[] = {
    {"m^3/sec", 1.0, 0.0},
    {"ft^3/sec", 0.02831684659199999, 0.0},
    {"ft^3/min", 0.0004719474431999998, 0.0},
    {"L/min", 1.6666666666666667e-05, 0.0},
    {"Gal/min", 6.309019733333333e-05, 0.0},
};
constexpr TBuiltInUnit kElectricalResistivity[] = {
    {"Ohm*m", 1.0, 0.0},
};
constexpr TBuiltInUnit kSeebeckCoefficient[] = {
    {"Volt/K", 1.0, 0.0},
};
constexpr TBuiltInUnit kCurrent[] = {
    {"Amps", 1.0, 0.0},
};
constexpr TBuiltInUnit kVoltage[] = {
    {"Volt", 1.0, 0.0},
};
constexpr TBuiltInUnit kVolume[] = {
    {"cm^3", 1.0000000000000002e-06, 0.0},
    {"m^3", 1.0, 0.0},
    {"mm^3", 1e-09, 0.0},
    {"in^3", 1.6387064e-05, 0.0},
    {"ft^3", 0.02831684659199999, 0.0},
    {"yd^3", 0.7645548579839997, 0.0},
};
constexpr TBuiltInUnit kLatentHeat[] = {
    {"J/kg", 1.0, 0.0},
    {"BTU/lb", 2326.0, 0.0},
};

// A row's place is the quantity's index: "Acceleration" is 0 and "Length" is 9. Stored tables are
// merged with these rows by place, not by name, so a new quantity belongs at the end; moving a row
// would give stored quantities the units of another.
constexpr TBuiltInQuantity kBuiltInQuantities[] = {
    {"Acceleration", kAcceleration},
    {"Angle", kAngle},
    {"Angular Velocity", kAngularVelocity},
    {"Area", kArea},
    {"Density", kDensity},
    {"Heat Capacity", kHeatCapacity},
    {"Heat Flux", kHeatFlux},
    {"Heat Transfer Coefficient", kHeatTransferCoefficient},
    {"Inertial Resistance Factor", kInertialResistanceFactor},
    {"Length", kLength},
    {"Mass", kMass},
    {"Mass Flow Rate", kMassFlowRate},
    {"Molecular Mass", kMolecularMass},
    {"Permeability Coefficient", kPermeabilityCoefficient},
    {"Power", kPower},
    {"Pressure", kPressure},
    {"Pressure Gradient", kPressureGradient},
    {"Resistivity", kResistivity},
    {"Surface Roughness", kSurfaceRoughness},
    {"Temperature", kTemperature},
    {"Thermal Conductivity", kThermalConductivity},
    {"Thermal Expansion Coefficient", kThermalExpansionCoefficient},
    {"Thermal Resistance", kThermalResistance},
    {"Time", kTime},
    {"Turbulence Kinetic Energy", kTurbulenceKineticEnergy},
    {"Velocity", kVelocity},
    {"Viscosity Dynamic", kViscosityDynamic},
    {"Viscosity Kinematic", kViscosityKinematic},
    {"Volumetric Flow Rate", kVolumetricFlowRate},
    {"Electrical Resistivity", kElectricalResistivity},
    {"Seebeck Coefficient", kSeebeckCoefficient},
    {"Current", kCurrent},
    {"Voltage", kVoltage},
    {"Volume", kVolume},
    {"Latent Heat", kLatentHeat},
};
// clang-format on

static_assert(std::size(kBuiltInQuantities) == CUnitsTable::kBuiltInQuantityCount);

/// Built-in units match stored ones within this absolute difference of factor and offset.
constexpr double kMergeTolerance = 1e-6;

// Builds one unit from a table row and leaves it to the caller. The result of Set is not acted on,
// so a new row must have a scale that Set accepts.
std::unique_ptr<TUnitDef> MakeUnit(const char* name, double factor, double offset)
{
    auto unit = std::make_unique<TUnitDef>();
    const CString noText;
    const bool valid = unit->Set(name, &noText, factor, offset);
    (void)valid; // the built-in scales are all valid
    return unit;
}

std::unique_ptr<TQuantityDef> MakeBuiltInQuantity(const TBuiltInQuantity& row)
{
    auto quantity = std::make_unique<TQuantityDef>(row.name);
    for (const TBuiltInUnit& unit : row.units)
        quantity->AddUnit(MakeUnit(unit.name, unit.factor, unit.offset));
    // Units are added in row order, so index 0 is the first row of the quantity's table.
    quantity->SetSelectedIndex(0);
    return quantity;
}

/// What both stored forms start with: the table's version and stamp and the count of items.
struct TStoredHead
{
    std::int32_t version = 0;
    std::int32_t stamp = 0;
    std::int32_t count = 0;
};

/// Reads the head and checks that the archive can hold its count of items of at least
/// `minItemSize` bytes before anything is made for them.
TStoredHead ReadStoredHead(CArchive& ar, std::uint64_t minItemSize)
{
    TStoredHead head;
    // The order must match what the storing branches of Serialize and SerializeSelection write.
    ar >> head.version >> head.stamp >> head.count;
    CheckStoredCount(ar, head.count, minItemSize);
    return head;
}

// Compares the scale alone, so a stored unit with another name still counts as the built-in one.
// The tolerance absorbs rounding: a stored 0.3048 matches 0.30479999999999996.
bool Matches(const TUnitDef& unit, const TBuiltInUnit& builtIn)
{
    return std::fabs(unit.GetFactor() - builtIn.factor) <= kMergeTolerance &&
           std::fabs(unit.GetOffset() - builtIn.offset) <= kMergeTolerance;
}
} // namespace

// Sets up item 0, which the rest of the class relies on and which is neither stored nor replaced.
// A new table has no further quantities until SetDefaults, AddQuantity or loading brings them.
CUnitsTable::CUnitsTable()
{
    auto dimensionless = std::make_unique<TQuantityDef>("Dimensionless");
    dimensionless->AddUnit(std::make_unique<TUnitDef>());
    m_quantities.Add(dimensionless.get());
    // Released only after Add has succeeded; if Add throws, the unique_ptr still owns the quantity
    // and frees it. AddQuantity and Serialize follow the same order.
    dimensionless.release();
}

CUnitsTable::~CUnitsTable()
{
    DeleteQuantities(m_quantities, 0);
}

// Frees the quantities from `first` on and removes their pointers. The array holds plain pointers,
// so removing items without deleting them would leak. Passing 1 for the table's own list keeps
// "Dimensionless".
void CUnitsTable::DeleteQuantities(Array<TQuantityDef*>& quantities, int first)
{
    for (int i = first; i < quantities.GetCount(); ++i)
        delete quantities[i];
    quantities.RemoveAt(first, quantities.GetCount() - first);
}

// Replaces everything after item 0 with the quantities in `built` and becomes their owner, also on
// failure, when it deletes them. Callers must therefore not free them after this call. Pointers
// obtained earlier from GetQuantity for q >= 0 are dangling afterwards.
void CUnitsTable::TakeQuantities(Array<TQuantityDef*>& built)
{
    try
    {
        // Room is made before the old quantities are deleted, so that running out of memory here
        // leaves the table as it was. The 1 is for item 0.
        m_quantities.Reserve(1 + built.GetCount());
    }
    catch (...)
    {
        DeleteQuantities(built, 0);
        throw;
    }
    DeleteQuantities(m_quantities, 1);
    for (TQuantityDef* quantity : built)
        m_quantities.Add(quantity);
}

// Both numbers must agree. Loading keeps the numbers found in the archive, so this tells whether a
// stored table is of the present kind; LoadUnitsTable discards one that is not.
bool CUnitsTable::IsCurrentVersion() const
{
    return m_version == kCurrentVersion && m_stamp == kCurrentStamp;
}

TQuantityDef* CUnitsTable::GetQuantity(int q)
{
    // Shifts by one past "Dimensionless": q = -1 gives item 0 and q = 9 gives item 10. Other
    // values outside the table give null, which the conversions take as no unit.
    return q >= -1 && q < GetQuantityCount() ? m_quantities[q + 1] : nullptr;
}

const TQuantityDef* CUnitsTable::GetQuantity(int q) const
{
    return q >= -1 && q < GetQuantityCount() ? m_quantities[q + 1] : nullptr;
}

void CUnitsTable::SetDefaults()
{
    Array<TQuantityDef*> builtIn;
    try
    {
        // release() below leaves a quantity without an owner until Add has stored it, so the room
        // is reserved first and Add need not allocate.
        builtIn.Reserve(kBuiltInQuantityCount);
        for (const TBuiltInQuantity& row : kBuiltInQuantities)
            builtIn.Add(MakeBuiltInQuantity(row).release());
    }
    catch (...)
    {
        DeleteQuantities(builtIn, 0);
        throw;
    }
    TakeQuantities(builtIn);
    // Set after the quantities are in place, so a failed build does not mark an old table as
    // current.
    m_version = kCurrentVersion;
    m_stamp = kCurrentStamp;
}

void CUnitsTable::AddQuantity(std::unique_ptr<TQuantityDef> quantity)
{
    if (!quantity)
        return;
    m_quantities.Add(quantity.get());
    quantity.release();
}

TQuantityDef* CUnitsTable::FindQuantityBySelectedUnit(const CString& text)
{
    CString name = text;
    // Lets callers write a unit name without spaces: "mm_Hg" finds the quantity whose selected
    // unit is "mm Hg".
    name.Replace('_', ' ');
    for (int i = 1; i < m_quantities.GetCount(); ++i)
    {
        const TUnitDef* unit = m_quantities[i]->GetSelectedUnit();
        // Only selected units are compared and the first match wins. With "mm" selected for both
        // "Length" and "Surface Roughness", the answer is "Length".
        if (unit && unit->GetName() == name)
            return m_quantities[i];
    }
    return nullptr;
}

void CUnitsTable::ResetSelections()
{
    for (int i = 1; i < m_quantities.GetCount(); ++i)
        m_quantities[i]->SetSelectedIndex(0);
}

// Completes a loaded table with what the built-in one has beyond it. The first loop adds missing
// units to the quantities that were stored, and the last adds the quantities missing at the end.
// Units and quantities the user has added stay, as nothing is removed or reordered.
void CUnitsTable::MergeDefaults(int storedCount)
{
    // Quantities stored past the built-in ones have no row to be compared with and are left alone.
    const int mergeEnd = std::min(m_quantities.GetCount(), 1 + kBuiltInQuantityCount);
    for (int item = 1; item < mergeEnd; ++item)
    {
        TQuantityDef& quantity = *m_quantities[item];
        // Only the units stored are searched, not the built-in ones added here: a table that
        // lacks two close built-in units ("mm^3" and "cm^3") gets both back.
        const int storedUnits = quantity.GetUnitCount();
        for (const TBuiltInUnit& builtIn : kBuiltInQuantities[item - 1].units)
        {
            bool found = false;
            for (int u = 0; u < storedUnits && !found; ++u)
                found = Matches(*quantity.GetUnit(u), builtIn);
            if (!found)
                quantity.AddUnit(MakeUnit(builtIn.name, builtIn.factor, builtIn.offset));
        }
    }
    // `storedCount` is the number of quantities before merging, so it is also the first missing
    // index: 33 stored quantities get rows 33 and 34, "Volume" and "Latent Heat".
    for (int q = std::max(storedCount, 0); q < kBuiltInQuantityCount; ++q)
        AddQuantity(MakeBuiltInQuantity(kBuiltInQuantities[q]));
}

// Null for an index outside the table and for a quantity without a selected unit. The conversions
// below answer null by handing the value back unchanged.
const TUnitDef* CUnitsTable::GetSelectedUnit(int q) const
{
    const TQuantityDef* quantity = GetQuantity(q);
    return quantity ? quantity->GetSelectedUnit() : nullptr;
}

const TUnitDef* CUnitsTable::GetUnitOrSelected(int q, int unit) const
{
    const TQuantityDef* quantity = GetQuantity(q);
    if (!quantity)
        return nullptr;
    const TUnitDef* def = quantity->GetUnit(unit);
    // A unit number the quantity does not know falls back to the selected unit, so ToUnit and
    // FromUnit still convert instead of failing.
    return def ? def : quantity->GetSelectedUnit();
}

double CUnitsTable::ToDisplay(int q, double value, bool isDelta) const
{
    const TUnitDef* unit = GetSelectedUnit(q);
    return unit ? unit->ToDisplay(value, isDelta) : value;
}

double CUnitsTable::FromDisplay(int q, double value, bool isDelta) const
{
    const TUnitDef* unit = GetSelectedUnit(q);
    return unit ? unit->FromDisplay(value, isDelta) : value;
}

double CUnitsTable::ToUnit(int q, int unit, double value, bool isDelta) const
{
    const TUnitDef* def = GetUnitOrSelected(q, unit);
    return def ? def->ToDisplay(value, isDelta) : value;
}

double CUnitsTable::FromUnit(int q, int unit, double value, bool isDelta) const
{
    const TUnitDef* def = GetUnitOrSelected(q, unit);
    return def ? def->FromDisplay(value, isDelta) : value;
}

void CUnitsTable::ToDisplay(int q, std::span<const double> from, std::span<double> to,
                            bool isDelta) const
{
    // Checked before the first write, so a short target is left untouched. A longer one is
    // allowed; its surplus elements keep their values.
    if (to.size() < from.size())
        throw std::length_error("CUnitsTable::ToDisplay: target shorter than source");
    const TUnitDef* unit = GetSelectedUnit(q);
    // Each element is read before its own place is written, so `from` and `to` may be the same
    // range.
    for (std::size_t i = 0; i < from.size(); ++i)
        to[i] = unit ? unit->ToDisplay(from[i], isDelta) : from[i];
}

void CUnitsTable::FromDisplay(int q, std::span<const double> from, std::span<double> to,
                              bool isDelta) const
{
    if (to.size() < from.size())
        throw std::length_error("CUnitsTable::FromDisplay: target shorter than source");
    const TUnitDef* unit = GetSelectedUnit(q);
    for (std::size_t i = 0; i < from.size(); ++i)
        to[i] = unit ? unit->FromDisplay(from[i], isDelta) : from[i];
}

TPoint2D CUnitsTable::ToDisplay(int q, const TPoint2D& point) const
{
    // Coordinates are converted as positions, not differences, so an offset of the unit applies to
    // each of them. The two TPoint3D forms below do the same.
    return {ToDisplay(q, point.x, false), ToDisplay(q, point.y, false)};
}

TPoint3D CUnitsTable::ToDisplay(int q, const TPoint3D& point) const
{
    return {ToDisplay(q, point.x, false), ToDisplay(q, point.y, false),
            ToDisplay(q, point.z, false)};
}

TPoint3D CUnitsTable::FromDisplay(int q, const TPoint3D& point) const
{
    return {FromDisplay(q, point.x, false), FromDisplay(q, point.y, false),
            FromDisplay(q, point.z, false)};
}

void CUnitsTable::Serialize(CArchive& ar)
{
    // The class is versionable: any stored schema is accepted and the version and stamp
    // fields decide what the table is worth (the caller replaces an old one).
    if (ar.IsStoring())
    {
        ar << m_version << m_stamp << static_cast<std::int32_t>(GetQuantityCount());
        // Starts at 1 because every table makes "Dimensionless" itself; the count written above
        // leaves it out as well.
        for (int i = 1; i < m_quantities.GetCount(); ++i)
            m_quantities[i]->Write(ar);
        return;
    }

    const TStoredHead head = ReadStoredHead(ar, TQuantityDef::kMinStoredSize);

    // Quantities are collected here and not in the table, so an archive that ends early or fails
    // in Read leaves the present table whole.
    Array<TQuantityDef*> loaded;
    try
    {
        for (std::int32_t i = 0; i < head.count; ++i)
        {
            auto quantity = std::make_unique<TQuantityDef>();
            quantity->Read(ar);
            loaded.Add(quantity.get());
            quantity.release();
        }
    }
    catch (...)
    {
        DeleteQuantities(loaded, 0);
        throw;
    }
    TakeQuantities(loaded);
    // The stored numbers are kept even though MergeDefaults completes the table, so
    // IsCurrentVersion still reports an old table as old.
    m_version = head.version;
    m_stamp = head.stamp;
    MergeDefaults(head.count);
}

// Stores one unit for each quantity, by place, and on loading selects the unit of the same name in
// the table already present. Quantities beyond those stored keep their selection. Unlike
// Serialize, it leaves the table's version and stamp alone.
void CUnitsTable::SerializeSelection(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_version << m_stamp << static_cast<std::int32_t>(GetQuantityCount());
        const TUnitDef none;
        for (int i = 1; i < m_quantities.GetCount(); ++i)
        {
            // A quantity without a selected unit (only one added without units) still takes
            // its place, so that the places of the later ones hold.
            const TUnitDef* unit = m_quantities[i]->GetSelectedUnit();
            (unit ? *unit : none).Write(ar);
        }
        return;
    }

    const TStoredHead head = ReadStoredHead(ar, TUnitDef::kMinStoredSize);
    for (std::int32_t i = 0; i < head.count; ++i)
    {
        auto unit = std::make_unique<TUnitDef>();
        // A unit whose scale is refused is dropped like one of another table version.
        if (!unit->Read(ar) || i >= GetQuantityCount() || head.version != m_version)
            continue;
        TQuantityDef& quantity = *m_quantities[i + 1];
        const int found = quantity.FindUnit(unit->GetName());
        // A known name only moves the selection, and the table's own scale for it is used. An
        // unknown unit is added with its stored scale and then selected as the last one; if
        // AddUnit refuses it, the selection stays.
        if (found >= 0)
            quantity.SetSelectedIndex(found);
        else if (quantity.AddUnit(std::move(unit)))
            quantity.SetSelectedIndex(quantity.GetUnitCount() - 1);
    }
}

// The two profile operations below write and read exactly what the profile's object values
// hold (the class tag, then the object's archive form), so that the general object-value
// operations read and write the same bytes.

std::unique_ptr<CUnitsTable> GetProfileUnitsTable(const CProfileStore& store, const char* section,
                                                  const char* entry)
{
    // The cast rests on GetProfileObject being asked for exactly this class. The unique_ptr takes
    // over the object, and an empty one means that no table was obtained.
    return std::unique_ptr<CUnitsTable>(static_cast<CUnitsTable*>(
        GetProfileObject(store, section, entry, RUNTIME_CLASS(CUnitsTable))));
}

bool WriteProfileUnitsTable(CProfileStore& store, const char* section, const char* entry,
                            const CUnitsTable& table)
{
    return WriteProfileObject(store, section, entry, &table);
}

// Leaves a usable table in `table` on either path, replacing what was there: the stored one when
// it is current, otherwise the built-in defaults. The result tells which, so false means that
// defaults are in use and not that loading failed.
bool LoadUnitsTable(const CProfileStore& store, bool withOldEntry,
                    std::unique_ptr<CUnitsTable>& table)
{
    std::unique_ptr<CUnitsTable> stored =
        GetProfileUnitsTable(store, kUnitsTableSection, kUnitsTableEntry);
    // The old entry is tried only when the present one yields nothing. A table found under the
    // present entry but of another version leads straight to the defaults.
    if (!stored && withOldEntry)
        stored = GetProfileUnitsTable(store, kUnitsTableSection, kUnitsTableOldEntry);
    const bool kept = stored && stored->IsCurrentVersion();
    if (kept)
        table = std::move(stored);
    else
    {
        table = std::make_unique<CUnitsTable>();
        table->SetDefaults();
    }
    return kept;
}

bool SaveUnitsTable(CProfileStore& store, const CUnitsTable& table)
{
    return WriteProfileUnitsTable(store, kUnitsTableSection, kUnitsTableEntry, table);
}

bool LoadSharedUnitsTable(std::unique_ptr<CUnitsTable>& table,
                          const std::filesystem::path& configFolder)
{
    // Opened for reading only, and the old entry is not consulted: a shared table counts only
    // under the present entry name.
    const CProfileStore store(kUnitsTableProgram, CProfileStore::EAccess::ReadOnly, configFolder);
    return LoadUnitsTable(store, false, table);
}

bool SaveSharedUnitsTable(const CUnitsTable& table, const std::filesystem::path& configFolder)
{
    // Uses the same program name and folder as LoadSharedUnitsTable, so that the table saved here
    // is the one found there.
    CProfileStore store(kUnitsTableProgram, CProfileStore::EAccess::ReadWrite, configFolder);
    return SaveUnitsTable(store, table);
}
