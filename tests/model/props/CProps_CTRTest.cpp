// CProps_CTR: defaults, the effective conductivity of every contact type on element faces of
// each orientation (with and without the document's medium), the conductivity and thickness
// accessors, the parameters and their refused values, equality and the archive form
// (hand-built bytes) with its errors.
#include "model/props/CProps_CTR.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"

#include "foundation/TBox3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace props_bytes;
using namespace kind_test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The box runs from -x to 0 along x and from 0 upwards along y and z. An area taken from the
// maximum corner alone, instead of from the extents, would therefore come out as zero on faces
// that include x.
TBox3D Box(double x, double y, double z)
{
    return TBox3D({-x, 0.0, 0.0}, {0.0, y, z});
}

TEST(CProps_CTRTest, Defaults)
{
    // No settings are registered here, so both conductivities show the built-in 167.473. The
    // second half registers settings and expects a newly constructed contact to take 390 for both.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_CTR));
    const auto* contact = DynamicDowncast<CProps_CTR>(made.Get());
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->GetContactType(), CONTACT_LEADS);
    EXPECT_EQ(contact->GetThickness(), 0.001);
    EXPECT_EQ(contact->GetLeadConductivity(), 167.473);
    EXPECT_EQ(contact->GetInterfaceConductivity(), 167.473);
    EXPECT_EQ(contact->GetLeadArea(), 0.0001);
    EXPECT_EQ(contact->GetResistivity(), 0.026);
    EXPECT_TRUE(contact->HasPropertiesDialog());
    EXPECT_FALSE(contact->IsConducting());
    EXPECT_TRUE(HasThicknessProp(*contact));

    CFakeDefaultDocSettings settings;
    const TScopedRegistration<const IDefaultDocSettings> registration(settings);
    CProps_CTR fromSettings;
    EXPECT_EQ(fromSettings.GetLeadConductivity(), 390.0);
    EXPECT_EQ(fromSettings.GetInterfaceConductivity(), 390.0);
}

// The algorithm on a table of layers and element faces; the fluid is the document's medium.
TEST(CProps_CTRTest, EffectiveConductivity)
{
    // For leads, the face area is the product of the two extents across the normal axis, and the
    // leads' share of it blends lead and fluid conductivity. A 0.01 × 0.02 face has 2e-4, so leads
    // of 1e-4 cover half: (400 - 0.025) × 0.5 + 0.025 = 200.0125. The share stops at 1, so larger
    // leads still give 400. A face of no area also gives 400, whatever the sign of the lead area,
    // instead of a division by zero.
    const struct
    {
        const char* name;
        int type;
        double leadArea;
        double resistivity;
        TBox3D box;
        int normalAxis;
        double expected;
    } cases[] = {
        {"leads share a 2e-4 face normal to z", CONTACT_LEADS, 1e-4, 0.026, Box(0.01, 0.02, 0.001),
         2, (400.0 - 0.025) * 0.5 + 0.025},
        {"leads share a 2e-4 face normal to x", CONTACT_LEADS, 1e-4, 0.026, Box(0.001, 0.01, 0.02),
         0, (400.0 - 0.025) * 0.5 + 0.025},
        {"leads share a 2e-4 face normal to y", CONTACT_LEADS, 1e-4, 0.026, Box(0.02, 0.001, 0.01),
         1, (400.0 - 0.025) * 0.5 + 0.025},
        {"leads cover a quarter", CONTACT_LEADS, 1e-4, 0.026, Box(0.02, 0.02, 0.001), 2,
         (400.0 - 0.025) * 0.25 + 0.025},
        {"leads as large as the face", CONTACT_LEADS, 1e-4, 0.026, Box(0.01, 0.01, 0.001), 2,
         400.0},
        {"leads larger than the face", CONTACT_LEADS, 1e-4, 0.026, Box(0.005, 0.01, 0.001), 2,
         400.0},
        {"no leads", CONTACT_LEADS, 0.0, 0.026, Box(0.01, 0.01, 0.001), 2, 0.025},
        {"leads on a face of no area", CONTACT_LEADS, 1e-4, 0.026, Box(0.0, 0.01, 0.001), 2, 400.0},
        {"negative leads on a face of no area", CONTACT_LEADS, -1e-4, 0.026, Box(0.0, 0.01, 0.001),
         2, 400.0},
        {"interface material", CONTACT_INTERFACE_MATERIAL, 1e-4, 0.026, Box(0.01, 0.02, 0.001), 2,
         3.5},
        {"specified resistivity", CONTACT_SPECIFIED_RESISTIVITY, 1e-4, 0.026,
         Box(0.01, 0.02, 0.001), 2, 0.001 / 0.026},
        {"zero resistivity", CONTACT_SPECIFIED_RESISTIVITY, 1e-4, 0.0, Box(0.01, 0.02, 0.001), 2,
         CProps_CTR::kPerfectContactConductivity},
        {"air gap", CONTACT_AIR_GAP, 1e-4, 0.026, Box(0.01, 0.02, 0.001), 2, 0.025},
        {"unknown type", 4, 1e-4, 0.026, Box(0.01, 0.02, 0.001), 2, 0.0},
    };
    // The fluid conductivity reaches the contact only through the document's global settings; the
    // contact stores none of its own.
    CFakeModelDocument document;
    document.m_globalSettings.m_fluidConductivity = 0.025;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_CTR contact;
        // Lead and interface conductivity are set to very different values in each case, so using
        // the wrong one for a contact type cannot pass unnoticed.
        contact.SetContactType(c.type);
        contact.SetLeadArea(c.leadArea);
        contact.SetLeadConductivity(400.0);
        contact.SetInterfaceConductivity(3.5);
        contact.SetResistivity(c.resistivity);
        contact.SetThickness(0.001);
        // The face area is a product of box extents: equal up to rounding.
        EXPECT_NEAR(contact.GetEffectiveConductivity(&document, c.box, c.normalAxis), c.expected,
                    1e-12 * c.expected);
    }

    // This overload takes the fluid conductivity and the face area directly, without a document or
    // a box. The contact keeps its default type and lead area, leads of 1e-4, so a 2e-4 face gives
    // the same 200.0125 as the table, and a 1e-4 face is fully covered.
    CProps_CTR leads;
    leads.SetLeadConductivity(400.0);
    EXPECT_DOUBLE_EQ(leads.GetEffectiveConductivity(0.025, 2e-4), 200.0125);
    EXPECT_DOUBLE_EQ(leads.GetEffectiveConductivity(0.025, 1e-4), 400.0);
    CProps_CTR resistivity;
    resistivity.SetContactType(CONTACT_SPECIFIED_RESISTIVITY);
    // The default thickness over the default resistivity is 0.001 / 0.026, about 0.03846. Neither
    // the fluid nor the face area enters into it.
    EXPECT_NEAR(resistivity.GetEffectiveConductivity(0.025, 1.0), 0.03846, 1e-5);
}

TEST(CProps_CTRTest, FluidOutsideADocumentIsAirAtTheBuiltInTemperature)
{
    // Air conductivity by a power law in absolute temperature, taken at 293.15 K; it comes to
    // about 0.0259.
    const double air = 0.0244 * std::pow(293.15 / 273.0, 0.82);
    CProps_CTR gap;
    // An air gap returns the fluid's conductivity unblended, which makes it the plainest way to
    // see which fluid value was chosen.
    gap.SetContactType(CONTACT_AIR_GAP);
    CFakeModelDocument document;
    // A document that has no global settings must fall back to air just like a null document. Once
    // it has settings, its own 0.6 wins.
    document.m_bHasGlobalSettings = false;
    EXPECT_DOUBLE_EQ(gap.GetEffectiveConductivity(nullptr, Box(1, 1, 1), 2), air);
    EXPECT_DOUBLE_EQ(gap.GetEffectiveConductivity(&document, Box(1, 1, 1), 2), air);
    document.m_bHasGlobalSettings = true;
    document.m_globalSettings.m_fluidConductivity = 0.6;
    EXPECT_EQ(gap.GetEffectiveConductivity(&document, Box(1, 1, 1), 2), 0.6);
}

TEST(CProps_CTRTest, ConductivityByContactType)
{
    // Only leads and interface material have a conductivity to offer. The 0.0 in the last two rows
    // is a filler that is not compared, because no property is returned for them.
    const struct
    {
        int type;
        bool offered;
        double value;
    } cases[] = {
        {CONTACT_LEADS, true, 400.0},
        {CONTACT_INTERFACE_MATERIAL, true, 3.5},
        {CONTACT_SPECIFIED_RESISTIVITY, false, 0.0},
        {CONTACT_AIR_GAP, false, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        CProps_CTR contact;
        contact.SetContactType(c.type);
        contact.SetLeadConductivity(400.0);
        contact.SetInterfaceConductivity(3.5);
        for (const bool smallest : {false, true})
        {
            TObjRef<IScalarPropConst> value;
            // The cast to const selects the read-only overload; the writable one is used further
            // down on the same contact. When nothing is offered, the handle must stay empty as
            // well as the result being false.
            EXPECT_EQ(static_cast<const CProps_CTR&>(contact).GetConductivityProp(value, smallest),
                      c.offered);
            EXPECT_EQ(static_cast<bool>(value), c.offered);
            if (value)
            {
                EXPECT_EQ(value->Get(), c.value);
            }
        }
        TObjRef<IScalarProp> writable;
        // For the two types that offer a property, this sets the conductivity in use to zero. The
        // others skip the write, which is why the expected answer below equals `offered`.
        if (contact.GetConductivityProp(writable, false))
        {
            writable->Set(0.0);
        }
        // Only the conductivity in use counts; the other types never read as zero.
        EXPECT_EQ(contact.IsConductivityZero(), c.offered);
    }

    CProps_CTR thickness;
    TObjRef<IScalarProp> value;
    ASSERT_TRUE(thickness.GetThicknessProp(value));
    value->Set(0.002);
    EXPECT_EQ(thickness.GetThickness(), 0.002);
}

TEST(CProps_CTRTest, Parameters)
{
    // Parameters 65, 66 and 68 refuse negative numbers and NaN, and 65 is shown to accept zero.
    // The resistivity, 67, does take a negative value.
    const struct
    {
        int type;
        double value;
        bool taken;
    } cases[] = {
        {65, 2e-4, true},  {65, 0.0, true},   {65, -1.0, false}, {65, kNaN, false},
        {66, 300.0, true}, {66, -0.5, false}, {66, kNaN, false}, {67, -1.0, true},
        {67, 0.0, true},   {68, 2.0, true},   {68, -2.0, false}, {68, kNaN, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " = " << c.value);
        CProps_CTR contact;
        // The old value is read first, so that a refused write can be shown to have changed
        // nothing, and not merely to have returned false.
        double before = 0.0;
        ASSERT_TRUE(contact.IsParamSupported(c.type));
        ASSERT_TRUE(contact.GetParamValue(c.type, before));
        EXPECT_EQ(contact.SetParamValue(c.type, c.value), c.taken);
        double after = 0.0;
        ASSERT_TRUE(contact.GetParamValue(c.type, after));
        if (c.taken)
        {
            EXPECT_EQ(after, c.value);
        }
        else
        {
            EXPECT_EQ(after, before);
        }
    }

    // Four different values tie each number to its field: 65 is lead area, 66 lead conductivity,
    // 67 resistivity and 68 interface conductivity. The values are chosen so that each parameter
    // reads as its number minus 64.
    CProps_CTR contact;
    contact.SetLeadArea(1.0);
    contact.SetLeadConductivity(2.0);
    contact.SetResistivity(3.0);
    contact.SetInterfaceConductivity(4.0);
    for (int type = 65; type <= 68; ++type)
    {
        double value = 0.0;
        ASSERT_TRUE(contact.GetParamValue(type, value));
        EXPECT_EQ(value, type - 64.0);
    }
    // 64 and 69 lie just outside the range on either side. An unknown number has to be refused by
    // all three calls alike.
    for (const int type : {7, 10, 64, 69})
    {
        double value = 0.0;
        EXPECT_FALSE(contact.IsParamSupported(type));
        EXPECT_FALSE(contact.GetParamValue(type, value));
        EXPECT_FALSE(contact.SetParamValue(type, 1.0));
    }
}

TEST(CProps_CTRTest, EqualityAndCopies)
{
    using Change = void (*)(CProps_CTR&);
    // Each case changes one field. The interface conductivity and the resistivity count even
    // though the contact type stays at leads, which does not use them.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"type", [](CProps_CTR& p) { p.SetContactType(CONTACT_AIR_GAP); }},
        {"thickness", [](CProps_CTR& p) { p.SetThickness(0.002); }},
        {"lead conductivity", [](CProps_CTR& p) { p.SetLeadConductivity(1); }},
        {"interface conductivity", [](CProps_CTR& p) { p.SetInterfaceConductivity(1); }},
        {"lead area", [](CProps_CTR& p) { p.SetLeadArea(1); }},
        {"resistivity", [](CProps_CTR& p) { p.SetResistivity(1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_CTR changed;
        c.change(changed);
        EXPECT_FALSE(CProps_CTR().IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(CProps_CTR()));
        // The copy starts from the defaults, so it can equal the changed contact only if CopyFrom
        // carries that one field over.
        CProps_CTR copy;
        copy.CopyFrom(changed);
        EXPECT_TRUE(copy.IsEqual(changed));
        const ObjRefHolder<CModelProps> clone(changed.Clone());
        EXPECT_TRUE(clone->IsEqual(changed));
    }
}

TEST(CProps_CTRTest, ArchiveForm)
{
    // The order is contact type, lead area, resistivity, lead conductivity, interface conductivity
    // and thickness, which differs from the order of the accessors in the tests above. The type is
    // stored as the integer 2 for specified resistivity. The values all differ, so two swapped
    // fields would not compare equal.
    const auto bytes = [](std::uint16_t schema, const char* base)
    {
        return Cat({NewClass("CProps_CTR", schema), NewClass(base, 0), Int(2), Dbl(3e-4), Dbl(0.05),
                    Dbl(380.0), Dbl(4.0), Dbl(0.0005)});
    };
    CProps_CTR contact;
    contact.SetContactType(CONTACT_SPECIFIED_RESISTIVITY);
    contact.SetLeadArea(3e-4);
    contact.SetResistivity(0.05);
    contact.SetLeadConductivity(380.0);
    contact.SetInterfaceConductivity(4.0);
    contact.SetThickness(0.0005);
    EXPECT_EQ(StoreProps(contact), bytes(0, "CModelProps"));
    const ObjRefHolder<CProps_CTR> read = ReadProps<CProps_CTR>(bytes(0, "CModelProps"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(contact));

    // The values are intact in both cases, so the causes come from the header alone: a schema
    // above 0, then a base tag for a different class.
    EXPECT_EQ(ReadFailure<CProps_CTR>(bytes(1, "CModelProps")), CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_CTR>(bytes(0, "CProps_HPP")), CArchiveException::badClass);
}
} // namespace
