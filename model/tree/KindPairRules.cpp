// The tables of the overlap rules: the shape pairs that take part and, per earlier kind, the
// later kinds that cut it.
#include "model/tree/KindPairRules.h"

#include "model/shapes/CCompGeom.h"
#include "model/props/PropsKindTable.h"

#include <array>
#include <cstdint>

namespace
{
// Decides by table whether a later object cuts an earlier one. Each kind is one bit of a 32-bit
// mask, and a row of the cut table holds the kinds that cut the row's kind, so kind codes must
// stay below 32. KindPairCuts needs both the shape pair and the kind bit, and both tables have a
// direction: swapping earlier and later can change the answer. The contact rule tests one fixed
// combination without the tables.
constexpr std::uint32_t Bit(int code)
{
    return std::uint32_t{1} << code;
}

template <class... Codes> constexpr std::uint32_t Kinds(Codes... codes)
{
    // Codes 1 and 3 give 2 | 8 = 10; the trailing 0u makes an empty list give 0.
    return (Bit(codes) | ... | 0u);
}

/// Later kinds that cut a solid block or a phase-change block.
constexpr std::uint32_t kCutsBlock =
    Kinds(PROPS_SBL, PROPS_PVR, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP, PROPS_CTR, PROPS_TEC,
          PROPS_RES, PROPS_THV, PROPS_RGN, PROPS_HPP, PROPS_CPL, PROPS_PCM);
/// Later kinds that cut an enclosure wall patch, vent, opening or symmetry.
constexpr std::uint32_t kCutsSide = Kinds(PROPS_EWP, PROPS_EVT, PROPS_EFN, PROPS_EOP, PROPS_ESW);

/// By earlier kind (row): the later kinds that cut it.
constexpr std::array<std::uint32_t, kPropsKindCount> kCutBy = []
{
    // Rows start at zero, so a kind without an assignment below is cut by nothing.
    std::array<std::uint32_t, kPropsKindCount> rows{};
    rows[PROPS_SBL] = kCutsBlock;
    rows[PROPS_PCM] = kCutsBlock;
    rows[PROPS_PVR] = Kinds(PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT,
                            PROPS_CLP, PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN,
                            PROPS_HPP, PROPS_CPL, PROPS_PCM);
    rows[PROPS_PLT] =
        Kinds(PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP, PROPS_FSR,
              PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN, PROPS_HPP, PROPS_CPL);
    rows[PROPS_PPR] = Kinds(PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT,
                            PROPS_CLP, PROPS_FSR, PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV,
                            PROPS_RGN, PROPS_HPP, PROPS_CPL, PROPS_PCM);
    // An example of the direction: a later PROPS_FAN cuts an earlier PROPS_SBL, but a later
    // PROPS_SBL does not cut an earlier PROPS_FAN.
    rows[PROPS_FAN] = Kinds(PROPS_PLT, PROPS_CTR);
    // PROPS_EFN belongs to this set but has no row of its own, so it cuts these four kinds and is
    // cut by none.
    rows[PROPS_EWP] = kCutsSide;
    rows[PROPS_EVT] = kCutsSide;
    rows[PROPS_EOP] = kCutsSide;
    rows[PROPS_ESW] = kCutsSide;
    rows[PROPS_CTR] =
        Kinds(PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP,
              PROPS_FSR, PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN, PROPS_PCM);
    rows[PROPS_ECY] = Kinds(PROPS_ECY);
    rows[PROPS_THV] = Kinds(PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT,
                            PROPS_CLP, PROPS_CTR, PROPS_THV, PROPS_RGN, PROPS_PCM);
    rows[PROPS_RGN] = Kinds(PROPS_FSR);
    return rows;
}();

/// The shape pairs (earlier, later) to which the cut table applies.
constexpr struct
{
    // The earlier shape comes first here, while the functions below take the later object's codes
    // first.
    int earlier;
    int later;
} kCutShapePairs[] = {
    {GEOM_RECT, GEOM_RECT},
    {GEOM_RECT, GEOM_BOX},
    {GEOM_RECT, GEOM_CUTOUT_BOX},
    {GEOM_BOX, GEOM_RECT},
    {GEOM_BOX, GEOM_BOX},
    {GEOM_BOX, GEOM_CUTOUT_BOX},
    {GEOM_CYLINDER, GEOM_BOX},
    {GEOM_CYLINDER, GEOM_CUTOUT_BOX},
    {GEOM_CUTOUT_BOX, GEOM_RECT},
    {GEOM_CUTOUT_BOX, GEOM_BOX},
    {GEOM_CUTOUT_BOX, GEOM_CUTOUT_BOX},
    {GEOM_PRISM, GEOM_BOX},
    {GEOM_PRISM, GEOM_CUTOUT_BOX},
};

bool IsKindCode(int code)
{
    return code >= 0 && code < kPropsKindCount;
}
} // namespace

bool KindPairCuts(int laterPropsCode, int laterGeomCode, int earlierPropsCode, int earlierGeomCode)
{
    // Must precede the table access: a code out of range would index past the rows or shift by an
    // invalid amount.
    if (!IsKindCode(laterPropsCode) || !IsKindCode(earlierPropsCode))
        return false;
    bool shapesTakePart = false;
    for (const auto& pair : kCutShapePairs)
    {
        if (pair.earlier == earlierGeomCode && pair.later == laterGeomCode)
            shapesTakePart = true;
    }
    return shapesTakePart && (kCutBy[earlierPropsCode] & Bit(laterPropsCode)) != 0;
}

bool KindPairSplitsAtContacts(int laterPropsCode, int laterGeomCode, int earlierPropsCode,
                              int earlierGeomCode)
{
    // KindPairCuts is true for this combination too, through the PROPS_RGN row and the box and
    // rectangle pair. For a GEOM_CUTOUT_BOX region only KindPairCuts holds.
    return laterPropsCode == PROPS_FSR && laterGeomCode == GEOM_RECT &&
           earlierPropsCode == PROPS_RGN && earlierGeomCode == GEOM_BOX;
}
