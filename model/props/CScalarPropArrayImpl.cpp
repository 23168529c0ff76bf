// CScalarPropArrayImpl: reading from the first accessor, writing to all.
#include "model/props/CScalarPropArrayImpl.h"

// Keeps counted references to its accessors in the order added, so a write reaches each of them
// while a read lets the first speak for the rest.
CScalarPropArrayImpl::CScalarPropArrayImpl()
{
    m_props.Reserve(2);
}

void CScalarPropArrayImpl::Add(IScalarProp* prop)
{
    if (prop)
        m_props.Add(TObjRef<IScalarProp>(prop));
}

double CScalarPropArrayImpl::Get() const
{
    return m_props.IsEmpty() ? 0.0 : m_props[0]->Get();
}

void CScalarPropArrayImpl::Set(double value)
{
    for (const TObjRef<IScalarProp>& prop : m_props)
        prop->Set(value);
}
