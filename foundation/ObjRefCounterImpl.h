// ObjRefCounterImpl: adds an intrusive reference count to a base class (CObject, DefBaseClass
// or a counted interface). A new object counts 0; the holder that gives back the last
// reference deletes it through its virtual destructor.
#pragma once

#include "foundation/DefCounterTraits.h"
#include "platform/CObject.h"

#include <cassert>
#include <type_traits>

template <class Base, class Traits> class ObjRefCounterImpl;

/// What a counted object adds to its base beyond the count. Over CObject it answers the
/// loading archive's lifetime hooks (see CObject) with the object's own count, so that every
/// counted CObject follows the archive's rule; over any other base it adds nothing.
template <class Base, class Traits, bool = std::is_base_of_v<CObject, Base>>
class ObjRefCounterBase : public Base
{
public:
    using Base::Base;
};

template <class Base, class Traits> class ObjRefCounterBase<Base, Traits, true> : public Base
{
public:
    using Base::Base;

    bool IsRefCounted() const override { return true; }
    void MarkLoaded(std::uint32_t generation) override { m_loadMark.Mark(generation); }
    bool LeaveToArchive() override { return m_loadMark.Leave(Counted().GetRefCount()); }
    void EndArchiveHold() override
    {
        if (m_loadMark.EndHold(Counted().GetRefCount()))
            delete this;
    }

protected:
    /// Called by the last Release: true when a loading archive keeps the object for now.
    bool DeferDeletion() { return m_loadMark.DeferRelease(*this); }

private:
    ObjRefCounterImpl<Base, Traits>& Counted()
    {
        return static_cast<ObjRefCounterImpl<Base, Traits>&>(*this);
    }

    CLoadMark m_loadMark;
};

/// Counted object over `Base`; the count is its only member, right after Base's part.
///
/// AddRef and Release are the same two operations for every base: over an interface derived
/// from IObjRefCounter they implement its virtual slots; over CObject or DefBaseClass they are
/// plain inline members, so adding and giving back a reference is a bare increment or
/// decrement and only the deletion at zero is a virtual call.
template <class Base, class Traits = DefCounterTraits>
class ObjRefCounterImpl : public ObjRefCounterBase<Base, Traits>
{
public:
    using CountType = typename Traits::CountType;

    using ObjRefCounterBase<Base, Traits>::ObjRefCounterBase;
    ObjRefCounterImpl() = default;
    /// A copy is a new object: it starts without references, whatever the original had.
    ObjRefCounterImpl(const ObjRefCounterImpl& other) : ObjRefCounterBase<Base, Traits>(other) {}
    /// Assignment copies the values of Base and keeps this object's own count.
    ObjRefCounterImpl& operator=(const ObjRefCounterImpl& other)
    {
        Base::operator=(other);
        return *this;
    }

    /// Adds a reference; returns the new count.
    int AddRef() { return IncrementRefCount(); }

    /// Gives a reference back; at zero deletes the object and returns 0.
    int Release()
    {
        static_assert(std::has_virtual_destructor_v<Base>,
                      "a counted object is deleted through its base's virtual destructor");
        assert(m_nRefCount > 0 && "reference given back that was never added");
        const CountType count = Traits::Decrement(m_nRefCount);
        if (count == 0)
        {
            if constexpr (std::is_base_of_v<CObject, Base>)
            {
                if (this->DeferDeletion())
                    return 0;
            }
            delete this;
        }
        return count;
    }

    CountType GetRefCount() const { return m_nRefCount; }

protected:
    /// The one add-reference body of every counted class.
    int IncrementRefCount() { return Traits::Increment(m_nRefCount); }

private:
    CountType m_nRefCount = 0;
};
