// CProps_HSx with CProps_HS2 and CProps_HS3: the power in use in steady and transient
// documents, the power parameter, plain powers and powers made from dependent values, copies
// and scaled copies for solver pieces, equality, the archive forms of every schema (hand-built
// bytes) and their errors, report rows and the property dialogs.
#include "model/props/CProps_HSx.h"

#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CGroupObj.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FakePropsDialogs.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/PropsArchiveBytes.h"
#include "tests/model/RecordingReportWriter.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace props_bytes;
using func_points::MakeFunc;
using func_points::Points;
using func_points::PointsOf;
using func_points::TPoint;

// The three situations a heat source can meet when it asks for the active document: none at all,
// one with a steady run, or one with a transient run.
enum class ERun
{
    NoDocument,
    Steady,
    Transient,
};

class CProps_HSxTest : public ::testing::Test
{
protected:
    // Sets both halves of the state together: the flag on the fake document and whether the source
    // hands that document out. Call it before the code under test, since the power in use and
    // SetParamDependent depend on the run at the time of the call.
    void SetRun(ERun run)
    {
        m_document.m_bTransient = run == ERun::Transient;
        m_source.m_pDocument = run == ERun::NoDocument ? nullptr : &m_document;
    }

    /// A heat source with a time table (0 s, 4 W), (10 s, 8 W) behind 6 W and a temperature
    /// table (300 K, 1 W), (400 K, 2 W) behind 1.5 W, in the given mode.
    static CProps_HS3 MakeTabulated(int mode)
    {
        // The constants and the table maxima all differ (6 and 8 for time, 1.5 and 2 for
        // temperature), so one number is enough to tell which power a test has reached. The holder
        // returned by MakeFunc is a temporary that dies at the end of its statement, so each power
        // has to keep the table alive by itself.
        CProps_HS3 hs;
        hs.GetTimePower().SetValue(6.0);
        hs.GetTimePower().SetDependenceFunc(MakeFunc({{0, 4}, {10, 8}}).Get());
        hs.GetTemperaturePower().SetValue(1.5);
        hs.GetTemperaturePower().SetDependenceFunc(MakeFunc({{300, 1}, {400, 2}}).Get());
        hs.SetMode(mode);
        return hs;
    }

    // Declaration order matters: the registration is built from m_source, so it must come after
    // it. Members are destroyed in reverse, which ends the registration before the source it
    // refers to goes away.
    CFakeModelDocument m_document;
    CFakeDocumentSource m_source;
    TScopedRegistration<IActiveDocumentSource> m_registration{m_source};
};

TEST_F(CProps_HSxTest, Defaults)
{
    // The one constructor argument goes into both powers, so 12 W is in force whichever of them is
    // asked, and neither starts with a table.
    CProps_HS2 hs(12.0);
    EXPECT_EQ(hs.GetMode(), HEAT_SOURCE_CONSTANT);
    EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), 12.0);
    EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), 12.0);
    EXPECT_FALSE(hs.GetTemperaturePower().IsDependent());
    EXPECT_EQ(hs.GetTypeCode(), PROPS_HS2);
    EXPECT_EQ(CProps_HS3().GetTypeCode(), PROPS_HS3);
    // The plain class is not one of the creatable kinds and answers -1; HS2 and HS3 supply their
    // own codes.
    EXPECT_EQ(CProps_HSx().GetTypeCode(), -1);

    // Moves values of every sort away from the defaults (mode, tables, Joule data and a bound
    // probe), so the reset below has something to undo in each group.
    CProps_HS3 changed = MakeTabulated(HEAT_SOURCE_JOULE);
    changed.SetCurrent(3.0);
    changed.SetCurrentDirection(2);
    changed.SetResistivity(1.0);
    changed.SetTemperatureHigh(500.0);
    changed.GetTemperaturePower().SetBoundNode(0, new CGroupObj);
    changed.SetDefaults(nullptr);
    EXPECT_TRUE(changed.IsEqual(CProps_HS3()));
    // Equality with a fresh object can't reveal a wrong default, because both sides would carry
    // it. The single values are therefore checked against literal numbers, and the probe and the
    // table are checked to be gone rather than just out of force.
    EXPECT_EQ(changed.GetTemperaturePower().GetBoundNode(0), nullptr);
    EXPECT_EQ(changed.GetTimePower().GetFunc(), nullptr);
    EXPECT_EQ(changed.GetResistivity(), 1.68e-8);
    EXPECT_EQ(changed.GetTemperatureCoefficient(), 0.003862);
    EXPECT_EQ(changed.GetReferenceTemperature(), 293.15);
    EXPECT_EQ(changed.GetTemperatureLow(), 100.0);
    EXPECT_EQ(changed.GetTemperatureHigh(), 1350.0);
    EXPECT_TRUE(changed.HasPropertiesDialog());
    EXPECT_FALSE(changed.IsConducting());
}

// The time table is in force only in time mode while the document's run is transient.
TEST_F(CProps_HSxTest, PowerInUse)
{
    // Of the six combinations, time mode with a transient run alone selects the time power. The
    // other rows change either the run or the mode, so a test of just one of the two conditions
    // would fail on some row.
    const struct
    {
        int mode;
        ERun run;
        bool timePower;
    } cases[] = {
        {HEAT_SOURCE_TIME, ERun::Transient, true},
        {HEAT_SOURCE_TIME, ERun::Steady, false},
        {HEAT_SOURCE_TIME, ERun::NoDocument, false},
        {HEAT_SOURCE_CONSTANT, ERun::Transient, false},
        {HEAT_SOURCE_TEMPERATURE, ERun::Transient, false},
        {HEAT_SOURCE_JOULE, ERun::Transient, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", run " << int(c.run));
        SetRun(c.run);
        CProps_HS3 hs = MakeTabulated(c.mode);
        // 6.0 is the constant of the time power and 1.5 that of the temperature power. The latter
        // is the fallback for every other row, Joule mode included.
        const double expected = c.timePower ? 6.0 : 1.5;
        EXPECT_EQ(hs.IsTimePowerInUse(), c.timePower);

        TObjRef<IDependentProp> power;
        ASSERT_TRUE(hs.GetHeatPowerProp(power));
        EXPECT_EQ(power->GetIndependentValue(), expected);
        // Comparing addresses shows that the property handed out is the member itself and not a
        // copy, so a caller's edits reach the heat source. The cast gives both branches a common
        // pointer type, since the two powers are of different classes.
        EXPECT_EQ(power.Get(), c.timePower ? static_cast<IDependentProp*>(&hs.GetTimePower())
                                           : &hs.GetTemperaturePower());
        TObjRef<IDependentPropConst> constPower;
        ASSERT_TRUE(static_cast<const CProps_HS3&>(hs).GetHeatPowerProp(constPower));
        // The maximum is taken from the table, not from the constant: 8 of the points 4 and 8, or
        // 2 of the points 1 and 2. It shows that the const overload picks the same power as the
        // other one.
        EXPECT_EQ(GetDependentPropMax(*constPower, false), c.timePower ? 8.0 : 2.0);
        EXPECT_EQ(HasHeatPowerProp(hs), true);

        double value = 0.0;
        // Joule mode still offers a heat power property, as checked above, but refuses the power
        // parameter, so its value is left out here and covered by the next test.
        if (c.mode != HEAT_SOURCE_JOULE)
        {
            EXPECT_TRUE(hs.GetParamValue(CProps_HSx::kParamPower, value));
            EXPECT_EQ(value, expected);
        }
    }
}

TEST_F(CProps_HSxTest, PowerParameterIsNotOfferedForJouleHeating)
{
    CProps_HS3 hs = MakeTabulated(HEAT_SOURCE_JOULE);
    // -1 is a marker that no power here has, so a refused read that still wrote to its output
    // would be noticed.
    double value = -1.0;
    EXPECT_FALSE(hs.IsParamSupported(7));
    EXPECT_FALSE(hs.GetParamValue(7, value));
    EXPECT_EQ(value, -1.0);
    CDependentPropImpl dependent(3.0);
    EXPECT_FALSE(hs.GetParamDependent(7, dependent));
    EXPECT_FALSE(hs.SetParamValue(7, 10.0));
    EXPECT_FALSE(hs.SetParamDependent(7, CDependentPropImpl(9.0)));
    EXPECT_TRUE(hs.IsEqual(MakeTabulated(HEAT_SOURCE_JOULE))) << "nothing changed";

    // A source in constant mode accepts parameter 7, while the neighbours 6 and 8 and the ids 0
    // and 10 are refused, for writing as well as in the support query.
    CProps_HS3 constant;
    for (const int type : {0, 6, 8, 10})
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(constant.IsParamSupported(type));
        EXPECT_FALSE(constant.SetParamValue(type, 1.0));
        EXPECT_FALSE(constant.SetParamDependent(type, CDependentPropImpl(1.0)));
    }
    EXPECT_TRUE(constant.IsParamSupported(7));
}

TEST_F(CProps_HSxTest, SetParamValueWritesBothPowersAndKeepsTheMode)
{
    // Starts with tables in both powers. Setting 10 W replaces both constants and takes both
    // tables out of force, yet the mode remains temperature; SetPower, tested further down, goes
    // further and changes the mode too.
    CProps_HS3 hs = MakeTabulated(HEAT_SOURCE_TEMPERATURE);
    EXPECT_TRUE(hs.SetParamValue(7, 10.0));
    EXPECT_EQ(hs.GetMode(), HEAT_SOURCE_TEMPERATURE);
    // The two powers have different classes, so the cast is needed to give the list one element
    // type.
    for (const CDependentPropImpl* power :
         {&hs.GetTimePower(), static_cast<CDependentPropImpl*>(&hs.GetTemperaturePower())})
    {
        EXPECT_EQ(power->GetIndependentValue(), 10.0);
        EXPECT_FALSE(power->IsDependent());
        EXPECT_NE(power->GetFunc(), nullptr) << "the table stays stored, not in force";
    }
}

TEST_F(CProps_HSxTest, SetParamDependent)
{
    // The constant 5 and the table values 50 and 60 are far apart, so the checks can tell a copied
    // constant from a copied table.
    CDependentPropImpl tabulated(5.0);
    tabulated.SetDependenceFunc(MakeFunc({{1, 50}, {2, 60}}).Get());
    // The run picks the receiver: a transient one sends the value to the time power and selects
    // time mode, a steady one or a missing document sends it to the temperature power and selects
    // temperature mode. The second row shows that the mode follows the run even when the value has
    // no table.
    const struct
    {
        const char* name;
        ERun run;
        CDependentPropImpl value;
        int mode;
        bool timeDependent;
        bool temperatureDependent;
    } cases[] = {
        {"steady, table", ERun::Steady, tabulated, HEAT_SOURCE_TEMPERATURE, false, true},
        {"steady, constant", ERun::Steady, CDependentPropImpl(5.0), HEAT_SOURCE_TEMPERATURE, false,
         false},
        {"no document, table", ERun::NoDocument, tabulated, HEAT_SOURCE_TEMPERATURE, false, true},
        {"transient, table", ERun::Transient, tabulated, HEAT_SOURCE_TIME, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The run has to be set before the call, because it decides which power is written. It
        // also has to stay the same afterwards, because GetPowerInUse consults it again.
        SetRun(c.run);
        CProps_HS2 hs;
        ASSERT_TRUE(hs.SetParamDependent(7, c.value));
        EXPECT_EQ(hs.GetMode(), c.mode);
        EXPECT_EQ(hs.GetTimePower().IsDependent(), c.timeDependent);
        EXPECT_EQ(hs.GetTemperaturePower().IsDependent(), c.temperatureDependent);
        EXPECT_EQ(hs.GetPowerInUse().GetIndependentValue(), 5.0);
        if (c.value.IsDependent())
        {
            // The points must match while the table objects differ: the heat source holds its own
            // copy, so a later edit of the caller's table can't change the stored power.
            EXPECT_EQ(PointsOf(hs.GetPowerInUse().GetFunc()), (Points{{1, 50}, {2, 60}}));
            EXPECT_NE(hs.GetPowerInUse().GetFunc(), c.value.GetFunc()) << "not shared";
        }

        CDependentPropImpl out;
        ASSERT_TRUE(hs.GetParamDependent(7, out));
        EXPECT_TRUE(out.IsEqual(hs.GetPowerInUse()));
        // A constant has no table, and two null pointers would be equal, so the check for separate
        // tables makes sense only when there is one.
        if (out.GetFunc())
        {
            EXPECT_NE(out.GetFunc(), hs.GetPowerInUse().GetFunc()) << "a copy";
        }
    }
}

TEST_F(CProps_HSxTest, SetPowerMakesItConstant)
{
    // Begins in time mode with two tables. Afterwards the mode is constant and both powers hold 25
    // without dependence, so the result is the same in steady and transient runs.
    CProps_HS3 hs = MakeTabulated(HEAT_SOURCE_TIME);
    hs.SetPower(25.0);
    EXPECT_EQ(hs.GetMode(), HEAT_SOURCE_CONSTANT);
    EXPECT_FALSE(hs.GetTimePower().IsDependent());
    EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), 25.0);
    EXPECT_FALSE(hs.GetTemperaturePower().IsDependent());
    EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), 25.0);
}

TEST_F(CProps_HSxTest, MadeFromDependentValues)
{
    // The class of the source value decides how it is read: a plain dependent value counts as a
    // table over time, while one that can be bound to probes counts as a table over temperature.
    // Without a table in force the mode becomes constant in either case.
    CDependentPropImpl timeTable(3.0);
    timeTable.SetDependenceFunc(MakeFunc({{0, 1}, {5, 2}}).Get());
    const ObjRefHolder<CGroupObj> probe(new CGroupObj);
    CDependentPropObjImpl bound(3.0);
    bound.SetDependenceFunc(MakeFunc({{300, 1}}).Get());
    bound.SetBoundNode(0, probe.Get());
    bound.SetConstC(280.0);
    bound.SetArgumentMode(1);
    CDependentPropObjImpl boundConstant(3.0);
    boundConstant.SetBoundNode(0, probe.Get());

    // All rows use the factor 2. The time constant becomes 3 * 2 = 6 throughout, and the time
    // table (0, 1), (5, 2) becomes (0, 2), (5, 4): the powers are scaled and the times are not.
    // The last row has no table, so its mode is constant, but its probe is still copied.
    const struct
    {
        const char* name;
        const IDependentPropConst* source;
        int mode;
        double timeConstant;
        Points timePoints;
        bool temperatureDependent;
        bool boundCopied;
    } cases[] = {
        {"time table", &timeTable, HEAT_SOURCE_TIME, 6.0, {{0, 2}, {5, 4}}, false, false},
        {"constant", new CDependentPropImpl(3.0), HEAT_SOURCE_CONSTANT, 6.0, {}, false, false},
        {"bound table", &bound, HEAT_SOURCE_TEMPERATURE, 6.0, {}, true, true},
        {"bound constant", &boundConstant, HEAT_SOURCE_CONSTANT, 6.0, {}, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_HS2 hs(*c.source, 2.0);
        EXPECT_EQ(hs.GetMode(), c.mode);
        EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), c.timeConstant);
        EXPECT_EQ(PointsOf(hs.GetTimePower().GetFunc()), c.timePoints);
        EXPECT_EQ(hs.GetTemperaturePower().IsDependent(), c.temperatureDependent);
        if (c.boundCopied)
        {
            // The bound value is copied unscaled, with its probes.
            EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), 3.0);
            EXPECT_EQ(hs.GetTemperaturePower().GetBoundNode(0), probe.Get());
        }
        else
        {
            // A source that can't be bound fills the temperature power with the scaled constant, 3
            // * 2 = 6, and leaves it without a probe.
            EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), 6.0);
            EXPECT_EQ(hs.GetTemperaturePower().GetBoundNode(0), nullptr);
        }
        EXPECT_EQ(hs.GetCurrent(), 0.0);
        EXPECT_EQ(hs.GetResistivity(), CProps_HSx::kDefaultResistivity);
    }
    // Row 1 is the one whose source was created with new; the others point to local variables. The
    // index must follow that row if the table is reordered, or a local object would be deleted.
    delete cases[1].source;

    // The source is the object's own time power, so its values must be read before that power is
    // overwritten. With the factor 0.5 the table (0, 4), (10, 8) becomes (0, 2), (10, 4), and the
    // temperature power gets 6 * 0.5 = 3.
    CProps_HS3 self = MakeTabulated(HEAT_SOURCE_JOULE);
    self.InitFromDependentProp(self.GetTimePower(), 0.5);
    EXPECT_EQ(self.GetMode(), HEAT_SOURCE_TIME);
    EXPECT_EQ(PointsOf(self.GetTimePower().GetFunc()), (Points{{0, 2}, {10, 4}}));
    EXPECT_EQ(self.GetTemperaturePower().GetIndependentValue(), 3.0);
}

TEST_F(CProps_HSxTest, ScaledCopiesForSolverPieces)
{
    const ObjRefHolder<CGroupObj> probe(new CGroupObj);
    // A quarter turns 6 W into 1.5 W and the points 4 and 8 into 1 and 2, with the times
    // unchanged. A fraction of zero leaves no table at all, just a constant of 0 that is not
    // dependent, though the mode stays at time.
    const struct
    {
        const char* name;
        double fraction;
        double timeConstant;
        Points timePoints;
        bool timeDependent;
    } cases[] = {
        {"quarter", 0.25, 1.5, {{0, 1}, {10, 2}}, true},
        {"nothing", 0.0, 0.0, {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_HS3 hs = MakeTabulated(HEAT_SOURCE_TIME);
        // The probe is bound so that the clone can be checked to refer to the same node: scaling a
        // piece changes its power, not the place where the temperature is taken.
        hs.GetTemperaturePower().SetBoundNode(0, probe.Get());
        ObjRefHolder<CModelProps> piece;
        ASSERT_TRUE(hs.CloneTransformed(nullptr, CTransform(), c.fraction, piece));
        const auto* clone = DynamicDowncast<CProps_HS3>(piece.Get());
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone, &hs);
        // A count of one means the holder passed in is the sole owner of the new piece; a higher
        // one would keep the piece alive after its holder is gone.
        EXPECT_EQ(clone->GetRefCount(), 1);
        EXPECT_EQ(clone->GetTimePower().GetIndependentValue(), c.timeConstant);
        EXPECT_EQ(clone->GetTimePower().IsDependent(), c.timeDependent);
        EXPECT_EQ(PointsOf(clone->GetTimePower().GetFunc()), c.timePoints);
        EXPECT_EQ(clone->GetTemperaturePower().GetIndependentValue(), 1.5 * c.fraction);
        EXPECT_EQ(clone->GetTemperaturePower().GetBoundNode(0), probe.Get());
        EXPECT_EQ(clone->GetMode(), HEAT_SOURCE_TIME);
        EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), 6.0) << "the source is unchanged";
    }
}

TEST_F(CProps_HSxTest, CopiesKeepTheClass)
{
    // SetPower and the constructor argument give both sources the same 4 W, so the half share
    // below is 2 W for either class.
    CProps_HS2 hs2;
    hs2.SetPower(4.0);
    CProps_HSx plain(4.0);
    for (CProps_HSx* source : {static_cast<CProps_HSx*>(&hs2), &plain})
    {
        SCOPED_TRACE(source->GetRuntimeClass()->m_lpszClassName);
        const ObjRefHolder<CModelProps> clone(source->Clone());
        EXPECT_EQ(clone->GetRuntimeClass(), source->GetRuntimeClass());
        EXPECT_TRUE(clone->IsEqual(*source));
        // Equal values don't make the same object: a clone gets an id of its own.
        EXPECT_NE(clone->GetObjectId(), source->GetObjectId());

        // A plain heat source, as older files may hold one, also gives pieces their share.
        ObjRefHolder<CModelProps> piece;
        ASSERT_TRUE(source->CloneTransformed(nullptr, CTransform(), 0.5, piece));
        EXPECT_EQ(piece->GetRuntimeClass(), source->GetRuntimeClass());
        EXPECT_EQ(static_cast<CProps_HSx*>(piece.Get())->GetPowerInUse().GetIndependentValue(),
                  2.0);
    }

    CProps_HS2 target;
    // Copying from the other kind is allowed, because both share the heat source's values. The
    // target takes over the mode and tables but remains an HS2. The source is a temporary that is
    // gone after this statement, so the points read next show that the target's table survives it.
    target.CopyFrom(MakeTabulated(HEAT_SOURCE_TEMPERATURE));
    EXPECT_EQ(target.GetMode(), HEAT_SOURCE_TEMPERATURE);
    EXPECT_EQ(PointsOf(target.GetTimePower().GetFunc()), (Points{{0, 4}, {10, 8}}));
    EXPECT_EQ(target.GetTypeCode(), PROPS_HS2);
    target.CopyFrom(CModelProps());
    EXPECT_EQ(target.GetMode(), HEAT_SOURCE_TEMPERATURE) << "another class copies nothing";
}

TEST_F(CProps_HSxTest, Equality)
{
    using Change = void (*)(CProps_HS3&);
    // Each change touches a single value and moves it away from what MakeTabulated or the defaults
    // give, so a value forgotten in the comparison fails under its own name. The lambdas capture
    // nothing, which lets them convert to the plain function pointer type.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"mode", [](CProps_HS3& hs) { hs.SetMode(HEAT_SOURCE_JOULE); }},
        {"time power", [](CProps_HS3& hs) { hs.GetTimePower().SetValue(6.5); }},
        {"temperature power constC", [](CProps_HS3& hs) { hs.GetTemperaturePower().SetConstC(1); }},
        {"current", [](CProps_HS3& hs) { hs.SetCurrent(0.1); }},
        {"current direction", [](CProps_HS3& hs) { hs.SetCurrentDirection(1); }},
        {"resistivity", [](CProps_HS3& hs) { hs.SetResistivity(2e-8); }},
        {"coefficient", [](CProps_HS3& hs) { hs.SetTemperatureCoefficient(0.004); }},
        {"reference temperature", [](CProps_HS3& hs) { hs.SetReferenceTemperature(300); }},
        {"lowest temperature", [](CProps_HS3& hs) { hs.SetTemperatureLow(50); }},
        {"highest temperature", [](CProps_HS3& hs) { hs.SetTemperatureHigh(1000); }},
    };
    const CProps_HS3 reference = MakeTabulated(HEAT_SOURCE_TEMPERATURE);
    // The two objects are built separately and have separate tables, so they are equal only if
    // tables are compared by their points and not by address.
    EXPECT_TRUE(reference.IsEqual(MakeTabulated(HEAT_SOURCE_TEMPERATURE)));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_HS3 changed = MakeTabulated(HEAT_SOURCE_TEMPERATURE);
        c.change(changed);
        // Both directions are checked, since a comparison that worked from one side's values alone
        // could give different answers.
        EXPECT_FALSE(reference.IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(reference));
    }
    EXPECT_FALSE(CProps_HS3().IsEqual(CProps_HS2())) << "another kind";
    EXPECT_FALSE(CProps_HSx().IsEqual(CModelProps()));
    EXPECT_FALSE(CModelProps().IsEqual(CProps_HSx())) << "a value offered by one set only differs";
}

TEST_F(CProps_HSxTest, MaxTableSize)
{
    // Without tables the size is 1, not 0.
    EXPECT_EQ(CProps_HS3().GetMaxTableSize(), 1);
    CProps_HS3 hs = MakeTabulated(HEAT_SOURCE_TIME);
    // The size is the larger of the two tables in force: 2 time points against 3 temperature
    // points gives 3. The mode plays no part, as the temperature table counts although the source
    // is in time mode. Once that power is no longer dependent, its stored table is ignored and the
    // answer falls to 2.
    hs.GetTemperaturePower().SetDependenceFunc(MakeFunc({{1, 1}, {2, 2}, {3, 3}}).Get());
    EXPECT_EQ(hs.GetMaxTableSize(), 3);
    hs.GetTemperaturePower().SetDependent(false);
    EXPECT_EQ(hs.GetMaxTableSize(), 2);
}

// The newest form of a volume heat source stored as an object.
Bytes NewestHs3Bytes()
{
    // The tags run from the outermost class to the base, before any value. OldClass(5) refers back
    // to the CPieceLinearFunc tag instead of repeating its name, and its number depends on what
    // precedes it: HS3 is 1, its object 2, CProps_HSx 3, CModelProps 4 and the table class 5.
    // Adding or removing a tag ahead of it means changing that number.
    return Cat({NewClass("CProps_HS3", 1), NewClass("CProps_HSx", 5), NewClass("CModelProps", 0),
                // time power: dependent, 6 W, table
                Byte(1), Dbl(6.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 4}, {10, 8}}),
                // temperature power: version 2, dependent, 1.5 W, table, no probes
                Byte(2), Byte(1), Dbl(1.5), OldClass(5), PointBytes({{300, 1}, {400, 2}}), Null(),
                Null(), Dbl(0.0), Int(0),
                // current, direction, the Joule doubles, mode
                Dbl(2.5), Int(1), Dbl(1.68e-8), Dbl(0.003862), Dbl(293.15), Dbl(100.0), Dbl(1350.0),
                Int(HEAT_SOURCE_TIME)});
}

TEST_F(CProps_HSxTest, ArchiveBytesOfTheNewestForm)
{
    // The current and direction get values other than their defaults, so their place in the byte
    // sequence is really tested.
    CProps_HS3 hs = MakeTabulated(HEAT_SOURCE_TIME);
    hs.SetCurrent(2.5);
    hs.SetCurrentDirection(1);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&hs); }), NewestHs3Bytes());

    // The holder is of the shared base type, yet the object read must be an HS3, since the stored
    // tag decides the class. The same bytes serve for writing and reading, so an error made
    // equally in both directions can't cancel out.
    ObjRefHolder<CProps_HSx> read;
    Load(NewestHs3Bytes(), [&](CArchive& ar) { ReadHeatSourceProps(ar, read); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CProps_HS3));
    EXPECT_TRUE(read->IsEqual(hs));
    EXPECT_EQ(read->GetRefCount(), 1);
}

// What a heat source should hold after loading. The fields follow the order of the initialisers in
// the case tables, so a new field has to be added to every row in the same place.
struct THeatSourceExpectation
{
    double timeConstant;
    bool timeDependent;
    double temperatureConstant;
    bool temperatureDependent;
    int mode;
    double current;
    int currentDirection;
    double resistivity;
};

void ExpectHeatSource(const CProps_HSx& hs, const THeatSourceExpectation& e)
{
    EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), e.timeConstant);
    EXPECT_EQ(hs.GetTimePower().IsDependent(), e.timeDependent);
    EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), e.temperatureConstant);
    EXPECT_EQ(hs.GetTemperaturePower().IsDependent(), e.temperatureDependent);
    EXPECT_EQ(hs.GetMode(), e.mode);
    EXPECT_EQ(hs.GetCurrent(), e.current);
    EXPECT_EQ(hs.GetCurrentDirection(), e.currentDirection);
    EXPECT_EQ(hs.GetResistivity(), e.resistivity);
    // Compared with a literal because the stored Joule blocks and the default both have 1350; a
    // case with another limit would need a field of its own.
    EXPECT_EQ(hs.GetTemperatureHigh(), 1350.0);
}

// Every older form of a plain heat source, and the mode each one settles on.
TEST_F(CProps_HSxTest, OlderForms)
{
    // A dependent time power of 7 W. Being the first to use the table class, it has to write that
    // class's tag in full.
    const Bytes timePower =
        Cat({Byte(1), Dbl(7.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 1}, {10, 2}})});
    // Both forms begin with version 2 and the constant 3, which differs from the time power's 7 so
    // that the two can't be confused. The dependent form names its table class by number 4, one
    // less than in the HS3 bytes, because there is no wrapper tag here. It is therefore valid only
    // after timePower.
    const auto tempPower = [](bool dependent)
    {
        return dependent
                   ? Cat({Byte(2), Byte(1), Dbl(3.0), OldClass(4), PointBytes({{300, 9}}), Null(),
                          Null(), Dbl(0.0), Int(0)})
                   : Cat({Byte(2), Byte(0), Dbl(3.0), Null(), Null(), Null(), Dbl(0.0), Int(0)});
    };
    // Current, direction, resistivity, coefficient, reference temperature, then the lowest and
    // highest temperature. The first three differ from the defaults, so the expectations show
    // whether the block was read or skipped.
    const Bytes joule =
        Cat({Dbl(4.0), Int(2), Dbl(2e-8), Dbl(0.004), Dbl(300.0), Dbl(100.0), Dbl(1350.0)});
    const Bytes head = Cat({NewClass("CModelProps", 0)});
    // Puts the class tag with the wanted schema and the base's tag in front of the given parts,
    // which are appended in order. Schema 0 has no base tag and so doesn't go through this helper.
    const auto tagged = [&](std::uint16_t schema, std::initializer_list<Bytes> rest)
    {
        Bytes bytes = Cat({NewClass("CProps_HSx", schema), head});
        for (const Bytes& part : rest)
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    constexpr double kDefaultRes = CProps_HSx::kDefaultResistivity;

    // Schemas 0 and 1 have no temperature power, so it takes the constant 7, and the mode is
    // constant even with a time table. Schema 2 picks temperature mode if that power has a table.
    // Schema 3 adds a byte that selects time mode when set and otherwise falls back to the rule of
    // schema 2. Schema 4 adds an integer for Joule heating, which beats the time byte, and the
    // Joule block. Schema 5 drops both flags and stores the mode after that block.
    const struct
    {
        const char* name;
        Bytes bytes;
        THeatSourceExpectation expected;
    } cases[] = {
        {"schema 0: one double",
         Cat({NewClass("CProps_HSx", 0), Dbl(7.0)}),
         {7.0, false, 7.0, false, HEAT_SOURCE_CONSTANT, 0.0, 0, kDefaultRes}},
        {"schema 1: time power only",
         tagged(1, {timePower}),
         {7.0, true, 7.0, false, HEAT_SOURCE_CONSTANT, 0.0, 0, kDefaultRes}},
        {"schema 2: temperature table",
         tagged(2, {timePower, tempPower(true)}),
         {7.0, true, 3.0, true, HEAT_SOURCE_TEMPERATURE, 0.0, 0, kDefaultRes}},
        {"schema 2: no temperature table",
         tagged(2, {timePower, tempPower(false)}),
         {7.0, true, 3.0, false, HEAT_SOURCE_CONSTANT, 0.0, 0, kDefaultRes}},
        {"schema 3: time flag",
         tagged(3, {timePower, tempPower(true), Byte(1)}),
         {7.0, true, 3.0, true, HEAT_SOURCE_TIME, 0.0, 0, kDefaultRes}},
        {"schema 3: no time flag",
         tagged(3, {timePower, tempPower(true), Byte(0)}),
         {7.0, true, 3.0, true, HEAT_SOURCE_TEMPERATURE, 0.0, 0, kDefaultRes}},
        {"schema 4: Joule flag wins",
         tagged(4, {timePower, tempPower(true), Byte(1), Int(1), joule}),
         {7.0, true, 3.0, true, HEAT_SOURCE_JOULE, 4.0, 2, 2e-8}},
        {"schema 4: time flag",
         tagged(4, {timePower, tempPower(false), Byte(1), Int(0), joule}),
         {7.0, true, 3.0, false, HEAT_SOURCE_TIME, 4.0, 2, 2e-8}},
        {"schema 4: no flags",
         tagged(4, {timePower, tempPower(false), Byte(0), Int(0), joule}),
         {7.0, true, 3.0, false, HEAT_SOURCE_CONSTANT, 4.0, 2, 2e-8}},
        {"schema 5: stored mode",
         tagged(5, {timePower, tempPower(true), joule, Int(HEAT_SOURCE_JOULE)}),
         {7.0, true, 3.0, true, HEAT_SOURCE_JOULE, 4.0, 2, 2e-8}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CProps_HSx> read;
        Load(c.bytes, [&](CArchive& ar) { ReadHeatSourceProps(ar, read); });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CProps_HSx));
        ExpectHeatSource(*read, c.expected);
    }
}

TEST_F(CProps_HSxTest, KindWrapperForms)
{
    // A wrapper at schema 0 is followed directly by one double, which fills both powers. At schema
    // 1 it contains a tagged heat source whose schema is independent of its own: here the inner
    // one is at 1, so the single stored power of 8 W also supplies the temperature constant.
    const struct
    {
        const char* name;
        Bytes bytes;
        const CRuntimeClass* cls;
        THeatSourceExpectation expected;
    } cases[] = {
        {"HS2 schema 0",
         Cat({NewClass("CProps_HS2", 0), Dbl(3.0)}),
         RUNTIME_CLASS(CProps_HS2),
         {3.0, false, 3.0, false, HEAT_SOURCE_CONSTANT, 0.0, 0, CProps_HSx::kDefaultResistivity}},
        {"HS3 schema 1 over heat source schema 1",
         Cat({NewClass("CProps_HS3", 1), NewClass("CProps_HSx", 1), NewClass("CModelProps", 0),
              Byte(0), Dbl(8.0), Null()}),
         RUNTIME_CLASS(CProps_HS3),
         {8.0, false, 8.0, false, HEAT_SOURCE_CONSTANT, 0.0, 0, CProps_HSx::kDefaultResistivity}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CProps_HSx> read;
        Load(c.bytes, [&](CArchive& ar) { ReadHeatSourceProps(ar, read); });
        ASSERT_TRUE(read);
        // The outermost tag decides the class, whatever form the data inside it has.
        EXPECT_EQ(read->GetRuntimeClass(), c.cls);
        ExpectHeatSource(*read, c.expected);
    }
}

TEST_F(CProps_HSxTest, DamagedOrNewerArchives)
{
    // A complete schema 5 body with two constant powers of 1 W, no tables or probes, and zeros for
    // the rest. As the body itself is well formed, the failures below come from the tags in front
    // of it.
    const Bytes constantBody = Cat({Byte(0), Dbl(1.0), Null(), Byte(2), Byte(0), Dbl(1.0), Null(),
                                    Null(), Null(), Dbl(0.0), Int(0), Dbl(0.0), Int(0), Dbl(0.0),
                                    Dbl(0.0), Dbl(0.0), Dbl(0.0), Dbl(0.0), Int(0)});
    // Schemas 6 and 2 are one past the newest of their classes. An HS2 must be followed directly
    // by CProps_HSx: neither the common base nor HS3, itself a heat source, is accepted in its
    // place. A lone CModelProps is readable but is no heat source. The last stream ends after the
    // time power's dependence byte, where its constant should follow.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"heat source schema 6",
         Cat({NewClass("CProps_HSx", 6), NewClass("CModelProps", 0), constantBody}),
         CArchiveException::badSchema},
        {"HS2 schema 2",
         Cat({NewClass("CProps_HS2", 2), NewClass("CProps_HSx", 5), NewClass("CModelProps", 0),
              constantBody}),
         CArchiveException::badSchema},
        {"heat source over another base",
         Cat({NewClass("CProps_HSx", 5), NewClass("CPieceLinearFunc", 0), constantBody}),
         CArchiveException::badClass},
        {"HS2 over the base instead of the heat source",
         Cat({NewClass("CProps_HS2", 1), NewClass("CModelProps", 0), constantBody}),
         CArchiveException::badClass},
        {"HS2 over another heat-source kind",
         Cat({NewClass("CProps_HS2", 1), NewClass("CProps_HS3", 1), NewClass("CProps_HSx", 5),
              NewClass("CModelProps", 0), constantBody}),
         CArchiveException::badClass},
        {"a set of no heat source", Cat({NewClass("CModelProps", 0)}), CArchiveException::badClass},
        {"cut short", Cat({NewClass("CProps_HSx", 5), NewClass("CModelProps", 0), Byte(0)}),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CProps_HSx> read;
        // A plain try block is used because the exception's cause and file name are both examined.
        // ADD_FAILURE is reached only when the load succeeds, and an exception of another type
        // leaves the loop and fails the test.
        try
        {
            Load(
                c.bytes, [&](CArchive& ar) { ReadHeatSourceProps(ar, read); }, false);
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, "props.hcc");
        }
    }
}

TEST_F(CProps_HSxTest, ReportRows)
{
    // The model: Top > Board > T1, and Top > T2; probes are named by their paths from Top.
    const auto addGroup = [](CGroupObj& parent, const char* name)
    {
        // The returned pointer is a plain one for naming and binding; the groups are reached
        // through top, which must outlive their use as probes.
        auto* group = new CGroupObj;
        group->SetName(name);
        parent.AddChild(group);
        return group;
    };
    const ObjRefHolder<CGroupObj> top(new CGroupObj);
    top->SetName("Top");
    CGroupObj* probe1 = addGroup(*addGroup(*top, "Board"), "T1");
    CGroupObj* probe2 = addGroup(*top, "T2");
    // The report needs this root to build the probe paths. Its own name is left out, so T1 under
    // Board appears as /Board/T1 and not with Top in front.
    m_document.m_pModelRoot = top.Get();

    using Calls = std::vector<std::string>;
    // The rows follow the power in force rather than the stored mode: time mode in a steady run
    // gives the same output as a constant source, with 1.5 W from the temperature power. Argument
    // mode 0 reports the second probe, while 1 puts the constant 290 in its place. Joule heating
    // reports the current and no power.
    const struct
    {
        const char* name;
        int mode;
        ERun run;
        int argumentMode;
        Calls calls;
    } cases[] = {
        {"constant",
         HEAT_SOURCE_CONSTANT,
         ERun::Transient,
         0,
         {"Property 234", "Enum 0", "Property 161", "Double 1.5"}},
        {"time, transient",
         HEAT_SOURCE_TIME,
         ERun::Transient,
         0,
         {"Property 234", "Enum 1", "Table 432", "Double 0", "Double 4", "Row", "Double 10",
          "Double 8", "Row", "EndTable"}},
        {"time, steady",
         HEAT_SOURCE_TIME,
         ERun::Steady,
         0,
         {"Property 234", "Enum 0", "Property 161", "Double 1.5"}},
        {"temperature, two probes",
         HEAT_SOURCE_TEMPERATURE,
         ERun::Steady,
         0,
         {"Property 234", "Enum 2", "Property 235", "Enum 0", "Property 237", "Text /Board/T1",
          "Property 236", "Enum 0", "Property 237", "Text /T2", "Table 436", "DiffDouble 300",
          "DiffDouble 1", "Row", "DiffDouble 400", "DiffDouble 2", "Row", "EndTable"}},
        {"temperature, probe and constant",
         HEAT_SOURCE_TEMPERATURE,
         ERun::Steady,
         1,
         {"Property 234", "Enum 2", "Property 235", "Enum 0", "Property 237", "Text /Board/T1",
          "Property 236", "Enum 1", "Property 172", "Double 290", "Table 436", "DiffDouble 300",
          "DiffDouble 1", "Row", "DiffDouble 400", "DiffDouble 2", "Row", "EndTable"}},
        {"Joule heating",
         HEAT_SOURCE_JOULE,
         ERun::Steady,
         0,
         {"Property 234", "Enum 3", "Property 247", "Double 2.5"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetRun(c.run);
        CProps_HS3 hs = MakeTabulated(c.mode);
        hs.SetCurrent(2.5);
        // Both probes and the constant are set for every case, so rows that don't mention them
        // show that they are left out on purpose by mode, not because they were missing.
        hs.GetTemperaturePower().SetBoundNode(0, probe1);
        hs.GetTemperaturePower().SetBoundNode(1, probe2);
        hs.GetTemperaturePower().SetConstC(290.0);
        hs.GetTemperaturePower().SetArgumentMode(c.argumentMode);
        CRecordingReportWriter writer;
        hs.WriteReport(writer, nullptr, nullptr, nullptr);
        EXPECT_EQ(writer.m_calls, c.calls);
        EXPECT_FALSE(writer.IsDifference()) << "the difference flag is cleared again";
    }
}

TEST_F(CProps_HSxTest, PropertyDialogs)
{
    CProps_HS2 hs;
    // Starts at 1 so that the 0 expected after the call must have been written by it.
    int distribute = 1;
    // No dialog provider is registered yet, so editing reports false and creating returns null
    // instead of failing. These two calls must stay ahead of the registration below.
    EXPECT_FALSE(hs.EditPropertiesDialog(nullptr, &m_document, nullptr)) << "headless";
    EXPECT_EQ(hs.CreatePropertiesDialog(nullptr, &m_document, nullptr), nullptr);

    CFakePropsDialogs dialogs;
    // Declared after the fake it refers to, so it is destroyed first and never outlasts it.
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    EXPECT_TRUE(hs.EditPropertiesDialogAt(nullptr, &m_document, nullptr, distribute));
    EXPECT_EQ(distribute, 0);
    // The provider must receive this very heat source and document, not copies, for edits to take
    // effect on them.
    EXPECT_EQ(dialogs.m_pProps, &hs);
    EXPECT_EQ(dialogs.m_pDocument, &m_document);
    EXPECT_FALSE(dialogs.m_bPowerPanel);
    EXPECT_EQ(hs.CreatePropertiesDialog(nullptr, &m_document, nullptr), dialogs.m_pWindow);
}
} // namespace
