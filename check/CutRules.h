// Which later component is cut out of the region of an earlier one when the preprocessed model
// works out the visible part of each component: later components take precedence over earlier
// ones in model order, but only for the pairs of kinds and shapes listed here.
#pragma once

/// Whether the later component (kind and geometry codes) is cut out of the earlier one's
/// region by plain subtraction. Codes of -1 (no props, no shape) match nothing.
bool ApproximationCutRule(int laterKind, int laterGeom, int earlierKind, int earlierGeom);
/// Whether the later component cuts the earlier one at its plane (a flow source rectangle on
/// a fluid region box).
bool PlanarCutRule(int laterKind, int laterGeom, int earlierKind, int earlierGeom);
