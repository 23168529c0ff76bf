// DomainClamp: keeping points strictly inside the computational domain box, so that a point
// dragged or typed onto (or past) a side still lies in a grid cell.
#pragma once

#include "foundation/TPoint3D.h"

/// How far inside a side a clamped coordinate is put.
inline constexpr double kDomainClampMargin = 1e-12;

/// Moves each coordinate of `point` that lies closer than the margin to a side of the box
/// [`lower`, `upper`], or beyond it, to the margin inside that side. A non-finite coordinate
/// goes to the lower side's margin.
void ClampToDomain(const TPoint3D& lower, const TPoint3D& upper, TPoint3D& point);
