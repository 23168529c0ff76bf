// CSidePropsSets: one set of each side kind; switching between kinds keeps every kind's
// values (also for a set the component was given meanwhile); copies that stay shared with the
// component's set; and the stored form with older, short and damaged counts.
#include "model/props/CSidePropsSets.h"

#include "model/props/CProps_ECY.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/PropsArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;

CProps_EWP& Wall(CModelProps* set)
{
    return *DynamicDowncast<CProps_EWP>(set);
}

CProps_EVT& Vent(CModelProps* set)
{
    return *DynamicDowncast<CProps_EVT>(set);
}

TEST(CSidePropsSets, OneSetOfEachKind)
{
    CSidePropsSets sets;
    EXPECT_FALSE(sets.IsComplete());
    EXPECT_EQ(sets.FindSideProps(PROPS_EWP), nullptr);
    sets.Init();
    ASSERT_TRUE(sets.IsComplete());
    for (int i = 0; i < CSidePropsSets::kKindCount; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(sets.GetAt(i), nullptr);
        EXPECT_EQ(sets.GetAt(i)->GetTypeCode(), CSidePropsSets::kKinds[i]);
        EXPECT_TRUE(IsEnclosureSideKind(CSidePropsSets::kKinds[i]));
        EXPECT_EQ(sets.FindSideProps(CSidePropsSets::kKinds[i]), sets.GetAt(i));
        EXPECT_EQ(sets.GetAt(i)->GetRefCount(), 1);
    }
    EXPECT_EQ(sets.GetAt(6), nullptr);
    EXPECT_EQ(sets.FindSideProps(PROPS_PPR), nullptr);
}

// A side switched from wall to vent and back keeps both sets' values.
TEST(CSidePropsSets, SwitchingKeepsEveryKindsValues)
{
    CSidePropsSets sets;
    sets.Init();
    ObjRefHolder<CModelProps> component(sets.SwitchKind(nullptr, PROPS_EWP));
    ASSERT_TRUE(component);
    Wall(component.Get()).Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_POWER;
    Wall(component.Get()).Values().m_power.SetIndependentValue(12.0);

    component.Assign(sets.SwitchKind(component.Get(), PROPS_EVT));
    ASSERT_EQ(component->GetTypeCode(), PROPS_EVT);
    Vent(component.Get()).Values().type = RESISTANCE_GRILLE;
    Vent(component.Get()).Values().slatPitch = 0.02;

    component.Assign(sets.SwitchKind(component.Get(), PROPS_EWP));
    ASSERT_EQ(component->GetTypeCode(), PROPS_EWP);
    EXPECT_EQ(Wall(component.Get()).Values().m_nHeatMode, CProps_EWP::TYPE_HEAT_POWER);
    EXPECT_EQ(Wall(component.Get()).Values().m_power.GetIndependentValue(), 12.0);
    const CProps_EVT& vent = Vent(sets.FindSideProps(PROPS_EVT));
    EXPECT_EQ(vent.Values().type, RESISTANCE_GRILLE);
    EXPECT_EQ(vent.Values().slatPitch, 0.02);

    // And once more to the vent: the same values come back.
    component.Assign(sets.SwitchKind(component.Get(), PROPS_EVT));
    EXPECT_EQ(component.Get(), &vent);

    // A code of no side kind changes nothing.
    EXPECT_EQ(sets.SwitchKind(component.Get(), PROPS_PPR), nullptr);
    EXPECT_EQ(sets.SwitchKind(component.Get(), -1), nullptr);
    EXPECT_EQ(sets.FindSideProps(PROPS_EVT), &vent);
}

// The component may have been given another set of its kind (pasted, restored by undo): the
// side keeps that one for the switch back, not its old one.
TEST(CSidePropsSets, SwitchingAdoptsTheComponentsSet)
{
    CSidePropsSets sets;
    sets.Init();
    ObjRefHolder<CModelProps> component(sets.SwitchKind(nullptr, PROPS_EWP));
    CModelProps* const original = component.Get();
    ObjRefHolder<CModelProps> pasted(original->Clone());
    Wall(pasted.Get()).Values().m_dEmissivity = 0.2;
    component = pasted;

    component.Assign(sets.SwitchKind(component.Get(), PROPS_EOP));
    component.Assign(sets.SwitchKind(component.Get(), PROPS_EWP));
    EXPECT_EQ(component.Get(), pasted.Get());
    EXPECT_EQ(Wall(component.Get()).Values().m_dEmissivity, 0.2);
    EXPECT_EQ(sets.FindSideProps(PROPS_EWP), pasted.Get());

    // A set of no side kind in the component takes nobody's place.
    ObjRefHolder<CModelProps> other(CreateModelProps(PROPS_PPR));
    EXPECT_EQ(sets.SwitchKind(other.Get(), PROPS_ESW), sets.FindSideProps(PROPS_ESW));
    EXPECT_EQ(sets.FindSideProps(PROPS_EWP), pasted.Get());
}

TEST(CSidePropsSets, CopiesShareTheComponentsSet)
{
    CSidePropsSets sets;
    sets.Init();
    ObjRefHolder<CModelProps> component(sets.SwitchKind(nullptr, PROPS_EVT));
    Vent(sets.FindSideProps(PROPS_EVT)).Values().holeDiameter = 0.004;
    Wall(sets.FindSideProps(PROPS_EWP)).Values().m_dEmissivity = 0.1;

    // The side's copy: the component was copied first, with its set.
    ObjRefHolder<CModelProps> componentCopy(component->Clone());
    CSidePropsSets copy;
    copy.CloneFrom(sets, componentCopy.Get());
    ASSERT_TRUE(copy.IsComplete());
    EXPECT_EQ(copy.FindSideProps(PROPS_EVT), componentCopy.Get());
    EXPECT_EQ(Vent(copy.FindSideProps(PROPS_EVT)).Values().holeDiameter, 0.004);
    for (int i = 0; i < CSidePropsSets::kKindCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(copy.GetAt(i), sets.GetAt(i));
        EXPECT_TRUE(copy.GetAt(i)->IsEqual(*sets.GetAt(i)));
    }
    Wall(copy.FindSideProps(PROPS_EWP)).Values().m_dEmissivity = 0.5;
    EXPECT_EQ(Wall(sets.FindSideProps(PROPS_EWP)).Values().m_dEmissivity, 0.1);
}

TEST(CSidePropsSets, StoredForm)
{
    CSidePropsSets sets;
    sets.Init();
    ObjRefHolder<CModelProps> component(sets.SwitchKind(nullptr, PROPS_EVT));
    Vent(component.Get()).Values().extraCode = 5;
    Wall(sets.FindSideProps(PROPS_EWP)).Values().m_htcTCurve.SetIndependentValue(12.0);

    // The component's set is written first (as the side's group part does), then the six.
    const Bytes bytes = Store(
        [&](CArchive& ar)
        {
            ar.WriteObject(component.Get());
            sets.Store(ar);
        });
    const Bytes ventAlone = Store([&](CArchive& ar) { ar.WriteObject(component.Get()); });
    ASSERT_GT(bytes.size(), ventAlone.size() + 4);
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(ventAlone.size()),
                    bytes.begin() + static_cast<long>(ventAlone.size()) + 4),
              Int(6));

    CSidePropsSets read;
    ObjRefHolder<CModelProps> readComponent;
    Load(bytes,
         [&](CArchive& ar)
         {
             readComponent.Assign(
                 static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
             read.Load(ar);
         });
    ASSERT_TRUE(read.IsComplete());
    EXPECT_EQ(read.FindSideProps(PROPS_EVT), readComponent.Get()) << "still one object";
    EXPECT_EQ(Vent(readComponent.Get()).Values().extraCode, 5);
    EXPECT_EQ(Wall(read.FindSideProps(PROPS_EWP)).Values().m_htcTCurve.GetIndependentValue(), 12.0);
    for (int i = 0; i < CSidePropsSets::kKindCount; ++i)
        EXPECT_TRUE(read.GetAt(i)->IsEqual(*sets.GetAt(i))) << i;
}

// Files from before the cyclic kind stored fewer sets; every set goes to its kind's place.
TEST(CSidePropsSets, ShortAndDamagedCounts)
{
    const Bytes symmetry = Cat({NewClass("CProps_ESW", 1), NewClass("CModelProps", 0)});
    CSidePropsSets sets;
    Load(Cat({Int(2), symmetry, Null()}), [&](CArchive& ar) { sets.Load(ar); });
    ASSERT_TRUE(sets.IsComplete());
    for (int i = 0; i < CSidePropsSets::kKindCount; ++i)
        EXPECT_EQ(sets.GetAt(i)->GetTypeCode(), CSidePropsSets::kKinds[i]) << i;
    EXPECT_EQ(sets.GetAt(5)->GetRuntimeClass(), RUNTIME_CLASS(CProps_ECY));

    CSidePropsSets kept;
    kept.Init();
    CModelProps* const wall = kept.FindSideProps(PROPS_EWP);
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"seven sets", Int(7), CArchiveException::genericException},
        {"negative count", Int(-1), CArchiveException::genericException},
        {"a set of no side kind", Cat({Int(1), NewClass("CProps_HS2", 0), Dbl(1.0)}),
         CArchiveException::badClass},
        {"not a property set", Cat({Int(1), NewClass("CPieceLinearFunc", 0), PointBytes({})}),
         CArchiveException::badClass},
        {"cut short", Cat({Int(2), symmetry}), CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            Load(
                c.bytes, [&](CArchive& ar) { kept.Load(ar); }, false);
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(kept.FindSideProps(PROPS_EWP), wall) << "the sets stay";
    }
}
} // namespace
