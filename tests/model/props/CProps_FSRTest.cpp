// CProps_FSR: defaults, accessors, equality (inlets left out), copies and copies for solver
// pieces, every archive form (hand-built bytes) with the sign rule of the older ones, inlet
// identifiers, damaged archives, and the property dialogs.
#include "model/props/CProps_FSR.h"

#include "model/props/CProps_HSx.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakePropsDialogs.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using kind_test::ReadProps;
using namespace props_bytes;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a repeatable identifier whose fields all depend on the seed, so different small seeds
// give different values. Seed 1 gives 0x01020304, 0x0507, 0x0709 and the bytes 0x10 to 0x17. Seed
// 0 still leaves the second and third fields nonzero, so it is not the null identifier.
GUID MakeGuid(std::uint32_t seed)
{
    GUID id;
    id.Data1 = 0x01020304u * seed;
    id.Data2 = static_cast<std::uint16_t>(0x0506 + seed);
    id.Data3 = static_cast<std::uint16_t>(0x0708 + seed);
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = static_cast<std::uint8_t>(0x10 * seed + i);
    return id;
}

// An identifier takes 16 bytes in the archive: one 32-bit number, two 16-bit numbers and eight
// single bytes, with no length in front.
Bytes GuidBytes(const GUID& id)
{
    Bytes bytes = Cat({Int(static_cast<std::int32_t>(id.Data1)), Word(id.Data2), Word(id.Data3)});
    bytes.insert(bytes.end(), id.Data4, id.Data4 + 8);
    return bytes;
}

TEST(CProps_FSRTest, Defaults)
{
    const ObjRefHolder<CModelProps> props(CreateModelProps(PROPS_FSR));
    const auto* source = DynamicDowncast<CProps_FSR>(props.Get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetTypeCode(), PROPS_FSR);
    EXPECT_TRUE(source->IsFlowSource());
    EXPECT_EQ(source->GetMassFlowInput(), 1);
    EXPECT_EQ(source->GetSink(), FLOW_SOURCE);
    EXPECT_EQ(source->GetMassFlowRate(), 0.0);
    EXPECT_EQ(source->GetLegacyFlowRate(), 0.0);
    EXPECT_EQ(source->GetFlowDirection(), (TPoint3D{0, 0, 1}));
    EXPECT_EQ(source->GetAmbientTemperature().GetIndependentValue(), 293.15);
    EXPECT_FALSE(source->GetAmbientTemperature().IsDependent());
    EXPECT_EQ(source->GetTurbulence(), 0.0005);
    EXPECT_EQ(source->GetTurbulenceModel1(), 0.03);
    EXPECT_EQ(source->GetEmissivity(), 0.9);
    EXPECT_EQ(source->GetEmissivityEnabled(), 1);
    EXPECT_EQ(source->GetLegacyLoad(), 0);
    EXPECT_EQ(source->GetSolarAbsorptivity(), 0.9);
    EXPECT_EQ(source->GetInlets().GetCount(), 0);
    EXPECT_EQ(source->GetReturnAirTemperature(), 293.15);
    EXPECT_EQ(source->GetSupplyAirTemperature(), 293.15);
    EXPECT_EQ(source->GetSlope(), 1.0);
    EXPECT_EQ(source->GetThermostatTemperature(), 0.0);
    EXPECT_TRUE(source->IsConducting());
    EXPECT_TRUE(source->HasPropertiesDialog());
    EXPECT_EQ(source->GetMaxTableSize(), 1);

    // SetDefaults must also work on a used object. The inlets are checked by their count because
    // equality leaves them out and would not notice any that stayed behind.
    CProps_FSR changed;
    changed.SetSink(FLOW_SINK);
    changed.GetInlets().Add(MakeGuid(1));
    changed.SetDefaults(nullptr);
    EXPECT_EQ(changed.GetSink(), FLOW_SOURCE);
    EXPECT_EQ(changed.GetInlets().GetCount(), 0);
}

// The property objects handed out here are views of the source and not copies, so a value set
// through one of them is read back from the source itself.
TEST(CProps_FSRTest, Accessors)
{
    CProps_FSR source;
    TObjRef<IDependentProp> ambient;
    ASSERT_TRUE(source.GetAmbientTemperatureProp(ambient));
    // The same address proves that the handle refers to the source's own member; a copy would
    // swallow the 300.0 written next.
    EXPECT_EQ(ambient.Get(), &source.GetAmbientTemperature());
    ambient->SetIndependentValue(300.0);
    EXPECT_EQ(source.GetAmbientTemperature().GetIndependentValue(), 300.0);

    TObjRef<IScalarProp> scalar;
    ASSERT_TRUE(source.GetSolarAbsorptivityProp(scalar));
    scalar->Set(0.5);
    EXPECT_EQ(source.GetSolarAbsorptivity(), 0.5);
    // A flow source has no temperature, conductivity or heat power to offer. The getters say so by
    // returning false, and callers have to test that before they use the handle.
    EXPECT_FALSE(source.GetTemperatureProp(scalar));
    EXPECT_FALSE(source.GetConductivityProp(scalar, false));
    EXPECT_FALSE(HasHeatPowerProp(source));
    ObjRefHolder<CProps_HSx> heatSource;
    EXPECT_FALSE(source.GetHeatSourceProps(heatSource));
    double value = 0.0;
    EXPECT_FALSE(source.IsParamSupported(7));
    EXPECT_FALSE(source.GetParamValue(10, value));

    TObjRef<ISurfaceProp> surface;
    ASSERT_TRUE(source.GetEmissivityProp(surface));
    surface->Set(0, 0, 0.3);
    EXPECT_EQ(surface->Get(0, 1), 0.3) << "both sides are the one emissivity";
    // Turning the emissivity off withdraws the property altogether: the getter that succeeded
    // above now fails, and the helper that asks for it agrees.
    source.DisableEmissivity();
    EXPECT_FALSE(source.GetEmissivityProp(surface));
    EXPECT_FALSE(HasEmissivityProp(source));
}

// The result is the larger of the two sizes and not their sum. A table of two points gives 2, and
// adding three inlets then gives 3, not 5.
TEST(CProps_FSRTest, MaxTableSize)
{
    CProps_FSR source;
    // The array is moved into the function, so it must not be used after that.
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0, 290});
    points.Add({10, 300});
    const ObjRefHolder<CPieceLinearFunc> table(new CPieceLinearFunc(std::move(points)));
    source.GetAmbientTemperature().SetDependenceFunc(table.Get());
    EXPECT_EQ(source.GetMaxTableSize(), 2);
    for (std::uint32_t i = 0; i < 3; ++i)
        source.GetInlets().Add(MakeGuid(i));
    EXPECT_EQ(source.GetMaxTableSize(), 3);
}

// The setters called here all give values other than the defaults, so a field lost in a copy or an
// archive shows as a difference. The mass-flow input, the radiation switch and the legacy load
// stay at their defaults. The direction (0.6, 0, 0.8) has length 1.
CProps_FSR MakeFilledSource()
{
    CProps_FSR source;
    source.SetSink(FLOW_SINK);
    source.SetMassFlowRate(0.004);
    source.SetLegacyFlowRate(0.5);
    source.SetFlowDirection({0.6, 0.0, 0.8});
    source.GetAmbientTemperature().SetValue(300.0);
    source.SetTurbulence(0.001);
    source.SetTurbulenceModel1(0.05);
    source.SetEmissivity(0.7);
    source.SetSolarAbsorptivity(0.6);
    source.SetReturnAirTemperature(305.0);
    source.SetSupplyAirTemperature(290.0);
    source.SetSlope(0.5);
    source.SetThermostatTemperature(295.0);
    source.GetInlets().Add(MakeGuid(1));
    // The second inlet is a value-initialised identifier, which must survive copying and storing
    // as an entry like the first.
    source.GetInlets().Add(GUID());
    return source;
}

// Each row changes one member of an otherwise identical source, so a member left out of the
// comparison makes exactly its own row fail.
TEST(CProps_FSRTest, Equality)
{
    using Change = void (*)(CProps_FSR&);
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"mass flow input", [](CProps_FSR& s) { s.SetMassFlowInput(0); }},
        {"sink", [](CProps_FSR& s) { s.SetSink(FLOW_SOURCE); }},
        {"mass flow rate", [](CProps_FSR& s) { s.SetMassFlowRate(0.005); }},
        {"legacy flow rate", [](CProps_FSR& s) { s.SetLegacyFlowRate(0.6); }},
        {"direction",
         [](CProps_FSR& s) {
             // Swapping the two components keeps the length at 1, so the direction is all that
             // differs.
             s.SetFlowDirection({0.8, 0.0, 0.6});
         }},
        {"ambient temperature", [](CProps_FSR& s) { s.GetAmbientTemperature().SetValue(301); }},
        {"turbulence", [](CProps_FSR& s) { s.SetTurbulence(0.002); }},
        {"turbulence of model 1", [](CProps_FSR& s) { s.SetTurbulenceModel1(0.06); }},
        {"emissivity", [](CProps_FSR& s) { s.SetEmissivity(0.71); }},
        {"radiation off", [](CProps_FSR& s) { s.SetEmissivityEnabled(0); }},
        {"legacy load", [](CProps_FSR& s) { s.SetLegacyLoad(1); }},
        {"solar absorptivity", [](CProps_FSR& s) { s.SetSolarAbsorptivity(0.61); }},
        {"return air", [](CProps_FSR& s) { s.SetReturnAirTemperature(306); }},
        {"supply air", [](CProps_FSR& s) { s.SetSupplyAirTemperature(291); }},
        {"slope", [](CProps_FSR& s) { s.SetSlope(0.6); }},
        {"thermostat", [](CProps_FSR& s) { s.SetThermostatTemperature(296); }},
        {"NaN", [](CProps_FSR& s) { s.SetSlope(kNaN); }},
    };
    const CProps_FSR reference = MakeFilledSource();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_FSR changed = MakeFilledSource();
        c.change(changed);
        // The comparison is made from both sides because it has to be symmetric. For the NaN row
        // it also has to fail both ways, since NaN equals nothing.
        EXPECT_FALSE(reference.IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(reference));
    }
    // Two inlets against none still count as equal. Code that cares about inlets has to compare
    // them separately, as the tests for copies and archives do.
    CProps_FSR otherInlets = MakeFilledSource();
    otherInlets.GetInlets().RemoveAll();
    EXPECT_TRUE(reference.IsEqual(otherInlets)) << "inlets are not compared";
}

// A clone and an assignment must both carry the inlets along. IsEqual cannot show that, so the
// count and the first identifier are checked on their own.
TEST(CProps_FSRTest, Copies)
{
    const CProps_FSR source = MakeFilledSource();
    const ObjRefHolder<CModelProps> clone(source.Clone());
    const auto* copy = DynamicDowncast<CProps_FSR>(clone.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(source));
    ASSERT_EQ(copy->GetInlets().GetCount(), 2);
    EXPECT_EQ(copy->GetInlets()[0], MakeGuid(1));

    CProps_FSR target;
    target.CopyFrom(source);
    EXPECT_TRUE(target.IsEqual(source));
    EXPECT_EQ(target.GetInlets().GetCount(), 2);
    // CopyFrom accepts any properties object but takes nothing from one of another class, so the
    // earlier values remain.
    target.CopyFrom(CModelProps());
    EXPECT_TRUE(target.IsEqual(source)) << "another class copies nothing";
}

// A piece for the solver gets its share of the flow and a direction turned by the placement, while
// the source itself must stay as it was.
TEST(CProps_FSRTest, CloneTransformed)
{
    CProps_FSR source = MakeFilledSource();
    ObjRefHolder<CModelProps> piece;
    const CTransform placement(TPoint3D{}, TAxesOrientation::QuarterTurn(1, 1));
    ASSERT_TRUE(source.CloneTransformed(nullptr, placement, 0.25, piece));
    const auto* clone = DynamicDowncast<CProps_FSR>(piece.Get());
    ASSERT_NE(clone, nullptr);
    // The holder passed in is the sole owner of the new piece; a higher count would mean a
    // reference that nobody releases.
    EXPECT_EQ(clone->GetRefCount(), 1);
    // Both flow rates are scaled by the share: 0.004 times 0.25 is 0.001, and 0.5 times 0.25 is
    // 0.125. A factor that is a power of two adds no rounding, which is why exact comparison works
    // here.
    EXPECT_EQ(clone->GetMassFlowRate(), 0.001);
    EXPECT_EQ(clone->GetLegacyFlowRate(), 0.125);
    // A quarter turn about y takes local (0.6, 0, 0.8) to (0.8, 0, -0.6).
    EXPECT_EQ(clone->GetFlowDirection(), (TPoint3D{0.8, 0.0, -0.6}));
    // The inlets are carried over whole and are not divided by the share.
    EXPECT_EQ(clone->GetInlets().GetCount(), 2);
    EXPECT_EQ(source.GetMassFlowRate(), 0.004) << "the source is unchanged";
}

/// The fields of a stored flow source after its base-class tag, for one schema: legacy flow
/// `legacy`, mass-flow input `input` with rate `rate`, and in the newest form the sink flag.
Bytes SourceFields(unsigned int schema, double legacy, int input, double rate,
                   const std::vector<GUID>& inlets = {}, int sink = 0)
{
    // These fields are common to all schemas: the legacy flow, the direction, the ambient
    // temperature as flag, constant and null function, the two turbulence values, the emissivity
    // and the radiation switch. The switch is 0, the opposite of its default, so a reader that
    // skipped it would be noticed.
    Bytes bytes = Cat({Dbl(legacy), Dbl(0.6), Dbl(0.0), Dbl(0.8), Byte(0), Dbl(300.0), Null(),
                       Dbl(0.001), Dbl(0.05), Dbl(0.7), Int(0)});
    const auto add = [&bytes](const Bytes& part)
    { bytes.insert(bytes.end(), part.begin(), part.end()); };
    // Schema 1 adds the mass-flow input and its rate. Schema 2 has no step here because its bytes
    // are laid out like those of schema 1; what differs is how they are understood.
    if (schema >= 1)
        add(Cat({Int(input), Dbl(rate)}));
    // The solar absorptivity arrives with schema 3. The value 0.6 differs from the default 0.9, so
    // it is clear which of the two a row got.
    if (schema >= 3)
        add(Dbl(0.6));
    // Schema 4 adds the return and supply air temperatures, the slope, the thermostat temperature
    // and the inlets, which are a count followed by the identifiers.
    if (schema >= 4)
    {
        add(Cat({Dbl(305.0), Dbl(290.0), Dbl(0.5), Dbl(295.0),
                 Int(static_cast<std::int32_t>(inlets.size()))}));
        for (const GUID& id : inlets)
            add(GuidBytes(id));
    }
    // The sink flag comes last and exists from schema 5 on; before that the sign of the flow had
    // to carry this information.
    if (schema >= 5)
        add(Int(sink));
    return bytes;
}

// Puts the class record with the schema and the base-class tag in front of the fields, which is
// the form ReadProps expects for a whole object.
Bytes SourceBytes(unsigned int schema, double legacy, int input, double rate,
                  const std::vector<GUID>& inlets = {}, int sink = 0)
{
    return Cat({NewClass("CProps_FSR", static_cast<std::uint16_t>(schema)),
                NewClass("CModelProps", 0),
                SourceFields(schema, legacy, input, rate, inlets, sink)});
}

// Up to schema 4 a negative flow meant a sink. The sign is taken from the flow in force, the mass
// flow rate if the input is 1 and the legacy flow otherwise, and both rates then become positive.
// "Schema 1 mass flow" has legacy -0.5 and rate 0.2: the rate is in force, so it is a source, and
// the legacy flow still turns into 0.5. Schema 5 has its own flag and keeps -0.5 as stored.
TEST(CProps_FSRTest, EveryStoredSchemaAndTheSignRule)
{
    // The legacy load is set for schemas 0 and 1 when the legacy flow is in force; schema 2 with
    // the same input leaves it at 0. The schema 0 rows pass a mass-flow input of 1, but that form
    // has no such field, so the reader must arrive at 0 by itself.
    const struct
    {
        const char* name;
        unsigned int schema;
        double legacy;
        int input;
        double rate;
        int expectedInput;
        double expectedRate;
        double expectedLegacy;
        int sink;
        int legacyLoad;
        double solarAbsorptivity;
        double slope;
    } cases[] = {
        {"schema 0 sink", 0, -0.5, 1, 0.0, 0, 0.0, 0.5, 1, 1, 0.9, 1.0},
        {"schema 0 source", 0, 0.5, 1, 0.0, 0, 0.0, 0.5, 0, 1, 0.9, 1.0},
        {"schema 1 legacy flow", 1, -0.5, 0, 0.2, 0, 0.2, 0.5, 1, 1, 0.9, 1.0},
        {"schema 1 mass flow", 1, -0.5, 1, 0.2, 1, 0.2, 0.5, 0, 0, 0.9, 1.0},
        {"schema 2 legacy flow", 2, 0.5, 0, -0.2, 0, 0.2, 0.5, 0, 0, 0.9, 1.0},
        {"schema 3", 3, 0.0, 1, -0.003, 1, 0.003, 0.0, 1, 0, 0.6, 1.0},
        {"schema 4 sink", 4, 0.0, 1, -0.002, 1, 0.002, 0.0, 1, 0, 0.6, 0.5},
        {"schema 4 source", 4, 0.0, 1, 0.002, 1, 0.002, 0.0, 0, 0, 0.6, 0.5},
        {"schema 5 keeps its values", 5, -0.5, 1, 0.002, 1, 0.002, -0.5, 0, 0, 0.6, 0.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CProps_FSR> source =
            ReadProps<CProps_FSR>(SourceBytes(c.schema, c.legacy, c.input, c.rate));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->GetMassFlowInput(), c.expectedInput);
        EXPECT_EQ(source->GetMassFlowRate(), c.expectedRate);
        EXPECT_EQ(source->GetLegacyFlowRate(), c.expectedLegacy);
        EXPECT_EQ(source->GetSink(), c.sink);
        EXPECT_EQ(source->GetLegacyLoad(), c.legacyLoad);
        EXPECT_EQ(source->GetSolarAbsorptivity(), c.solarAbsorptivity);
        EXPECT_EQ(source->GetSlope(), c.slope);
        // These fields are in all the schemas with the same values, so they are compared with
        // constants and not with the row.
        EXPECT_EQ(source->GetFlowDirection(), (TPoint3D{0.6, 0.0, 0.8}));
        EXPECT_EQ(source->GetAmbientTemperature().GetIndependentValue(), 300.0);
        EXPECT_EQ(source->GetTurbulence(), 0.001);
        EXPECT_EQ(source->GetTurbulenceModel1(), 0.05);
        EXPECT_EQ(source->GetEmissivity(), 0.7);
        EXPECT_EQ(source->GetEmissivityEnabled(), 0);
    }
}

// The stored bytes are compared with a string built by hand, and the same string is then read
// back. This pins the layout itself, which a round trip alone would not do.
TEST(CProps_FSRTest, NewestFormBytes)
{
    CProps_FSR source = MakeFilledSource();
    // The filled source is brought into line with what SourceFields writes, such as the radiation
    // switch at 0 and the rate at 0.002. Values that already agree are set again to keep them in
    // view.
    source.SetEmissivityEnabled(0);
    source.SetMassFlowRate(0.002);
    source.SetLegacyFlowRate(0.0);
    source.SetFlowDirection({0.6, 0.0, 0.8});
    source.SetTurbulence(0.001);
    source.SetTurbulenceModel1(0.05);
    source.SetEmissivity(0.7);
    const std::vector<GUID> inlets = {MakeGuid(1), GUID()};
    const Bytes expected = SourceBytes(5, 0.0, 1, 0.002, inlets, FLOW_SINK);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&source); }), expected);

    const ObjRefHolder<CProps_FSR> read = ReadProps<CProps_FSR>(expected);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(source));
    // Equality passes over the inlets, so their number, order and content are checked one by one.
    ASSERT_EQ(read->GetInlets().GetCount(), 2);
    EXPECT_EQ(read->GetInlets()[0], MakeGuid(1));
    EXPECT_EQ(read->GetInlets()[1], GUID());

    // Reading straight into a set replaces its inlets rather than adding to them.
    CProps_FSR target = MakeFilledSource();
    // No class record of its own comes first here, because an existing object is filled and none
    // is created; the data start at the base-class tag.
    Load(Cat({NewClass("CModelProps", 0), SourceFields(5, 0.0, 1, 0.002, inlets, FLOW_SINK)}),
         [&](CArchive& ar)
         {
             // The schema normally comes from the class record. Without one it has to be given
             // before Serialize, which chooses the fields to read by it.
             ar.SetObjectSchema(5);
             target.Serialize(ar);
         });
    // The target began with two inlets and the archive holds two, so appending would give 4.
    EXPECT_EQ(target.GetInlets().GetCount(), 2);
}

TEST(CProps_FSRTest, DamagedOrNewerArchives)
{
    // The inlet count is the last field of schema 4 when there are no inlets.
    const auto withInletCount = [](std::int32_t count, const Bytes& tail)
    {
        Bytes bytes = SourceBytes(4, 0.0, 1, 0.1);
        const Bytes countBytes = Int(count);
        // The count takes the last four bytes and is overwritten in place. This works because
        // SourceBytes is called without inlets and schema 4 has no sink flag behind the count.
        std::copy(countBytes.begin(), countBytes.end(), bytes.end() - 4);
        return Cat({bytes, tail});
    };
    // The rows separate the causes a caller may see. Schema 6 is one above the newest form. Where
    // the base-class tag is absent or names CProps_HSx, the reader must stop before it takes any
    // fields. A count of 1000000 with one identifier behind it runs out of data at the second.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"schema 6", SourceBytes(6, 0.0, 1, 0.1), CArchiveException::badSchema},
        {"schema 0 without its base-class tag: the flow value read as a tag",
         Cat({NewClass("CProps_FSR", 0), SourceFields(0, 0.0, 1, 0.1)}),
         CArchiveException::badIndex},
        {"another base class",
         Cat({NewClass("CProps_FSR", 5), NewClass("CProps_HSx", 5), SourceFields(5, 0, 1, 0.1)}),
         CArchiveException::badClass},
        {"a negative inlet count", withInletCount(-1, {}), CArchiveException::genericException},
        {"more inlets than bytes", withInletCount(1000000, GuidBytes(MakeGuid(1))),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CProps_FSR>(c.bytes), c.cause);
    }
}

// The source does not build dialogs itself; it passes the request to whatever IPropsDialogs is
// registered. With none registered, editing answers false and nothing opens.
TEST(CProps_FSRTest, PropertyDialogs)
{
    CProps_FSR source;
    EXPECT_FALSE(source.EditPropertiesDialog(nullptr, nullptr, nullptr)) << "headless";
    CFakePropsDialogs dialogs;
    // The registration lasts as long as this object, so the fake is withdrawn at the end of the
    // test and later tests run headless again. It is declared after the fake and therefore goes
    // first.
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    EXPECT_TRUE(source.EditPropertiesDialog(nullptr, nullptr, nullptr));
    EXPECT_EQ(dialogs.m_pProps, &source);
    // Starts at 1 so that the reset to 0 can be seen. A flow source has no power to distribute,
    // and the call has to clear the flag even though the dialog succeeds.
    int distribute = 1;
    EXPECT_TRUE(source.EditPropertiesDialogAt(nullptr, nullptr, nullptr, distribute));
    EXPECT_EQ(distribute, 0) << "no power panel";
    EXPECT_FALSE(dialogs.m_bPowerPanel);
    EXPECT_EQ(source.CreatePropertiesDialog(nullptr, nullptr, nullptr), dialogs.m_pWindow);
}
} // namespace
