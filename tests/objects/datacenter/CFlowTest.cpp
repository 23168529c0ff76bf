// The opening record: both stored forms against hand-built bytes, the list's form and its
// refusal of counts the bytes cannot hold, placement on each face of the box, and the rules
// of the opening grid (valid, empty, different).
#include "objects/datacenter/CFlow.h"

#include "tests/platform/ArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Builds the versioned form by hand: the number 11, the side, the four doubles in the order d, c,
// b, a, then the angle and the kind. The kind comes last here although the CFlow constructor takes
// it first, so arguments cannot be copied across in order.
Bytes Record(std::int32_t side, double d, double c, double b, double a, double angle,
             std::int32_t kind)
{
    return Cat({Int(11), Int(side), Dbl(d), Dbl(c), Dbl(b), Dbl(a), Dbl(angle), Int(kind)});
}

// Takes the record by value, so a caller can preset fields and see which ones the bytes overwrite
// and which survive.
CFlow Read(const Bytes& bytes, CFlow flow = CFlow())
{
    const std::uint64_t left = LoadBytes(bytes, [&](CArchive& ar) { flow.Serialize(ar); });
    // The form must consume exactly its own bytes; a leftover would shift the start of the next
    // record in a list.
    EXPECT_EQ(left, 0u);
    return flow;
}

// Compares the doubles exactly, since storing and loading moves their bits without any arithmetic.
void ExpectFields(const CFlow& flow, int side, int kind, double d, double c, double b, double a,
                  double angle)
{
    EXPECT_EQ(flow.Side, side);
    EXPECT_EQ(flow.Kind, kind);
    EXPECT_EQ(flow.D, d);
    EXPECT_EQ(flow.C, c);
    EXPECT_EQ(flow.B, b);
    EXPECT_EQ(flow.A, a);
    EXPECT_EQ(flow.Angle, angle);
}
} // namespace

TEST(CFlowTest, StoresTheVersionedForm)
{
    CFlow flow(1, 5, 0.0, 0.0, 0.3, 1.0);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { flow.Serialize(ar); }),
              Record(5, 0.0, 0.0, 0.3, 1.0, 0.0, 1));
    const CFlow back = Read(Record(5, 0.0, 0.0, 0.3, 1.0, 0.0, 1));
    EXPECT_FALSE(back.IsDifferent(flow));
    // The object id is not part of the stored form: the loaded record has its own, and IsDifferent
    // ignores it.
    EXPECT_NE(back.GetObjectId(), flow.GetObjectId());
}

TEST(CFlowTest, ReadsTheVersionedAndTheOlderForm)
{
    struct Case
    {
        const char* title;
        Bytes bytes;
        int side;
        int kind;
        double angle;
    };
    // The older form has no version, angle or kind: the record keeps its own.
    const CFlow before(1, 0, 9.0, 9.0, 9.0, 9.0, 0.25);
    // The first integer selects the form: 11 and 12 are read as a version with the side after it,
    // while 10 is still the side of an older record. The starting values of 9.0 would show up in
    // any of the four doubles that a load failed to set.
    const std::vector<Case> cases = {
        {"versioned", Record(3, 0.1, 0.2, 0.3, 0.4, 0.5, 1), 3, 1, 0.5},
        {"a later version", Cat({Int(12), Int(3), Dbl(0.1), Dbl(0.2), Dbl(0.3), Dbl(0.4),
                                 Dbl(0.5), Int(1)}),
         3, 1, 0.5},
        {"older form", Cat({Int(4), Dbl(0.1), Dbl(0.2), Dbl(0.3), Dbl(0.4)}), 4, 1, 0.25},
        {"a first integer of 10 is a side",
         Cat({Int(10), Dbl(0.1), Dbl(0.2), Dbl(0.3), Dbl(0.4)}), 10, 1, 0.25},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        ExpectFields(Read(test.bytes, before), test.side, test.kind, 0.1, 0.2, 0.3, 0.4,
                     test.angle);
    }
    // A fresh record read from the older form is an inlet without tilt.
    ExpectFields(Read(Cat({Int(4), Dbl(0.0), Dbl(0.0), Dbl(0.3), Dbl(1.0)})), 4, 0, 0.0, 0.0,
                 0.3, 1.0, 0.0);
}

TEST(CFlowTest, ListFormAppendsAndRefusesImpossibleCounts)
{
    Array<CFlow> list;
    list.Add(CFlow(0, 1, 0.1, 0.2, 0.3, 0.4));
    list.Add(CFlow(1, 2, 0.5, 0.6, 0.7, 0.8, 0.1));
    const Bytes stored = StoreBytes([&](CArchive& ar) { ar << list; });
    // Each record in the list repeats its own version number after the single leading count.
    EXPECT_EQ(stored, Cat({Int(2), Record(1, 0.1, 0.2, 0.3, 0.4, 0.0, 0),
                           Record(2, 0.5, 0.6, 0.7, 0.8, 0.1, 1)}));

    // Mixes two versioned records with an older one, so the form has to be chosen for each record
    // and not once for the list.
    const Bytes three = Cat({Int(3), Record(0, 0, 0, 1, 1, 0, 0), Record(1, 0, 0, 1, 1, 0, 1),
                             Cat({Int(5), Dbl(0), Dbl(0), Dbl(1), Dbl(1)})});
    LoadBytes(three, [&](CArchive& ar) { ar >> list; });
    // Two records were already there and three are appended. This asserts because the indexing
    // below needs all five.
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list[1].Side, 2);
    EXPECT_EQ(list[4].Side, 5);
    EXPECT_FALSE(list[0].IsDifferent(CFlow(0, 1, 0.1, 0.2, 0.3, 0.4)));

    // With 4-byte integers and 8-byte doubles, the records after the count take 52 + 52 + 36 = 140
    // bytes. Four records of even the shorter form need 144, so 4 is already too many; -1 covers a
    // negative count.
    for (std::int32_t count : {4, 100000000, -1})
    {
        SCOPED_TRACE(count);
        Array<CFlow> target;
        Bytes bytes = three;
        // Overwrites only the leading count; the records behind it stay intact.
        std::memcpy(bytes.data(), &count, sizeof count);
        EXPECT_EQ(ArchiveFailure([&] { LoadBytes(bytes, [&](CArchive& ar) { ar >> target; }); }),
                  CArchiveException::endOfFile);
        // Nothing is allocated for a count the bytes cannot hold.
        EXPECT_LT(target.GetCapacity(), 100);
    }
}

TEST(CFlowTest, PlacementOnEachFace)
{
    struct Case
    {
        int side;
        TPoint3D origin;
        int axis;
        int turns;
        /// Box axes of the face's first and second axis and of its normal; side of the box.
        int first;
        int second;
        int normal;
        // Also gives the expected direction of the normal: outward is negative for a face at 0 and
        // positive for one at the far end.
        double at;
    };
    // The box lengths and the four opening values all differ, so a swapped axis or offset cannot
    // pass by coincidence.
    const TPoint3D box(0.3, 0.5, 0.7);
    const double d = 0.01, c = 0.02, b = 0.05, a = 0.11;
    // Where the turn reverses an axis, the origin starts at the far end of the range. On side 1 a
    // quarter turn about y sends local x to -z, so the origin has z = d + b = 0.06 and the part
    // runs back to 0.01.
    const std::vector<Case> cases = {
        {0, TPoint3D(0, c, d), 1, 3, 2, 1, 0, 0.0},
        {1, TPoint3D(0.3, c, d + b), 1, 1, 2, 1, 0, 0.3},
        {2, TPoint3D(d, 0, c), 0, 1, 0, 2, 1, 0.0},
        {3, TPoint3D(d, 0.5, c + a), 0, 3, 0, 2, 1, 0.5},
        {4, TPoint3D(d + b, c, 0), 1, 2, 0, 1, 2, 0.0},
        {5, TPoint3D(d, c, 0.7), -1, 0, 0, 1, 2, 0.7},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.side);
        const CFlow flow(0, test.side, d, c, b, a);
        TPoint3D size, origin;
        // 99 is no expected result, so a value left unset fails; -1 is a real answer meaning no
        // turn.
        int axis = 99, turns = 99;
        flow.GetPlacement(box, size, origin, axis, turns);
        EXPECT_EQ(size, TPoint3D(b, a, 0.001));
        EXPECT_EQ(origin, test.origin);
        EXPECT_EQ(axis, test.axis);
        EXPECT_EQ(turns, test.turns);
        // The part covers its ranges on the face, and its local z leaves the box.
        CTransform placement;
        placement.SetTranslation(origin);
        if (axis != -1)
            placement.RotateQuarterTurns(axis, turns);
        const TPoint3D p0 = placement.TransformPoint(TPoint3D(0, 0, 0));
        const TPoint3D p1 = placement.TransformPoint(TPoint3D(b, a, 0));
        const TPoint3D out = placement.TransformPoint(TPoint3D(0, 0, 1));
        // Takes the minimum and maximum because the turn may have exchanged the two corners.
        EXPECT_NEAR(std::min(p0[test.first], p1[test.first]), d, 1e-12);
        EXPECT_NEAR(std::max(p0[test.first], p1[test.first]), d + b, 1e-12);
        EXPECT_NEAR(std::min(p0[test.second], p1[test.second]), c, 1e-12);
        EXPECT_NEAR(std::max(p0[test.second], p1[test.second]), c + a, 1e-12);
        EXPECT_NEAR(p0[test.normal], test.at, 1e-12);
        const double outward = out[test.normal] - p0[test.normal];
        EXPECT_NEAR(outward, test.at > 0 ? 1.0 : -1.0, 1e-12);
    }
}

TEST(CFlowTest, PlacementByHand)
{
    TPoint3D size, origin;
    int axis = -1, turns = 0;
    // One quarter turn about x sends local y to z, so the far edge lies at 0.64008 + 0.54864 =
    // 1.18872.
    CFlow(0, 2, 0.0, 0.64008, 0.6096, 0.54864)
        .GetPlacement(TPoint3D(0.6096, 0.5715, 1.8288), size, origin, axis, turns);
    EXPECT_EQ(origin, TPoint3D(0, 0, 0.64008));
    EXPECT_EQ(axis, 0);
    EXPECT_EQ(turns, 1);
    CTransform placement(origin, TAxesOrientation());
    placement.RotateQuarterTurns(axis, turns);
    EXPECT_NEAR(placement.TransformPoint(TPoint3D(0.6096, 0.54864, 0)).z, 1.18872, 1e-12);

    CFlow(0, 1, 0.1, 0.0, 0.2, 0.5).GetPlacement(TPoint3D(0.3, 1, 1), size, origin, axis, turns);
    EXPECT_NEAR(origin.x, 0.3, 1e-15);
    // The origin's z is the sum 0.1 + 0.2, which is not exactly 0.3 in binary, hence the
    // tolerance.
    EXPECT_NEAR(origin.z, 0.3, 1e-15);

    // An unknown side sets the size only.
    origin = TPoint3D(7, 8, 9);
    axis = 5;
    turns = 6;
    CFlow(0, 6, 0.1, 0.0, 0.2, 0.5).GetPlacement(TPoint3D(0.3, 1, 1), size, origin, axis, turns);
    EXPECT_EQ(size, TPoint3D(0.2, 0.5, 0.001));
    EXPECT_EQ(origin, TPoint3D(7, 8, 9));
    EXPECT_EQ(axis, 5);
    EXPECT_EQ(turns, 6);
}

// Valid needs offsets of at least zero and both extents above zero; empty needs all four values
// zero. They are not opposites: 0.1, 0, 0, 0 is neither.
TEST(CFlowTest, GridRules)
{
    struct Case
    {
        double d, c, b, a;
        bool valid;
        bool empty;
    };
    for (const Case& test : {Case{0, 0, 0, 0, false, true}, Case{0, 0, 0.1, 0.1, true, false},
                             Case{0.1, 0.1, 0, 0.1, false, false},
                             Case{0.1, 0.1, 0.1, 0, false, false},
                             Case{-0.1, 0, 0.1, 0.1, false, false},
                             Case{0, -0.1, 0.1, 0.1, false, false},
                             Case{0, 0, -0.1, 0.1, false, false},
                             Case{0.1, 0, 0, 0, false, false}})
    {
        SCOPED_TRACE(testing::Message() << test.d << " " << test.c << " " << test.b << " "
                                        << test.a);
        const CFlow flow(0, 0, test.d, test.c, test.b, test.a);
        EXPECT_EQ(flow.IsValid(), test.valid);
        EXPECT_EQ(flow.IsEmpty(), test.empty);
    }
    const CFlow base(1, 2, 0.1, 0.2, 0.3, 0.4, 0.5);
    EXPECT_FALSE(base.IsDifferent(CFlow(base)));
    // Each of these three changes one field of the base: the kind, the side, then the angle.
    EXPECT_TRUE(base.IsDifferent(CFlow(0, 2, 0.1, 0.2, 0.3, 0.4, 0.5)));
    EXPECT_TRUE(base.IsDifferent(CFlow(1, 3, 0.1, 0.2, 0.3, 0.4, 0.5)));
    EXPECT_TRUE(base.IsDifferent(CFlow(1, 2, 0.1, 0.2, 0.3, 0.4, 0.6)));
    const CFlow nan(1, 2, std::nan(""), 0.2, 0.3, 0.4);
    // NaN is unequal even to itself, so such a record differs from itself. A test of the form
    // "difference above a tolerance" would be false for NaN and report no change.
    EXPECT_TRUE(nan.IsDifferent(nan));
}
