// IScalarPropConst and IScalarProp: one plain double of a property set (thickness, density,
// a temperature) handed out through a small counted accessor, read-only or writable.
#pragma once

#include "foundation/IObjRefCounter.h"

class IScalarPropConst : public IObjRefCounter
{
public:
    virtual double Get() const = 0;
};

class IScalarProp : public IScalarPropConst
{
public:
    virtual void Set(double value) = 0;
};
