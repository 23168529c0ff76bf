// CPieceLinearFunc: scaled copies, extremes, writing points out, the archive form against
// hand-built bytes (also damaged and newer data) and the JSON form with its type rules.
#include "foundation/CPieceLinearFunc.h"

#include "foundation/IPointArrayWriter.h"
#include "foundation/ObjRefHolder.h"

#include "PieceLinearFuncTestTables.h"
#include "tests/platform/ArchiveBytes.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using TPoint = CPieceLinearFunc::TPoint;
using Points = std::vector<TPoint>;

// Never equal to anything, itself included, so a NaN result has to be checked with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A serial class of another kind, stored where a function is expected.
class CPlfOther : public CObject
{
    DECLARE_SERIAL(CPlfOther)
};
// Gives the class the runtime information, under its own name and schema 0, that the archive needs
// to write it as an object and to find it again on loading.
IMPLEMENT_SERIAL(CPlfOther, CObject, 0)

Points PointsOf(const CPieceLinearFunc& func)
{
    return Points(func.GetPoints().begin(), func.GetPoints().end());
}

// Gives the characters alone, with no length and no terminating zero; NewClassTag writes the
// length itself.
Bytes Ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Runs read on an archive over these bytes and gives the cause of the archive exception, to be
// compared with the CArchiveException constants.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    return ArchiveFailure([&] { LoadBytes(bytes, read); });
}

// Little-endian bytes of the doubles used below.
const Bytes kOne = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};      // 1.0
const Bytes kTwoHalf = {0, 0, 0, 0, 0, 0, 0x04, 0x40};  // 2.5
const Bytes kMinusTwo = {0, 0, 0, 0, 0, 0, 0x00, 0xC0}; // -2.0
const Bytes kHalf = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};     // 0.5

/// Table (1, 2.5), (-2, 0.5) in its archive form.
const Bytes kTwoPoints = Cat({{2, 0, 0, 0}, kOne, kTwoHalf, kMinusTwo, kHalf});

/// The class tag written before the first function of an archive, with a given schema.
Bytes NewClassTag(std::uint8_t schema)
{
    // After the two 0xFF bytes come the schema and the name length, each as 16 bits with the low
    // byte first. The length 0x10 is the 16 letters of the class name, so the two must be changed
    // together.
    return Cat({{0xFF, 0xFF, schema, 0x00, 0x10, 0x00}, Ascii("CPieceLinearFunc")});
}

// Keeps each call as text in the order received, so one comparison checks the count, the indexes,
// the values and the sequence. std::to_string prints six decimals, hence "3.000000" in the
// expected strings.
class CRecordingWriter : public IPointArrayWriter
{
public:
    void BeginPoints(int count) override { calls.push_back("begin " + std::to_string(count)); }
    void WritePoint(int index, double argument, double value) override
    {
        calls.push_back(std::to_string(index) + " " + std::to_string(argument) + " " +
                        std::to_string(value));
    }

    std::vector<std::string> calls;
};
} // namespace

TEST(CPieceLinearFunc, ScaledCopyMultipliesValuesAndArguments)
{
    const auto source = MakePieceLinearFunc({{20, 5}, {100, 7}});
    // The first factor applies to the values and the second to the arguments: {20, 5} becomes {20
    // * 0.5, 5 * 2.0} = {10, 10}.
    const ObjRefHolder<CPieceLinearFunc> copy(new CPieceLinearFunc(*source, 2.0, 0.5));
    EXPECT_EQ(PointsOf(*copy), (Points{{10, 10}, {50, 14}}));
    // The copy reserves exactly as many points as it holds.
    EXPECT_EQ(copy->GetPoints().GetCapacity(), 2);
    EXPECT_EQ(PointsOf(*source), (Points{{20, 5}, {100, 7}}));
}

TEST(CPieceLinearFunc, CloneIsAnUnreferencedIndependentCopy)
{
    const auto source = MakePieceLinearFunc({{1, 2}, {3, 4}, {5, 6}});
    // Clone returns an object with no reference yet, so the holder's is the first and also the one
    // that frees it.
    const ObjRefHolder<CPieceLinearFunc> clone(source->Clone());
    EXPECT_EQ(clone->GetRefCount(), 1); // only the holder above
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CPieceLinearFunc));
    EXPECT_EQ(PointsOf(*clone), PointsOf(*source));
    EXPECT_EQ(clone->GetPoints().GetCapacity(), 3);
    // Replaces the source's three points with one; the clone must still have three, which shows
    // that they share no storage. The numbers are written as 9.0 because FromJson reads integers
    // as 0.
    source->FromJson({{"Argument", {9.0}}, {"Value", {9.0}}});
    EXPECT_EQ(clone->GetCount(), 3);
}

TEST(CPieceLinearFunc, Extremes)
{
    struct Case
    {
        const char* name;
        std::initializer_list<TPoint> points;
        double maxValue, minValue, minArgument;
    };
    // Each extreme is searched for on its own, not taken from one point: in the unsorted table the
    // lowest value, -6, is at argument 3, while the lowest argument, -2, has the value 8.
    const Case cases[] = {
        {"empty table", {}, 0, 0, 0},
        {"one point", {{4, -3}}, -3, -3, 4},
        {"unsorted", {{5, 1}, {-2, 8}, {3, -6}, {0, 2}}, 8, -6, -2},
        {"NaN entries are passed over", {{kNaN, kNaN}, {2, 1}, {1, 3}}, 3, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto func = MakePieceLinearFunc(c.points);
        EXPECT_EQ(func->GetMaxValue(), c.maxValue);
        EXPECT_EQ(func->GetMinValue(), c.minValue);
        EXPECT_EQ(func->GetMinArgument(), c.minArgument);
    }

    // Among equal extremes the first point counts: -0 and +0 compare equal but differ in sign.
    EXPECT_TRUE(std::signbit(MakePieceLinearFunc({{-0.0, -0.0}, {0.0, 0.0}})->GetMinValue()));
    // The sign bit is tested because == can't tell -0 from +0.
    EXPECT_FALSE(std::signbit(MakePieceLinearFunc({{0.0, 0.0}, {-0.0, -0.0}})->GetMaxValue()));
    EXPECT_TRUE(std::signbit(MakePieceLinearFunc({{-0.0, 1}, {0.0, 1}})->GetMinArgument()));
    // NaN is passed over only when there is a number to prefer; a table with nothing else gives
    // NaN.
    EXPECT_TRUE(std::isnan(MakePieceLinearFunc({{kNaN, kNaN}})->GetMaxValue()));
}

TEST(CPieceLinearFunc, WritePointsInTableOrder)
{
    CRecordingWriter writer;
    // The temporary holder lives until the end of the full statement, so the function exists for
    // the whole call.
    MakePieceLinearFunc({{3, 30}, {1, 10}})->WritePoints(writer);
    // The points come in table order, not sorted by argument: 3 before 1.
    EXPECT_EQ(writer.calls, (std::vector<std::string>{"begin 2", "0 3.000000 30.000000",
                                                      "1 1.000000 10.000000"}));

    CRecordingWriter empty;
    MakePieceLinearFunc({})->WritePoints(empty);
    // The count is announced even when no points follow.
    EXPECT_EQ(empty.calls, (std::vector<std::string>{"begin 0"}));
}

TEST(CPieceLinearFunc, ArchiveBytes)
{
    const auto func = MakePieceLinearFunc({{1, 2.5}, {-2, 0.5}});
    // The form is a 4-byte count and then the argument and value of each point, 8 bytes each: 4 +
    // 2 * 16 = 36 bytes here.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { func->Serialize(ar); }), kTwoPoints);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { MakePieceLinearFunc({})->Serialize(ar); }),
              (Bytes{0, 0, 0, 0}));
    // Stored inside another object: class tag with schema 0, then the same fields.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(func.Get()); }),
              Cat({NewClassTag(0), kTwoPoints}));
}

TEST(CPieceLinearFunc, ReadObjectByClass)
{
    // Declared outside the lambda so that it outlives the archive, and the count can be checked
    // again afterwards.
    ObjRefHolder<CPieceLinearFunc> held;
    LoadBytes(Cat({NewClassTag(0), kTwoPoints}),
              [&](CArchive& ar)
              {
                  CPieceLinearFunc* read = nullptr;
                  ar >> read;
                  // The object just read has no reference of its own, so the holder takes one
                  // while the archive still keeps it alive.
                  held.Assign(read);
                  // A fatal assertion leaves only the lambda, not the test, which is why the
                  // holder is asserted once more after loading.
                  ASSERT_NE(read, nullptr);
                  EXPECT_EQ(PointsOf(*read), (Points{{1, 2.5}, {-2, 0.5}}));
                  EXPECT_EQ(read->GetPoints().GetCapacity(), 2);
                  // The loading archive keeps it alive without a reference of its own.
                  EXPECT_EQ(read->GetRefCount(), 1);
              });
    // Once the archive is gone the holder's reference is the only one.
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetRefCount(), 1);

    const Bytes empty = Cat({NewClassTag(0), {0, 0, 0, 0}});
    LoadBytes(empty,
              [](CArchive& ar)
              {
                  CPieceLinearFunc* read = nullptr;
                  ar >> read;
                  // Takes the first reference and frees the function when the lambda ends.
                  const ObjRefHolder<CPieceLinearFunc> held(read);
                  ASSERT_NE(read, nullptr);
                  EXPECT_EQ(read->GetCount(), 0);
              });
}

TEST(CPieceLinearFunc, BadArchivesRaiseAndKeepTheTable)
{
    CPlfOther stranger;
    // A well-formed archive of an unrelated class, so the only thing wrong with it is the type
    // found on reading.
    const Bytes other = StoreBytes([&](CArchive& ar) { ar.WriteObject(&stranger); });
    struct Case
    {
        const char* name;
        Bytes bytes;
        int cause;
    };
    // The count bytes 0xFF 0xFF 0xFF 0xFF read as -1. The largest positive count comes with data
    // for a single point, and must end as endOfFile instead of an attempt to reserve that many. In
    // the last case the second point has an argument but no value.
    const Case cases[] = {
        {"other class stored", other, CArchiveException::badClass},
        {"newer schema", Cat({NewClassTag(1), kTwoPoints}), CArchiveException::badSchema},
        {"negative count", Cat({NewClassTag(0), {0xFF, 0xFF, 0xFF, 0xFF}}),
         CArchiveException::genericException},
        {"count beyond the data", Cat({NewClassTag(0), {0xFF, 0xFF, 0xFF, 0x7F}, kOne, kOne}),
         CArchiveException::endOfFile},
        {"cut inside a point", Cat({NewClassTag(0), {2, 0, 0, 0}, kOne, kOne, kOne}),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadCause(c.bytes,
                            [](CArchive& ar)
                            {
                                CPieceLinearFunc* read = nullptr;
                                ar >> read;
                                // Reached only if the read raises nothing; the object then has no
                                // reference, so it is deleted directly.
                                delete read;
                            }),
                  c.cause);
    }

    // Loaded directly into a function that holds points: a damaged table leaves them as they
    // were; a good one replaces them.
    const auto func = MakePieceLinearFunc({{7, 8}});
    // These are a negative count, a count of 3 with no points after it, and a table cut inside its
    // second point. In the last one a whole point has been read before the failure, so nothing may
    // enter the table until every point is in.
    for (const Bytes& damaged :
         {Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes{3, 0, 0, 0}, Cat({{2, 0, 0, 0}, kOne, kOne, kOne})})
    {
        EXPECT_NE(LoadCause(damaged, [&](CArchive& ar) { func->Serialize(ar); }),
                  CArchiveException::none);
        EXPECT_EQ(PointsOf(*func), (Points{{7, 8}}));
    }
    // The loaded points take the place of {7, 8}; they are not added to it.
    LoadBytes(kTwoPoints, [&](CArchive& ar) { func->Serialize(ar); });
    EXPECT_EQ(PointsOf(*func), (Points{{1, 2.5}, {-2, 0.5}}));
}

TEST(CPieceLinearFunc, JsonForm)
{
    nlohmann::json j;
    MakePieceLinearFunc({})->ToJson(j);
    EXPECT_EQ(j, nlohmann::json::parse(R"({"Size":0,"Argument":[],"Value":[]})"));
    // Starts with a point, so that an empty table read correctly differs from one that was left as
    // it was.
    const auto readBack = MakePieceLinearFunc({{1, 1}});
    readBack->FromJson(j);
    EXPECT_EQ(readBack->GetCount(), 0);

    // Through text and back, exactly, whole numbers included (they stay floating-point).
    const auto func =
        MakePieceLinearFunc({{0.1, 5.0}, {-1e-300, 1.0 / 3.0}, {273.15, -0.0}, {1e300, 2}});
    // The table mixes fractions without an exact binary form, very small and very large numbers,
    // whole numbers and a negative zero, each of which must come back unchanged.
    nlohmann::json written;
    func->ToJson(written);
    EXPECT_EQ(written["Size"], 4);
    // Going through text matters: a whole number must be printed as 5.0, since a plain 5 would
    // parse as an integer and be read as 0.
    const nlohmann::json parsed = nlohmann::json::parse(written.dump());
    const ObjRefHolder<CPieceLinearFunc> copy(new CPieceLinearFunc);
    copy->FromJson(parsed);
    EXPECT_EQ(PointsOf(*copy), PointsOf(*func));
    // The comparison above takes -0 and +0 as equal, so the sign is checked separately.
    EXPECT_TRUE(std::signbit(copy->GetPoints()[2].value));
}

TEST(CPieceLinearFunc, JsonReadingRules)
{
    struct Case
    {
        const char* name;
        const char* json;
        Points expected;
    };
    // Points are paired by index up to the shorter list: four arguments and three values give
    // three points, whatever Size says. An entry that isn't a floating-point number still takes
    // its place as 0, so the integer 1 paired with 4.0 gives {0, 4}. If either list is missing or
    // isn't an array, nothing is replaced.
    const Case cases[] = {
        {"shorter list decides",
         R"({"Size":4,"Argument":[1.0,2.0,3.0,4.0],"Value":[5.0,6.0,7.0]})",
         {{1, 5}, {2, 6}, {3, 7}}},
        {"no Size needed", R"({"Argument":[1.5],"Value":[2.5]})", {{1.5, 2.5}}},
        {"integers and other types read as 0",
         R"({"Argument":[1,2.0,"3",null],"Value":[4.0,true,6.0,7.0]})",
         {{0, 4}, {2, 0}, {0, 6}, {0, 7}}},
        {"Value missing keeps the table", R"({"Size":1,"Argument":[1.0]})", {{9, 9}}},
        {"Argument not an array keeps the table", R"({"Argument":1.0,"Value":[1.0]})", {{9, 9}}},
        {"not an object keeps the table", R"([1.0,2.0])", {{9, 9}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The point {9, 9} is in none of the inputs, so finding it afterwards means that the table
        // was kept.
        const auto func = MakePieceLinearFunc({{9, 9}});
        func->FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(PointsOf(*func), c.expected);
    }

    // A damaged "Size" reserves no more than the points present.
    for (const char* json : {R"({"Size":2147483647,"Argument":[1.0],"Value":[2.0]})",
                             R"({"Size":-5,"Argument":[1.0],"Value":[2.0]})",
                             R"({"Size":2.0e9,"Argument":[1.0],"Value":[2.0]})"})
    {
        SCOPED_TRACE(json);
        // A new function for each text, so the capacity checked below comes from this read alone.
        const ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc);
        func->FromJson(nlohmann::json::parse(json));
        EXPECT_EQ(PointsOf(*func), (Points{{1, 2}}));
        // The bound leaves room for a small growth step but not for the 2147483647 or 2.0e9 points
        // that Size claims.
        EXPECT_LE(func->GetPoints().GetCapacity(), 16);
    }
}
