// Helper of the function table tests: a table of the given points, built through its JSON
// reader, which takes them in the order given.
#pragma once

#include "foundation/CPieceLinearFunc.h"
#include "foundation/ObjRefHolder.h"

#include <initializer_list>

ObjRefHolder<CPieceLinearFunc>
MakePieceLinearFunc(std::initializer_list<CPieceLinearFunc::TPoint> points);
