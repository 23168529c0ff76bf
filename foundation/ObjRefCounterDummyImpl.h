// ObjRefCounterDummyImpl: implements AddRef and Release of a counted interface without
// counting. It serves objects that live inside an owner and die with it, so that they can
// be handed out through the same interface pointers as counted objects.
#pragma once

#include "foundation/DefCounterTraits.h"

/// `Base` is an interface derived from IObjRefCounter. Both operations return -1 and never
/// delete anything; the owner destroys the object.
template <class Base, class Traits = DefCounterTraits> class ObjRefCounterDummyImpl : public Base
{
public:
    using Base::Base;
    ObjRefCounterDummyImpl() = default;

    int AddRef() override { return -1; }
    int Release() override { return -1; }
};
