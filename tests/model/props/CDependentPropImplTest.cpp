// CDependentPropImpl: the flag follows the table, scaled copies, signs and equality, copies
// that never share a table, the archive forms (hand-built bytes, old forms, damaged files, a
// stored flag without a table), JSON, extremes, report rows and solver tables.
#include "model/props/CDependentPropImpl.h"

#include "tests/model/FuncPoints.h"
#include "tests/model/PropsArchiveBytes.h"
#include "tests/model/RecordingReportWriter.h"

#include "foundation/IPointArrayWriter.h"

#include "platform/CArchiveException.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// Compares unequal to everything, itself included. Results are therefore checked with std::isnan,
// and two values built from it are expected to be unequal.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A value with its constant and, when given points, that table in force.
CDependentPropImpl MakeValue(double constant, const Points& points = {}, bool dependent = true)
{
    CDependentPropImpl value(constant);
    // An empty list means no table at all, not a table without points. A test that needs an empty
    // table has to set it itself.
    if (!points.empty())
    {
        // Setting the table also sets the flag, so SetDependent has to come second. With dependent
        // false this leaves a table that is stored but not in force. The holder from MakeFunc ends
        // with the statement, and the value keeps the sole reference.
        value.SetDependenceFunc(MakeFunc(points).Get());
        value.SetDependent(dependent);
    }
    return value;
}

// Takes down what WriteSolverTable sends: the announced count and the points in the order they
// arrive. The index handed to WritePoint is not recorded.
class CRecordingPointWriter : public IPointArrayWriter
{
public:
    void BeginPoints(int count) override { m_count = count; }
    void WritePoint(int, double argument, double value) override
    {
        m_points.push_back({argument, value});
    }

    // Starts at -1, which no case expects, so a missing BeginPoints call shows up as a wrong
    // count.
    int m_count = -1;
    Points m_points;
};

TEST(CDependentPropImplTest, ConstructedIndependentWithoutTable)
{
    CDependentPropImpl value(4.5);
    EXPECT_FALSE(value.IsDependent());
    EXPECT_EQ(value.GetIndependentValue(), 4.5);
    // The holder is filled beforehand on purpose: a value without a table must empty it and return
    // false, not leave the caller with the old table.
    ObjRefHolder<CPieceLinearFunc> func = MakeFunc({{0, 1}});
    EXPECT_FALSE(value.GetDependenceFunc(func));
    EXPECT_FALSE(func) << "the holder's previous table is let go";
    // The value is not reference counted. Both calls answer -1, and the value's lifetime stays
    // that of the local variable.
    EXPECT_EQ(value.AddRef(), -1);
    EXPECT_EQ(value.Release(), -1);
}

// There are two ways to change the table. SetDependenceFunc turns the flag on with a table and
// leaves it alone on null, while ReplaceDependenceFunc leaves it alone with a table and turns it
// off on null. SetDependent returns whether the wanted state holds.
TEST(CDependentPropImplTest, FlagOnlyHoldsWithTable)
{
    CDependentPropImpl value(1.0);
    EXPECT_FALSE(value.SetDependent(true)) << "no table: stays independent";
    EXPECT_FALSE(value.IsDependent());
    EXPECT_TRUE(value.SetDependent(false));

    const ObjRefHolder<CPieceLinearFunc> func = MakeFunc({{1, 10}});
    value.SetDependenceFunc(func.Get());
    EXPECT_TRUE(value.IsDependent()) << "a table sets the flag";
    // One reference is the test's holder, the other the value's, so the value shares a table given
    // to it this way and does not copy it.
    EXPECT_EQ(func->GetRefCount(), 2);

    // Removing the table this way keeps the flag until SetDependent settles it.
    value.SetDependenceFunc(nullptr);
    EXPECT_EQ(value.GetFunc(), nullptr);
    // Between these two calls the flag is on while the table is null. Code that removes a table
    // with SetDependenceFunc must call SetDependent afterwards to bring the two back in line.
    EXPECT_TRUE(value.IsDependent());
    EXPECT_EQ(func->GetRefCount(), 1);
    EXPECT_FALSE(value.SetDependent(true));
    EXPECT_FALSE(value.IsDependent());

    value.ReplaceDependenceFunc(func.Get());
    EXPECT_FALSE(value.IsDependent()) << "a replaced table leaves the flag";
    EXPECT_TRUE(value.SetDependent(true));
    value.ReplaceDependenceFunc(nullptr);
    EXPECT_FALSE(value.IsDependent()) << "a removed table clears the flag at once";
    EXPECT_EQ(value.GetFunc(), nullptr);

    value.SetDependenceFunc(func.Get());
    // SetIndependentValue switches to the constant but keeps the table, so the dependence can be
    // turned on again. SetValue below changes the constant alone and leaves the flag.
    value.SetIndependentValue(3.0);
    EXPECT_FALSE(value.IsDependent());
    EXPECT_EQ(value.GetFunc(), func.Get()) << "the table stays stored";
    value.SetDependent(true);
    value.SetValue(7.0);
    EXPECT_TRUE(value.IsDependent());
    EXPECT_EQ(value.GetIndependentValue(), 7.0);
}

// A table in force makes the value non-zero for this check even when its points are all 0. A
// stored table that is not in force does not count, whatever its values.
TEST(CDependentPropImplTest, IsZeroOnlyForIndependentZero)
{
    EXPECT_TRUE(MakeValue(0.0).IsZero());
    EXPECT_FALSE(MakeValue(-0.5).IsZero());
    EXPECT_FALSE(MakeValue(0.0, {{0, 0}}).IsZero());
    EXPECT_TRUE(MakeValue(0.0, {{0, 3}}, false).IsZero());
}

// The value factor applies to the constant and the table's values, the argument factor to the
// arguments alone. Doubling turns 5 into 10 and the point (1, 10) into (1, 20); an argument factor
// of 10 turns it into (10, 10). A value factor of 0 drops the table and the flag and leaves the
// constant 0.
TEST(CDependentPropImplTest, AssignScaled)
{
    const struct
    {
        const char* name;
        CDependentPropImpl source;
        double valueFactor;
        double argumentFactor;
        bool dependent;
        double constant;
        Points points;
        bool hasTable;
    } cases[] = {
        {"doubled",
         MakeValue(5.0, {{1, 10}, {2, 20}}),
         2.0,
         1.0,
         true,
         10.0,
         {{1, 20}, {2, 40}},
         true},
        {"arguments scaled",
         MakeValue(5.0, {{1, 10}, {2, 20}}),
         1.0,
         10.0,
         true,
         5.0,
         {{10, 10}, {20, 20}},
         true},
        {"zero share", MakeValue(5.0, {{1, 10}, {2, 20}}), 0.0, 1.0, false, 0.0, {}, false},
        {"stored table not in force",
         MakeValue(5.0, {{1, 10}}, false),
         0.5,
         1.0,
         false,
         2.5,
         {{1, 5}},
         true},
        {"constant", MakeValue(5.0), 3.0, 1.0, false, 15.0, {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The target begins with a table of its own in force, so anything left over from before
        // the assignment would show in the flag, the constant or the points.
        CDependentPropImpl target = MakeValue(9.0, {{7, 7}});
        target.AssignScaled(c.source, c.valueFactor, c.argumentFactor);
        EXPECT_EQ(target.IsDependent(), c.dependent);
        EXPECT_EQ(target.GetIndependentValue(), c.constant);
        EXPECT_EQ(target.GetFunc() != nullptr, c.hasTable);
        EXPECT_EQ(PointsOf(target.GetFunc()), c.points);
        if (c.hasTable)
        {
            EXPECT_NE(target.GetFunc(), c.source.GetFunc()) << "a copy, never shared";
            // A count of 1 shows that the target alone holds its copy and that no reference was
            // left behind while copying.
            EXPECT_EQ(target.GetFunc()->GetRefCount(), 1);
        }
    }
}

TEST(CDependentPropImplTest, AssignScaledNaNFactorKeepsTableAndSelfScaling)
{
    CDependentPropImpl value = MakeValue(2.0, {{1, 4}});
    CDependentPropImpl target;
    // A NaN factor must not be taken for the zero share that drops the table, so the target stays
    // dependent and just its numbers become NaN.
    target.AssignScaled(value, kNaN, 1.0);
    EXPECT_TRUE(target.IsDependent()) << "NaN is not 0";
    EXPECT_TRUE(std::isnan(target.GetIndependentValue()));

    // Source and target are the same object here. Its table must be copied before the old one is
    // let go, or the points would be lost. The factor 3 gives 2 * 3 = 6 for the constant and 4 * 3
    // = 12 for the point.
    value.AssignScaled(value, 3.0, 1.0);
    EXPECT_EQ(value.GetIndependentValue(), 6.0);
    EXPECT_EQ(PointsOf(value.GetFunc()), (Points{{1, 12}}));
}

// With a table in force its values decide and the constant is ignored: -3 and 0 give -1 although
// the constant is 5. Zeros do not count against a sign, but mixed signs or nothing but zeros give
// 0. Without a table in force the constant decides, and NaN gives 0.
TEST(CDependentPropImplTest, ValueSign)
{
    const struct
    {
        const char* name;
        CDependentPropImpl value;
        int sign;
    } cases[] = {
        {"negative and zero", MakeValue(5.0, {{0, -3}, {1, 0}}), -1},
        {"both signs", MakeValue(5.0, {{0, -1}, {1, 2}}), 0},
        {"all zero", MakeValue(5.0, {{0, 0}, {1, 0}}), 0},
        {"zero and positive", MakeValue(-5.0, {{0, 0}, {1, 5}}), 1},
        {"one point", MakeValue(0.0, {{3, -2}}), -1},
        {"independent zero", MakeValue(0.0), 0},
        {"independent negative", MakeValue(-2.0), -1},
        {"independent positive", MakeValue(0.1), 1},
        {"independent NaN", MakeValue(kNaN), 0},
        {"stored table not in force", MakeValue(-1.0, {{0, 4}}, false), -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.GetValueSign(), c.sign);
    }
}

// The flag, the constant and the table all have to match, and a stored table counts even when it
// is not in force. Numbers are compared exactly, so a NaN makes a value differ even from its equal
// twin. Each pair is checked in both directions.
TEST(CDependentPropImplTest, Equality)
{
    const struct
    {
        const char* name;
        CDependentPropImpl a;
        CDependentPropImpl b;
        bool equal;
    } cases[] = {
        {"same constant", MakeValue(1.0), MakeValue(1.0), true},
        {"same table", MakeValue(1.0, {{1, 2}, {3, 4}}), MakeValue(1.0, {{1, 2}, {3, 4}}), true},
        {"argument differs", MakeValue(1.0, {{1, 2}, {3, 4}}), MakeValue(1.0, {{1, 2}, {3.5, 4}}),
         false},
        {"value differs", MakeValue(1.0, {{1, 2}}), MakeValue(1.0, {{1, 2.5}}), false},
        {"point count differs", MakeValue(1.0, {{1, 2}}), MakeValue(1.0, {{1, 2}, {3, 4}}), false},
        {"stored table against none", MakeValue(1.0, {{1, 2}}, false), MakeValue(1.0), false},
        {"flag differs", MakeValue(1.0, {{1, 2}}, true), MakeValue(1.0, {{1, 2}}, false), false},
        {"constant differs", MakeValue(1.0, {{1, 2}}), MakeValue(2.0, {{1, 2}}), false},
        {"NaN constant", MakeValue(kNaN), MakeValue(kNaN), false},
        {"NaN point", MakeValue(1.0, {{1, kNaN}}), MakeValue(1.0, {{1, kNaN}}), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
        EXPECT_EQ(c.b.IsEqual(c.a), c.equal);
    }
}

TEST(CDependentPropImplTest, CopiesNeverShareTheTable)
{
    CDependentPropImpl source = MakeValue(2.0, {{1, 10}});
    CDependentPropImpl assigned(8.0);
    assigned.Assign(source);
    const CDependentPropImpl constructed(source);
    CDependentPropImpl operatorCopy;
    operatorCopy = source;

    // Changes the source's table after the copies were made. A copy that shared it would now show
    // (1, 30) where (1, 10) is expected.
    source.MultiplyValues(3.0);
    for (const CDependentPropImpl* copy :
         {static_cast<const CDependentPropImpl*>(&assigned), &constructed,
          static_cast<const CDependentPropImpl*>(&operatorCopy)})
    {
        EXPECT_TRUE(copy->IsDependent());
        EXPECT_EQ(copy->GetIndependentValue(), 2.0);
        EXPECT_NE(copy->GetFunc(), source.GetFunc());
        EXPECT_EQ(copy->GetFunc()->GetRefCount(), 1) << "held by the copy alone";
        EXPECT_EQ(PointsOf(copy->GetFunc()), (Points{{1, 10}}));
    }

    // Assigning a value without a table must drop the table held until now. The self-assignment
    // after it must keep the constant.
    assigned.Assign(CDependentPropImpl(4.0));
    EXPECT_EQ(assigned.GetFunc(), nullptr);
    assigned.Assign(assigned);
    EXPECT_EQ(assigned.GetIndependentValue(), 4.0);
}

TEST(CDependentPropImplTest, MultiplyAndAddChangeValuesNotArguments)
{
    CDependentPropImpl value = MakeValue(100.0, {{1, 1000}, {2, -500}});
    // Kept to show that both operations change the table in place. Whoever else holds this table
    // sees the new numbers, which is why copies of a value need tables of their own.
    CPieceLinearFunc* const table = value.GetFunc();
    value.AddToValues(-100.0);
    EXPECT_EQ(value.GetIndependentValue(), 0.0);
    // Adding -100 turns 1000 into 900 and -500 into -600, and the factor 0.5 below then gives 450
    // and -300. The arguments 1 and 2 stay as they were.
    EXPECT_EQ(PointsOf(value.GetFunc()), (Points{{1, 900}, {2, -600}}));
    value.MultiplyValues(0.5);
    EXPECT_EQ(PointsOf(value.GetFunc()), (Points{{1, 450}, {2, -300}}));
    EXPECT_EQ(value.GetFunc(), table) << "in place";
    EXPECT_TRUE(value.IsDependent());
}

// The archive form against hand-built bytes: flag byte, constant, table object.
TEST(CDependentPropImplTest, ArchiveBytes)
{
    // The table is stored as an object with its class tag, followed by the point count and the
    // pairs. A value without a table stores a null object in its place, so the field is present
    // either way.
    const Bytes withTable =
        Cat({Byte(1), Dbl(2.5), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 1}, {10, 3}})});
    const Bytes constant = Cat({Byte(0), Dbl(-1.25), Null()});

    EXPECT_EQ(Store(
                  [](CArchive& ar) {
                      WriteDependentProp(ar, MakeValue(2.5, {{0, 1}, {10, 3}}));
                  }),
              withTable);
    EXPECT_EQ(Store([](CArchive& ar) { WriteDependentProp(ar, MakeValue(-1.25)); }), constant);

    // Starts with another constant and another table, so the check also shows that reading
    // replaces both.
    CDependentPropImpl read = MakeValue(9.0, {{5, 5}});
    Load(withTable, [&](CArchive& ar) { ReadDependentProp(ar, read); });
    EXPECT_TRUE(read.IsEqual(MakeValue(2.5, {{0, 1}, {10, 3}})));
    EXPECT_EQ(read.GetFunc()->GetRefCount(), 1);

    // Reads into the value that has just received a table: the null object must remove it and not
    // leave it in place.
    Load(constant, [&](CArchive& ar) { ReadDependentProp(ar, read); });
    EXPECT_TRUE(read.IsEqual(MakeValue(-1.25)));
    EXPECT_EQ(read.GetFunc(), nullptr);
}

// A file may say "dependent" without a table, or with an empty one; the value then stays
// independent, so that no reader of its table meets a table without points.
TEST(CDependentPropImplTest, StoredFlagWithoutTableIsClearedOnLoad)
{
    // In the points column, -1 stands for no table and 0 for a table without points. The empty
    // table stays with the value; what is cleared is the flag. A flag byte of 7 counts like 1, as
    // anything but 0 means dependent.
    const struct
    {
        const char* name;
        Bytes bytes;
        bool dependent;
        int points;
    } cases[] = {
        {"flag, null table", Cat({Byte(1), Dbl(3.0), Null()}), false, -1},
        {"flag, empty table", Cat({Byte(1), Dbl(3.0), NewClass("CPieceLinearFunc", 0), Int(0)}),
         false, 0},
        {"flag, table",
         Cat({Byte(1), Dbl(3.0), NewClass("CPieceLinearFunc", 0), PointBytes({{1, 2}})}), true, 1},
        {"any non-zero flag byte",
         Cat({Byte(7), Dbl(3.0), NewClass("CPieceLinearFunc", 0), PointBytes({{1, 2}})}), true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDependentPropImpl value;
        Load(c.bytes, [&](CArchive& ar) { ReadDependentProp(ar, value); });
        EXPECT_EQ(value.IsDependent(), c.dependent);
        EXPECT_EQ(value.GetIndependentValue(), 3.0);
        EXPECT_EQ(value.GetFunc() ? value.GetFunc()->GetCount() : -1, c.points);
        // Shows the effect for a user of the value: without a table in force the maximum is the
        // constant 3, otherwise it is 2, the value of the table's single point.
        EXPECT_EQ(GetDependentPropMax(value, false), c.dependent ? 2.0 : 3.0);
    }
}

// Reading must have taken in the flag, the constant and the table before it changes the target,
// because the exception can come at any of them. The second case breaks off after four of the
// constant's eight bytes, the third after one number of a table of two points.
TEST(CDependentPropImplTest, DamagedArchivesLeaveTheValue)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"another class as the table", Cat({Byte(1), Dbl(3.0), NewClass("CProps_HSx", 5)}),
         CArchiveException::badClass},
        {"cut in the constant", Cat({Byte(1), Bytes(4, 0)}), CArchiveException::endOfFile},
        {"cut in the table",
         Cat({Byte(1), Dbl(3.0), NewClass("CPieceLinearFunc", 0), Int(2), Dbl(1.0)}),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDependentPropImpl value = MakeValue(6.0, {{1, 1}});
        try
        {
            Load(
                c.bytes, [&](CArchive& ar) { ReadDependentProp(ar, value); }, false);
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, "props.hcc");
        }
        // The value still has its old constant, flag and point, so a failed read leaves nothing
        // half changed.
        EXPECT_TRUE(value.IsEqual(MakeValue(6.0, {{1, 1}})));
    }
}

// In the archive's map the table class has index 1 and the table itself index 2, so Word(2) yields
// the very same object again. The second value has to copy it, as MultiplyValues works in place
// and would otherwise change both.
TEST(CDependentPropImplTest, TableStoredTwiceIsReadAsTwoTables)
{
    // The second value refers to the first one's table by its index in the archive's map.
    const Bytes bytes = Cat({Byte(1), Dbl(1.0), NewClass("CPieceLinearFunc", 0),
                             PointBytes({{0, 5}}), Byte(1), Dbl(1.0), Word(2)});
    CDependentPropImpl first;
    CDependentPropImpl second;
    Load(bytes,
         [&](CArchive& ar)
         {
             ReadDependentProp(ar, first);
             ReadDependentProp(ar, second);
         });
    ASSERT_NE(second.GetFunc(), nullptr);
    EXPECT_NE(first.GetFunc(), second.GetFunc());
    EXPECT_EQ(second.GetFunc()->GetRefCount(), 1);
    EXPECT_TRUE(first.IsEqual(second));
    first.MultiplyValues(2.0);
    EXPECT_EQ(PointsOf(second.GetFunc()), (Points{{0, 5}}));
}

TEST(CDependentPropImplTest, EarliestForms)
{
    CDependentPropImpl plain = MakeValue(1.0, {{1, 1}});
    // This form is a single number without flag or table, so the table the value had before must
    // go as well.
    Load(Dbl(42.0), [&](CArchive& ar) { ReadPlainDependentProp(ar, plain); });
    EXPECT_TRUE(plain.IsEqual(MakeValue(42.0)));

    // No points give the constant 0, not the 8 the value had before. One point becomes a constant
    // of its value, 17, and its argument 5 is dropped. From two points on there is a table in
    // force, and the constant 8 stays.
    const struct
    {
        const char* name;
        Bytes bytes;
        CDependentPropImpl expected;
    } cases[] = {
        {"no points", Int(0), MakeValue(0.0)},
        {"one point", PointBytes({{5, 17}}), MakeValue(17.0)},
        {"two points", PointBytes({{0, 3}, {60, 9}}), MakeValue(8.0, {{0, 3}, {60, 9}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDependentPropImpl value(8.0);
        Load(c.bytes, [&](CArchive& ar) { ReadLegacyTableProp(ar, value); });
        EXPECT_TRUE(value.IsEqual(c.expected));
    }

    // A negative count is refused as such. A count of a million with two numbers behind it has to
    // end as a cut file, and in both cases the value keeps its 8.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } damaged[] = {
        {"negative count", Int(-1), CArchiveException::genericException},
        {"count beyond the data", Cat({Int(1000000), Dbl(1), Dbl(2)}),
         CArchiveException::endOfFile},
    };
    for (const auto& c : damaged)
    {
        SCOPED_TRACE(c.name);
        CDependentPropImpl value(8.0);
        try
        {
            Load(
                c.bytes, [&](CArchive& ar) { ReadLegacyTableProp(ar, value); }, false);
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_TRUE(value.IsEqual(MakeValue(8.0)));
    }
}

// A constant is written without the DependenceFunc member, and a table as two parallel arrays of
// arguments and values.
TEST(CDependentPropImplTest, JsonForm)
{
    nlohmann::json constant;
    MakeValue(1.5).ToJson(constant);
    EXPECT_EQ(constant,
              nlohmann::json::parse(R"({"IsDependent": false, "IndependentValue": 1.5})"));

    nlohmann::json table;
    MakeValue(2.0, {{0.0, 1.0}, {10.0, 3.0}}).ToJson(table);
    EXPECT_EQ(table, nlohmann::json::parse(R"({"IsDependent": true, "IndependentValue": 2.0,
        "DependenceFunc": {"Type": "CPieceLinearFunc", "Size": 2, "Argument": [0.0, 10.0],
        "Value": [1.0, 3.0]}})"));
    // The comparison above would accept an integer 2 as equal to 2.0, so the type is checked
    // apart. It matters because reading takes an integer for a mistyped constant and ignores it.
    EXPECT_TRUE(table["IndependentValue"].is_number_float());

    CDependentPropImpl read;
    read.FromJson(table);
    EXPECT_TRUE(read.IsEqual(MakeValue(2.0, {{0.0, 1.0}, {10.0, 3.0}})));
}

// Each case starts from the constant 3 with the table (1, 2) in force and reads JSON over it.
// Members that are missing or of the wrong type leave their part alone: the 0 is no boolean and
// the 4 no floating-point number. A table of an unknown class is ignored, while one without points
// ends the dependence.
TEST(CDependentPropImplTest, JsonReadingKeepsWhatIsMissingOrMistyped)
{
    const struct
    {
        const char* name;
        const char* json;
        CDependentPropImpl expected;
    } cases[] = {
        {"no table keeps the table", R"({"IsDependent": true, "IndependentValue": 4.0})",
         MakeValue(4.0, {{1, 2}})},
        {"mistyped members", R"({"IsDependent": 0, "IndependentValue": 4})",
         MakeValue(3.0, {{1, 2}})},
        {"table of no registered class",
         R"({"DependenceFunc": {"Type": "CNoSuchTable", "Argument": [5.0], "Value": [6.0]}})",
         MakeValue(3.0, {{1, 2}})},
        {"table replaced",
         R"({"DependenceFunc": {"Type": "CPieceLinearFunc", "Argument": [5.0], "Value": [6.0]}})",
         MakeValue(3.0, {{5, 6}})},
        {"flag off", R"({"IsDependent": false})", MakeValue(3.0, {{1, 2}}, false)},
        {"empty table in force is no table",
         R"({"DependenceFunc": {"Type": "CPieceLinearFunc", "Argument": [], "Value": []}})",
         CDependentPropImpl(3.0)},
        {"not an object", R"([1, 2])", MakeValue(3.0, {{1, 2}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDependentPropImpl value = MakeValue(3.0, {{1, 2}});
        value.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(value.IsDependent(), c.expected.IsDependent());
        EXPECT_EQ(value.GetIndependentValue(), c.expected.GetIndependentValue());
        if (c.expected.GetFunc())
        {
            EXPECT_EQ(PointsOf(value.GetFunc()), PointsOf(c.expected.GetFunc()));
        }
    }
}

TEST(CDependentPropImplTest, ExtremesAndTableSize)
{
    // Set up by hand because MakeValue takes an empty list as no table. The functions below must
    // then fall back to the constant 7 and not look for a first point.
    CDependentPropImpl emptyTable(7.0);
    emptyTable.SetDependenceFunc(MakeFunc({}).Get());

    // The table case has the maximum 9 at -2, the minimum -4 at 5 and the smallest argument -2.
    // Without points in force each function answers with the constant, the smallest argument
    // included, and the table size is 1. The forced forms give 7 even where a table is in force.
    const struct
    {
        const char* name;
        CDependentPropImpl value;
        double max;
        double maxForced;
        double min;
        double minArgument;
        int tableSize;
    } cases[] = {
        {"table", MakeValue(7.0, {{3, 1}, {-2, 9}, {5, -4}}), 9.0, 7.0, -4.0, -2.0, 3},
        {"constant", MakeValue(7.0), 7.0, 7.0, 7.0, 7.0, 1},
        {"stored table not in force", MakeValue(7.0, {{3, 1}, {4, 2}}, false), 7.0, 7.0, 7.0, 7.0,
         1},
        {"empty table in force", emptyTable, 7.0, 7.0, 7.0, 7.0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetDependentPropMax(c.value, false), c.max);
        EXPECT_EQ(GetDependentPropMax(c.value, true), c.maxForced);
        EXPECT_EQ(GetDependentPropMin(c.value, false), c.min);
        EXPECT_EQ(GetDependentPropMin(c.value, true), 7.0);
        EXPECT_EQ(GetDependentPropMinArgument(c.value), c.minArgument);
        EXPECT_EQ(GetDependentPropTableSize(c.value), c.tableSize);
    }
}

// A constant becomes a property row under the first id, a table goes under the second. A factor
// other than 0 adds a third column with the value times the factor, here 1 * 0.5 = 0.5. A forced
// scalar is written as the plain constant: the factor 2 does not turn 5 into 10.
TEST(CDependentPropImplTest, ReportRowOrTable)
{
    using Calls = std::vector<std::string>;
    const struct
    {
        const char* name;
        CDependentPropImpl value;
        bool forceScalar;
        double factor;
        Calls calls;
    } cases[] = {
        {"constant", MakeValue(5.0), false, 0.0, {"Property 161", "Double 5"}},
        {"forced", MakeValue(5.0, {{0, 1}}), true, 2.0, {"Property 161", "Double 5"}},
        {"table",
         MakeValue(5.0, {{0, 1}, {10, 2}}),
         false,
         0.0,
         {"Table 432", "Double 0", "Double 1", "Row", "Double 10", "Double 2", "Row", "EndTable"}},
        {"table with factor",
         MakeValue(5.0, {{0, 1}}),
         false,
         0.5,
         {"Table 432", "Double 0", "Double 1", "Double 0.5", "Row", "EndTable"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingReportWriter writer;
        c.value.WriteReport(writer, 161, 432, c.forceScalar, c.factor);
        EXPECT_EQ(writer.m_calls, c.calls);
    }
}

// The solver gets a table in any case: a constant, or a value forced to be one, is sent as the
// single point (0, 5).
TEST(CDependentPropImplTest, SolverTable)
{
    const struct
    {
        const char* name;
        CDependentPropImpl value;
        bool forceConstant;
        int count;
        Points points;
    } cases[] = {
        {"constant", MakeValue(5.0), false, 1, {{0, 5}}},
        {"forced", MakeValue(5.0, {{1, 2}, {3, 4}}), true, 1, {{0, 5}}},
        {"table", MakeValue(5.0, {{1, 2}, {3, 4}}), false, 2, {{1, 2}, {3, 4}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingPointWriter writer;
        c.value.WriteSolverTable(writer, c.forceConstant);
        // The announced count is checked apart from the points, since a receiver learns it before
        // the first point comes.
        EXPECT_EQ(writer.m_count, c.count);
        EXPECT_EQ(writer.m_points, c.points);
    }
}
} // namespace
