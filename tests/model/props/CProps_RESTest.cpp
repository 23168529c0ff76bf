// CProps_RES: defaults with the embedded heat source, the document's ambient temperature,
// accessors and parameters forwarded to the heat source, copies and equality, the archive
// forms of every schema (hand-built bytes) with the conversion of older network forms, and
// the conversion of a conducting body into a network.
#include "model/props/CProps_RES.h"

#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"

#include "foundation/CTransform.h"
#include "foundation/TPoint3D.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;
using namespace kind_test;

// Walks through three sources of values in turn: what the factory builds, what SetDefaults takes
// from registered settings, and what a document overrides.
TEST(CProps_RESTest, Defaults)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_RES));
    auto* resistor = DynamicDowncast<CProps_RES>(made.Get());
    ASSERT_NE(resistor, nullptr);
    EXPECT_EQ(resistor->GetModelType(), RESISTOR_MODEL_NETWORK);
    EXPECT_EQ(resistor->GetNetworkType(), 5);
    EXPECT_EQ(resistor->GetBodyConductivity(), 1.0);
    EXPECT_EQ(resistor->GetResistanceJC(), 5.0);
    EXPECT_EQ(resistor->GetResistanceJB(), 5.0);
    EXPECT_EQ(resistor->GetResistanceJS(), 0.0);
    EXPECT_EQ(resistor->GetEmissivity(), 0.9);
    EXPECT_EQ(resistor->GetInitialTemperature(), 293.15);
    EXPECT_EQ(resistor->GetDensity(), 1300.0);
    EXPECT_EQ(resistor->GetHeatCapacity(), 1400.0);
    EXPECT_EQ(resistor->GetSolarAbsorptivity(), 0.9);
    EXPECT_EQ(resistor->GetMaxTemperature(), 573.15);
    EXPECT_EQ(resistor->GetExtraFlag(), 0);
    EXPECT_EQ(resistor->GetExtraCode(), 27135);
    // Comparing runtime classes pins the exact class, where a downcast would also accept a class
    // derived from it.
    EXPECT_EQ(resistor->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
    EXPECT_EQ(resistor->GetHeatSource().GetMode(), HEAT_SOURCE_CONSTANT);
    EXPECT_FALSE(resistor->IsConducting());
    EXPECT_TRUE(resistor->HasPropertiesDialog());
    EXPECT_EQ(resistor->GetMaxTableSize(), 1);

    // Declared before the registration so that it outlives it: locals are destroyed in reverse
    // order, and the registration refers to this object.
    CFakeDefaultDocSettings settings;
    const TScopedRegistration<const IDefaultDocSettings> registration(settings);
    // J-S and the power are moved off their defaults first, so the zeros checked below can only
    // come from the reset. Emissivity and solar absorptivity go from the built-in 0.9 to the
    // registered 0.8 and 0.7.
    resistor->SetResistanceJS(3.0);
    resistor->SetParamValue(7, 12.0);
    resistor->SetDefaults(nullptr);
    EXPECT_EQ(resistor->GetEmissivity(), 0.8);
    EXPECT_EQ(resistor->GetSolarAbsorptivity(), 0.7);
    EXPECT_EQ(resistor->GetResistanceJS(), 0.0);
    EXPECT_EQ(resistor->GetHeatSource().GetPowerInUse().GetIndependentValue(), 0.0);

    CFakeModelDocument document;
    document.m_globalSettings.m_temperature = 320.0;
    resistor->ApplyDocumentSettings(&document);
    EXPECT_EQ(resistor->GetInitialTemperature(), 320.0);
    // Without global settings the document's 330 must be ignored. The temperature stays at the 320
    // applied before and does not fall back to 293.15.
    document.m_bHasGlobalSettings = false;
    document.m_globalSettings.m_temperature = 330.0;
    resistor->ApplyDocumentSettings(&document);
    EXPECT_EQ(resistor->GetInitialTemperature(), 320.0);
}

TEST(CProps_RESTest, AccessorsAndTheHeatSource)
{
    CProps_RES resistor;
    resistor.SetEmissivity(0.0);
    TObjRef<ISurfacePropConst> emissivity;
    // The cast to const selects the overload that hands out the read-only surface property.
    EXPECT_TRUE(static_cast<const CProps_RES&>(resistor).GetEmissivityProp(emissivity))
        << "offered even at 0";
    EXPECT_EQ(emissivity->Get(0, 1), 0.0);

    // One holder is reused for four properties. Each getter is asserted before the write, because
    // after a refusal there would be no sure target. The values are then read from the resistor
    // itself, which proves that the properties write through to it.
    TObjRef<IScalarProp> scalar;
    ASSERT_TRUE(resistor.GetDensityProp(scalar));
    scalar->Set(1500.0);
    ASSERT_TRUE(resistor.GetHeatCapacityProp(scalar));
    scalar->Set(900.0);
    ASSERT_TRUE(resistor.GetTemperatureProp(scalar));
    scalar->Set(310.0);
    ASSERT_TRUE(resistor.GetSolarAbsorptivityProp(scalar));
    scalar->Set(0.4);
    EXPECT_EQ(resistor.GetDensity(), 1500.0);
    EXPECT_EQ(resistor.GetHeatCapacity(), 900.0);
    EXPECT_EQ(resistor.GetInitialTemperature(), 310.0);
    EXPECT_EQ(resistor.GetSolarAbsorptivity(), 0.4);
    // Refused even though the set holds a body conductivity of its own, which has a separate
    // accessor.
    EXPECT_FALSE(resistor.GetConductivityProp(scalar, false));

    // The power is the heat source's power in use.
    TObjRef<IDependentProp> power;
    ASSERT_TRUE(resistor.GetHeatPowerProp(power));
    // The addresses are compared, not the values: the caller gets the live property inside the
    // heat source, so a write through it changes the resistor.
    EXPECT_EQ(power.Get(), &resistor.GetHeatSource().GetPowerInUse());
    ObjRefHolder<CProps_HSx> heatSource;
    ASSERT_TRUE(resistor.GetHeatSourceProps(heatSource));
    EXPECT_EQ(heatSource.Get(), &resistor.GetHeatSource());
    // One reference belongs to the resistor and one to the local holder, so the getter adds a
    // reference of its own.
    EXPECT_EQ(heatSource->GetRefCount(), 2);
}

TEST(CProps_RESTest, Parameters)
{
    CProps_RES resistor;
    // The checks further down show where each number leads: 7 to the power of the heat source, 69
    // to J-B and 70 to J-C.
    for (const int type : {7, 69, 70})
        EXPECT_TRUE(resistor.IsParamSupported(type)) << type;
    // 6, 8 and 71 lie right beside supported numbers and would expose a range check that is off by
    // one.
    for (const int type : {6, 8, 10, 65, 71})
        EXPECT_FALSE(resistor.IsParamSupported(type)) << type;

    EXPECT_TRUE(resistor.SetParamValue(69, -2.0)) << "any value";
    EXPECT_TRUE(resistor.SetParamValue(70, 7.5));
    EXPECT_TRUE(resistor.SetParamValue(7, 4.0));
    double value = 0.0;
    ASSERT_TRUE(resistor.GetParamValue(69, value));
    EXPECT_EQ(value, -2.0);
    ASSERT_TRUE(resistor.GetParamValue(70, value));
    EXPECT_EQ(value, 7.5);
    ASSERT_TRUE(resistor.GetParamValue(7, value));
    EXPECT_EQ(value, 4.0);
    // The fields are also read directly. If setter and getter both swapped 69 and 70, the round
    // trip above would still pass.
    EXPECT_EQ(resistor.GetResistanceJB(), -2.0);
    EXPECT_EQ(resistor.GetResistanceJC(), 7.5);
    EXPECT_EQ(resistor.GetHeatSource().GetTimePower().GetIndependentValue(), 4.0);

    CDependentPropImpl table(6.0);
    table.SetDependenceFunc(MakeFunc({{300, 1}, {400, 2}}).Get());
    EXPECT_TRUE(resistor.SetParamDependent(7, table));
    // Giving parameter 7 a dependent value also switches the heat source out of constant mode,
    // with no separate call. Code that sets a table must expect this change of mode.
    EXPECT_EQ(resistor.GetHeatSource().GetMode(), HEAT_SOURCE_TEMPERATURE);
    CDependentPropImpl out;
    ASSERT_TRUE(resistor.GetParamDependent(7, out));
    EXPECT_TRUE(out.IsEqual(table));
    // The resistances take plain numbers only, so 69 is refused here although SetParamValue
    // accepts it.
    EXPECT_FALSE(resistor.SetParamDependent(69, table));
    EXPECT_FALSE(resistor.GetParamDependent(69, out));
    EXPECT_FALSE(resistor.SetParamValue(71, 1.0));
}

TEST(CProps_RESTest, EqualityAndCopies)
{
    using Change = void (*)(CProps_RES&);
    // Each case moves one field off its default, so a comparison that leaves the field out fails
    // under that name. The new value has to differ from the default: body conductivity uses 2
    // because its default is already 1. A new field of the class needs a row here.
    const struct
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer; one with a capture
        // would not compile in the table.
        Change change;
    } cases[] = {
        {"model type", [](CProps_RES& r) { r.SetModelType(RESISTOR_MODEL_BODY); }},
        {"network type", [](CProps_RES& r) { r.SetNetworkType(3); }},
        {"body conductivity", [](CProps_RES& r) { r.SetBodyConductivity(2); }},
        {"J-C", [](CProps_RES& r) { r.SetResistanceJC(1); }},
        {"J-B", [](CProps_RES& r) { r.SetResistanceJB(1); }},
        {"J-S", [](CProps_RES& r) { r.SetResistanceJS(1); }},
        {"emissivity", [](CProps_RES& r) { r.SetEmissivity(0.1); }},
        {"initial temperature", [](CProps_RES& r) { r.SetInitialTemperature(1); }},
        {"density", [](CProps_RES& r) { r.SetDensity(1); }},
        {"specific heat", [](CProps_RES& r) { r.SetHeatCapacity(1); }},
        {"solar absorptivity", [](CProps_RES& r) { r.SetSolarAbsorptivity(0.1); }},
        {"maximum temperature", [](CProps_RES& r) { r.SetMaxTemperature(1); }},
        {"power", [](CProps_RES& r) { r.SetParamValue(7, 1); }},
        {"heat-source current", [](CProps_RES& r) { r.GetHeatSource().SetCurrent(1); }},
        {"extra flag", [](CProps_RES& r) { r.SetExtraFlag(1); }},
        {"extra code", [](CProps_RES& r) { r.SetExtraCode(1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_RES changed;
        c.change(changed);
        // Compared in both directions, since an IsEqual that looks at only one side's state could
        // pass one way and fail the other.
        EXPECT_FALSE(CProps_RES().IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(CProps_RES()));

        // IsEqual has just been shown to notice this field, so equality now proves that Clone and
        // CopyFrom both carry it over.
        const ObjRefHolder<CModelProps> clone(changed.Clone());
        EXPECT_TRUE(clone->IsEqual(changed));
        CProps_RES copy;
        copy.CopyFrom(changed);
        EXPECT_TRUE(copy.IsEqual(changed));
    }

    // Copies have their own heat source, always a volume one.
    CProps_RES source;
    source.SetParamValue(7, 3.0);
    const ObjRefHolder<CModelProps> clone(source.Clone());
    auto& cloned = static_cast<CProps_RES&>(*clone);
    EXPECT_NE(&cloned.GetHeatSource(), &source.GetHeatSource());
    // Different addresses alone do not prove that the power beneath is separate. Writing 8 to the
    // clone must leave the source at 3.
    cloned.SetParamValue(7, 8.0);
    EXPECT_EQ(source.GetHeatSource().GetTimePower().GetIndependentValue(), 3.0);

    // A piece shares the set.
    const ObjRefHolder<CModelProps> shared(new CProps_RES);
    ObjRefHolder<CModelProps> piece;
    // The false result comes with a filled piece: it is the original object with one more
    // reference, and the count of 2 is made up of shared and piece.
    EXPECT_FALSE(shared->CloneTransformed(nullptr, CTransform(), 0.5, piece));
    EXPECT_EQ(piece.Get(), shared.Get());
    EXPECT_EQ(shared->GetRefCount(), 2);
}

TEST(CProps_RESTest, ConductingBodyBecomesANetwork)
{
    // Sizes are x, y, z. A body's resistance along an axis is half its length over conductivity
    // times the area crossed. For the first case J-B is 0.002 / (2 * 0.0002) = 5 and J-S is 0.005
    // / (2 * 0.00008) = 31.25.
    const struct
    {
        const char* name;
        // 0 is converted, while 3 is already a network and keeps its resistances, here the
        // defaults 5 and 0.
        int modelType;
        double conductivity;
        TPoint3D size;
        double jb;
        // 1e10 is expected wherever the formula would divide by zero: in both directions when
        // conductivity is 0, and only sideways for a flat body, whose side faces have no area. Its
        // J-B is 0 because the path through it has no length.
        double js;
    } cases[] = {
        {"body",
         0,
         2.0,
         {0.01, 0.02, 0.004},
         0.004 / (2 * 0.01 * 0.02 * 2.0),
         0.01 / (2 * 0.02 * 0.004 * 2.0)},
        {"body that does not conduct", 0, 0.0, {0.01, 0.02, 0.004}, 1e10, 1e10},
        {"flat body", 0, 2.0, {0.01, 0.02, 0.0}, 0.0, 1e10},
        {"network", 3, 2.0, {0.01, 0.02, 0.004}, 5.0, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_RES resistor;
        resistor.SetModelType(c.modelType);
        // Set away from the default of 5, so that the 5 expected after a conversion is known to
        // come from it.
        resistor.SetNetworkType(3);
        resistor.SetBodyConductivity(c.conductivity);
        resistor.ConvertBodyToNetwork(c.size);
        EXPECT_EQ(resistor.GetModelType(), RESISTOR_MODEL_NETWORK);
        EXPECT_EQ(resistor.GetNetworkType(), c.modelType == 0 ? 5 : 3);
        EXPECT_DOUBLE_EQ(resistor.GetResistanceJB(), c.jb);
        // J-C gets the same value as J-B, as the junction is taken to sit halfway up the body.
        EXPECT_DOUBLE_EQ(resistor.GetResistanceJC(), c.jb);
        EXPECT_DOUBLE_EQ(resistor.GetResistanceJS(), c.js);
    }
}

/// The stored heat source of schemas 9 and 10: a volume heat source of constant power.
Bytes StoredHeatSource(double power, std::uint16_t modelPropsIndex)
{
    // The archive numbers classes and objects in one running sequence and names a class only once;
    // later uses refer to its number. After Head, CProps_HS3 becomes 4, the heat source object 5
    // and CProps_HSx 6, while the base class is given by the number it already has.
    return Cat({NewClass("CProps_HS3", 1), NewClass("CProps_HSx", 5), OldClass(modelPropsIndex),
                ConstantHeatSourceFields(power)});
}

// The base name can be replaced so that a test can offer a class tag the reader must refuse.
Bytes Head(std::uint16_t schema, const char* base = "CModelProps")
{
    // Uses up the first three archive numbers: 1 for the class CProps_RES, 2 for the object and 3
    // for the base class. Back references in the bytes that follow count on this, so another tag
    // added here would shift them all.
    return Cat({NewClass("CProps_RES", schema), NewClass(base, 0)});
}

/// The fields of schemas 1 to 5 after the two resistances.
Bytes MiddleFields()
{
    // In order: emissivity, initial temperature, density, heat capacity, solar absorptivity and
    // J-S. Each value differs from its default, so a field that is skipped or read out of turn can
    // be noticed.
    return Cat({Dbl(0.8), Dbl(300.0), Dbl(1000.0), Dbl(1100.0), Dbl(0.5), Dbl(7.0)});
}

// Both parameters change the header only. The fields stay those of schema 10, so a failure can be
// put down to the header.
Bytes NewestBytes(std::uint16_t schema = 10, const char* base = "CModelProps")
{
    // Before the middle fields come model type, body conductivity, J-C and J-B; after them network
    // type, maximum temperature, the heat source, the extra flag and the extra code.
    return Cat({Head(schema, base), Int(3), Dbl(2.0), Dbl(4.0), Dbl(6.0), MiddleFields(), Int(4),
                Dbl(400.0), StoredHeatSource(9.0, 3), Int(1), Int(99)});
}

TEST(CProps_RESTest, NewestArchiveForm)
{
    CProps_RES resistor;
    resistor.SetBodyConductivity(2.0);
    resistor.SetResistanceJC(4.0);
    resistor.SetResistanceJB(6.0);
    resistor.SetEmissivity(0.8);
    resistor.SetInitialTemperature(300.0);
    resistor.SetDensity(1000.0);
    resistor.SetHeatCapacity(1100.0);
    resistor.SetSolarAbsorptivity(0.5);
    resistor.SetResistanceJS(7.0);
    resistor.SetNetworkType(4);
    resistor.SetMaxTemperature(400.0);
    resistor.SetParamValue(7, 9.0);
    resistor.SetExtraFlag(1);
    resistor.SetExtraCode(99);
    // Comparing whole byte strings fixes the order and width of every field written, which a round
    // trip through the same class would not.
    EXPECT_EQ(StoreProps(resistor), NewestBytes());

    const ObjRefHolder<CProps_RES> read = ReadProps<CProps_RES>(NewestBytes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetExtraFlag(), 0) << "never taken from a file";
    // IsEqual compares the extra flag, so it has to be cleared before the loaded set can match.
    resistor.SetExtraFlag(0);
    EXPECT_TRUE(read->IsEqual(resistor));
    // The resistor is the sole owner after loading; no reference is left over from the archive.
    EXPECT_EQ(read->GetHeatSource().GetRefCount(), 1);
}

// Holds what varies between the forms, in the order of the brace lists below. Values common to all
// of them, such as J-B 6 and body conductivity 2, are checked directly in the loop.
struct TLoaded
{
    int modelType;
    // Schemas before 6 store no network type, so it starts as the model type: 0 and 3 stay as they
    // are, while the older networks 1 and 2 become 5. From schema 6 on the stored type is kept.
    int networkType;
    // Older network 1 has its J-C replaced by 0; the other model types keep the stored 4.
    double jc;
    // Older networks 1 and 2 end with no J-S path, except a 2 of type 4, which keeps the stored 7.
    // Schema 0 has no J-S field, so its other model types show the default 0.
    double js;
    double emissivity;
    double maxTemperature;
    int mode;
    // Tells whether the time power has a table, which is separate from the mode: a time flag of 1
    // in schema 7 gives time mode with a plain constant.
    bool timeDependent;
    // In schemas 7 and 8 this is the 5 of the second stored power, not the 3 of the first. Earlier
    // forms hold one power, and its 3 shows up here as well.
    double temperaturePower;
    bool temperatureDependent;
};

// Every older form, with the network conversion and the heat source each settles on.
TEST(CProps_RESTest, OlderArchiveForms)
{
    const Bytes table =
        Cat({Byte(1), Dbl(3.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 1}, {10, 2}})});
    // The class name of the function may be spelled out because the power stored before it is a
    // constant. After another function in the same archive it would have to be a back reference.
    const Bytes boundTable = Cat({Byte(2), Byte(1), Dbl(5.0), NewClass("CPieceLinearFunc", 0),
                                  PointBytes({{300, 1}}), Null(), Null(), Dbl(0.0), Int(0)});
    const Bytes boundConstant =
        Cat({Byte(2), Byte(0), Dbl(5.0), Null(), Null(), Null(), Dbl(0.0), Int(0)});
    // Up to schema 8 the power stands between body conductivity and J-C. Schema 9 moves it into
    // the heat source object at the end, so that case is put together by hand.
    const auto upToJB = [](std::uint16_t schema, int modelType, const Bytes& power) {
        return Cat({Head(schema), Int(modelType), Dbl(2.0), power, Dbl(4.0), Dbl(6.0)});
    };
    constexpr double kNoPath = CProps_RES::kNoPathResistance;

    const struct
    {
        const char* name;
        Bytes bytes;
        TLoaded expected;
    } cases[] = {
        {"schema 0, conducting body",
         upToJB(0, 0, ConstantDependent(3.0)),
         {0, 0, 4.0, 0.0, 0.9, 573.15, HEAT_SOURCE_CONSTANT, false, 3.0, false}},
        {"schema 0, time table",
         upToJB(0, 3, table),
         {3, 3, 4.0, 0.0, 0.9, 573.15, HEAT_SOURCE_TIME, true, 3.0, false}},
        {"schema 0, older network 1",
         upToJB(0, 1, ConstantDependent(3.0)),
         {3, 5, 0.0, kNoPath, 0.9, 573.15, HEAT_SOURCE_CONSTANT, false, 3.0, false}},
        {"schema 5, older network 2 takes its network type from the model type",
         Cat({upToJB(5, 2, ConstantDependent(3.0)), MiddleFields()}),
         {3, 5, 4.0, kNoPath, 0.8, 573.15, HEAT_SOURCE_CONSTANT, false, 3.0, false}},
        {"schema 6, older network 2 of type 4",
         Cat({upToJB(6, 2, ConstantDependent(3.0)), MiddleFields(), Int(4)}),
         {3, 4, 4.0, 7.0, 0.8, 573.15, HEAT_SOURCE_CONSTANT, false, 3.0, false}},
        {"schema 6, older network 2 of type 3",
         Cat({upToJB(6, 2, ConstantDependent(3.0)), MiddleFields(), Int(3)}),
         {3, 3, 4.0, kNoPath, 0.8, 573.15, HEAT_SOURCE_CONSTANT, false, 3.0, false}},
        {"schema 7, time flag",
         Cat({upToJB(7, 3, ConstantDependent(3.0)), MiddleFields(), Int(5), boundConstant,
              Byte(1)}),
         {3, 5, 4.0, 7.0, 0.8, 573.15, HEAT_SOURCE_TIME, false, 5.0, false}},
        {"schema 7, temperature table",
         Cat({upToJB(7, 3, ConstantDependent(3.0)), MiddleFields(), Int(5), boundTable, Byte(0)}),
         {3, 5, 4.0, 7.0, 0.8, 573.15, HEAT_SOURCE_TEMPERATURE, false, 5.0, true}},
        {"schema 8, constant",
         Cat({upToJB(8, 3, ConstantDependent(3.0)), MiddleFields(), Int(5), boundConstant, Byte(0),
              Dbl(400.0)}),
         {3, 5, 4.0, 7.0, 0.8, 400.0, HEAT_SOURCE_CONSTANT, false, 5.0, false}},
        {"schema 9, stored heat source",
         Cat({Head(9), Int(1), Dbl(2.0), Dbl(4.0), Dbl(6.0), MiddleFields(), Int(5), Dbl(400.0),
              StoredHeatSource(9.0, 3)}),
         {3, 5, 0.0, kNoPath, 0.8, 400.0, HEAT_SOURCE_CONSTANT, false, 9.0, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CProps_RES> read = ReadProps<CProps_RES>(c.bytes);
        ASSERT_TRUE(read);
        const TLoaded& e = c.expected;
        EXPECT_EQ(read->GetModelType(), e.modelType);
        EXPECT_EQ(read->GetNetworkType(), e.networkType);
        EXPECT_EQ(read->GetBodyConductivity(), 2.0);
        EXPECT_EQ(read->GetResistanceJC(), e.jc);
        EXPECT_EQ(read->GetResistanceJB(), 6.0);
        EXPECT_EQ(read->GetResistanceJS(), e.js);
        EXPECT_EQ(read->GetEmissivity(), e.emissivity);
        EXPECT_EQ(read->GetMaxTemperature(), e.maxTemperature);
        EXPECT_EQ(read->GetExtraFlag(), 0);
        // None of these forms reaches the extra flag and code, so both must keep their defaults.
        EXPECT_EQ(read->GetExtraCode(), 27135);
        const CProps_HSx& hs = read->GetHeatSource();
        EXPECT_EQ(hs.GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
        EXPECT_EQ(hs.GetMode(), e.mode);
        EXPECT_EQ(hs.GetTimePower().IsDependent(), e.timeDependent);
        EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), e.temperaturePower);
        EXPECT_EQ(hs.GetTemperaturePower().IsDependent(), e.temperatureDependent);
    }

    // Fields that the earliest form lacks.
    const ObjRefHolder<CProps_RES> oldest =
        ReadProps<CProps_RES>(upToJB(0, 3, ConstantDependent(3.0)));
    ASSERT_TRUE(oldest);
    // Schema 0 ends after J-B, so these are the values of a newly built set; loading must not zero
    // what it does not find.
    EXPECT_EQ(oldest->GetInitialTemperature(), 293.15);
    EXPECT_EQ(oldest->GetDensity(), 1300.0);
    EXPECT_EQ(oldest->GetHeatCapacity(), 1400.0);
    EXPECT_EQ(oldest->GetSolarAbsorptivity(), 0.9);
    // A constant power from the oldest form fills the time power as well as the temperature power
    // checked in the loop.
    EXPECT_EQ(oldest->GetHeatSource().GetTimePower().GetIndependentValue(), 3.0);
}

TEST(CProps_RESTest, StoredHeatSourceOfAnotherKindOrNone)
{
    const Bytes fields =
        Cat({Int(3), Dbl(2.0), Dbl(4.0), Dbl(6.0), MiddleFields(), Int(5), Dbl(400.0)});
    // A null object is a valid entry and not an error. The resistor must still end up with a heat
    // source, since GetHeatSource returns a reference.
    const ObjRefHolder<CProps_RES> none = ReadProps<CProps_RES>(Cat({Head(9), fields, Null()}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));

    // A planar heat source is taken over by value into a volume one, so that copies of the
    // set stay equal to it.
    const ObjRefHolder<CProps_RES> planar =
        ReadProps<CProps_RES>(Cat({Head(9), fields, NewClass("CProps_HS2", 0), Dbl(2.5)}));
    ASSERT_TRUE(planar);
    EXPECT_EQ(planar->GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
    EXPECT_EQ(planar->GetHeatSource().GetPowerInUse().GetIndependentValue(), 2.5);
    EXPECT_EQ(planar->GetHeatSource().GetRefCount(), 1);
    const ObjRefHolder<CModelProps> clone(planar->Clone());
    EXPECT_TRUE(clone->IsEqual(*planar));
}

TEST(CProps_RESTest, HeatSourceSharedInTheFileIsNotShared)
{
    // A second resistor whose heat source refers back to the first one's (object index 5).
    const Bytes second = Cat({OldClass(1), OldClass(3), Int(3), Dbl(2.0), Dbl(4.0), Dbl(6.0),
                              MiddleFields(), Int(4), Dbl(400.0), Word(5), Int(0), Int(99)});
    ObjRefHolder<CProps_RES> first;
    ObjRefHolder<CProps_RES> other;
    // Both resistors have to come from one archive, in this order: the class numbers 1 and 3 and
    // the object number 5 in the second mean nothing until the first has been read.
    Load(Cat({NewestBytes(), second}),
         [&](CArchive& ar)
         {
             first.Assign(static_cast<CProps_RES*>(ar.ReadObject(RUNTIME_CLASS(CProps_RES))));
             other.Assign(static_cast<CProps_RES*>(ar.ReadObject(RUNTIME_CLASS(CProps_RES))));
         });
    ASSERT_TRUE(first && other);
    EXPECT_NE(&first->GetHeatSource(), &other->GetHeatSource());
    EXPECT_EQ(first->GetHeatSource().GetRefCount(), 1);
    EXPECT_EQ(other->GetHeatSource().GetRefCount(), 1);
    // Equal contents at different addresses: the back reference is resolved to a copy, so the
    // later change to 1 leaves the first resistor at 9.
    EXPECT_TRUE(other->GetHeatSource().IsEqual(first->GetHeatSource()));
    other->SetParamValue(7, 1.0);
    EXPECT_EQ(first->GetHeatSource().GetTimePower().GetIndependentValue(), 9.0);
}

TEST(CProps_RESTest, DamagedOrNewerArchives)
{
    const Bytes fields =
        Cat({Int(3), Dbl(2.0), Dbl(4.0), Dbl(6.0), MiddleFields(), Int(5), Dbl(400.0)});
    Bytes cut = NewestBytes();
    // Takes the end off the extra code, the last field, so loading gets through everything else
    // before it runs out of bytes.
    cut.resize(cut.size() - 2);
    // One above the newest schema, with the fields otherwise as in 10, so the number alone causes
    // the refusal.
    EXPECT_EQ(ReadFailure<CProps_RES>(NewestBytes(11)), CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_RES>(NewestBytes(10, "CProps_HSx")), CArchiveException::badClass);
    // A class of property set that is no heat source. Nothing follows its tag because the class is
    // refused before any of its fields are read.
    EXPECT_EQ(ReadFailure<CProps_RES>(Cat({Head(9), fields, NewClass("CProps_PCM", 1)})),
              CArchiveException::badClass);
    EXPECT_EQ(ReadFailure<CProps_RES>(cut), CArchiveException::endOfFile);
}
} // namespace
