// CScalarPropImpl and CScalarPropConstImpl: the counted accessors through which a property set
// hands out one of its double members as an IScalarProp (writable) or IScalarPropConst
// (read-only). Each is made per request with no reference; the caller's holder adds the one
// it releases after use. The set must outlive the accessor.
#pragma once

#include "model/props/IScalarProp.h"

#include "foundation/ObjRefCounterImpl.h"

class CScalarPropImpl : public ObjRefCounterImpl<IScalarProp>
{
public:
    explicit CScalarPropImpl(double* value) : m_pValue(value) {}

    double Get() const override { return *m_pValue; }
    void Set(double value) override { *m_pValue = value; }

private:
    double* m_pValue;
};

class CScalarPropConstImpl : public ObjRefCounterImpl<IScalarPropConst>
{
public:
    explicit CScalarPropConstImpl(const double* value) : m_pValue(value) {}

    double Get() const override { return *m_pValue; }

private:
    const double* m_pValue;
};
