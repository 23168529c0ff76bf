// CScalarPropArrayImpl: several scalar accessors presented as one. Reading answers the first
// one's value, writing writes every one in order; the parametric objects use it for the values
// of the parts they generate.
#pragma once

#include "model/props/IScalarProp.h"

#include "foundation/Array.h"
#include "foundation/ObjRefCounterImpl.h"
#include "foundation/TObjRef.h"

class CScalarPropArrayImpl : public ObjRefCounterImpl<IScalarProp>
{
public:
    CScalarPropArrayImpl();

    /// Holds a reference to the accessor and appends it; null is ignored.
    void Add(IScalarProp* prop);
    int GetCount() const { return m_props.GetCount(); }

    /// The first accessor's value; 0.0 when there is none.
    double Get() const override;
    void Set(double value) override;

private:
    Array<TObjRef<IScalarProp>> m_props;
};
