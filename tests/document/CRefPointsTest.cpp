// Tests of the reference and measuring points: archive forms, the measure's end bound to a
// node's reference point, and moving a bound end.
#include "document/CRefPoints.h"

#include "SettingsTestSupport.h"

#include "model/shapes/CGeom_Box.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

using namespace settings_bytes;

namespace
{
/// A box component of size (1, 2, 3).
ObjRefHolder<CCompObj> MakeBox()
{
    // Three unequal sides make a swapped axis show up in the results. The tests below use point 0
    // at (0, 0, 0), point 3 at (1, 2, 0) and point 7 at (1, 2, 3); index 8 gives no point.
    ObjRefHolder<CCompObj> box(new CCompObj);
    auto* shape = new CGeom_Box;
    shape->SetSize(TPoint3D(1, 2, 3));
    box->SetGeometry(shape);
    return box;
}
} // namespace

TEST(CRefPointsTest, StoresTheReferencePointOnly)
{
    CRefPoints points;
    points.m_refPoint = TPoint3D(1.5, -2, 3);
    // The measure's end is set only to show that it is left out: the expected bytes hold three
    // doubles, and the loaded object has the end at its default again.
    points.m_measureEnd = TPoint3D(9, 9, 9);
    const Bytes expected = Cat({NewClass("CRefPoints", 0), Dbl(1.5), Dbl(-2), Dbl(3)});
    EXPECT_EQ(StoreObject(&points), expected);
    const auto loaded = LoadObject<CRefPoints>(expected);
    EXPECT_EQ(loaded->m_refPoint, TPoint3D(1.5, -2, 3));
    EXPECT_EQ(loaded->m_measureEnd, TPoint3D());
    EXPECT_EQ(loaded->m_bKeepStart, 1);
    EXPECT_EQ(loaded->m_pEndObject, nullptr);
    EXPECT_EQ(loaded->m_nEndIndex, -1);

    // A schema above 0 is refused, where the project settings read a newer schema like their
    // newest.
    EXPECT_EQ(ReadFailure<CRefPoints>(
                  Cat({NewClass("CRefPoints", 1), Dbl(1.5), Dbl(-2), Dbl(3)})),
              CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CRefPoints>(Cat({NewClass("CRefPoints", 0), Dbl(1.5)})),
              CArchiveException::endOfFile);
}

// The bound node is stored as an object reference. After loading, m_pEndObject must be the very
// node that was read before it, not a second copy.
TEST(CRefPointsTest, MeasureStateRoundTripsWithItsNode)
{
    const ObjRefHolder<CCompObj> box = MakeBox();
    CRefPoints points;
    points.m_measureStart = TPoint3D(1, 2, 3);
    points.m_measureEnd = TPoint3D(4, 5, 6);
    points.m_bKeepStart = 0;
    points.m_pEndObject = box.Get();
    points.m_nEndIndex = 5;
    const Bytes stored = StoreBytes(
        [&](CArchive& ar)
        {
            // The node goes into the archive before the state that refers to it, and the reading
            // side below has to follow the same order.
            ar.WriteObject(box.Get());
            points.StoreMeasureState(ar);
        });

    CRefPoints loaded;
    ObjRefHolder<CCompObj> readBox;
    LoadBytes(stored,
              [&](CArchive& ar)
              {
                  // The holder keeps the node alive while the loaded state points to it.
                  readBox = ObjRefHolder<CCompObj>(
                      static_cast<CCompObj*>(ar.ReadObject(RUNTIME_CLASS(CCompObj))));
                  loaded.LoadMeasureState(ar);
              });
    EXPECT_EQ(loaded.m_measureStart, TPoint3D(1, 2, 3));
    EXPECT_EQ(loaded.m_measureEnd, TPoint3D(4, 5, 6));
    EXPECT_EQ(loaded.m_bKeepStart, 0);
    EXPECT_EQ(loaded.m_pEndObject, readBox.Get());
    EXPECT_EQ(loaded.m_nEndIndex, 5);

    // Unbound: the null tag between the flag and the index.
    CRefPoints free;
    const Bytes expected =
        Cat({Dbl(0), Dbl(0), Dbl(0), Dbl(0), Dbl(0), Dbl(0), Int(1), Null(), Int(-1)});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { free.StoreMeasureState(ar); }), expected);
}

TEST(CRefPointsTest, MeasureVectorAndReset)
{
    CRefPoints points;
    // The start stays at (1, 1, 1) because m_bKeepStart is 1 by default. The pick at (4, 5, 1)
    // then gives the vector (3, 4, 0) with length 5.
    points.SetBasePoint(TPoint3D(1, 1, 1));
    points.PickPoint(nullptr, -1, TPoint3D(4, 5, 1));
    TPoint3D vector;
    double length = 0;
    points.GetDistance(vector, length);
    EXPECT_EQ(vector, TPoint3D(3, 4, 0));
    EXPECT_EQ(length, 5.0);
    int dummy = 0;
    // The address of an int will do because ResetMeasure only clears the pointer. Code that
    // followed or released the old object there would break this test.
    points.m_pEndObject = reinterpret_cast<CNodeObj*>(&dummy);
    points.m_nEndIndex = 2;
    points.ResetMeasure();
    EXPECT_EQ(points.m_measureEnd, TPoint3D(1, 1, 1));
    EXPECT_EQ(points.m_pEndObject, nullptr);
    EXPECT_EQ(points.m_nEndIndex, -1);
}

// With m_bKeepStart at 0, each pick that finds a point first makes the old end the new start, so
// the second pick measures from point 0 to point 7 of the box.
TEST(CRefPointsTest, ConsecutivePicksMeasureConsecutiveSegments)
{
    CFakeSettingsDocument document;
    const ObjRefHolder<CCompObj> box = MakeBox();
    document.m_pPlacedNode = box.Get();
    // Turned a quarter about z (x -> y) and moved by (10, 0, 0).
    CTransform placement;
    // Point 7 at (1, 2, 3) turns to (-2, 1, 3) and then moves to (8, 1, 3). With a turn as well as
    // a shift, a placement that is only partly applied gives a wrong point.
    placement.RotateQuarterTurns(2, 1);
    placement.SetTranslation(TPoint3D(10, 0, 0));
    document.m_placement = placement;

    CRefPoints points(&document);
    points.m_bKeepStart = 0;
    points.PickVertex(box.Get(), 0);
    const TPoint3D first = points.m_measureEnd;
    EXPECT_EQ(first, placement.TransformPoint(TPoint3D(0, 0, 0)));
    points.PickVertex(box.Get(), 7);
    EXPECT_EQ(points.m_measureStart, first);
    EXPECT_EQ(points.m_measureEnd, placement.TransformPoint(TPoint3D(1, 2, 3)));
    EXPECT_EQ(points.m_pEndObject, box.Get());
    EXPECT_EQ(points.m_nEndIndex, 7);

    // Index -1 reads the bound point again.
    document.m_placement.SetTranslation(TPoint3D(20, 0, 0));
    // The node stays bound while its placement changes, so point 7 is now found at (18, 1, 3). No
    // node has to be passed for this.
    points.PickVertex(nullptr, -1);
    EXPECT_EQ(points.m_measureEnd, document.m_placement.TransformPoint(TPoint3D(1, 2, 3)));

    // Nothing when the point cannot be had.
    const CRefPoints before = points;
    // Three ways to have no point: an index past the last one, no node together with an index
    // other than -1, and a node without a shape. Each must leave start, end and binding as they
    // were.
    points.PickVertex(box.Get(), 8);
    points.PickVertex(nullptr, 3);
    const ObjRefHolder<CCompObj> shapeless(new CCompObj);
    points.PickVertex(shapeless.Get(), 0);
    EXPECT_EQ(points.m_measureStart, before.m_measureStart);
    EXPECT_EQ(points.m_measureEnd, before.m_measureEnd);
    EXPECT_EQ(points.m_nEndIndex, 7);
}

// The flag is left at its default of 1, so even the first pick moves the end alone.
TEST(CRefPointsTest, KeepStartLeavesTheStart)
{
    CFakeSettingsDocument document;
    const ObjRefHolder<CCompObj> box = MakeBox();
    document.m_pPlacedNode = box.Get();
    CRefPoints points(&document);
    points.SetBasePoint(TPoint3D(-1, -1, -1));
    points.PickVertex(box.Get(), 3);
    EXPECT_EQ(points.m_measureStart, TPoint3D(-1, -1, -1));
    EXPECT_EQ(points.m_measureEnd, TPoint3D(1, 2, 0));
}

TEST(CRefPointsTest, MovingTheEnd)
{
    CFakeSettingsDocument document;
    CRefPoints points(&document);
    points.SetBasePoint(TPoint3D(1, 0, 0));
    // With no object bound, the end simply becomes start plus vector, (1, 0, 0) + (0, 2, 0), and
    // the document gets no edit.
    points.SetDistanceVector(TPoint3D(0, 2, 0));
    EXPECT_EQ(points.m_measureEnd, TPoint3D(1, 2, 0));
    EXPECT_TRUE(document.m_placementEdits.empty());

    // Bound: the object moves so that its point lands at start + offset.
    const ObjRefHolder<CCompObj> box = MakeBox();
    document.m_pPlacedNode = box.Get();
    document.m_placement.SetTranslation(TPoint3D(5, 0, 0));
    points.PickVertex(box.Get(), 0);
    ASSERT_EQ(points.m_measureEnd, TPoint3D(5, 0, 0));
    // The target is (1, 0, 0) + (0, 0, 1) = (1, 0, 1). Point 0 is the box's own origin, so the
    // target is also the new translation; the object moves by (-4, 0, 1) from (5, 0, 0).
    points.SetDistanceVector(TPoint3D(0, 0, 1));
    EXPECT_EQ(document.m_pCurrent, box.Get());
    ASSERT_EQ(document.m_placementEdits.size(), 1u);
    EXPECT_EQ(document.m_placementEdits[0].GetTranslation(), TPoint3D(1, 0, 1));

    // Bound to no point: nothing.
    points.m_nEndIndex = -1;
    points.SetDistanceVector(TPoint3D(0, 0, 1));
    EXPECT_EQ(document.m_placementEdits.size(), 1u);
}
