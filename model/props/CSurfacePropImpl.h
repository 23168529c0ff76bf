// CSurfacePropImpl and CSurfacePropConstImpl: the counted accessors through which a property
// set hands out a per-side value (side 0 the minus side, side 1 the plus side) as an
// ISurfaceProp (writable) or ISurfacePropConst (read-only). Both sides may be the same double.
// Made per request with no reference; the set must outlive the accessor.
#pragma once

#include "model/props/ISurfaceProp.h"

#include "foundation/ObjRefCounterImpl.h"
#include "foundation/TObjRef.h"

class CSurfacePropImpl : public ObjRefCounterImpl<ISurfaceProp>
{
public:
    CSurfacePropImpl(double* side0, double* side1) : m_pSides{side0, side1} {}

    /// The index is ignored; side 0 selects the minus side, any other side the plus side.
    double Get(int /*index*/, int side) const override { return *m_pSides[side == 0 ? 0 : 1]; }
    void Set(int /*index*/, int side, double value) override
    {
        *m_pSides[side == 0 ? 0 : 1] = value;
    }
    void SetBoth(double value) override
    {
        *m_pSides[0] = value;
        *m_pSides[1] = value;
    }

private:
    double* m_pSides[2];
};

class CSurfacePropConstImpl : public ObjRefCounterImpl<ISurfacePropConst>
{
public:
    CSurfacePropConstImpl(const double* side0, const double* side1) : m_pSides{side0, side1} {}

    double Get(int /*index*/, int side) const override { return *m_pSides[side == 0 ? 0 : 1]; }

private:
    const double* m_pSides[2];
};

/// An accessor on the two sides while `enabled` (a set's radiation switch), none otherwise;
/// answers `enabled`.
inline bool MakeSwitchedSurfaceProp(bool enabled, double* side0, double* side1,
                                    TObjRef<ISurfaceProp>& prop)
{
    if (!enabled)
    {
        prop.Clear();
        return false;
    }
    prop = new CSurfacePropImpl(side0, side1);
    return true;
}

inline bool MakeSwitchedSurfaceProp(bool enabled, const double* side0, const double* side1,
                                    TObjRef<ISurfacePropConst>& prop)
{
    if (!enabled)
    {
        prop.Clear();
        return false;
    }
    prop = new CSurfacePropConstImpl(side0, side1);
    return true;
}
