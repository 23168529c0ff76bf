// CProps_CLP: defaults (with the application's density and specific heat), accessors,
// equality through the base comparison and its own values, copies, and both archive forms
// (hand-built bytes).
#include "model/props/CProps_CLP.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/KindTestSupport.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakePropsDialogs.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace props_bytes;

// No default settings are registered while the first set is built, so its density and heat
// capacity are the built-in 2702.31 and 879.265. Creating it through the kind table also checks
// that PROPS_CLP leads to this class, since a wrong class would make the downcast null.
TEST(CProps_CLPTest, Defaults)
{
    const ObjRefHolder<CModelProps> props(CreateModelProps(PROPS_CLP));
    const auto* pipe = DynamicDowncast<CProps_CLP>(props.Get());
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->GetTypeCode(), PROPS_CLP);
    EXPECT_EQ(pipe->GetDensity(), 2702.31);
    EXPECT_EQ(pipe->GetHeatCapacity(), 879.265);
    EXPECT_EQ(pipe->GetConductivity(), 0.074);
    EXPECT_EQ(pipe->GetFlowRate(), 1.0);
    EXPECT_EQ(pipe->GetInletTemperature(), 293.15);
    EXPECT_EQ(pipe->GetOutletTemperature(), 293.15);
    EXPECT_EQ(pipe->GetInletTemperatureOn(), 1);
    EXPECT_EQ(pipe->GetOutletTemperatureOn(), 1);
    EXPECT_FALSE(pipe->IsConducting());
    EXPECT_FALSE(pipe->IsConductivityZero());
    EXPECT_TRUE(pipe->HasPropertiesDialog());
    EXPECT_EQ(pipe->GetMaxTableSize(), 1);

    // The registration has to be live before `custom` is constructed. Nothing calls SetDefaults on
    // it afterwards, so the constructor itself must pick up 998 and 4180.
    CDocDefaultsFake defaults;
    defaults.m_density = 998.0;
    defaults.m_heatCapacity = 4180.0;
    const TScopedRegistration<const IDefaultDocSettings> registration(defaults);
    CProps_CLP custom;
    EXPECT_EQ(custom.GetDensity(), 998.0);
    EXPECT_EQ(custom.GetHeatCapacity(), 4180.0);
}

TEST(CProps_CLPTest, Accessors)
{
    CProps_CLP pipe;
    TObjRef<IScalarProp> prop;
    // Both values of the flag must give the same 0.074, as the set holds one conductivity without
    // a direction.
    for (const bool smallest : {false, true})
    {
        ASSERT_TRUE(pipe.GetConductivityProp(prop, smallest));
        EXPECT_EQ(prop->Get(), 0.074);
    }
    // The property is a live handle and not a snapshot: setting 0.5 through it changes the pipe
    // itself. The parameter checks further down rely on this 0.5.
    prop->Set(0.5);
    EXPECT_EQ(pipe.GetConductivity(), 0.5);
    ASSERT_TRUE(pipe.GetDensityProp(prop));
    prop->Set(1000.0);
    EXPECT_EQ(pipe.GetDensity(), 1000.0);
    ASSERT_TRUE(pipe.GetHeatCapacityProp(prop));
    prop->Set(4000.0);
    EXPECT_EQ(pipe.GetHeatCapacity(), 4000.0);
    // The pipe has an inlet and an outlet temperature but offers no single temperature property,
    // so callers have to handle the refusal.
    EXPECT_FALSE(pipe.GetTemperatureProp(prop));
    EXPECT_FALSE(pipe.GetSolarAbsorptivityProp(prop));

    // The conductivity parameters are read for comparisons but not offered.
    for (const int type : {10, 11, 12})
    {
        // Starting from 0.0 shows that the call really fills the value in. The refused write of
        // 1.0 must also leave the pipe alone, because the next type in the loop expects to read
        // 0.5 again.
        double value = 0.0;
        EXPECT_TRUE(pipe.GetParamValue(type, value));
        EXPECT_EQ(value, 0.5);
        EXPECT_FALSE(pipe.IsParamSupported(type));
        EXPECT_FALSE(pipe.SetParamValue(type, 1.0));
    }

    // This set lives on the heap under a holder because CloneTransformed hands out a counted
    // reference to the set itself. A false result means that no new set was made. The count of 2
    // is then `counted` plus `piece`.
    const ObjRefHolder<CModelProps> counted(new CProps_CLP);
    ObjRefHolder<CModelProps> piece;
    EXPECT_FALSE(counted->CloneTransformed(nullptr, CTransform(), 0.5, piece));
    EXPECT_EQ(piece.Get(), counted.Get()) << "pieces share the pipe's set";
    EXPECT_EQ(counted->GetRefCount(), 2);
}

TEST(CProps_CLPTest, EqualityAndCopies)
{
    using Change = void (*)(CProps_CLP&);
    // Each case moves one value away from its default, so a field left out of the comparison makes
    // just its own case fail, under its own name.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"density", [](CProps_CLP& p) { p.SetDensity(1); }},
        {"specific heat", [](CProps_CLP& p) { p.SetHeatCapacity(1); }},
        {"conductivity", [](CProps_CLP& p) { p.SetConductivity(1); }},
        {"flow rate", [](CProps_CLP& p) { p.SetFlowRate(2); }},
        {"inlet temperature", [](CProps_CLP& p) { p.SetInletTemperature(300); }},
        {"outlet temperature", [](CProps_CLP& p) { p.SetOutletTemperature(300); }},
        {"inlet on", [](CProps_CLP& p) { p.SetInletTemperatureOn(0); }},
        {"outlet on", [](CProps_CLP& p) { p.SetOutletTemperatureOn(0); }},
        {"NaN", [](CProps_CLP& p) { p.SetFlowRate(std::numeric_limits<double>::quiet_NaN()); }},
    };
    const CProps_CLP reference;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_CLP changed;
        c.change(changed);
        // Equality is asked in both directions, as each object runs its own comparison against the
        // other.
        EXPECT_FALSE(reference.IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(reference));

        const ObjRefHolder<CModelProps> clone(changed.Clone());
        CProps_CLP copy;
        copy.CopyFrom(changed);
        // NaN differs from itself, so a set holding one need not equal even itself, and its copies
        // cannot be checked by equality. The guard skips them in that case.
        if (changed.IsEqual(changed))
        {
            EXPECT_TRUE(clone->IsEqual(changed));
            EXPECT_TRUE(copy.IsEqual(changed));
        }
    }
    EXPECT_TRUE(reference.IsEqual(CProps_CLP()));
}

TEST(CProps_CLPTest, ArchiveForms)
{
    CProps_CLP pipe;
    pipe.SetDensity(1000.0);
    pipe.SetFlowRate(2e-5);
    pipe.SetOutletTemperatureOn(0);
    // The stored order is density, heat capacity, conductivity, flow rate, inlet and outlet
    // temperature, then the two switches as integers. The three values set above differ from the
    // defaults, so a default written in their place would show.
    const Bytes values = Cat({Dbl(1000.0), Dbl(879.265), Dbl(0.074), Dbl(2e-5), Dbl(293.15),
                              Dbl(293.15), Int(1), Int(0)});
    const Bytes newest = Cat({NewClass("CProps_CLP", 1), NewClass("CModelProps", 0), values});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&pipe); }), newest);

    // Schema 1 puts a base class tag between the class header and the values, while schema 0 goes
    // straight to the values. Both must read back to the same set, but only the schema 1 form is
    // written.
    for (const Bytes& bytes : {newest, Cat({NewClass("CProps_CLP", 0), values})})
    {
        ObjRefHolder<CProps_CLP> read;
        Load(bytes, [&](CArchive& ar)
             { read.Assign(static_cast<CProps_CLP*>(ar.ReadObject(RUNTIME_CLASS(CProps_CLP)))); });
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->IsEqual(pipe));
    }

    // Schema 2 is one above the newest that is written. The second entry has a valid schema but
    // names a different base class. The last one stops after the first of eight values, so the
    // reader runs out of bytes.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } errors[] = {
        {"schema 2", Cat({NewClass("CProps_CLP", 2), NewClass("CModelProps", 0), values}),
         CArchiveException::badSchema},
        {"another base class", Cat({NewClass("CProps_CLP", 1), NewClass("CProps_HSx", 5), values}),
         CArchiveException::badClass},
        {"cut short", Cat({NewClass("CProps_CLP", 0), Dbl(1.0)}), CArchiveException::endOfFile},
    };
    for (const auto& c : errors)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CProps_CLP>(c.bytes), c.cause);
    }
}

// With no dialog service registered, creating the dialog gives null instead of failing. Once the
// fake is registered, both calls go to it, and it must receive this very pipe and not a copy.
TEST(CProps_CLPTest, PropertyDialogs)
{
    CProps_CLP pipe;
    EXPECT_EQ(pipe.CreatePropertiesDialog(nullptr, nullptr, nullptr), nullptr) << "headless";
    CFakePropsDialogs dialogs;
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    EXPECT_TRUE(pipe.EditPropertiesDialog(nullptr, nullptr, nullptr));
    EXPECT_EQ(dialogs.m_pProps, &pipe);
    EXPECT_EQ(pipe.CreatePropertiesDialog(nullptr, nullptr, nullptr), dialogs.m_pWindow);
}
} // namespace
