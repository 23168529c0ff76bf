// The conductivity choice and conductivity parameters that solid blocks and plates share, and
// the older form of their heat-source power with the mode each stored combination settles on.
#include "model/props/SolidPropsCommon.h"

#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using namespace props_bytes;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Covers both directions of the choice with one table. NaN components are passed over in both.
// Zeros are passed over only in the search for the smallest: {0, 3, 0} gives 1 as the smallest,
// while {0, 0, 0} has no smallest but still a largest.
TEST(SolidPropsCommonTest, SelectConductivityComponent)
{
    const struct
    {
        double k[3];
        // Index of the expected component, 0 to 2, or -1 when no component qualifies.
        int smallest;
        int largest;
    } cases[] = {
        {{1, 2, 3}, 0, 2},
        {{3, 2, 1}, 2, 0},
        {{0, 4, 4}, 2, 2}, // ties go to the later component
        {{0, 0, 0}, -1, 2},
        {{3, 7, 7}, 0, 2},
        {{5, 5, 5}, 2, 2},
        {{0, 3, 0}, 1, 1},
        {{kNaN, 2, 1}, 2, 1},
        {{kInf, 2, 3}, 1, 0},
        {{kNaN, kNaN, kNaN}, -1, -1},
        {{2, kNaN, 1}, 2, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.k[0] << ", " << c.k[1] << ", " << c.k[2]);
        EXPECT_EQ(SelectConductivityComponent(c.k, true), c.smallest);
        EXPECT_EQ(SelectConductivityComponent(c.k, false), c.largest);
    }
}

// Types 10, 11 and 12 address x, y and z. Setting x depends on the state before the call: with {1,
// 1, 1} the material counts as having one conductivity and all three follow, with {1, 2, 3} only x
// changes.
TEST(SolidPropsCommonTest, ConductivityParameters)
{
    const struct
    {
        const char* name;
        double before[3];
        int type;
        double value;
        // The return value of the setter. A refused value or type must also leave all three
        // components as they were, which the comparison with the expected components checks.
        bool accepted;
        double after[3];
    } cases[] = {
        {"x of equal components sets all", {1, 1, 1}, 10, 5, true, {5, 5, 5}},
        {"x of unequal components", {1, 2, 3}, 10, 5, true, {5, 2, 3}},
        {"y", {1, 2, 3}, 11, 0, true, {1, 0, 3}},
        {"z", {1, 2, 3}, 12, 9, true, {1, 2, 9}},
        {"negative refused", {1, 1, 1}, 10, -1, false, {1, 1, 1}},
        {"NaN refused", {1, 2, 3}, 12, kNaN, false, {1, 2, 3}},
        {"not a conductivity", {1, 2, 3}, 13, 4, false, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, since the setter writes into the array it is given.
        double k[3] = {c.before[0], c.before[1], c.before[2]};
        EXPECT_EQ(SetConductivityParam(k, c.type, c.value), c.accepted);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(k[axis], c.after[axis]) << "axis " << axis;
    }

    // With equal components only x is offered, as it stands for all three. Unequal components make
    // y and z available too.
    const double equal[3] = {1, 1, 1};
    const double unequal[3] = {1, 2, 3};
    EXPECT_TRUE(IsConductivityParamSupported(equal, 10));
    EXPECT_FALSE(IsConductivityParamSupported(equal, 11));
    EXPECT_FALSE(IsConductivityParamSupported(equal, 12));
    EXPECT_TRUE(IsConductivityParamSupported(unequal, 11));
    EXPECT_TRUE(IsConductivityParamSupported(unequal, 12));
    EXPECT_FALSE(IsConductivityParamSupported(unequal, 7));
    double value = 0.0;
    // Read whether offered or not, so that comparisons see every component.
    EXPECT_TRUE(GetConductivityParam(equal, 12, value));
    EXPECT_EQ(value, 1.0);
    EXPECT_FALSE(GetConductivityParam(unequal, 9, value));
}

TEST(SolidPropsCommonTest, LegacyHeatSourcePower)
{
    // The bytes of a heat-source power that has a table over time: a flag of 1, the constant 6.0
    // and the function object. The form without a table has a flag of 0 and a null in place of the
    // object.
    const Bytes timeTable =
        Cat({Byte(1), Dbl(6.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 4}, {10, 8}})});
    const Bytes constant = Cat({Byte(0), Dbl(6.0), Null()});
    // Bytes of the temperature power. Both variants carry the constant 2.0, which differs from the
    // 6.0 of the time power, so the checks can tell which of the two a value came from.
    const auto boundValue = [](bool table)
    {
        return table ? Cat({Byte(2), Byte(1), Dbl(2.0), NewClass("CPieceLinearFunc", 0),
                            PointBytes({{300, 1}}), Null(), Null(), Dbl(0.0), Int(0)})
                     : Cat({Byte(2), Byte(0), Dbl(2.0), Null(), Null(), Null(), Dbl(0.0), Int(0)});
    };
    const struct
    {
        const char* name;
        Bytes bytes;
        // Passed on to ReadPower: true when the archive holds a single double, with no flag and no
        // table after it.
        bool plain;
        // Whether the temperature power follows in the bytes and is read as well. Its last byte is
        // the time flag.
        bool withTemperaturePower;
        // Without a temperature power, the presence of a time table decides the mode. With one,
        // the flag decides first: 1 gives the time mode even though the time power has no table,
        // and 0 gives the temperature mode if that power has a table, otherwise the constant mode,
        // even if a time table was stored.
        int mode;
        // Without a stored temperature power this is 6.0, the constant of the time power; with one
        // it is the stored 2.0.
        double temperatureConstant;
        bool temperatureDependent;
    } cases[] = {
        {"one double", Dbl(6.0), true, false, HEAT_SOURCE_CONSTANT, 6.0, false},
        {"constant", constant, false, false, HEAT_SOURCE_CONSTANT, 6.0, false},
        {"time table", timeTable, false, false, HEAT_SOURCE_TIME, 6.0, false},
        {"time flag", Cat({constant, boundValue(true), Byte(1)}), false, true, HEAT_SOURCE_TIME,
         2.0, true},
        {"temperature table", Cat({timeTable, boundValue(true), Byte(0)}), false, true,
         HEAT_SOURCE_TEMPERATURE, 2.0, true},
        {"neither", Cat({timeTable, boundValue(false), Byte(0)}), false, true, HEAT_SOURCE_CONSTANT,
         2.0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLegacyHeatSourcePower legacy;
        Load(c.bytes,
             [&](CArchive& ar)
             {
                 // The order of the two reads follows the order of the bytes, with the temperature
                 // power behind the time power.
                 legacy.ReadPower(ar, c.plain);
                 if (c.withTemperaturePower)
                     legacy.ReadPowerVsTemperature(ar);
             });
        CProps_HS3 hs;
        // Starts in a mode that none of the cases expects, so a mode left untouched by ApplyTo
        // would show. The current is set for the opposite reason: it has to survive.
        hs.SetMode(HEAT_SOURCE_JOULE);
        hs.SetCurrent(2.0);
        legacy.ApplyTo(hs);
        EXPECT_EQ(hs.GetMode(), c.mode);
        EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), 6.0);
        EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), c.temperatureConstant);
        EXPECT_EQ(hs.GetTemperaturePower().IsDependent(), c.temperatureDependent);
        EXPECT_EQ(hs.GetCurrent(), 2.0) << "the Joule values are not part of the old form";
    }
}
TEST(SolidPropsCommonTest, EmbeddedHeatSourceReadKeepsTheOwnOneForANullAndCopiesAShared)
{
    // A null where the heat source belongs (a damaged file) must not leave the set without one.
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(nullptr);
            ar.Close();
        }
        // Storing left the file position at the end, so it has to go back before the same file is
        // read.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ObjRefHolder<CProps_HSx> heatSource(new CProps_HS3);
        // Remembers the address of the object, because a replacement of the same class with the
        // same values would pass a comparison by content.
        const CProps_HSx* own = heatSource.Get();
        ReadEmbeddedHeatSource(ar, heatSource);
        EXPECT_EQ(heatSource.Get(), own);
    }
    // The same object stored twice comes back as two heat sources.
    {
        CMemFile file;
        {
            ObjRefHolder<CProps_HSx> stored(new CProps_HS3);
            stored->SetPower(4.0);
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(stored.Get());
            // For an object it has already written, the archive stores a reference back to the
            // first one. Reading it yields the same object again, so without a copy both holders
            // would share one heat source, and a change to one set would reach the other.
            ar.WriteObject(stored.Get());
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ObjRefHolder<CProps_HSx> first(new CProps_HS3);
        ObjRefHolder<CProps_HSx> second(new CProps_HS3);
        ReadEmbeddedHeatSource(ar, first);
        ReadEmbeddedHeatSource(ar, second);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.Get(), second.Get());
        EXPECT_TRUE(first->IsEqual(*second));
        // Only this holder refers to the second heat source, so it is shared neither with the
        // first nor with anything else.
        EXPECT_EQ(second->GetRefCount(), 1);
    }
}
} // namespace

// The sets with an embedded heat source are read into objects made without one: a form that
// stores a null in its place still gives the set a default heat source of its own.
TEST(SolidPropsCommonTest, SetReadWithANullHeatSourceGetsADefaultOne)
{
    // One set with an embedded heat source, the class its default heat source must have and the
    // layout needed to cut that object out of the stored bytes.
    struct Case
    {
        const char* name;
        ObjRefHolder<CModelProps> (*make)();
        const CRuntimeClass* heatSourceClass;
        /// Bytes the form stores after its heat source.
        std::size_t trailer;
    };
    const Case cases[] = {
        {"block", [] { return ObjRefHolder<CModelProps>(new CProps_SBL); },
         RUNTIME_CLASS(CProps_HS3), 8},
        {"plate", [] { return ObjRefHolder<CModelProps>(new CProps_PLT); },
         RUNTIME_CLASS(CProps_HS2), 0},
        {"resistor", [] { return ObjRefHolder<CModelProps>(new CProps_RES); },
         RUNTIME_CLASS(CProps_HS3), 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CModelProps> stored = c.make();
        const Bytes bytes = StoreObject(stored.Get());
        // The heat source is the one object of its class in the form: cut it out, put a null.
        const Bytes tag = NewClass(c.heatSourceClass->m_lpszClassName,
                                   static_cast<std::uint16_t>(c.heatSourceClass->GetStoredSchema()));
        // Finds where the heat source begins by its class tag, the class name together with its
        // schema. Everything before this position is kept as stored.
        const auto start = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
        // Without a match the prefix would be the whole record and the null would land at its end,
        // so the test stops here.
        ASSERT_NE(start, bytes.end());
        Bytes withNull(bytes.begin(), start);
        const Bytes null = Null();
        withNull.insert(withNull.end(), null.begin(), null.end());
        // Puts back what followed the heat source: the last 8 bytes for the block and the
        // resistor, nothing for the plate.
        withNull.insert(withNull.end(), bytes.end() - static_cast<long>(c.trailer), bytes.end());

        const ObjRefHolder<CModelProps> read = LoadObject<CModelProps>(withNull);
        ASSERT_NE(read.Get(), nullptr);
        ObjRefHolder<CProps_HSx> heatSource;
        ASSERT_TRUE(read->GetHeatSourceProps(heatSource));
        ASSERT_NE(heatSource.Get(), nullptr);
        EXPECT_EQ(heatSource->GetRuntimeClass(), c.heatSourceClass);
        EXPECT_EQ(heatSource->GetRefCount(), 2) << "the set's own, and the one asked for";
        EXPECT_TRUE(read->IsEqual(*stored));
        // The stored set had an unchanged heat source, so a default one made during reading must
        // give exactly the bytes from before the cut.
        EXPECT_EQ(StoreObject(read.Get()), bytes) << "stored again with a heat source";
    }
}

