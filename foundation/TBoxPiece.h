// TBoxPiece: one box of a box set or of a cut, with flags that tell which of its faces and
// edges are real boundary, linked into the circular list of TBoxPieceList. Also the flag bits
// and the edge table shared by the cutting code and the outline builder.
#pragma once

#include "foundation/TBox3D.h"

#include <cstdint>

// Face bits 0-5, in the order x-min, x-max, y-min, y-max, z-min, z-max (face 2k + 1 is the
// maximum of axis k).
constexpr std::uint32_t kBoxFaceXMin = 0x1;
constexpr std::uint32_t kBoxFaceXMax = 0x2;
constexpr std::uint32_t kBoxFaceYMin = 0x4;
constexpr std::uint32_t kBoxFaceYMax = 0x8;
constexpr std::uint32_t kBoxFaceZMin = 0x10;
constexpr std::uint32_t kBoxFaceZMax = 0x20;
constexpr std::uint32_t kBoxFaceBits = 0x3F;
/// Edge bits 8-19; BoxEdge lists which edge each bit stands for.
constexpr std::uint32_t kBoxEdgeBits = 0xFFF00;
/// Set on the pieces that lie inside a cutter; their face bits mark the faces on the cutter.
constexpr std::uint32_t kBoxPieceInside = 0x80000000u;
/// A piece that is all real boundary: six faces and twelve edges.
constexpr std::uint32_t kBoxPieceWhole = kBoxFaceBits | kBoxEdgeBits;

/// One edge of a box. Corner numbers 0-7 select the maximum along x with bit 0, along y
/// with bit 1 and along z with bit 2; the edge runs from its first corner to its second.
struct TBoxEdge
{
    int axis;
    std::uint32_t bit;
    int corner[2];
};

/// The twelve edges in the order in which outlines visit them: the four along x, along y,
/// then along z. Note that the bits do not follow that order throughout.
inline constexpr TBoxEdge kBoxEdges[12] = {
    {0, 1u << 8, {0, 1}},  {0, 1u << 9, {2, 3}},  {0, 1u << 11, {4, 5}}, {0, 1u << 10, {6, 7}},
    {1, 1u << 12, {0, 2}}, {1, 1u << 15, {1, 3}}, {1, 1u << 13, {4, 6}}, {1, 1u << 14, {5, 7}},
    {2, 1u << 16, {0, 4}}, {2, 1u << 17, {1, 5}}, {2, 1u << 19, {2, 6}}, {2, 1u << 18, {3, 7}},
};

/// The bit of face f (0-5) together with the bits of its four edges: clearing these from a
/// piece's flags removes the face and its edges from the real boundary.
constexpr std::uint32_t BoxFaceMask(int f)
{
    constexpr std::uint32_t kMasks[6] = {
        0x1 | 1u << 12 | 1u << 13 | 1u << 16 | 1u << 19,  // x-min
        0x2 | 1u << 14 | 1u << 15 | 1u << 17 | 1u << 18,  // x-max
        0x4 | 1u << 8 | 1u << 11 | 1u << 16 | 1u << 17,   // y-min
        0x8 | 1u << 9 | 1u << 10 | 1u << 18 | 1u << 19,   // y-max
        0x10 | 1u << 8 | 1u << 9 | 1u << 12 | 1u << 15,   // z-min
        0x20 | 1u << 10 | 1u << 11 | 1u << 13 | 1u << 14, // z-max
    };
    return kMasks[f];
}

/// The corner of a box by its number (see TBoxEdge).
inline TPoint3D BoxCorner(const TBox3D& box, int corner)
{
    return {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
            (corner & 4) ? box.max.z : box.min.z};
}

struct TBoxPiece
{
    TBox3D box;
    std::uint32_t flags = kBoxPieceWhole;
    /// Neighbours in the owning list's circle; a piece alone links to itself.
    TBoxPiece* next = nullptr;
    TBoxPiece* prev = nullptr;
};
