// CFixedSurfacePropImpl: a per-side accessor whose two sides read one fixed value, for kinds
// whose emissivity is a constant of the kind (an opening, a symmetry or cyclic side, an
// enclosure fan) rather than a member. Writes are ignored: there is nothing to change.
// Made per request with no reference, like the other accessors.
#pragma once

#include "model/props/ISurfaceProp.h"

#include "foundation/ObjRefCounterImpl.h"

class CFixedSurfacePropImpl : public ObjRefCounterImpl<ISurfaceProp>
{
public:
    explicit CFixedSurfacePropImpl(double value) : m_value(value) {}

    double Get(int /*index*/, int /*side*/) const override { return m_value; }
    void Set(int /*index*/, int /*side*/, double /*value*/) override {}
    void SetBoth(double /*value*/) override {}

private:
    double m_value;
};
