// Object ids and the model object base.
#include "model/CObjBase.h"

#include "model/ModelClasses.h"

IMPLEMENT_DYNAMIC(CObjBase, CObject)

namespace
{
int g_lastObjectId = 0;

// Every program that has model objects links this file, and through this reference the list
// of the storable model classes, so the linker keeps each of them and its registration by name
// even where no code names the class (it is only ever read from archives or JSON).
[[gnu::used]] const auto g_keepModelClasses = &GetStorableModelClasses;
} // namespace

int NewObjectId()
{
    g_lastObjectId = g_lastObjectId == 0 ? 2 : g_lastObjectId + 1;
    return g_lastObjectId;
}

CObjBase::CObjBase() : m_nObjectId(NewObjectId())
{
}

CObjBase::CObjBase(const CObjBase& other) : ObjRefCounterImpl(other), m_nObjectId(NewObjectId())
{
}

CObjBase& CObjBase::operator=(const CObjBase& other)
{
    ObjRefCounterImpl::operator=(other);
    return *this;
}
