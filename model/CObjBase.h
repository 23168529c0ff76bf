// CObjBase: the base of every model object (nodes, shapes, property sets, looks, settings):
// run-time class information, an intrusive reference count and an id unique in the process,
// used as a key of display lists and selections while the program runs (never stored).
#pragma once

#include "foundation/DefCounterTraits.h"
#include "foundation/ObjRefCounterImpl.h"

#include "platform/CObject.h"

/// The next object id: 2 first, then 3, 4 and so on (1 is never handed out). One counter for
/// the process, used from the user-interface thread only.
int NewObjectId();

class CObjBase : public ObjRefCounterImpl<CObject, DefCounterTraits>
{
    DECLARE_DYNAMIC(CObjBase)

public:
    int GetObjectId() const { return m_nObjectId; }
    /// Gives the object a fresh id (NewObjectId): data cached under the old id is stale.
    void RenewObjectId() { m_nObjectId = NewObjectId(); }

protected:
    /// A new object: count 0 and a fresh id.
    CObjBase();
    /// A copy is another object: count 0 and a fresh id.
    CObjBase(const CObjBase& other);
    /// Copies nothing of the identity: the count and the id stay this object's.
    CObjBase& operator=(const CObjBase& other);

private:
    int m_nObjectId;
};
