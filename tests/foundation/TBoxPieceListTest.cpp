// TBoxPieceList: the circular order of appended pieces, freeing, the measures, and the three
// cutting operations of TBox3D that fill piece lists, on a table of cuts with the expected
// pieces, flags and counts. Coordinates and tolerances are binary fractions, so every
// boundary comparison is exact.
#include "foundation/TBoxPieceList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Equals 0.015625, a power of two, so kT / 2, 2 * kT and sums such as 1 + kT / 2 are represented
// without rounding. The rows that sit exactly on the tolerance depend on this.
constexpr double kT = 1.0 / 64;

// Expected flags, worked out by hand from the face and edge table: a face goes together with
// the four edges that lie on it.
constexpr std::uint32_t kWhole = 0xFFF3F;
// Takes away bit 1 for the face and 0x6C000 for its four edges: 0xFFF3F - 0x6C002 = 0x93F3D.
constexpr std::uint32_t kLessXMax = 0x93F3D; // whole less the x-max face and its edges
// Takes away bit 0 for the face and 0x93000 for its four edges: 0xFFF3F - 0x93001 = 0x6CF3E.
constexpr std::uint32_t kLessXMin = 0x6CF3E; // whole less the x-min face and its edges
// Lies above the face and edge bits, so it can be combined with them. On an inside piece the low
// six bits tell which of its sides lie on a face of the cutter, which is a different meaning from
// that on an outside piece.
constexpr std::uint32_t kInside = 0x80000000u;

TBox3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return TBox3D({x0, y0, z0}, {x1, y1, z1});
}

// The box and flags of a list piece without its links, so that the contents of a list can be
// compared with a table by value.
struct Piece
{
    TBox3D box;
    std::uint32_t flags;

    bool operator==(const Piece&) const = default;
};

// Lets a failed comparison print the pieces legibly. The stream is set back to decimal at the end,
// as the hexadecimal setting would otherwise carry over to the coordinates of the next piece.
std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << "[" << p.box.min.x << "," << p.box.max.x << "]x[" << p.box.min.y << ","
              << p.box.max.y << "]x[" << p.box.min.z << "," << p.box.max.z << "] 0x" << std::hex
              << p.flags << std::dec;
}

// Copies the pieces in list order from the head, so comparing two results checks the order of the
// pieces as well as their contents.
std::vector<Piece> Pieces(const TBoxPieceList& list)
{
    std::vector<Piece> pieces;
    // The pieces form a circle without a null at its end; the list's iterators stop after one
    // round.
    for (const TBoxPiece& p : list)
        pieces.push_back({p.box, p.flags});
    return pieces;
}
} // namespace

TEST(TBoxPieceListTest, AddAppendsToTheCircleAndRemoveAllFreesIt)
{
    TBoxPieceList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.begin(), list.end());

    TBoxPiece& first = list.Add(Box(0, 0, 0, 1, 1, 1), kWhole);
    EXPECT_EQ(list.GetHead(), &first);
    // A single piece is its own successor and predecessor, so the links are never null, not even
    // with one piece.
    EXPECT_EQ(first.next, &first);
    EXPECT_EQ(first.prev, &first);

    // The references returned by Add are compared by address further down, so pieces must keep
    // their place in memory while others are appended.
    TBoxPiece& second = list.Add(Box(1, 0, 0, 2, 1, 1), 0x3);
    TBoxPiece& third = list.Add(Box(2, 0, 0, 3, 1, 1), 0x4);
    EXPECT_EQ(list.GetHead(), &first);
    EXPECT_EQ(first.next, &second);
    EXPECT_EQ(second.next, &third);
    EXPECT_EQ(third.next, &first);
    // The predecessor of the head is the last piece, which closes the circle backwards as well.
    EXPECT_EQ(first.prev, &third);
    EXPECT_EQ(third.prev, &second);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Pieces(list), (std::vector<Piece>{{Box(0, 0, 0, 1, 1, 1), kWhole},
                                                {Box(1, 0, 0, 2, 1, 1), 0x3},
                                                {Box(2, 0, 0, 3, 1, 1), 0x4}}));

    // Moving hands over the pieces and leaves the source empty.
    TBoxPieceList moved(std::move(list));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(moved.GetCount(), 3);

    moved.RemoveAll();
    EXPECT_TRUE(moved.IsEmpty());
    EXPECT_EQ(moved.GetCount(), 0);
    moved.Add(Box(0, 0, 0, 1, 1, 1), kWhole); // usable again
    EXPECT_EQ(moved.GetCount(), 1);
}

TEST(TBoxPieceListTest, FaceAreaSumAndVolume)
{
    TBoxPieceList list;
    EXPECT_EQ(list.GetVolume(), 0);
    EXPECT_EQ(list.GetFaceAreaSum(0, 1), 0);

    list.Add(Box(0, 0, 0, 1, 2, 3), kWhole);
    list.Add(Box(0, 0, 0, 0.5, 0.25, 4), kWhole);
    list.Add(Box(5, 5, 5, 7, 5, 6), kWhole); // flat along y
    // The volumes are 1 * 2 * 3 = 6, 0.5 * 0.25 * 4 = 0.5, and 0 for the box without extent in y.
    EXPECT_EQ(list.GetVolume(), 6 + 0.5);
    // The two arguments name the axes whose extents are multiplied, once per piece and not once
    // per side: 1 * 2, 0.5 * 0.25 and 2 * 0.
    EXPECT_EQ(list.GetFaceAreaSum(0, 1), 2 + 0.125 + 0);
    EXPECT_EQ(list.GetFaceAreaSum(1, 2), 6 + 1 + 0);
    // The flat box does count for x and z, the two axes along which it has extent: 2 * 1 = 2.
    EXPECT_EQ(list.GetFaceAreaSum(0, 2), 3 + 2 + 2);
}

namespace
{
// Selects the operation in the test loop. Subtract fills two lists, the others only the outside
// one. SplitAtPlate leaves the plate's own axis until last: the box is first cut to the plate's
// outline and only the part facing the plate is divided at it. For the plate at y = 1 that gives
// two slabs along x, two along z, and then the remaining column in two halves, six pieces.
enum class Op
{
    Subtract,
    SubtractForced,
    CutOut,
    SplitAtPlate,
};

// One cut with its full result. For the operations that take no flags the field is 0, and their
// pieces come back with kWhole.
struct CutCase
{
    const char* name;
    Op op;
    TBox3D box;
    std::uint32_t flags; // Subtract only
    TBox3D cutter;
    // The number of pieces added to the outside list by this call. Inside pieces do not count, nor
    // do pieces that were in the list before.
    int count;
    // Listed in the order in which they are cut: the lower slab before the upper one on each axis,
    // axis after axis.
    std::vector<Piece> outside;
    std::vector<Piece> inside; // Subtract only
};

// Taking [1, 2]³ from this cube shows how the rest narrows. The x slabs [0, 1] and [2, 4] keep the
// full y and z. The y slabs are then limited to x [1, 2], and the z slabs to x and y [1, 2]. Sides
// made by a cut lose their face and edge bits, so the lower y slab keeps 0x34 for y min, z min and
// z max, and the lower z slab only 0x10.
const TBox3D kBig = Box(0, 0, 0, 4, 4, 4);
// Used for the rows around the tolerance. A slab must be thicker than kT to be cut off: one of 2 *
// kT becomes a piece, one of exactly kT does not. A rest that is too thin stays with the inside
// piece, which then reaches to the box's own side and has no cutter bit there: [0, 0.5] carries
// 0x2 for x max only.
const TBox3D kUnit = Box(0, 0, 0, 1, 1, 1);

// Rows with kInside in their flags cut an inside piece once more. The outside part keeps kInside
// and loses the bit of the side where it was cut, so 0x3 becomes 0x1. The new inside part gets no
// bit for the new cut, and keeps an old one only if that side also lies on a face of the new
// cutter: x max = 2 is dropped for a cutter ending at 3 and kept for one ending at 2.
const CutCase kCutCases[] = {
    // Subtract
    {"cutter containing the box within t gives nothing",
     Op::Subtract,
     kUnit,
     kWhole,
     Box(kT / 2, kT / 2, kT / 2, 1 - kT / 2, 1 - kT / 2, 1 - kT / 2),
     0,
     {},
     {}},
    {"cube taken from the middle gives six slabs, x first and full, z last and narrow",
     Op::Subtract,
     kBig,
     kWhole,
     Box(1, 1, 1, 2, 2, 2),
     6,
     {{Box(0, 0, 0, 1, 4, 4), kLessXMax},
      {Box(2, 0, 0, 4, 4, 4), kLessXMin},
      {Box(1, 0, 0, 2, 1, 4), 0x934},
      {Box(1, 2, 0, 2, 4, 4), 0x638},
      {Box(1, 1, 0, 2, 2, 1), 0x10},
      {Box(1, 1, 2, 2, 2, 4), 0x20}},
     {{Box(1, 1, 1, 2, 2, 2), kInside | 0x3F}}},
    {"cutter over the x-max half marks only the cut side inside",
     Op::Subtract,
     Box(0, 0, 0, 2, 1, 1),
     kWhole,
     Box(1, -1, -1, 3, 2, 2),
     1,
     {{Box(0, 0, 0, 1, 1, 1), kLessXMax}},
     {{Box(1, 0, 0, 2, 1, 1), kInside | 0x1}}},
    {"slab thinner than t stays with the inside piece",
     Op::Subtract,
     kUnit,
     kWhole,
     Box(kT / 2, -1, -1, 0.5, 2, 2),
     1,
     {{Box(0.5, 0, 0, 1, 1, 1), kLessXMin}},
     {{Box(0, 0, 0, 0.5, 1, 1), kInside | 0x2}}},
    {"slab exactly t thick is not cut either, so the box counts as within the cutter",
     Op::Subtract,
     kUnit,
     kWhole,
     Box(-1, -1, -1, 1 - kT, 2, 2),
     0,
     {},
     {}},
    {"slab just over t thick is cut",
     Op::Subtract,
     kUnit,
     kWhole,
     Box(-1, -1, -1, 1 - 2 * kT, 2, 2),
     1,
     {{Box(1 - 2 * kT, 0, 0, 1, 1, 1), kLessXMin}},
     {{Box(0, 0, 0, 1 - 2 * kT, 1, 1), kInside | 0x2}}},
    {"cutter apart from the box: the box comes back with its own flags",
     Op::Subtract,
     kUnit,
     0x12345,
     Box(1 + 2 * kT, 0, 0, 2, 1, 1),
     1,
     {{kUnit, 0x12345}},
     {}},
    {"cutter less than t beside the box: the box stays whole and a flat piece marks the face",
     Op::Subtract,
     kUnit,
     kWhole,
     Box(1 + kT / 2, 0, 0, 2, 1, 1),
     1,
     {{kUnit, kLessXMax}},
     {{Box(1, 0, 0, 1, 1, 1), kInside | 0x1}}},
    {"cutter less than t below the box and narrower in y: the flat rest is cut on in y",
     Op::Subtract,
     kUnit,
     kWhole,
     Box(-1, 0.5, 0, -kT / 2, 2, 1),
     2,
     {{kUnit, kLessXMin}, {Box(0, 0, 0, 0, 0.5, 1), 0x13935}},
     {{Box(0, 0.5, 0, 0, 1, 1), kInside | 0x6}}},
    {"inside piece cut again: its old cutter face beyond the new cutter is dropped",
     Op::Subtract,
     Box(0, 0, 0, 2, 2, 2),
     kInside | 0x3,
     Box(1, -1, -1, 3, 3, 3),
     1,
     {{Box(0, 0, 0, 1, 2, 2), kInside | 0x1}},
     {{Box(1, 0, 0, 2, 2, 2), kInside}}},
    {"inside piece cut again: faces on the new cutter's faces are kept",
     Op::Subtract,
     Box(0, 0, 0, 2, 2, 2),
     kInside | 0xE,
     Box(1, 0, -1, 2, 2, 3),
     1,
     {{Box(0, 0, 0, 1, 2, 2), kInside | 0xC}},
     {{Box(1, 0, 0, 2, 2, 2), kInside | 0xE}}},
    {"forced: the slabs are cut even when the tests would say apart",
     Op::SubtractForced,
     Box(0, 0, 0, 2, 1, 1),
     kWhole,
     Box(1, 0, 0, 2, 1, 1),
     1,
     {{Box(0, 0, 0, 1, 1, 1), kLessXMax}},
     {{Box(1, 0, 0, 2, 1, 1), kInside | 0x1}}},

    // CutOut
    {"cut out: touching cubes do not overlap",
     Op::CutOut,
     kUnit,
     0,
     Box(1, 0, 0, 2, 1, 1),
     1,
     {{kUnit, kWhole}},
     {}},
    {"cut out: middle cube, all slabs whole",
     Op::CutOut,
     kBig,
     0,
     Box(1, 1, 1, 2, 2, 2),
     6,
     {{Box(0, 0, 0, 1, 4, 4), kWhole},
      {Box(2, 0, 0, 4, 4, 4), kWhole},
      {Box(1, 0, 0, 2, 1, 4), kWhole},
      {Box(1, 2, 0, 2, 4, 4), kWhole},
      {Box(1, 1, 0, 2, 2, 1), kWhole},
      {Box(1, 1, 2, 2, 2, 4), kWhole}},
     {}},
    {"cut out: a box within the cutter disappears",
     Op::CutOut,
     kUnit,
     0,
     Box(-1, -1, -1, 2, 2, 2),
     0,
     {},
     {}},
    {"cut out: a plate across x splits the box and ends the cut",
     Op::CutOut,
     Box(0, 0, 0, 2, 2, 2),
     0,
     Box(1, 0.5, 0.5, 1, 1.5, 1.5),
     2,
     {{Box(0, 0, 0, 1, 2, 2), kWhole}, {Box(1, 0, 0, 2, 2, 2), kWhole}},
     {}},
    {"cut out: a flat box cut by a plate on its plane goes on past its flat axis",
     Op::CutOut,
     Box(0, 0, 0, 0, 2, 2),
     0,
     Box(0, 0.5, 0.5, 0, 1.5, 1.5),
     4,
     {{Box(0, 0, 0, 0, 0.5, 2), kWhole},
      {Box(0, 1.5, 0, 0, 2, 2), kWhole},
      {Box(0, 0.5, 0, 0, 1.5, 0.5), kWhole},
      {Box(0, 0.5, 1.5, 0, 1.5, 2), kWhole}},
     {}},

    // SplitAtPlate
    {"split: a z plate through a solid gives the parts below and above",
     Op::SplitAtPlate,
     Box(0, 0, 0, 2, 2, 2),
     0,
     Box(-1, -1, 1, 3, 3, 1),
     2,
     {{Box(0, 0, 0, 2, 2, 1), kWhole}, {Box(0, 0, 1, 2, 2, 2), kWhole}},
     {}},
    {"split: a z plate over part of the top face splits at its edge",
     Op::SplitAtPlate,
     kUnit,
     0,
     Box(0.5, 0, 1, 1.5, 1, 1),
     2,
     {{Box(0, 0, 0, 0.5, 1, 1), kWhole}, {Box(0.5, 0, 0, 1, 1, 1), kWhole}},
     {}},
    {"split: a y plate is cut along x, z, then y",
     Op::SplitAtPlate,
     Box(0, 0, 0, 2, 2, 2),
     0,
     Box(0.5, 1, 0.5, 1.5, 1, 1.5),
     6,
     {{Box(0, 0, 0, 0.5, 2, 2), kWhole},
      {Box(1.5, 0, 0, 2, 2, 2), kWhole},
      {Box(0.5, 0, 0, 1.5, 2, 0.5), kWhole},
      {Box(0.5, 0, 1.5, 1.5, 2, 2), kWhole},
      {Box(0.5, 0, 0.5, 1.5, 1, 1.5), kWhole},
      {Box(0.5, 1, 0.5, 1.5, 2, 1.5), kWhole}},
     {}},
    {"split: an x plate is cut along y, z, then x",
     Op::SplitAtPlate,
     Box(0, 0, 0, 2, 2, 2),
     0,
     Box(1, 0.5, -1, 1, 1.5, 3),
     4,
     {{Box(0, 0, 0, 2, 0.5, 2), kWhole},
      {Box(0, 1.5, 0, 2, 2, 2), kWhole},
      {Box(0, 0.5, 0, 1, 1.5, 2), kWhole},
      {Box(1, 0.5, 0, 2, 1.5, 2), kWhole}},
     {}},
    {"split: a flat piece lying on the plate disappears",
     Op::SplitAtPlate,
     Box(0, 0, 0, 1, 1, 0),
     0,
     Box(-1, -1, 0, 2, 2, 0),
     0,
     {},
     {}},
    {"split: a z plate less than t above the box leaves it as it is",
     Op::SplitAtPlate,
     kUnit,
     0,
     Box(-1, -1, 1 + kT / 2, 2, 2, 1 + kT / 2),
     1,
     {{kUnit, kWhole}},
     {}},
    {"split: a solid cutter leaves the box whole",
     Op::SplitAtPlate,
     kUnit,
     0,
     Box(0.5, 0.5, 0.5, 2, 2, 2),
     1,
     {{kUnit, kWhole}},
     {}},
    {"split: a plate touching only an edge of the box is no contact",
     Op::SplitAtPlate,
     kUnit,
     0,
     Box(1, 1, -1, 2, 2, -1),
     1,
     {{kUnit, kWhole}},
     {}},
};
} // namespace

TEST(TBoxPieceListTest, CuttingGivesThePiecesAndFlagsInOrder)
{
    for (const CutCase& c : kCutCases)
    {
        SCOPED_TRACE(c.name);
        TBoxPieceList outside;
        TBoxPieceList inside;
        // Earlier pieces in the lists stay where they are.
        outside.Add(Box(9, 9, 9, 10, 10, 10), 0x7);
        inside.Add(Box(9, 9, 9, 10, 10, 10), 0x7);
        // Kept to check that cutting leaves the box itself as it was; the results go only into the
        // lists.
        const TBox3D before = c.box;
        // No row expects -1, so an operation without a case in the switch would fail the count
        // check instead of passing by chance.
        int count = -1;
        switch (c.op)
        {
        case Op::Subtract:
        case Op::SubtractForced:
            count =
                c.box.Subtract(c.flags, c.cutter, outside, inside, kT, c.op == Op::SubtractForced);
            break;
        case Op::CutOut:
            // CutOut and SplitAtPlate are not given the inside list, so it must still hold just
            // its first piece at the end.
            count = c.box.CutOut(c.cutter, outside, kT, false);
            break;
        case Op::SplitAtPlate:
            count = c.box.SplitAtPlate(c.cutter, outside, kT);
            break;
        }
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(c.box, before);
        // The expected lists start with the piece added beforehand, which also proves that new
        // pieces go to the end.
        std::vector<Piece> expectOutside = {{Box(9, 9, 9, 10, 10, 10), 0x7}};
        expectOutside.insert(expectOutside.end(), c.outside.begin(), c.outside.end());
        std::vector<Piece> expectInside = {{Box(9, 9, 9, 10, 10, 10), 0x7}};
        expectInside.insert(expectInside.end(), c.inside.begin(), c.inside.end());
        EXPECT_EQ(Pieces(outside), expectOutside);
        EXPECT_EQ(Pieces(inside), expectInside);
    }
}

TEST(TBoxPieceListTest, CutPiecesFillTheBoxLessTheCutter)
{
    // Volumes as a cross-check of the pieces: slabs and inside piece make up the box.
    const TBox3D box = Box(0, 0, 0, 4, 2, 1);
    // Reaches beyond the box in y and z, so only its common part with the box counts: 1 * 1 * 0.75
    // = 0.75.
    const TBox3D cutter = Box(1, -1, 0.25, 2, 1, 3);
    TBoxPieceList outside;
    TBoxPieceList inside;
    box.Subtract(kWhole, cutter, outside, inside, kT, false);
    // The box has a volume of 4 * 2 * 1 = 8. A gap or an overlap between the pieces would change
    // the sum.
    EXPECT_EQ(outside.GetVolume() + inside.GetVolume(), 8);
    EXPECT_EQ(inside.GetVolume(), 0.75);

    TBoxPieceList cut;
    box.CutOut(cutter, cut, kT, false);
    // CutOut throws the common part away, so 7.25 is left.
    EXPECT_EQ(cut.GetVolume(), 8 - 0.75);
}
