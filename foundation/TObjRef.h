// TObjRef: holder of one reference to a counted interface (derived from IObjRefCounter).
// It adds a reference when it takes an interface and calls Release when it lets go; it is
// the normal way to keep an interface that an operation hands out.
#pragma once

#include "foundation/IObjRefCounter.h"

#include <cstddef>
#include <type_traits>
#include <utility>

template <class I> class TObjRef
{
public:
    TObjRef() = default;
    TObjRef(std::nullptr_t) {}
    /// Takes a new reference to `p`.
    TObjRef(I* p) : m_p(p) { AddRefOf(p); }
    TObjRef(const TObjRef& other) : m_p(other.m_p) { AddRefOf(m_p); }
    TObjRef(TObjRef&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*>>>
    TObjRef(const TObjRef<U>& other) : m_p(other.Get())
    {
        AddRefOf(m_p);
    }
    ~TObjRef() { ReleaseOf(m_p); }

    TObjRef& operator=(const TObjRef& other)
    {
        Assign(other.m_p);
        return *this;
    }
    TObjRef& operator=(TObjRef&& other) noexcept
    {
        if (this != &other)
            ReleaseOf(std::exchange(m_p, std::exchange(other.m_p, nullptr)));
        return *this;
    }
    TObjRef& operator=(I* p)
    {
        Assign(p);
        return *this;
    }

    /// Replaces the held interface. The new reference is added before the old one is given
    /// back, so assigning the interface that is already held never deletes it.
    void Assign(I* p)
    {
        AddRefOf(p);
        // Stored before the old reference goes, so a destructor run by that Release never
        // finds this holder pointing at the object being destroyed.
        ReleaseOf(std::exchange(m_p, p));
    }

    /// Gives the reference back; the holder becomes empty.
    void Clear() { ReleaseOf(std::exchange(m_p, nullptr)); }

    /// Takes over a reference the caller already owns (no reference added).
    void Attach(I* p) { ReleaseOf(std::exchange(m_p, p)); }
    /// Hands the reference to the caller; the holder becomes empty.
    [[nodiscard]] I* Detach() { return std::exchange(m_p, nullptr); }

    /// Empties the holder and gives the address of its pointer, for an operation that hands
    /// out a counted interface through an out-parameter (with the reference added for its
    /// caller, which this holder then owns).
    I** Receive()
    {
        Clear();
        return &m_p;
    }

    I* Get() const { return m_p; }
    I* operator->() const { return m_p; }
    I& operator*() const { return *m_p; }
    operator I*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    static void AddRefOf(I* p)
    {
        static_assert(std::is_base_of_v<IObjRefCounter, I>, "TObjRef holds counted interfaces");
        if (p)
            p->AddRef();
    }
    static void ReleaseOf(I* p)
    {
        if (p)
            p->Release();
    }

    I* m_p = nullptr;
};
