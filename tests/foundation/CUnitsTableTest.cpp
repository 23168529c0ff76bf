// CUnitsTable: the built-in table digit for digit, conversions of every unit, the index rules,
// runs and points, merging stored tables with the built-in one, the archive and project-file
// forms against hand-built bytes, and the table in the profile: the modeller's entries with
// their fallback and version rule, and the viewer using the modeller's store.
#include "foundation/CUnitsTable.h"

#include "UnitsArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include "platform/CArchiveException.h"
#include "platform/CProfileStore.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct TExpectedUnit
{
    const char* name;
    const char* factor;
    const char* offset;
};

// Rows stand in index order and `index` repeats the row's position. Some tests look a quantity up
// through `index`, others through kExpected[q], so a row put in the middle must shift the indexes
// after it or the two ways disagree.
struct TExpectedQuantity
{
    int index;
    const char* name;
    // Order counts: a unit's place here is compared with its index in the table. The first unit is
    // the one a default table has selected.
    std::vector<TExpectedUnit> units;
};

// The built-in table once more, its numbers kept as text and read at run time, apart from the
// table compiled into the program, so that a digit changed in either shows.
// clang-format off
const std::vector<TExpectedQuantity> kExpected = {
    {0, "Acceleration", {
        {"m/sec^2", "1", "0"},
        {"ft/sec^2", "0.30479999999999996", "0"},
    }},
    {1, "Angle", {
        {"deg", "0.017453292519943295", "0"},
        {"rad", "1", "0"},
        {"grad", "0.015707963267948967", "0"},
    }},
    {2, "Angular Velocity", {
        {"rpm", "0.10471975511965977", "0"},
        {"rad/sec", "1", "0"},
    }},
    {3, "Area", {
        {"m^2", "1", "0"},
        {"mm^2", "1e-06", "0"},
        {"cm^2", "0.0001", "0"},
        {"in^2", "0.00064516", "0"},
        {"ft^2", "0.09290303999999998", "0"},
        {"yd^2", "0.8361273599999998", "0"},
    }},
    {4, "Density", {
        {"kg/m^3", "1", "0"},
        {"lb/ft^3", "16.018463373960145", "0"},
    }},
    {5, "Heat Capacity", {
        {"J/kg*K", "1", "0"},
        {"BTU/lb*F", "4186.799999999999", "0"},
    }},
    {6, "Heat Flux", {
        {"W/m^2", "1", "0"},
        {"BTU/sec*m^2", "1055.05585262", "0"},
        {"BTU/sec*in^2", "1635339.8422406844", "0"},
    }},
    {7, "Heat Transfer Coefficient", {
        {"W/m^2*K", "1", "0"},
        {"BTU/ft^2*hr*F", "5.678263341113488", "0"},
    }},
    {8, "Inertial Resistance Factor", {
        {"1/m", "1", "0"},
        {"1/in", "39.37007874015748", "0"},
        {"1/ft", "3.280839895013124", "0"},
    }},
    {9, "Length", {
        {"mm", "0.001", "0"},
        {"cm", "0.01", "0"},
        {"m", "1", "0"},
        {"km", "1000", "0"},
        {"in", "0.0254", "0"},
        {"ft", "0.30479999999999996", "0"},
        {"yd", "0.9143999999999999", "0"},
        {"mi", "1609.3439999999998", "0"},
        {"thou", "2.54e-05", "0"},
        {"mil", "2.54e-05", "0"},
        {"U", "0.044449999999999996", "0"},
    }},
    {10, "Mass", {
        {"kg", "1", "0"},
        {"lb", "0.45359237", "0"},
    }},
    {11, "Mass Flow Rate", {
        {"kg/sec", "1", "0"},
        {"kg/min", "0.016666666666666666", "0"},
        {"lb/sec", "0.45359237", "0"},
        {"lb/min", "0.007559872833333333", "0"},
    }},
    {12, "Molecular Mass", {
        {"g/mole", "1", "0"},
        {"lb/mole", "0.45359237", "0"},
    }},
    {13, "Permeability Coefficient", {
        {"m^2", "1", "0"},
        {"ft^2", "0.09290303999999998", "0"},
    }},
    {14, "Power", {
        {"W", "1", "0"},
        {"BTU/sec", "1055.05585262", "0"},
        {"BTU/min", "17.584264210333334", "0"},
        {"kW", "1000", "0"},
        {"Ton", "3516.852842067", "0"},
    }},
    {15, "Pressure", {
        {"Pa", "1", "0"},
        {"lbf/ft^2", "47.880269536126065", "0"},
        {"lbf/in^2", "6894.758813202152", "0"},
        {"mm Hg", "133.32", "0"},
        {"in Hg", "3386.3279999999995", "0"},
        {"mm H2O", "9.80665", "0"},
        {"atm", "101325", "0"},
        {"in H2O", "249.08890999999997", "0"},
    }},
    {16, "Pressure Gradient", {
        {"Pa/m", "1", "0"},
        {"lbf/ft^3", "157.08749847810392", "0"},
        {"lbf/in^3", "271447.19737016346", "0"},
    }},
    {17, "Resistivity", {
        {"K*m^2/W", "1", "0"},
        {"K*mm^2/W", "1e-06", "0"},
        {"K*in^2/W", "0.00064516", "0"},
    }},
    {18, "Surface Roughness", {
        {"mm", "0.001", "0"},
        {"m", "1", "0"},
        {"in", "0.0254", "0"},
        {"ft", "0.30479999999999996", "0"},
    }},
    {19, "Temperature", {
        {"K", "1", "0"},
        {"C", "1", "273.15"},
        {"F", "0.5555555555555556", "255.3722222222222"},
    }},
    {20, "Thermal Conductivity", {
        {"W/m*K", "1", "0"},
        {"BTU/hr*ft*F", "1.7307346663713914", "0"},
    }},
    {21, "Thermal Expansion Coefficient", {
        {"1/K", "1", "0"},
        {"1/F", "1.7999999999999998", "0"},
    }},
    {22, "Thermal Resistance", {
        {"C/W", "1", "0"},
    }},
    {23, "Time", {
        {"sec", "1", "0"},
        {"msec", "0.001", "0"},
        {"min", "60", "0"},
        {"hour", "3600", "0"},
    }},
    {24, "Turbulence Kinetic Energy", {
        {"m^2/s^2", "1", "0"},
    }},
    {25, "Velocity", {
        {"m/sec", "1", "0"},
        {"ft/min", "0.0050799999999999994", "0"},
        {"ft/sec", "0.30479999999999996", "0"},
    }},
    {26, "Viscosity Dynamic", {
        {"Pa*sec", "1", "0"},
        {"lbf*sec/ft^2", "47.880269536126065", "0"},
    }},
    {27, "Viscosity Kinematic", {
        {"m^2/sec", "1", "0"},
        {"ft^2/hr", "2.5806399999999994e-05", "0"},
    }},
    {28, "Volumetric Flow Rate", {
        {"m^3/sec", "1", "0"},
        {"ft^3/sec", "0.02831684659199999", "0"},
        {"ft^3/min", "0.0004719474431999998", "0"},
        {"L/min", "1.6666666666666667e-05", "0"},
        {"Gal/min", "6.309019733333333e-05", "0"},
    }},
    {29, "Electrical Resistivity", {
        {"Ohm*m", "1", "0"},
    }},
    {30, "Seebeck Coefficient", {
        {"Volt/K", "1", "0"},
    }},
    {31, "Current", {
        {"Amps", "1", "0"},
    }},
    {32, "Voltage", {
        {"Volt", "1", "0"},
    }},
    {33, "Volume", {
        {"cm^3", "1.0000000000000002e-06", "0"},
        {"m^3", "1", "0"},
        {"mm^3", "1e-09", "0"},
        {"in^3", "1.6387064e-05", "0"},
        {"ft^3", "0.02831684659199999", "0"},
        {"yd^3", "0.7645548579839997", "0"},
    }},
    {34, "Latent Heat", {
        {"J/kg", "1", "0"},
        {"BTU/lb", "2326", "0"},
    }},
};
// clang-format on

double Number(const char* text)
{
    // The check is non-fatal because the function returns a value. A text that does not parse
    // gives NaN, which equals nothing, so the comparison that uses the result fails as well.
    const std::optional<double> value = ParseDouble(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(std::numeric_limits<double>::quiet_NaN());
}

// The constructor alone makes a table with "Dimensionless" and nothing else. SetDefaults() adds
// the built-in quantities and sets the version and stamp.
std::unique_ptr<CUnitsTable> DefaultTable()
{
    auto table = std::make_unique<CUnitsTable>();
    table->SetDefaults();
    return table;
}

// Builds a unit with an empty text. A unit that Set() refuses is reported here, close to the
// cause, not later as an odd list of names.
std::unique_ptr<TUnitDef> Unit(const char* name, double factor, double offset = 0.0)
{
    auto unit = std::make_unique<TUnitDef>();
    const CString text;
    EXPECT_TRUE(unit->Set(name, &text, factor, offset));
    return unit;
}

std::string UnitNames(const TQuantityDef& quantity)
{
    // Joins the names in index order, with a comma before each one but the first. One string
    // comparison thus checks the number of units, their order and their names together.
    std::string names;
    for (int i = 0; i < quantity.GetUnitCount(); ++i)
        names += (i ? "," : "") + quantity.GetUnit(i)->GetName().str();
    return names;
}

/// Every unit of every quantity has a scale that conversions can use.
void ExpectAllScalesValid(const CUnitsTable& table)
{
    // Starts at -1 because "Dimensionless" has that index and is not part of GetQuantityCount().
    // For a table of 35 quantities the loop runs from -1 to 34.
    for (int q = -1; q < table.GetQuantityCount(); ++q)
    {
        const TQuantityDef& quantity = *table.GetQuantity(q);
        for (int u = 0; u < quantity.GetUnitCount(); ++u)
            EXPECT_TRUE(TUnitDef::IsValidScale(quantity.GetUnit(u)->GetFactor(),
                                               quantity.GetUnit(u)->GetOffset()))
                << quantity.GetName() << " " << quantity.GetUnit(u)->GetName();
    }
}

/// The archive form of a table holding the given quantities (each written by `write`).
Bytes StoredTable(std::int32_t version, std::int32_t stamp, std::int32_t count,
                  const std::function<void(CByteBuilder&)>& write)
{
    CByteBuilder bytes;
    // The header is three 32-bit numbers: version, stamp and the count of quantities after
    // "Dimensionless". The count is written as given and not compared with what `write` adds,
    // which lets the damage tests announce 0x7FFFFFFF quantities and supply none.
    bytes.Int(version).Int(stamp).Int(count);
    write(bytes);
    return bytes.Get();
}

/// The archive form of the first `count` built-in quantities, as the built-in table has them.
void WriteBuiltIn(CByteBuilder& bytes, int count)
{
    // `count` must not exceed the number of rows in kExpected, since it is used as an index
    // without a check.
    for (int q = 0; q < count; ++q)
    {
        const TExpectedQuantity& row = kExpected[q];
        // A stored quantity is its name, the selected index and the number of units, followed by
        // the units themselves. The 0 selects the first unit, as in a fresh default table.
        bytes.String(row.name).Int(0).Int(static_cast<std::int32_t>(row.units.size()));
        for (const TExpectedUnit& unit : row.units)
            bytes.Append(UnitBytes(unit.name, "", Number(unit.factor), Number(unit.offset)));
    }
}

// An exception from Serialize() passes through to the caller; the test of damaged archives relies
// on that to look at its cause.
void Load(CUnitsTable& table, const Bytes& bytes)
{
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { table.Serialize(ar); }), 0u);
}

/// A stored object of another class, which must not count as a units table.
class CNotUnitsTable : public CObject
{
    DECLARE_SERIAL(CNotUnitsTable)

public:
    void Serialize(CArchive& ar) override
    {
        // The 5 is what gets stored. On loading it is overwritten, and only that branch raises the
        // counter, so making the test entry does not disturb the count.
        std::int32_t value = 5;
        if (ar.IsStoring())
        {
            ar << value;
        }
        else
        {
            ++s_nLoads;
            ar >> value;
        }
    }

    /// How often a stored object of this class was read: a reader of the units table must
    /// refuse it by its class tag, before its data.
    static inline int s_nLoads = 0;
};
// Registering the class matters for the test: the archive can then find it by its stored name. The
// entry is therefore refused for being the wrong class, which is a different case from a name that
// is not known at all.
IMPLEMENT_SERIAL(CNotUnitsTable, CObject, 0)

Bytes AnotherClassEntry()
{
    // WriteObject() puts the class tag before the data, so the bytes have the same outer form as a
    // units table entry and differ in the class name and in what follows it.
    const CNotUnitsTable object;
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(&object); });
}

// Indexes of quantities that the tests use often. They are positions in kExpected and in the
// built-in table alike, and change if a quantity is put in before them.
constexpr int kLength = 9;
constexpr int kPressure = 15;
constexpr int kTemperature = 19;
constexpr int kVolume = 33;
} // namespace

// The test framework makes a new fixture object for every test, so selections and units changed in
// one test do not reach the next.
class CUnitsTableTest : public ::testing::Test
{
protected:
    std::unique_ptr<CUnitsTable> m_table = DefaultTable();
};

TEST_F(CUnitsTableTest, NewTableHoldsOnlyDimensionless)
{
    const CUnitsTable table;
    // Version and stamp stay 0 until SetDefaults() or a load sets them, so a bare table does not
    // count as current.
    EXPECT_EQ(table.GetVersion(), 0);
    EXPECT_EQ(table.GetStamp(), 0);
    EXPECT_FALSE(table.IsCurrentVersion());
    EXPECT_EQ(table.GetQuantityCount(), 0);
    // Index -1 names "Dimensionless", which exists even while the count is 0. Index 0 gives null
    // here, because no quantity has been added yet.
    const TQuantityDef* dimensionless = table.GetQuantity(-1);
    ASSERT_NE(dimensionless, nullptr);
    EXPECT_EQ(dimensionless->GetName(), "Dimensionless");
    ASSERT_EQ(dimensionless->GetUnitCount(), 1);
    const TUnitDef* unit = dimensionless->GetSelectedUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetName(), "");
    EXPECT_EQ(unit->GetText(), "");
    EXPECT_EQ(unit->GetFactor(), 1.0);
    EXPECT_EQ(unit->GetOffset(), 0.0);
    EXPECT_EQ(table.GetQuantity(0), nullptr);
}

TEST_F(CUnitsTableTest, BuiltInTableMatchesTheListedUnitsExactly)
{
    // These two numbers also stand as literals in the stored tables built further down. When the
    // built-in version or stamp changes, those must change too, or the tests would be loading
    // tables of another version.
    EXPECT_EQ(m_table->GetVersion(), 5);
    EXPECT_EQ(m_table->GetStamp(), 0x20180418);
    EXPECT_TRUE(m_table->IsCurrentVersion());
    // Fatal, because the loop below goes through the rows by index and a shorter table would have
    // nothing to compare them with.
    ASSERT_EQ(m_table->GetQuantityCount(), static_cast<int>(kExpected.size()));
    EXPECT_EQ(m_table->GetQuantity(-1)->GetName(), "Dimensionless");
    for (const TExpectedQuantity& row : kExpected)
    {
        SCOPED_TRACE(row.name);
        const TQuantityDef* quantity = m_table->GetQuantity(row.index);
        ASSERT_NE(quantity, nullptr);
        EXPECT_EQ(quantity->GetName(), row.name);
        EXPECT_EQ(quantity->GetSelectedIndex(), 0);
        ASSERT_EQ(quantity->GetUnitCount(), static_cast<int>(row.units.size()));
        for (int u = 0; u < quantity->GetUnitCount(); ++u)
        {
            const TUnitDef& unit = *quantity->GetUnit(u);
            SCOPED_TRACE(row.units[u].name);
            EXPECT_EQ(unit.GetName(), row.units[u].name);
            EXPECT_EQ(unit.GetText(), "");
            // Bit for bit.
            EXPECT_EQ(unit.GetFactor(), Number(row.units[u].factor));
            EXPECT_EQ(unit.GetOffset(), Number(row.units[u].offset));
        }
    }
}

TEST_F(CUnitsTableTest, EveryUnitConvertsByItsFactorAndOffset)
{
    // Zero, a negative value, a very small one and a large one are mixed with room temperature in
    // kelvin, so that both the offset and the factor have a visible effect.
    const double values[] = {0.0, 1.0, -2.5, 293.15, 1e-7, 12345.678};
    for (const TExpectedQuantity& row : kExpected)
    {
        for (int u = 0; u < static_cast<int>(row.units.size()); ++u)
        {
            SCOPED_TRACE(testing::Message() << row.name << " " << row.units[u].name);
            const double factor = Number(row.units[u].factor);
            const double offset = Number(row.units[u].offset);
            // Selecting unit u makes ToDisplay() and FromDisplay() use the same unit that ToUnit()
            // and FromUnit() are given by index, so both pairs can be held against one formula.
            ASSERT_TRUE(m_table->GetQuantity(row.index)->SetSelectedIndex(u));
            for (const double v : values)
            {
                // The comparison is exact, so the operations must be the same ones in the same
                // order as in the table. Multiplying by 1 / factor in place of the division could
                // change the last bit and fail here.
                EXPECT_EQ(m_table->ToUnit(row.index, u, v, false), (v - offset) / factor);
                // The last argument marks a difference between two values, for which the offset
                // drops out. With "C", 293.15 gives about 20 as a temperature but stays 293.15 as
                // a rise.
                EXPECT_EQ(m_table->ToUnit(row.index, u, v, true), v / factor);
                EXPECT_EQ(m_table->FromUnit(row.index, u, v, false), v * factor + offset);
                EXPECT_EQ(m_table->FromUnit(row.index, u, v, true), v * factor);
                EXPECT_EQ(m_table->ToDisplay(row.index, v, false), (v - offset) / factor);
                EXPECT_EQ(m_table->FromDisplay(row.index, v, true), v * factor);

                // There and back again, within rounding.
                const double shown = m_table->ToDisplay(row.index, v, false);
                // Subtracting and adding the offset loses digits in proportion to the offset, not
                // to v. For v = 1e-7 in "C" the intermediate value is near -273.15, so an error of
                // some 1e-14 is normal; the tolerance is then about 2.7e-12. A tolerance taken
                // from v alone would be far too strict.
                const double tolerance = 1e-14 * (std::fabs(v) + std::fabs(offset) + 1e-7);
                EXPECT_NEAR(m_table->FromDisplay(row.index, shown, false), v, tolerance);
                // Without an offset there is one multiplication and one division, so the error
                // stays relative to v. For v = 0 the tolerance is 0 and the result must be exactly
                // 0.
                EXPECT_NEAR(
                    m_table->ToDisplay(row.index, m_table->FromDisplay(row.index, v, true), true),
                    v, 1e-15 * std::fabs(v));
            }
        }
    }
}

TEST_F(CUnitsTableTest, UnitsMeanWhatTheirNamesSay)
{
    // Values from the units' definitions, so that a factor put on the wrong unit shows. Some
    // listed factors round the definition (the gallon to 3.78541184 litres), hence 1e-6.
    struct Case
    {
        int q;
        const char* unit;
        double shown;
        double si;
    } cases[] = {
        {0, "ft/sec^2", 1, 0.3048},
        {1, "deg", 180, std::numbers::pi},
        {1, "grad", 200, std::numbers::pi},
        {2, "rpm", 60, 2 * std::numbers::pi},
        {3, "in^2", 1, 0.0254 * 0.0254},
        {3, "yd^2", 1, 0.9144 * 0.9144},
        {4, "lb/ft^3", 1, 0.45359237 / (0.3048 * 0.3048 * 0.3048)},
        {5, "BTU/lb*F", 1, 4186.8},
        {8, "1/in", 1, 1 / 0.0254},
        {kLength, "mi", 1, 1609.344},
        {kLength, "thou", 1000, 0.0254},
        {kLength, "U", 1, 0.04445},
        {11, "lb/min", 60, 0.45359237},
        {14, "BTU/min", 60, 1055.05585262},
        {14, "kW", 1, 1000},
        {kPressure, "atm", 1, 101325},
        {kPressure, "mm H2O", 1, 9.80665},
        {kTemperature, "C", 0, 273.15},
        {kTemperature, "F", 32, 273.15},
        {kTemperature, "F", 212, 373.15},
        {kTemperature, "F", -40, 233.15},
        {23, "hour", 1, 3600},
        {25, "ft/min", 1, 0.3048 / 60},
        {27, "ft^2/hr", 1, 0.3048 * 0.3048 / 3600},
        {28, "L/min", 60, 1e-3},
        {28, "Gal/min", 60, 3.785411784e-3},
        {kVolume, "cm^3", 1e6, 1},
        {kVolume, "ft^3", 1, 0.3048 * 0.3048 * 0.3048},
        {34, "BTU/lb", 1, 2326},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.shown);
        // The unit is looked up by name, so the case ties the name to the factor. The check on u
        // is needed because a negative index means the selected unit: a missing name would
        // otherwise be converted quietly by the first unit.
        const int u = m_table->GetQuantity(c.q)->FindUnit(c.unit);
        ASSERT_GE(u, 0);
        // The tolerance is relative to the SI value, so no case may expect 0. For 60 gallons per
        // minute the table gives 0.00378541184 against 0.003785411784, a difference of 5.6e-11
        // where about 3.8e-9 is allowed.
        EXPECT_NEAR(m_table->FromUnit(c.q, u, c.shown, false), c.si, 1e-6 * std::fabs(c.si));
    }
}

TEST_F(CUnitsTableTest, TemperaturesAndTemperatureRises)
{
    // A reference into the table, not a copy: selecting a unit through it changes what the table's
    // own conversions do next.
    TQuantityDef& temperature = *m_table->GetQuantity(kTemperature);
    ASSERT_TRUE(temperature.SetSelectedIndex(1)); // C
    EXPECT_EQ(m_table->FromDisplay(kTemperature, 20.0, false), 293.15);
    // A rise of 20 degrees Celsius is a rise of 20 K. Adding 273.15 here would turn a difference
    // into a temperature.
    EXPECT_EQ(m_table->FromDisplay(kTemperature, 20.0, true), 20.0);
    EXPECT_EQ(m_table->ToDisplay(kTemperature, 293.15, false), 293.15 - 273.15);
    ASSERT_TRUE(temperature.SetSelectedIndex(2)); // F
    // 100 F gives 55.56 + 255.37, about 310.93 K. The expected value repeats the table's digits,
    // so the comparison can be exact.
    EXPECT_EQ(m_table->FromDisplay(kTemperature, 100.0, false),
              100.0 * 0.5555555555555556 + 255.3722222222222);
}

TEST_F(CUnitsTableTest, UnitIndexNamingNoUnitMeansTheSelectedOne)
{
    ASSERT_TRUE(m_table->GetQuantity(kLength)->SetSelectedIndex(0)); // mm
    // "in" is asked for by index while "mm" is selected: 0.0254 / 0.0254 = 1. A valid index takes
    // precedence over the selection.
    EXPECT_EQ(m_table->ToUnit(kLength, 4, 0.0254, false), 1.0);      // in
    // Length has 11 units, so 11 is the first index past the end. All four indexes fall back to
    // the selected "mm", which shows 0.0254 m as 25.4.
    for (const int unit : {99, 11, -1, -99})
    {
        SCOPED_TRACE(unit);
        EXPECT_EQ(m_table->ToUnit(kLength, unit, 0.0254, false), 0.0254 / 0.001);
        EXPECT_EQ(m_table->FromUnit(kLength, unit, 25.4, false), 25.4 * 0.001);
    }
}

TEST_F(CUnitsTableTest, DimensionlessAndUnknownQuantitiesKeepValues)
{
    // -1 is "Dimensionless", 35 is the first index past the built-in quantities and -2 lies below
    // the lowest valid one. The value comes back unchanged, whatever the unit index or the
    // difference flag.
    for (const int q : {-1, 35, 1000, -2})
    {
        SCOPED_TRACE(q);
        EXPECT_EQ(m_table->ToDisplay(q, 7.5, false), 7.5);
        EXPECT_EQ(m_table->FromDisplay(q, 7.5, false), 7.5);
        EXPECT_EQ(m_table->ToUnit(q, 3, 7.5, false), 7.5);
        EXPECT_EQ(m_table->FromUnit(q, 0, 7.5, true), 7.5);
    }
    // A quantity added without units has no selected unit either.
    m_table->AddQuantity(std::make_unique<TQuantityDef>("Empty"));
    // Index 35 now names a real quantity, so this takes another path than the loop above: the
    // quantity is found, but there is no unit to convert by.
    EXPECT_EQ(m_table->ToDisplay(35, 7.5, false), 7.5);
}

TEST_F(CUnitsTableTest, RunsAndPointsUseTheSelectedUnit)
{
    ASSERT_TRUE(m_table->GetQuantity(kTemperature)->SetSelectedIndex(1)); // C
    const std::vector<double> kelvin = {273.15, 293.15, 0.0};
    std::vector<double> shown(3);
    m_table->ToDisplay(kTemperature, kelvin, shown, false);
    EXPECT_EQ(shown, (std::vector<double>{0.0, 293.15 - 273.15, -273.15}));
    // As differences the values pass unchanged, because "C" has the factor 1 and its offset is
    // left out.
    m_table->ToDisplay(kTemperature, kelvin, shown, true);
    EXPECT_EQ(shown, kelvin);

    // In place, and into a longer buffer whose tail stays.
    std::vector<double> values = {0.0, 20.0, 5.0};
    // Input and output share the same memory, so an element must be read before it is written. The
    // output may be longer than the input: two values are converted and the third, 5.0, is not
    // touched.
    m_table->FromDisplay(kTemperature, std::span<const double>(values).first(2), values, false);
    EXPECT_EQ(values, (std::vector<double>{273.15, 293.15, 5.0}));
    // An output shorter than the input is refused with an exception. Three values into room for
    // two would otherwise write past the end.
    EXPECT_THROW(m_table->ToDisplay(kTemperature, kelvin, std::span<double>(shown).first(2), false),
                 std::length_error);

    // A point's coordinates are converted one by one as values with the offset, not as
    // differences: 273.15 K becomes 0 C.
    const TPoint2D p2 = m_table->ToDisplay(kTemperature, TPoint2D{273.15, 283.15});
    EXPECT_EQ(p2, (TPoint2D{0.0, 283.15 - 273.15}));
    const TPoint3D p3 = m_table->ToDisplay(kTemperature, TPoint3D(273.15, 274.15, 275.15));
    EXPECT_EQ(p3.x, 0.0);
    EXPECT_EQ(p3.z, 275.15 - 273.15);
    const TPoint3D back = m_table->FromDisplay(kTemperature, TPoint3D(0.0, 1.0, -10.0));
    EXPECT_EQ(back.x, 273.15);
    EXPECT_EQ(back.y, 274.15);
    EXPECT_EQ(back.z, -10.0 + 273.15);
}

TEST_F(CUnitsTableTest, FindQuantityBySelectedUnit)
{
    // "mm Hg" is chosen because its name has a space. The search accepts an underscore in that
    // place, is case-sensitive and compares with selected units: "in_Hg" is a unit of Pressure but
    // finds nothing while "mm Hg" is selected.
    ASSERT_TRUE(m_table->GetQuantity(kPressure)->SetSelectedIndex(3)); // "mm Hg"
    struct Case
    {
        const char* text;
        // "None" cannot be written as -1 here, because -1 is the valid index of "Dimensionless".
        int q; // -2: none
    } cases[] = {
        {"mm_Hg", kPressure},
        {"mm Hg", kPressure},
        {"MM_HG", -2},
        {"in_Hg", -2},
        {"", -2},   // "Dimensionless" is not searched
        {"m^2", 3}, // the first quantity with that selection: "Area", not "Permeability"
        {"mm", kLength},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(m_table->FindQuantityBySelectedUnit(c.text),
                  c.q == -2 ? nullptr : m_table->GetQuantity(c.q));
    }
}

TEST_F(CUnitsTableTest, ResetSelectionsSelectsFirstUnits)
{
    // One quantity in the middle and the last one are changed, so a reset that stopped one short
    // would leave index 34 on its second unit.
    ASSERT_TRUE(m_table->GetQuantity(kLength)->SetSelectedIndex(4));
    ASSERT_TRUE(m_table->GetQuantity(34)->SetSelectedIndex(1));
    m_table->ResetSelections();
    for (int q = 0; q < m_table->GetQuantityCount(); ++q)
        EXPECT_EQ(m_table->GetQuantity(q)->GetSelectedIndex(), 0) << q;
}

TEST_F(CUnitsTableTest, SetDefaultsReplacesEverythingButDimensionless)
{
    m_table->AddQuantity(std::make_unique<TQuantityDef>("Extra"));
    m_table->GetQuantity(kLength)->RemoveUnit(0);
    const TQuantityDef* dimensionless = m_table->GetQuantity(-1);
    m_table->SetDefaults();
    // The pointer is compared, not the name: SetDefaults() keeps the very same "Dimensionless"
    // object, so a pointer to it stays valid. The added quantity is gone, and Length has its
    // removed "mm" back.
    EXPECT_EQ(m_table->GetQuantity(-1), dimensionless);
    EXPECT_EQ(m_table->GetQuantityCount(), 35);
    EXPECT_EQ(UnitNames(*m_table->GetQuantity(kLength)), "mm,cm,m,km,in,ft,yd,mi,thou,mil,U");
}

TEST_F(CUnitsTableTest, TinyTableArchiveForm)
{
    // Left without SetDefaults(), so that version and stamp are 0 and the whole archive form is
    // short enough to write out by hand. The selected index is 1, so that the byte for it differs
    // from a default.
    CUnitsTable table;
    auto quantity = std::make_unique<TQuantityDef>("Acceleration");
    quantity->AddUnit(Unit("g", 9.80665));
    quantity->AddUnit(Unit("m/sec^2", 1.0));
    ASSERT_TRUE(quantity->SetSelectedIndex(1));
    table.AddQuantity(std::move(quantity));

    // clang-format off
    const Bytes expected = {
        0, 0, 0, 0,                                     // version
        0, 0, 0, 0,                                     // stamp
        1, 0, 0, 0,                                     // quantities after "Dimensionless"
        12, 'A', 'c', 'c', 'e', 'l', 'e', 'r', 'a', 't', 'i', 'o', 'n',
        1, 0, 0, 0,                                     // selected unit
        2, 0, 0, 0,                                     // units
        1, 'g', 0,                                      // name, empty text
        0x05, 0xA3, 0x92, 0x3A, 0x01, 0x9D, 0x23, 0x40, // 9.80665
        0, 0, 0, 0, 0, 0, 0, 0,                         // 0.0
        7, 'm', '/', 's', 'e', 'c', '^', '2', 0,
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                   // 1.0
        0, 0, 0, 0, 0, 0, 0, 0,
    };
    // clang-format on
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { table.Serialize(ar); }), expected);

    // Read back, the built-in units and quantities are merged in; the selection stays.
    CUnitsTable read;
    // Loading merges, so the table read is larger than the one stored. "m/sec^2" is already there,
    // and the missing "ft/sec^2" goes to the end, which is why the stored index 1 still names the
    // same unit.
    Load(read, expected);
    // Merging in the built-in units does not raise the version. The table keeps the 0 it was
    // stored with and does not count as current.
    EXPECT_EQ(read.GetVersion(), 0);
    EXPECT_FALSE(read.IsCurrentVersion());
    ASSERT_EQ(read.GetQuantityCount(), 35);
    const TQuantityDef& acceleration = *read.GetQuantity(0);
    EXPECT_EQ(UnitNames(acceleration), "g,m/sec^2,ft/sec^2");
    EXPECT_EQ(acceleration.GetSelectedIndex(), 1);
    EXPECT_EQ(acceleration.GetUnit(0)->GetFactor(), 9.80665);
    EXPECT_EQ(UnitNames(*read.GetQuantity(34)), "J/kg,BTU/lb");
}

TEST_F(CUnitsTableTest, DefaultTableSurvivesItsArchiveForm)
{
    ASSERT_TRUE(m_table->GetQuantity(kLength)->SetSelectedIndex(10));
    const CString text = "rack";
    // 0.04445 is not the same double as the built-in 0.044449999999999996. The merge on loading
    // takes the two as equal, so no second "U" is added and the bytes stay the same after a round
    // trip.
    ASSERT_TRUE(m_table->GetQuantity(kLength)->GetUnit(10)->Set("U", &text, 0.04445, 0.0));
    const Bytes bytes = StoreBytes([&](CArchive& ar) { m_table->Serialize(ar); });
    CUnitsTable read;
    Load(read, bytes);
    EXPECT_TRUE(read.IsCurrentVersion());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), bytes);
    EXPECT_EQ(read.GetQuantity(kLength)->GetSelectedUnit()->GetText(), "rack");
}

TEST_F(CUnitsTableTest, MergeAddsMissingBuiltInUnitsByScale)
{
    // Length as stored: without "U", with "in" renamed and a user unit near the rack unit.
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, double>> stored;
        // Stored units keep their places, and the missing built-in ones follow in built-in order.
        // Presence is decided by scale within 1e-6, not by name: "zoll" stands in for "in", while
        // 0.0010011 is too far from 0.001 and leaves two units named "mm". A stored "thou" also
        // covers "mil", which has the same factor.
        const char* names;
    } cases[] = {
        {"no rack unit", {{"mm", 0.001}, {"zoll", 0.0254}}, "mm,zoll,cm,m,km,ft,yd,mi,thou,mil,U"},
        {"user's rack unit",
         {{"mm", 0.001}, {"Rack U", 0.04445}},
         "mm,Rack U,cm,m,km,in,ft,yd,mi,thou,mil"},
        {"within 1e-6", {{"mm", 0.001 + 0.9e-6}}, "mm,cm,m,km,in,ft,yd,mi,thou,mil,U"},
        {"beyond 1e-6", {{"mm", 0.001 + 1.1e-6}}, "mm,mm,cm,m,km,in,ft,yd,mi,thou,mil,U"},
        {"one of two equal units", {{"thou", 2.54e-5}}, "thou,mm,cm,m,km,in,ft,yd,mi,U"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The stored table has the current version and all 35 quantities, so the units of Length
        // are the one thing the merge has to complete.
        const Bytes bytes = StoredTable(
            5, 0x20180418, 35,
            [&](CByteBuilder& b)
            {
                WriteBuiltIn(b, kLength);
                // The stored selection is 1 in all cases. Where a single unit is stored it names
                // nothing, and the table read falls back to 0.
                b.String("Length").Int(1).Int(static_cast<std::int32_t>(c.stored.size()));
                for (const auto& [name, factor] : c.stored)
                    b.Append(UnitBytes(name, "", factor, 0.0));
                // The quantities after Length are written too, so that the ones behind it keep
                // their positions in the stored table.
                for (int q = kLength + 1; q < 35; ++q)
                {
                    const TExpectedQuantity& row = kExpected[q];
                    b.String(row.name).Int(0).Int(static_cast<std::int32_t>(row.units.size()));
                    for (const TExpectedUnit& unit : row.units)
                        b.Append(
                            UnitBytes(unit.name, "", Number(unit.factor), Number(unit.offset)));
                }
            });
        CUnitsTable read;
        Load(read, bytes);
        EXPECT_EQ(UnitNames(*read.GetQuantity(kLength)), c.names);
        EXPECT_EQ(read.GetQuantity(kLength)->GetSelectedIndex(), c.stored.size() > 1 ? 1 : 0);
        EXPECT_EQ(read.GetQuantityCount(), 35);
    }
}

TEST_F(CUnitsTableTest, MergeRestoresCloseBuiltInUnitsTogether)
{
    // "cm^3" (1e-6) and "mm^3" (1e-9) lie within 1e-6 of each other: both come back.
    const Bytes bytes = StoredTable(5, 0x20180418, 34,
                                    [&](CByteBuilder& b)
                                    {
                                        // The two factors differ by 0.999e-6, less than the merge
                                        // tolerance. Missing units must therefore be compared with
                                        // the stored units and not with those just added, or
                                        // "cm^3" would keep "mm^3" out.
                                        WriteBuiltIn(b, kVolume);
                                        b.String("Volume").Int(0).Int(1).Append(
                                            UnitBytes("m^3", "", 1.0, 0.0));
                                    });
    CUnitsTable read;
    Load(read, bytes);
    EXPECT_EQ(UnitNames(*read.GetQuantity(kVolume)), "m^3,cm^3,mm^3,in^3,ft^3,yd^3");
    EXPECT_EQ(UnitNames(*read.GetQuantity(34)), "J/kg,BTU/lb");
}

TEST_F(CUnitsTableTest, MergeAppendsQuantitiesTheStoredTableLacks)
{
    const Bytes bytes =
        StoredTable(5, 0x20180418, 30, [&](CByteBuilder& b) { WriteBuiltIn(b, 30); });
    CUnitsTable read;
    Load(read, bytes);
    ASSERT_EQ(read.GetQuantityCount(), 35);
    for (int q = 30; q < 35; ++q)
    {
        SCOPED_TRACE(q);
        EXPECT_EQ(read.GetQuantity(q)->GetName(), kExpected[q].name);
        EXPECT_EQ(read.GetQuantity(q)->GetUnitCount(), static_cast<int>(kExpected[q].units.size()));
        EXPECT_EQ(read.GetQuantity(q)->GetSelectedIndex(), 0);
    }
    // The stored part came first with the current version and stamp, so after the merge the table
    // must have the same bytes as a default one, not just the same names.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }),
              StoreBytes([&](CArchive& ar) { m_table->Serialize(ar); }));
}

TEST_F(CUnitsTableTest, QuantitiesBeyondTheBuiltInOnesStayAsStored)
{
    const Bytes bytes =
        StoredTable(5, 0x20180418, 36,
                    [&](CByteBuilder& b)
                    {
                        WriteBuiltIn(b, 35);
                        b.String("Luminance")
                            .Int(0)
                            .Int(1)
                            .Append(UnitBytes("cd/m^2", "x", 1.0, 0.0));
                    });
    CUnitsTable read;
    Load(read, bytes);
    ASSERT_EQ(read.GetQuantityCount(), 36);
    // The extra quantity stays behind the built-in ones at index 35. It has no built-in
    // counterpart, so no units are merged into it.
    EXPECT_EQ(read.GetQuantity(35)->GetName(), "Luminance");
    EXPECT_EQ(UnitNames(*read.GetQuantity(35)), "cd/m^2");
}

TEST_F(CUnitsTableTest, StoredUnitsWithRefusedScalesNeverLoad)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Bytes bytes = StoredTable(5, 0x20180418, 11,
                                    [&](CByteBuilder& b)
                                    {
                                        WriteBuiltIn(b, kLength);
                                        // Selects "in", the third of four stored units. The first
                                        // one, with the factor 0, is refused, so the selection has
                                        // to move from 2 to 1 or it would name the unit after
                                        // "in".
                                        b.String("Length").Int(2).Int(4);
                                        b.Append(UnitBytes("zero", "", 0.0, 0.0))
                                            .Append(UnitBytes("mm", "", 0.001, 0.0));
                                        b.Append(UnitBytes("in", "", 0.0254, 0.0))
                                            .Append(UnitBytes("nan", "", nan, 0.0));
                                        b.String("Mass").Int(0).Int(2);
                                        b.Append(UnitBytes("kg", "", 1.0, 0.0))
                                            .Append(UnitBytes("far", "", 1.0, inf));
                                    });
    CUnitsTable read;
    Load(read, bytes);
    // Goes through the whole table, since a single factor of 0 or NaN would spoil the conversions
    // that use it.
    ExpectAllScalesValid(read);
    const TQuantityDef& length = *read.GetQuantity(kLength);
    EXPECT_EQ(length.GetUnit(0)->GetName(), "mm");
    EXPECT_EQ(length.GetSelectedUnit()->GetName(), "in"); // stored index 2, one unit before it gone
    EXPECT_EQ(UnitNames(*read.GetQuantity(10)), "kg,lb");
    EXPECT_EQ(read.GetQuantityCount(), 35);
}

TEST_F(CUnitsTableTest, DamagedArchiveLeavesTheTableAsItWas)
{
    // A selection other than the default is what makes the check meaningful: a failed load that
    // put the built-in table in place would show 0 here, not 4.
    ASSERT_TRUE(m_table->GetQuantity(kLength)->SetSelectedIndex(4));
    const Bytes good = StoreBytes([&](CArchive& ar) { m_table->Serialize(ar); });
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"cut short", Bytes(good.begin(), good.begin() + good.size() / 2),
         CArchiveException::endOfFile},
        {"negative count", StoredTable(5, 0x20180418, -1, [](CByteBuilder&) {}),
         CArchiveException::genericException},
        {"huge count", StoredTable(5, 0x20180418, 0x7FFFFFFF, [](CByteBuilder&) {}),
         CArchiveException::endOfFile},
        {"huge unit count",
         StoredTable(5, 0x20180418, 1,
                     [](CByteBuilder& b) { b.String("Acceleration").Int(0).Int(100000000); }),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        try
        {
            // The half archive fails after many quantities have been read correctly. They must not
            // show up in the table, so nothing may be taken over before the whole archive has been
            // read.
            Load(*m_table, c.bytes);
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            // A negative count is refused as such, while a huge one fails because the data run
            // out. An exception of another type, such as one for lack of memory, is not caught
            // here and fails the test.
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_TRUE(m_table->IsCurrentVersion());
        EXPECT_EQ(m_table->GetQuantityCount(), 35);
        EXPECT_EQ(m_table->GetQuantity(kLength)->GetSelectedIndex(), 4);
    }
}

TEST_F(CUnitsTableTest, SelectionArchiveForm)
{
    ASSERT_TRUE(m_table->GetQuantity(kTemperature)->SetSelectedIndex(1));
    // The short form has the same header as the full one, followed by the selected unit of each
    // quantity. Quantity names are not stored, so a choice belongs to its quantity by position
    // alone.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { m_table->SerializeSelection(ar); });
    CByteBuilder expected;
    expected.Int(5).Int(0x20180418).Int(35);
    for (const TExpectedQuantity& row : kExpected)
    {
        const TExpectedUnit& unit = row.units[row.index == kTemperature ? 1 : 0];
        expected.Append(UnitBytes(unit.name, "", Number(unit.factor), Number(unit.offset)));
    }
    EXPECT_EQ(bytes, expected.Get());

    auto other = DefaultTable();
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { other->SerializeSelection(ar); }), 0u);
    EXPECT_EQ(other->GetQuantity(kTemperature)->GetSelectedIndex(), 1);
    // The unit was known by name and got selected. A count of 4 would mean that it had been added
    // a second time.
    EXPECT_EQ(other->GetQuantity(kTemperature)->GetUnitCount(), 3);
}

TEST_F(CUnitsTableTest, LoadedSelectionBringsUnitsAlong)
{
    // The stamp is 0 here, unlike the table's, and the choices are still taken. For selections the
    // version decides, not the stamp.
    const Bytes bytes = StoredTable(
        5, 0, 3,
        [](CByteBuilder& b)
        {
            b.Append(UnitBytes("ft/sec^2", "", 0.3048,
                               0.0)); // known by name: selected, scale not compared
            b.Append(UnitBytes("mrad", "note", 0.001, 0.0)); // unknown: appended and selected
            b.Append(UnitBytes("rpm", "", 0.0, 0.0));        // refused scale: dropped
        });
    // Selected beforehand so that a dropped choice can be told from a reset: the refused "rpm" has
    // to leave index 1 as it is.
    ASSERT_TRUE(m_table->GetQuantity(2)->SetSelectedIndex(1));
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { m_table->SerializeSelection(ar); }), 0u);
    EXPECT_EQ(m_table->GetQuantity(0)->GetSelectedIndex(), 1);
    EXPECT_EQ(m_table->GetQuantity(0)->GetUnitCount(), 2);
    const TQuantityDef& angle = *m_table->GetQuantity(1);
    EXPECT_EQ(UnitNames(angle), "deg,rad,grad,mrad");
    EXPECT_EQ(angle.GetSelectedIndex(), 3);
    EXPECT_EQ(angle.GetSelectedUnit()->GetText(), "note");
    // The appended unit converts at once: 0.5 rad / 0.001 = 500 mrad.
    EXPECT_EQ(m_table->ToDisplay(1, 0.5, false), 500.0);
    EXPECT_EQ(m_table->GetQuantity(2)->GetSelectedIndex(), 1);
    // Three choices were stored, so the quantity at index 3 gets none and keeps its own selection.
    EXPECT_EQ(m_table->GetQuantity(3)->GetSelectedIndex(), 0);
}

TEST_F(CUnitsTableTest, SelectionOfAnotherVersionOrBeyondTheTableIsDropped)
{
    // Makes selections whose units are called "new", a name the built-in table lacks. A choice
    // that is taken therefore shows as an added unit, and one that is dropped leaves the list of
    // names unchanged.
    const auto oneUnitEach = [](std::int32_t version, int count)
    {
        return StoredTable(version, 0, count,
                           [count](CByteBuilder& b)
                           {
                               for (int i = 0; i < count; ++i)
                                   b.Append(UnitBytes("new", "", 2.0, 0.0));
                           });
    };
    // One version below the current 5 and one above it: the version has to be equal, not merely
    // old enough or new enough.
    for (const Bytes& bytes : {oneUnitEach(4, 3), oneUnitEach(6, 3)})
    {
        auto table = DefaultTable();
        LoadBytes(bytes, [&](CArchive& ar) { table->SerializeSelection(ar); });
        EXPECT_EQ(UnitNames(*table->GetQuantity(0)), "m/sec^2,ft/sec^2");
        EXPECT_EQ(table->GetQuantity(0)->GetSelectedIndex(), 0);
    }
    // More choices than quantities: the extra ones are read past and dropped.
    auto table = DefaultTable();
    // Of the 37 choices, 35 find a quantity and two are left over. The last quantity still gets
    // its choice, and the extra ones do not create new quantities.
    EXPECT_EQ(LoadBytes(oneUnitEach(5, 37), [&](CArchive& ar) { table->SerializeSelection(ar); }),
              0u);
    EXPECT_EQ(table->GetQuantityCount(), 35);
    EXPECT_EQ(table->GetQuantity(34)->GetSelectedUnit()->GetName(), "new");

    // A damaged count is refused before anything is read into the table.
    table = DefaultTable();
    EXPECT_THROW(LoadBytes(StoredTable(5, 0, 0x40000000, [](CByteBuilder&) {}),
                           [&](CArchive& ar) { table->SerializeSelection(ar); }),
                 CArchiveException);
    EXPECT_THROW(LoadBytes(StoredTable(5, 0, -3, [](CByteBuilder&) {}),
                           [&](CArchive& ar) { table->SerializeSelection(ar); }),
                 CArchiveException);
}

// The profile: every test has its own configuration folder, made the XDG one.
class CUnitsTableProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config = m_testFolder.Path();
        // The old value is copied into a string before setenv(), because the pointer from getenv()
        // may no longer be valid after the environment changes.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // A separate flag is needed because a variable that is set but empty is not the same as
        // one that is unset, and the string alone could not tell them apart.
        m_hadXdg = old != nullptr;
        if (old)
            m_oldXdg = old;
        setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so leaving the test folder in it would
        // affect tests that run later.
        m_hadXdg ? setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    }

    // Writes the bytes straight into the modeller's store without SaveUnitsTable(), so that a test
    // can plant entries which saving would not produce.
    static void Put(const char* entry, const Bytes& bytes)
    {
        CProfileStore store("Sorvik");
        ASSERT_TRUE(store.WriteProfileBinary("Units Table", entry, bytes));
    }
    static Bytes Get(const char* program, const char* entry)
    {
        Bytes bytes;
        EXPECT_TRUE(CProfileStore(program).GetProfileBinary("Units Table", entry, bytes));
        return bytes;
    }
    /// The entry's form for a table: the class tag, then the table's archive form.
    static Bytes EntryBytes(const Bytes& tableBytes)
    {
        CByteBuilder bytes;
        // The tag 0xFFFF announces a class described in full: its schema number, the length of its
        // name, and the name without a closing zero. The 11 is given twice and must match the
        // length of "CUnitsTable".
        bytes.Word(0xFFFF).Word(0).Word(11).Raw("CUnitsTable", 11);
        bytes.Raw(tableBytes.data(), tableBytes.size());
        return bytes.Get();
    }
    static Bytes TableBytes(const CUnitsTable& table)
    {
        // Serialize() is not const, because the same function also loads. The archive is a storing
        // one here, hence the cast.
        return StoreBytes([&](CArchive& ar) { const_cast<CUnitsTable&>(table).Serialize(ar); });
    }

    TempFolder m_testFolder{"units"};
    std::filesystem::path m_config;
    bool m_hadXdg = false;
    std::string m_oldXdg;
};

TEST_F(CUnitsTableProfileTest, ModellerSavesAndLoadsItsChoices)
{
    auto table = DefaultTable();
    ASSERT_TRUE(table->GetQuantity(kLength)->SetSelectedIndex(4));
    ASSERT_TRUE(table->GetQuantity(kPressure)->AddUnit(Unit("bar", 1e5)));
    // Pressure has eight built-in units at 0 to 7, so the added "bar" is at 8.
    ASSERT_TRUE(table->GetQuantity(kPressure)->SetSelectedIndex(8));
    CProfileStore store("Sorvik");
    ASSERT_TRUE(SaveUnitsTable(store, *table));
    EXPECT_EQ(Get("Sorvik", "DataNew"), EntryBytes(TableBytes(*table)));

    std::unique_ptr<CUnitsTable> loaded;
    // True means that a stored table was used, not the built-in one.
    EXPECT_TRUE(LoadUnitsTable(CProfileStore("Sorvik"), true, loaded));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(TableBytes(*loaded), TableBytes(*table));
    EXPECT_EQ(loaded->ToDisplay(kPressure, 2e5, false), 2.0);

    // Any class schema is accepted: the table's own version decides.
    Bytes otherSchema = EntryBytes(TableBytes(*table));
    // Bytes 0 and 1 are the tag, so this is the low byte of the schema number, which becomes 3
    // where saving writes 0.
    otherSchema[2] = 3;
    Put("DataNew", otherSchema);
    EXPECT_TRUE(LoadUnitsTable(CProfileStore("Sorvik"), true, loaded));
    EXPECT_EQ(loaded->GetQuantity(kPressure)->GetSelectedUnit()->GetName(), "bar");
}

TEST_F(CUnitsTableProfileTest, MissingOrOldTableGivesTheBuiltInOne)
{
    // Even when it returns false, LoadUnitsTable() hands back a usable table: the pointer is set,
    // and the content is that of the built-in one, byte for byte.
    const auto expectDefaults = [](bool withOldEntry)
    {
        std::unique_ptr<CUnitsTable> loaded;
        EXPECT_FALSE(LoadUnitsTable(CProfileStore("Sorvik"), withOldEntry, loaded));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(TableBytes(*loaded), TableBytes(*DefaultTable()));
    };
    expectDefaults(true); // nothing stored

    auto table = DefaultTable();
    ASSERT_TRUE(table->GetQuantity(kLength)->SetSelectedIndex(4));
    // In one pair the version is wrong, in the other the stamp. Either difference alone is enough
    // for the stored table to be left out.
    for (const auto& [version, stamp] : {std::pair{4, 0x20180418}, std::pair{5, 0x20170101}})
    {
        SCOPED_TRACE(version);
        Bytes bytes = TableBytes(*table);
        // Version and stamp are the first eight bytes of the table's form, so they can be
        // overwritten in place. The change comes before EntryBytes(), which puts the class tag in
        // front and moves these positions.
        std::memcpy(bytes.data(), &version, 4);
        std::memcpy(bytes.data() + 4, &stamp, 4);
        Put("DataNew", EntryBytes(bytes));
        // The old table reads (its choices would be there) but is not kept.
        const auto read = GetProfileUnitsTable(CProfileStore("Sorvik"), "Units Table", "DataNew");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetQuantity(kLength)->GetSelectedIndex(), 4);
        expectDefaults(true);
    }
}

TEST_F(CUnitsTableProfileTest, ModellerFallsBackToTheOlderEntry)
{
    auto table = DefaultTable();
    ASSERT_TRUE(table->GetQuantity(kTemperature)->SetSelectedIndex(2));
    // The older entry has "F" selected, index 2. Wherever 2 shows up below, the table must have
    // come from this entry, since the built-in one has 0.
    Put("Data", EntryBytes(TableBytes(*table)));

    struct Case
    {
        const char* what;
        // No value means that the entry is deleted, while empty bytes mean an entry that exists
        // and holds nothing. The two are separate cases for the reader.
        std::optional<Bytes> dataNew;
    } cases[] = {
        {"absent", std::nullopt},
        {"empty", Bytes()},
        {"damaged", Bytes{0xFF, 0xFF, 0, 0, 11, 0, 'C', 'U'}},
        {"unknown class", Bytes{0xFF, 0xFF, 0, 0, 5, 0, 'C', 'N', 'o', 'n', 'e', 0, 0}},
        {"another class", AnotherClassEntry()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CProfileStore store("Sorvik");
        if (c.dataNew)
            Put("DataNew", *c.dataNew);
        else
            ASSERT_TRUE(store.DeleteEntry("Units Table", "DataNew"));
        // The counter is static and lives on across cases and tests, so it is compared with its
        // value just before the read, not with 0.
        const int loadsBefore = CNotUnitsTable::s_nLoads;
        EXPECT_EQ(GetProfileUnitsTable(store, "Units Table", "DataNew"), nullptr);
        EXPECT_EQ(CNotUnitsTable::s_nLoads, loadsBefore) << "another class's reader ran";

        std::unique_ptr<CUnitsTable> loaded;
        EXPECT_TRUE(LoadUnitsTable(store, true, loaded));
        EXPECT_EQ(loaded->GetQuantity(kTemperature)->GetSelectedIndex(), 2);

        // The viewer has no fallback.
        EXPECT_FALSE(LoadUnitsTable(store, false, loaded));
        // The same pointer still held the fallback table with index 2. The 0 shows that a failed
        // load replaces it with the built-in table and does not leave the earlier one in place.
        EXPECT_EQ(loaded->GetQuantity(kTemperature)->GetSelectedIndex(), 0);
        EXPECT_FALSE(LoadSharedUnitsTable(loaded));
    }
}

TEST_F(CUnitsTableProfileTest, ViewerSharesTheModellersTable)
{
    auto table = DefaultTable();
    ASSERT_TRUE(table->GetQuantity(kLength)->SetSelectedIndex(5));
    // Dereferencing the temporary pointer gives a store that can be passed as a modifiable object
    // and lives until the end of the statement.
    ASSERT_TRUE(SaveUnitsTable(*std::make_unique<CProfileStore>("Sorvik"), *table));

    // The viewer reads the modeller's entry, not a store of its own.
    std::unique_ptr<CUnitsTable> viewer;
    EXPECT_TRUE(LoadSharedUnitsTable(viewer));
    EXPECT_EQ(viewer->GetQuantity(kLength)->GetSelectedUnit()->GetName(), "ft");

    // A unit chosen in the viewer holds in the modeller.
    ASSERT_TRUE(viewer->GetQuantity(kTemperature)->SetSelectedIndex(1));
    // The whole table is saved, not just the changed quantity. The "ft" chosen in the modeller
    // survives because the viewer had loaded it first; saving a table that had not been loaded
    // would overwrite it.
    ASSERT_TRUE(SaveSharedUnitsTable(*viewer));
    std::unique_ptr<CUnitsTable> modeller;
    EXPECT_TRUE(LoadUnitsTable(CProfileStore("Sorvik"), true, modeller));
    EXPECT_EQ(modeller->GetQuantity(kTemperature)->GetSelectedUnit()->GetName(), "C");
    EXPECT_EQ(modeller->GetQuantity(kLength)->GetSelectedUnit()->GetName(), "ft");
    // Neither loading nor saving in the viewer may leave anything under its own name, not even an
    // empty folder.
    EXPECT_TRUE(CProfileStore("Quenvale").GetSectionNames().empty());
    EXPECT_FALSE(std::filesystem::exists(m_config / "Orvo Research Corp." / "Quenvale"));

    // An explicit configuration folder is used as given.
    const std::filesystem::path elsewhere = m_config / "elsewhere";
    // The entry saved above lies in the XDG folder. Finding nothing here shows that an explicit
    // folder is not backed up by the usual one.
    EXPECT_FALSE(LoadSharedUnitsTable(viewer, elsewhere));
    ASSERT_TRUE(SaveSharedUnitsTable(*viewer, elsewhere));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "Orvo Research Corp." / "Sorvik"));
    EXPECT_TRUE(LoadSharedUnitsTable(viewer, elsewhere));
}
