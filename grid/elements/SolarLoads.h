// The solar heat loads of the solver input: sunlight falling on the exposed faces of solid
// elements becomes temporary zero-thickness heat sources, one per sunlit face cell, removed
// again before the next run's pass.
#pragma once

#include "foundation/TPoint3D.h"

class CSolvElemsContainer;

/// Deletes every temporary load element of the block and of every block below it; the other
/// elements keep their order.
void RemoveTemporaryElements(CSolvElemsContainer& block);
/// Adds the loads of the sun along the unit vector `sun` with the flux (W/m²) to the block
/// and every block below it. Loads of 1e-5 W or less are not made.
void AddSolarLoads(CSolvElemsContainer& block, const TPoint3D& sun, double flux);
