// CProps_TEC: defaults with the material tables, accessors (the conductivity snapshot, the
// specific heat handed out with a false answer, the radiation switch), the drive parameters,
// objective functions, copies, equality, and the archive forms of every schema (hand-built
// bytes) with their errors.
#include "model/props/CProps_TEC.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/KindTestSupport.h"

#include "foundation/CTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace props_bytes;
using namespace kind_test;

TEST(CProps_TECTest, Defaults)
{
    // The holder owns the object; cooler and the references in the table below only borrow from
    // it, so made must stay in scope for the whole test.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_TEC));
    const auto* cooler = DynamicDowncast<CProps_TEC>(made.Get());
    ASSERT_NE(cooler, nullptr);
    EXPECT_EQ(cooler->GetDriveType(), TEC_DRIVE_COLD_SIDE_TEMPERATURE);
    EXPECT_EQ(cooler->GetCouplesCount(), 127);
    EXPECT_EQ(cooler->GetGFactor(), 0.00118);
    EXPECT_EQ(cooler->GetMaxCurrent(), 6.0);
    EXPECT_EQ(cooler->GetCouplesDensity(), 7530.0);
    EXPECT_EQ(cooler->GetCouplesHeatCapacity(), 544.0);
    EXPECT_EQ(cooler->GetColdSideTemperature(), 273.15);
    EXPECT_EQ(cooler->GetCurrent(), 1.0);
    EXPECT_EQ(cooler->GetVoltage(), 12.0);
    EXPECT_EQ(cooler->GetEmissivity(), 0.9);
    EXPECT_TRUE(cooler->IsEmissivityEnabled());
    EXPECT_EQ(cooler->GetSolarAbsorptivity(), 0.9);
    EXPECT_FALSE(cooler->IsConducting());
    EXPECT_TRUE(cooler->HasPropertiesDialog());
    EXPECT_EQ(cooler->GetMaxTableSize(), 11);

    // Only the arguments are compared, so the zero values are placeholders. The steps are 25 K
    // apart, except that 273 stands where 275 would be.
    const Points expectedTemperatures = {{225, 0}, {250, 0}, {273, 0}, {300, 0}, {325, 0}, {350, 0},
                                         {375, 0}, {400, 0}, {425, 0}, {450, 0}, {475, 0}};
    const struct
    {
        const char* name;
        const CDependentPropImpl& value;
        double constant;
        double first;
        double last;
    } tables[] = {
        {"conductivity", cooler->GetCouplesConductivity(), 1.51, 1.87, 2.09},
        {"Seebeck", cooler->GetSeebeck(), 0.000202, 0.00017, 0.000179},
        {"resistivity", cooler->GetResistivity(), 1.01e-5, 6.89e-6, 1.76e-5},
    };
    for (const auto& t : tables)
    {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(t.value.IsDependent());
        EXPECT_EQ(t.value.GetIndependentValue(), t.constant);
        const Points points = PointsOf(t.value.GetFunc());
        ASSERT_EQ(points.size(), 11u);
        // The size assertion above must come first, since this loop indexes expectedTemperatures,
        // which has 11 entries, by the table's own size.
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i].argument, expectedTemperatures[i].argument);
        EXPECT_EQ(points[3].value, t.constant) << "the value at 300 K is the constant";
        EXPECT_EQ(points.front().value, t.first);
        EXPECT_EQ(points.back().value, t.last);
    }
    // Spot checks inside the tables: index 6 is the 375 K entry and index 2 the 273 K entry.
    EXPECT_EQ(PointsOf(cooler->GetSeebeck().GetFunc())[6].value, 0.0002);
    EXPECT_EQ(PointsOf(cooler->GetResistivity().GetFunc())[2].value, 9.2e-6);

    // The defaults depend on whether a settings object is registered when the cooler is
    // constructed: 0.9 and 0.9 above without one, 0.8 and 0.7 here. The registration is declared
    // after the settings, so it is destroyed before the object it refers to.
    CFakeDefaultDocSettings settings;
    const TScopedRegistration<const IDefaultDocSettings> registration(settings);
    CProps_TEC fromSettings;
    EXPECT_EQ(fromSettings.GetEmissivity(), 0.8);
    EXPECT_EQ(fromSettings.GetSolarAbsorptivity(), 0.7);
}

// The size is the largest among the properties whose table is in force. Conductivity and Seebeck
// are switched off first, so that resistivity alone decides the result: 11 points by default, then
// 2, and 1 once no table is in force.
TEST(CProps_TECTest, TableSizes)
{
    CProps_TEC cooler;
    cooler.GetCouplesConductivity().SetDependent(false);
    cooler.GetSeebeck().SetDependent(false);
    EXPECT_EQ(cooler.GetMaxTableSize(), 11);
    cooler.GetResistivity().SetDependenceFunc(MakeFunc({{1, 1}, {2, 2}}).Get());
    EXPECT_EQ(cooler.GetMaxTableSize(), 2);
    cooler.GetResistivity().SetDependent(false);
    EXPECT_EQ(cooler.GetMaxTableSize(), 1);
}

TEST(CProps_TECTest, Accessors)
{
    CProps_TEC cooler;
    // The conductivity is the constant as it was when the accessor was made.
    TObjRef<IScalarProp> conductivity;
    ASSERT_TRUE(cooler.GetConductivityProp(conductivity, true));
    cooler.GetCouplesConductivity().SetValue(2.0);
    EXPECT_EQ(conductivity->Get(), 1.51);
    // Writing to the snapshot does not reach the cooler either: its constant stays at the 2.0 set
    // above, not 3.0.
    conductivity->Set(3.0);
    EXPECT_EQ(cooler.GetCouplesConductivity().GetIndependentValue(), 2.0);
    EXPECT_FALSE(cooler.IsConductivityZero());
    cooler.GetCouplesConductivity().SetValue(0.0);
    EXPECT_TRUE(cooler.IsConductivityZero()) << "the table in force plays no part";

    // The specific heat is handed out, but the answer is false.
    TObjRef<IScalarPropConst> heatCapacity;
    // The cast selects the const overload, which fills a read-only accessor. A caller has to test
    // the handle here, because the returned value says false even when the handle is filled.
    EXPECT_FALSE(static_cast<const CProps_TEC&>(cooler).GetHeatCapacityProp(heatCapacity));
    ASSERT_TRUE(heatCapacity);
    EXPECT_EQ(heatCapacity->Get(), 544.0);

    // Unlike the conductivity, density and solar absorptivity are live: a value set through the
    // accessor shows up in the cooler.
    TObjRef<IScalarProp> scalar;
    ASSERT_TRUE(cooler.GetDensityProp(scalar));
    scalar->Set(7000.0);
    EXPECT_EQ(cooler.GetCouplesDensity(), 7000.0);
    ASSERT_TRUE(cooler.GetSolarAbsorptivityProp(scalar));
    scalar->Set(0.3);
    EXPECT_EQ(cooler.GetSolarAbsorptivity(), 0.3);
    EXPECT_FALSE(cooler.GetTemperatureProp(scalar));

    TObjRef<ISurfaceProp> emissivity;
    ASSERT_TRUE(cooler.GetEmissivityProp(emissivity));
    emissivity->SetBoth(0.7);
    EXPECT_EQ(cooler.GetEmissivity(), 0.7);
    // Switching radiation off makes the call fail and also empties the handle, which still held
    // the accessor from the successful call above.
    cooler.SetEmissivityEnabled(false);
    EXPECT_FALSE(cooler.GetEmissivityProp(emissivity));
    EXPECT_FALSE(emissivity);
    EXPECT_FALSE(HasHeatPowerProp(cooler));
}

// Parameter 63 is the cold side temperature and 64 the current. Setting one also selects the
// matching drive type, while the value of the other is kept and stays readable.
TEST(CProps_TECTest, DriveParametersAndObjectiveFunctions)
{
    CProps_TEC cooler;
    cooler.SetColdSideTemperature(280.0);
    EXPECT_TRUE(cooler.SetParamValue(64, 2.5));
    EXPECT_EQ(cooler.GetDriveType(), TEC_DRIVE_CURRENT);
    EXPECT_EQ(cooler.GetCurrent(), 2.5);
    double value = 0.0;
    ASSERT_TRUE(cooler.GetParamValue(63, value));
    EXPECT_EQ(value, 280.0);
    EXPECT_EQ(cooler.GetDriveType(), TEC_DRIVE_CURRENT) << "reading changes nothing";
    // Starts from a third drive type, so that the change to cold side temperature can only come
    // from setting parameter 63. The current set earlier must still read 2.5 afterwards.
    cooler.SetDriveType(TEC_DRIVE_VOLTAGE);
    EXPECT_TRUE(cooler.SetParamValue(63, 270.0));
    EXPECT_EQ(cooler.GetDriveType(), TEC_DRIVE_COLD_SIDE_TEMPERATURE);
    ASSERT_TRUE(cooler.GetParamValue(64, value));
    EXPECT_EQ(value, 2.5);

    // The drive parameters are plain numbers: the dependent form is refused even for the types
    // that are supported.
    CDependentPropImpl dependent(1.0);
    EXPECT_FALSE(cooler.GetParamDependent(63, dependent));
    EXPECT_FALSE(cooler.GetParamDependent(64, dependent));
    EXPECT_FALSE(cooler.SetParamDependent(64, dependent));
    // 62 and 65 are the direct neighbours of the supported pair, so a range check that is off by
    // one would show here.
    for (const int type : {7, 10, 62, 65})
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(cooler.IsParamSupported(type));
        EXPECT_FALSE(cooler.GetParamValue(type, value));
        EXPECT_FALSE(cooler.SetParamValue(type, 1.0));
    }
    for (int index = 0; index <= 9; ++index)
        EXPECT_EQ(cooler.IsObjFuncSupported(index), index == 7 || index == 8) << index;
}

// Each row changes one property of a default cooler. The change must break equality in both
// directions and survive Clone and CopyFrom. A new compared property needs a row here, or its
// absence from IsEqual or from copying goes unnoticed.
TEST(CProps_TECTest, EqualityAndCopies)
{
    using Change = void (*)(CProps_TEC&);
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"drive type", [](CProps_TEC& t) { t.SetDriveType(TEC_DRIVE_VOLTAGE); }},
        {"couple count", [](CProps_TEC& t) { t.SetCouplesCount(128); }},
        {"maximum current", [](CProps_TEC& t) { t.SetMaxCurrent(5); }},
        {"G-factor", [](CProps_TEC& t) { t.SetGFactor(0.001); }},
        {"resistivity", [](CProps_TEC& t) { t.GetResistivity().SetDependent(false); }},
        {"Seebeck", [](CProps_TEC& t) { t.GetSeebeck().SetValue(0.0003); }},
        {"conductivity", [](CProps_TEC& t) { t.GetCouplesConductivity().SetValue(1.6); }},
        {"density", [](CProps_TEC& t) { t.SetCouplesDensity(1); }},
        {"specific heat", [](CProps_TEC& t) { t.SetCouplesHeatCapacity(1); }},
        {"cold side", [](CProps_TEC& t) { t.SetColdSideTemperature(1); }},
        {"current", [](CProps_TEC& t) { t.SetCurrent(2); }},
        {"voltage", [](CProps_TEC& t) { t.SetVoltage(5); }},
        {"emissivity", [](CProps_TEC& t) { t.SetEmissivity(0.5); }},
        {"radiation off", [](CProps_TEC& t) { t.SetEmissivityEnabled(false); }},
        {"solar absorptivity", [](CProps_TEC& t) { t.SetSolarAbsorptivity(0.5); }},
    };
    const CProps_TEC reference;
    EXPECT_TRUE(reference.IsEqual(CProps_TEC()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh cooler for each row keeps the changes from adding up, so a failure points to a
        // single property.
        CProps_TEC changed;
        c.change(changed);
        EXPECT_FALSE(reference.IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(reference));

        const ObjRefHolder<CModelProps> clone(changed.Clone());
        EXPECT_TRUE(clone->IsEqual(changed));
        // The copy starts from defaults, which were just shown to differ from changed, so equality
        // afterwards proves that the property was carried over.
        CProps_TEC copy;
        copy.CopyFrom(changed);
        EXPECT_TRUE(copy.IsEqual(changed));
    }

    // The 0.5 scales nothing that IsEqual compares: the couple count, for instance, stays at 127.
    // The piece is a separate object with one reference, held by piece, and has its own Seebeck
    // table object instead of sharing the source's.
    CProps_TEC source;
    ObjRefHolder<CModelProps> piece;
    ASSERT_TRUE(source.CloneTransformed(nullptr, CTransform(), 0.5, piece));
    ASSERT_NE(piece.Get(), &source);
    EXPECT_EQ(piece->GetRefCount(), 1);
    EXPECT_TRUE(piece->IsEqual(source));
    EXPECT_NE(static_cast<CProps_TEC&>(*piece).GetSeebeck().GetFunc(),
              source.GetSeebeck().GetFunc());
}

/// A cooler of drive type 1, 71 couples, with a two-point conductivity table, in `schema`.
Bytes TecBytes(std::uint16_t schema, const Bytes& radiationSwitch, const char* base = "CModelProps")
{
    // The order of the items is the archive layout. The radiation switch comes in as ready bytes
    // because its type depends on the schema: the callers pass a double for schemas 0 to 2 and an
    // integer from 3 on.
    Bytes bytes =
        Cat({NewClass("CProps_TEC", schema), NewClass(base, 0), Int(1), Int(71), Dbl(0.002),
             ConstantDependent(1e-5), ConstantDependent(2e-4), Byte(1), Dbl(1.5),
             NewClass("CPieceLinearFunc", 0), PointBytes({{250, 1.4}, {350, 1.6}}), Dbl(7000.0),
             Dbl(500.0), Dbl(280.0), Dbl(2.0), Dbl(0.85), radiationSwitch, Dbl(5.0)});
    // Later schemas append at the end: the voltage from schema 1, the solar absorptivity from
    // schema 2. Schema 3 adds no field and differs only in the switch.
    if (schema >= 1)
        bytes = Cat({bytes, Dbl(10.0)});
    if (schema >= 2)
        bytes = Cat({bytes, Dbl(0.6)});
    return bytes;
}

// The object that matches TecBytes at schema 3 with the switch at 0. The values in both must be
// changed together, since the archive tests compare one with the other.
CProps_TEC StoredCooler()
{
    CProps_TEC cooler;
    cooler.SetDriveType(TEC_DRIVE_CURRENT);
    cooler.SetCouplesCount(71);
    cooler.SetGFactor(0.002);
    cooler.GetResistivity().SetIndependentValue(1e-5);
    // Drops the default 11-point table, as the bytes for resistivity and Seebeck are built by
    // ConstantDependent; only the conductivity keeps a table.
    cooler.GetResistivity().ReplaceDependenceFunc(nullptr);
    cooler.GetSeebeck().SetIndependentValue(2e-4);
    cooler.GetSeebeck().ReplaceDependenceFunc(nullptr);
    cooler.GetCouplesConductivity().SetValue(1.5);
    cooler.GetCouplesConductivity().SetDependenceFunc(MakeFunc({{250, 1.4}, {350, 1.6}}).Get());
    cooler.SetCouplesDensity(7000.0);
    cooler.SetCouplesHeatCapacity(500.0);
    cooler.SetColdSideTemperature(280.0);
    cooler.SetCurrent(2.0);
    cooler.SetEmissivity(0.85);
    cooler.SetEmissivityEnabled(false);
    cooler.SetMaxCurrent(5.0);
    cooler.SetVoltage(10.0);
    cooler.SetSolarAbsorptivity(0.6);
    return cooler;
}

TEST(CProps_TECTest, ArchiveForms)
{
    const CProps_TEC cooler = StoredCooler();
    // Storing writes schema 3; the older forms are only ever read.
    EXPECT_EQ(StoreProps(cooler), TecBytes(3, Int(0)));
    const ObjRefHolder<CProps_TEC> newest = ReadProps<CProps_TEC>(TecBytes(3, Int(0)));
    ASSERT_TRUE(newest);
    EXPECT_TRUE(newest->IsEqual(cooler));

    // A field missing from an older schema gets a fixed value: the voltage becomes 0.0, not the
    // 12.0 of a new cooler, and the solar absorptivity 0.9. The switch is on for any nonzero value
    // tried: 0.5 must not be truncated to 0, and 7 counts as on, while -0.0 compares equal to zero
    // and is off.
    const struct
    {
        const char* name;
        Bytes bytes;
        bool radiates;
        double voltage;
        double solarAbsorptivity;
    } cases[] = {
        {"schema 0, switch off", TecBytes(0, Dbl(0.0)), false, 0.0, 0.9},
        {"schema 0, switch on", TecBytes(0, Dbl(1.0)), true, 0.0, 0.9},
        {"schema 1", TecBytes(1, Dbl(1.0)), true, 10.0, 0.9},
        {"schema 2, switch 0.5", TecBytes(2, Dbl(0.5)), true, 10.0, 0.6},
        {"schema 2, switch -0.0", TecBytes(2, Dbl(-0.0)), false, 10.0, 0.6},
        {"schema 3, switch 7", TecBytes(3, Int(7)), true, 10.0, 0.6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CProps_TEC> read = ReadProps<CProps_TEC>(c.bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->IsEmissivityEnabled(), c.radiates);
        EXPECT_EQ(read->GetVoltage(), c.voltage);
        EXPECT_EQ(read->GetSolarAbsorptivity(), c.solarAbsorptivity);
        // Only the three properties that vary between the rows are overridden. Full equality then
        // shows that the remaining fields were read from the right places, including the maximum
        // current that follows the switch.
        CProps_TEC expected = StoredCooler();
        expected.SetEmissivityEnabled(c.radiates);
        expected.SetVoltage(c.voltage);
        expected.SetSolarAbsorptivity(c.solarAbsorptivity);
        EXPECT_TRUE(read->IsEqual(expected));
    }
}

TEST(CProps_TECTest, DamagedOrNewerArchives)
{
    // Removing one byte cuts into the solar absorptivity, the last field, so everything before it
    // still reads and the failure comes at the very end.
    Bytes cut = TecBytes(3, Int(1));
    cut.resize(cut.size() - 1);
    // Schema 4 is one past the newest. The next check keeps the schema valid but names another
    // class where the base is expected, which gives a different error.
    EXPECT_EQ(ReadFailure<CProps_TEC>(TecBytes(4, Int(1))), CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_TEC>(TecBytes(3, Int(1), "CProps_RES")),
              CArchiveException::badClass);
    EXPECT_EQ(ReadFailure<CProps_TEC>(cut), CArchiveException::endOfFile);
}
} // namespace
