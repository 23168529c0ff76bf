// TBoxSet: cutting a set by other sets (the pieces that remain, their bounds, sets that are
// apart, empty or the same set), the piece-by-piece overlap and contact tests, and the outline
// edges, also built for several sets at once on separate threads.
#include "foundation/TBoxSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{
// A power of two, so that 4 + kT / 2 and 4 + kT in the contact rows are exact and lie clearly on
// their side of the boundary.
constexpr double kT = 1.0 / 64;

TBox3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return TBox3D({x0, y0, z0}, {x1, y1, z1});
}

TBox3D Cube(double lo, double hi)
{
    return Box(lo, lo, lo, hi, hi, hi);
}

// A set made of a single whole piece, the starting point for the cuts below and also the usual
// form of a cutter.
TBoxSet Set(const TBox3D& box)
{
    TBoxSet set;
    set.SetBox(box);
    return set;
}

/// The cube [lo, hi]³ with the cube [holeLo, holeHi]³ taken out: six pieces.
TBoxSet Shell(double lo, double hi, double holeLo, double holeHi)
{
    // The hole is made by Subtract itself, so tests that use a shell rely on that operation as
    // well.
    TBoxSet set = Set(Cube(lo, hi));
    set.Subtract(Set(Cube(holeLo, holeHi)), kT);
    return set;
}

// Returns the boxes in list order, so comparisons with the result fix the order of the pieces too.
std::vector<TBox3D> Boxes(const TBoxSet& set)
{
    std::vector<TBox3D> boxes;
    for (const TBoxPiece& p : set.GetPieces())
    {
        // Pieces of a set carry all their faces and edges, however often the set has been cut.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(p.flags, kBoxPieceWhole);
        boxes.push_back(p.box);
    }
    return boxes;
}

// An outline edge without its visibility, which Edges checks separately, so that the expected
// edges can be written as plain values.
struct Edge
{
    int axis;
    TPoint3D start;
    TPoint3D end;

    bool operator==(const Edge&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Edge& e)
{
    return os << "axis " << e.axis << " (" << e.start.x << "," << e.start.y << "," << e.start.z
              << ")-(" << e.end.x << "," << e.end.y << "," << e.end.z << ")";
}

// Needs BuildEdges to have been called on the set. The order is kept, and the comparisons below
// depend on it.
std::vector<Edge> Edges(const TBoxSet& set)
{
    std::vector<Edge> edges;
    for (const TOutlineEdge& e : set.GetOutlineEdges())
    {
        // Edges that were covered completely are not left in the list as hidden entries; what the
        // set returns is visible throughout.
        EXPECT_TRUE(e.visible);
        edges.push_back({e.axis, e.start, e.end});
    }
    return edges;
}
} // namespace

TEST(TBoxSetTest, SetBoxMakesOneWholePiece)
{
    TBoxSet set;
    EXPECT_FALSE(set.HasPieces());
    set.SetBox(Cube(0, 1));
    // The second call replaces the first box instead of adding to it.
    set.SetBox(Box(0, 0, 0, 1, 2, 3));
    EXPECT_EQ(set.GetBounds(), Box(0, 0, 0, 1, 2, 3));
    EXPECT_EQ(Boxes(set), std::vector<TBox3D>{Box(0, 0, 0, 1, 2, 3)});
}

TEST(TBoxSetTest, SubtractKeepsWhatTheOtherSetDoesNotOccupy)
{
    struct Case
    {
        const char* name;
        // Functions rather than sets, so that a row can build its set in several steps, and each
        // row starts from new ones.
        std::function<TBoxSet()> make;
        std::function<TBoxSet()> other;
        std::vector<TBox3D> pieces;
        // The bounds shrink to the remaining pieces after a cut, but keep their last value when no
        // piece is left. They are therefore no sign of whether a set has pieces; HasPieces is.
        TBox3D bounds;
    } cases[] = {
        {"a cube from the middle leaves six slabs",
         [] { return Set(Cube(0, 4)); },
         [] { return Set(Cube(1, 2)); },
         {Box(0, 0, 0, 1, 4, 4), Box(2, 0, 0, 4, 4, 4), Box(1, 0, 0, 2, 1, 4),
          Box(1, 2, 0, 2, 4, 4), Box(1, 1, 0, 2, 2, 1), Box(1, 1, 2, 2, 2, 4)},
         Cube(0, 4)},
        {"cutting a side away shrinks the bounds",
         [] { return Set(Cube(0, 4)); },
         [] { return Set(Box(2, -1, -1, 5, 5, 5)); },
         {Box(0, 0, 0, 2, 4, 4)},
         Box(0, 0, 0, 2, 4, 4)},
        {"removing everything leaves no piece and the old bounds",
         [] { return Set(Cube(0, 1)); },
         [] { return Set(Cube(-1, 2)); },
         {},
         Cube(0, 1)},
        {"the last of several cutters removes the rest: the bounds are those after the first",
         [] { return Set(Cube(0, 4)); },
         []
         {
             TBoxSet halves = Set(Cube(-1, 5));
             // The plate at x = 2 divides the cutter into [-1, 2] and [2, 5]. The first half
             // leaves x from 2 to 4 of the cube, and the bounds follow. The second removes that
             // rest, and the bounds stay at the [2, 4] reached before.
             halves.SplitAtContacts(Set(Box(2, -2, -2, 2, 6, 6)), kT);
             return halves;
         },
         {},
         Box(2, 0, 0, 4, 4, 4)},
        {"a shell cuts away all but its hole",
         [] { return Set(Cube(0, 4)); },
         [] { return Shell(-1, 5, 2, 5); },
         {Cube(2, 4)},
         Cube(2, 4)},
        {"a set apart is left alone",
         [] { return Set(Cube(0, 1)); },
         [] { return Set(Cube(2, 3)); },
         {Cube(0, 1)},
         Cube(0, 1)},
        {"a set touching only a face is left alone",
         [] { return Set(Cube(0, 1)); },
         [] { return Set(Box(1, 0, 0, 2, 1, 1)); },
         {Cube(0, 1)},
         Cube(0, 1)},
        {"an empty other set changes nothing",
         [] { return Set(Cube(0, 1)); },
         [] { return TBoxSet(); },
         {Cube(0, 1)},
         Cube(0, 1)},
        {"an empty set stays empty",
         [] { return TBoxSet(); },
         [] { return Set(Cube(0, 1)); },
         {},
         TBox3D()},
        {"a set inside the hole of a shell is left alone",
         [] { return Set(Cube(1.5, 2.5)); },
         [] { return Shell(0, 4, 1, 3); },
         {Cube(1.5, 2.5)},
         Cube(1.5, 2.5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TBoxSet set = c.make();
        // The pieces of the other set are applied one after the other, each to what the earlier
        // ones have left.
        set.Subtract(c.other(), kT);
        EXPECT_EQ(Boxes(set), c.pieces);
        EXPECT_EQ(set.GetBounds(), c.bounds);
    }
}

TEST(TBoxSetTest, SubtractByAShellLeavesTheCoreAndTheOuterLayer)
{
    TBoxSet set = Set(Cube(-1, 5));
    set.Subtract(Shell(0, 4, 1, 3), kT);
    // The cube of side 6 has a volume of 216. The shell takes 64 - 8 = 56 from it, so 160 remain:
    // the outer layer and the core of 8.
    EXPECT_EQ(set.GetPieces().GetVolume(), 216 - (64 - 8));
    // The outer layer still reaches all six sides, so the hole within does not affect the bounds.
    EXPECT_EQ(set.GetBounds(), Cube(-1, 5));
    EXPECT_TRUE(set.OverlapsBox(Cube(1.5, 2.5), kT));
    // This box lies in the removed wall and touches the core only at the corner (1, 1, 1), which
    // is no overlap.
    EXPECT_FALSE(set.OverlapsBox(Box(0.5, 0.5, 0.5, 1, 1, 1), kT));
}

TEST(TBoxSetTest, SubtractFromItselfLeavesNothing)
{
    TBoxSet set = Shell(0, 4, 1, 3);
    // The same set is cut and cutter at once, so its pieces must still be usable as cutters while
    // they are being cut.
    set.Subtract(set, kT);
    EXPECT_FALSE(set.HasPieces());

    TBoxSet plate = Set(Box(0, 0, 1, 2, 2, 1));
    TBoxSet solid = Set(Cube(0, 2));
    // Divides the solid at z = 1 and so gives it two solid pieces, which the next call uses as
    // cutters against themselves.
    solid.SplitAtContacts(plate, kT);
    solid.SplitAtContacts(solid, kT); // solid pieces split nothing
    EXPECT_EQ(Boxes(solid), (std::vector<TBox3D>{Box(0, 0, 0, 2, 2, 1), Box(0, 0, 1, 2, 2, 2)}));
}

TEST(TBoxSetTest, SplitAtContactsCutsWherePlatesTouch)
{
    struct Case
    {
        const char* name;
        TBox3D box;
        TBox3D plate;
        // A plate on part of a face splits the box at the plate's edge through its full depth: the
        // plate starting at x = 0.5 gives [0, 0.5] and [0.5, 1], both with the full height.
        std::vector<TBox3D> pieces;
    } cases[] = {
        {"a plate through the middle",
         Cube(0, 2),
         Box(-1, -1, 1, 3, 3, 1),
         {Box(0, 0, 0, 2, 2, 1), Box(0, 0, 1, 2, 2, 2)}},
        {"a plate on part of the top face",
         Cube(0, 1),
         Box(0.5, 0, 1, 1.5, 1, 1),
         {Box(0, 0, 0, 0.5, 1, 1), Box(0.5, 0, 0, 1, 1, 1)}},
        {"a plate apart", Cube(0, 1), Box(0, 0, 2, 1, 1, 2), {Cube(0, 1)}},
        {"a solid in contact is no plate", Cube(0, 1), Box(1, 0, 0, 2, 1, 1), {Cube(0, 1)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TBoxSet set = Set(c.box);
        set.SplitAtContacts(Set(c.plate), kT);
        EXPECT_EQ(Boxes(set), c.pieces);
        // Splitting removes nothing, so the bounds are still those of the original box.
        EXPECT_EQ(set.GetBounds(), c.box);
    }
}

TEST(TBoxSetTest, SubtractPlanarCutsAtAPlateWhereSubtractDoesNot)
{
    struct Case
    {
        const char* name;
        TBox3D cutter;
        // Where SubtractPlanar and Subtract agree, both columns hold the same pieces. They differ
        // for the plate on the top face: it shares no volume with the cube, so Subtract leaves the
        // cube whole, while SubtractPlanar splits it at x = 1, where the plate begins.
        std::vector<TBox3D> planar;
        std::vector<TBox3D> plain;
    } cases[] = {
        {"a plate across the middle",
         Box(-1, -1, 1, 3, 3, 1),
         {Box(0, 0, 0, 2, 2, 1), Box(0, 0, 1, 2, 2, 2)},
         {Box(0, 0, 0, 2, 2, 1), Box(0, 0, 1, 2, 2, 2)}},
        {"a plate on part of the top face",
         Box(1, 0, 2, 3, 2, 2),
         {Box(0, 0, 0, 1, 2, 2), Box(1, 0, 0, 2, 2, 2)},
         {Cube(0, 2)}},
        {"a plate apart", Box(0, 0, 3, 2, 2, 3), {Cube(0, 2)}, {Cube(0, 2)}},
        {"a solid cuts as Subtract does",
         Box(1, -1, -1, 3, 3, 3),
         {Box(0, 0, 0, 1, 2, 2)},
         {Box(0, 0, 0, 1, 2, 2)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TBoxSet planar = Set(Cube(0, 2));
        planar.SubtractPlanar(Set(c.cutter), kT);
        EXPECT_EQ(Boxes(planar), c.planar);
        // A second set, because the first one has already been cut.
        TBoxSet plain = Set(Cube(0, 2));
        plain.Subtract(Set(c.cutter), kT);
        EXPECT_EQ(Boxes(plain), c.plain);
    }
}

TEST(TBoxSetTest, OverlapsAndContactsGoPieceByPiece)
{
    // The bounds of the shell are [0, 4] and cover the hole too. A test on bounds alone would
    // report an overlap with a cube in the hole, so the pieces have to be compared one by one.
    const TBoxSet shell = Shell(0, 4, 1, 3);
    const TBoxSet empty;
    struct Case
    {
        const char* name;
        // Refers to one of the two sets above, which are declared before the table and so outlive
        // it.
        const TBoxSet& a;
        TBoxSet b;
        bool overlaps;
        // Contact needs a gap smaller than t, so the box at 4 + kT / 2 is in contact and the one
        // at 4 + kT is not. A real overlap counts as contact as well.
        bool contacts;
    } cases[] = {
        {"inside the hole, apart", shell, Set(Cube(1.5, 2.5)), false, false},
        {"filling the hole", shell, Set(Cube(1, 3)), false, true},
        {"reaching into a wall", shell, Set(Cube(0.5, 2)), true, true},
        {"next to the outside", shell, Set(Box(4, 0, 0, 5, 4, 4)), false, true},
        {"less than t away", shell, Set(Box(4 + kT / 2, 0, 0, 5, 4, 4)), false, true},
        {"t away", shell, Set(Box(4 + kT, 0, 0, 5, 4, 4)), false, false},
        {"empty on the right", shell, TBoxSet(), false, false},
        {"empty on the left", empty, Set(Cube(0, 1)), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Overlaps(c.b, kT), c.overlaps);
        // Both tests must give the same answer with the sets exchanged, including when one of them
        // is empty.
        EXPECT_EQ(c.b.Overlaps(c.a, kT), c.overlaps);
        EXPECT_EQ(c.a.Contacts(c.b, kT), c.contacts);
        EXPECT_EQ(c.b.Contacts(c.a, kT), c.contacts);
        // Each set b here has at most one piece, so its bounds are the box of that piece and
        // OverlapsBox must agree with Overlaps. An empty set has no such box to pass.
        if (c.b.HasPieces())
        {
            EXPECT_EQ(c.a.OverlapsBox(c.b.GetBounds(), kT), c.overlaps);
        }
    }
}

TEST(TBoxSetTest, OutlineOfOneBoxIsItsTwelveEdges)
{
    TBoxSet set = Set(Box(0, 0, 0, 1, 2, 3));
    set.BuildEdges();
    // The edges are listed by axis, x before y before z, and each runs from its minimum to its
    // maximum end.
    const std::vector<Edge> expected = {
        {0, {0, 0, 0}, {1, 0, 0}}, {0, {0, 2, 0}, {1, 2, 0}}, {0, {0, 0, 3}, {1, 0, 3}},
        {0, {0, 2, 3}, {1, 2, 3}}, {1, {0, 0, 0}, {0, 2, 0}}, {1, {1, 0, 0}, {1, 2, 0}},
        {1, {0, 0, 3}, {0, 2, 3}}, {1, {1, 0, 3}, {1, 2, 3}}, {2, {0, 0, 0}, {0, 0, 3}},
        {2, {1, 0, 0}, {1, 0, 3}}, {2, {0, 2, 0}, {0, 2, 3}}, {2, {1, 2, 0}, {1, 2, 3}},
    };
    EXPECT_EQ(Edges(set), expected);

    set.BuildEdges(); // rebuilt, not added to
    EXPECT_EQ(Edges(set), expected);
}

TEST(TBoxSetTest, OutlineOfAFlatPieceIsItsMinimumFace)
{
    TBoxSet set = Set(Box(0, 0, 5, 2, 1, 5));
    set.BuildEdges();
    // Along the flat axis the two faces coincide and the z edges have no length. Of the twelve
    // edges only the four of the z-min face remain, each listed once.
    EXPECT_EQ(Edges(set), (std::vector<Edge>{{0, {0, 0, 5}, {2, 0, 5}},
                                             {0, {0, 1, 5}, {2, 1, 5}},
                                             {1, {0, 0, 5}, {0, 1, 5}},
                                             {1, {2, 0, 5}, {2, 1, 5}}}));

    TBoxSet line = Set(Box(0, 0, 0, 0, 3, 0)); // flat along two axes: one edge
    line.BuildEdges();
    EXPECT_EQ(Edges(line), (std::vector<Edge>{{1, {0, 0, 0}, {0, 3, 0}}}));

    TBoxSet thin = Set(Box(0, 0, 0, 1, 1, 1e-6)); // flat within 1e-6
    thin.BuildEdges();
    EXPECT_EQ(Edges(thin).size(), 4u);
}

TEST(TBoxSetTest, OutlineOfTwoTouchingCubesHasNoEdgeOnTheCommonFace)
{
    TBoxSet set = Set(Box(0, 0, 0, 2, 1, 1));
    // The plate at x = 1 turns the box into two cubes with a common face, without removing
    // anything.
    set.SplitAtContacts(Set(Box(1, -1, -1, 1, 2, 2)), kT);
    // ASSERT ends the test here if the pieces differ, as the edges expected below are worked out
    // from exactly these boxes.
    ASSERT_EQ(Boxes(set), (std::vector<TBox3D>{Box(0, 0, 0, 1, 1, 1), Box(1, 0, 0, 2, 1, 1)}));
    set.BuildEdges();
    // The two cubes have 24 edges together. The four around the common face occur twice and cancel
    // in pairs, so 24 - 8 = 16 remain.
    const std::vector<Edge> expected = {
        // x edges as two segments that meet at x = 1
        {0, {0, 0, 0}, {1, 0, 0}},
        {0, {0, 1, 0}, {1, 1, 0}},
        {0, {0, 0, 1}, {1, 0, 1}},
        {0, {0, 1, 1}, {1, 1, 1}},
        {0, {1, 0, 0}, {2, 0, 0}},
        {0, {1, 1, 0}, {2, 1, 0}},
        {0, {1, 0, 1}, {2, 0, 1}},
        {0, {1, 1, 1}, {2, 1, 1}},
        // y and z edges only at x = 0 and x = 2
        {1, {0, 0, 0}, {0, 1, 0}},
        {1, {0, 0, 1}, {0, 1, 1}},
        {1, {2, 0, 0}, {2, 1, 0}},
        {1, {2, 0, 1}, {2, 1, 1}},
        {2, {0, 0, 0}, {0, 0, 1}},
        {2, {0, 1, 0}, {0, 1, 1}},
        {2, {2, 0, 0}, {2, 0, 1}},
        {2, {2, 1, 0}, {2, 1, 1}},
    };
    EXPECT_EQ(Edges(set), expected);
}

TEST(TBoxSetTest, OutlineKeepsTheUncoveredPartsOfALongEdge)
{
    // A block standing on the middle of a longer slab, flush with it at y = 0 and y = 1: the
    // slab's top x edges are covered where the block stands.
    TBoxSet set = Set(Box(0, 0, 0, 3, 1, 2));
    // Cuts at z = 1 first, so that the lower half stays one slab of full length while the upper
    // one is shortened.
    set.SplitAtContacts(Set(Box(-1, -1, 1, 4, 2, 1)), kT);
    // This cutter and the next begin at z = 1 and meet the slab only in a face, which Subtract
    // ignores. Above, they take x [0, 1] and x [2, 3] and leave the block at [1, 2].
    set.Subtract(Set(Box(-1, -1, 1, 1, 2, 3)), kT);
    set.Subtract(Set(Box(2, -1, 1, 4, 2, 3)), kT);
    ASSERT_EQ(Boxes(set), (std::vector<TBox3D>{Box(0, 0, 0, 3, 1, 1), Box(1, 0, 1, 2, 1, 2)}));
    set.BuildEdges();
    // At y = 0 and z = 1 the slab's edge covers x [0, 3] and the block's bottom edge [1, 2]. The
    // common part lies within a smooth side and disappears, which leaves [0, 1] and [2, 3]. The
    // block's y edges at x = 1 and x = 2 have no counterpart in the slab and stay.
    const std::vector<Edge> expected = {
        {0, {0, 0, 0}, {3, 0, 0}},
        {0, {0, 1, 0}, {3, 1, 0}},
        {0, {0, 0, 1}, {1, 0, 1}}, // first part of the covered edge
        {0, {0, 1, 1}, {1, 1, 1}},
        {0, {1, 0, 2}, {2, 0, 2}},
        {0, {1, 1, 2}, {2, 1, 2}},
        {0, {2, 0, 1}, {3, 0, 1}}, // second part, appended while merging
        {0, {2, 1, 1}, {3, 1, 1}},
        {1, {0, 0, 0}, {0, 1, 0}},
        {1, {3, 0, 0}, {3, 1, 0}},
        {1, {0, 0, 1}, {0, 1, 1}},
        {1, {3, 0, 1}, {3, 1, 1}},
        {1, {1, 0, 1}, {1, 1, 1}}, // where the block meets the slab's top
        {1, {2, 0, 1}, {2, 1, 1}},
        {1, {1, 0, 2}, {1, 1, 2}},
        {1, {2, 0, 2}, {2, 1, 2}},
        {2, {0, 0, 0}, {0, 0, 1}},
        {2, {3, 0, 0}, {3, 0, 1}},
        {2, {0, 1, 0}, {0, 1, 1}},
        {2, {3, 1, 0}, {3, 1, 1}},
        {2, {1, 0, 1}, {1, 0, 2}},
        {2, {2, 0, 1}, {2, 0, 2}},
        {2, {1, 1, 1}, {1, 1, 2}},
        {2, {2, 1, 1}, {2, 1, 2}},
    };
    EXPECT_EQ(Edges(set), expected);
}

TEST(TBoxSetTest, OutlineOfANotchedBlockIsItsRealEdges)
{
    // A block split at z = 1 with a notch taken from its lower left: a short edge that comes
    // first in the list lies within a later long one, which it trims; what is left of that one
    // then cancels against an edge of its own length.
    TBoxSet set = Set(Box(0, 0, 0, 4, 1, 2));
    set.SplitAtContacts(Set(Box(-1, -1, 1, 5, 2, 1)), kT);
    // Only the lower half is cut. The x slab [1, 4] comes first with its full height, then the
    // part above the notch, x [0, 1] from z = 0.5 to 1, which gives the order of pieces checked
    // next.
    set.Subtract(Set(Box(-1, -1, -1, 1, 2, 0.5)), kT);
    ASSERT_EQ(Boxes(set), (std::vector<TBox3D>{Box(1, 0, 0, 4, 1, 1), Box(0, 0, 0.5, 1, 1, 1),
                                               Box(0, 0, 1, 4, 1, 2)}));
    set.BuildEdges();
    // No x edge at z = 1 is left: [1, 4] of the first piece trims [0, 4] of the upper block to [0,
    // 1], which then cancels against the second piece. At x = 1 the z edge [0, 1] loses its upper
    // half and ends at 0.5. Edges that only meet end to end are not joined, so x = 0 has [0.5, 1]
    // and [1, 2].
    const std::vector<Edge> expected = {
        {0, {1, 0, 0}, {4, 0, 0}},     {0, {1, 1, 0}, {4, 1, 0}},   {0, {0, 0, 0.5}, {1, 0, 0.5}},
        {0, {0, 1, 0.5}, {1, 1, 0.5}}, {0, {0, 0, 2}, {4, 0, 2}},   {0, {0, 1, 2}, {4, 1, 2}},
        {1, {1, 0, 0}, {1, 1, 0}},     {1, {4, 0, 0}, {4, 1, 0}},   {1, {0, 0, 0.5}, {0, 1, 0.5}},
        {1, {1, 0, 0.5}, {1, 1, 0.5}}, {1, {0, 0, 2}, {0, 1, 2}},   {1, {4, 0, 2}, {4, 1, 2}},
        {2, {1, 0, 0}, {1, 0, 0.5}},   {2, {4, 0, 0}, {4, 0, 1}},   {2, {1, 1, 0}, {1, 1, 0.5}},
        {2, {4, 1, 0}, {4, 1, 1}},     {2, {0, 0, 0.5}, {0, 0, 1}}, {2, {0, 1, 0.5}, {0, 1, 1}},
        {2, {0, 0, 1}, {0, 0, 2}},     {2, {4, 0, 1}, {4, 0, 2}},   {2, {0, 1, 1}, {0, 1, 2}},
        {2, {4, 1, 1}, {4, 1, 2}},
    };
    EXPECT_EQ(Edges(set), expected);
}

TEST(TBoxSetTest, OutlineKeepsPartlyOverlappingEdges)
{
    // Two slabs side by side under a block that spans the joint, flush at y = 0 and y = 1.
    // The block's bottom edge overlaps each slab's top edge only in part; such pairs are
    // left as they are, so all three stay.
    TBoxSet set = Set(Box(0, 0, 0, 4, 1, 2));
    set.SplitAtContacts(Set(Box(-1, -1, 1, 5, 2, 1)), kT);
    // The plate ends at z = 1 and touches the upper half only along a line, which is no contact,
    // so just the lower half is divided at x = 2.
    set.SplitAtContacts(Set(Box(2, -1, -1, 2, 2, 1)), kT);
    // This cut and the next shorten the upper half to x [1, 3], so that it lies over the joint and
    // ends in the middle of each slab.
    set.Subtract(Set(Box(-1, -1, 1, 1, 2, 3)), kT);
    set.Subtract(Set(Box(3, -1, 1, 5, 2, 3)), kT);
    ASSERT_EQ(Boxes(set), (std::vector<TBox3D>{Box(0, 0, 0, 2, 1, 1), Box(2, 0, 0, 4, 1, 1),
                                               Box(1, 0, 1, 3, 1, 2)}));
    set.BuildEdges();
    std::vector<Edge> top; // x edges at z = 1, y = 0
    for (const Edge& e : Edges(set))
    {
        if (e.axis == 0 && e.start.z == 1 && e.start.y == 0)
            top.push_back(e);
    }
    // The block's edge [1, 3] shares [1, 2] with the first slab's edge and [2, 3] with the
    // second's, but neither edge of a pair lies within the other, so nothing is trimmed.
    EXPECT_EQ(top, (std::vector<Edge>{{0, {0, 0, 1}, {2, 0, 1}},
                                      {0, {2, 0, 1}, {4, 0, 1}},
                                      {0, {1, 0, 1}, {3, 0, 1}}}));
}

TEST(TBoxSetTest, OutlineEdgesBuildInParallelAsTheyDoOneByOne)
{
    // Sets of different shapes, each with many pieces, built once serially and once with one
    // thread per set.
    auto makeSets = []
    {
        // Called twice, and must give equal sets both times, as the results are compared set by
        // set.
        std::vector<TBoxSet> sets;
        for (int s = 0; s < 6; ++s)
        {
            // The cube grows with s from side 8 to 13, and the number of cuts from 3 to 8, so the
            // threads have different amounts of work.
            TBoxSet set = Set(Cube(0, 8 + s));
            for (int i = 0; i < 3 + s; ++i)
            {
                // Steps of 1.25 are exact in binary, so at and at / 2 carry no rounding error into
                // the cuts.
                const double at = 1 + i * 1.25;
                // Takes out a column from z = 1 to 7 + s, which ends 1 below the top of the cube.
                // The position moves with i in x and y.
                set.Subtract(Set(Box(at, at / 2, 1, at + 0.5, at / 2 + 2, 7 + s)), kT);
                // The plate reaches beyond the largest cube, so it divides whatever lies across z
                // = at and multiplies the pieces for the next rounds.
                set.SplitAtContacts(Set(Box(-1, -1, at, 20, 20, at)), kT);
            }
            sets.push_back(std::move(set));
        }
        return sets;
    };

    std::vector<TBoxSet> serial = makeSets();
    for (TBoxSet& set : serial)
        set.BuildEdges();

    // A separate group of sets, since BuildEdges stores its result in the set itself. Reusing the
    // first group would mean comparing the sets with themselves.
    std::vector<TBoxSet> parallel = makeSets();
    std::vector<std::thread> workers;
    // Each thread works on a set of its own. The references stay valid because the vector is not
    // resized while the threads run.
    for (TBoxSet& set : parallel)
        workers.emplace_back([&set] { set.BuildEdges(); });
    // The edges may be read only after all threads have finished, and destroying a thread that has
    // not been joined would end the program.
    for (std::thread& worker : workers)
        worker.join();

    // ASSERT, because the loop uses one index for both vectors.
    ASSERT_EQ(parallel.size(), serial.size());
    for (size_t i = 0; i < serial.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "set " << i);
        // Makes sure that the comparison is not about trivial sets; together with the next check
        // it rules out equality of two empty results.
        EXPECT_GT(serial[i].GetPieces().GetCount(), 10);
        EXPECT_FALSE(Edges(serial[i]).empty());
        // Compares the order of the edges too, so a build in parallel must give the very same
        // list, not just the same edges.
        EXPECT_EQ(Edges(parallel[i]), Edges(serial[i]));
    }
}
