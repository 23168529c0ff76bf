// ObjRefHolder: holder of one reference to a counted object built on CObject or DefBaseClass
// through ObjRefCounterImpl (model objects, property values, piecewise-linear functions).
// Adding and giving back are inline count changes; the last reference deletes the object.
#pragma once

#include "foundation/IObjRefCounter.h"

#include <cstddef>
#include <type_traits>
#include <utility>

/// Empty (null) or holding one reference. Such objects are never deleted directly and never
/// put into std::shared_ptr: every owner keeps them through one of these.
template <class T> class ObjRefHolder
{
public:
    /// Null (the state InitNullRef gives).
    ObjRefHolder() = default;
    ObjRefHolder(std::nullptr_t) {}
    /// Takes a new reference to `p`.
    explicit ObjRefHolder(T* p) : m_p(p) { AddRefOf(p); }
    ObjRefHolder(const ObjRefHolder& other) : m_p(other.m_p) { AddRefOf(m_p); }
    ObjRefHolder(ObjRefHolder&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjRefHolder(const ObjRefHolder<U>& other) : m_p(other.Get())
    {
        AddRefOf(m_p);
    }
    ~ObjRefHolder() { Clear(); }

    ObjRefHolder& operator=(const ObjRefHolder& other)
    {
        Assign(other.m_p);
        return *this;
    }
    ObjRefHolder& operator=(ObjRefHolder&& other) noexcept
    {
        if (this != &other)
            ReleaseOf(std::exchange(m_p, std::exchange(other.m_p, nullptr)));
        return *this;
    }
    ObjRefHolder& operator=(std::nullptr_t)
    {
        Clear();
        return *this;
    }

    /// Replaces the held object: a reference is added to the new object before the old
    /// object's reference is given back, so assigning the held object again is harmless.
    void Assign(T* p)
    {
        AddRefOf(p);
        // Stored before the old reference goes, so a destructor run by that release never
        // finds this holder pointing at the object being destroyed.
        ReleaseOf(std::exchange(m_p, p));
    }

    /// Gives the reference back (deleting the object when it was the last); becomes null.
    void Clear() { ReleaseOf(std::exchange(m_p, nullptr)); }

    /// Takes over a reference the caller already owns (no reference added).
    void Attach(T* p) { ReleaseOf(std::exchange(m_p, p)); }
    /// Hands the reference to the caller; the holder becomes null.
    [[nodiscard]] T* Detach() { return std::exchange(m_p, nullptr); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    friend bool operator==(const ObjRefHolder& a, const ObjRefHolder& b) { return a.m_p == b.m_p; }
    friend bool operator==(const ObjRefHolder& a, const T* p) { return a.m_p == p; }

private:
    static void AddRefOf(T* p)
    {
        static_assert(!std::is_base_of_v<IObjRefCounter, T>,
                      "counted interfaces are held by TObjRef");
        if (p)
            p->AddRef();
    }
    static void ReleaseOf(T* p)
    {
        if (p)
            p->Release();
    }

    T* m_p = nullptr;
};

/// Gives back the reference of a holder: nothing when it is null; otherwise the count drops
/// and the object is deleted at zero. The holder becomes null.
template <class T> void ReleaseObjRef(ObjRefHolder<T>& holder)
{
    holder.Clear();
}

/// Sets a holder to null and returns it. A holder is null from construction on (also every
/// holder in an array); a reference it still holds is given back first, never lost.
template <class T> ObjRefHolder<T>& InitNullRef(ObjRefHolder<T>& holder)
{
    holder.Clear();
    return holder;
}
