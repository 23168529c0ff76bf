// ISurfacePropConst and ISurfaceProp: a value given per side of a surface (side 0 the minus
// side of a planar object, side 1 the plus side), such as the emissivity, handed out through
// a small counted accessor. The index argument selects nothing in the accessors we have; it
// is passed along for the callers' sake.
#pragma once

#include "foundation/IObjRefCounter.h"

class ISurfacePropConst : public IObjRefCounter
{
public:
    virtual double Get(int index, int side) const = 0;
};

class ISurfaceProp : public ISurfacePropConst
{
public:
    virtual void Set(int index, int side, double value) = 0;
    /// Writes side 0, then side 1.
    virtual void SetBoth(double value) = 0;
};
