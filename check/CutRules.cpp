// The cut rules of the preprocessed model: a shape gate, then a table of kinds.
#include "check/CutRules.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include <cstdint>
#include <initializer_list>

namespace
{
// Decides whether a later component is cut out of an earlier one's region. A query first passes a
// gate on the two geometry codes, then finds the earlier kind's row in a constant table and tests
// the later kind's bit in that row's mask. An earlier kind without a row is not cut. The planar
// rule is a separate single case that does not consult the table.
constexpr std::uint32_t Kinds(std::initializer_list<int> kinds)
{
    std::uint32_t mask = 0;
    // Kind k sets bit k, so each code must lie in 0..31; kinds 0, 2 and 5 give 1 + 4 + 32 = 37.
    for (const int kind : kinds)
        mask |= 1u << kind;
    return mask;
}

/// For each earlier kind, the later kinds that cut it.
struct TCutRow
{
    int earlier;
    std::uint32_t later;
};

// PROPS_EFN is in this mask but has no row below, so it cuts the other four kinds and is not cut
// by them.
constexpr std::uint32_t kSideKinds = Kinds({PROPS_EWP, PROPS_EVT, PROPS_EFN, PROPS_EOP, PROPS_ESW});

constexpr TCutRow kCutTable[] = {
    {PROPS_SBL, Kinds({PROPS_SBL, PROPS_PVR, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP, PROPS_CTR,
                       PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN, PROPS_HPP, PROPS_CPL,
                       PROPS_PCM})},
    {PROPS_PVR, Kinds({PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP,
                       PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN, PROPS_HPP,
                       PROPS_CPL, PROPS_PCM})},
    {PROPS_PLT, Kinds({PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP, PROPS_FSR,
                       PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN, PROPS_HPP,
                       PROPS_CPL})},
    {PROPS_PPR, Kinds({PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP,
                       PROPS_FSR, PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN,
                       PROPS_HPP, PROPS_CPL, PROPS_PCM})},
    {PROPS_FAN, Kinds({PROPS_PLT, PROPS_CTR})},
    {PROPS_EWP, kSideKinds},
    {PROPS_EVT, kSideKinds},
    {PROPS_EOP, kSideKinds},
    {PROPS_ESW, kSideKinds},
    {PROPS_CTR, Kinds({PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP,
                       PROPS_FSR, PROPS_CTR, PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN,
                       PROPS_PCM})},
    {PROPS_ECY, Kinds({PROPS_ECY})},
    {PROPS_THV, Kinds({PROPS_SBL, PROPS_PVR, PROPS_PLT, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP,
                       PROPS_CTR, PROPS_THV, PROPS_RGN, PROPS_PCM})},
    {PROPS_RGN, Kinds({PROPS_FSR})},
    {PROPS_PCM, Kinds({PROPS_SBL, PROPS_PVR, PROPS_PPR, PROPS_FAN, PROPS_CUT, PROPS_CLP, PROPS_CTR,
                       PROPS_TEC, PROPS_RES, PROPS_THV, PROPS_RGN, PROPS_HPP, PROPS_CPL,
                       PROPS_PCM})},
};

bool IsFlatOrBox(int geom)
{
    return geom == GEOM_RECT || geom == GEOM_BOX || geom == GEOM_CUTOUT_BOX;
}

/// The shapes of the later component that may cut the earlier one's shape.
bool ShapesCut(int laterGeom, int earlierGeom)
{
    if (IsFlatOrBox(earlierGeom))
        return IsFlatOrBox(laterGeom);
    // Unlike the flat or box case above, a rectangle does not cut a cylinder or prism.
    if (earlierGeom == GEOM_CYLINDER || earlierGeom == GEOM_PRISM)
        return laterGeom == GEOM_BOX || laterGeom == GEOM_CUTOUT_BOX;
    return false;
}
} // namespace

bool ApproximationCutRule(int laterKind, int laterGeom, int earlierKind, int earlierGeom)
{
    // The range check keeps the shift below defined: a kind of -1 returns here.
    if (!ShapesCut(laterGeom, earlierGeom) || laterKind < 0 || laterKind >= 32)
        return false;
    // The first matching row decides, so an earlier kind needs all its cutters in one row.
    for (const TCutRow& row : kCutTable)
        if (row.earlier == earlierKind)
            return (row.later & (1u << laterKind)) != 0;
    return false;
}

bool PlanarCutRule(int laterKind, int laterGeom, int earlierKind, int earlierGeom)
{
    return laterKind == PROPS_FSR && laterGeom == GEOM_RECT && earlierKind == PROPS_RGN &&
           earlierGeom == GEOM_BOX;
}
