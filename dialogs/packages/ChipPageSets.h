// The sets a package page holds until it loads a layout: new solid block sets with the set
// kind's own defaults and only the conductivity given.
#pragma once

#include "foundation/ObjRefHolder.h"

class CModelProps;

/// A solid block set of the conductivity (all three axes); a body set (`mold`) also gets the
/// package body's emissivity and initial temperature.
ObjRefHolder<CModelProps> MakeInitialPageSet(double conductivity, bool mold = false);
