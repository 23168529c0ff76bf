// The kind table of the property sets, row by row: codes, solver keywords, display names and
// their string ids, flag bits and colours; the complementary bits; codes without a row.
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
// One expected row, written out by hand so that the table is checked against literals of its own.
// Rows are filled by position, and six bools stand side by side, so two swapped flags still
// compile and show up as a failed test at best.
struct TKindRow
{
    // The number every lookup takes. The rows run from 0 to 28 without a gap, which makes -1 and
    // 29 the nearest codes without a row.
    int code;
    const char* abbrev;
    // Not unique and may be empty: HSRC serves codes 2 and 6, PLATE serves 3 and 18, and the
    // cutout has none. A keyword therefore cannot identify a kind.
    const char* keyword;
    const char* name;
    unsigned int nameId;
    bool side, planar, approximated, cellRange, element, solar;
    // Follows 200 + code only up to code 21; code 22 has 224, so the id cannot be computed from
    // the code.
    int colorId;
};

// Interior and volume are the complements of side and planar in every row.
constexpr TKindRow kRows[] = {
    {0, "SBL", "SOLID", "Solid Block", 437, false, false, true, false, true, true, 200},
    {1, "PVR", "POROUS", "Porous Volume Resistance", 436, false, false, true, false, true, true,
     201},
    {2, "HS3", "HSRC", "Heat Source 3D", 432, false, false, true, true, false, false, 202},
    {3, "PLT", "PLATE", "Plate", 433, false, true, true, false, true, true, 203},
    {4, "PPR", "PERF", "Planar Porous Resistance", 434, false, true, true, false, true, true, 204},
    {5, "FAN", "FAN", "Fan", 426, false, true, true, false, true, true, 205},
    {6, "HS2", "HSRC", "Heat Source 2D", 431, false, true, true, true, false, false, 206},
    {7, "EWP", "WALL", "Enclosure Wall Patch", 424, true, true, true, false, true, true, 207},
    {8, "EVT", "VENT", "Enclosure Vent", 422, true, true, true, false, true, true, 208},
    {9, "EFN", "FAN", "Enclosure Fan", 417, true, true, true, false, true, true, 209},
    {10, "EOP", "OPEN", "Enclosure Open", 419, true, true, true, false, true, false, 210},
    {11, "ESW", "SYMM", "Enclosure Symmetry Side", 420, true, true, true, false, true, false, 211},
    {12, "CUT", "", "Cutout", 415, false, false, false, false, false, false, 212},
    {13, "GAU", "HOLE", "Gauge", 430, false, true, true, false, false, false, 213},
    {14, "CLP", "", "Cooling Pipe", 413, false, false, true, false, true, true, 214},
    {15, "SMO", "SBDOUT", "Submodel", 439, false, false, true, false, false, false, 215},
    {16, "FSR", "MSRC", "Flow Source", 428, false, true, true, false, true, true, 216},
    {17, "MPO", "PROBE", "Monitor Probe", 947, false, false, false, false, false, false, 217},
    {18, "CTR", "PLATE", "Contact Resistance", 1205, false, true, true, false, true, true, 218},
    {19, "ECY", "CYCLIC", "Enclosure Cyclic Side", 1245, true, true, true, false, true, true, 219},
    {20, "TEC", "TEC", "Thermoelectric Cooler", 1158, false, false, true, false, true, true, 220},
    {21, "RES", "RES", "Resistor", 1352, false, false, true, false, true, true, 221},
    {22, "THV", "THV", "Thermal Via", 1368, false, false, true, false, true, true, 224},
    {23, "RGN", "REGION", "Fluid Region", 1471, false, false, true, false, false, true, 225},
    {24, "RNT", "DELPHI", "Resistors Network", 1582, false, false, true, false, true, true, 231},
    {25, "NUL", "", "Empty", 1605, false, false, true, false, true, false, 232},
    {26, "HPP", "HPP", "Heat Pipe", 1707, false, false, true, false, true, true, 233},
    {27, "CPL", "CPL", "Cold Plate", 1785, false, false, true, false, true, true, 237},
    {28, "PCM", "PCM", "PCM Block", 1829, false, false, true, false, true, true, 238},
};
// Stops the build when a kind is added without a row here. It compares counts alone, not which
// codes the rows hold.
static_assert(std::size(kRows) == kPropsKindCount);

TEST(PropsKindTableTest, EveryRow)
{
    for (const TKindRow& row : kRows)
    {
        SCOPED_TRACE(row.code);
        const TPropsKind* kind = GetPropsKind(row.code);
        // Fatal, because the checks below read through the pointer; a missing row ends the whole
        // test.
        ASSERT_NE(kind, nullptr);
        // Compares characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(kind->code, row.abbrev);
        EXPECT_STREQ(kind->solverKeyword, row.keyword);
        EXPECT_EQ(GetKindNameResId(row.code), row.nameId);
        EXPECT_EQ(LoadKindName(row.code), row.name);
        EXPECT_EQ(GetKindColorId(row.code), row.colorId);

        // Each pair must be exact opposites: the plate, code 3, is no side and planar, so it is
        // interior and not a volume.
        EXPECT_EQ(IsEnclosureSideKind(row.code), row.side);
        EXPECT_EQ(IsInteriorKind(row.code), !row.side);
        EXPECT_EQ(IsPlanarKind(row.code), row.planar);
        EXPECT_EQ(IsVolumeKind(row.code), !row.planar);
        EXPECT_EQ(GetKindElementFlag(row.code), row.element);
        EXPECT_EQ((kind->flags & PROPS_KIND_APPROXIMATED) != 0, row.approximated);
        EXPECT_EQ((kind->flags & PROPS_KIND_CELL_RANGE) != 0, row.cellRange);
        EXPECT_EQ((kind->flags & PROPS_KIND_INTERCEPTS_SOLAR) != 0, row.solar);
        // 0x27F covers bits 0 to 6 and bit 9, so bits 7, 8 and everything from 10 up must be
        // clear. A new flag needs this mask widened.
        EXPECT_EQ(kind->flags & ~0x27Fu, 0u) << "no bits beyond the ones the table defines";
    }
}

TEST(PropsKindTableTest, CodesWithoutRow)
{
    // One below the first row, one past the last, and one far out. The 29 has to move when a row
    // is appended.
    for (const int code : {-1, 29, 1000})
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(GetPropsKind(code), nullptr);
        EXPECT_FALSE(IsEnclosureSideKind(code));
        // Without a row the complements no longer hold: interior and volume are false too, so they
        // cannot be plain negations of side and planar.
        EXPECT_FALSE(IsInteriorKind(code));
        EXPECT_FALSE(IsPlanarKind(code));
        EXPECT_FALSE(IsVolumeKind(code));
        EXPECT_FALSE(GetKindElementFlag(code));
        EXPECT_EQ(LoadKindName(code), "");
        EXPECT_EQ(GetKindNameResId(code), 0u);
        EXPECT_EQ(GetKindColorId(code), 0);
    }
}
} // namespace
