// ThermalViaEffectiveProps: the smeared values of a board patch pierced by a square array of
// plated, partly filled vias (conductivity in and through the board plane, density, specific
// heat), and the plating and fill material tables offered for the vias.
#pragma once

#include "model/IPcbBoardPropsQuery.h"

/// A row of the plating or fill table: its display name's string id and its values.
struct TViaMaterial
{
    unsigned int nameId;
    /// W/(m*K).
    double conductivity;
    /// kg/m^3.
    double density;
    /// J/(kg*K).
    double heatCapacity;
};

/// Rows of the material tables; the last one keeps the user's own values.
inline constexpr int kViaMaterialRows = 3;
inline constexpr int kViaMaterialCustom = 2;

/// Row 0 to 2 of the plating table; null for any other row.
const TViaMaterial* GetViaPlatingMaterial(int row);
/// Row 0 to 2 of the fill table; null for any other row.
const TViaMaterial* GetViaFillMaterial(int row);

/// The vias of a patch and what they are made of.
struct TThermalViaLayout
{
    /// Vias in the patch; a negative count counts as none.
    int viaCount = 0;
    /// Outer diameter, m.
    double viaDiameter = 0.0;
    /// Wall thickness of the plating, m; a wall of at least the radius leaves no hole.
    double platingThickness = 0.0;
    /// Share of the hole area that is filled, 0 to 100; air fills the rest.
    double fillPercent = 0.0;
    double platingConductivity = 0.0;
    double platingDensity = 0.0;
    double platingHeatCapacity = 0.0;
    double fillConductivity = 0.0;
    double fillDensity = 0.0;
    double fillHeatCapacity = 0.0;
};

struct TThermalViaEffective
{
    /// x and y in the board plane (equal), z through it.
    double conductivity[3] = {0.0, 0.0, 0.0};
    double density = 0.0;
    /// Averaged over areas, not over masses.
    double heatCapacity = 0.0;
};

/// The values of a `width` by `length` patch on `board`. In the plane, one row of vias is a
/// series path (plating, hole core, board) beside the rest of the board; through the plane and
/// for density and specific heat, the parts are weighted by their areas. Holes with no area
/// leave the core as air, whose share is then nil; a patch with no area at all takes the
/// board's own values.
TThermalViaEffective ComputeThermalViaEffective(const TThermalViaLayout& layout, double width,
                                                double length, const TPcbBoardProps& board);
