// CModelProps: the factory over every type code, the base behaviour each kind starts from,
// the base equality over the values a kind offers, solar interception and the kind questions
// asked of a set.
#include "model/props/CModelProps.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/props/PropsKindTable.h"

#include "foundation/CTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A kind for the tests: its code is chosen, and it offers the density, the emissivity, the
/// heat power and the conductivity (through parameters 10 to 12) when asked to.
class CTestProps : public CModelProps
{
public:
    // With offers set to false, the accessors empty the holder and answer false, so two such sets
    // can differ only by code and by parameters 10 to 12.
    explicit CTestProps(int code, bool offers = true) : m_nCode(code), m_bOffers(offers) {}

    int GetTypeCode() const override { return m_nCode; }
    bool GetDensityProp(TObjRef<IScalarPropConst>& prop) const override
    {
        // The accessor is given the member's address, not its value, so the set must outlive any
        // accessor it hands out.
        prop = m_bOffers ? new CScalarPropConstImpl(&m_density) : nullptr;
        return m_bOffers;
    }
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override
    {
        prop = m_bOffers ? new CSurfacePropConstImpl(&m_emissivity[0], &m_emissivity[1]) : nullptr;
        return m_bOffers;
    }
    bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const override
    {
        // Unlike the other accessors, this one comes from the member itself instead of a new
        // object.
        prop = m_bOffers ? m_power.AsConstProp() : nullptr;
        return m_bOffers;
    }
    bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool) const override
    {
        // Only the first conductivity is offered here. The second and third can be seen only
        // through GetParamValue, which lets the equality test check that parameters are compared
        // too.
        prop = m_bOffers ? new CScalarPropConstImpl(&m_conductivity[0]) : nullptr;
        return m_bOffers;
    }
    bool GetParamValue(int type, double& value) const override
    {
        // Parameter 11, for example, gives m_conductivity[1], 2.0. Outside 10 to 12 the caller's
        // value stays untouched, as in the base class.
        if (type < 10 || type > 12)
            return false;
        value = m_conductivity[type - 10];
        return true;
    }

    // The members are public so that a test can change one value in an otherwise equal set.
    int m_nCode;
    bool m_bOffers;
    double m_density = 1000.0;
    double m_emissivity[2] = {0.8, 0.9};
    CDependentPropImpl m_power{5.0};
    double m_conductivity[3] = {1.0, 2.0, 3.0};
};

TEST(CModelPropsTest, FactoryForEveryCode)
{
    // The range takes in -1, the code of the plain base class, and kPropsKindCount itself. A code
    // without a kind must give null, not a default set.
    for (int code = -1; code <= kPropsKindCount; ++code)
    {
        SCOPED_TRACE(code);
        const ObjRefHolder<CModelProps> props(CreateModelProps(code));
        const TPropsKind* kind = GetPropsKind(code);
        if (!kind)
        {
            EXPECT_FALSE(props);
            continue;
        }
        // Kinds whose classes are not part of the model yet answer null.
        const CString className = CString("CProps_") + kind->code;
        // The class is looked up by its name at run time, so the expectation follows the program:
        // once a class with the kind's name is registered, the factory must build it or this test
        // fails.
        const bool built = CRuntimeClass::FromName(className) != nullptr;
        ASSERT_EQ(static_cast<bool>(props), built);
        if (!props)
            continue;
        EXPECT_STREQ(props->GetRuntimeClass()->m_lpszClassName, className.GetString());
        EXPECT_EQ(props->GetTypeCode(), code);
        EXPECT_EQ(props->GetRefCount(), 1) << "new, with only the test's reference";
    }
    // The loop would also pass if these two classes were absent and the factory answered null, so
    // they are required here by name.
    const ObjRefHolder<CModelProps> hs3(CreateModelProps(PROPS_HS3));
    const ObjRefHolder<CModelProps> hs2(CreateModelProps(PROPS_HS2));
    EXPECT_TRUE(hs3 && hs3->IsKindOf(RUNTIME_CLASS(CProps_HS3)));
    EXPECT_TRUE(hs2 && hs2->IsKindOf(RUNTIME_CLASS(CProps_HS2)));
}

TEST(CModelPropsTest, BaseOffersNoAccessor)
{
    CModelProps props;
    double x = 1.0;
    // Each getter starts with a filled holder; an empty one afterwards then proves that the getter
    // cleared it. Callers may therefore reuse a holder without finding the previous accessor in
    // it.
    const auto filled = [&x] { return TObjRef<IScalarProp>(new CScalarPropImpl(&x)); };

    TObjRef<IScalarProp> scalar = filled();
    EXPECT_FALSE(props.GetThicknessProp(scalar));
    EXPECT_FALSE(scalar) << "the holder is emptied";
    using ScalarGetter = bool (CModelProps::*)(TObjRef<IScalarProp>&);
    // The getters are overloaded for const and changeable accessors, and the cast picks the
    // changeable form. GetConductivityProp takes a further argument, does not fit this pointer
    // type and is called separately below.
    for (const ScalarGetter get :
         {static_cast<ScalarGetter>(&CModelProps::GetTemperatureProp),
          static_cast<ScalarGetter>(&CModelProps::GetDensityProp),
          static_cast<ScalarGetter>(&CModelProps::GetHeatCapacityProp),
          static_cast<ScalarGetter>(&CModelProps::GetSolarAbsorptivityProp)})
    {
        scalar = filled();
        EXPECT_FALSE((props.*get)(scalar));
        EXPECT_FALSE(scalar);
    }
    scalar = filled();
    EXPECT_FALSE(props.GetConductivityProp(scalar, true));
    EXPECT_FALSE(scalar);

    // Uncounted (its owner's member): the reference never deletes it.
    CDependentPropImpl dependentValue;
    TObjRef<IDependentProp> dependent(&dependentValue);
    EXPECT_FALSE(props.GetHeatPowerProp(dependent));
    EXPECT_FALSE(props.GetExtraDependentProp(dependent));
    EXPECT_FALSE(props.GetAmbientTemperatureProp(dependent));
    TObjRef<ISurfaceProp> surface;
    EXPECT_FALSE(props.GetEmissivityProp(surface));
    // The holder starts with a real heat source for the same reason as the scalar ones: a false
    // answer must also empty it.
    ObjRefHolder<CProps_HSx> heatSource(new CProps_HS3);
    EXPECT_FALSE(props.GetHeatSourceProps(heatSource));
    EXPECT_FALSE(heatSource);

    const CModelProps& constProps = props;
    EXPECT_FALSE(HasHeatPowerProp(constProps));
    EXPECT_FALSE(HasEmissivityProp(constProps));
    EXPECT_FALSE(HasThicknessProp(constProps));
}

TEST(CModelPropsTest, BaseBehaviour)
{
    ObjRefHolder<CModelProps> props(new CModelProps);
    // Set only for the last check of this test: without a flag here, a copy with flags of 0 would
    // prove nothing.
    props->SetPropsFlags(CModelProps::kGaugePressureRelative);
    EXPECT_EQ(props->GetTypeCode(), -1);
    EXPECT_FALSE(props->IsFlowSource());
    EXPECT_FALSE(props->IsConducting());
    EXPECT_FALSE(props->IsConductivityZero());
    EXPECT_EQ(props->GetMaxTableSize(), 1);
    EXPECT_FALSE(props->HasPropertiesDialog());
    EXPECT_EQ(props->GetDescription(), "Unknown");
    EXPECT_FALSE(props->IsObjFuncSupported(7));
    // 4.0 is a marker: a refused parameter must leave the caller's variable alone. The three 9.0
    // sizes below serve the same purpose.
    double value = 4.0;
    EXPECT_FALSE(props->IsParamSupported(7));
    EXPECT_FALSE(props->GetParamValue(7, value));
    EXPECT_FALSE(props->SetParamValue(7, 1.0));
    EXPECT_EQ(value, 4.0);
    double x = 9.0, y = 9.0, z = 9.0;
    EXPECT_FALSE(props->GetMinimumSize(x, y, z));
    EXPECT_EQ(x, 9.0);

    // Starts at 1 so that the reset to 0 can be seen; the output is written even though the dialog
    // is refused.
    int distribute = 1;
    EXPECT_FALSE(props->EditPropertiesDialogAt(nullptr, nullptr, nullptr, distribute));
    EXPECT_EQ(distribute, 0);
    EXPECT_EQ(props->CreatePropertiesDialog(nullptr, nullptr, nullptr), nullptr);

    // A piece shares the set itself.
    ObjRefHolder<CModelProps> piece;
    // False does not mean that the piece is empty: it now holds the same set, hence the count of
    // 2. Changing the set through the piece would change the original as well.
    EXPECT_FALSE(props->CloneTransformed(nullptr, CTransform(), 0.5, piece));
    EXPECT_EQ(piece.Get(), props.Get());
    EXPECT_EQ(props->GetRefCount(), 2);

    const ObjRefHolder<CModelProps> clone(props->Clone());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CModelProps));
    // A clone is an object in its own right with its own id, in contrast to the shared piece
    // above.
    EXPECT_NE(clone->GetObjectId(), props->GetObjectId());
    const CModelProps copy(*props);
    EXPECT_EQ(copy.GetPropsFlags(), 0) << "the flags are not copied";
}

TEST(CModelPropsTest, Equality)
{
    // Each variant below differs from make(3) in one value, so a failing case names the comparison
    // that was missed.
    const auto make = [](int code) { return CTestProps(code); };
    CTestProps density = make(3);
    density.m_density = 1001.0;
    CTestProps emissivity = make(3);
    emissivity.m_emissivity[1] = 0.95;
    CTestProps conductivity = make(3);
    // Goes from 3.0 to 3.5 at index 2. The conductivity accessor shows only index 0, so the
    // difference can be found only through parameter 12.
    conductivity.m_conductivity[2] = 3.5;
    CTestProps power = make(3);
    power.m_power.SetValue(6.0);

    const struct
    {
        const char* name;
        CTestProps a;
        CTestProps b;
        bool equal;
    } cases[] = {
        {"same values", make(3), make(3), true},
        {"other kind, no accessors", CTestProps(3, false), CTestProps(4, false), false},
        {"same kind, no accessors", CTestProps(12, false), CTestProps(12, false), true},
        {"density", make(3), density, false},
        {"plus-side emissivity", make(3), emissivity, false},
        {"third conductivity", make(3), conductivity, false},
        {"heat power", make(3), power, false},
        {"other side offers nothing", make(3), CTestProps(3, false), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
    }

    CTestProps self = make(3);
    EXPECT_TRUE(self.IsEqual(self));
    // The same object was equal to itself a line earlier. IsEqual must therefore compare the
    // values and not return early when both sides are one object, or a NaN would pass as equal.
    self.m_density = kNaN;
    EXPECT_FALSE(self.IsEqual(self)) << "a NaN is never equal";
}

TEST(CModelPropsTest, SolarInterception)
{
    // A marker value: none of the calls below may change it, including the one that answers true.
    double transmittance = 0.42;
    EXPECT_FALSE(PropsInterceptsRadiation(nullptr, transmittance));
    // The cast gives the temporary a name-like reference whose address can be taken; the set lives
    // until the end of the whole statement, long enough for the call. This set and the next differ
    // only in type code, so the code decides the answer.
    EXPECT_TRUE(PropsInterceptsRadiation(&static_cast<const CModelProps&>(CTestProps(PROPS_PLT)),
                                         transmittance));
    EXPECT_FALSE(PropsInterceptsRadiation(&static_cast<const CModelProps&>(CTestProps(PROPS_EOP)),
                                          transmittance));
    const CProps_HS3 heatSource;
    EXPECT_FALSE(PropsInterceptsRadiation(&heatSource, transmittance));
    const CModelProps none;
    EXPECT_FALSE(PropsInterceptsRadiation(&none, transmittance));
    EXPECT_EQ(transmittance, 0.42) << "only a vent writes it";
}

TEST(CModelPropsTest, KindQuestionsOfASet)
{
    const CProps_HS3 hs3;
    const CProps_HS2 hs2;
    // The base set has code -1 and so no kind. The questions must then answer false or an empty
    // string, never a null keyword, which callers could not compare as text.
    const CModelProps none;
    EXPECT_TRUE(IsApproximatedKind(hs3));
    EXPECT_TRUE(IsCellRangeKind(hs2));
    EXPECT_STREQ(GetSolverKeyword(hs3), "HSRC");
    EXPECT_FALSE(IsApproximatedKind(none));
    EXPECT_FALSE(IsCellRangeKind(none));
    EXPECT_STREQ(GetSolverKeyword(none), "");
    // The class is the same test class as elsewhere, so the empty keyword follows from the code
    // PROPS_CUT.
    EXPECT_STREQ(GetSolverKeyword(CTestProps(PROPS_CUT)), "");
    // These three ask what the set offers through its accessors: the heat source answers for heat
    // power but has no emissivity.
    EXPECT_TRUE(HasHeatPowerProp(hs3));
    EXPECT_FALSE(HasEmissivityProp(hs3));
    EXPECT_FALSE(HasThicknessProp(hs2));
}
} // namespace
