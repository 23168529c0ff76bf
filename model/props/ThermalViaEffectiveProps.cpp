// The smeared values of a via patch and the via material tables.
#include "model/props/ThermalViaEffectiveProps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr std::array<TViaMaterial, kViaMaterialRows> kPlatingMaterials = {{
    {1373, 398.085, 9000.784, 385.0217}, // "Copper (Pure)"
    {1374, 83.0, 8000.0, 400.0},         // "Copper (Aluminized)"
    {1715, 83.0, 8000.0, 400.0},         // "Custom": where the user starts
}};

constexpr std::array<TViaMaterial, kViaMaterialRows> kFillMaterials = {{
    {1371, 0.0, 0.0, 0.0},              // "None"
    {1372, 57.1166, 16885.07, 167.479}, // "Au/Sn Solder"
    {1715, 57.1166, 16885.07, 167.479}, // "Custom": where the user starts
}};

// Air in the unfilled part of the holes.
constexpr double kAirConductivity = 0.0254;
constexpr double kAirDensity = 1.2;
constexpr double kAirHeatCapacity = 1007.0;

constexpr double kPi = 3.141592653589793;

/// sum / weight, or `fallback` when nothing carries weight.
double MeanOr(double sum, double weight, double fallback)
{
    return weight > 0.0 ? sum / weight : fallback;
}
} // namespace

const TViaMaterial* GetViaPlatingMaterial(int row)
{
    return row >= 0 && row < kViaMaterialRows ? &kPlatingMaterials[row] : nullptr;
}

const TViaMaterial* GetViaFillMaterial(int row)
{
    return row >= 0 && row < kViaMaterialRows ? &kFillMaterials[row] : nullptr;
}

TThermalViaEffective ComputeThermalViaEffective(const TThermalViaLayout& layout, double width,
                                                double length, const TPcbBoardProps& board)
{
    const int count = std::max(layout.viaCount, 0);
    const double n = count;
    const double d = layout.viaDiameter;
    const double r = d / 2.0;
    // A wall as thick as the radius or thicker makes a solid plated pin.
    const double t = std::min(layout.platingThickness, r);
    const double f = layout.fillPercent;
    const double kp = layout.platingConductivity;
    const double kf = layout.fillConductivity;
    const double kbx = board.conductivity[0];
    const double kby = board.conductivity[1];
    const double kbz = board.conductivity[2];

    // Areas across the board plane.
    const double holeArea = n * kPi * (r - t) * (r - t);
    const double platingArea = n * kPi * r * r - holeArea;
    const double fillArea = f * holeArea * 0.01;
    const double airArea = (100.0 - f) * holeArea * 0.01;
    const double boardArea = std::max(width * length - platingArea - fillArea - airArea, 0.0);
    const double area = boardArea + platingArea + fillArea + airArea;

    // In the plane: one row of vias across x, plating, hole core and board in series.
    const double perRow = std::floor(std::sqrt(n));
    const double holeWidth = perRow * (d - 2.0 * t);
    const double platingWidth = perRow * 2.0 * t;
    const double boardWidth = std::max(width - platingWidth - holeWidth, 0.0);
    const double stripWidth = holeWidth + platingWidth + boardWidth;
    const double kc =
        MeanOr(kAirConductivity * airArea + kf * fillArea, airArea + fillArea, kAirConductivity);
    // stripWidth / (wp/kp + wh/kc + wb/kbx), written without the divisions so that a width of
    // nil drops its part instead of dividing by a conductivity of nil.
    const double series = kbx * kc * platingWidth + kbx * holeWidth * kp + kc * boardWidth * kp;
    const double ks = series != 0.0 ? stripWidth * kbx * kc * kp / series : 0.0;
    // Along y the row takes its own width; the rest of the patch is plain board.
    const double rowWidth = perRow * d;
    const double restLength = std::max(length - rowWidth, 0.0);
    const double kin = MeanOr(ks * rowWidth + kby * restLength, restLength + rowWidth, kby);

    TThermalViaEffective result;
    result.conductivity[0] = kin;
    result.conductivity[1] = kin;
    result.conductivity[2] = MeanOr(
        kp * platingArea + kbz * boardArea + kf * fillArea + kAirConductivity * airArea, area, kbz);
    result.density = MeanOr(layout.platingDensity * platingArea + board.density * boardArea +
                                layout.fillDensity * fillArea + kAirDensity * airArea,
                            area, board.density);
    result.heatCapacity =
        MeanOr(board.heatCapacity * boardArea + layout.platingHeatCapacity * platingArea +
                   layout.fillHeatCapacity * fillArea + kAirHeatCapacity * airArea,
               area, board.heatCapacity);
    return result;
}
