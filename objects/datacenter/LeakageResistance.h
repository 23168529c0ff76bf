// The planar porous resistance the room and the racks make for a leaking floor, ceiling or
// cable cutout: loss coefficients given directly, from the open fraction and the thickness.
#pragma once

#include "foundation/ObjRefHolder.h"

class CModelProps;
class IModelDocument;

/// A planar porous resistance of coefficients with inertial resistance 2.8 / g² / thickness;
/// with `setOpenRatio` its open-area ratio is g too. Document settings applied when given.
ObjRefHolder<CModelProps> CreateLeakageResistance(double g, double thickness, bool setOpenRatio,
                                                  IModelDocument* document);
